#include "maths/ContourRange.h"

#include <algorithm>
#include <cmath>

namespace {

// f * v where a product that misses an integer only by rounding is taken as
// that integer: 0.3 * 10 must round up to 3, not 4.
double Scaled(double v, double f) {
  const double t = v * f;
  const double r = std::round(t);
  return std::fabs(t - r) <= 1e-9 * std::max(1.0, std::fabs(t)) ? r : t;
}

// n * 10^k, written so that the result is the nearest double to the decimal
// number (0.9 rather than 9 * 0.1 = 0.9000000000000001).
double Decimal(double n, int k) { return k >= 0 ? n * std::pow(10.0, k) : n / std::pow(10.0, -k); }

}  // namespace

void FindMaxMin(FigureModel& m, int i) {
  double zmax = -1e13, zmin = 1e13;
  bool any = false;
  const int n = std::min(m.NumData[i], m.GZ[i].size());
  for (int j = 1; j <= n; ++j) {
    const double z = m.GZ[i][j];
    if (FigureModel::IsMissing(z) || !std::isfinite(z)) continue;
    zmax = std::max(zmax, z);
    zmin = std::min(zmin, z);
    any = true;
  }
  // Without a value there is nothing to fit; the old range is still usable.
  if (!any) return;
  const RoundedRange r = RoundRangeOutward(zmin, zmax);
  if (!r.ok) return;
  m.Zmax[i] = r.hi;
  m.Zmin[i] = r.lo;
  m.Zdivision[i] = static_cast<std::int8_t>(r.divisions);
}

RoundedRange RoundRangeOutward(double lo, double hi) {
  RoundedRange r;
  // One value has no spread to round to: give it a spread of its own.
  if (hi == lo) {
    const double half = hi != 0 ? std::fabs(hi) * 0.1 : 1.0;
    hi += half;
    lo -= half;
  }
  // A spread beyond the double range (values near +-1e308) cannot be rounded.
  if (!std::isfinite(hi - lo)) return r;
  const int k = static_cast<int>(std::floor(std::log10(std::fabs(hi - lo))));
  const double f = std::pow(10.0, -k);
  const double top = std::ceil(Scaled(hi, f));
  const double bottom = std::floor(Scaled(lo, f));
  r.hi = Decimal(top, k);
  r.lo = Decimal(bottom, k);
  int divisions = static_cast<int>(top - bottom);
  if (divisions == 8) divisions = 4;
  else if (divisions == 10) divisions = 5;
  r.divisions = divisions;
  r.ok = true;
  return r;
}
