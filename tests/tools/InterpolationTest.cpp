/*
 * Checks the natural cubic spline on hand-worked knots, and the spline curves that SetSplineCurves
 * adds to a figure. Knots loads a spline and solves for its second derivatives, and the
 * SplineCurves fixture builds every curve from the figure's Spline flags. The tests expect each
 * curve to land in a new slot after the stored series, to hold 200 points evenly spaced from just
 * past the first key up to the last, and to copy its series' line settings. The key is whichever
 * of x and y is monotonic, and the lower column decides when both are.
 */
#include "maths/Interpolation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/SeriesFixture.h"

namespace {

// Knots go in from index 0 in the given order, and the second derivatives are solved only after
// all of them are stored, so the returned spline is ready for Value.
TCubicSplineInterpolation Knots(const Points& pts) {
  TCubicSplineInterpolation s;
  for (std::size_t k = 0; k < pts.size(); ++k) {
    s.x[k] = pts[k].first;
    s.y[k] = pts[k].second;
  }
  s.GetSecondDerivatives(static_cast<int>(pts.size()));
  return s;
}

TEST(CubicSpline, ThreeKnotsAreSymmetricWithNaturalEnds) {
  auto s = Knots({{0, 0}, {1, 1}, {2, 0}});
  EXPECT_EQ(s.ydd[0], 0);
  EXPECT_EQ(s.ydd[2], 0);
  // Both end derivatives are 0 and the spacing is 1, so the middle equation 4·M1 = 6·(0 − 2·1 + 0)
  // gives M1 = −3.
  EXPECT_DOUBLE_EQ(s.ydd[1], -3);
  EXPECT_DOUBLE_EQ(s.Value(1), 1);
  // At x = 0.5 both weights are 0.5: 0.5·0 + 0.5·1, plus (0.125 − 0.5)·(−3)/6 = 0.1875, gives
  // 0.6875.
  EXPECT_DOUBLE_EQ(s.Value(0.5), 0.6875);
  EXPECT_DOUBLE_EQ(s.Value(1.5), 0.6875);
  EXPECT_NEAR(s.Value(0.25), s.Value(1.75), 1e-12);
}

// The natural spline through the knots of y = x^3 at 0, 1, 2, 3, by hand:
// 4 M1 + M2 = 36 and M1 + 4 M2 = 72 give M1 = 4.8 and M2 = 16.8.
TEST(CubicSpline, CubicKnotsGiveTheHandComputedNaturalSpline) {
  auto s = Knots({{0, 0}, {1, 1}, {2, 8}, {3, 27}});
  EXPECT_NEAR(s.ydd[1], 4.8, 1e-12);
  EXPECT_NEAR(s.ydd[2], 16.8, 1e-12);
  const struct {
    double x, y;
  } cases[] = {{0, 0}, {0.5, 0.2}, {1, 1}, {1.5, 3.15}, {2, 8}, {2.5, 16.45}, {3, 27}};
  // At x = 1.5: 0.5·1 + 0.5·8 − 0.375·(4.8 + 16.8)/6 = 4.5 − 1.35 = 3.15. At x = 0.5: 0.5 −
  // 0.375·4.8/6 = 0.2.
  for (const auto& c : cases) EXPECT_NEAR(s.Value(c.x), c.y, 1e-12) << "x = " << c.x;
}

TEST(CubicSpline, TwoKnotsGiveAStraightLine) {
  // Two knots have no inner second derivative, so the curve is the chord, and halfway from 1 to 3
  // gives halfway from 2 to 6.
  auto s = Knots({{1, 2}, {3, 6}});
  EXPECT_DOUBLE_EQ(s.Value(2), 4);
  EXPECT_DOUBLE_EQ(s.Value(2.5), 5);
}

TEST(CubicSpline, PastTheLastKnotUsesTheLastInterval) {
  auto s = Knots({{0, 0}, {1, 1}, {2, 8}, {3, 27}});
  // A key a hair past the last knot is still evaluated on the final segment, so the value stays
  // within 1e-9 of 27.
  EXPECT_NEAR(s.Value(3 + 1e-12), 27, 1e-9);
  EXPECT_EQ(s.j, 3);
}

class SplineCurves : public SeriesFixture {
 protected:
  void Build() { SetSplineCurves(m, ui, msg); }
};

TEST_F(SplineCurves, SymmetricSeriesFillsItsSlotWith200Points) {
  // Slot 1 is the last stored series, so the curve of series 1 goes to slot 2.
  SetSeries(1, {{0, 0}, {1, 1}, {2, 0}});
  m.Spline[1] = true;
  m.LineStyle[1] = 3;
  m.LineColor[1] = 0x0000FF;
  m.Line_Width[1] = 0.7;
  m.MarkStyle[1] = 12;
  m.Spline[2] = true;  // left over from a series once stored in the slot
  Build();
  ASSERT_EQ(m.SplineDataSeries[1], 2);
  ASSERT_EQ(m.NumData[2], 200);
  // The first knot is not among the points; the last one is.
  EXPECT_DOUBLE_EQ(m.GX[2][1], 0.01);
  EXPECT_DOUBLE_EQ(m.GX[2][200], 2);
  // The step is (2 − 0)/200 = 0.01, so point 100 sits on the middle knot and points 50 and 150 (x
  // = 0.5 and 1.5) mirror each other.
  EXPECT_NEAR(m.GY[2][100], 1, 1e-12);
  EXPECT_NEAR(m.GY[2][50], m.GY[2][150], 1e-12);
  EXPECT_NEAR(m.GY[2][200], 0, 1e-12);
  EXPECT_EQ(m.LineStyle[2], 3);
  EXPECT_EQ(m.LineColor[2], 0x0000FF);
  EXPECT_EQ(m.Line_Width[2], 0.7);
  // Markers are not copied to the curve, and the stale Spline flag on the slot is cleared.
  EXPECT_EQ(m.MarkStyle[2], 0);
  EXPECT_FALSE(m.Spline[2]);
  EXPECT_TRUE(ui.Log().empty());
}

TEST_F(SplineCurves, MissingPointsAreLeftOut) {
  SetSeries(1, {{0, 0}, {MissingValue, MissingValue}, {1, 1}, {2, 0}});
  m.Spline[1] = true;
  Build();
  ASSERT_EQ(m.NumData[2], 200);
  EXPECT_NEAR(m.GY[2][100], 1, 1e-12);
  // The missing pair is dropped before fitting, which leaves the three knots of the first test, so
  // point 50 (x = 0.5) repeats 0.6875.
  EXPECT_NEAR(m.GY[2][50], 0.6875, 1e-12);
}

TEST_F(SplineCurves, XBackAndForthWithRisingYIsSplinedAsXOfY) {
  // x goes 0, 1, 0.5, 2 and turns back, while y rises, so y is the key with step 4/200 = 0.02.
  // Point 50 is y = 1 at x = 1, and point 100 is y = 2 at x = 0.5.
  SetSeries(1, {{0, 0}, {1, 1}, {0.5, 2}, {2, 4}});
  m.Spline[1] = true;
  Build();
  ASSERT_EQ(m.NumData[2], 200);
  // y is the key: evenly spaced up to the last y, x passes through the points.
  EXPECT_NEAR(m.GY[2][1], 0.02, 1e-12);
  EXPECT_DOUBLE_EQ(m.GY[2][200], 4);
  EXPECT_NEAR(m.GX[2][50], 1, 1e-9);
  EXPECT_NEAR(m.GX[2][100], 0.5, 1e-9);
  EXPECT_NEAR(m.GX[2][200], 2, 1e-9);
}

TEST_F(SplineCurves, BothMonotonicTakesTheKeyFromTheLowerColumn) {
  const struct {
    int xb, xt, yl, yr;
    bool keyIsX;
  } cases[] = {
      {1, 0, 2, 0, true},   // x from column 1, y from column 2
      {3, 0, 2, 0, false},  // x from column 3, y from column 2
      {0, 4, 0, 5, true},   // top and right axes
      {0, 6, 2, 0, false},
  };
  // Both columns rise. With x as the key the step is 4/200 = 0.02, and point 50 is x = 1, y = 10.
  // With y as the key it is 50/200 = 0.25, and point 40 is y = 10, x = 1. The counts are reset
  // each pass so every pass fills slot 2.
  for (const auto& c : cases) {
    SetSeries(1, {{0, 0}, {1, 10}, {2, 40}, {4, 50}});
    m.NumDataSeries = 1;
    m.NumSplineCurve = 0;
    m.Spline[1] = true;
    m.Xb[1] = c.xb;
    m.Xt[1] = c.xt;
    m.Yl[1] = c.yl;
    m.Yr[1] = c.yr;
    Build();
    ASSERT_EQ(m.NumData[2], 200);
    if (c.keyIsX) {
      EXPECT_NEAR(m.GX[2][1], 0.02, 1e-12) << c.xb << " " << c.yl;
      EXPECT_NEAR(m.GY[2][50], 10, 1e-9);
    } else {
      EXPECT_NEAR(m.GY[2][1], 0.25, 1e-12) << c.xb << " " << c.yl;
      EXPECT_NEAR(m.GX[2][40], 1, 1e-9);
    }
    EXPECT_EQ(m.Xb[2], c.xb);
    EXPECT_EQ(m.Xt[2], c.xt);
    EXPECT_EQ(m.Yl[2], c.yl);
    EXPECT_EQ(m.Yr[2], c.yr);
  }
}

TEST_F(SplineCurves, AHundredPointsAreSplinedAHundredAndOneRefused) {
  Points pts;
  for (int k = 0; k < 100; ++k) pts.emplace_back(k, std::sin(k * 0.1));
  SetSeries(1, pts);
  m.Spline[1] = true;
  Build();
  EXPECT_TRUE(m.Spline[1]);
  EXPECT_EQ(m.NumData[2], 200);
  EXPECT_EQ(ui.Count("ask"), 0);

  // The 101st point turns the request into an OKCancel question with msg[9]. The flag is then
  // cleared, while the slot stays counted with no points.
  pts.emplace_back(100, 0);
  SetSeries(1, pts);
  Build();
  EXPECT_FALSE(m.Spline[1]);
  EXPECT_EQ(m.NumData[2], 0);  // the counted slot draws nothing
  EXPECT_EQ(m.NumSplineCurve, 1);
  EXPECT_EQ(m.NumDataSeries, 2);
  ASSERT_EQ(ui.Count("ask"), 1);
  EXPECT_EQ(ui.Log().back().text, msg[9]);
  EXPECT_EQ(ui.Log().back().caption, "Quillplot [OKCancel]");
}

TEST_F(SplineCurves, EqualKeysAreRefusedNamingTheKey) {
  const Points cases[] = {
      {{1, 1}, {3, 2}, {3, 5}, {4, 0}},
      {{1, 1}, {3, 2}, {3.00000000001, 5}, {4, 0}},  // equal once rounded to 10 decimals
  };
  // In both cases x runs 1, 3, 3, 4 and y is not monotonic, so x is the key and its repeated 3
  // refuses the spline. A fresh ScriptedQuestions per pass makes the tell count per case, and the
  // message puts the key between msg[50] and msg[51].
  for (const auto& pts : cases) {
    ScriptedQuestions answers;
    m.NumDataSeries = 1;
    m.NumSplineCurve = 0;
    SetSeries(1, pts);
    m.Spline[1] = true;
    m.LineStyle[1] = 2;
    m.PaintBelow[1] = true;
    SetSplineCurves(m, answers, msg);
    EXPECT_FALSE(m.Spline[1]);
    EXPECT_EQ(m.LineStyle[1], 0);
    EXPECT_TRUE(m.PaintBelow[1]);
    EXPECT_EQ(m.NumData[2], 0);
    ASSERT_EQ(answers.Count("tell"), 1);
    EXPECT_EQ(answers.Log().back().text, msg[50] + "3" + msg[51]);
  }
}

TEST_F(SplineCurves, LogarithmicKeyAxisGivesAStraightLineInLogX) {
  // In log x the knots sit at 0, 1, 2 with y 0, 1, 2, which is a straight line, so each point's y
  // equals log10 of its x.
  SetSeries(1, {{1, 0}, {10, 1}, {100, 2}});
  m.Spline[1] = true;
  m.logarithm[AxisXb] = 1;
  Build();
  ASSERT_EQ(m.NumData[2], 200);
  EXPECT_NEAR(m.GX[2][200], 100, 1e-9);
  for (int j : {1, 37, 100, 163, 200}) EXPECT_NEAR(m.GY[2][j], std::log10(m.GX[2][j]), 1e-9) << j;
}

TEST_F(SplineCurves, NegativeKeysAreOrderedNumerically) {
  // Sorted by value the keys are −2, −1, 2, and the step 4/200 = 0.02 gives −1.98 first and −1 at
  // point 50.
  SetSeries(1, {{2, 7}, {-1, 5}, {-2, 3}});
  m.Spline[1] = true;
  Build();
  ASSERT_EQ(m.NumData[2], 200);
  EXPECT_NEAR(m.GX[2][1], -1.98, 1e-12);
  EXPECT_NEAR(m.GX[2][50], -1, 1e-12);
  EXPECT_NEAR(m.GY[2][50], 5, 1e-9);
  EXPECT_DOUBLE_EQ(m.GX[2][200], 2);
  EXPECT_NEAR(m.GY[2][200], 7, 1e-9);
}

TEST_F(SplineCurves, SecondSplinedSeriesTakesTheSlotAfterTheFirst) {
  // Three stored series push the curves of series 1 and 3 to slots 4 and 5. Series 2 is not
  // splined and gets none.
  SetSeries(1, {{0, 0}, {1, 1}, {2, 0}});
  SetSeries(2, {{0, 5}, {1, 6}});
  SetSeries(3, {{0, 1}, {1, 3}, {2, 2}});
  m.Spline[1] = m.Spline[3] = true;
  Build();
  EXPECT_EQ(m.NumDataSeries, 5);
  EXPECT_EQ(m.NumSplineCurve, 2);
  EXPECT_EQ(m.SplineDataSeries[1], 4);
  EXPECT_EQ(m.SplineDataSeries[3], 5);
  EXPECT_NEAR(m.GY[4][100], 1, 1e-12);
  EXPECT_NEAR(m.GY[5][100], 3, 1e-12);
}

TEST_F(SplineCurves, RebuildingKeepsTheSeriesCounts) {
  SetSeries(1, {{0, 0}, {1, 1}});
  SetSeries(2, {{0, 0}, {1, 1}, {2, 0}});
  SetSeries(3, {{0, 2}, {1, 2}});
  m.Spline[2] = true;
  m.PaintBelow[2] = true;
  // A second Build replaces the curve rather than adding another, so every count matches on both
  // passes.
  for (int pass = 1; pass <= 2; ++pass) {
    Build();
    EXPECT_EQ(m.NumDataSeries, 4) << pass;
    EXPECT_EQ(m.NumSplineCurve, 1) << pass;
    EXPECT_EQ(m.StoredSeriesCount(), 3) << pass;
    EXPECT_EQ(m.SplineDataSeries[2], 4) << pass;
    // The fill goes to the curve, and the series keeps its flag for the next pass and the file.
    EXPECT_TRUE(m.PaintBelow[4]) << pass;
    EXPECT_TRUE(m.PaintBelow[2]) << pass;
  }
}

TEST_F(SplineCurves, FewerThanTwoUsablePointsGiveNoCurve) {
  // One usable point gives no curve, and the test expects no message and the flag to be kept.
  SetSeries(1, {{1, 1}, {MissingValue, MissingValue}});
  m.Spline[1] = true;
  Build();
  EXPECT_EQ(m.NumData[2], 0);
  EXPECT_TRUE(m.Spline[1]);
  EXPECT_TRUE(ui.Log().empty());
}

TEST_F(SplineCurves, NoSlotLeftRefusesTheSpline) {
  // Every slot up to NDS is filled, which leaves none for the curve, so the series' flag is
  // cleared and one message is told.
  for (int i = 1; i <= NDS; ++i) SetSeries(i, {{0, 0}, {1, 1}, {2, 0}});
  m.Spline[20] = true;
  Build();
  EXPECT_EQ(m.NumDataSeries, 20);
  EXPECT_EQ(m.NumSplineCurve, 0);
  EXPECT_FALSE(m.Spline[20]);
  ASSERT_EQ(ui.Count("tell"), 1);
  EXPECT_EQ(ui.Log().back().text, "The number of data series must be less than 21.");
}

TEST_F(SplineCurves, MonotonicityIgnoresEqualAndMissingNeighbours) {
  // x runs 1, 2, 2.5, 3 and then back to 0.5, so it fails. y runs 5, 4, 4, 4, 1 and never rises
  // once the equal neighbours and the missing pair are passed over. A single point counts as
  // monotonic.
  SetSeries(1, {{1, 5}, {2, 4}, {2.5, 4}, {MissingValue, MissingValue}, {3, 4}, {0.5, 1}});
  EXPECT_FALSE(XisMonotonic(m, 1));
  EXPECT_TRUE(YisMonotonic(m, 1));
  SetSeries(2, {{7, 7}});
  EXPECT_TRUE(XisMonotonic(m, 2));
}

}  // namespace
