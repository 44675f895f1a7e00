#include "maths/Interpolation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/NumberFormat.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"

void TCubicSplineInterpolation::GetSecondDerivatives(int n) {
  n_ = n;
  ydd[0] = 0;
  ydd[n - 1] = 0;
  SolveTheCoefficientMatrix(n);
  j = -1;
}

void TCubicSplineInterpolation::SolveTheCoefficientMatrix(int n) {
  if (n < 3) return;  // two knots: a straight line, no inner unknowns
  std::vector<double> diag(n), rhs(n);
  auto h = [&](int k) { return x[k + 1] - x[k]; };
  auto d = [&](int k) { return (y[k + 1] - y[k]) / h(k); };
  for (int k = 1; k <= n - 2; ++k) {
    diag[k] = (h(k - 1) + h(k)) / 3;
    rhs[k] = d(k) - d(k - 1);
  }
  // Row k has h(k-1)/6 left of the diagonal and h(k)/6 right of it.
  for (int k = 2; k <= n - 2; ++k) {
    const double w = (h(k - 1) / 6) / diag[k - 1];
    diag[k] -= w * h(k - 1) / 6;
    rhs[k] -= w * rhs[k - 1];
  }
  ydd[n - 2] = rhs[n - 2] / diag[n - 2];
  for (int k = n - 3; k >= 1; --k) ydd[k] = (rhs[k] - h(k) / 6 * ydd[k + 1]) / diag[k];
}

double TCubicSplineInterpolation::Value(double x_) {
  // The first knot k >= 1 with x[k] >= x_, or the last knot when x_ lies beyond it.
  const auto last = x.begin() + (n_ - 1);
  int k = static_cast<int>(std::lower_bound(x.begin() + 1, last, x_) - x.begin());
  if (k != j) {
    const double x0 = x[k - 1], x1 = x[k];
    const double m0 = ydd[k - 1], m1 = ydd[k];
    p = (m0 - m1) / (x0 - x1);
    q = (x0 * m1 - x1 * m0) / (x0 - x1);
    r = (y[k - 1] - y[k]) / (x0 - x1) - (x1 * x1 + x0 * x1 + x0 * x0) * p / 6 - (x0 + x1) * q / 2;
    s = y[k] - x1 * x1 * x1 * p / 6 - x1 * x1 * q / 2 - r * x1;
    j = k;
  }
  return x_ * x_ * x_ * p / 6 + x_ * x_ * q / 2 + r * x_ + s;
}

namespace {

bool IsMonotonic(const OneBased<double>& v, int count) {
  int direction = 0;  // 0 unset, 1 up, -1 down
  for (int j = 1; j < count; ++j) {
    const double a = v[j], b = v[j + 1];
    if (FigureModel::IsMissing(a) || FigureModel::IsMissing(b)) continue;
    const int step = (b > a) - (b < a);
    if (step == 0) continue;
    if (direction == 0) direction = step;
    else if (direction != step) return false;
  }
  return true;
}

// Which coordinate is the spline's independent variable.
bool KeyIsX(const FigureModel& m, int i) {
  const bool xMono = XisMonotonic(m, i);
  const bool yMono = YisMonotonic(m, i);
  if (xMono && yMono) {
    const int xColumn = m.Xb[i] > 0 ? m.Xb[i] : m.Xt[i];
    const int yColumn = m.Yl[i] > 0 ? m.Yl[i] : m.Yr[i];
    return xColumn < yColumn;
  }
  return xMono;
}

bool KeyAxisIsLogarithmic(const FigureModel& m, int i, bool keyIsX) {
  if (keyIsX)
    return (m.Xb[i] > 0 && m.logarithm[AxisXb] == 1) || (m.Xt[i] > 0 && m.logarithm[AxisXt] == 1);
  return (m.Yl[i] > 0 && m.logarithm[AxisYl] == 1) || (m.Yr[i] > 0 && m.logarithm[AxisYr] == 1);
}

// The knots carry the key rounded to 10 decimals and the value rounded to 15
// significant digits, as the point list always has: text lines read back with
// the field reader.
std::pair<double, double> RoundedKnot(double key, double value) {
  std::string line = FormatFixed(key, 10) + " " + FormatGeneral(value);
  const double k = NextFloat(line);
  const double v = NextFloat(line);
  return {k, v};
}

// Points of series i that can carry a knot, ordered by key. A point with
// either coordinate missing or not finite has no place on the curve, nor has a
// non-positive key on a logarithmic axis.
std::vector<std::pair<double, double>> CollectKnots(const FigureModel& m, int i, bool keyIsX, bool logKey) {
  std::vector<std::pair<double, double>> knots;
  for (int j = 1; j <= m.NumData[i]; ++j) {
    const double key = keyIsX ? m.GX[i][j] : m.GY[i][j];
    const double value = keyIsX ? m.GY[i][j] : m.GX[i][j];
    if (FigureModel::IsMissing(key) || FigureModel::IsMissing(value)) continue;
    if (!std::isfinite(key) || !std::isfinite(value)) continue;
    if (logKey && key <= 0) continue;
    knots.push_back(RoundedKnot(key, value));
  }
  std::sort(knots.begin(), knots.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return knots;
}

// The curve's looks follow series i; SetSplineCurve has already linked the
// slot to the series and cleared its marks.
void PrepareSlot(FigureModel& m, int i, int s) {
  // The series keeps its own flag: its line (and so its fill) is not drawn
  // while it is splined, and the flag must survive the next pass and a save.
  m.PaintBelow[s] = m.PaintBelow[i];
  m.LineStyle[s] = m.LineStyle[i];
  m.LineColor[s] = m.LineColor[i];
  m.Line_Width[s] = m.Line_Width[i];
  m.Xb[s] = m.Xb[i];
  m.Xt[s] = m.Xt[i];
  m.Yl[s] = m.Yl[i];
  m.Yr[s] = m.Yr[i];
  // A curve has no error bars or data labels of its own.
  m.Xerlow[s] = m.Yerlow[s] = m.Xerhigh[s] = m.Yerhigh[s] = 0;
  m.DLcol[s] = 0;
}

}  // namespace

bool XisMonotonic(const FigureModel& m, int i) { return IsMonotonic(m.GX[i], m.NumData[i]); }
bool YisMonotonic(const FigureModel& m, int i) { return IsMonotonic(m.GY[i], m.NumData[i]); }

int SplineCurveOrSeries(const FigureModel& m, int i) {
  const int slot = m.SplineDataSeries[i];
  if (m.Spline[i] && slot > m.StoredSeriesCount() && slot <= m.NumDataSeries) return slot;
  return i;
}

void SetSplineCurve(FigureModel& m, int i, UserQuestions& ui, const MessageTable& msg) {
  const int s = m.NumDataSeries + m.NumSplineCurve;
  m.SplineDataSeries[i] = s;
  m.NumData[s] = 0;  // nothing to draw until the curve is computed
  m.MarkStyle[s] = 0;
  m.Spline[s] = false;  // the slot may hold the flag of a series that stood there before

  if (m.NumData[i] > MaxSplineKnots) {
    ui.Ask(msg[9], "Quillplot", Buttons::OKCancel);
    m.Spline[i] = false;
    return;
  }

  const bool keyIsX = KeyIsX(m, i);
  const bool logKey = KeyAxisIsLogarithmic(m, i, keyIsX);
  const auto knots = CollectKnots(m, i, keyIsX, logKey);
  m.Ns = static_cast<int>(knots.size());
  if (m.Ns < 2) return;

  TCubicSplineInterpolation spline;
  for (int k = 0; k < m.Ns; ++k) {
    spline.x[k] = logKey ? std::log(knots[k].first) : knots[k].first;
    spline.y[k] = knots[k].second;
  }
  for (int k = 1; k < m.Ns; ++k) {
    if (spline.x[k] == spline.x[k - 1]) {
      ui.Tell(msg[50] + FormatGeneral(spline.x[k]) + msg[51], "Quillplot", MessageKind::Warning);
      m.Spline[i] = false;
      m.LineStyle[i] = 0;
      return;
    }
  }

  PrepareSlot(m, i, s);
  spline.GetSecondDerivatives(m.Ns);
  m.ResizePoints(s, SplinePointCount);
  m.NumData[s] = SplinePointCount;
  const double first = spline.x[0];
  const double step = (spline.x[m.Ns - 1] - first) / SplinePointCount;
  for (int j = 1; j <= SplinePointCount; ++j) {
    const double t = first + j * step;
    const double key = logKey ? std::exp(t) : t;
    const double value = spline.Value(t);
    m.GX[s][j] = keyIsX ? key : value;
    m.GY[s][j] = keyIsX ? value : key;
  }
}

void SetSplineCurves(FigureModel& m, UserQuestions& ui, const MessageTable& msg) {
  const int stored = std::clamp<int>(m.NumDataSeries - m.NumSplineCurve, 0, NDS);
  m.NumDataSeries = static_cast<std::int8_t>(stored);
  m.NumSplineCurve = 0;
  for (int i = 1; i <= stored; ++i) {
    if (!m.Spline[i]) continue;
    if (stored + m.NumSplineCurve >= NDS) {
      // No slot is left for the curve: refuse it like the other splines that cannot be drawn.
      ui.Tell("The number of data series must be less than 21.", "Quillplot", MessageKind::Warning);
      m.Spline[i] = false;
      continue;
    }
    ++m.NumSplineCurve;
    SetSplineCurve(m, i, ui, msg);
  }
  m.NumDataSeries = static_cast<std::int8_t>(stored + m.NumSplineCurve);
}
