#include "maths/IntegralTool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "maths/CurvePoints.h"
#include "maths/Interpolation.h"
#include "maths/SeriesChoice.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/NumberFormat.h"
#include "model/UserQuestions.h"

void SortTwo(int n, OneBased<double>& ra, OneBased<double>& rb) {
  if (n < 2) return;
  int l = (n >> 1) + 1;
  int ir = n;
  for (;;) {
    double rra, rrb;
    if (l > 1) {
      --l;
      rra = ra[l];
      rrb = rb[l];
    } else {
      rra = ra[ir];
      rrb = rb[ir];
      ra[ir] = ra[1];
      rb[ir] = rb[1];
      if (--ir == 1) {
        ra[1] = rra;
        rb[1] = rrb;
        return;
      }
    }
    int i = l;
    int j = l + l;
    while (j <= ir) {
      if (j < ir && ra[j] < ra[j + 1]) ++j;
      if (rra < ra[j]) {
        ra[i] = ra[j];
        rb[i] = rb[j];
        i = j;
        j <<= 1;
      } else {
        j = ir + 1;
      }
    }
    ra[i] = rra;
    rb[i] = rrb;
  }
}

namespace {

// The points of a series that carry a value, in the order the rule walks them.
struct Collected {
  std::vector<double> x, y;
  int n() const { return static_cast<int>(x.size()); }
};

Collected CollectPoints(const FigureModel& m, int t) {
  Collected c;
  const int count = std::min({m.NumData[t], m.GX[t].size(), m.GY[t].size()});
  for (int j = 1; j <= count; ++j) {
    if (FigureModel::IsMissing(m.GY[t][j])) continue;
    c.x.push_back(m.GX[t][j]);
    c.y.push_back(m.GY[t][j]);
  }
  const int n = c.n();
  if (n < 2) return c;
  // Points read from a file may come in any order; a formula curve and a
  // spline curve keep the order they were generated in, walked from left to
  // right: a curve generated from 10 down to 0 is the same curve as one from
  // 0 up to 10, and walked backwards no point would lie after the lower limit.
  if (t <= m.StoredSeriesCount() && !IsFormulaCurve(m, t)) {
    OneBased<double> xs, ys;
    xs.raw() = std::move(c.x);
    ys.raw() = std::move(c.y);
    SortTwo(n, xs, ys);
    c.x = std::move(xs.raw());
    c.y = std::move(ys.raw());
  } else if (c.x.back() < c.x.front()) {
    std::reverse(c.x.begin(), c.x.end());
    std::reverse(c.y.begin(), c.y.end());
  }
  return c;
}

}  // namespace

std::optional<IntegratedRegion> FindIntegratedRegion(const FigureModel& m, int target, double a, double b,
                                                     std::string* whyNot) {
  auto refuse = [&](const char* text) -> std::optional<IntegratedRegion> {
    if (whyNot) *whyNot = text;
    return std::nullopt;
  };
  if (target < 1 || target > m.NumDataSeries) return refuse("There is no data series to integrate.");
  // A splined series is integrated (and painted) over its spline curve.
  const int t = SplineCurveOrSeries(m, target);
  const Collected c = CollectPoints(m, t);
  const int n = c.n();
  if (n < 2) return refuse("The data series has fewer than two points to integrate.");
  if (!(b > a)) return refuse("The upper limit must be larger than the lower limit.");

  // 0-based indices: k is the first point at or after a, mi the first after k at or after b.
  const std::vector<double>& X = c.x;
  const std::vector<double>& Y = c.y;
  int k = 0;
  while (k < n && !(X[k] >= a)) ++k;
  if (k == n) return refuse("The lower limit lies beyond the last point of the data series.");
  if (X[k] > b) return refuse("No point of the data series lies between the two limits.");

  IntegratedRegion r;
  r.series = t;
  if (k == 0) {
    // A limit before the data moves to its first point.
    a = X[0];
    r.fa = 0;
  } else {
    r.fa = ((X[k] - a) * Y[k - 1] + (a - X[k - 1]) * Y[k]) / (X[k] - X[k - 1]);
  }
  int mi = k + 1;
  while (mi < n && !(X[mi] >= b)) ++mi;
  if (mi == n) {
    b = X[n - 1];
    r.fb = 0;
  } else if (X[mi] == X[mi - 1]) {
    r.fb = Y[mi - 1];  // both neighbours stand on the limit
  } else {
    r.fb = ((X[mi] - b) * Y[mi - 1] + (b - X[mi - 1]) * Y[mi]) / (X[mi] - X[mi - 1]);
  }
  r.a = a;
  r.b = b;

  // The outline from a to b. A limit that moved onto the first or last point
  // adds no point of its own: the outline starts or ends on that point.
  if (k > 0) {
    r.x.push_back(a);
    r.y.push_back(r.fa);
  }
  for (int q = k; q < mi; ++q) {
    r.x.push_back(X[q]);
    r.y.push_back(Y[q]);
  }
  if (mi < n) {
    r.x.push_back(b);
    r.y.push_back(r.fb);
  }
  for (std::size_t q = 0; q + 1 < r.x.size(); ++q) r.value += (r.x[q + 1] - r.x[q]) * (r.y[q] + r.y[q + 1]) / 2;
  return r;
}

IntegralCalculation::IntegralCalculation(FigureModel& m, UserQuestions& ui) : m_(m), ui_(ui) {}

bool IntegralCalculation::Refuse(const std::string& text) {
  if (!Silent) ui_.Tell(text, "Quillplot", MessageKind::Warning);
  return false;
}

bool IntegralCalculation::Calculate() {
  if (!m_.Scatter) return CalculateSurface();
  std::string why;
  const std::optional<IntegratedRegion> r = FindIntegratedRegion(m_, m_.Target_of_integral, m_.Int_ax, m_.Int_bx, &why);
  if (!r) return Refuse(why);
  m_.Target_of_integral = r->series;
  m_.Int_ax = r->a;
  m_.Int_bx = r->b;
  m_.f_Int_a = r->fa;
  m_.f_Int_b = r->fb;
  TheValue = r->value;
  edResult = FormatGeneral(RoundToDecimalSF(TheValue, 9));
  return true;
}

namespace {

constexpr int kSurfaceSteps = 100;  // 101 x 101 points

// Frame pixel of v along an axis spanning lo..hi (already logarithms on a
// logarithmic axis) over `extent` pixels, truncated toward zero as the
// drawing pass truncates point positions.
double PixelOffset(double v, bool logarithmic, double lo, double hi, int extent) {
  if (logarithmic) v = std::log10(v);
  return std::trunc(extent * (v - lo) / (hi - lo));
}

// The trapezoid weights 1, 2, ..., 2, 1 of one row or column.
double TrapezoidWeight(int k) { return k == 0 || k == kSurfaceSteps ? 1.0 : 2.0; }

}  // namespace

bool IntegralCalculation::CalculateSurface() {
  edResult.clear();
  const SurfaceFrame& f = Frame;
  if (!SurfaceValue || f.width <= 0 || f.height <= 0)
    return Refuse("There is no contour map to integrate. Draw the figure in contour mode first.");
  const bool rangesUsable = std::isfinite(f.xmax - f.xmin) && std::isfinite(f.ymax - f.ymin) &&
                            f.xmax != f.xmin && f.ymax != f.ymin;
  if (!rangesUsable) return Refuse("The axes of the contour map have an empty range.");
  const double ax = m_.Int_ax, bx = m_.Int_bx, ay = m_.Int_ay, by = m_.Int_by;
  if ((f.logX && !(ax > 0 && bx > 0)) || (f.logY && !(ay > 0 && by > 0)))
    return Refuse("The limits on a logarithmic axis must be larger than 0.");

  const double dx = (bx - ax) / kSurfaceSteps, dy = (by - ay) / kSurfaceSteps;
  std::array<double, kSurfaceSteps + 1> px{}, py{};
  for (int k = 0; k <= kSurfaceSteps; ++k) {
    px[k] = PixelOffset(ax + k * dx, f.logX, f.xmin, f.xmax, f.width);
    py[k] = f.height - PixelOffset(ay + k * dy, f.logY, f.ymin, f.ymax, f.height);
  }
  double sum = 0;
  for (int i = 0; i <= kSurfaceSteps; ++i) {
    double row = 0;
    for (int j = 0; j <= kSurfaceSteps; ++j) {
      const std::optional<double> v = SurfaceValue(px[j], py[i]);
      // A hole in the surface would make any total a wrong one.
      if (!v || !std::isfinite(*v)) return Refuse("The contour map has no value at some points of the region.");
      row += TrapezoidWeight(j) * *v;
    }
    sum += TrapezoidWeight(i) * (dx / 2 * row);
  }
  const double result = dy / 2 * sum;
  if (!std::isfinite(result)) return Refuse("The integral over the contour map is too large to be calculated.");
  edResult = FormatGeneral(RoundToDecimalSF(result, 9));
  return true;
}

void CalculateIntegralAfterLoad(FigureModel& m, UserQuestions& ui) {
  if (!m.Scatter) return;
  const int t = m.Target_of_integral;
  if (t < 1 || t > m.NumDataSeries) return;
  if (m.f_Int_a != -9999 || m.f_Int_b != -9999) return;
  IntegralCalculation calc(m, ui);
  calc.Silent = true;
  calc.Calculate();
}

std::optional<int> ChooseIntegralTarget(const FigureModel& m, UserQuestions& ui, const MessageTable& msg) {
  if (m.StoredSeriesCount() < 2) return 1;
  return PickDataSeries(m, ui, msg[21]);
}
