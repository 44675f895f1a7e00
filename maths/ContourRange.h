#pragma once
// The gradation range of a contour series found from its data: the z values
// rounded outward to one significant digit of their spread, and a number of
// divisions that falls on those digits.
#include "model/FigureModel.h"

// Sets Zmax[i], Zmin[i] and Zdivision[i] of series i from its z values (the
// missing-value marker and values that are not finite are passed over).
//   3.2 .. 47.9   ->  0 .. 50,    5 divisions
//   0.12 .. 0.87  ->  0.1 .. 0.9, 8 divisions, halved to 4
// Ten divisions are halved to 5 as well. A series whose z values are all
// equal is given the range of that value +- 10 % (+- 1 for zero) before the
// rounding; a series with no z value keeps the range it had. The sign of
// Zdivision (the logarithmic grading) is not kept: the caller applies it.
void FindMaxMin(FigureModel& m, int i);

// The outward rounding both the contour grading and the axis range use: the
// bounds go out to one significant digit of their spread and the divisions
// fall on those digits (8 and 10 halved). Equal bounds get a spread of
// +- 10 % (+- 1 at zero) first. `ok` is false when the spread cannot be
// rounded (not finite).
struct RoundedRange {
  double lo = 0, hi = 0;
  int divisions = 0;
  bool ok = false;
};
RoundedRange RoundRangeOutward(double lo, double hi);
