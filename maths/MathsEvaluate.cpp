// Evaluation of a compiled formula: one pass over the operation list with no
// text work and no allocation, so that it can run for every point of a large
// series or every step of a fit.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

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

namespace {

// One operation as the table of operations defines it: the step-by-step
// evaluation and the constants computed in advance use this very code, so
// that both give the same doubles.
inline double Apply(OperationCode operation, double a, double b, double s) {
  switch (operation) {
    case OperationCode::Power: return Power(a, s * b);
    case OperationCode::Multiply: return s * a * b;
    case OperationCode::Divide: return s * a / b;
    case OperationCode::Add: return a + s * b;
    case OperationCode::Subtract: return a - s * b;
    case OperationCode::Exp: return std::exp(a);
    case OperationCode::Ln: return std::log(a);
    case OperationCode::Log10: return std::log10(a);
    case OperationCode::Sin: return std::sin(a);
    case OperationCode::Cos: return std::cos(a);
    case OperationCode::Tan: return std::tan(a);
    case OperationCode::Abs: return std::fabs(a);
    case OperationCode::ArcSin: return std::asin(a);
    case OperationCode::ArcCos: return std::acos(a);
    case OperationCode::ArcTan: return std::atan(a);
    case OperationCode::Erf: return 1.0 - TMathsParser::Erfc(a);
    case OperationCode::Erfc: return TMathsParser::Erfc(a);
    case OperationCode::Sqrt: return std::sqrt(a);
  }
  return std::numeric_limits<double>::quiet_NaN();  // no such operation: it fails
}

bool IsBinary(OperationCode operation) { return operation <= OperationCode::Subtract; }

}  // namespace

int TMathsParser::Evaluate(double& out) {
  if (!Ready) return -1;
  double* const p = P.data();
  // One by one: a block copy would wait on the caller's fresh store of a
  // single variable.
  for (int i = 0; i < numUsedVariables_; ++i) p[usedVariables_[i]] = V[usedVariables_[i]];
  const int n = NumOperation;
  for (int k = 1; k <= n; ++k) {
    const Step& step = steps_[k];
    const double r = Apply(step.operation, p[step.former], p[step.latter], step.sign);
    if (!std::isfinite(r)) return k;
    p[step.result] = r;
  }
  out = p[ResultSlot];
  return std::isfinite(out) ? 0 : n + 1;
}

// The fast form.
//
// Each kernel gives the same double as its operation in Apply: a sign of +1
// or -1 multiplies exactly, so s * a * b is (-a) * b or a * b, a + s * b is
// a - b or a + b, and Power(a, 2) is a * a.
//
// Instead of a check after every operation, the fast form relies on how
// values that are not finite (infinities and NaN) travel: most kernels give a
// value that is not finite whenever an operand is not ("sticky"), so such a
// value reaches the result, which is checked. Only where it could vanish - a
// division by it, a power, exp(-inf), arctan, erf and erfc of an infinity -
// is the operand checked first. Any check that fails hands the evaluation
// back to the step-by-step loop, which finds the operation that failed.
//
// Register form: an operand that the step just before computed is taken
// from the register that holds it rather than read back from its slot. So
// every binary kernel comes in three forms (both operands from their slots,
// the left one or the right one the previous result) and every unary kernel
// in two, numbered one after the other.
#define QP_BINARY_KERNELS(X) \
  X(Plus)                    \
  X(Minus)                   \
  X(Times)                   \
  X(NegativeTimes)           \
  X(Over)                    \
  X(NegativeOver)            \
  X(Power)                   \
  X(NegativePower)
#define QP_UNARY_KERNELS(X) \
  X(Square)                 \
  X(WholePower)             \
  X(Exp)                    \
  X(Ln)                     \
  X(Log10)                  \
  X(Sin)                    \
  X(Cos)                    \
  X(Tan)                    \
  X(Abs)                    \
  X(ArcSin)                 \
  X(ArcCos)                 \
  X(ArcTan)                 \
  X(Erf)                    \
  X(Erfc)                   \
  X(Sqrt)                   \
  X(End)
#define QP_BINARY_ENUM(name) name, name##Left, name##Right,
#define QP_UNARY_ENUM(name) name, name##Previous,
// StepByStep, first so that a list never prepared holds it, leaves the
// evaluation to the step-by-step loop.
enum class TMathsParser::Kernel : std::uint8_t {
  StepByStep,
  QP_BINARY_KERNELS(QP_BINARY_ENUM) QP_UNARY_KERNELS(QP_UNARY_ENUM)
};
#undef QP_UNARY_ENUM
#undef QP_BINARY_ENUM

namespace {

enum Form { kSlots = 0, kLeftPrevious = 1, kRightPrevious = 2, kPrevious = 1 };

}  // namespace

// Every slot lies within reach of a 16-bit offset.
static_assert(sizeof(TMathsParser) <= 65535);

std::uint16_t TMathsParser::OffsetOf(int slot) const {
  // The variables are read where the caller put them, in V.
  const double* value = slot >= 1 && slot <= 8 ? &V[slot] : &P[slot];
  return std::uint16_t(reinterpret_cast<const char*>(value) - reinterpret_cast<const char*>(this));
}

void TMathsParser::PrepareFastEvaluation() {
  fast_[0].kernel = Kernel::StepByStep;  // until the fast form is complete
  numFast_ = 0;
  // Slots whose content is the same at every evaluation: slot 0, the
  // numbers, and the results of operations on those alone.
  std::array<bool, 200> fixed{};
  fixed[0] = true;
  for (int slot = 10; slot < NumParam; ++slot) fixed[slot] = true;
  // Operations on fixed slots alone are computed once here; the
  // step-by-step loop, should it run, computes the same values again.
  std::array<bool, 101> live{};
  std::array<int, 200> producer{};  // the operation whose result a slot holds
  for (int k = 1; k <= NumOperation; ++k) {
    const Step& step = steps_[k];
    producer[step.result] = k;
    live[k] = true;
    if (fixed[step.former] && (!IsBinary(step.operation) || fixed[step.latter])) {
      const double r = Apply(step.operation, P[step.former], P[step.latter], step.sign);
      if (std::isfinite(r)) {
        P[step.result] = r;
        fixed[step.result] = true;
        live[k] = false;
      }
    }
  }

  // The remaining operations in depth-first order from the result, each
  // right after its last operand: operations only read their operands, so
  // any order that computes operands first gives the same values, and this
  // one hands most operands over in the register.
  std::array<int, 100> order{};
  int numOrdered = 0;
  std::array<bool, 101> ordered{};
  auto schedule = [&](auto& self, int slot) -> void {
    const int k = producer[slot];
    if (slot < NumParam || k == 0 || !live[k] || ordered[k]) return;
    ordered[k] = true;
    self(self, steps_[k].former);
    if (IsBinary(steps_[k].operation)) self(self, steps_[k].latter);
    order[numOrdered++] = k;
  };
  schedule(schedule, ResultSlot);
  // An operation whose result does not lead to the final one could fail
  // unseen: such a list is evaluated step by step.
  for (int k = 1; k <= NumOperation; ++k)
    if (live[k] && !ordered[k]) return;

  int previous = -1;  // the slot of the result the step before computed
  auto add = [&](Kernel kernel, int form, int former, int latter, int result, std::int32_t exponent) {
    fast_[numFast_++] = {Kernel(int(kernel) + form), OffsetOf(former), OffsetOf(latter), OffsetOf(result), exponent};
    previous = result;
  };
  for (int i = 0; i < numOrdered; ++i) {
    const Step& step = steps_[order[i]];
    const bool binary = IsBinary(step.operation);
    const bool negative = step.sign < 0.0;
    const int unaryForm = step.former == previous ? kPrevious : kSlots;
    const int binaryForm = step.former == previous  ? kLeftPrevious
                           : step.latter == previous ? kRightPrevious
                                                     : kSlots;
    Kernel kernel;
    switch (step.operation) {
      case OperationCode::Power: {
        const double exponent = step.sign * P[step.latter];
        if (fixed[step.latter] && exponent == 2.0) {
          add(Kernel::Square, unaryForm, step.former, 0, step.result, 0);
        } else if (fixed[step.latter] && exponent != 0.0 && exponent == std::trunc(exponent) &&
                   std::fabs(exponent) <= 2147483647.0) {
          add(Kernel::WholePower, unaryForm, step.former, 0, step.result, std::int32_t(exponent));
        } else {
          add(negative ? Kernel::NegativePower : Kernel::Power, binaryForm, step.former, step.latter, step.result,
              0);
        }
        continue;
      }
      case OperationCode::Multiply: kernel = negative ? Kernel::NegativeTimes : Kernel::Times; break;
      case OperationCode::Divide: kernel = negative ? Kernel::NegativeOver : Kernel::Over; break;
      case OperationCode::Add: kernel = negative ? Kernel::Minus : Kernel::Plus; break;
      case OperationCode::Subtract: kernel = negative ? Kernel::Plus : Kernel::Minus; break;
      case OperationCode::Exp: kernel = Kernel::Exp; break;
      case OperationCode::Ln: kernel = Kernel::Ln; break;
      case OperationCode::Log10: kernel = Kernel::Log10; break;
      case OperationCode::Sin: kernel = Kernel::Sin; break;
      case OperationCode::Cos: kernel = Kernel::Cos; break;
      case OperationCode::Tan: kernel = Kernel::Tan; break;
      case OperationCode::Abs: kernel = Kernel::Abs; break;
      case OperationCode::ArcSin: kernel = Kernel::ArcSin; break;
      case OperationCode::ArcCos: kernel = Kernel::ArcCos; break;
      case OperationCode::ArcTan: kernel = Kernel::ArcTan; break;
      case OperationCode::Erf: kernel = Kernel::Erf; break;
      case OperationCode::Erfc: kernel = Kernel::Erfc; break;
      case OperationCode::Sqrt: kernel = Kernel::Sqrt; break;
      default:  // unknown: step by step, where it fails
        fast_[0].kernel = Kernel::StepByStep;
        return;
    }
    if (binary)
      add(kernel, binaryForm, step.former, step.latter, step.result, 0);
    else
      add(kernel, unaryForm, step.former, 0, step.result, 0);
  }
  add(Kernel::End, ResultSlot == previous ? kPrevious : kSlots, ResultSlot, 0, 0, 0);
}

// The fast form runs with threaded dispatch (labels as values, which GCC and
// Clang offer): each kernel jumps straight to the code of the next one. The
// list ends with the kernel End, whose operand is the result slot.
#if !defined(__GNUC__)
#error "the evaluation needs labels as values (GCC or Clang)"
#endif
bool TMathsParser::TryGetValue(double& out) {
#define QP_BINARY_TARGETS(name) &&name, &&name##Left, &&name##Right,
#define QP_UNARY_TARGETS(name) &&name, &&name##Previous,
  static const void* const kTargets[] = {&&StepByStep, QP_BINARY_KERNELS(QP_BINARY_TARGETS)
                                             QP_UNARY_KERNELS(QP_UNARY_TARGETS)};
#undef QP_UNARY_TARGETS
#undef QP_BINARY_TARGETS
  static_assert(std::size(kTargets) == std::size_t(Kernel::EndPrevious) + 1);
  char* const base = reinterpret_cast<char*>(this);
  const FastStep* step = fast_.data();
  double a, b, r = 0.0;

#define QP_AT(offset) (*reinterpret_cast<double*>(base + (offset)))
#define QP_DISPATCH() goto* kTargets[int(step->kernel)]
// The result in r: stored in its slot, and kept for the next step.
#define QP_STORE_AND_DISPATCH() \
  QP_AT(step->result) = r;      \
  ++step;                       \
  QP_DISPATCH()
// Operands a and b; `check` holds unless an operand that could vanish from
// the result is not finite (the step-by-step loop then decides).
#define QP_RUN(check, expression)  \
  if (!(check)) goto StepByStep;   \
  r = (expression);                \
  QP_STORE_AND_DISPATCH()
#define QP_BINARY(Name, check, expression) \
  Name:                                    \
  a = QP_AT(step->former);                 \
  b = QP_AT(step->latter);                 \
  QP_RUN(check, expression);               \
  Name##Left:                              \
  a = r;                                   \
  b = QP_AT(step->latter);                 \
  QP_RUN(check, expression);               \
  Name##Right:                             \
  a = QP_AT(step->former);                 \
  b = r;                                   \
  QP_RUN(check, expression);
// The slot form reads its operand into r and goes on as the other form.
#define QP_UNARY(Name, check, expression) \
  Name:                                   \
  r = QP_AT(step->former);                \
  Name##Previous:                         \
  a = r;                                  \
  QP_RUN(check, expression);

  QP_DISPATCH();
  QP_BINARY(Plus, true, a + b)
  QP_BINARY(Minus, true, a - b)
  QP_BINARY(Times, true, a * b)
  QP_BINARY(NegativeTimes, true, -a * b)
  QP_BINARY(Over, std::isfinite(b), a / b)
  QP_BINARY(NegativeOver, std::isfinite(b), -a / b)
  QP_BINARY(Power, std::isfinite(a) && std::isfinite(b), Power(a, b))
  QP_BINARY(NegativePower, std::isfinite(a) && std::isfinite(b), Power(a, -b))
  QP_UNARY(Square, true, a * a)
  QP_UNARY(WholePower, std::isfinite(a), maths_power::WholePower(a, step->exponent))
  QP_UNARY(Exp, std::isfinite(a), std::exp(a))
  QP_UNARY(Ln, true, std::log(a))
  QP_UNARY(Log10, true, std::log10(a))
  QP_UNARY(Sin, true, std::sin(a))
  QP_UNARY(Cos, true, std::cos(a))
  QP_UNARY(Tan, true, std::tan(a))
  QP_UNARY(Abs, true, std::fabs(a))
  QP_UNARY(ArcSin, true, std::asin(a))
  QP_UNARY(ArcCos, true, std::acos(a))
  QP_UNARY(ArcTan, std::isfinite(a), std::atan(a))
  QP_UNARY(Erf, std::isfinite(a), 1.0 - Erfc(a))
  QP_UNARY(Erfc, std::isfinite(a), Erfc(a))
  QP_UNARY(Sqrt, true, std::sqrt(a))
End:
  r = QP_AT(step->former);
EndPrevious:
  if (!std::isfinite(r)) goto StepByStep;
  out = r;
  return true;
StepByStep:
  failed_ = Evaluate(out);
  return failed_ == 0;

#undef QP_UNARY
#undef QP_BINARY
#undef QP_RUN
#undef QP_STORE_AND_DISPATCH
#undef QP_DISPATCH
#undef QP_AT
}
#undef QP_UNARY_KERNELS
#undef QP_BINARY_KERNELS

double TMathsParser::GetDoubleValue() {
  double value = 0.0;
  if (!TryGetValue(value)) throw EMathError(DescribeFailure(failed_));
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
