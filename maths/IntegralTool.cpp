#include "maths/IntegralTool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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

// The points of one series between the limits, as the calculation collected them.
struct Collected {
  OneBased<double> Xi, Yi;
  OneBased<double> order;  // index of each collected point in the series
  int n() const { return Xi.size(); }
};

// The position of the two limit points among the collected ones.
struct Limits {
  int k = 0, m = 0;  // (a, f_a) goes before point k, (b, f_b) before point m
  double a = 0, b = 0, fa = 0, fb = 0;
};

// Rewrites one point array of series t in the collected order with the two
// limit points inserted; `value(c)` gives the entry of collected point c.
template <typename T, typename F>
void Rearrange(OneBased<T>& arr, const Collected& c, const Limits& lim, F value, const T& atA, const T& atB) {
  OneBased<T> out;
  auto& v = out.raw();
  v.reserve(static_cast<std::size_t>(c.n() + 2));
  for (int q = 1; q <= c.n() + 1; ++q) {
    if (q == lim.k) v.push_back(atA);
    if (q == lim.m) v.push_back(atB);
    if (q <= c.n()) v.push_back(value(q));
  }
  arr = std::move(out);
}

// Every other point array in use follows its points; the limit points get
// empty entries.
template <typename T>
void RearrangeAlong(OneBased<T>& arr, const Collected& c, const Limits& lim) {
  if (arr.empty()) return;
  auto original = [&](int q) {
    const int j = static_cast<int>(c.order[q]);
    return j <= arr.size() ? arr[j] : T();
  };
  Rearrange(arr, c, lim, original, T(), T());
}

void InsertLimitPoints(FigureModel& m, int t, const Collected& c, const Limits& lim) {
  RearrangeAlong(m.GZ[t], c, lim);
  RearrangeAlong(m.Erxlow[t], c, lim);
  RearrangeAlong(m.Erylow[t], c, lim);
  RearrangeAlong(m.Erxhigh[t], c, lim);
  RearrangeAlong(m.Eryhigh[t], c, lim);
  RearrangeAlong(m.DataLabels[t], c, lim);
  RearrangeAlong(m.GXs[t], c, lim);
  RearrangeAlong(m.GYs[t], c, lim);
  Rearrange(m.GX[t], c, lim, [&](int q) { return c.Xi[q]; }, lim.a, lim.b);
  Rearrange(m.GY[t], c, lim, [&](int q) { return c.Yi[q]; }, lim.fa, lim.fb);
  m.NumData[t] = c.n() + 2;
  m.ResizePoints(t, m.NumData[t]);
}

}  // namespace

IntegralCalculation::IntegralCalculation(FigureModel& m, UserQuestions& ui, ReloadDataSeries reload)
    : m_(m), ui_(ui), reload_(std::move(reload)) {}

bool IntegralCalculation::Refuse(const std::string& text) {
  if (!Silent) ui_.Tell(text, "Quillplot", MessageKind::Warning);
  return false;
}

bool IntegralCalculation::Calculate() {
  if (!m_.Scatter) return CalculateSurface();
  if (m_.Target_of_integral < 1 || m_.Target_of_integral > m_.NumDataSeries)
    return Refuse("There is no data series to integrate.");
  // A splined series is integrated (and painted) over its spline curve.
  const int t = SplineCurveOrSeries(m_, m_.Target_of_integral);

  const bool paint = chkPaint && !Silent;
  if (paint && reload_) reload_(m_);

  Collected c;
  for (int j = 1; j <= m_.NumData[t]; ++j) {
    if (FigureModel::IsMissing(m_.GY[t][j])) continue;
    c.Xi.raw().push_back(m_.GX[t][j]);
    c.Yi.raw().push_back(m_.GY[t][j]);
    c.order.raw().push_back(j);
  }
  const int n = c.n();
  if (n < 2) return Refuse("The data series has fewer than two points to integrate.");
  // Points read from a file may come in any order; a formula curve and a
  // spline curve keep the order they were generated in, walked from left to
  // right: a curve generated from 10 down to 0 is the same curve as one from
  // 0 up to 10, and walked backwards no point would lie after the lower limit.
  if (t <= m_.StoredSeriesCount() && !IsFormulaCurve(m_, t)) {
    SortTwo(n, c.Xi, c.order);
    for (int q = 1; q <= n; ++q) c.Yi[q] = m_.GY[t][static_cast<int>(c.order[q])];
  } else if (c.Xi[n] < c.Xi[1]) {
    std::reverse(c.Xi.raw().begin(), c.Xi.raw().end());
    std::reverse(c.Yi.raw().begin(), c.Yi.raw().end());
    std::reverse(c.order.raw().begin(), c.order.raw().end());
  }

  Limits lim;
  lim.a = m_.Int_ax;
  lim.b = m_.Int_bx;
  if (!(lim.b > lim.a)) return Refuse("The upper limit must be larger than the lower limit.");
  const auto& Xi = c.Xi;
  const auto& Yi = c.Yi;
  int k = 1;
  while (k <= n && !(Xi[k] >= lim.a)) ++k;
  if (k > n) return Refuse("The lower limit lies beyond the last point of the data series.");
  if (Xi[k] > lim.b) return Refuse("No point of the data series lies between the two limits.");

  if (k == 1) {
    lim.a = Xi[1];
    lim.fa = 0;
  } else {
    lim.fa = ((Xi[k] - lim.a) * Yi[k - 1] + (lim.a - Xi[k - 1]) * Yi[k]) / (Xi[k] - Xi[k - 1]);
  }
  int mi = k + 1;
  while (mi <= n && !(Xi[mi] >= lim.b)) ++mi;
  if (mi > n) {
    lim.b = Xi[n];
    lim.fb = 0;
  } else if (Xi[mi] == Xi[mi - 1]) {
    lim.fb = Yi[mi - 1];  // both neighbours stand on the limit
  } else {
    lim.fb = ((Xi[mi] - lim.b) * Yi[mi - 1] + (lim.b - Xi[mi - 1]) * Yi[mi]) / (Xi[mi] - Xi[mi - 1]);
  }
  lim.k = k;
  lim.m = mi;

  double value = (Xi[k] - lim.a) * (lim.fa + Yi[k]) / 2;
  for (int i = k; i <= mi - 2; ++i) value += (Xi[i + 1] - Xi[i]) * (Yi[i] + Yi[i + 1]) / 2;
  value += (lim.b - Xi[mi - 1]) * (Yi[mi - 1] + lim.fb) / 2;

  m_.Target_of_integral = t;
  m_.Int_ax = lim.a;
  m_.Int_bx = lim.b;
  m_.f_Int_a = lim.fa;
  m_.f_Int_b = lim.fb;
  TheValue = value;
  edResult = FormatGeneral(RoundToDecimalSF(TheValue, 9));

  if (paint) {
    if (n + 2 > ND)
      ui_.Tell("The integral is calculated, but the integrated region cannot be painted: the data series has no "
               "room for the two limit points (a series holds at most 100000 points).",
               "Quillplot", MessageKind::Information);
    else
      InsertLimitPoints(m_, t, c, lim);
  }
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
