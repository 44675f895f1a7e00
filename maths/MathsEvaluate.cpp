// Evaluation of a compiled formula: one pass over the operation list with no
// text work and no allocation, so that it can run for every point of a large
// series or every step of a fit.
#include <cmath>

#include "maths/MathsParser.h"
#include "maths/MathsPower.h"

using maths_power::Power;

namespace {

// Chebyshev fit of Numerical Recipes (erfcc), fractional error below 1.2e-7:
// erfc(z) = t exp(-z^2 + c0 + t (c1 + t (c2 + ...))) with t = 1 / (1 + z / 2).
constexpr double kErfcC0 = -1.26551223;
constexpr double kErfcC[] = {1.00002368, 0.37409196,  0.09678418, -0.18628806, 0.27886807,
                             -1.13520398, 1.48851587, -0.82215223, 0.17087277};
constexpr int kErfcTerms = sizeof(kErfcC) / sizeof(kErfcC[0]);

// t (c1 + t (c2 + ...)), and its derivative in t into `slope`.
double ErfcSeries(double t, double* slope) {
  double p = kErfcC[kErfcTerms - 1], dp = 0.0;
  for (int k = kErfcTerms - 2; k >= 0; --k) {
    dp = p + t * dp;
    p = kErfcC[k] + t * p;
  }
  if (slope) *slope = p + t * dp;
  return t * p;
}

// The fit at z >= 0, and its derivative in z into `slope` when asked.
double ErfcOfMagnitude(double z, double* slope) {
  const double t = 1.0 / (1.0 + 0.5 * z);
  double dq = 0.0;
  const double ans = t * std::exp(-z * z + kErfcC0 + ErfcSeries(t, slope ? &dq : nullptr));
  if (slope) {
    const double dt = -0.5 * t * t;
    *slope = ans * (dt / t - 2.0 * z + dq * dt);
  }
  return ans;
}

}  // namespace

double TMathsParser::Erfc(double x) {
  const double ans = ErfcOfMagnitude(std::fabs(x), nullptr);
  return x >= 0.0 ? ans : 2.0 - ans;
}

double TMathsParser::ErfcSlope(double x) {
  // The derivative of the fit itself, not of the true erfc, so that the two
  // agree: with z = |x| both branches give d/dx = d(erfc)/dz.
  double slope;
  ErfcOfMagnitude(std::fabs(x), &slope);
  return slope;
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
      case OperationCode::Power: r = Power(a, s * b); break;
      case OperationCode::Multiply: r = s * a * b; break;
      case OperationCode::Divide: r = s * a / b; break;
      case OperationCode::Add: r = a + s * b; break;
      case OperationCode::Subtract: r = a - s * b; break;
      case OperationCode::Exp: r = std::exp(a); break;
      case OperationCode::Ln: r = std::log(a); break;
      case OperationCode::Log10: r = std::log10(a); break;
      case OperationCode::Sin: r = std::sin(a); break;
      case OperationCode::Cos: r = std::cos(a); break;
      case OperationCode::Tan: r = std::tan(a); break;
      case OperationCode::Abs: r = std::fabs(a); break;
      case OperationCode::ArcSin: r = std::asin(a); break;
      case OperationCode::ArcCos: r = std::acos(a); break;
      case OperationCode::ArcTan: r = std::atan(a); break;
      case OperationCode::Erf: r = 1.0 - Erfc(a); break;
      case OperationCode::Erfc: r = Erfc(a); break;
      case OperationCode::Sqrt: r = std::sqrt(a); break;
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
  const OperationCode operation = OperationCode(Operation[failed]);
  const bool binary = operation <= OperationCode::Subtract;
  if (!std::isfinite(P[Former[failed]]) || (binary && !std::isfinite(P[Latter[failed]])))
    return "An operand of the formula holds no finite number.";
  switch (operation) {
    case OperationCode::Power:
      return "A power has no finite real value (a negative number to a fractional power, "
             "zero to a negative power, or overflow).";
    case OperationCode::Divide: return "Division by zero or overflow in a division.";
    case OperationCode::Exp: return "The exponential function overflows.";
    case OperationCode::Ln:
    case OperationCode::Log10: return "Logarithm of zero or of a negative number.";
    case OperationCode::ArcSin:
    case OperationCode::ArcCos: return "The arcsine and arccosine need a number between -1 and 1.";
    case OperationCode::Sqrt: return "Square root of a negative number.";
    default: return "The result is too large (overflow).";
  }
}
