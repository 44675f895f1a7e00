#pragma once
// Data labels: the label text of each point, placed at the first of eight
// places around its mark where it stays inside the frame, clear of the
// earlier labels of the series and of all its marks. Labels are plain text.
#include <string>

#include "model/FigureModel.h"
#include "canvas/Canvas.h"

struct DataLabelSurface {
  double a = 1;
  // a / a0 on the screen image's canvas, magp on paper.
  double zoom = 1;
  // The interface font of the main window: labels use its name and set.
  std::string fontName = "Arial";
  int charset = 1;
};

// Labels of series i (drawn when MarkStyle[i] > 0 and DLcol[i] > 0). The
// canvas font keeps the colour the numerals left on it.
void DrawDataLabels(Canvas& TargetCanvas, const DataLabelSurface& s, int i, FigureModel& m);

// Places and writes the label of point j of series i whose mark is centred
// at (Xm, Ym) with half-size lm. Its rectangle is left in DLleft, DLtop,
// DLwidth, DLheight [j]; with no acceptable place DLleft = DLtop = 0 and
// nothing is written.
void WriteDataLabels(Canvas& TargetCanvas, int Xm, int Ym, int lm, int i, int j, FigureModel& m);

// Whether the rectangle held for label j is inside the frame, holds none of
// five test points (corners, centre) in an earlier label's rectangle and
// touches no mark of series i (mark half-size lm).
bool CheckDataLabel(const FigureModel& m, int j, int lm, int i);
