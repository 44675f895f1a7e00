/*
 * Tests the integral tool: the SortTwo helper, series integration by trapezoids, the integrated
 * region, the silent pass after a figure loads, picking the target series, and surface integration
 * in contour mode. The Integral fixture sets the target and limits in the model, then builds an
 * IntegralCalculation from the model and the scripted ui. Calculate() may move the limits to the
 * data's ends and write the limit values f_Int_a and f_Int_b. The SurfaceIntegral fixture instead
 * gives the calculation a pixel frame and a callback that returns the map's value at a pixel.
 * Failures are checked through what ui logged.
 */
#include "maths/IntegralTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "maths/Interpolation.h"
#include "tests/tools/SeriesFixture.h"

namespace {

// The area under this triangle from 0 to 2 is 1.
const Points kTriangle = {{0, 0}, {1, 1}, {2, 0}};
// y = x generated from right to left.
const Points kFalling = {{10, 10}, {8, 8}, {6, 6}, {4, 4}, {2, 2}, {0, 0}};

// A fixed seed keeps the random lists the same on every run. Sizes 1 and 257 check a lone element
// and a longer list.
TEST(SortTwo, SortsTheFirstListAndCarriesTheSecond) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> dist(-100, 100);
  for (int n : {1, 2, 3, 10, 257}) {
    OneBased<double> ra, rb;
    ra.resize(n);
    rb.resize(n);
    for (int k = 1; k <= n; ++k) {
      ra[k] = dist(gen);
      rb[k] = 3 * ra[k] + 1;  // follows its partner
    }
    // After sorting, each rb must still equal 3 * ra + 1 at the same index, which proves the pairs
    // moved together.
    SortTwo(n, ra, rb);
    EXPECT_TRUE(std::is_sorted(ra.raw().begin(), ra.raw().end())) << n;
    for (int k = 1; k <= n; ++k) EXPECT_EQ(rb[k], 3 * ra[k] + 1) << n;
  }
}

class Integral : public SeriesFixture {
 protected:
  // A data-file name, so series 1 is treated as data points that get sorted by x rather than as a
  // formula curve.
  Integral() { m.DataSeries[1] = "/nowhere/data.txt"; }

  // Always integrates series 1. Calculate() may overwrite Int_ax and Int_bx with the limits it
  // actually used.
  IntegralCalculation Calc(double a, double b) {
    m.Target_of_integral = 1;
    m.Int_ax = a;
    m.Int_bx = b;
    return IntegralCalculation(m, ui);
  }

  // Zips the region's x and y lists into pairs, so an outline compares with a Points literal.
  static Points OutlineOf(const IntegratedRegion& r) {
    Points pts;
    for (std::size_t q = 0; q < r.x.size(); ++q) pts.emplace_back(r.x[q], r.y[q]);
    return pts;
  }
};

TEST_F(Integral, TrapezoidBetweenTheLimits) {
  // Worked case 0.5..1.5: from 0.5 to 1 the trapezoid is (0.5 + 1) / 2 * 0.5 = 0.375, and the
  // other half is the same by symmetry, giving 0.75. For 1..9, b moves to 2 and the area is 0.5.
  const struct {
    double a, b, value, fa, fb, movedA, movedB;
  } cases[] = {
      {0, 2, 1, 0, 0, 0, 2},
      {0.5, 1.5, 0.75, 0.5, 0.5, 0.5, 1.5},
      {0.5, 1, 0.375, 0.5, 1, 0.5, 1},
      {-3, 7, 1, 0, 0, 0, 2},  // limits outside the data move to its ends
      {1, 9, 0.5, 1, 0, 1, 2},
  };
  for (const auto& c : cases) {
    SetSeries(1, kTriangle);
    auto calc = Calc(c.a, c.b);
    ASSERT_TRUE(calc.Calculate()) << c.a << ".." << c.b;
    EXPECT_DOUBLE_EQ(calc.TheValue, c.value) << c.a << ".." << c.b;
    EXPECT_DOUBLE_EQ(m.f_Int_a, c.fa);
    EXPECT_DOUBLE_EQ(m.f_Int_b, c.fb);
    EXPECT_DOUBLE_EQ(m.Int_ax, c.movedA);
    EXPECT_DOUBLE_EQ(m.Int_bx, c.movedB);
    // The point count is unchanged, so no point was inserted at a limit.
    EXPECT_EQ(m.NumData[1], 3);
  }
  EXPECT_TRUE(ui.Log().empty());
}

// Data-file points are sorted by x. A formula curve keeps the path it was
// generated along (a folded curve is not sorted), walked from left to right,
// so a curve generated from right to left integrates as its mirror does.
TEST_F(Integral, DataFilePointsAreSortedAFormulaCurveKeepsItsPath) {
  // A data file (0,0),(2,0),(1,4) is sorted to (0,0),(1,4),(2,0), giving an area of 4. kFalling
  // over 2..6 gives (36 - 4) / 2 = 16, and -5..20 moves to 0..10, giving 50.
  const struct {
    const char* series;
    Points pts;
    double a, b, value, movedA, movedB;
  } cases[] = {
      {"/nowhere/data.txt", {{2, 0}, {1, 1}, {0, 0}}, 0, 2, 1, 0, 2},
      {"/nowhere/data.txt", {{0, 0}, {2, 0}, {1, 4}}, 0, 2, 4, 0, 2},
      {" y = a * x  <x>  ?line", {{2, 0}, {1, 1}, {0, 0}}, 0, 2, 1, 0, 2},
      {" y = a * x  <x>  ?line", {{0, 0}, {1, 1}, {2, 0}}, 0, 2, 1, 0, 2},
      {" y = x  <>  ?falling", kFalling, 2, 6, 16, 2, 6},
      {" y = x  <>  ?falling", kFalling, 3, 5, 8, 3, 5},
      {" y = x  <>  ?falling", kFalling, -5, 20, 50, 0, 10},
      {" x = 2*y  <>  ?folded", {{0, 0}, {2, 0}, {1, 4}}, 0, 2, 0, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.series << " " << c.a << ".." << c.b);
    m.DataSeries[1] = c.series;
    SetSeries(1, c.pts);
    auto calc = Calc(c.a, c.b);
    // On failure, the last logged message is shown.
    ASSERT_TRUE(calc.Calculate()) << (ui.Log().empty() ? "" : ui.Log().back().text);
    EXPECT_DOUBLE_EQ(calc.TheValue, c.value);
    EXPECT_DOUBLE_EQ(m.Int_ax, c.movedA);
    EXPECT_DOUBLE_EQ(m.Int_bx, c.movedB);
  }
}

// The region is what the drawing paints: the outline from the lower to the
// upper limit, left to right, whatever order the points are stored in.
TEST_F(Integral, RegionRunsFromLimitToLimitWhateverTheStoredOrder) {
  // For limits 3 and 7 on y = x, the outline is the two limit points plus the stored points at 4
  // and 6 between them.
  const Points y_is_x = {{3, 3}, {4, 4}, {6, 6}, {7, 7}};
  const struct {
    const char* series;
    Points pts;
    double a, b;
    Points outline;
  } cases[] = {
      {"/nowhere/data.txt", kFalling, 3, 7, y_is_x},
      {" y = x  <>  ?falling", kFalling, 3, 7, y_is_x},
      {"/nowhere/data.txt", {{0, 0}, {2, 2}, {4, 4}, {6, 6}, {8, 8}, {10, 10}}, 3, 7, y_is_x},
      {"/nowhere/data.txt", {{4, 4}, {10, 10}, {0, 0}, {6, 6}, {2, 2}, {8, 8}}, 3, 7, y_is_x},
      // Limits moved onto the first and last point add no point of their own.
      {"/nowhere/data.txt", kTriangle, -1, 5, kTriangle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.series << " " << c.a << ".." << c.b);
    m.DataSeries[1] = c.series;
    SetSeries(1, c.pts);
    const auto region = FindIntegratedRegion(m, 1, c.a, c.b);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(OutlineOf(*region), c.outline);
    auto calc = Calc(c.a, c.b);
    ASSERT_TRUE(calc.Calculate());
    // Exact equality: the tool's value and the region's value are the same double.
    EXPECT_EQ(calc.TheValue, region->value);
    // The series is integrated as it stands: no point is added or moved.
    EXPECT_EQ(PointsOf(1), c.pts);
  }
}

// y = 2x/3 over 0..1 gives 1/3, written with nine significant digits.
TEST_F(Integral, ResultIsShownWithNineSignificantDigits) {
  SetSeries(1, {{0, 0}, {1, 2.0 / 3}});
  auto calc = Calc(0, 1);
  ASSERT_TRUE(calc.Calculate());
  EXPECT_EQ(calc.edResult, "0.333333333");
}

// Error values and labels are set for series 1 in stored order. Integration must not reorder the
// stored arrays, so each label and error value stays with its point.
TEST_F(Integral, LabelsAndErrorBarsStayWithTheirPoints) {
  m.Yerlow[1] = 3;
  m.DLcol[1] = 4;
  SetSeries(1, {{2, 0}, {1, 1}, {0, 0}});
  m.DataLabels[1].raw() = {"two", "one", "zero"};
  m.Erylow[1].raw() = {0.2, 0.1, 0.0};
  auto calc = Calc(0.5, 1.5);
  ASSERT_TRUE(calc.Calculate());
  EXPECT_DOUBLE_EQ(calc.TheValue, 0.75);
  EXPECT_EQ(PointsOf(1), (Points{{2, 0}, {1, 1}, {0, 0}}));
  EXPECT_EQ(m.DataLabels[1].raw(), (std::vector<std::string>{"two", "one", "zero"}));
  EXPECT_EQ(m.Erylow[1].raw(), (std::vector<double>{0.2, 0.1, 0.0}));
}

// Two points share x = 1. From 0.5 to 1 along y = x, the area is (0.5 + 1) / 2 * 0.5 = 0.375, and
// the limit value is 1, not 3 and not infinite.
TEST_F(Integral, TwoPointsOnTheUpperLimitGiveAFiniteLimitValue) {
  m.DataSeries[1] = " y = a * x  <x>  ?steps";
  SetSeries(1, {{0, 0}, {1, 1}, {1, 3}, {2, 0}});
  auto calc = Calc(0.5, 1);
  ASSERT_TRUE(calc.Calculate());
  EXPECT_DOUBLE_EQ(calc.TheValue, 0.375);
  EXPECT_DOUBLE_EQ(m.f_Int_b, 1);
}

// Splining series 1 produces series 2, and the tool then takes series 2 as its target.
TEST_F(Integral, ASplinedSeriesIsIntegratedOverItsCurve) {
  SetSeries(1, kTriangle);
  m.Spline[1] = true;
  SetSplineCurves(m, ui, msg);
  auto calc = Calc(0, 2);
  ASSERT_TRUE(calc.Calculate());
  EXPECT_EQ(m.Target_of_integral, 2);
  // The curve's points start one step after the first knot.
  EXPECT_DOUBLE_EQ(m.Int_ax, 0.01);
  // Sums the trapezoids over the first 200 curve points, to show the tool integrates exactly those
  // points.
  double trapezoids = 0;
  for (int j = 1; j < 200; ++j) trapezoids += (m.GX[2][j + 1] - m.GX[2][j]) * (m.GY[2][j] + m.GY[2][j + 1]) / 2;
  EXPECT_NEAR(calc.TheValue, trapezoids, 1e-12);
  EXPECT_NEAR(calc.TheValue, 1.25, 1e-3);  // the exact area under the natural spline
}

// 5000 points of y = x from 1 to 5000 give (5000² - 1) / 2. The huge limits must clamp to the
// data's ends.
TEST_F(Integral, EveryPointOfALongSeriesCounts) {
  Points pts;
  for (int j = 1; j <= 5000; ++j) pts.emplace_back(j, j);
  SetSeries(1, pts);
  auto calc = Calc(-1e9, 1e9);
  ASSERT_TRUE(calc.Calculate());
  EXPECT_DOUBLE_EQ(calc.TheValue, (5000.0 * 5000.0 - 1) / 2);
  EXPECT_EQ(m.Int_bx, 5000);
}

// ND points at y = 1. Integrating 10.5..20.5 gives 10, and NumData stays ND.
TEST_F(Integral, AFullSeriesIsIntegrated) {
  Points pts;
  for (int j = 1; j <= ND; ++j) pts.emplace_back(j, 1);
  SetSeries(1, pts);
  auto calc = Calc(10.5, 20.5);
  ASSERT_TRUE(calc.Calculate());
  EXPECT_DOUBLE_EQ(calc.TheValue, 10);
  EXPECT_EQ(m.NumData[1], ND);
  EXPECT_TRUE(ui.Log().empty());
}

TEST_F(Integral, NothingToIntegrateIsReportedAndChangesNothing) {
  // Cases: a single point; a second point that is missing; a lower limit beyond the last x of 2;
  // equal limits; reversed limits; and 0.2..0.8, which holds no point of the triangle.
  const struct {
    Points pts;
    double a, b;
    const char* says;
  } cases[] = {
      {{{1, 1}}, 0, 2, "fewer than two points"},
      {{{1, 1}, {MissingValue, MissingValue}}, 0, 2, "fewer than two points"},
      {kTriangle, 2.5, 3, "lower limit lies beyond"},
      {kTriangle, 1, 1, "upper limit must be larger"},
      {kTriangle, 1.5, 0.5, "upper limit must be larger"},
      {kTriangle, 0.2, 0.8, "No point"},
  };
  // Fresh scripted answers per case, so exactly one "tell" can be counted.
  for (const auto& c : cases) {
    ScriptedQuestions answers;
    SetSeries(1, c.pts);
    m.Target_of_integral = 1;
    m.Int_ax = c.a;
    m.Int_bx = c.b;
    // -9999 in both limit values shows whether a failing Calculate() wrote to them.
    m.f_Int_a = m.f_Int_b = -9999;
    IntegralCalculation calc(m, answers);
    EXPECT_FALSE(calc.Calculate()) << c.says;
    ASSERT_EQ(answers.Count("tell"), 1) << c.says;
    EXPECT_NE(answers.Log().back().text.find(c.says), std::string::npos) << answers.Log().back().text;
    EXPECT_EQ(m.Int_ax, c.a);
    EXPECT_EQ(m.Int_bx, c.b);
    EXPECT_EQ(m.f_Int_a, -9999);
    EXPECT_EQ(m.f_Int_b, -9999);
    EXPECT_EQ(m.NumData[1], static_cast<int>(c.pts.size()));
    EXPECT_EQ(calc.edResult, "");
  }
}

// There is no series 3 to integrate.
TEST_F(Integral, NoTargetIsReported) {
  SetSeries(1, kTriangle);
  m.Target_of_integral = 3;
  IntegralCalculation calc(m, ui);
  EXPECT_FALSE(calc.Calculate());
  EXPECT_EQ(ui.Count("tell"), 1);
}

// CalculateIntegralAfterLoad fills f_Int_a and f_Int_b without any message. The right-to-left
// kFalling still yields 3 and 5.
TEST_F(Integral, AfterLoadTheLimitValuesAreComputedSilently) {
  const struct {
    const char* series;
    Points pts;
    double a, b, fa, fb;
  } cases[] = {
      {" y = x  <>  ?falling", kFalling, 3, 5, 3, 5},  // generated from right to left
      {"/nowhere/data.txt", kTriangle, 0.5, 1.5, 0.5, 0.5},
  };
  for (const auto& c : cases) {
    m.DataSeries[1] = c.series;
    SetSeries(1, c.pts);
    m.Target_of_integral = 1;
    m.Int_ax = c.a;
    m.Int_bx = c.b;
    m.f_Int_a = m.f_Int_b = -9999;
    CalculateIntegralAfterLoad(m, ui);
    EXPECT_DOUBLE_EQ(m.f_Int_a, c.fa) << c.series;
    EXPECT_DOUBLE_EQ(m.f_Int_b, c.fb) << c.series;
    EXPECT_EQ(m.NumData[1], static_cast<int>(c.pts.size()));
  }

  // Once computed, later passes leave them alone.
  m.Int_ax = 0;
  // f_Int_a stays 0.5 from the triangle case even though Int_ax is now 0.
  CalculateIntegralAfterLoad(m, ui);
  EXPECT_DOUBLE_EQ(m.f_Int_a, 0.5);

  // Limits that leave nothing to integrate say nothing while drawing.
  m.f_Int_a = m.f_Int_b = -9999;
  // 5..6 lies beyond the triangle's last x of 2, so there is nothing to integrate. The values stay
  // at -9999 and nothing is logged.
  m.Int_ax = 5;
  m.Int_bx = 6;
  CalculateIntegralAfterLoad(m, ui);
  EXPECT_EQ(m.f_Int_a, -9999);
  EXPECT_TRUE(ui.Log().empty());
}

// Target_of_integral is not set here, so f_Int_a keeps its starting -9999.
TEST_F(Integral, AfterLoadNothingHappensWithoutTargetOrInContourMode) {
  SetSeries(1, kTriangle);
  m.Int_ax = 0;
  m.Int_bx = 2;
  CalculateIntegralAfterLoad(m, ui);
  EXPECT_EQ(m.f_Int_a, -9999);
  m.Target_of_integral = 1;
  // Contour mode skips the series pass even with a target set.
  m.Scatter = false;
  CalculateIntegralAfterLoad(m, ui);
  EXPECT_EQ(m.f_Int_a, -9999);
}

// With one series, the target is taken without asking.
TEST_F(Integral, TargetIsPickedOnlyAmongSeveralSeries) {
  SetSeries(1, kTriangle);
  EXPECT_EQ(ChooseIntegralTarget(m, ui, msg), 1);
  EXPECT_EQ(ui.Count("pick"), 0);

  SetSeries(2, kTriangle);
  // With two series, pick 1 leads to series 2, after msg[21] is told.
  ui.QueuePick(1);
  EXPECT_EQ(ChooseIntegralTarget(m, ui, msg), 2);
  EXPECT_EQ(Logged("tell"), std::vector<std::string>{msg[21]});
  EXPECT_EQ(ChooseIntegralTarget(m, ui, msg), std::nullopt);  // nothing picked
}

// Contour mode: the surface of the map over a rectangle of limits.
class SurfaceIntegral : public SeriesFixture {
 protected:
  // Contour mode: the tool integrates the surface through the callback rather than a series.
  SurfaceIntegral() { m.Scatter = false; }

  // Sets all four limits and gives the calculation its surface callback and a copy of the current
  // frame. Change frame before calling this.
  IntegralCalculation Calc(double ax, double bx, double ay, double by, SurfaceValueAt surface) {
    m.Int_ax = ax;
    m.Int_bx = bx;
    m.Int_ay = ay;
    m.Int_by = by;
    IntegralCalculation calc(m, ui);
    calc.SurfaceValue = std::move(surface);
    calc.Frame = frame;
    return calc;
  }

  // 400 x 300 pixels over 0..10 on both axes.
  SurfaceFrame frame{400, 300, 0, 10, 0, 10, false, false};
};

// 2 over a 1 by 3 rectangle gives 6.
TEST_F(SurfaceIntegral, FlatMapGivesValueTimesArea) {
  auto calc = Calc(0, 1, 0, 3, [](double, double) { return 2.0; });
  ASSERT_TRUE(calc.Calculate());
  EXPECT_EQ(calc.edResult, "6");
  // The figure's limits and limit values are not the surface's business.
  EXPECT_EQ(m.Int_ax, 0);
  EXPECT_EQ(m.Int_by, 3);
  EXPECT_EQ(m.f_Int_a, -9999);
  EXPECT_EQ(m.f_Int_b, -9999);
  EXPECT_TRUE(ui.Log().empty());
}

// 101 by 101 samples: 100 steps per axis, so x moves 400 / 100 = 4 pixels per step. Pixel y grows
// downward, so data y 0 is pixel 300. The integral of y over 10 by 10 is 10 * 50 = 500.
TEST_F(SurfaceIntegral, LimitsBecomeFramePixelsWithYDownward) {
  std::vector<std::pair<double, double>> asked;
  auto calc = Calc(0, 10, 0, 10, [&](double px, double py) {
    asked.emplace_back(px, py);
    return (300 - py) / 30;  // the surface y = the data y
  });
  ASSERT_TRUE(calc.Calculate());
  ASSERT_EQ(asked.size(), 101u * 101u);
  EXPECT_EQ(asked.front(), std::make_pair(0.0, 300.0));  // lower left corner of the frame
  EXPECT_EQ(asked.back(), std::make_pair(400.0, 0.0));   // upper right
  EXPECT_EQ(asked[1], std::make_pair(4.0, 300.0));       // along x first
  EXPECT_NEAR(std::stod(calc.edResult), 500, 0.5);       // integral of y over 10 x 10
}

// log10 of the x limits 1..100 is 0..2, which spans all 200 pixels, so px / 100 equals log10(x).
TEST_F(SurfaceIntegral, LogarithmicAxisMapsTheLogarithmOfTheLimits) {
  // x from 1 to 100 over 200 pixels: the pass holds log10 of the limits.
  frame = {200, 100, 0, 2, 0, 1, true, false};
  auto calc = Calc(1, 100, 0, 1, [](double px, double) { return px / 100; });  // the surface log10(x)
  ASSERT_TRUE(calc.Calculate());
  // Integral of log10(x) from 1 to 100 = 200 - 99 / ln 10; pixels truncate a little off it.
  EXPECT_NEAR(std::stod(calc.edResult), 200 - 99 / std::log(10.0), 1.5);

  // A lower limit of 0 has no logarithm, so the calculation fails and leaves the result empty.
  auto belowZero = Calc(0, 100, 0, 1, [](double, double) { return 1.0; });
  EXPECT_FALSE(belowZero.Calculate());
  EXPECT_EQ(belowZero.edResult, "");
}

// Each case runs once telling the user and once silent. The result is cleared from "old" both
// times, and one message is expected only when not silent.
TEST_F(SurfaceIntegral, NoValueGivesAnEmptyResult) {
  int calls = 0;
  const struct {
    const char* what;
    SurfaceValueAt surface;
    SurfaceFrame frame;
  } cases[] = {
      {"no map", {}, frame},
      {"no frame", [](double, double) { return 1.0; }, SurfaceFrame{}},
      {"empty axis range", [](double, double) { return 1.0; }, SurfaceFrame{400, 300, 5, 5, 0, 10, false, false}},
      {"a hole", [&](double, double) -> std::optional<double> {
         // Leaves one hole: the 5000th sample has no value.
         if (++calls == 5000) return std::nullopt;
         return 1.0;
       }, frame},
      {"no triangle anywhere", [](double, double) -> std::optional<double> { return std::nullopt; }, frame},
      {"not finite", [](double, double) { return std::nan(""); }, frame},
  };
  for (const auto& c : cases) {
    for (bool silent : {false, true}) {
      const std::size_t told = ui.Log().size();
      // cases copied frame when the array was built, so it is assigned back before Calc copies it
      // into the calculation.
      frame = c.frame;
      auto calc = Calc(0, 1, 0, 3, c.surface);
      calc.Silent = silent;
      calc.edResult = "old";
      EXPECT_FALSE(calc.Calculate()) << c.what;
      EXPECT_EQ(calc.edResult, "") << c.what;
      EXPECT_EQ(ui.Log().size() - told, silent ? 0u : 1u) << c.what;
      // Resets the counter so the hole falls on the 5000th sample again in the next run.
      calls = 0;
    }
  }
}

}  // namespace
