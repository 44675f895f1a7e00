#pragma once
// Horizontal and vertical error bars of a series, with their caps.
#include "model/FigureModel.h"
#include "canvas/Canvas.h"

// The x error bars of series i (drawn when Xerlow[i] > 0) at scale a, from
// the point positions GXs/GYs of the pass. The upper end of a bar is held
// at the far edge of the frame and the lower end at the near edge; bars
// are not limited across their direction.
void DrawXErrorBars(Canvas& TargetCanvas, double a, int i, FigureModel& m, bool grayScale);
// The y error bars of series i (drawn when Yerlow[i] > 0).
void DrawYErrorBars(Canvas& TargetCanvas, double a, int i, FigureModel& m, bool grayScale);
