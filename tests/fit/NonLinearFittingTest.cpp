/*
 * Tests the nonlinear least-squares fit. The fixture puts data in series 1 and fits a formula into
 * slot 2, taking start values from m.p[2], fixed flags from m.Pfix[2] and the pass limit from
 * m.Precision[2]. Most tests call NonLinearFitting, which returns an empty optional and sets why
 * when it refuses. Some tests drive TMarquadt or gaussj directly on 1-based FitPoints, FitVector
 * and FitMatrix. ScriptedQuestions logs each tell, ask and clipboard entry in order and hands out
 * queued answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "maths/CurveDialogMessages.h"
#include "maths/NonLinearFitting.h"
#include "model/FigureModel.h"
#include "model/UserQuestions.h"
#include "tests/support/FigureSetup.h"

namespace {

// A figure with the data in series 1 and the fitted curve in slot 2.
class NonLinearFit : public testing::Test {
 protected:
  // Loops over cases call this again so each case starts from fresh parameters. A Precision of
  // 1000 is the pass limit, high enough not to cut off the fits below.
  void SetUp() override {
    m.SetInitialParameters();
    m.NumDataSeries = 2;
    m.ObjDataSeries[2] = 1;
    m.CurveMode[2] = 2;
    m.Precision[2] = 1000;
  }
  void SetPoints(const std::vector<double>& xs, const std::function<double(double)>& f) {
    std::vector<std::pair<double, double>> points;
    for (double x : xs) points.emplace_back(x, f(x));
    SetSeriesPoints(m, 1, points);
  }
  // Returns n evenly spaced values including both ends, so n must be at least 2. For example,
  // Grid(0, 10, 21) steps by 0.5.
  static std::vector<double> Grid(double from, double to, int n) {
    std::vector<double> xs;
    for (int k = 0; k < n; ++k) xs.push_back(from + (to - from) * k / (n - 1));
    return xs;
  }
  // Parameters are 1-based in the formula's order, so {1, 2} sets a = 1 and b = 2.
  void Start(std::initializer_list<double> values) {
    int k = 1;
    for (double v : values) m.p[2][k++] = v;
  }
  // The default range of ±1e300 takes every point. The replacement is the text that stands for #
  // in the formula.
  std::optional<NonLinearFitResult> Fit(const std::string& formula, double from = -1e300, double to = 1e300,
                                        const std::string& replacement = "") {
    return NonLinearFitting(m, 2, formula, replacement, from, to, ui, msg, &why);
  }

  FigureModel m;
  ScriptedQuestions ui;
  CurveDialogMessages msg;
  std::string why;
};

TEST_F(NonLinearFit, ExponentialDecayConvergesOnEveryScale) {
  std::vector<NonLinearFitResult> results;
  // Only a scales with the data. b must come out as 0.5 every time, and a as 2 times the scale.
  for (double scale : {1.0, 1e-3, 1e3}) {
    SCOPED_TRACE(scale);
    SetUp();
    SetPoints(Grid(0, 10, 21), [&](double x) { return scale * 2 * std::exp(-0.5 * x); });
    Start({1, 1});
    const auto res = Fit("a*exp(-b*x)");
    ASSERT_TRUE(res.has_value()) << why;
    EXPECT_NEAR(res->a[1] / scale, 2, 1e-9);
    EXPECT_NEAR(res->a[2], 0.5, 1e-9);
    EXPECT_LT(res->rmse / scale, 1e-10);
    EXPECT_LT(res->passes, 1000);
    EXPECT_TRUE(res->converged);
    EXPECT_EQ(res->points, 21);
    results.push_back(*res);
  }
  EXPECT_NEAR(results[1].a[1] * 1e3, results[0].a[1], 1e-9);
  EXPECT_NEAR(results[2].a[1] * 1e-3, results[0].a[1], 1e-9);
  EXPECT_NEAR(results[1].a[2], results[0].a[2], 1e-9);
  EXPECT_NEAR(results[2].a[2], results[0].a[2], 1e-9);
}

TEST_F(NonLinearFit, NoisyDataOfOrdinaryScaleStopAtTheOptimum) {
  // y of order 1..100 with a deterministic ripple: the fit ends by its seven
  // small changes and a final step, and the gradient there is nil.
  SetPoints(Grid(0, 4, 200), [](double x) { return 100 * std::exp(-0.8 * x) + 1 + 0.05 * std::sin(37 * x); });
  Start({50, 1, 0});
  TMarquadt fit("a*exp(-b*x)+c", "()", ui, msg);
  ASSERT_TRUE(fit.IsValid);
  fit.SetFixed(m.Pfix[2]);
  FitPoints pts;
  // Copies series 1 as SetSeriesPoints stored it, so the fit sees the same points NonLinearFitting
  // would.
  pts.x.assign(m.GX[1].raw().begin(), m.GX[1].raw().end());
  pts.y.assign(m.GY[1].raw().begin(), m.GY[1].raw().end());
  fit.SetData(pts);
  FitVector a{};
  a[1] = 50, a[2] = 1, a[3] = 0;
  fit.Optimize(a, 1000);
  EXPECT_EQ(fit.lambda, 0);  // stopped by convergence, not by the limit of passes
  EXPECT_LT(fit.numRMSEcall, 1000);
  // Least squares: the residuals are orthogonal to each derivative.
  for (int k = 1; k <= 3; ++k) {
    double g = 0, scale = 0;
    for (std::size_t j = 0; j < pts.x.size(); ++j) {
      const double x = pts.x[j];
      const double f = a[1] * std::exp(-a[2] * x) + a[3];
      const double d = k == 1 ? std::exp(-a[2] * x) : k == 2 ? -a[1] * x * std::exp(-a[2] * x) : 1;
      g += (pts.y[j] - f) * d;
      // The sum of |y·d| sets the size the gradient is measured against, so the bound of 1e-9 does
      // not depend on the data's scale.
      scale += std::fabs(pts.y[j] * d);
    }
    EXPECT_LT(std::fabs(g), 1e-9 * scale) << k;
  }
}

TEST_F(NonLinearFit, FixedParameterKeepsItsValue) {
  SetPoints(Grid(0, 8, 30), [](double x) { return 2 * std::exp(-0.5 * x) + 0.3; });
  Start({1, 1, 0.3});
  m.Pfix[2][3] = true;
  auto res = Fit("a*exp(-b*x)+c");
  ASSERT_TRUE(res.has_value()) << why;
  EXPECT_EQ(res->a[3], 0.3);
  EXPECT_NEAR(res->a[1], 2, 1e-8);
  EXPECT_NEAR(res->a[2], 0.5, 1e-8);
  EXPECT_TRUE(std::isnan(res->errors[3]));  // a fixed parameter has no error
  EXPECT_FALSE(std::isnan(res->errors[1]));

  // Swaps which parameter is held, checking that b keeps its new start of 0.7.
  m.Pfix[2][3] = false;
  m.Pfix[2][2] = true;
  Start({1, 0.7, 0});
  res = Fit("a*exp(-b*x)+c");
  ASSERT_TRUE(res.has_value()) << why;
  EXPECT_EQ(res->a[2], 0.7);
}

TEST_F(NonLinearFit, IterationLimitStopsAfterAboutThatManyPasses) {
  SetPoints(Grid(0, 10, 50), [](double x) { return 2 * std::exp(-0.5 * x); });
  Start({1, 1});
  m.Precision[2] = 20;
  const auto res = Fit("a*exp(-b*x)");
  ASSERT_TRUE(res.has_value()) << why;
  // Three passes a step (two free parameters), the first beyond 20 ends it,
  // and the RMSE takes one more.
  EXPECT_EQ(res->passes, 22);
  EXPECT_FALSE(res->converged);
  // The report ends with the pass count, so it must agree with passes.
  const std::string tail = "Iterated 22 times.";
  EXPECT_EQ(res->report.substr(res->report.size() - tail.size()), tail);
}

TEST_F(NonLinearFit, ReportCopyAndReplaceQuestions) {
  SetPoints(Grid(1, 5, 9), [](double x) { return 2 * std::exp(-0.5 * (x - 1)); });
  Start({1, 1, 0});
  m.Pfix[2][3] = true;  // c stays 0: not reported
  // Two Yes answers are queued: the first copies the report to the clipboard (msg[16]), the second
  // replaces the start values (msg[17]).
  ui.QueueAnswer(Answer::Yes);
  ui.QueueAnswer(Answer::Yes);
  const auto res = Fit("a*exp(-b*#)+c", -1e300, 1e300, "x-1");
  ASSERT_TRUE(res.has_value()) << why;
  const std::string expected = "y = a*exp(-b*#)+c\r\n( # = x-1 )\r\na = 2.0000000000\r\nb = 0.5000000000\r\n"
                               "RMSE = 0.0000000000\r\nIterated " +
                               std::to_string(res->passes) + " times.";
  EXPECT_EQ(res->report, expected);
  ASSERT_EQ(ui.Count("ask"), 2);
  EXPECT_EQ(ui.Log()[0].text, expected + "\r\n" + msg[16]);
  // The second question is third in the log, after the first question and the entry logged between
  // them.
  EXPECT_EQ(ui.Log()[2].text, msg[17]);
  EXPECT_EQ(ui.Clipboard(), expected);
  EXPECT_TRUE(res->replaced);
  EXPECT_EQ(m.p[2][1], res->a[1]);
  EXPECT_EQ(m.p[2][2], res->a[2]);
}

// No answer is queued, so both questions get No. The fit still reports a = 3, but neither m.p nor
// the clipboard changes.
TEST_F(NonLinearFit, AnsweringNoKeepsTheInitialValues) {
  SetPoints(Grid(0, 4, 9), [](double x) { return 3 * x + 1; });
  Start({1, 1});
  const auto res = Fit("a*x+b");
  ASSERT_TRUE(res.has_value()) << why;
  EXPECT_NEAR(res->a[1], 3, 1e-9);
  EXPECT_FALSE(res->replaced);
  EXPECT_EQ(m.p[2][1], 1);
  EXPECT_EQ(m.p[2][2], 1);
  EXPECT_EQ(ui.Count("clipboard"), 0);
}

TEST_F(NonLinearFit, PointsOutsideTheRangeAndMissingPointsAreLeftOut) {
  // The points at x = 40 and x = -7 lie outside 0..10 and carry y = 1e6, which would ruin the line
  // if they were used. The point at x = MissingValue is dropped too.
  SetPoints({0, 1, MissingValue, 2, 3, 40, -7, 2.5}, [](double x) { return x > 10 || x < 0 ? 1e6 : 2 * x + 1; });
  // Blanks the y of the eighth point (x = 2.5), which leaves x = 0, 1, 2, 3: the 4 points
  // expected.
  m.GY[1][8] = MissingValue;
  Start({1, 1});
  const auto res = Fit("a*x+b", 0, 10);
  ASSERT_TRUE(res.has_value()) << why;
  EXPECT_EQ(res->points, 4);
  EXPECT_NEAR(res->a[1], 2, 1e-9);
  EXPECT_NEAR(res->a[2], 1, 1e-9);
}

TEST_F(NonLinearFit, UsesEveryPointOfALargeSeries) {
  // The first 2000 points say a = 2, the rest a = 3; with b fixed the least
  // squares a is a ratio of sums over every point.
  const auto xs = Grid(0, 5, 5000);
  // The y values are written afterwards so that the sums for the exact answer can be gathered over
  // the same stored x.
  SetPoints(xs, [](double) { return 0; });
  double num = 0, den = 0;
  for (int k = 1; k <= 5000; ++k) {
    const double e = std::exp(-0.5 * m.GX[1][k]);
    // With b fixed at 0.5 the model is linear in a, so the least-squares a is Σ y·e / Σ e².
    m.GY[1][k] = (k <= 2000 ? 2 : 3) * e;
    num += m.GY[1][k] * e;
    den += e * e;
  }
  Start({1, 0.5});
  m.Pfix[2][2] = true;
  const auto res = Fit("a*exp(-b*x)");
  ASSERT_TRUE(res.has_value()) << why;
  EXPECT_EQ(res->points, 5000);
  EXPECT_NEAR(res->a[1], num / den, 1e-12);
}

TEST_F(NonLinearFit, ZeroMeanDataWithAnUnmovedModelValue) {
  // y = 3x on a symmetric grid: the mean is 0 and at x = 0 a does not move
  // the model.
  SetPoints({-2, -1, 0, 1, 2}, [](double x) { return 3 * x; });
  Start({1});
  const auto res = Fit("a*x");
  ASSERT_TRUE(res.has_value()) << why;
  EXPECT_NEAR(res->a[1], 3, 1e-9);
}

TEST_F(NonLinearFit, ParameterWithoutInfluenceGivesTheSingularMatrixMessageAndTheFitGoesOn) {
  SetPoints(Grid(0, 4, 9), [](double x) { return 2 * x; });
  Start({1, 5});
  // The 0*b term gives b a zero derivative, which makes the matrix singular. The message is told,
  // yet a still fits and b keeps its start of 5.
  const auto res = Fit("a*x+0*b");
  ASSERT_TRUE(res.has_value()) << why;
  int singular = 0;
  for (const auto& r : ui.Log()) singular += r.kind == "tell" && r.text == kSingularMatrixMessage;
  EXPECT_GE(singular, 1);
  EXPECT_NEAR(res->a[1], 2, 1e-9);
  EXPECT_EQ(res->a[2], 5);
}

TEST_F(NonLinearFit, FitsThatCannotRunAreRefusedWithoutChanges) {
  struct Case {
    std::vector<double> xs;
    bool fixAll;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3}, true, FitNoFreeParameterMessage()},
      {{}, false, FitNoPointInRangeMessage(1, 0, 10)},
      {{20, 30}, false, FitNoPointInRangeMessage(1, 0, 10)},
      {{1}, false, FitTooFewPointsMessage(1, 2)},
      {{2, 2, 2}, false, FitAllXEqualMessage()},
  };
  // The fixture is reset for each case so that earlier points and flags do not leak into the next
  // one.
  for (const Case& c : cases) {
    SetUp();
    SetPoints(c.xs, [](double x) { return x; });
    Start({4, 5});
    // Only the first case fixes both parameters, leaving none free. The others are refused for
    // their data within the range 0..10.
    m.Pfix[2][1] = m.Pfix[2][2] = c.fixAll;
    ScriptedQuestions q;
    EXPECT_FALSE(NonLinearFitting(m, 2, "a*x+b", "", 0, 10, q, msg, &why).has_value());
    ASSERT_EQ(q.Count("tell"), 1) << c.message;
    EXPECT_EQ(q.Log()[0].text, c.message);
    EXPECT_EQ(why, c.message);
    EXPECT_EQ(q.Count("ask"), 0);
    EXPECT_EQ(m.p[2][1], 4);
    EXPECT_EQ(m.p[2][2], 5);
  }
}

TEST_F(NonLinearFit, PointWhereTheExactSlopeIsInfiniteTakesADifference) {
  // At x = b the slope of sqrt(x - b) in b is infinite: the fit goes on with
  // a difference there and comes close to the exact data's a and b, which
  // lie at the edge of where the formula can be evaluated.
  SetPoints(Grid(1, 5, 17), [](double x) { return 2 * std::sqrt(x - 1); });
  Start({1, 1});
  const auto res = Fit("a*sqrt(x-b)");
  ASSERT_TRUE(res.has_value()) << why;
  EXPECT_NEAR(res->a[1], 2, 1e-6);
  EXPECT_NEAR(res->a[2], 1, 1e-6);
  // No tell at all means the infinite slope at x = 1 raised no singular-matrix message.
  EXPECT_EQ(ui.Count("tell"), 0);
}

TEST_F(NonLinearFit, EvaluationFailureEndsTheFitWithoutChanges) {
  // ln cannot be evaluated at the first point, x = -1, so the fit ends with no result and a keeps
  // its start of 1.
  SetPoints({-1, 1, 2, 3}, [](double x) { return x; });
  Start({1});
  EXPECT_FALSE(Fit("a*ln(x)").has_value());
  EXPECT_EQ(why, FitEvaluationFailedMessage(-1));
  EXPECT_EQ(ui.Count("ask"), 0);
  EXPECT_EQ(m.p[2][1], 1);
}

TEST_F(NonLinearFit, FormulaThatDoesNotCompileOffersTheSyntaxHelp) {
  SetPoints({1, 2, 3}, [](double x) { return x; });
  Start({4});
  // The Yes accepts the syntax help offered by msg[21], which then arrives as the one tell.
  ui.QueueAnswer(Answer::Yes);
  EXPECT_FALSE(Fit("a*x+").has_value());
  ASSERT_EQ(ui.Count("ask"), 1);
  EXPECT_EQ(ui.Log()[0].text, msg[21]);
  EXPECT_EQ(ui.Count("tell"), 1);  // the syntax help
  EXPECT_EQ(m.p[2][1], 4);
  EXPECT_NE(why, "");
}

TEST(MarquardtThreads, TwoThreadsGiveTheSameBitsAsOne) {
  FitPoints pts;
  // There are 30001 points, so the data can be split between threads. The sin(1e3·x²) ripple keeps
  // the residuals from vanishing.
  for (int j = 0; j < 30001; ++j) {
    const double x = j * 1e-3;
    pts.x.push_back(x);
    pts.y.push_back(2 * std::exp(-0.5 * x) + 0.3 + 0.01 * std::sin(1e3 * x * x));
  }
  ScriptedQuestions ui;
  const CurveDialogMessages msg;
  std::vector<FitVector> results;
  std::vector<double> sums;
  std::vector<int> passes;
  // The same fit is run once on one thread and once with two allowed. EXPECT_EQ below demands
  // identical bits, not just close values.
  for (bool two : {false, true}) {
    TMarquadt fit("a*exp(-b*x)+c", "()", ui, msg);
    fit.AllowTwoThreads = two;
    fit.SetFixed({});
    fit.SetData(pts);
    FitVector a{};
    a[1] = 1, a[2] = 1, a[3] = 0;
    fit.Optimize(a, 1000);
    results.push_back(a);
    sums.push_back(fit.ObjFunc);
    passes.push_back(fit.numRMSEcall);
  }
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(results[0][k], results[1][k]) << k;
  EXPECT_EQ(sums[0], sums[1]);
  EXPECT_EQ(passes[0], passes[1]);
  EXPECT_NEAR(results[0][2], 0.5, 1e-3);
}

TEST(GaussJordan, SolvesAndInvertsWithFullPivoting) {
  FitMatrix a{};
  FitVector b{};
  // The zero in the first pivot position forces a row exchange, or the elimination would divide by
  // zero.
  const double m[3][3] = {{0, 2, 1}, {1, 1, 0}, {3, 0, 1}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a[r + 1][c + 1] = m[r][c];
  b[1] = 5, b[2] = 3, b[3] = 6;
  const FitMatrix original = a;
  const FitVector rhs = b;
  // gaussj leaves the solution in b and the inverse in a. Both are checked against copies of the
  // originals.
  ASSERT_TRUE(gaussj(a, b, 3));
  for (int r = 1; r <= 3; ++r) {
    double s = 0;
    for (int c = 1; c <= 3; ++c) s += original[r][c] * b[c];
    EXPECT_NEAR(s, rhs[r], 1e-12);
    for (int c = 1; c <= 3; ++c) {
      double identity = 0;
      for (int k = 1; k <= 3; ++k) identity += original[r][k] * a[k][c];
      EXPECT_NEAR(identity, r == c ? 1 : 0, 1e-12);
    }
  }
  FitMatrix singular{};
  // The second row is twice the first, so the matrix has rank 1 and gaussj must report failure.
  singular[1][1] = 1, singular[1][2] = 2, singular[2][1] = 2, singular[2][2] = 4;
  FitVector v{};
  EXPECT_FALSE(gaussj(singular, v, 2));
}

}  // namespace
