/*
 * Tests RunValueLookup, which asks for an x or y and takes a series, asking only when there are
 * several. It interpolates the other coordinate between neighbouring points and reports it in a
 * Yes/No question. Yes adds a legend with the value and, when there is room, two dashed arrows
 * between the axes and the point. The Lookup fixture queues one typed input and one answer per
 * run, and Reported cuts the question off the logged report. LookUpValue, the interpolation
 * itself, is also checked directly.
 */
#include "maths/ValueLookup.h"

#include <gtest/gtest.h>

#include "maths/Interpolation.h"
#include "model/TextFields.h"
#include "tests/tools/SeriesFixture.h"

namespace {

const std::string kQuestion = "   Do you want the legend and arrow?";

class Lookup : public SeriesFixture {
 protected:
  // A std::nullopt input stands for a cancelled prompt, as the second test uses it.
  bool Run(LookupKind kind, std::optional<std::string> input, Answer answer = Answer::No) {
    ui.QueueInput(std::move(input));
    ui.QueueAnswer(answer);
    return RunValueLookup(m, kind, ui, msg);
  }
  // The reported result, without the question that follows it.
  std::string Reported() const {
    const auto asked = Logged("ask");
    if (asked.empty()) return "";
    const std::string& text = asked.back();
    const auto q = text.find(kQuestion);
    // Without the question the whole text comes back marked, so a report that lacks it fails the
    // comparison instead of matching.
    return q == std::string::npos ? "(no question) " + text : text.substr(0, q);
  }
};

TEST_F(Lookup, ReportsTheInterpolatedValue) {
  const struct {
    Points pts;
    LookupKind kind;
    const char* input;
    bool logY;
    const char* reported;
  } cases[] = {
      {{{0, 0}, {1, 2}, {2, 4}}, LookupKind::YAtX, "0.5", false, "y = 1"},
      {{{0, 0}, {1, 2}, {2, 4}}, LookupKind::XAtY, "3", false, "x = 1.5"},
      {{{0, 0}, {1, 1}, {2, 0}}, LookupKind::XAtY, "0.5", false, "x = 0.5"},  // the first crossing only
      {{{0, 0}, {1, 2}, {2, 4}}, LookupKind::YAtX, "1", false, "y = 2"},      // exactly on a point
      {{{0, 0}, {1, 1}}, LookupKind::YAtX, "0.1", false, "y = 0.100000001490116"},  // the value as a 32-bit float
      {{{1, 1}, {2, 100}}, LookupKind::YAtX, "1.5", true, "y = 10"},
  };
  // On y = 2x, x = 0.5 gives 1 and y = 3 gives x = 1.5. On the tent only the rising crossing, x =
  // 0.5, is reported. 0.1 is held as a float and printed to 15 significant digits. With log y,
  // halfway between log10 1 = 0 and log10 100 = 2 is 1, so y = 10.
  for (const auto& c : cases) {
    // A fresh log per case keeps Reported and back() on this case's records only.
    ui = ScriptedQuestions();
    SetSeries(1, c.pts);
    m.logarithm[AxisYl] = c.logY ? 1 : 0;
    EXPECT_FALSE(Run(c.kind, c.input));
    EXPECT_EQ(Reported(), c.reported) << c.input;
    EXPECT_EQ(ui.Log().back().caption, "You can select the number with mouse and can copy it. [YesNo]");
  }
  // The typed value is kept in QueryValue as a float, here the last case's 1.5.
  EXPECT_EQ(m.QueryValue, 1.5f);
}

TEST_F(Lookup, AsksWithItsPromptsAndOffersTheLastValue) {
  SetSeries(1, {{0, 0}, {10, 10}});
  m.QueryValue = 2.5f;
  Run(LookupKind::YAtX, std::nullopt);  // cancelled
  ui = ScriptedQuestions();
  // No input is queued, so the offered QueryValue of 2.5 is taken, and on y = x that gives y =
  // 2.5.
  RunValueLookup(m, LookupKind::YAtX, ui, msg);  // no typed text: the default stands
  EXPECT_EQ(Reported(), "y = 2.5");
  EXPECT_EQ(Logged("input"), std::vector<std::string>{"            X = "});
  ui = ScriptedQuestions();
  Run(LookupKind::XAtY, "4");
  EXPECT_EQ(Logged("input"), std::vector<std::string>{"            Y = "});
  EXPECT_EQ(ui.Log().front().caption, "Quillplot");
}

TEST_F(Lookup, TheDecimalSeparatorIsTheLocales) {
  SetSeries(1, {{0, 0}, {1, 2}, {2, 4}});
  SetDecimalSeparator(',');
  Run(LookupKind::YAtX, "0,5");
  // The report is captured before the separator goes back to '.', so later tests parse with a
  // point whatever the result.
  const std::string reported = Reported();
  SetDecimalSeparator('.');
  EXPECT_EQ(reported, "y = 1");
}

TEST_F(Lookup, TextThatIsNoNumberEndsTheCommand) {
  SetSeries(1, {{0, 0}, {1, 1}});
  const struct {
    const char* input;
    const char* told;
  } cases[] = {
      {"abc", "'abc' is not a valid floating point value"},
      {"1e40", "The value 1e40 is out of range."},
  };
  // Text that does not parse, or that lies outside the float range as 1e40 does, is told and ends
  // the command before any report, and QueryValue stays at 1.0f.
  for (const auto& c : cases) {
    ui = ScriptedQuestions();
    EXPECT_FALSE(Run(LookupKind::YAtX, c.input));
    EXPECT_EQ(Logged("tell"), std::vector<std::string>{c.told});
    EXPECT_EQ(ui.Count("ask"), 0);
    EXPECT_EQ(m.QueryValue, 1.0f);
  }
}

TEST_F(Lookup, AValueOutsideTheSeriesShowsNothing) {
  SetSeries(1, {{0, 0}, {1, 1}});
  // 1.5 lies past the last x, so no pair brackets it and the command ends without a word.
  EXPECT_FALSE(Run(LookupKind::YAtX, "1.5"));
  EXPECT_EQ(ui.Count("ask"), 0);
  EXPECT_EQ(ui.Count("tell"), 0);
}

TEST_F(Lookup, OneSeriesIsTakenWithoutAsking) {
  SetSeries(1, {{0, 0}, {1, 1}});
  Run(LookupKind::YAtX, "0.5");
  EXPECT_EQ(ui.Count("pick"), 0);
  EXPECT_EQ(Reported(), "y = 0.5");
}

TEST_F(Lookup, SeveralSeriesArePicked) {
  SetSeries(1, {{0, 0}, {1, 1}});
  SetSeries(2, {{0, 0}, {1, 3}});
  // msg[57] is told before the pick, and row 1 selects series 2 (DS = 2), where 0.5 on the way to
  // y = 3 gives 1.5. With no pick queued the command ends before prompting.
  ui.QueuePick(1);
  Run(LookupKind::YAtX, "0.5");
  EXPECT_EQ(Logged("tell"), std::vector<std::string>{msg[57]});
  EXPECT_EQ(Reported(), "y = 1.5");
  EXPECT_EQ(m.DS, 2);

  ui = ScriptedQuestions();  // no row picked
  EXPECT_FALSE(Run(LookupKind::YAtX, "0.5"));
  EXPECT_EQ(ui.Count("input"), 0);
}

TEST_F(Lookup, FewerThanTwoPointsEndTheCommand) {
  SetSeries(1, {{0, 0}});
  // A one-point series is told about and the command ends before the prompt.
  EXPECT_FALSE(Run(LookupKind::YAtX, "0"));
  EXPECT_EQ(ui.Count("input"), 0);
  EXPECT_EQ(ui.Count("tell"), 1);
}

TEST_F(Lookup, ASplinedSeriesIsReadOffItsCurve) {
  SetSeries(1, {{0, 0}, {1, 1}, {2, 0}});
  m.Spline[1] = true;
  // Reading the splined series gives 0.6875, the spline's value at 0.5, rather than the 0.5 of the
  // straight segment.
  SetSplineCurves(m, ui, msg);
  Run(LookupKind::YAtX, "0.5");
  EXPECT_EQ(Reported(), "y = 0.6875");
}

TEST_F(Lookup, NoLeavesTheFigureUnchanged) {
  SetSeries(1, {{0, 0}, {1, 1}});
  EXPECT_FALSE(Run(LookupKind::YAtX, "0.5", Answer::No));
  EXPECT_EQ(m.NumLegend, 5);
  EXPECT_EQ(m.Legend[6], "");
  EXPECT_EQ(m.NumArrow, 0);
  EXPECT_FALSE(m.ActiveArrow[1]);
}

TEST_F(Lookup, YesAddsALegendWithFourDigits) {
  SetSeries(1, {{0, 0}, {2, 2.46912}});
  // 1 is halfway to 2, so y = 2.46912/2 = 1.23456. The legend keeps four significant digits,
  // 1.235, followed by a literal backslash-n.
  EXPECT_TRUE(Run(LookupKind::YAtX, "1", Answer::Yes));
  EXPECT_EQ(Reported(), "y = 1.23456");
  EXPECT_EQ(m.NumLegend, 6);
  EXPECT_EQ(m.Legend[6], "1.235\\n");
  EXPECT_EQ(m.lblMargin[6], 0);
  EXPECT_EQ(m.NumArrow, 2);
}

// Frame fractions fx = 0.2 (x = 1 of 0..5) and fy = 0.25 (y = 0.5 of 0..2);
// the frame is 400 x 300 pixels at 4 pixels per mm.
TEST_F(Lookup, YesAddsTwoDashedArrowsFromAxisToAxis) {
  const struct {
    LookupKind kind;
    bool bottomLeft;
    float a1[4], a2[4];
    float xshift, yshift;
    const char* legend;
  } cases[] = {
      {LookupKind::YAtX, true, {0.2f, 0, 0.2f, 0.25f}, {0.2f, 0.25f, 0, 0.25f}, -50, 18.75f, "0.5\\n"},
      {LookupKind::YAtX, false, {0.2f, 1, 0.2f, 0.25f}, {0.2f, 0.25f, 1, 0.25f}, 38.75f, 18.75f, "0.5\\n"},
      {LookupKind::XAtY, true, {0, 0.25f, 0.2f, 0.25f}, {0.2f, 0.25f, 0.2f, 0}, -30, 37.5f, "1\\n"},
      {LookupKind::XAtY, false, {1, 0.25f, 0.2f, 0.25f}, {0.2f, 0.25f, 0.2f, 1}, -30, -35, "1\\n"},
  };
  // For y at x = 1 on the segment to (2, 1) the point is (0.2, 0.25). The headless first arrow
  // runs from the bottom (0) or top (1) axis to the point, and the second, with a 3-long head,
  // runs on to the left (0) or right (1) axis. For x at y = 0.5 the first arrow comes from the y
  // axis and the second goes to the x axis.
  for (const auto& c : cases) {
    // The model is rebuilt each pass, so the legend and the arrows start again at slot 6 and arrow
    // 1.
    m = FigureModel();
    m.SetInitialParameters();
    m.NumLegend = 5;
    for (int a : {AxisXb, AxisXt}) m.Gmax[a] = 5;
    for (int a : {AxisYl, AxisYr}) m.Gmax[a] = 2;
    m.GSwidth = 400;
    m.GSheight = 300;
    m.asc = 4;
    SetSeries(1, {{0, 0}, {2, 1}});
    m.Xb[1] = c.bottomLeft ? 1 : 0;
    m.Xt[1] = c.bottomLeft ? 0 : 1;
    m.Yl[1] = c.bottomLeft ? 2 : 0;
    m.Yr[1] = c.bottomLeft ? 0 : 2;
    ASSERT_TRUE(Run(c.kind, c.kind == LookupKind::YAtX ? "1" : "0.5", Answer::Yes));
    ASSERT_EQ(m.NumArrow, 2);
    EXPECT_EQ(m.NA, 2);
    const float* ends[3] = {nullptr, c.a1, c.a2};
    for (int k = 1; k <= 2; ++k) {
      EXPECT_FLOAT_EQ(m.ArrowStart[k][1], ends[k][0]) << k;
      EXPECT_FLOAT_EQ(m.ArrowStart[k][2], ends[k][1]) << k;
      EXPECT_FLOAT_EQ(m.ArrowDestination[k][1], ends[k][2]) << k;
      EXPECT_FLOAT_EQ(m.ArrowDestination[k][2], ends[k][3]) << k;
      EXPECT_TRUE(m.ActiveArrow[k]);
      EXPECT_EQ(m.ALstyle[k], 2);
      EXPECT_EQ(m.AHangle[k], 12);
      EXPECT_FLOAT_EQ(m.ALwidth[k], 0.2f);
      EXPECT_EQ(m.AHpaint[k], 1);
    }
    EXPECT_EQ(m.AHlength[1], 0.0f);
    EXPECT_EQ(m.AHlength[2], 3.0f);
    EXPECT_FLOAT_EQ(m.LegendXshift[6], c.xshift);
    EXPECT_FLOAT_EQ(m.LegendYshift[6], c.yshift);
    EXPECT_EQ(m.Legend[6], c.legend);
  }
}

TEST_F(Lookup, LogarithmicAxesPlaceTheArrowsInLogUnits) {
  m.logarithm[AxisXb] = 1;
  m.Gmin[AxisXb] = 1;
  m.Gmax[AxisXb] = 100;
  SetSeries(1, {{1, 0}, {100, 9.9}});
  ASSERT_TRUE(Run(LookupKind::YAtX, "10", Answer::Yes));
  // The reported y is linear in x: (10 − 1)/(100 − 1)·9.9 = 0.9. The arrow uses log units: log10
  // 10 / log10 100 = 0.5 across, and 0.9 of the fixture's 0..10 y range gives 0.09.
  EXPECT_EQ(Reported(), "y = 0.9");
  EXPECT_FLOAT_EQ(m.ArrowStart[1][1], 0.5f);
  EXPECT_FLOAT_EQ(m.ArrowDestination[1][2], 0.09f);
}

TEST_F(Lookup, BeforeAnyDrawingTheLegendIsNotShifted) {
  SetSeries(1, {{0, 0}, {1, 1}});
  m.LegendXshift[6] = 7;
  m.LegendYshift[6] = 7;
  // The frame size is never set here, and Yes still adds both arrows but zeroes the legend shifts.
  ASSERT_TRUE(Run(LookupKind::YAtX, "0.5", Answer::Yes));
  EXPECT_EQ(m.NumArrow, 2);
  EXPECT_EQ(m.LegendXshift[6], 0);
  EXPECT_EQ(m.LegendYshift[6], 0);
}

TEST_F(Lookup, EighteenArrowsGetTheLegendAlone) {
  SetSeries(1, {{0, 0}, {1, 1}});
  m.NumArrow = 18;
  m.asc = 4;
  m.GSwidth = 400;
  m.LegendXshift[6] = 7;
  // With 18 arrows already present, Yes adds the legend but no arrows, and the legend's earlier
  // shift of 7 is kept.
  ASSERT_TRUE(Run(LookupKind::YAtX, "0.5", Answer::Yes));
  EXPECT_EQ(m.NumLegend, 6);
  EXPECT_EQ(m.Legend[6], "0.5\\n");
  EXPECT_EQ(m.NumArrow, 18);
  EXPECT_FALSE(m.ActiveArrow[19]);
  EXPECT_EQ(m.LegendXshift[6], 7);
}

TEST_F(Lookup, NoLegendSlotLeftAddsNothing) {
  SetSeries(1, {{0, 0}, {1, 1}});
  m.NumLegend = NL;
  m.Legend[NL] = "last";
  // Every legend slot up to NL is in use, so a message is told, nothing is added and the run
  // returns false.
  EXPECT_FALSE(Run(LookupKind::YAtX, "0.5", Answer::Yes));
  EXPECT_EQ(m.NumLegend, NL);
  EXPECT_EQ(m.Legend[NL], "last");
  EXPECT_EQ(m.NumArrow, 0);
  EXPECT_EQ(ui.Count("tell"), 1);
}

TEST(LookUpValue, SkipsPairsThatCannotBeInterpolated) {
  FigureModel m;
  m.SetInitialParameters();
  const Points pts = {{1, 0}, {1, 5}, {2, MissingValue}, {3, 3}, {4, 4}};
  // The point arrays are indexed from 1, so they are sized first and filled from pts[j − 1].
  m.ResizePoints(1, 5);
  m.NumData[1] = 5;
  for (int j = 1; j <= 5; ++j) {
    m.GX[1][j] = pts[j - 1].first;
    m.GY[1][j] = pts[j - 1].second;
  }
  // x = 1 matches both points of the vertical step, and the first of them, with y = 0, is the one
  // reported.
  EXPECT_EQ(LookUpValue(m, 1, LookupKind::YAtX, 1), 0);  // a vertical step reports its first point
  EXPECT_EQ(LookUpValue(m, 1, LookupKind::YAtX, 2.5), std::nullopt);  // both pairs hold the missing y
  // Between (3, 3) and (4, 4), x = 3.5 lies halfway, which gives 3.5.
  EXPECT_EQ(LookUpValue(m, 1, LookupKind::YAtX, 3.5), 3.5);
  m.logarithm[AxisYl] = 1;
  EXPECT_EQ(LookUpValue(m, 1, LookupKind::YAtX, 1), std::nullopt);  // y = 0 has no logarithm
}

}  // namespace
