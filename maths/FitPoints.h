#pragma once
// The points of a data series that a fit uses.
#include <vector>

struct FigureModel;

struct FitPoints {
  std::vector<double> x, y;
  int size() const { return static_cast<int>(x.size()); }
};

// True when curve slot i may be fitted to series o: o is a series of the
// figure other than the curve itself.
bool IsFitTarget(const FigureModel& m, int i, int o);

// The points j = 1..NumData[o] of series o with xmin <= GX[o][j] <= xmax, in
// series order. Missing points are left out, and so are points whose x or y
// is not a finite number or is the missing value (a formula curve marks a
// point it could not compute in one coordinate only).
FitPoints CollectFitPoints(const FigureModel& m, int o, double xmin, double xmax);
