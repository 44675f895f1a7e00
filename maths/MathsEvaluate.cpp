// Evaluation of a compiled formula: one pass over the operation list with no
// text work and no allocation, so that it can run for every point of a large
// series or every step of a fit.
#include <cmath>
#include <cstdint>
#include <limits>

#include "maths/MathsParser.h"

namespace {

// Whole exponents as a repeated product (by squaring), negative ones as its
// reciprocal.
double IntPower(double base, std::int64_t n) {
  std::uint64_t m = n < 0 ? std::uint64_t(-n) : std::uint64_t(n);
  double result = 1.0;
  while (m) {
    if (m & 1) result *= base;
    base *= base;
    m >>= 1;
  }
  return n < 0 ? 1.0 / result : result;
}

double Power(double base, double exponent) {
  if (exponent == 2.0) return base * base;  // the common square, as IntPower gives it
  if (exponent == 0.0) return 1.0;
  if (base == 0.0) return exponent > 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
  if (exponent == std::trunc(exponent)) {
    if (std::fabs(exponent) <= 2147483647.0) return IntPower(base, std::int64_t(exponent));
    return std::pow(base, exponent);  // keeps the sign of a negative base
  }
  return std::exp(exponent * std::log(base));  // NaN for a negative base
}

}  // namespace

double TMathsParser::Erfc(double x) {
  // Chebyshev fit of Numerical Recipes (erfcc), fractional error below 1.2e-7.
  double z = std::fabs(x);
  double t = 1.0 / (1.0 + 0.5 * z);
  double ans =
      t * std::exp(-z * z - 1.26551223 +
                   t * (1.00002368 +
                        t * (0.37409196 +
                             t * (0.09678418 +
                                  t * (-0.18628806 +
                                       t * (0.27886807 +
                                            t * (-1.13520398 +
                                                 t * (1.48851587 + t * (-0.82215223 + t * 0.17087277)))))))));
  return x >= 0.0 ? ans : 2.0 - ans;
}

int TMathsParser::Evaluate(double& out) {
  if (!Ready) return -1;
  double* const p = P.data();
  // One by one: a block copy would wait on the caller's fresh store of a
  // single variable.
  for (int i = 0; i < numUsedVariables_; ++i) p[usedVariables_[i]] = V[usedVariables_[i]];
  const int n = NumOperation;
  for (int k = 1; k <= n; ++k) {
    const Step& step = steps_[k];
    const double a = p[step.former];
    const double b = p[step.latter];
    const double s = step.sign;
    double r;
    switch (step.operation) {
      case 1: r = Power(a, s * b); break;
      case 2: r = s * a * b; break;
      case 3: r = s * a / b; break;
      case 4: r = a + s * b; break;
      case 5: r = a - s * b; break;
      case 6: r = std::exp(a); break;
      case 7: r = std::log(a); break;
      case 8: r = std::log10(a); break;
      case 9: r = std::sin(a); break;
      case 10: r = std::cos(a); break;
      case 11: r = std::tan(a); break;
      case 12: r = std::fabs(a); break;
      case 13: r = std::asin(a); break;
      case 14: r = std::acos(a); break;
      case 15: r = std::atan(a); break;
      case 16: r = 1.0 - Erfc(a); break;
      case 17: r = Erfc(a); break;
      case 18: r = std::sqrt(a); break;
      default: return k;
    }
    if (!std::isfinite(r)) return k;
    p[step.result] = r;
  }
  out = p[ResultSlot];
  return std::isfinite(out) ? 0 : n + 1;
}

bool TMathsParser::TryGetValue(double& out) { return Evaluate(out) == 0; }

double TMathsParser::GetDoubleValue() {
  double value = 0.0;
  int failed = Evaluate(value);
  if (failed) throw EMathError(DescribeFailure(failed));
  return value;
}

std::string TMathsParser::DescribeFailure(int failed) const {
  if (failed < 0) return "No formula has been compiled.";
  if (failed > NumOperation) return "A variable of the formula holds no finite number.";
  if (!std::isfinite(P[Former[failed]]) || (Operation[failed] <= 5 && !std::isfinite(P[Latter[failed]])))
    return "An operand of the formula holds no finite number.";
  switch (Operation[failed]) {
    case 1: return "A power has no finite real value (a negative number to a fractional power, "
                   "zero to a negative power, or overflow).";
    case 3: return "Division by zero or overflow in a division.";
    case 6: return "The exponential function overflows.";
    case 7:
    case 8: return "Logarithm of zero or of a negative number.";
    case 13:
    case 14: return "The arcsine and arccosine need a number between -1 and 1.";
    case 18: return "Square root of a negative number.";
    default: return "The result is too large (overflow).";
  }
}
