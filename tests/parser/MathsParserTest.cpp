/*
 * Tests for TMathsParser: names go into VName and values into V, SetExpression compiles a formula,
 * and GetDoubleValue (which throws EMathError) or TryGetValue (which returns false) evaluates it.
 * Names must be set before SetExpression, but values can change after it, and a compiled list can
 * be evaluated again with new values. Compile failures are sorted by exception type through
 * CompileError, and ExpectSoundList checks the structure of what compiled. The later groups cover
 * name detection and ranking, the built-in and file-loaded messages, and random or damaged text
 * that must compile or be refused with one of the parser's own errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "maths/MathsParser.h"
#include "model/TextFields.h"
#include "tests/support/TempFolder.h"

namespace {

// A variable assignment: name and value, in the order V1, V2, ...
struct Var {
  std::string name;
  double value;
};

// Writes all eight slots. Slots past the end of vars get an empty name and the value 0; with three
// vars, V4 to V8 are cleared.
void Name(TMathsParser& p, const std::vector<Var>& vars) {
  for (int v = 1; v <= 8; ++v) {
    bool used = v <= int(vars.size());
    p.VName[v] = used ? vars[v - 1].name : "";
    p.V[v] = used ? vars[v - 1].value : 0.0;
  }
}

// Uses a fresh parser for each call. A failed evaluation reaches the caller as EMathError, which
// the table loop below catches.
double Evaluate(const std::string& formula, const std::vector<Var>& vars) {
  TMathsParser p;
  Name(p, vars);
  p.SetExpression(formula);
  return p.GetDoubleValue();
}

// The tolerance is absolute below magnitude 1 and relative above it. Expected 1024 allows
// 1.024e-9; expected 0.25 allows 1e-12.
void ExpectClose(double expected, double actual) {
  EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected)));
}

// The four compile exceptions as one value, so tables can name the expected error. KindName gives
// the class name so a mismatch prints readable text.
enum class Kind { Bracket, Syntax, Convert, TooComplex };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Bracket: return "EMissMatchingBracket";
    case Kind::Syntax: return "ESyntaxError";
    case Kind::Convert: return "EConvertError";
    case Kind::TooComplex: return "ETooComplex";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

// The error kind SetExpression raised, checking ErrMsg on the way.
Kind CompileError(TMathsParser& p, const std::string& formula) {
  // The catch order follows the four exception types. Bracket and syntax errors must carry exactly
  // Msg[1] or Msg[2], while conversion and complexity errors only need ErrMsg to match the
  // exception text.
  try {
    p.SetExpression(formula);
  } catch (const EMissMatchingBracket& e) {
    EXPECT_EQ(p.ErrMsg, p.Msg[1]);
    EXPECT_EQ(std::string(e.what()), p.Msg[1]);
    return Kind::Bracket;
  } catch (const ESyntaxError& e) {
    EXPECT_EQ(p.ErrMsg, p.Msg[2]);
    EXPECT_EQ(std::string(e.what()), p.Msg[2]);
    return Kind::Syntax;
  } catch (const EConvertError& e) {
    EXPECT_EQ(p.ErrMsg, e.what());
    EXPECT_FALSE(p.ErrMsg.empty());
    return Kind::Convert;
  } catch (const ETooComplex& e) {
    EXPECT_EQ(p.ErrMsg, e.what());
    return Kind::TooComplex;
  }
  // Nothing was thrown, so this records a failure. The Syntax return is only a placeholder that
  // the failure already marks as wrong.
  ADD_FAILURE() << "'" << formula << "' compiled";
  return Kind::Syntax;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Every compiled list refers only to slots already filled when it runs.
void ExpectSoundList(const TMathsParser& p) {
  // Operation k writes slot NumParam + k, so each operand index below that bound points at a
  // parameter or an earlier result. Total slots stay within 99, and the opcodes stay in 1..18, the
  // eighteen operations of the table.
  ASSERT_TRUE(p.Ready);
  EXPECT_LE(p.NumParam + p.NumOperation, 99);
  for (int k = 1; k <= p.NumOperation; ++k) {
    EXPECT_GE(p.Operation[k], 1);
    EXPECT_LE(p.Operation[k], 18);
    EXPECT_LT(p.Former[k], p.NumParam + k);
    EXPECT_LT(p.Latter[k], p.NumParam + k);
    EXPECT_GE(p.Former[k], 0);
    EXPECT_GE(p.Latter[k], 0);
  }
  EXPECT_LE(p.ResultSlot, p.NumParam + p.NumOperation);
}

struct ValueCase {
  const char* formula;
  std::vector<Var> vars;
  double expected;
};

// A case's variables occupy V1, V2 and so on in list order, and unused slots are cleared by Name.
TEST(MathsParserValues, FormulasComputeWhatTheyMean) {
  const double e = std::exp(1.0);
  const std::vector<ValueCase> cases = {
      // Letter case, blanks and bracket kinds do not matter.
      {"A*X+B", {{"a", 2}, {"b", 3}, {"x", 5}}, 13},
      {"a*x+b", {{"a", 2}, {"b", 3}, {"x", 5}}, 13},
      {"sin (x)", {{"x", 0.7}}, std::sin(0.7)},
      {"SQRT( X )", {{"x", 16}}, 4},
      {"[x+1]*{x-1}", {{"x", 3}}, 8},
      {"(x+1)(x-1)", {{"x", 3}}, 8},
      {"(x+1]", {{"x", 3}}, 4},
      // A group holding one operand keeps its value.
      {"(2)*x", {{"x", 4}}, 8},
      {"exp((x))", {{"x", 1}}, e},
      {"((((x))))", {{"x", 1.25}}, 1.25},
      // Brackets that match only by count.
      {"x)+(a", {{"a", 2}, {"x", 5}}, 7},
      // Signs.
      {"-x^2", {{"x", 3}}, -9},
      {"-2^2", {}, -4},
      {"(-2)^2", {}, 4},
      {"2^-1", {}, 0.5},
      {"2*-3", {}, -6},
      {"6/-3", {}, -2},
      {"5--2", {}, 7},
      {"x+-2", {{"x", 5}}, 3},
      {"+x", {{"x", 4}}, 4},
      {"x*(+2)", {{"x", 4}}, 8},
      {"-(x)", {{"x", 4}}, -4},
      {"a*-b", {{"a", 2}, {"b", 3}}, -6},
      {"a^-b", {{"a", 2}, {"b", 2}}, 0.25},
      {"x-(-y)", {{"x", 1}, {"y", 2}}, 3},
      // Precedence and grouping.
      {"1+2*3", {}, 7},
      {"2*3+1", {}, 7},
      {"10-2*3^2", {}, -8},
      {"2^3*2", {}, 16},
      {"2^3^2", {}, 64},
      {"8/4/2", {}, 1},
      {"2*3/4", {}, 1.5},
      {"8/4*2", {}, 4},
      {"10-3-2", {}, 5},
      {"10-3+2", {}, 9},
      {"1+2-3+4", {}, 4},
      // Numbers.
      {"1.5", {}, 1.5},
      {".5", {}, 0.5},
      {"1.", {}, 1},
      {"007", {}, 7},
      {"0.1+0.2", {}, 0.1 + 0.2},
      // pi is the fifteen-digit value.
      {"pi", {}, 3.14159265358979},
      {"2*pi", {}, 2 * 3.14159265358979},
      {"PI/2", {}, 3.14159265358979 / 2},
      // Names: longest first, digits belong to names.
      {"ab+a", {{"a", 1}, {"ab", 10}}, 11},
      {"ab+a", {{"ab", 10}, {"a", 1}}, 11},
      {"x2*2+x", {{"x", 1}, {"x2", 5}}, 11},
      {"theta*2", {{"theta", 1.5}}, 3},
      // Functions.
      {"log10(1000)", {}, 3},
      {"ln(exp(2))", {}, 2},
      {"arcsin(1)", {}, std::asin(1.0)},
      {"arccos(0.5)", {}, std::acos(0.5)},
      {"arctan(1)", {}, std::atan(1.0)},
      {"cos(0)+tan(0)", {}, 1},
      {"abs(-3)", {}, 3},
      {"abs(x)", {{"x", -2.5}}, 2.5},
      {"sin(x)^2+cos(x)^2", {{"x", 0.3}}, 1},
      {"sqrt(sqrt(16))", {}, 2},
      {"erf(0)+erfc(0)", {}, 1},
      {"a*exp(-b*x)+c", {{"a", 2}, {"b", 0.5}, {"c", 1}, {"x", 2}}, 2 * std::exp(-1.0) + 1},
      // Powers.
      {"x^2", {{"x", -3}}, 9},
      {"x^3", {{"x", -2}}, -8},
      {"x^0", {{"x", 0}}, 1},
      {"x^2", {{"x", 0}}, 0},
      {"2^10", {}, 1024},
      {"2^-2", {}, 0.25},
      {"(-2)^-2", {}, 0.25},
      {"9^0.5", {}, 3},
      {"4^-0.5", {}, 0.5},
      {"(-1)^10000000000", {}, 1},
  };
  // Exceptions are caught per case so that one throwing formula does not hide the rest of the
  // table.
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.formula);
    try {
      ExpectClose(c.expected, Evaluate(c.formula, c.vars));
    } catch (const std::exception& ex) {
      ADD_FAILURE() << ex.what();
    }
  }
}

TEST(MathsParserValues, PiIsTheFifteenDigitValueNotTheNearestDouble) {
  // The literal 3.14159265358979 is not the nearest double to pi, so both checks can hold at once.
  double pi = Evaluate("pi", {});
  EXPECT_EQ(pi, 3.14159265358979);
  EXPECT_NE(pi, std::acos(-1.0));
}

TEST(MathsParserValues, NumbersUseThePointWhateverTheLocale) {
  // The locale and separator are process-wide. They are restored before any expectation runs, so a
  // failure here cannot change how later tests read numbers.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; the separator below is what matters
  SetDecimalSeparator(',');
  double value = Evaluate("1.5*2", {});
  TMathsParser p;
  Kind kind = CompileError(p, "1,5*2");
  std::setlocale(LC_NUMERIC, "C");
  SetDecimalSeparator('.');
  EXPECT_EQ(value, 3.0);
  EXPECT_EQ(kind, Kind::Syntax);
}

struct ErrorCase {
  std::string formula;
  std::vector<std::string> names;
  Kind expected;
};

// Names fill V1 onward. "1e-5" shows that exponent notation is not read, and "5--2" compiles where
// "5---2" does not.
TEST(MathsParserErrors, MalformedFormulasRaiseTheirError) {
  const std::vector<ErrorCase> cases = {
      {"((x+1)", {"x"}, Kind::Bracket},
      {"x+1)", {"x"}, Kind::Bracket},
      {"x))((y", {"x", "y"}, Kind::Bracket},
      // Left-over characters.
      {"x*y", {"x"}, Kind::Syntax},
      {"expo", {"expo"}, Kind::Syntax},
      {"pin*2", {"pin"}, Kind::Syntax},
      {"1e-5", {"x"}, Kind::Syntax},
      {"log(x)", {"x"}, Kind::Syntax},
      {"x,y", {"x", "y"}, Kind::Syntax},
      {"x#2", {"x"}, Kind::Syntax},
      {"x\xC2\xB2", {"x"}, Kind::Syntax},
      // Marker characters typed by the user are not names or functions.
      {"@@@(100)", {}, Kind::Syntax},
      {"!!+1", {"a"}, Kind::Syntax},
      {"x%&", {"x"}, Kind::Syntax},
      // Operands side by side.
      {"2x", {"x"}, Kind::Syntax},
      {"x2", {"x"}, Kind::Syntax},
      {"(2)x", {"x"}, Kind::Syntax},
      {"2(x)", {"x"}, Kind::Syntax},
      {"sin(x)cos(x)", {"x"}, Kind::Syntax},
      {"2.5e3", {"e"}, Kind::Syntax},
      {"2x+1", {"x"}, Kind::Syntax},
      {"a b", {"a", "b"}, Kind::Syntax},
      {"2pi", {}, Kind::Syntax},
      {"pi2", {}, Kind::Syntax},
      {"pipi", {}, Kind::Syntax},
      // A plus directly after another operator.
      {"2*+3", {}, Kind::Syntax},
      {"2^+1", {}, Kind::Syntax},
      {"2++3", {}, Kind::Syntax},
      {"2-+3", {}, Kind::Syntax},
      {"2/+3", {}, Kind::Syntax},
      // Incomplete text.
      {"x+", {"x"}, Kind::Convert},
      {"*x", {"x"}, Kind::Convert},
      {"x*/2", {"x"}, Kind::Convert},
      {"5---2", {}, Kind::Convert},
      {"sin()", {}, Kind::Convert},
      {"()", {}, Kind::Convert},
      {")x(", {"x"}, Kind::Convert},
      {"", {}, Kind::Convert},
      {"   ", {}, Kind::Convert},
      {"sin x", {"x"}, Kind::Convert},
      {"sin*2", {}, Kind::Convert},
      {"1.2.3", {}, Kind::Convert},
      {".", {}, Kind::Convert},
      {Repeat("9", 400), {}, Kind::Convert},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.formula);
    TMathsParser p;
    // VName is indexed from 1, so name v goes to slot v + 1.
    for (std::size_t v = 0; v < c.names.size(); ++v) p.VName[v + 1] = c.names[v];
    Kind kind = CompileError(p, c.formula);
    EXPECT_EQ(KindName(kind), std::string(KindName(c.expected)));
    // Any compile error must leave the parser unready, whatever was compiled before.
    EXPECT_FALSE(p.Ready);
  }
}

TEST(MathsParserErrors, ConversionErrorsSayWhatIsMissing) {
  // One parser serves every case; each failed compilation replaces ErrMsg, so each check sees only
  // its own message.
  TMathsParser p;
  p.VName[1] = "x";
  struct {
    const char* formula;
    const char* words;
  } cases[] = {
      {"", "empty"},
      {"sin()", "nothing"},
      {"x+", "operand"},
      {"sin x", "brackets"},
      {"1.2.3", "'1.2.3'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(CompileError(p, c.formula), Kind::Convert);
    EXPECT_NE(p.ErrMsg.find(c.words), std::string::npos) << p.ErrMsg;
  }
}

// The 400 zeros make the number underflow to 0, so the sum is exactly 2. By contrast, 400 nines
// overflow and are refused with EConvertError.
TEST(MathsParserErrors, TinyNumbersAreZero) {
  EXPECT_EQ(Evaluate("0." + Repeat("0", 400) + "1+2", {}), 2.0);
}

// With 45 ones there are 45 numbers and 44 additions, 89 in all, which fits. With 46 ones the
// count is 91, above 90, and the message names that limit.
TEST(MathsParserErrors, AtMostNinetySlotsForNumbersAndOperations) {
  // n numbers summed take n slots and n - 1 operations.
  EXPECT_EQ(Evaluate("1" + Repeat("+1", 44), {}), 45);
  TMathsParser p;
  EXPECT_EQ(CompileError(p, "1" + Repeat("+1", 45)), Kind::TooComplex);
  EXPECT_NE(p.ErrMsg.find("90"), std::string::npos);
  // 121 numbers fail too, so the limit holds well past the boundary case.
  EXPECT_EQ(CompileError(p, Repeat("1+", 120) + "1"), Kind::TooComplex);

  // Without numbers the operations start at slot 11: 89 of them fit.
  EXPECT_EQ(Evaluate("x" + Repeat("+x", 89), {{"x", 1}}), 90);
  // The same parser is reused after two refusals. With no numbers, 89 additions fill slots 11 to
  // 99, and a 90th is refused.
  p.VName[1] = "x";
  EXPECT_EQ(CompileError(p, "x" + Repeat("+x", 90)), Kind::TooComplex);
}

// A parser that never compiled has nothing to evaluate: TryGetValue reports false and
// GetDoubleValue throws.
TEST(MathsParserErrors, FailedCompilationLeavesNothingToEvaluate) {
  TMathsParser p;
  double out = 0;
  EXPECT_FALSE(p.TryGetValue(out));
  EXPECT_THROW(p.GetDoubleValue(), EMathError);

  p.VName[1] = "x";
  p.V[1] = 2;
  p.SetExpression("x*3");
  EXPECT_EQ(p.GetDoubleValue(), 6);
  // A refused recompilation discards the earlier valid list instead of keeping it, and the next
  // successful compile restores evaluation.
  EXPECT_THROW(p.SetExpression("x*"), EConvertError);
  EXPECT_FALSE(p.TryGetValue(out));
  EXPECT_THROW(p.GetDoubleValue(), EMathError);

  p.SetExpression("x+3");
  EXPECT_EQ(p.GetDoubleValue(), 5);
}

struct MathErrorCase {
  const char* formula;
  double bad;
  double good;
};

// Each row holds a value of x that must fail and one that must succeed on the same compiled list.
// For example, 0/x at 0 gives NaN, x+x at 1e308 overflows, and x = inf fails even with no
// operation on it, because a non-finite variable counts as a failure.
TEST(MathsParserEvaluation, OperationsWithoutFiniteRealResultFail) {
  const double inf = std::numeric_limits<double>::infinity();
  const MathErrorCase cases[] = {
      {"ln(x)", 0, 1},
      {"ln(x)", -1, 2},
      {"log10(x)", 0, 10},
      {"sqrt(x)", -1, 4},
      {"arcsin(x)", 1.5, 0.5},
      {"arccos(x)", -1.01, 1},
      {"x^(1/3)", -8, 8},
      {"x^0.5", -4, 4},
      {"1/x", 0, 2},
      {"0/x", 0, 2},
      {"exp(x)", 1000, 1},
      {"x*x", 1e200, 3},
      {"x+x", 1e308, 1},
      {"0^x", -1, 2},
      {"2^x", 5000, 3},
      {"x", inf, 1},
      {"x+1", std::nan(""), 1},
  };
  for (const MathErrorCase& c : cases) {
    SCOPED_TRACE(c.formula);
    TMathsParser p;
    p.VName[1] = "x";
    p.SetExpression(c.formula);
    p.V[1] = c.bad;
    // The 42 is only a starting value; the test does not check what a failed TryGetValue leaves in
    // out.
    double out = 42;
    EXPECT_FALSE(p.TryGetValue(out));
    try {
      p.GetDoubleValue();
      ADD_FAILURE() << "no error for x = " << c.bad;
    } catch (const EMathError& e) {
      // Only asks for a meaningful message of more than ten characters; the wording is checked in
      // ErrorsNameTheirCause.
      EXPECT_GT(std::string(e.what()).size(), 10u);
    }
    // The list stays valid after a failure.
    p.V[1] = c.good;
    EXPECT_TRUE(p.TryGetValue(out));
    EXPECT_TRUE(std::isfinite(p.GetDoubleValue()));
  }
}

// Each failure message must contain the words for its cause: logarithm, square root, division, the
// arcsine domain, or power.
TEST(MathsParserEvaluation, ErrorsNameTheirCause) {
  struct {
    const char* formula;
    double x;
    const char* words;
  } cases[] = {
      {"ln(x)", 0, "Logarithm"},
      {"sqrt(x)", -1, "Square root"},
      {"1/x", 0, "Division"},
      {"arcsin(x)", 2, "between -1 and 1"},
      {"x^0.5", -1, "power"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    TMathsParser p;
    p.VName[1] = "x";
    p.SetExpression(c.formula);
    p.V[1] = c.x;
    try {
      p.GetDoubleValue();
      ADD_FAILURE();
    } catch (const EMathError& e) {
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
    }
  }
}

// One compiled a^b is evaluated over every row. 0^0 gives 1, and a negative base works only with a
// whole exponent such as -2^3 = -8.
TEST(MathsParserEvaluation, PowerRules) {
  TMathsParser p;
  p.VName[1] = "a";
  p.VName[2] = "b";
  p.SetExpression("a^b");
  struct {
    double a, b, expected;
  } cases[] = {
      {0, 0, 1}, {5, 0, 1}, {-5, 0, 1}, {0, 2, 0}, {0, 0.5, 0}, {2, 10, 1024}, {2, -2, 0.25},
      {-3, 2, 9}, {-2, 3, -8}, {-2, -3, -0.125}, {9, 0.5, 3}, {2, 0.5, std::sqrt(2.0)}, {10, 2.5, std::pow(10, 2.5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + "^" + std::to_string(c.b));
    p.V[1] = c.a;
    p.V[2] = c.b;
    ExpectClose(c.expected, p.GetDoubleValue());
  }
  // Whole exponents are exact products.
  p.V[1] = 1.1;
  p.V[2] = 3;
  EXPECT_EQ(p.GetDoubleValue(), 1.1 * (1.1 * 1.1));
}

TEST(MathsParserEvaluation, ErfcMatchesKnownValues) {
  struct {
    double x, erfc;
  } cases[] = {
      {0, 1},
      {0.5, 0.4795001222},
      {1, 1 - 0.8427007929},
      {2, 0.004677734981},
      {-0.5, 2 - 0.4795001222},
      {-1, 1 + 0.8427007929},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // The tolerance is relative to the expected erfc, which is positive in every row. Negative x
    // is checked through erfc(-x) = 2 - erfc(x).
    EXPECT_NEAR(TMathsParser::Erfc(c.x), c.erfc, 1.2e-7 * c.erfc);
  }
  EXPECT_NEAR(Evaluate("erf(1)", {}), 0.8427007929, 1.2e-7);
  EXPECT_NEAR(Evaluate("erf(-1)", {}), -0.8427007929, 1.2e-7);
  EXPECT_NEAR(Evaluate("erfc(0.5)", {}), 0.4795001222, 1.2e-7);
}

// The second argument lists names to skip, separated by commas. All eight slots start as "old" to
// show that each is overwritten or cleared. Names are listed in order of first appearance, each
// only once, and the case of letters is kept.
TEST(MathsParserNames, DetectVariablesFindsNamesInOrder) {
  struct {
    const char* expression;
    const char* exception;
    std::vector<std::string> names;
  } cases[] = {
      {"a*exp(-b*x)+c", "x, y", {"a", "b", "c"}},
      {"A*X+B", "x", {"A", "B"}},
      {"b+a+b*a", "", {"b", "a"}},
      {"x2+y10-x2", "", {"x2", "y10"}},
      {"A+a", "", {"A", "a"}},
      {"a b+c", "", {"ab", "c"}},
      {"sqrt(k)+pi*ln(m)+erfc(n)", "", {"k", "m", "n"}},
      {"{p}*[q]", "", {"p", "q"}},
      {"2*k^3/k0", "", {"k", "k0"}},
      {"a+b+c+d+e+f+g+h+i+j", "", {"a", "b", "c", "d", "e", "f", "g", "h"}},
      {"1+2", "", {}},
      // A name is letters, digits and underscores: any other sign ends it.
      {"a_1*x+b_2", "x", {"a_1", "b_2"}},
      {"y = a*x+b", "x, y", {"a", "b"}},
      {"a*x <> ?c", "x, y", {"a", "c"}},
      {"a(x)", "x", {"a"}},
      {"k,m", "", {"k", "m"}},
  };
  // Blanks inside a name are dropped ("a b" gives "ab"), function names and pi are skipped, and
  // only the first eight names are kept, so i and j are lost.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    TMathsParser p;
    for (int v = 1; v <= 8; ++v) p.VName[v] = "old";
    p.DetectVariables(c.expression, c.exception);
    for (int v = 1; v <= 8; ++v)
      EXPECT_EQ(p.VName[v], v <= int(c.names.size()) ? c.names[v - 1] : "") << "V" << v;
  }
}

TEST(MathsParserNames, DetectedNamesCompileTheirFormula) {
  TMathsParser p;
  p.DetectVariables("a*exp(-b*x)+c", "x, y");
  // x was skipped by detection, so it is placed in V8 by hand, next to the detected a, b and c in
  // V1 to V3.
  p.VName[8] = "x";
  p.SetExpression("a*exp(-b*x)+c");
  p.V[1] = 2;
  p.V[2] = 0.5;
  p.V[3] = 1;
  p.V[8] = 2;
  ExpectClose(2 * std::exp(-1.0) + 1, p.GetDoubleValue());
}

// The names found are what the compilation accepts as variables: signs that
// belong to no formula stay in the text and make it improper, instead of
// turning into a variable named "y=a" that the compilation would accept.
TEST(MathsParserNames, SignsAroundDetectedNamesMakeTheFormulaImproper) {
  // Detection stops names at any sign, so "=", "<>", "?", ";", "," and "'" stay in the text and
  // the compilation refuses them as improper.
  for (const char* formula : {"y = a*x+b", "a*x <> ?c", "a*x+b; c", "a*x, b", "a'*x", "a=1"}) {
    SCOPED_TRACE(formula);
    TMathsParser p;
    p.DetectVariables(formula, "x, y");
    p.VName[8] = "x";
    EXPECT_EQ(CompileError(p, formula), Kind::Syntax);
  }
  // Underscores belong to names both in detection and in compilation.
  TMathsParser p;
  p.DetectVariables("a_1*x+b_2", "x, y");
  p.VName[8] = "x";
  p.SetExpression("a_1*x+b_2");
  p.V[1] = 2;
  p.V[2] = 3;
  p.V[8] = 5;
  EXPECT_EQ(p.GetDoubleValue(), 13);
}

// The later copies of a and b (V3 and V4) are cleared during SetExpression and the first ones are
// kept, so the sum is 1 + 2 + 3 = 6.
TEST(MathsParserNames, DuplicateNamesAreCleared) {
  TMathsParser p;
  Name(p, {{"a", 1}, {"b", 2}, {"a", 100}, {"b", 200}, {"c", 3}});
  p.SetExpression("a+b+c");
  EXPECT_EQ(p.GetDoubleValue(), 6);
  EXPECT_EQ(p.VName[3], "");
  EXPECT_EQ(p.VName[4], "");
  EXPECT_EQ(p.VName[5], "c");
}

// Ranking sorts by name length, longest first, and ties go to the higher slot number. With lengths
// 1, 1, 3 and 2 for V1 to V4 and empty V5 to V8, the order is 3, 4, 2, 1, then 8, 7, 6, 5. V2
// ranks above V1, so its value 2 is taken.
TEST(MathsParserNames, EqualLengthsRankTheHigherNumberFirst) {
  TMathsParser p;
  // 'A' and 'a' differ exactly, so both stay; the text matches 'a' once,
  // and the higher-numbered variable takes it.
  Name(p, {{"A", 1}, {"a", 2}, {"abc", 0}, {"ab", 0}});
  p.SetExpression("a");
  EXPECT_EQ(p.GetDoubleValue(), 2);
  const std::int32_t expected[] = {3, 4, 2, 1, 8, 7, 6, 5};
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(p.RankingOfLength[r], expected[r - 1]) << "rank " << r;
}

// Msg[4] is the help text, 33 lines joined by CR LF. 32 CR LF pairs and an equal count of line
// feeds means every line feed follows a carriage return.
TEST(MathsParserMessages, BuiltInTexts) {
  TMathsParser p;
  EXPECT_EQ(p.Msg[1], "Mismatched brackets. Please review your expression.");
  EXPECT_EQ(p.Msg[2], "The expression is improper. Please check it.");
  EXPECT_EQ(p.Msg[3], "");
  EXPECT_EQ(p.HelpText(), p.Msg[4]);
  const std::string& help = p.Msg[4];
  EXPECT_EQ(help.rfind("Three types of brackets, ( ), [ ] and { }, can be used.\r\n", 0), 0u);
  EXPECT_NE(help.find("\r\n    -\t    Negation (as in -1)\r\n"), std::string::npos);
  EXPECT_NE(help.find("upper case.\r\n\r\n==== Operator Precedence ====\r\n"), std::string::npos);
  EXPECT_NE(help.find("\r\narccos( )  the arccosine of a number\r\n"), std::string::npos);
  EXPECT_TRUE(help.ends_with("radians.\r\n\r\n==== Predefined Constant ====\r\npi            3.14159265.."));
  // 33 lines joined by CR LF, no bare line feeds.
  std::size_t crlf = 0, lf = std::count(help.begin(), help.end(), '\n');
  for (std::size_t i = help.find("\r\n"); i != std::string::npos; i = help.find("\r\n", i + 2)) ++crlf;
  EXPECT_EQ(crlf, 32u);
  EXPECT_EQ(lf, crlf);
}

// Each test gets its own temporary folder. Write replaces the language file's whole text, and
// file_ is the path handed to the parser.
class LanguageFileTest : public testing::Test {
 protected:
  void Write(const std::string& text) { folder_.Write("quillplot.lng", text); }

  TempFolder folder_{"qp_parser_lng_"};
  std::filesystem::path dir_ = folder_.Root();
  std::string file_ = folder_.Path("quillplot.lng");
};

// SetLanguageFile only records the path; the texts are read at each SetExpression. Only the
// [MathsParser] section counts, <BR> in any case becomes CR LF, and an empty value keeps the
// built-in text.
TEST_F(LanguageFileTest, MessagesReloadAtEachCompilation) {
  Write("[Main]\nMsg1=not this one\n[MathsParser]\nMsg1=Brackets<BR>do not match\nMsg2=\nMsg4=Help<br>page\n");
  TMathsParser p;
  p.VName[1] = "x";
  p.SetLanguageFile(file_);
  EXPECT_EQ(p.Msg[1], "Mismatched brackets. Please review your expression.");  // not read yet
  EXPECT_EQ(CompileError(p, "((x)"), Kind::Bracket);
  EXPECT_EQ(p.ErrMsg, "Brackets\r\ndo not match");
  EXPECT_EQ(p.HelpText(), "Help\r\npage");
  // An empty or missing key keeps the built-in text.
  EXPECT_EQ(CompileError(p, "x*y"), Kind::Syntax);
  EXPECT_EQ(p.ErrMsg, "The expression is improper. Please check it.");

  // Section and key names match without regard to case. Messages missing from the rewritten file
  // go back to their built-in texts, so each reload starts from those texts.
  Write("[mathsparser]\nmsg2=Improper<Br>text\n");
  EXPECT_EQ(CompileError(p, "x*y"), Kind::Syntax);
  EXPECT_EQ(p.ErrMsg, "Improper\r\ntext");
  EXPECT_EQ(p.Msg[1], "Mismatched brackets. Please review your expression.");
  EXPECT_TRUE(p.Msg[4].starts_with("Three types of brackets"));
}

TEST_F(LanguageFileTest, NoFileKeepsTheTexts) {
  TMathsParser p;
  // A missing file changes nothing. "q" is refused because no variable has that name.
  p.SetLanguageFile((dir_ / "missing.lng").string());
  EXPECT_EQ(CompileError(p, "q"), Kind::Syntax);
  EXPECT_EQ(p.ErrMsg, "The expression is improper. Please check it.");
}

// Plain brackets can be nested deeply, but 1000 nested sin calls need 1000 operations and are too
// complex. An unmatched bracket is a bracket error, and 5000 empty pairs enclose nothing, so they
// are a conversion error.
TEST(MathsParserRobustness, DeepBracketsLongTextAndGarbage) {
  TMathsParser p;
  p.VName[1] = "x";
  p.V[1] = 0.5;
  p.SetExpression(Repeat("(", 1000) + "x" + Repeat(")", 1000));
  EXPECT_EQ(p.GetDoubleValue(), 0.5);
  p.SetExpression(Repeat("[", 500) + "x+1" + Repeat("]", 500) + "*" + Repeat("{", 500) + "2" + Repeat("}", 500));
  EXPECT_EQ(p.GetDoubleValue(), 3);

  // The same parser is reused. Each refusal is checked only for its kind, and nothing is evaluated
  // between them.
  EXPECT_EQ(CompileError(p, Repeat("sin(", 1000) + "x" + Repeat(")", 1000)), Kind::TooComplex);
  EXPECT_EQ(CompileError(p, Repeat("(", 1000) + Repeat(")", 999)), Kind::Bracket);
  EXPECT_EQ(CompileError(p, Repeat("(", 5000) + Repeat(")", 5000)), Kind::Convert);
  EXPECT_EQ(CompileError(p, Repeat("x+", 5000) + "x"), Kind::TooComplex);
  EXPECT_EQ(CompileError(p, Repeat("pi*", 3333) + "pi"), Kind::TooComplex);
  EXPECT_EQ(CompileError(p, Repeat("1", 10000)), Kind::Convert);
  EXPECT_EQ(CompileError(p, std::string(10000, '-')), Kind::Convert);
}

// Random formulas with every operation in its own bracket, printed with mixed
// bracket kinds, letter case and blanks, and their value computed directly.
class RandomFormula {
 public:
  // With a fixed seed, the same sequence of formulas is produced on every run.
  explicit RandomFormula(unsigned seed) : random_(seed) {}

  // Returns the text; `value` is NaN when some step has no finite result,
  // `largest` the largest magnitude met on the way.
  std::string Make(int depth, double& value, double& largest) {
    // Node only ever raises largest, so it must start at 0 for each formula.
    largest = 0;
    return Node(depth, value, largest);
  }
  std::mt19937& Random() { return random_; }

 private:
  // Depth 0 forces a leaf; otherwise a leaf, a function, a negation and a binary operation are
  // equally likely. Each node's text is paired with the double value computed for that step.
  std::string Node(int depth, double& value, double& largest) {
    std::string text;
    int pick = depth <= 0 ? 0 : int(random_() % 4);
    if (pick == 0) {
      static const std::pair<const char*, double> leaves[] = {
          {"x", 0.3}, {"Y", -1.7}, {"ab", 2}, {"2", 2}, {"0.5", 0.5}, {"10", 10}, {"PI", 3.14159265358979}};
      const auto& leaf = leaves[random_() % 7];
      text = leaf.first;
      value = leaf.second;
    } else if (pick == 1) {
      static const std::pair<const char*, double (*)(double)> functions[] = {
          {"sin", [](double a) { return std::sin(a); }},   {"Cos", [](double a) { return std::cos(a); }},
          {"exp", [](double a) { return std::exp(a); }},   {"ln", [](double a) { return std::log(a); }},
          {"sqrt", [](double a) { return std::sqrt(a); }}, {"ABS", [](double a) { return std::fabs(a); }},
          {"arctan", [](double a) { return std::atan(a); }}, {"erfc", TMathsParser::Erfc},
      };
      const auto& f = functions[random_() % 8];
      double a;
      text = std::string(f.first) + Open() + Node(depth - 1, a, largest) + Close();
      value = f.second(a);
    } else if (pick == 2) {
      double a;
      text = Open() + "-" + Node(depth - 1, a, largest) + Close();
      value = -a;
    } else {
      static const char ops[] = "+-*/^";
      char op = ops[random_() % 5];
      double a, b;
      std::string left = Node(depth - 1, a, largest);
      // The exponent is always the literal 2 or 3, so the power never needs a fractional exponent
      // of a negative base.
      std::string right = op == '^' ? (random_() % 2 ? "2" : "3") : Node(depth - 1, b, largest);
      if (op == '^') b = right == "2" ? 2 : 3;
      text = Open() + left + Blank() + op + Blank() + right + Close();
      value = op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : op == '/' ? a / b : std::pow(a, b);
    }
    // A non-finite step becomes NaN, which every later step passes on. So a NaN result means some
    // step failed, just as the parser stops at its first non-finite operation, even where a later
    // step such as exp(-inf) would be finite.
    if (!std::isfinite(value)) value = std::nan("");
    largest = std::max(largest, std::fabs(value));
    return text;
  }
  // Opening and closing bracket kinds are drawn separately, which relies on brackets matching by
  // count only.
  std::string Open() { return std::string(1, "([{"[random_() % 3]) + Blank(); }
  std::string Close() { return Blank() + std::string(1, ")]}"[random_() % 3]); }
  std::string Blank() { return random_() % 4 ? "" : " "; }

  std::mt19937 random_;
};

// Same names and values as the leaves in RandomFormula, so the direct value and the parser's value
// use the same inputs.
void NameRandomVariables(TMathsParser& p) {
  Name(p, {{"x", 0.3}, {"y", -1.7}, {"ab", 2}});
}

// Any text either compiles or is refused with one of the parser's own
// errors; what compiles must hold a sound list and give a finite value or none.
void ExpectCompiledOrRefused(TMathsParser& p, const std::string& text) {
  try {
    p.SetExpression(text);
  } catch (const EMissMatchingBracket&) {
    return;
  } catch (const ESyntaxError&) {
    return;
  } catch (const EConvertError&) {
    return;
  } catch (const ETooComplex&) {
    return;
  }
  SCOPED_TRACE(text);
  ExpectSoundList(p);
  double out;
  if (p.TryGetValue(out)) {
    EXPECT_TRUE(std::isfinite(out));
  }
}

// Depths cycle through 1 to 5. The generated text is always well-formed, so the only refusal
// allowed is too many slots.
TEST(MathsParserRobustness, RandomFormulasMatchTheirDirectValue) {
  RandomFormula formulas(2024);
  int compared = 0;
  for (int n = 0; n < 2000; ++n) {
    double expected, largest;
    std::string text = formulas.Make(1 + n % 5, expected, largest);
    SCOPED_TRACE(text);
    TMathsParser p;
    NameRandomVariables(p);
    try {
      p.SetExpression(text);
    } catch (const ETooComplex&) {
      continue;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    ExpectSoundList(p);
    double out;
    bool ok = p.TryGetValue(out);
    // Beyond 1e6, rounding in the direct computation and in the parser may differ by more than the
    // tolerance.
    if (largest > 1e6) continue;  // rounding differences may have grown
    ASSERT_EQ(ok, !std::isnan(expected));
    if (ok) {
      // At least half of the 2000 formulas must reach this comparison, so the test cannot pass by
      // skipping most of them.
      EXPECT_NEAR(out, expected, 1e-9 * std::max(1.0, largest));
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000);
}

TEST(MathsParserRobustness, DamagedFormulasNeverBreakTheParser) {
  RandomFormula formulas(77);
  const std::string alphabet = "0123456789.xyab+-*/^()[]{} sincoexplgtqrfpi,#";
  for (int n = 0; n < 3000; ++n) {
    double expected, largest;
    std::string text = formulas.Make(1 + n % 4, expected, largest);
    std::mt19937& random = formulas.Random();
    // One to three edits per formula, each an erase, an insert or a replacement at a random place.
    // Every fifth formula uses raw bytes from 0 to 255 instead of the alphabet.
    for (int change = 1 + int(random() % 3); change > 0 && !text.empty(); --change) {
      std::size_t at = random() % text.size();
      char c = n % 5 == 0 ? char(random() % 256) : alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0: text.erase(at, 1); break;
        case 1: text.insert(at, 1, c); break;
        default: text[at] = c;
      }
    }
    TMathsParser p;
    NameRandomVariables(p);
    ExpectCompiledOrRefused(p, text);
  }
}

TEST(MathsParserRobustness, RandomTextNeverBreaksTheParser) {
  // Formula pieces, single characters and raw bytes.
  const std::vector<std::string> pieces = {"x", "y", "ab", "2", "0.5", "10", "pi", "+", "-", "*", "/", "^",
                                           "(", ")", "[", "}", "sin(", "sqrt(", "ln(", "exp(", "erfc(", " "};
  const std::string alphabet = "0123456789.xyab+-*/^()[]{} sincoexplgtqrfpi@#$!&%,";
  std::mt19937 random(12345);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    // The last 100 texts may be up to 9999 characters long, to reach the slot and length limits.
    int length = int(random() % (n < 2900 ? 40 : 10000));
    for (int i = 0; i < length; ++i) {
      // n modulo 3 chooses the source of the text: raw bytes, the alphabet, or formula pieces.
      if (n % 3 == 0)
        text += char(random() % 256);
      else if (n % 3 == 1)
        text += alphabet[random() % alphabet.size()];
      else
        text += pieces[random() % pieces.size()];
    }
    TMathsParser p;
    p.VName[1] = "x";
    p.VName[2] = "y";
    p.VName[3] = "ab";
    p.V[1] = 0.3;
    p.V[2] = -1.7;
    p.V[3] = 2;
    ExpectCompiledOrRefused(p, text);
  }
}

}  // namespace
