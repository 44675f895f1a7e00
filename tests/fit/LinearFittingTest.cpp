#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "maths/CurveDialogMessages.h"
#include "maths/CurvePoints.h"
#include "maths/LinearFitting.h"
#include "model/FigureModel.h"
#include "model/UserQuestions.h"
#include "tests/support/FigureSetup.h"

namespace {

// A figure with the data in series 1 and the regression curve in slot 2.
class LinearFit : public testing::Test {
 protected:
  void SetUp() override {
    m.SetInitialParameters();
    m.NumDataSeries = 2;
    m.ObjDataSeries[2] = 1;
    m.CurveMode[2] = 1;
    m.DataSeries[2] = "before";
    m.p[2][1] = 11;
    m.p[2][2] = 12;
  }
  void SetPoints(const std::vector<std::pair<double, double>>& pts) { SetSeriesPoints(m, 1, pts); }
  std::optional<LinearFitResult> Fit(int form, double from = -1e300, double to = 1e300) {
    xmin = from;
    return LinearFitting(m, 2, form, xmin, to, ui, msg, &why);
  }
  void ExpectUnchanged() {
    EXPECT_EQ(m.DataSeries[2], "before");
    EXPECT_EQ(m.p[2][1], 11);
    EXPECT_EQ(m.p[2][2], 12);
  }

  FigureModel m;
  ScriptedQuestions ui;
  CurveDialogMessages msg;
  std::string why;
  double xmin = 0;
};

struct FormCase {
  int form;
  std::vector<std::pair<double, double>> points;
  double a, b;
};

TEST_F(LinearFit, EachFormRecoversItsParametersAndStoresThem) {
  const double e = std::exp(1.0);
  const std::vector<FormCase> cases = {
      {0, {{1, 3}, {2, 5}, {3, 7}}, 2, 1},
      {1, {{1, e}, {2, e * e}}, 1, 0},
      {2, {{1, 1}, {2, 3 * std::log(2.0) + 1}, {4, 3 * std::log(4.0) + 1}}, 3, 1},
      {3, {{1, 2}, {2, 8}, {4, 32}}, 2, 2},
      {4, {{1, 3}, {2, 2}, {4, 1.5}}, 2, 1},
      {5, {{1, 3}, {4, 5}, {9, 7}}, 2, 1},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.form);
    SetPoints(c.points);
    const auto res = Fit(c.form);
    ASSERT_TRUE(res.has_value()) << why;
    EXPECT_NEAR(res->a, c.a, 1e-12);
    EXPECT_NEAR(res->b, c.b, 1e-12);
    EXPECT_NEAR(res->r, 1, 1e-12);
    EXPECT_EQ(m.DataSeries[2], LinearFormText(c.form));
    EXPECT_EQ(m.ReadEnd[2], c.form);
    EXPECT_EQ(m.p[2][1], res->a);
    EXPECT_EQ(m.p[2][2], res->b);
  }
}

TEST_F(LinearFit, ReportIsOfferedForTheClipboard) {
  SetPoints({{1, 3}, {2, 5}, {3, 7}});
  ui.QueueAnswer(Answer::Yes);
  const auto res = Fit(0);
  ASSERT_TRUE(res.has_value());
  EXPECT_EQ(res->report, "y = a * x + b\r\na = 2.0000000000\r\nb = 1.0000000000\r\nr =  1.0000000000\r\n");
  ASSERT_EQ(ui.Count("ask"), 1);
  EXPECT_EQ(ui.Log()[0].text, res->report + "\r\n" + msg[16]);
  EXPECT_EQ(ui.Clipboard(), res->report);

  ScriptedQuestions no;  // the default answer No leaves the clipboard alone
  double from = 0;
  ASSERT_TRUE(LinearFitting(m, 2, 0, from, 10, no, msg).has_value());
  EXPECT_EQ(no.Count("clipboard"), 0);
}

struct DomainCase {
  int form;
  std::pair<double, double> bad;
  int message;
};

TEST_F(LinearFit, PointOutsideTheFormsDomainStopsWithItsMessage) {
  const std::vector<DomainCase> cases = {
      {2, {0, 1}, 8}, {3, {-1, 1}, 8}, {5, {0, 1}, 8}, {4, {0, 1}, 9}, {1, {1, 0}, 10}, {3, {1, -2}, 10},
  };
  for (const DomainCase& c : cases) {
    SCOPED_TRACE(c.form);
    SetUp();
    SetPoints({{1, 1}, c.bad, {2, 2}});
    ScriptedQuestions q;
    double from = -5;
    EXPECT_FALSE(LinearFitting(m, 2, c.form, from, 5, q, msg).has_value());
    ASSERT_EQ(q.Count("tell"), 1);
    EXPECT_EQ(q.Log()[0].text, msg[c.message]);
    // The chosen form stays selected; the parameters and the range do not move.
    EXPECT_EQ(m.DataSeries[2], LinearFormText(c.form));
    EXPECT_EQ(m.ReadEnd[2], c.form);
    EXPECT_EQ(m.p[2][1], 11);
    EXPECT_EQ(from, -5);
  }
}

TEST_F(LinearFit, PointsOutsideTheRangeAndMissingPointsAreLeftOut) {
  SetPoints({{1, 3},
             {MissingValue, MissingValue},
             {2, 5},
             {-4, 100},
             {2.5, MissingValue},  // a formula curve's point it could not compute
             {3, 7},
             {50, -9}});
  const auto res = Fit(0, 0, 10);
  ASSERT_TRUE(res.has_value());
  EXPECT_EQ(res->points, 3);
  EXPECT_NEAR(res->a, 2, 1e-12);
  EXPECT_NEAR(res->b, 1, 1e-12);
}

TEST_F(LinearFit, PowerAndReciprocalFormsStartTheCurveRightOfZero) {
  SetPoints({{1, 2}, {2, 8}, {4, 32}});
  for (int form : {0, 3, 4}) {
    Fit(form, 0);
    EXPECT_EQ(xmin, form == 0 ? 0 : 1e-6) << form;
  }
  Fit(3, 0.5);
  EXPECT_EQ(xmin, 0.5);
}

// The curve is made again from the slot's stored range whenever the figure
// is read or its data reloaded: that range must be the one the fit drew
// from, or a curve on a logarithmic axis would start at x = 0 and vanish.
TEST_F(LinearFit, RaisedLowerLimitIsStoredForTheCurveMadeAgain) {
  SetPoints({{1, 2}, {2, 8}, {4, 32}});
  m.logarithm[AxisXb] = 1;
  m.Gmin[AxisXb] = 1e-6;
  m.Gmax[AxisXb] = 10;
  m.Xb[2] = 1;
  m.Yl[2] = 1;
  m.Precision[2] = 100;
  for (int form : {3, 4}) {
    SCOPED_TRACE(form);
    m.CXmin[2] = "0";
    m.CXmax[2] = "10";
    ASSERT_TRUE(Fit(form, 0, 10).has_value()) << why;
    EXPECT_EQ(xmin, 1e-6);
    CurveGenerator again;
    ASSERT_TRUE(again.RegenerateCurve(m, 2, ui));
    EXPECT_EQ(again.C_Xmin, 1e-6);
    ASSERT_EQ(m.NumData[2], 100);
    EXPECT_EQ(m.GX[2][1], 1e-6);
    EXPECT_EQ(m.GX[2][100], 10);
  }
  // A lower limit the fit did not raise stays as it was typed.
  m.CXmin[2] = "0";
  ASSERT_TRUE(Fit(0, 0, 10).has_value());
  EXPECT_EQ(m.CXmin[2], "0");
}

TEST_F(LinearFit, UsesEveryPointOfALargeSeries) {
  // The first 1001 points lie on y = x, the rest on y = 3x: the fit must see
  // all of them to give the slope of the whole cloud.
  const int n = 100000;
  std::vector<std::pair<double, double>> pts;
  long double sx = 0, sy = 0;
  for (int k = 1; k <= n; ++k) {
    const double x = k * 0.001;
    const double y = k <= 1001 ? x : 3 * x;
    pts.emplace_back(x, y);
    sx += x;
    sy += y;
  }
  long double sxy = 0, sxx = 0;
  for (const auto& [x, y] : pts) {
    sxy += (x - sx / n) * (y - sy / n);
    sxx += (x - sx / n) * (x - sx / n);
  }
  SetPoints(pts);
  const auto res = Fit(0);
  ASSERT_TRUE(res.has_value());
  EXPECT_EQ(res->points, n);
  EXPECT_NEAR(res->a, static_cast<double>(sxy / sxx), 1e-9);
}

TEST_F(LinearFit, DataThatCannotDecideALineIsRefusedWithoutChanges) {
  struct Case {
    std::vector<std::pair<double, double>> points;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, FitNoPointInRangeMessage(1, 0, 10)},
      {{{20, 1}, {30, 2}}, FitNoPointInRangeMessage(1, 0, 10)},
      {{{1, 1}}, FitTooFewPointsMessage(1, 2)},
      {{{2, 1}, {2, 5}, {2, 7}}, FitAllXEqualMessage()},
  };
  for (const Case& c : cases) {
    SetUp();
    SetPoints(c.points);
    ScriptedQuestions q;
    double from = 0;
    EXPECT_FALSE(LinearFitting(m, 2, 0, from, 10, q, msg, &why).has_value());
    ASSERT_EQ(q.Count("tell"), 1);
    EXPECT_EQ(q.Log()[0].text, c.message);
    EXPECT_EQ(why, c.message);
    EXPECT_EQ(q.Count("ask"), 0);
    ExpectUnchanged();
  }
}

TEST_F(LinearFit, MissingTargetIsRefused) {
  SetPoints({{1, 1}, {2, 2}});
  for (int target : {0, 2, 7}) {
    m.ObjDataSeries[2] = target;
    EXPECT_FALSE(Fit(0).has_value());
    EXPECT_EQ(why, FitTargetMissingMessage(target));
    ExpectUnchanged();
  }
}

// Equal y-values leave r undefined: the fit is shown, flat, and the report
// says why r has no value instead of "NAN" or a number made of rounding noise.
TEST_F(LinearFit, HorizontalDataHaveNoCorrelationCoefficient) {
  const struct {
    int form;
    std::vector<std::pair<double, double>> points;
    double a, b;
  } cases[] = {
      {0, {{1, 4}, {2, 4}, {3, 4}}, 0, 4},
      {0, {{0.1, 0.1}, {0.2, 0.1}, {0.7, 0.1}}, 0, 0.1},
      {1, {{1, 2}, {2, 2}, {5, 2}}, 0, std::log(2.0)},
      {3, {{1, 0.3}, {2, 0.3}, {4, 0.3}}, 0.3, 0},
      {5, {{1, -1.7}, {4, -1.7}, {9, -1.7}}, 0, -1.7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    SetPoints(c.points);
    const auto res = Fit(c.form);
    ASSERT_TRUE(res.has_value()) << why;
    EXPECT_NEAR(res->a, c.a, 1e-15);
    EXPECT_NEAR(res->b, c.b, 1e-15);
    EXPECT_TRUE(std::isnan(res->r));
    EXPECT_NE(res->report.find("\r\nr = undefined (all y-values are equal)\r\n"), std::string::npos) << res->report;
  }
}

// The r line is a message of the dialog's table, so a language file replaces it.
TEST_F(LinearFit, UndefinedRSpeaksTheTableLanguage) {
  msg.Msg[22] = "nicht definiert";
  SetPoints({{1, 4}, {2, 4}, {3, 4}});
  const auto res = Fit(0);
  ASSERT_TRUE(res.has_value());
  EXPECT_EQ(res->report, "y = a * x + b\r\na = 0.0000000000\r\nb = 4.0000000000\r\nr = nicht definiert\r\n");
}

}  // namespace
