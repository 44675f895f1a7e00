// The texts of axis numerals: fixed-point, exponential and logarithmic.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/NumberFormat.h"
#include "model/TextFields.h"
#include "render/Axes.h"

namespace {



std::string WithSeparator(std::string s) {
  for (char& ch : s)
    if (ch == '.') ch = DecimalSeparator();
  return s;
}

// A text of zeros only carries no sign: a division line that should sit
// on zero but lands a rounding error below it still reads "0.00".
std::string DropSignOfZero(std::string s) {
  if (s.empty() || s[0] != '-') return s;
  if (s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string LogNumeral(double exponent) { return "10[^][^]" + FormatGeneral(exponent); }

}  // namespace

int GetDecimalNumber(double x) {
  // 18 decimals is as far as a double carries; a NaN step stops there too.
  constexpr int kMaxDecimals = 18;
  for (int n = 0; n < kMaxDecimals; ++n) {
    const double y = std::fabs(x) * std::pow(10.0, n) + 1e-11;
    if (y - std::trunc(y) < 1e-7) return n;
  }
  return kMaxDecimals;
}

int NumeralDecimals(double step, double largest) {
  const int decimals = GetDecimalNumber(step);
  // An axis value holds 7 significant digits (a 32-bit value): decimals
  // beyond those of the largest numeral would only print zeros or noise
  // ("0.3333333000000000" for thirds of 0..1).
  largest = std::fabs(largest);
  if (!(largest > 0) || !std::isfinite(largest)) return decimals;
  const int exponent = static_cast<int>(std::floor(std::log10(largest)));
  return std::min(decimals, std::max(0, 6 - exponent));
}

std::string GetExponentialExpression(double d, const std::string& numeralFontName) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1E", d);
  const std::string s = buf;
  const std::size_t e = s.find('E');
  if (e == std::string::npos) return s;  // inf or nan: nothing to split
  const std::string mantissa = WithSeparator(s.substr(0, e));
  const int exponent = std::atoi(s.c_str() + e + 1);
  const bool times = numeralFontName == "Times New Roman";
  std::string lead = d < 0 ? "" : (times ? "  " : " ");
  return lead + mantissa + (times ? "[a]x[r]" : "x") + "10[^][^]" + (exponent < 0 ? "-" : "") +
         std::to_string(std::abs(exponent));
}

std::string FixedNumeral(double v, int decimals) {
  if (!std::isfinite(v)) return FormatGeneral(v);
  // Seven significant digits, as the numerals have always been printed.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6E", v);
  const std::string s = buf;
  const std::size_t e = s.find('E');
  const int exponent = std::atoi(s.c_str() + e + 1);
  if (exponent >= 7) {
    std::string mantissa = s.substr(0, e);
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    return WithSeparator(mantissa) + "E+" + std::to_string(exponent);
  }
  return DropSignOfZero(FormatFixed(std::strtod(buf, nullptr), decimals));
}

void DecideExponential(FigureModel& m, int k) {
  if (m.Exponential[k] != 3) return;
  m.Exponential[k] = std::fabs(std::log10(std::fabs(m.Gmin[k] - m.Gmax[k]) * 0.5)) >= 4 ? 1 : 0;
}

std::string NumeralText(FigureModel& m, int k, int i) {
  const int n = AxisDivisions(m, k);
  const double step = (m.Gmax[k] - m.Gmin[k]) / n;
  const double value = IsXAxis(k) ? m.Gmin[k] + i * step : m.Gmax[k] - i * step;
  if (IsXAxis(k) && m.OriginDay[k] > 0) return FormatDateSerial(value + m.OriginDay[k], m.DateFormat);
  if (m.logarithm[k] == 1) {
    if (IsXAxis(k)) {
      const double lo = std::floor(std::log10(m.Gmin[k])), hi = std::ceil(std::log10(m.Gmax[k] * 0.99));
      return LogNumeral(lo + i * (hi - lo) / n);
    }
    const double hi = std::ceil(std::log10(m.Gmax[k] * 0.99)), lo = std::floor(std::log10(m.Gmin[k] * 1.01));
    return LogNumeral(hi + i * (lo - hi) / n);
  }
  DecideExponential(m, k);
  if (m.Exponential[k] == 0)
    return FixedNumeral(value, NumeralDecimals(step, std::max(std::fabs(m.Gmin[k]), std::fabs(m.Gmax[k]))));
  return GetExponentialExpression(value, m.FontName);
}
