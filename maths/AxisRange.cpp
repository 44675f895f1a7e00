/*
 * Finds, proposes and confirms the range of one axis. FindAxisMaxMin scans every series drawn
 * against the axis and writes the range RoundRangeOutward gives straight into the model.
 * ProposeAxis only returns suggestions for the dialog, built from the typed bounds.
 * ConfirmAxisRange turns the bounds taken on OK into the range to store, or hands back the
 * previous one with the reason.
 */
#include "maths/AxisRange.h"

#include <algorithm>
#include <cmath>

#include "maths/ContourRange.h"
#include "model/AxisSpan.h"
#include "model/NumberFormat.h"
#include "model/TextFields.h"

namespace {

// Any n other than Xb, Xt or Yl counts as the right y axis.
bool UsesAxis(const FigureModel& m, int i, int n) {
  switch (n) {
    case AxisXb: return m.Xb[i] != 0;
    case AxisXt: return m.Xt[i] != 0;
    case AxisYl: return m.Yl[i] != 0;
    default: return m.Yr[i] != 0;
  }
}

// A bound the user has not finished typing: nothing, a lone sign, or a
// mantissa whose exponent is still missing.
bool Unfinished(const std::string& text, double& value) {
  if (text.empty() || text == "-") return true;
  const bool converts = TryStrToFloat(text, value);
  const std::size_t e = text.find_first_of("Ee");
  if (e == std::string::npos || e == 0) return false;
  return !converts || value == 1;
}

}  // namespace

void FindAxisMaxMin(FigureModel& m, int n) {
  double hi = -1e10, lo = 1e10;
  bool any = false;
  for (int i = 1; i <= m.NumDataSeries; ++i) {
    if (!UsesAxis(m, i, n) || m.NumData[i] <= 0) continue;
    const auto& values = n <= AxisXt ? m.GX[i] : m.GY[i];
    const int count = std::min({m.NumData[i], m.GX[i].size(), values.size()});
    for (int j = 1; j <= count; ++j) {
      // A point with a missing x is passed over on the y axes too.
      if (FigureModel::IsMissing(m.GX[i][j])) continue;
      const double v = values[j];
      if (!std::isfinite(v) || FigureModel::IsMissing(v)) continue;
      hi = std::max(hi, v);
      lo = std::min(lo, v);
      any = true;
    }
  }
  // Cleared even when the axis had no value to fit.
  if (n > AxisXt) m.NewDS = 0;
  // No point to fit: the old range is still the best there is.
  if (!any) return;
  const RoundedRange r = RoundRangeOutward(lo, hi);
  if (!r.ok) return;
  m.Gmin[n] = r.lo;
  m.Gmax[n] = r.hi;
  m.Gdivision[n] = static_cast<std::int8_t>(std::clamp(r.divisions, 1, 127));
  m.Gminordivision[n] = 2;
}

AxisProposal ProposeAxis(const std::string& loText, const std::string& hiText, int divisions, bool logarithmic) {
  AxisProposal p;
  double lo = 0, hi = 0;
  if (Unfinished(loText, lo) || Unfinished(hiText, hi)) return p;
  // A bound that is not a number counts as 0; the other one is still used.
  if (!TryStrToFloat(loText, lo)) lo = 0;
  if (!TryStrToFloat(hiText, hi)) hi = 0;
  if (hi == lo) return p;
  p.done = true;
  // A bound of 0 or less also turns off the logarithmic branch below.
  if (hi <= 0 || lo <= 0) {
    p.logAllowed = false;
    logarithmic = false;
  }
  int d = std::clamp(divisions, 1, 127);
  if (!logarithmic) {
    double r = std::fabs(hi - lo);
    if (r > 0 && std::isfinite(r)) {
      const double e = std::trunc(std::log10(r));
      // For 0 .. 50 with 7 divisions, r becomes 50000; 7 and 6 leave remainders and 5 divides it.
      // The loop never lowers d below 2.
      r = std::pow(10.0, e) * 100 * r;
      // fmod keeps ranges beyond the integer types exact enough.
      const double whole = std::trunc(r + 1e-13);
      while (d > 2 && std::fmod(whole, d) > 0) --d;
    }
  } else {
    // The 1.01 and 0.99 factors keep a bound already on a decade there, so 100 .. 1000 stays 1E2
    // .. 1E3. For 0.5 .. 2000 they give exponents -1 and 4.
    const double low = std::floor(std::log10(lo * 1.01));
    const double high = std::ceil(std::log10(hi * 0.99));
    lo = std::pow(10.0, low);
    hi = std::pow(10.0, high);
    p.loText = FormatGeneral(lo);
    p.hiText = FormatGeneral(hi);
    const int decades = static_cast<int>(std::fabs(high - low));
    // Two divisions over four decades are kept; otherwise there is one division per decade.
    if (2 * d == decades) {
      p.clearDecadeTicks = true;
    } else {
      d = std::clamp(decades, 1, 127);
    }
  }
  p.divisions = d;
  // On a logarithmic axis this uses the widened bounds. For 0 .. 100000, log10(50000) is 4.7, so
  // exponential numerals are proposed.
  const double size = std::log10(std::fabs(lo - hi) * 0.5);
  if (std::isfinite(size)) {
    p.exponential = std::fabs(size) >= 4;
  }
  return p;
}

ConfirmedRange ConfirmAxisRange(double lo, double hi, bool logarithmic, double previousMin, double previousMax) {
  const auto refuse = [&](RangeRefusal why) { return ConfirmedRange{previousMin, previousMax, true, why}; };
  ConfirmedRange r{lo, hi, false};
  // Because equal bounds start at 0, equal bounds on a logarithmic axis always end in
  // LogarithmicBound.
  if (r.min == r.max) {
    r.min = 0;
    if (r.max == 0) r.max = 100;
  }
  if (!logarithmic) return LinearSpanDrawable(r.min, r.max) ? r : refuse(RangeRefusal::TooWide);
  if (r.min <= 0 || r.max <= 0) return refuse(RangeRefusal::LogarithmicBound);
  r.min = std::pow(10.0, std::floor(std::log10(r.min * 1.01)));
  r.max = std::pow(10.0, std::ceil(std::log10(r.max * 0.99)));
  // 1.7E308 widens to 1E309, which is infinite; 5E-324 to 1E-324, which is 0.
  if (!(r.min > 0) || !std::isfinite(r.max)) return refuse(RangeRefusal::BeyondDecades);
  return r;
}
