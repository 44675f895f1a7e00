#pragma once
// The marks drawn at data points: codes 1 to 9 are flat shapes outlined in
// a darker shade, 11 to 17 shaded shapes that look lit from the upper left,
// and 0, 10 and every other code draw nothing.
#include <cstdint>

#include "canvas/Canvas.h"

struct FigureModel;

// Draws mark `markStyle` centred at (Xm, Ym) with half-size lm pixels. Flat
// marks take their colour from the canvas brush; shaded marks build their
// shades from `markColor` (grayed in gray-scale mode).
void PlotMark(Canvas& TargetCanvas, int Xm, int Ym, int lm, std::int32_t markStyle,
              std::int32_t markColor, bool grayScale);

// The mark of series i of the model.
void PlotMark(Canvas& TargetCanvas, int Xm, int Ym, int lm, int i, const FigureModel& m,
              bool grayScale);

// Marks every point of series i that lies inside the frame, at `a` pixels
// per mm, using the frame of the current pass (GSlmargin, GStmargin,
// GSwidth, GSheight). Contour mode draws no marks here.
void PlotSeriesMarks(Canvas& TargetCanvas, double a, int i, const FigureModel& m, bool grayScale);
