/*
 * Moves and removes data series inside the FigureModel. SwapSeriesSlots exchanges every per-series
 * array through ForEachSeriesArray; SwapDataSeries and RemoveDataSeries build on it, then rewrite
 * each stored series number (fitted-curve links, the integral target, the selected point, legend
 * indicators) through one mapping function, which RenumberIndicators applies line by line with
 * IndicatorAt.
 */
#include "model/SeriesSlots.h"

#include <algorithm>
#include <utility>

#include "model/FigureModel.h"

namespace {

constexpr double kDefaultPrecision = 0.001;

// Calls `f` on every array of the model that is kept by series number.
// Legend slots share the numbers 1..20 but belong to the legends, not to
// the series, and are left out.
template <typename F>
void ForEachSeriesArray(FigureModel& m, F&& f) {
  // An array missing from this list stays behind when series are swapped or removed, leaving its
  // values under the wrong number.
  f(m.DataSeries), f(m.NumData);
  f(m.Xb), f(m.Xt), f(m.Yl), f(m.Yr), f(m.Z);
  f(m.ReadStart), f(m.ReadEnd), f(m.Skip), f(m.DLcol), f(m.DLsize);
  f(m.Xerlow), f(m.Yerlow), f(m.Xerhigh), f(m.Yerhigh);
  f(m.XConvert), f(m.YConvert), f(m.ZConvert), f(m.XConverter), f(m.YConverter), f(m.ZConverter);
  f(m.Xmult), f(m.Xoffset), f(m.Ymult), f(m.Yoffset);
  f(m.LineStyle), f(m.Line_Width), f(m.LineColor), f(m.MarkColor), f(m.MarkStyle), f(m.MarkSize);
  f(m.Spline), f(m.PaintBelow), f(m.SplineDataSeries), f(m.CurveMode), f(m.ObjDataSeries), f(m.Precision);
  f(m.CXmin), f(m.CXmax), f(m.p), f(m.Pfix);
  f(m.Zmax), f(m.Zmin), f(m.Zdivision), f(m.TrimmedDataSeries), f(m.TimeOfTheFile);
  f(m.GX), f(m.GY), f(m.GZ), f(m.Erxlow), f(m.Erylow), f(m.Erxhigh), f(m.Eryhigh), f(m.DataLabels);
  f(m.GXs), f(m.GYs);
}

void RenumberLegends(FigureModel& m, const std::function<int(int)>& map) {
  // Only legend entries from 6 up to NumLegend, capped at NL, are rewritten.
  const int last = std::min<int>(m.NumLegend, NL);
  for (int k = 6; k <= last; ++k) m.Legend[k] = RenumberIndicators(m.Legend[k], map);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void ResetSeriesSlot(FigureModel& m, int i) {
  m.ResetSeriesDefaults(i);
  m.Xt[i] = m.Yr[i] = 0;
  m.PaintBelow[i] = false;
  m.ObjDataSeries[i] = 0;
  m.Precision[i] = kDefaultPrecision;
  m.SplineDataSeries[i] = 0;
  m.Zmax[i] = 1e13;
  m.Zmin[i] = -1e13;
  m.Zdivision[i] = 0;
  m.ClearPoints(i);
  m.GXs[i].release();
  m.GYs[i].release();
}

void ResetCurveSlot(FigureModel& m, int i, int curveMode) {
  ResetSeriesSlot(m, i);
  m.CurveMode[i] = curveMode;
  m.MarkStyle[i] = 0;
  if (m.LineStyle[i] == 0) m.LineStyle[i] = 1;
}

void SwapSeriesSlots(FigureModel& m, int a, int b) {
  // Swapping a slot with itself returns at once instead of walking every array.
  if (a == b) return;
  ForEachSeriesArray(m, [a, b](auto& array) { std::swap(array[a], array[b]); });
}

int IndicatorAt(const std::string& line, int* digits) {
  int n = 0;
  // Two digits are tried first, so "%12x" reads 12 and not 1; "%5x" reads 5 with one digit; "%" or
  // "%a" give 0, and so does "%00", which the renumbering then keeps untouched.
  if (line.size() >= 3 && line[0] == '%' && IsDigit(line[1]) && IsDigit(line[2])) n = 2;
  else if (line.size() >= 2 && line[0] == '%' && IsDigit(line[1])) n = 1;
  if (digits != nullptr) *digits = n;
  if (n == 0) return 0;
  return n == 2 ? (line[1] - '0') * 10 + (line[2] - '0') : line[1] - '0';
}

std::string RenumberIndicators(const std::string& legend, const std::function<int(int)>& map) {
  static const std::string kBreak = "\\n";
  std::string out;
  bool first = true;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = legend.find(kBreak, from);
    const std::size_t end = at == std::string::npos ? legend.size() : at;
    std::string line = legend.substr(from, end - from);
    int digits = 0;
    const int old = IndicatorAt(line, &digits);
    const int now = old > 0 ? map(old) : 0;
    // A line with no indicator is kept as is; a line whose series maps to 0 is dropped with its
    // separator, and first keeps the output from starting with one.
    if (old == 0 || now != 0) {
      if (old > 0 && now != old) {
        std::string number = std::to_string(now);
        // Padding keeps the digit count: "%01" mapped to 2 becomes "%02", while "%9" mapped to 10
        // grows to "%10".
        if (static_cast<int>(number.size()) < digits) number.insert(0, digits - number.size(), '0');
        line = "%" + number + line.substr(1 + digits);
      }
      if (!first) out += kBreak;
      out += line;
      first = false;
    }
    if (at == std::string::npos) break;
    from = at + kBreak.size();
  }
  return out;
}

bool SwapDataSeries(FigureModel& m, int k, bool up) {
  const int stored = std::min<int>(m.StoredSeriesCount(), NDS);
  const int n = up ? k - 1 : k + 1;
  if (k < 1 || k > stored || n < 1 || n > stored) return false;
  // The slots are swapped first; the references stored inside them travel along and are then
  // remapped in place below. Example: k 3 up gives n 2, so a fitted curve pointing at 3 now points
  // at 2 and the reverse.
  SwapSeriesSlots(m, k, n);
  const auto exchange = [k, n](int s) { return s == k ? n : s == n ? k : s; };
  m.Target_of_integral = exchange(m.Target_of_integral);
  m.SelectedDS = static_cast<std::int8_t>(exchange(m.SelectedDS));
  for (int j = 1; j <= std::min<int>(m.NumDataSeries, NDS); ++j) m.ObjDataSeries[j] = exchange(m.ObjDataSeries[j]);
  RenumberLegends(m, exchange);
  m.Modified[std::clamp<int>(m.NumFigure, 0, 20)] = 1;
  return true;
}

bool RemoveDataSeries(FigureModel& m, int r) {
  const int stored = std::min<int>(m.StoredSeriesCount(), NDS);
  if (r < 1 || r > stored) return false;
  // The removed series walks to the end of the stored series, the others
  // each one place down; the spline curves behind them are drawn anew.
  for (int k = r; k < stored; ++k) SwapSeriesSlots(m, k, k + 1);
  m.NumDataSeries = static_cast<std::int8_t>(m.NumDataSeries - 1);
  // After the swaps above, slot stored holds the removed series, so the reset starts there.
  for (int k = stored; k <= NDS; ++k) ResetSeriesSlot(m, k);
  if (m.NumSplineCurve > 0) {
    // Their slots were freed with the rest; the next drawing makes them again.
    m.NumDataSeries = static_cast<std::int8_t>(m.NumDataSeries - m.NumSplineCurve);
    m.NumSplineCurve = 0;
  }
  // Example, r 2: series 1 stays 1, 2 becomes 0 (cleared, its legend lines dropped), 3 becomes 2.
  const auto follow = [r](int s) { return s == r ? 0 : s > r ? s - 1 : s; };
  for (int j = 1; j <= NDS; ++j) m.ObjDataSeries[j] = follow(m.ObjDataSeries[j]);
  m.Target_of_integral = follow(m.Target_of_integral);
  // The point shown with its values belonged to the series removed.
  if (m.SelectedDS == r) {
    m.ShowValue = 0;
    m.SelectedDS = 1;
    m.SelectedDataNumber = 1;
  } else {
    m.SelectedDS = static_cast<std::int8_t>(follow(m.SelectedDS));
  }
  RenumberLegends(m, follow);
  m.Modified[std::clamp<int>(m.NumFigure, 0, 20)] = 1;
  return true;
}
