#pragma once
// The power of the formula language, shared by the evaluation and by the
// slopes, which must see the very same values.
#include <cmath>
#include <cstdint>
#include <limits>

namespace maths_power {

// Whole exponents as a repeated product (by squaring), negative ones as its
// reciprocal.
inline double IntPower(double base, std::int64_t n) {
  std::uint64_t m = n < 0 ? std::uint64_t(-n) : std::uint64_t(n);
  double result = 1.0;
  while (m) {
    if (m & 1) result *= base;
    base *= base;
    m >>= 1;
  }
  return n < 0 ? 1.0 / result : result;
}

// Power(base, n) for a whole n other than 0 and 2 within the range of
// std::int32_t, the exponent already known to be whole: either zero to a
// positive power is +0.
inline double WholePower(double base, std::int64_t n) {
  if (base == 0.0) return n > 0 ? 0.0 : std::numeric_limits<double>::infinity();
  return IntPower(base, n);
}

inline double Power(double base, double exponent) {
  if (exponent == 2.0) return base * base;  // the common square, as IntPower gives it
  if (exponent == 0.0) return 1.0;
  if (base == 0.0) return exponent > 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
  if (exponent == std::trunc(exponent)) {
    if (std::fabs(exponent) <= 2147483647.0) return IntPower(base, std::int64_t(exponent));
    return std::pow(base, exponent);  // keeps the sign of a negative base
  }
  return std::exp(exponent * std::log(base));  // NaN for a negative base
}

}  // namespace maths_power
