/*
 * Checks three kinds of axis range work on one FigureModel: FindAxisMaxMin sets an axis's bounds
 * and divisions from the points on it, ProposeAxis suggests divisions and numeral style from typed
 * bound texts, and ConfirmAxisRange accepts or refuses bounds with a reason. The fixture fills
 * series through SetSeries before each FindAxisMaxMin call. Gmin, Gmax and Gdivision index 1 is
 * Xb, 2 is Xt and 3 is Yl.
 */
#include "maths/AxisRange.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/TextFields.h"

namespace {

class AxisRange : public testing::Test {
 protected:
  // Fixes a point as decimal separator, which the bound texts such as "0.5" are written with,
  // before the model is reset.
  AxisRange() {
    SetDecimalSeparator('.');
    m.SetInitialParameters();
  }

  // Series i on Xb and Yl with the points (x[j], y[j]).
  void SetSeries(int i, const std::vector<double>& x, const std::vector<double>& y) {
    const int n = static_cast<int>(x.size());
    // The series count only grows, so setting series 1 after series 2 keeps it at 2.
    m.NumDataSeries = static_cast<std::int8_t>(std::max<int>(m.NumDataSeries, i));
    // Every series goes on Xb and Yl; a test moves it to Xt by changing these flags afterwards.
    m.Xb[i] = 1;
    m.Yl[i] = 2;
    m.ResizePoints(i, n);
    m.NumData[i] = n;
    // Points are stored from index 1, so x[0] lands in GX[i][1].
    for (int j = 1; j <= n; ++j) {
      m.GX[i][j] = x[j - 1];
      m.GY[i][j] = y[j - 1];
    }
  }

  FigureModel m;
};

TEST_F(AxisRange, FoundFromTheDataRoundedOutwardWithHalvedDivisions) {
  const struct {
    std::vector<double> x;
    double min, max;
    int divisions;
  } cases[] = {
      {{0.13, 4.0, 8.7}, 0, 9, 9},
      {{0, 80}, 0, 80, 4},   // 8 halved
      {{0, 95}, 0, 100, 5},  // 10 halved
      {{-3.2, 47.9}, -10, 50, 6},
  };
  for (const auto& c : cases) {
    SetSeries(1, c.x, c.x);
    // Zeroed so that the expected 2 after the call shows FindAxisMaxMin set it, in every case
    // whether or not the divisions were halved.
    m.Gminordivision[1] = 0;
    FindAxisMaxMin(m, AxisXb);
    EXPECT_DOUBLE_EQ(m.Gmin[1], c.min) << c.x.back();
    EXPECT_DOUBLE_EQ(m.Gmax[1], c.max) << c.x.back();
    EXPECT_EQ(m.Gdivision[1], c.divisions) << c.x.back();
    EXPECT_EQ(m.Gminordivision[1], 2);
  }
}

TEST_F(AxisRange, MissingPointsCountOnNeitherAxisAndOtherAxesAreNotRead) {
  SetSeries(1, {1, MissingValue, 3}, {10, 900, 30});
  // A series on the other x axis does not reach Xb.
  SetSeries(2, {500, 600}, {1, 2});
  // Series 2 leaves Xb, so its x of 500 and 600 must not raise Gmax[1].
  m.Xb[2] = 0;
  m.Xt[2] = 1;
  m.NewDS = 1;
  FindAxisMaxMin(m, AxisXb);
  EXPECT_DOUBLE_EQ(m.Gmax[1], 3);
  EXPECT_EQ(m.NewDS, 1);  // the y axes of the new series still come
  FindAxisMaxMin(m, AxisYl);
  // The y of 900 belongs to the missing x point and is skipped; 10..30 rounds outward to 0..30.
  EXPECT_DOUBLE_EQ(m.Gmin[3], 0);
  EXPECT_DOUBLE_EQ(m.Gmax[3], 30);
  EXPECT_EQ(m.NewDS, 0);
}

TEST_F(AxisRange, AnAxisWithoutDataKeepsItsRange) {
  // Xt carries no series, so these bounds must survive the call.
  m.Gmin[2] = -1;
  m.Gmax[2] = 7;
  SetSeries(1, {1, 2}, {1, 2});
  FindAxisMaxMin(m, AxisXt);
  EXPECT_EQ(m.Gmin[2], -1);
  EXPECT_EQ(m.Gmax[2], 7);
}

TEST_F(AxisRange, LinearProposalDividesTheRangeEvenly) {
  const struct {
    const char *lo, *hi;
    int divisions, proposed;
  } cases[] = {
      {"0", "50", 7, 5},
      {"0", "10", 3, 2},
      {"0", "10", 2, 2},  // two or fewer are never changed
      {"0", "7", 1, 1},
      {"0", "1", 4, 4},
      {"0", "1e6", 7, 5},
  };
  for (const auto& c : cases) {
    // For example 0..50 with 7 divisions gives 5; 0..10 with 3 gives 2.
    const AxisProposal p = ProposeAxis(c.lo, c.hi, c.divisions, false);
    EXPECT_TRUE(p.done);
    EXPECT_EQ(p.divisions, c.proposed) << c.hi << " " << c.divisions;
  }
}

TEST_F(AxisRange, ExponentialNumeralsFollowTheSizeOfTheRange) {
  EXPECT_EQ(ProposeAxis("0", "100000", 5, false).exponential, true);
  EXPECT_EQ(ProposeAxis("0", "100", 5, false).exponential, false);
}

TEST_F(AxisRange, LogarithmicProposalWidensToDecades) {
  // 0.5..2000 widens to 0.1..10000, five decades, and the divisions become 5.
  AxisProposal p = ProposeAxis("0.5", "2000", 3, true);
  EXPECT_EQ(p.loText, "0.1");
  EXPECT_EQ(p.hiText, "10000");
  EXPECT_EQ(p.divisions, 5);
  EXPECT_FALSE(p.clearDecadeTicks);
  // Twice as many decades as divisions: the divisions stay.
  p = ProposeAxis("1", "10000", 2, true);
  EXPECT_EQ(p.divisions, 2);
  EXPECT_TRUE(p.clearDecadeTicks);
}

TEST_F(AxisRange, ABoundOfZeroOrLessClearsTheLogarithmicScale) {
  const AxisProposal p = ProposeAxis("0", "100", 4, true);
  EXPECT_TRUE(p.done);
  EXPECT_FALSE(p.logAllowed);
  EXPECT_FALSE(p.loText.has_value());  // proposed as a linear axis
  EXPECT_TRUE(ProposeAxis("1", "100", 4, true).logAllowed);
}

TEST_F(AxisRange, UnfinishedBoundsEndThePassWithoutChange) {
  // Texts still being typed, such as a dangling exponent, give done false; equal bounds do too.
  for (const char* typed : {"", "-", "1E", "1e", "2E-", "1E0", "5e+"}) {
    const AxisProposal p = ProposeAxis("0", typed, 7, false);
    EXPECT_FALSE(p.done) << typed;
  }
  EXPECT_FALSE(ProposeAxis("3", "3", 7, false).done);
  // A finished exponent is a bound like any other.
  EXPECT_TRUE(ProposeAxis("0", "1E5", 7, false).done);
}

TEST_F(AxisRange, ATextThatIsNotANumberCountsAsZeroAndGivesNoExponentialAdvice) {
  // "abc" reads as 0, so the range is 0..50 and 7 divisions become 5.
  const AxisProposal p = ProposeAxis("abc", "50", 7, false);
  EXPECT_TRUE(p.done);
  EXPECT_EQ(p.divisions, 5);
  // Both texts read as 0, equal bounds, so nothing is done.
  EXPECT_EQ(ProposeAxis("abc", "x", 7, false).done, false);
}

TEST_F(AxisRange, ConfirmedBounds) {
  using enum RangeRefusal;
  const struct {
    double lo, hi;
    bool log;
    double min, max;
    RangeRefusal why;
  } cases[] = {
      {5, 5, false, 0, 5, None},
      {0, 0, false, 0, 100, None},
      {0.5, 2000, true, 0.1, 10000, None},
      {1, 1000, true, 1, 1000, None},
      {0, 1000, true, -7, 7, LogarithmicBound},
      {-2, 10, true, -7, 7, LogarithmicBound},
      {-4, 3, false, -4, 3, None},
      // Spans the drawing cannot map keep the previous range.
      {-1.7e308, 1.7e308, false, -7, 7, TooWide},
      {0, 2e300, false, -7, 7, TooWide},
      {2e300, 2e300, false, -7, 7, TooWide},  // equal bounds become 0 .. 2E300
      {-5e299, 5e299, false, -5e299, 5e299, None},
      // Whole decades beyond the double range: 1E309 is infinite, 1E-324 is 0.
      {1, 1.7e308, true, -7, 7, BeyondDecades},
      {5e-324, 1, true, -7, 7, BeyondDecades},
      {1e-300, 1e308, true, 1e-300, 1e308, None},
  };
  for (const auto& c : cases) {
    // The last two arguments are the previous range, returned whenever the bounds are refused;
    // equal bounds 5,5 become 0..5 and 0,0 become 0..100.
    const ConfirmedRange r = ConfirmAxisRange(c.lo, c.hi, c.log, -7, 7);
    EXPECT_DOUBLE_EQ(r.min, c.min) << c.lo << " " << c.hi;
    EXPECT_DOUBLE_EQ(r.max, c.max) << c.lo << " " << c.hi;
    EXPECT_EQ(r.refused, c.why != None) << c.lo << " " << c.hi;
    EXPECT_EQ(r.why, c.why) << c.lo << " " << c.hi;
  }
}

}  // namespace
