// The evaluator against a plain run of the compiled list: every operation in
// turn, exactly as the table of operations defines it, stopping at the first
// one without a finite result. Whatever the evaluator does to be fast, each
// value must be the very same double, each failure must happen at the same
// inputs and name the same cause, and the slots must hold the same numbers.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "maths/MathsParser.h"
#include "maths/MathsPower.h"

namespace {

using Op = OperationCode;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

struct ReferenceRun {
  bool ok = false;
  double value = 0;
  int failed = 0;  // the failing operation; NumOperation + 1 for the result
  std::array<double, 200> slots{};
};

// `constants` is the slot table as compilation left it.
ReferenceRun RunReference(const TMathsParser& p, const std::array<double, 200>& constants) {
  ReferenceRun run;
  run.slots = constants;
  for (int v = 1; v <= 8; ++v)
    if (!p.VName[v].empty()) run.slots[v] = p.V[v];
  for (int k = 1; k <= p.NumOperation; ++k) {
    const double a = run.slots[p.Former[k]];
    const double b = run.slots[p.Latter[k]];
    const double s = p.Sign[k];
    double r = 0;
    switch (Op(p.Operation[k])) {
      case Op::Power: r = maths_power::Power(a, s * b); break;
      case Op::Multiply: r = s * a * b; break;
      case Op::Divide: r = s * a / b; break;
      case Op::Add: r = a + s * b; break;
      case Op::Subtract: r = a - s * b; break;
      case Op::Exp: r = std::exp(a); break;
      case Op::Ln: r = std::log(a); break;
      case Op::Log10: r = std::log10(a); break;
      case Op::Sin: r = std::sin(a); break;
      case Op::Cos: r = std::cos(a); break;
      case Op::Tan: r = std::tan(a); break;
      case Op::Abs: r = std::fabs(a); break;
      case Op::ArcSin: r = std::asin(a); break;
      case Op::ArcCos: r = std::acos(a); break;
      case Op::ArcTan: r = std::atan(a); break;
      case Op::Erf: r = 1.0 - TMathsParser::Erfc(a); break;
      case Op::Erfc: r = TMathsParser::Erfc(a); break;
      case Op::Sqrt: r = std::sqrt(a); break;
    }
    if (!std::isfinite(r)) {
      run.failed = k;
      return run;
    }
    run.slots[p.NumParam + k] = r;
  }
  run.value = run.slots[p.ResultSlot];
  run.ok = std::isfinite(run.value);
  if (!run.ok) run.failed = p.NumOperation + 1;
  return run;
}

// Words of the error message that name the cause of the reference's failure.
const char* CauseWords(const TMathsParser& p, const ReferenceRun& run) {
  if (run.failed > p.NumOperation) return "variable";
  const int k = run.failed;
  const Op op = Op(p.Operation[k]);
  const bool binary = op <= Op::Subtract;
  if (!std::isfinite(run.slots[p.Former[k]]) || (binary && !std::isfinite(run.slots[p.Latter[k]]))) return "operand";
  switch (op) {
    case Op::Power:
      return "power";
    case Op::Divide:
      return "Division";
    case Op::Exp:
      return "exponential";
    case Op::Ln:
    case Op::Log10:
      return "Logarithm";
    case Op::ArcSin:
    case Op::ArcCos:
      return "between -1 and 1";
    case Op::Sqrt:
      return "Square root";
    default:
      return "overflow";
  }
}

std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

std::string Show(double d) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", d);
  return text;
}

// A formula in a, b, c and x (V1, V2, V3 and V8, as curves name them),
// compiled twice: for values, and for values with slopes in a and b.
class Compiled {
 public:
  explicit Compiled(const std::string& formula) {
    for (TMathsParser* p : {&plain_, &withSlopes_}) {
      p->VName[1] = "a";
      p->VName[2] = "b";
      p->VName[3] = "c";
      p->VName[8] = "x";
      p->SetExpression(formula);
    }
    constants_ = plain_.P;
    const int wrt[] = {1, 2};
    withSlopes_.SetSlopeVariables(wrt, 2);
  }

  // Evaluates every way at these values and compares each with the reference.
  void ExpectSameAsReference(double a, double b, double c, double x) {
    SCOPED_TRACE("a=" + Show(a) + " b=" + Show(b) + " c=" + Show(c) + " x=" + Show(x));
    for (TMathsParser* p : {&plain_, &withSlopes_}) {
      p->V[1] = a, p->V[2] = b, p->V[3] = c, p->V[8] = x;
    }
    const ReferenceRun expected = RunReference(plain_, constants_);

    double out = 0;
    const bool ok = plain_.TryGetValue(out);
    ASSERT_EQ(ok, expected.ok) << "reference fails at operation " << expected.failed;
    if (ok) {
      EXPECT_EQ(Bits(out), Bits(expected.value)) << Show(out) << " against " << Show(expected.value);
    }
    // The slots of every operation run before the end or the failure.
    const int last = ok ? plain_.NumOperation : expected.failed - 1;
    for (int k = 1; k <= last; ++k) {
      const int slot = plain_.NumParam + k;
      EXPECT_EQ(Bits(plain_.P[slot]), Bits(expected.slots[slot])) << "slot " << slot;
    }

    try {
      const double value = plain_.GetDoubleValue();
      EXPECT_TRUE(expected.ok);
      EXPECT_EQ(Bits(value), Bits(expected.value));
    } catch (const EMathError& e) {
      EXPECT_FALSE(expected.ok);
      if (!expected.ok) {
        const std::string words = CauseWords(plain_, expected);
        EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what() << " lacks " << words;
      }
    }

    double value = 0, slopes[2] = {};
    const TMathsParser::SlopeResult result = withSlopes_.TryGetValueAndSlopes(value, slopes);
    EXPECT_EQ(result == TMathsParser::SlopeResult::ValueFailed, !expected.ok);
    if (expected.ok && result != TMathsParser::SlopeResult::ValueFailed) {
      EXPECT_EQ(Bits(value), Bits(expected.value));
    }
  }

  // Every combination of the values given.
  void ExpectSameAsReferenceOver(const std::vector<double>& as, const std::vector<double>& bs,
                                 const std::vector<double>& xs) {
    for (double a : as)
      for (double b : bs)
        for (double x : xs) ExpectSameAsReference(a, b, 1.2, x);
  }

 private:
  TMathsParser plain_, withSlopes_;
  std::array<double, 200> constants_{};
};

// Ordinary numbers, signed zeros, the edges of the domains, numbers whose
// squares and exponentials overflow or underflow, and no numbers at all.
const std::vector<double> kXs = {
    0.0,   -0.0,   1.0,   -1.0,  0.5,  -2.5,   3.0,  10.0, 1.5707963267948966, 1e-310, -1e-310, 1e-200,
    1e200, -1e200, 1e308, -1.7976931348623157e308, 700, 710, -745.2, -800, kInf, -kInf, kNaN,
};
const std::vector<double> kAs = {2.5, -3.0, 0.0, kInf};
const std::vector<double> kBs = {0.3, 2.0, -0.5};

TEST(MathsEvaluationReference, TableOfFormulasGivesTheSameDoubles) {
  const char* const formulas[] = {
      // What the benchmarks and the fits compute.
      "a*exp(-b*x)+c*sin(x)^2", "a*exp(-b*x)+c", "a*x+b", "a+b*x+c*x^2", "a*x/(b+x)",
      // Powers: squares, other whole, negative, zero and fractional exponents,
      // exponents that vary, a negative sign after the operator.
      "x^2", "x^3", "x^-1", "x^-2", "x^0", "x^1", "x^0.5", "x^(1/3)", "x^2^3", "-x^2", "(-x)^2", "x^a", "a^x", "0^x",
      "2^-x", "x^-a", "(a*x)^(b)", "x^2147483648", "x^(-0.5)", "(x^2)^0.5",
      // Signs after operators, unary plus and minus.
      "x*-a", "x/-a", "a--x", "x+-a", "+x", "-(x)", "-x", "x-(-a)", "0-x", "(0-x)*0", "-x*0", "x*(+2)",
      // Every function, with an operand that is a result and one that is not.
      "exp(x)", "exp(-x)", "ln(x)", "log10(x)", "sin(x)", "cos(x)", "tan(x)", "abs(x)", "arcsin(x)", "arccos(x)",
      "arctan(x)", "erf(x)", "erfc(x)", "sqrt(x)", "exp(x*a)", "ln(x*a)", "log10(x+a)", "sin(x*b)", "cos(x-a)",
      "tan(x/b)", "abs(-x)", "arcsin(x/a)", "arccos(x*b)", "arctan(1/x)", "erf(x*a)", "erfc(x^3)", "sqrt(x*x)",
      // Results that are not finite on the way and finite at the end.
      "exp(-1/x^2)", "arctan(exp(x))", "erf(exp(x))", "erfc(-exp(x))", "1/exp(x)", "a/(x*x)", "exp(x)^0",
      "exp(x)^-2", "0*exp(x)", "exp(x)-exp(x)", "arctan(x*x*x)", "abs(x)^-1", "1/(1/x)",
      // Parts on numbers alone, computed once or not: the same values.
      "2*pi*x", "2*pi/360*x", "sqrt(2)*x", "x*ln(10)", "exp(1)^x", "(1+2)*(3+4)*x", "3", "pi", "(2)", "-2^2",
      "exp(1000)*0+x", "x+1/0", "ln(0)*x", "sqrt(-1)+x", "arcsin(2)", "0^-1", "0/0", "erfc(3)*x+erf(0.5)", "sin(pi)",
      "cos(pi/2)*x",
      // Variables alone, side by side, and in longer lists.
      "x", "a", "x+a+b+c", "x*a*b*c", "a/b/c/x", "a-b-c-x", "(x+1)(x-1)", "[x+1]*{x-1}",
      "sin(x)*cos(x)+tan(x)/exp(a)-ln(abs(x)+1)", "sqrt(abs(a*x))+arctan(b)^2-erf(x)*erfc(a)", "((((x+a)*b)-c)/x)^2",
      "x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x",
  };
  for (const char* formula : formulas) {
    SCOPED_TRACE(formula);
    Compiled compiled(formula);
    compiled.ExpectSameAsReferenceOver(kAs, kBs, kXs);
  }
}

// Every operator between every kind of operand, with and without a minus
// before the right one: results, variables, constants, zero and pi.
TEST(MathsEvaluationReference, EveryOperatorBetweenEveryKindOfOperand) {
  const char* const operands[] = {"x", "a", "2", "0.5", "(0)", "pi", "sin(x)", "(a*b)", "exp(x)", "-x"};
  const char operators[] = {'+', '-', '*', '/', '^'};
  for (const char* left : operands)
    for (char op : operators)
      for (const char* right : operands)
        for (const char* minus : {"", "-"}) {
          if (*minus && right[0] == '-') continue;
          const std::string formula = std::string(left) + op + minus + right;
          SCOPED_TRACE(formula);
          Compiled compiled(formula);
          compiled.ExpectSameAsReferenceOver({2.5, 0.0, -kInf}, {0.3}, {0.0, -0.0, -2.0, 0.7, 3.0, 1e200, 800, kNaN});
        }
}

// The same list evaluated again after a failure, with other variables, and
// with variables changed one at a time: nothing is carried over wrongly.
TEST(MathsEvaluationReference, ValuesDoNotDependOnWhatWasEvaluatedBefore) {
  Compiled compiled("sqrt(x-a)*exp(b)+ln(x)");
  const double xs[] = {4, -1, 4, 0, 9, kNaN, 9, 2};
  for (double x : xs) compiled.ExpectSameAsReference(1, 0.5, 1.2, x);
  for (double a : {1.0, 3.0, 10.0, 1.0}) compiled.ExpectSameAsReference(a, 0.5, 1.2, 5);
  for (double b : {0.5, 800.0, 0.5, -kInf, 0.5}) compiled.ExpectSameAsReference(1, b, 1.2, 5);
}

}  // namespace
