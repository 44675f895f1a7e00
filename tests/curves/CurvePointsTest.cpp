/*
 * Tests how CurveGenerator turns a formula curve definition into the point arrays GX and GY of a
 * FigureModel series, together with the RoundToDecimalSF rounding helper and the IsFormulaCurve
 * check. The CurveTest fixture builds a model with one series and all four axes running from 0 to
 * 10. Its Regenerate writes a definition and a division count into series 1, then calls
 * RegenerateCurve. The tests then read the model's NumData, GX, GY, Precision and CXmin/CXmax, and
 * the generator's Caption and C_Xmin/C_Xmax. Questions and messages go to a ScriptedQuestions
 * object whose log and counts the tests check.
 */
#include "maths/CurvePoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "model/FigureModel.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Ties go to the even digit: 2.5 to one figure gives 2, 3.5 gives 4 and -2.5 gives -2, while
// extreme exponents such as 1e200 and 1.23456789e-110 come back correctly rounded.
TEST(RoundToDecimalSFTest, RoundsToSignificantDigitsWithTiesToEven) {
  struct Case {
    double value;
    int sigFig;
    double expected;
  } cases[] = {
      {123.456789, 4, 123.5},   {0.000123456, 2, 0.00012}, {2.5, 1, 2},         {3.5, 1, 4},
      {-2.5, 1, -2},            {0, 7, 0},                 {100, 1, 100},       {123456, 2, 120000},
      {-0.0098765, 3, -0.00988}, {1234567.891, 7, 1234568}, {1e200, 7, 1e200}, {-1e-200, 7, -1e-200},
      {1.23456789e-110, 3, 1.23e-110},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RoundToDecimalSF(c.value, c.sigFig), c.expected) << c.value << " to " << c.sigFig;
  }
  // Infinity and NaN pass through unchanged.
  double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RoundToDecimalSF(inf, 7), inf);
  EXPECT_TRUE(std::isnan(RoundToDecimalSF(std::nan(""), 7)));
}

TEST(GetDependentVariableTest, CaptionFollowsTheFormula) {
  struct Case {
    const char* expression;
    int mode;
    const char* caption;
  } cases[] = {
      {"a*x+b", 0, " y ="},
      {"2*Y", 0, " x ="},
      {"2*y", 2, " y ="},  // fitted curves are always y = f(x)
      {" y = a*x  <>  ?decay", 0, " y ="},
      {" x = 2*y  <>  ?", 0, " x ="},
  };
  // One generator serves all cases; each call overwrites Caption.
  CurveGenerator gen;
  for (const auto& c : cases) {
    gen.GetDependentVariable(c.expression, c.mode);
    EXPECT_EQ(gen.Caption, c.caption) << c.expression;
  }
}

class CurveTest : public testing::Test {
 protected:
  void SetUp() override {
    m_ = std::make_unique<FigureModel>();
    m_->SetInitialParameters();
    m_->NumDataSeries = 1;
    // Axes 1 to 4 all span 0 to 10, so any default range taken from an axis is known.
    for (int a = 1; a <= 4; ++a) {
      m_->Gmin[a] = 0;
      m_->Gmax[a] = 10;
    }
  }
  FigureModel& m() { return *m_; }

  // Puts a definition into series 1 and regenerates it.
  bool Regenerate(const std::string& definition, double precision = 10) {
    m().DataSeries[1] = definition;
    m().Precision[1] = precision;
    return gen_.RegenerateCurve(m(), 1, ui_);
  }

  std::unique_ptr<FigureModel> m_;
  CurveGenerator gen_;
  ScriptedQuestions ui_;
};

TEST_F(CurveTest, DefaultRangeComesFromTheBottomOrLeftAxisAndIsWrittenBack) {
  m().Gmin[1] = -2;
  m().Gmax[1] = 3.5;
  m().Gmin[2] = 100;  // the top axis is never the default, even for a curve on it
  m().Gmin[3] = 0.25;
  m().Gmax[3] = 1e-20;
  // Xb[1] = 0 takes the curve off the bottom axis, yet its default range still comes from axis 1.
  m().Xb[1] = 0;

  ASSERT_TRUE(Regenerate(" y = a*x  <>  ?"));
  EXPECT_EQ(gen_.C_Xmin, -2);
  EXPECT_EQ(gen_.C_Xmax, 3.5);
  EXPECT_EQ(m().CXmin[1], "-2");
  EXPECT_EQ(m().CXmax[1], "3.5");

  // Limits of "0" and "0" count as unset, so x = f(y) takes its range from the left axis (axis 3)
  // and writes it back as text.
  m().CXmin[1] = m().CXmax[1] = "0";
  ASSERT_TRUE(Regenerate(" x = 2*y  <>  ?"));
  EXPECT_EQ(m().CXmin[1], "0.25");
  EXPECT_EQ(m().CXmax[1], "1E-20");
}

// A fit's points lie in the range of the horizontal axis it is drawn
// against, its target's: the default range of the fit comes from that axis.
TEST_F(CurveTest, FitTakesTheDefaultRangeOfItsOwnHorizontalAxis) {
  m().Gmin[AxisXb] = -2;
  m().Gmax[AxisXb] = 3.5;
  m().Gmin[AxisXt] = 100;
  m().Gmax[AxisXt] = 400;
  for (const int mode : {1, 2}) {
    for (const bool top : {false, true}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + (top ? ", top axis" : ", bottom axis"));
      m().CurveMode[1] = mode;
      // Xb and Xt choose whether the fit is drawn against the bottom or the top axis.
      m().Xb[1] = top ? 0 : 1;
      m().Xt[1] = top ? 1 : 0;
      m().CXmin[1] = m().CXmax[1] = "0";
      // Sets this mode's caption before GetLimitValue reads the range.
      gen_.GetDependentVariable("a * x + b", mode);
      gen_.GetLimitValue(m(), 1);
      EXPECT_EQ(gen_.C_Xmin, top ? 100 : -2);
      EXPECT_EQ(gen_.C_Xmax, top ? 400 : 3.5);
    }
  }
}

// Precision is the division count, and points are divisions plus one. In the table 10.2 gives 12
// points and 0.3 gives 2, while zero, a negative count or NaN falls back to 50 divisions, which is
// written back. A huge count gives ND points, and modes 1 and 2 always give 100 points and keep
// their count.
TEST_F(CurveTest, NumberOfPoints) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int mode;
    double precision;
    int points;
    double precisionAfter;
  } cases[] = {
      {0, 0, 51, 50},   {0, 10.2, 12, 10.2}, {0, 1, 2, 1},         {0, 0.3, 2, 0.3},
      {0, -5, 51, 50},  {0, nan, 51, 50},    {0, 1e9, ND, 1e9},    {0, 1e300, ND, 1e300},
      {1, 7, 100, 7},   {2, 1000, 100, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " precision " << c.precision);
    m().CurveMode[1] = c.mode;
    m().CXmin[1] = "0";
    m().CXmax[1] = "1";
    ASSERT_TRUE(Regenerate(" y = 2*x  <>  ?", c.precision));
    EXPECT_EQ(m().NumData[1], c.points);
    EXPECT_EQ(m().GX[1].size(), c.points);
    EXPECT_EQ(m().Precision[1], c.precisionAfter);
    EXPECT_EQ(m().GX[1][1], 0);
    EXPECT_EQ(m().GX[1][c.points], 1);
    EXPECT_EQ(m().GY[1][c.points], 2);
  }
}

// With the bottom axis logarithmic and both ends positive, each step multiplies by the same
// factor: 1 to 100 in four divisions steps by sqrt(10).
TEST_F(CurveTest, LogarithmicAxisSpacesPointsGeometrically) {
  m().logarithm[1] = 1;
  // Whole decades come out exact, in either direction.
  const struct {
    const char *from, *to;
    double precision;
    std::vector<double> points;
  } cases[] = {
      {"1", "1000", 3, {1, 10, 100, 1000}},
      {"1000", "1", 3, {1000, 100, 10, 1}},
      {"0.1", "100", 3, {0.1, 1, 10, 100}},
      {"2", "2000", 3, {2, 20, 200, 2000}},
      {"1", "1e6", 6, {1, 10, 100, 1000, 1e4, 1e5, 1e6}},
      {"1", "100", 4, {1, std::sqrt(10.0), 10, std::pow(10.0, 1.5), 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    m().CXmin[1] = c.from;
    m().CXmax[1] = c.to;
    ASSERT_TRUE(Regenerate(" y = x  <>  ?", c.precision));
    ASSERT_EQ(m().NumData[1], static_cast<int>(c.points.size()));
    for (int j = 1; j <= m().NumData[1]; ++j) EXPECT_EQ(m().GX[1][j], c.points[j - 1]) << j;
  }
  m().CXmin[1] = "1";
  m().CXmax[1] = "1000";

  // A curve on the top axis follows that axis' scale.
  m().Xb[1] = 0;
  ASSERT_TRUE(Regenerate(" y = x  <>  ?", 3));
  // The top axis is linear, so the second of four points is 1 + (1000 - 1)/3 = 334.
  EXPECT_DOUBLE_EQ(m().GX[1][2], 334);

  // Geometric spacing needs two positive ends; otherwise the spacing is even.
  m().Xb[1] = 1;
  m().CXmin[1] = "-1";
  ASSERT_TRUE(Regenerate(" y = x  <>  ?", 2));
  // From -1 to 1000 in two divisions, the middle point is (-1 + 1000)/2 = 499.5.
  EXPECT_DOUBLE_EQ(m().GX[1][2], 499.5);
}

TEST_F(CurveTest, PointsWithoutAValueAreMissing) {
  m().CXmin[1] = "-1";
  m().CXmax[1] = "1";
  // ln has no value at x <= 0, so those points are stored as MissingValue.
  ASSERT_TRUE(Regenerate(" y = ln(x)  <>  ?", 4));
  const double x[] = {-1, -0.5, 0, 0.5, 1};
  for (int j = 1; j <= 5; ++j) {
    EXPECT_DOUBLE_EQ(m().GX[1][j], x[j - 1]);
    if (x[j - 1] <= 0)
      EXPECT_EQ(m().GY[1][j], MissingValue) << j;
    else
      EXPECT_DOUBLE_EQ(m().GY[1][j], std::log(x[j - 1])) << j;
  }
}

TEST_F(CurveTest, XAsAFunctionOfY) {
  m().Gmin[3] = -1;
  m().Gmax[3] = 3;
  m().logarithm[1] = 1;  // only the vertical axis counts for x = f(y)
  // y runs over the left axis from -1 to 3 in four divisions, giving -1, 0, 1, 2, 3, each with x =
  // 2y.
  ASSERT_TRUE(Regenerate(" x = 2*y  <>  ?", 4));
  EXPECT_EQ(gen_.Caption, " x =");
  ASSERT_EQ(m().NumData[1], 5);
  for (int j = 1; j <= 5; ++j) {
    EXPECT_DOUBLE_EQ(m().GY[1][j], -1.0 + (j - 1));
    EXPECT_DOUBLE_EQ(m().GX[1][j], 2 * m().GY[1][j]);
  }
}

TEST_F(CurveTest, ReversedRangeGivesThePointsInTheOppositeOrder) {
  m().CXmin[1] = "4";
  m().CXmax[1] = "-4";
  // From 4 to -4 in two divisions the points run 4, 0, -4.
  ASSERT_TRUE(Regenerate(" y = x^2  <>  ?", 2));
  EXPECT_EQ(m().GX[1][1], 4);
  EXPECT_EQ(m().GX[1][2], 0);
  EXPECT_EQ(m().GX[1][3], -4);
}

TEST_F(CurveTest, RangeLimitsAsFormulasOfTheParameters) {
  // c is the third name, k the seventh: only the first six reach a limit.
  m().p[1][3] = 3;
  m().p[1][7] = 5;
  m().CXmin[1] = "k";
  m().CXmax[1] = "c*2";
  // Parameters without a set value are expected as zero, so at x = 6 the formula gives 3 + 5*6 =
  // 33, using k's value 5, which the limit "k" does not see.
  ASSERT_TRUE(Regenerate(" y = a+b+c+d+f+h+k*x  <>  ?", 2));
  EXPECT_EQ(gen_.C_Xmin, 0);
  EXPECT_EQ(gen_.C_Xmax, 6);
  EXPECT_EQ(m().GX[1][3], 6);
  EXPECT_EQ(m().GY[1][3], 3 + 5 * 6);
  EXPECT_EQ(m().CXmax[1], "c*2");  // formula limits are kept as typed
}

// A figure written in a comma locale opens in a point locale and the other
// way round: a plain number takes either decimal mark.
TEST_F(CurveTest, NumericLimitsTakeEitherDecimalMark) {
  const struct {
    char separator;
    const char *from, *to;
    double min, max;
  } cases[] = {
      {',', "-1,5", " 2,5 ", -1.5, 2.5}, {'.', "-1,5", " 2,5 ", -1.5, 2.5}, {'.', "-1.5", "2.5", -1.5, 2.5},
      {',', "-1.5", "2.5", -1.5, 2.5},   {'.', "0,001", "1,5E3", 0.001, 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.separator << " " << c.from << " " << c.to);
    SetDecimalSeparator(c.separator);
    m().CXmin[1] = c.from;
    m().CXmax[1] = c.to;
    const bool ok = Regenerate(" y = x  <>  ?", 2);
    // Put back before the ASSERT, which would leave the test early with the comma still set.
    SetDecimalSeparator('.');
    // If the range was refused, the last logged message shows why.
    ASSERT_TRUE(ok) << (ui_.Log().empty() ? "" : ui_.Log().back().text);
    EXPECT_EQ(gen_.C_Xmin, c.min);
    EXPECT_EQ(gen_.C_Xmax, c.max);
  }
}

TEST_F(CurveTest, BadRangeLimitIsNamedInAClearMessage) {
  // Each of these is refused with the same message, quoting the limit as typed; "x*2" is among
  // them, so x cannot be used in a limit.
  const char* bad[] = {"1.2.3", "2*(c", "a+", "x*2"};
  for (const char* limit : bad) {
    m().CXmin[1] = "0";
    m().CXmax[1] = limit;
    EXPECT_THROW(
        {
          try {
            gen_.GetLimitValue(m(), 1);
          } catch (const CurveLimitError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("The range limit \"") + limit + "\" is neither a number nor a valid formula.");
            // Rethrown so that EXPECT_THROW still sees the exception's type once the message is
            // checked.
            throw;
          }
        },
        CurveLimitError)
        << limit;
  }
  // A limit whose value is not finite is refused as well.
  for (const char* limit : {"ln(0)", "1e999"}) {
    m().CXmax[1] = limit;
    EXPECT_THROW(gen_.GetLimitValue(m(), 1), CurveLimitError) << limit;
  }
}

TEST_F(CurveTest, RegenerationWithABadLimitTellsTheUserAndKeepsThePoints) {
  m().CXmin[1] = "0";
  m().CXmax[1] = "1";
  ASSERT_TRUE(Regenerate(" y = x  <>  ?", 4));
  m().CXmax[1] = "2*(";
  // One message names the bad limit in quotes, and the five earlier points stay, with y = 1 at x =
  // 1 and not 3.
  EXPECT_FALSE(Regenerate(" y = 3*x  <>  ?", 4));
  ASSERT_EQ(ui_.Count("tell"), 1);
  EXPECT_NE(ui_.Log().back().text.find("\"2*(\""), std::string::npos);
  EXPECT_EQ(m().NumData[1], 5);
  EXPECT_EQ(m().GY[1][5], 1);
}

TEST_F(CurveTest, HashStandsForTheReplacementInBrackets) {
  m().CXmin[1] = "0";
  m().CXmax[1] = "4";
  // Each # becomes (x-1) in brackets, so y = 2(x-1)^2, and UsersEquation shows the text after that
  // substitution.
  ASSERT_TRUE(Regenerate(" y = 2*#^2  <x-1>  ?parabola", 4));
  for (int j = 1; j <= 5; ++j) {
    double x = m().GX[1][j];
    EXPECT_DOUBLE_EQ(m().GY[1][j], 2 * (x - 1) * (x - 1)) << j;
  }
  EXPECT_EQ(gen_.UsersEquation, " 2*(x-1)^2  ");
}

TEST_F(CurveTest, ReplacementHoldingAHashEndsInAQuestionNotALoop) {
  m().CXmin[1] = "0";
  m().CXmax[1] = "1";
  // The replacement holds a #, so substituting it could go on forever; the run stops with one
  // question and returns false.
  EXPECT_FALSE(Regenerate(" y = # + #  <#+1>  ?", 4));
  EXPECT_EQ(ui_.Count("ask"), 1);
}

TEST_F(CurveTest, NameAfterTheFormulaIsNoParameter) {
  // Without a replacement part the name must not become a parameter name.
  m().CXmin[1] = "0";
  m().CXmax[1] = "2";
  m().p[1][1] = 3;
  // With no <...> part, only "a" is a parameter, and at x = 2 y = 3*2 = 6.
  ASSERT_TRUE(Regenerate(" y = a*x  ?slope", 2));
  EXPECT_EQ(gen_.Parser.VName[1], "a");
  EXPECT_EQ(gen_.Parser.VName[2], "");
  EXPECT_EQ(m().GY[1][3], 6);
}

TEST_F(CurveTest, CommonParametersEnterByExactName) {
  m().CXmin[1] = "0";
  m().CXmax[1] = "2";
  m().p[1][1] = 1;
  m().gvName[2] = "k";
  m().gvValue[2] = 2.5;
  // The common value 2.5 for k goes into the curve's own parameter, so y at x = 2 is 5; a later
  // change to it counts on the next regeneration.
  ASSERT_TRUE(Regenerate(" y = k*x  <>  ?", 2));
  EXPECT_EQ(m().p[1][1], 2.5);
  EXPECT_EQ(m().GY[1][3], 5);

  m().gvValue[2] = 3;
  ASSERT_TRUE(Regenerate(" y = k*x  <>  ?", 2));
  EXPECT_EQ(m().GY[1][3], 6);

  // 'K' and 'k' are different names; the curve keeps its own value.
  m().p[1][1] = 1;
  m().gvName[2] = "K";
  // The common name is now "K", so it does not match k, and the curve keeps its own 1.
  ASSERT_TRUE(Regenerate(" y = k*x  <>  ?", 2));
  EXPECT_EQ(m().p[1][1], 1);
  EXPECT_EQ(m().GY[1][3], 2);
}

TEST_F(CurveTest, CommonParametersReachOnlyTheFirstSixNames) {
  m().CXmin[1] = "0";
  m().CXmax[1] = "1";
  m().gvName[1] = "g7";
  m().gvValue[1] = 9;
  m().gvName[3] = "a1";
  m().gvValue[3] = 4;
  // a1 is the first name and takes 4; g7 is the seventh name, so its common value 9 does not reach
  // p[1][7].
  ASSERT_TRUE(Regenerate(" y = a1+a2+a3+a4+a5+a6+g7*x  <>  ?", 1));
  EXPECT_EQ(m().p[1][1], 4);
  EXPECT_EQ(m().p[1][7], 0);
}

TEST_F(CurveTest, UncompilableFormulaChangesNothing) {
  m().CXmin[1] = "0";
  m().CXmax[1] = "1";
  ASSERT_TRUE(Regenerate(" y = x  <>  ?", 4));
  const double oldY = m().GY[1][5];

  // The queued Yes answers the syntax question, which then shows the parser's help as one message.
  ui_.QueueAnswer(Answer::Yes);
  EXPECT_FALSE(Regenerate(" y = (a*x  <>  ?", 0));
  ASSERT_EQ(ui_.Count("ask"), 1);
  EXPECT_EQ(ui_.Log()[0].text, "Would you like to see the syntax of expressions?");
  EXPECT_EQ(ui_.Log()[0].caption.rfind(gen_.Parser.Msg[1], 0), 0u);  // the parser's message is the caption
  ASSERT_EQ(ui_.Count("tell"), 1);
  EXPECT_EQ(ui_.Log()[1].text, gen_.Parser.HelpText());

  EXPECT_EQ(m().NumData[1], 5);
  EXPECT_EQ(m().GY[1][5], oldY);
  EXPECT_EQ(m().Precision[1], 0);  // not even the default division count is written
  // DataSeries holds the new text only because the fixture's Regenerate wrote it before the call.
  EXPECT_EQ(m().DataSeries[1], " y = (a*x  <>  ?");

  // A malformed number has no parser message; the caption still says what failed.
  EXPECT_FALSE(Regenerate(" y = 1.2.3*x  <>  ?", 4));
  EXPECT_NE(ui_.Log().back().caption, " [YesNo]");
  EXPECT_EQ(ui_.Count("tell"), 1);  // answered No by default: no help shown
}

TEST_F(CurveTest, MakeDotsTakesTheFormulaAsTyped) {
  gen_.Caption = " y =";
  gen_.Settler = "(x+1)";
  gen_.C_Xmin = 0;
  gen_.C_Xmax = 2;
  m().Precision[1] = 2;
  m().p[1][1] = 2;
  gen_.Parser.DetectVariables("A*#", "x, y");
  // # becomes (x+1) and "\" divides, so with A = 2 the third point, at x = 2, gives 2*(2+1)\2 = 3;
  // the "?name" part is left out of the formula.
  ASSERT_TRUE(gen_.MakeDots(m(), "A*#\\2  ?name", 1, ui_));  // "\" typed for division
  EXPECT_EQ(m().GY[1][3], 3);
}

TEST_F(CurveTest, RejectsSeriesNumbersOutsideTheArrays) {
  // Series 0 and NDS + 1 fall outside the arrays and give false, 21 does the same for
  // RegenerateCurve, and GetLimitValue throws std::out_of_range.
  EXPECT_FALSE(gen_.MakeDots(m(), "x", 0, ui_));
  EXPECT_FALSE(gen_.MakeDots(m(), "x", NDS + 1, ui_));
  EXPECT_FALSE(gen_.RegenerateCurve(m(), 21, ui_));
  EXPECT_THROW(gen_.GetLimitValue(m(), 0), std::out_of_range);
}

class IsFormulaCurveTest : public testing::Test {
 protected:
  void SetUp() override { m_ = std::make_unique<FigureModel>(); }
  TempFolder folder_{"qp_curves_"};
  fs::path dir_ = folder_.Root();
  std::unique_ptr<FigureModel> m_;
};

TEST_F(IsFormulaCurveTest, TextsThatNameNoFileAndHoldAFormulaMark) {
  // The file's name holds "+", so a formula mark alone cannot tell it apart from a formula.
  std::ofstream(dir_ / "a+b.txt") << "1 2\n";
  m_->FigDir = dir_.string();
  struct Case {
    std::string text;
    bool curve;
  } cases[] = {
      {" y = a*x  <>  ?", true},
      {"y = a + x", true},
      {"<", true},
      {"", false},
      {"missing.txt", false},
      {(dir_ / "a+b.txt").string(), false},           // an existing file
      {"C:\\old\\place\\a+b.txt", false},              // found in the figure's folder
      {"/nowhere/a*b.txt", true},
  };
  for (const auto& c : cases) {
    m_->DataSeries[1] = c.text;
    EXPECT_EQ(IsFormulaCurve(*m_, 1), c.curve) << c.text;
  }
}

}  // namespace
