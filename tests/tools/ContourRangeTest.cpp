/*
 * Checks FindMaxMin, which turns the z values of a contour series into a rounded range Zmin..Zmax
 * and a division count. The fixture puts the model in contour mode with one series. SetZ fills
 * that series with the z values of a case and places every point on the diagonal. Each test then
 * calls FindMaxMin for series 1 and reads Zmax, Zmin and Zdivision back from the model.
 */
#include "maths/ContourRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class ContourRange : public testing::Test {
 protected:
  ContourRange() {
    m.SetInitialParameters();
    m.NumDataSeries = 1;
    m.Scatter = false;  // contour mode: the series carry z
  }

  // Points are one-based, so ResizePoints and NumData come before indices 1..n are written. Point
  // j sits at x = y = j, because only z matters here.
  void SetZ(const std::vector<double>& z) {
    const int n = static_cast<int>(z.size());
    m.ResizePoints(1, n);
    m.NumData[1] = n;
    for (int j = 1; j <= n; ++j) {
      m.GX[1][j] = j;
      m.GY[1][j] = j;
      m.GZ[1][j] = z[j - 1];
    }
  }

  FigureModel m;
};

// Worked case: 3.2..47.9 spans 44.7, so the step is 10. 3.2 rounds down to 0 and 47.9 up to 50,
// which gives 5 divisions of 10.
TEST_F(ContourRange, RoundsOutwardToOneDigitOfTheSpread) {
  const double M = MissingValue;
  const struct {
    std::vector<double> z;
    double max, min;
    int divisions;
  } cases[] = {
      {{3.2, 47.9, 20}, 50, 0, 5},
      {{0.12, 0.87, 0.5}, 0.9, 0.1, 4},   // 8 divisions are shown as 4
      {{0.29, 0.37}, 0.37, 0.29, 4},      // 0.29 * 100 gives 28.999..., still 29
      {{-7.5, 2.4}, 3, -8, 11},
      {{0, 10}, 10, 0, 1},                // a spread of 10 is one step of 10
      {{0, 9.5}, 10, 0, 10 / 2},          // ten divisions are shown as 5
      {{1200, 1249}, 1250, 1200, 5},
      {{M, 0.12, M, 0.87}, 0.9, 0.1, 4},  // missing points do not count
      {{5, 5, 5}, 6, 4, 2},               // one value: 4.5 .. 5.5 rounded out
      {{0, 0}, 1, -1, 2},
      {{-0.002}, -0.0018, -0.0022, 4},
  };
  // The same model is reused for every case, so each result must come from the new z values alone.
  for (const auto& c : cases) {
    SetZ(c.z);
    FindMaxMin(m, 1);
    EXPECT_DOUBLE_EQ(m.Zmax[1], c.max) << c.z.size() << " values from " << c.z.front();
    EXPECT_DOUBLE_EQ(m.Zmin[1], c.min) << c.z.front();
    EXPECT_EQ(m.Zdivision[1], c.divisions) << c.z.front();
  }
}

// EXPECT_EQ asks for the exact double that the literals 0.9 and 0.1 produce, not the four-ulp
// tolerance of EXPECT_DOUBLE_EQ.
TEST_F(ContourRange, DecimalLimitsAreTheNearestDoubles) {
  SetZ({0.12, 0.87});
  FindMaxMin(m, 1);
  // Written back into the figure file and the dialog as the user expects them.
  EXPECT_EQ(m.Zmax[1], 0.9);
  EXPECT_EQ(m.Zmin[1], 0.1);
}

TEST_F(ContourRange, NoValueKeepsTheOldRange) {
  const double M = MissingValue;
  // Both an empty series and a series of only missing points count as having no value.
  for (const std::vector<double>& z : {std::vector<double>{}, std::vector<double>{M, M}}) {
    SetZ(z);
    m.Zmax[1] = 40;
    m.Zmin[1] = 10;
    // -3 is not a count any case above produces, so any write to it would show.
    m.Zdivision[1] = -3;
    FindMaxMin(m, 1);
    EXPECT_EQ(m.Zmax[1], 40);
    EXPECT_EQ(m.Zmin[1], 10);
    EXPECT_EQ(m.Zdivision[1], -3);
  }
}

TEST_F(ContourRange, ResultIsAlwaysFinite) {
  // Tiny values, spreads near the double limit, and a NaN among ordinary values must still leave a
  // finite, ordered range.
  for (const std::vector<double>& z : {std::vector<double>{1e-300, 1e-300}, std::vector<double>{-1e300, 1e300},
                                       std::vector<double>{1e308, -1e308}, std::vector<double>{NAN, 2, 3}}) {
    SetZ(z);
    FindMaxMin(m, 1);
    EXPECT_TRUE(std::isfinite(m.Zmax[1]) && std::isfinite(m.Zmin[1])) << z.front();
    EXPECT_GE(m.Zmax[1], m.Zmin[1]) << z.front();
  }
}

}  // namespace
