#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "maths/MathsParser.h"

namespace {

using Result = TMathsParser::SlopeResult;

// A formula in a, b and x compiled with slopes in a and b.
struct Compiled {
  explicit Compiled(const std::string& formula) {
    p.VName[1] = "a";
    p.VName[2] = "b";
    p.VName[8] = "x";
    p.SetExpression(formula);
    const int wrt[] = {1, 2};
    p.SetSlopeVariables(wrt, 2);
  }
  Result At(double a, double b, double x) {
    p.V[1] = a, p.V[2] = b, p.V[8] = x;
    return p.TryGetValueAndSlopes(value, slopes);
  }
  TMathsParser p;
  double value = 0, slopes[2] = {};
};

TEST(MathsSlopes, EveryOperationHasItsDerivative) {
  struct Case {
    std::string formula;
    double a, b, x;
    double da, db;  // the derivatives in closed form
  };
  const double a = 0.7, b = 1.3, x = 0.4;
  const std::vector<Case> cases = {
      {"a*x+b", a, b, x, x, 1},
      {"a-b*x", a, b, x, 1, -x},
      {"-a*b", a, b, x, -b, -a},
      {"a/b", a, b, x, 1 / b, -a / (b * b)},
      {"x/(a*b)", a, b, x, -x / (a * a * b), -x / (a * b * b)},
      {"a^b", a, b, x, b * std::pow(a, b - 1), std::pow(a, b) * std::log(a)},
      {"a^3", a, b, x, 3 * a * a, 0},
      {"x^-b", a, b, x, 0, -std::pow(x, -b) * std::log(x)},
      {"a^-2", a, b, x, -2 / (a * a * a), 0},
      {"exp(-a*x)", a, b, x, -x * std::exp(-a * x), 0},
      {"ln(a*b)", a, b, x, 1 / a, 1 / b},
      {"log10(a)", a, b, x, 1 / (a * std::log(10.0)), 0},
      {"sin(a)*cos(b)", a, b, x, std::cos(a) * std::cos(b), -std::sin(a) * std::sin(b)},
      {"tan(a)", a, b, x, 1 / (std::cos(a) * std::cos(a)), 0},
      {"abs(a-b)", a, b, x, -1, 1},
      {"arcsin(a)+arccos(x*b)", a, b, x, 1 / std::sqrt(1 - a * a), -x / std::sqrt(1 - x * x * b * b)},
      {"arctan(a)", a, b, x, 1 / (1 + a * a), 0},
      {"sqrt(a*b)", a, b, x, 0.5 * std::sqrt(b / a), 0.5 * std::sqrt(a / b)},
      {"a", a, b, x, 1, 0},
      {"x", a, b, x, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    Compiled f(c.formula);
    ASSERT_EQ(f.At(c.a, c.b, c.x), Result::Ok);
    EXPECT_EQ(f.value, f.p.GetDoubleValue());  // the same value as the plain evaluation, to the bit
    EXPECT_NEAR(f.slopes[0], c.da, 1e-14 * std::max(1.0, std::fabs(c.da)));
    EXPECT_NEAR(f.slopes[1], c.db, 1e-14 * std::max(1.0, std::fabs(c.db)));
  }
}

TEST(MathsSlopes, ErrorFunctionsFollowTheirOwnApproximation) {
  // The slope of the approximation, which a central difference of the values
  // shows, and within its error of the true slope -2/sqrt(pi) exp(-t^2).
  for (const std::string formula : {"erfc(a*x)", "1-erf(a*x)"}) {
    Compiled f(formula);
    for (double t : {-2.0, -0.3, 0.0, 0.5, 1.7}) {
      SCOPED_TRACE(formula + " at " + std::to_string(t));
      ASSERT_EQ(f.At(1, 0, t), Result::Ok);
      const double slope = f.slopes[0] / t;  // d/da of erfc(a t) at a = 1 is t erfc'(t)
      const double h = 1e-5;
      const double diff = (TMathsParser::Erfc(t + h) - TMathsParser::Erfc(t - h)) / (2 * h);
      if (t != 0) {
        EXPECT_NEAR(slope, diff, 1e-9);
      }
      EXPECT_NEAR(TMathsParser::ErfcSlope(t), -2 / std::sqrt(M_PI) * std::exp(-t * t), 1e-5);
    }
  }
}

TEST(MathsSlopes, AnOperandThatDoesNotMoveGivesNoSlopeEvenWhereTheFunctionHasNone) {
  struct Case {
    std::string formula;
    double a, b, x;
    Result result;
    double da;  // when Ok
  };
  const std::vector<Case> cases = {
      {"sqrt(a*x)", 2, 0, 0, Result::Ok, 0},        // sqrt'(0) is infinite, but a*x does not move
      {"a*sqrt(x-b)", 2, 1, 1, Result::SlopeNotFinite, 0},  // infinite in b
      {"sqrt(a)", 0, 0, 1, Result::SlopeNotFinite, 0},
      {"a^3", 0, 0, 1, Result::Ok, 0},
      {"a^1", 0, 0, 1, Result::Ok, 1},
      {"a^0", 0, 0, 1, Result::Ok, 0},
      {"x^b", 0, 2, 0, Result::Ok, 0},              // 0 to a positive power stays 0 as b moves
      {"x^b", 0, 2, -2, Result::SlopeNotFinite, 0},  // a negative base has no power slope
      {"abs(a)", 0, 0, 1, Result::Ok, 0},
      {"ln(a)", 0, 0, 1, Result::ValueFailed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    Compiled f(c.formula);
    ASSERT_EQ(f.At(c.a, c.b, c.x), c.result);
    if (c.result == Result::Ok) {
      EXPECT_EQ(f.slopes[0], c.da);
    }
  }
}

TEST(MathsSlopes, RecompilingForgetsTheChosenVariables) {
  Compiled f("a*b");
  f.p.SetExpression("a+b*x");
  double value = 0, slopes[2] = {7, 7};
  f.p.V[1] = 1, f.p.V[2] = 2, f.p.V[8] = 3;
  ASSERT_EQ(f.p.TryGetValueAndSlopes(value, slopes), Result::Ok);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(slopes[0], 7);  // untouched: no slope was asked for
}

}  // namespace
