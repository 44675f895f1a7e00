// Value and slopes of a compiled formula in one pass: each operation carries
// the derivatives of its result with respect to the chosen variables along
// with the result (forward differentiation of the operation list). A fit asks
// for them at every data point, so the pass does no allocation and, where an
// operand does not depend on the variables, the same work as the plain value.
#include <cmath>

#include "maths/MathsParser.h"
#include "maths/MathsPower.h"

using maths_power::Power;

namespace {

using Row = std::array<double, TMathsParser::kMaxSlopes>;

// r' = d * a'. An operand that does not move (a' = 0) gives 0 even where d is
// not finite: sqrt(a * x) at x = 0 does not change with a.
inline void Chain(Row& r, double d, const Row& a, int n) {
  if (std::isfinite(d)) {
    for (int l = 0; l < n; ++l) r[l] = d * a[l];
  } else {
    for (int l = 0; l < n; ++l) r[l] = a[l] == 0.0 ? 0.0 : d * a[l];
  }
}

// r' = da * a' + db * b', with the same care for operands that do not move.
inline void Chain2(Row& r, double da, const Row& a, double db, const Row& b, int n) {
  if (std::isfinite(da) && std::isfinite(db)) {
    for (int l = 0; l < n; ++l) r[l] = da * a[l] + db * b[l];
  } else {
    for (int l = 0; l < n; ++l) r[l] = (a[l] == 0.0 ? 0.0 : da * a[l]) + (b[l] == 0.0 ? 0.0 : db * b[l]);
  }
}

inline bool Moves(const Row& a, int n) {
  for (int l = 0; l < n; ++l)
    if (a[l] != 0.0) return true;
  return false;
}

}  // namespace

void TMathsParser::SetSlopeVariables(const int* variables, int count) {
  numSlopes_ = count < 0 ? 0 : count > kMaxSlopes ? kMaxSlopes : count;
  for (Row& row : slopeOf_) row.fill(0.0);
  for (int l = 0; l < numSlopes_; ++l)
    if (variables[l] >= 1 && variables[l] <= 8) slopeOf_[variables[l]][l] = 1.0;
}

TMathsParser::SlopeResult TMathsParser::TryGetValueAndSlopes(double& value, double* slopes) {
  if (!Ready) return SlopeResult::ValueFailed;
  double* const p = P.data();
  for (int i = 0; i < numUsedVariables_; ++i) p[usedVariables_[i]] = V[usedVariables_[i]];
  const int n = numSlopes_;
  const int ops = NumOperation;
  for (int k = 1; k <= ops; ++k) {
    const Step& step = steps_[k];
    const double a = p[step.former];
    const double b = p[step.latter];
    const double s = step.sign;
    const Row& ta = slopeOf_[step.former];
    const Row& tb = slopeOf_[step.latter];
    Row& tr = slopeOf_[step.result];
    double r;
    switch (step.operation) {
      case OperationCode::Power: {
        const double e = s * b;
        r = Power(a, e);
        // d/da a^e = e a^(e-1) (a^0 is 1 everywhere); d/de a^e = a^e ln a,
        // which is 0 where a^e is (0 to a positive power).
        const double da = e == 0.0 || !Moves(ta, n) ? 0.0 : e * Power(a, e - 1.0);
        const double db = Moves(tb, n) ? (r == 0.0 ? 0.0 : s * r * std::log(a)) : 0.0;
        Chain2(tr, da, ta, db, tb, n);
        break;
      }
      case OperationCode::Multiply:
        r = s * a * b;
        for (int l = 0; l < n; ++l) tr[l] = s * (ta[l] * b + a * tb[l]);
        break;
      case OperationCode::Divide:
        r = s * a / b;
        for (int l = 0; l < n; ++l) tr[l] = (s * ta[l] - r * tb[l]) / b;
        break;
      case OperationCode::Add:
        r = a + s * b;
        for (int l = 0; l < n; ++l) tr[l] = ta[l] + s * tb[l];
        break;
      case OperationCode::Subtract:
        r = a - s * b;
        for (int l = 0; l < n; ++l) tr[l] = ta[l] - s * tb[l];
        break;
      case OperationCode::Exp: r = std::exp(a); Chain(tr, r, ta, n); break;
      case OperationCode::Ln: r = std::log(a); Chain(tr, 1.0 / a, ta, n); break;
      case OperationCode::Log10: r = std::log10(a); Chain(tr, 1.0 / (a * 2.302585092994045684), ta, n); break;
      case OperationCode::Sin: r = std::sin(a); Chain(tr, std::cos(a), ta, n); break;
      case OperationCode::Cos: r = std::cos(a); Chain(tr, -std::sin(a), ta, n); break;
      case OperationCode::Tan: r = std::tan(a); Chain(tr, 1.0 + r * r, ta, n); break;
      case OperationCode::Abs: r = std::fabs(a); Chain(tr, a > 0.0 ? 1.0 : a < 0.0 ? -1.0 : 0.0, ta, n); break;
      case OperationCode::ArcSin: r = std::asin(a); Chain(tr, 1.0 / std::sqrt(1.0 - a * a), ta, n); break;
      case OperationCode::ArcCos: r = std::acos(a); Chain(tr, -1.0 / std::sqrt(1.0 - a * a), ta, n); break;
      case OperationCode::ArcTan: r = std::atan(a); Chain(tr, 1.0 / (1.0 + a * a), ta, n); break;
      case OperationCode::Erf: r = 1.0 - Erfc(a); Chain(tr, -ErfcSlope(a), ta, n); break;
      case OperationCode::Erfc: r = Erfc(a); Chain(tr, ErfcSlope(a), ta, n); break;
      case OperationCode::Sqrt: r = std::sqrt(a); Chain(tr, 0.5 / r, ta, n); break;
      default: return SlopeResult::ValueFailed;
    }
    if (!std::isfinite(r)) return SlopeResult::ValueFailed;
    p[step.result] = r;
  }
  value = p[ResultSlot];
  if (!std::isfinite(value)) return SlopeResult::ValueFailed;
  const Row& t = slopeOf_[ResultSlot];
  bool finite = true;
  for (int l = 0; l < n; ++l) {
    slopes[l] = t[l];
    finite = finite && std::isfinite(t[l]);
  }
  return finite ? SlopeResult::Ok : SlopeResult::SlopeNotFinite;
}
