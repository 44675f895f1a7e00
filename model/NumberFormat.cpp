#include "model/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/TextFields.h"

namespace {

// A finite non-zero value as decimal digits: value = 0.digits x 10^point
// (so "15", point 1 is 1.5 and "15", point -2 is 0.0015).
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading zero; may be empty for zero
  int point = 0;
};

// The value rounded (by the C library, correctly) to `significant` digits.
Decimal ToDecimal(double v, int significant) {
  Decimal d;
  d.negative = std::signbit(v);
  if (v == 0) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
  const char* e = buf;
  while (*e != 'e') {
    if (*e >= '0' && *e <= '9') d.digits += *e;
    ++e;
  }
  d.point = std::atoi(e + 1) + 1;
  return d;
}

void DropTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Rounds half away from zero so that only `decimals` digits remain after the
// decimal point; the decimal digits decide, as a user reading them expects
// (2.25 to one decimal is 2.3, whatever its binary neighbour is).
void RoundToDecimals(Decimal& d, int decimals) {
  const int keep = d.point + decimals;  // digits that stay
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int k = keep - 1;
    while (k >= 0 && d.digits[static_cast<std::size_t>(k)] == '9') {
      d.digits[static_cast<std::size_t>(k)] = '0';
      --k;
    }
    if (k >= 0) {
      ++d.digits[static_cast<std::size_t>(k)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  DropTrailingZeros(d.digits);
}

// Fixed notation with exactly `decimals` decimals (trailing zeros padded).
std::string FixedText(const Decimal& d, int decimals) {
  std::string out;
  const bool zero = d.digits.empty();
  if (d.negative && !zero) out += '-';
  if (d.point <= 0 || zero) {
    out += '0';
  } else {
    for (int k = 0; k < d.point; ++k)
      out += k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(k)] : '0';
  }
  if (decimals > 0) {
    out += DecimalSeparator();
    for (int k = 0; k < decimals; ++k) {
      const int index = d.point + k;
      const bool present = !zero && index >= 0 && index < static_cast<int>(d.digits.size());
      out += present ? d.digits[static_cast<std::size_t>(index)] : '0';
    }
  }
  return out;
}

// Scientific notation of a non-zero value without trailing zeros: one digit,
// the rest after the separator, "E" and the exponent of the leading digit.
std::string ScientificText(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += DecimalSeparator();
    out.append(d.digits, 1);
  }
  return out + "E" + std::to_string(d.point - 1);
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

// The general number text at `significant` digits: fixed notation while the
// exponent of the leading digit lies in -4..14, scientific outside.
std::string General(double v, int significant) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (v == 0) return "0";
  Decimal d = ToDecimal(v, significant);
  DropTrailingZeros(d.digits);
  const int exponent = d.point - 1;
  if (exponent < -4 || exponent >= 15) return ScientificText(d);
  const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
  return FixedText(d, decimals);
}

}  // namespace

std::string FormatGeneral(double v) { return General(v, 15); }

std::string FormatGeneralSingle(float v) { return General(static_cast<double>(v), 7); }

std::string FormatFixed(double v, int decimals) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (decimals < 0) decimals = 0;
  // Rounding starts from the 15 digits the value is known by, so 0.15 gives
  // 0.2 as typed, not 0.1 from its binary neighbour 0.14999...
  Decimal d = ToDecimal(v, 15);
  RoundToDecimals(d, decimals);
  return FixedText(d, decimals);
}

std::string FormatReport(double v) {
  constexpr int kDigits = 10;
  if (!std::isfinite(v)) return NonFinite(v);
  // More integer digits than the precision holds: only the scientific form
  // keeps the value readable.
  if (std::fabs(v) >= 1e10) {
    Decimal d = ToDecimal(v, kDigits);
    DropTrailingZeros(d.digits);
    return ScientificText(d);
  }
  Decimal d = ToDecimal(v, kDigits);
  RoundToDecimals(d, kDigits);
  return FixedText(d, kDigits);
}

std::string FormatExact(double v) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, result.ptr);
}

std::string FormatPlainDecimal(double v) {
  if (!std::isfinite(v)) return NonFinite(v);
  // The longest such text, of the smallest subnormal, has some 330 characters.
  char buf[400];
  const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, result.ptr);
}
