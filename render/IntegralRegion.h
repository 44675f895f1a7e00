#pragma once
// The painted region of the definite integral: the area between the target
// series and y = 0 from the lower to the upper limit, exactly the area the
// integral tool summed, whatever order the series' points are stored in and
// whether or not the series is drawn with a line.
#include "canvas/Canvas.h"
#include "model/FigureModel.h"

// Paints the integrated region when series i is the one integrated
// (Target_of_integral, or the spline curve of a splined target) in scatter
// mode, as one polygon in the lighter shade of the series' line colour.
// The mapping limits of series i must be set. Nothing is painted when the
// limits leave no region or a point of it cannot be placed on a
// logarithmic axis. The pen and brush are left as they were.
void PaintIntegratedRegion(Canvas& canvas, const FigureModel& m, int i, bool grayScale);
