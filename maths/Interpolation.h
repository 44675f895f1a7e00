#pragma once
// Natural cubic spline curves drawn through data series.
//
// A spline is never stored: every drawing pass rebuilds the spline slots at
// the end of the series list (SetSplineCurves), each holding 200 points of the
// curve through the series it belongs to.
#include <array>

struct FigureModel;
class UserQuestions;
class MessageTable;

// Number of points generated for every spline curve.
inline constexpr int SplinePointCount = 200;
// Largest series that is splined; longer series are refused.
inline constexpr int MaxSplineKnots = 100;

// The natural cubic spline through knots x[0..n-1] (strictly increasing) with
// values y[0..n-1].
class TCubicSplineInterpolation {
 public:
  static constexpr int Capacity = 1001;

  // Interval whose cubic is cached in p, q, r, s; -1 = none.
  int j = -1;
  // S(t) = p t^3 / 6 + q t^2 / 2 + r t + s on interval j.
  double p = 0, q = 0, r = 0, s = 0;
  std::array<double, Capacity> x{}, y{}, ydd{};

  // Computes the second derivatives ydd of the natural spline through the
  // first n knots (2 <= n <= Capacity); the ends have zero second derivative.
  void GetSecondDerivatives(int n);
  // The spline at x_ (after GetSecondDerivatives). Values before the first knot or past the last use the
  // first or last interval, so a step that overshoots the last knot by a
  // rounding error still lands on the curve.
  double Value(double x_);

 private:
  // Forward elimination and back substitution of the tridiagonal system of
  // the inner second derivatives M_1..M_{n-2}.
  void SolveTheCoefficientMatrix(int n);
  int n_ = 0;
};

// Does the x (respectively y) of series i run in one direction? Pairs with a
// missing value are skipped; equal neighbours change nothing.
bool XisMonotonic(const FigureModel& m, int i);
bool YisMonotonic(const FigureModel& m, int i);

// The series that stands for stored series i on the figure: its spline curve
// when i is drawn as one (the curve of the last drawing pass), else i itself.
int SplineCurveOrSeries(const FigureModel& m, int i);

// Builds the spline of series i into slot NumDataSeries + NumSplineCurve (the
// slot SetSplineCurves has just counted for it). A refused spline (more than
// 100 points, equal keys) or a series with fewer than two usable points leaves
// the slot with NumData 0, which the drawing pass draws as nothing.
void SetSplineCurve(FigureModel& m, int i, UserQuestions& ui, const MessageTable& msg);

// The drawing pass's first step: drops the spline slots of the previous pass
// and rebuilds one for every series with Spline set, after the stored series,
// so NumDataSeries counts them and NumSplineCurve says how many there are.
void SetSplineCurves(FigureModel& m, UserQuestions& ui, const MessageTable& msg);
