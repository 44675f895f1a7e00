#include "model/FitTargets.h"

#include <gtest/gtest.h>

#include <string>

#include "model/FigureModel.h"

namespace {

// Series 1 on the bottom and left axes, series 2 on the top and right ones,
// and a fitted curve in slot 3 that names the bottom and left axes.
class FitTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.SetInitialParameters();
    m.NumDataSeries = 3;
    m.DataSeries[1] = "/data/a.txt";
    m.Xb[1] = 1;
    m.Yl[1] = 2;
    m.DataSeries[2] = "/data/b.txt";
    m.Xb[2] = 0;
    m.Xt[2] = 1;
    m.Yl[2] = 0;
    m.Yr[2] = 2;
    m.CurveMode[3] = 2;
    m.DataSeries[3] = " y = a*x+b  <>  ?";
    m.Xb[3] = 1;
    m.Xt[3] = 0;
    m.Yl[3] = 1;
    m.Yr[3] = 0;
  }
  FigureModel m;
};

TEST_F(FitTargetsTest, OnlyAnotherStoredSeriesIsATarget) {
  struct Case {
    int mode, target, expected;
  } cases[] = {
      {2, 2, 2}, {1, 1, 1},
      {0, 2, 0},  // a formula curve has no target
      {2, 0, 0},  // its target was removed
      {2, 3, 0},  // itself
      {2, 4, 0},  // no such series
      {2, -1, 0},
  };
  for (const Case& c : cases) {
    m.CurveMode[3] = c.mode;
    m.ObjDataSeries[3] = c.target;
    EXPECT_EQ(FitTargetOf(m, 3), c.expected) << "mode " << c.mode << ", target " << c.target;
  }
  // The spline curves behind the stored series are no targets.
  m.NumDataSeries = 4;
  m.NumSplineCurve = 1;
  m.ObjDataSeries[3] = 4;
  EXPECT_EQ(FitTargetOf(m, 3), 0);
  EXPECT_EQ(FitTargetChoices(m, 3), (std::vector<int>{1, 2}));
  EXPECT_EQ(FitTargetChoices(m, 1), (std::vector<int>{2, 3}));
}

TEST_F(FitTargetsTest, FitTakesTheAxesOfItsTarget) {
  m.ObjDataSeries[3] = 2;
  EXPECT_TRUE(FollowFitTarget(m, 3));
  EXPECT_EQ(XAxisOf(m, 3), AxisXt);
  EXPECT_EQ(YAxisOf(m, 3), AxisYr);
  EXPECT_EQ(m.Xb[3], 0);
  EXPECT_EQ(m.Yl[3], 0);
  EXPECT_FALSE(FollowFitTarget(m, 3));  // nothing left to change

  m.ObjDataSeries[3] = 1;
  EXPECT_TRUE(FollowFitTarget(m, 3));
  EXPECT_EQ(XAxisOf(m, 3), AxisXb);
  EXPECT_EQ(YAxisOf(m, 3), AxisYl);
  EXPECT_EQ(m.Xt[3], 0);
  EXPECT_EQ(m.Yr[3], 0);

  // Without a target, and as a formula curve, the curve keeps its own axes.
  m.Xb[3] = 0;
  m.Xt[3] = 1;
  for (const auto& [mode, target] : {std::pair{2, 0}, std::pair{0, 2}}) {
    m.CurveMode[3] = mode;
    m.ObjDataSeries[3] = target;
    EXPECT_FALSE(FollowFitTarget(m, 3));
    EXPECT_EQ(XAxisOf(m, 3), AxisXt);
    EXPECT_EQ(YAxisOf(m, 3), AxisYl);
  }
}

TEST_F(FitTargetsTest, CurveFittedToAFitFollowsTheFirstTarget) {
  // Slot 3 is fitted to slot 4, which is fitted to series 2.
  m.NumDataSeries = 4;
  m.ObjDataSeries[3] = 4;
  m.CurveMode[4] = 1;
  m.DataSeries[4] = "a * x + b";
  m.Xb[4] = 1;
  m.Yl[4] = 1;
  m.ObjDataSeries[4] = 2;
  FollowFitTargets(m);
  for (const int i : {3, 4}) {
    EXPECT_EQ(XAxisOf(m, i), AxisXt) << i;
    EXPECT_EQ(YAxisOf(m, i), AxisYr) << i;
  }
  EXPECT_EQ(XAxisOf(m, 1), AxisXb);
}

}  // namespace
