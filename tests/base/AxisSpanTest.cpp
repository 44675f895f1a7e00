/*
 * Checks three things: which linear axis spans are too wide to be drawn, how such a span is
 * brought down by whole powers of ten, and how a figure's axes are reduced with a single message
 * to the user.
 */
#include "model/AxisSpan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/FigureModel.h"
#include "model/UserQuestions.h"

namespace {

// The largest finite double.
constexpr double kMax = 1.7976931348623157e308;

TEST(AxisSpan, DrawableLinearSpans) {
  const struct {
    double lo, hi;
    bool drawable;
  } cases[] = {
      {0, 100, true},           {-1e299, 4e299, true},   {-5e299, 5e299, true},   {1e308, kMax, false},
      {-1.7e308, 1.7e308, false}, {-kMax, kMax, false},   {0, 2e300, false},       {-1e300, 1e286, false},
      {0, INFINITY, false},     {NAN, 1, false},
  };
  // Each span is tried in both orders, so being drawable must not depend on which bound is lower;
  // infinite and NaN bounds are never drawable.
  for (const auto& c : cases) {
    EXPECT_EQ(LinearSpanDrawable(c.lo, c.hi), c.drawable) << c.lo << " .. " << c.hi;
    EXPECT_EQ(LinearSpanDrawable(c.hi, c.lo), c.drawable) << c.hi << " .. " << c.lo;
  }
}

// The divisors in these cases: 1e9 for ±1.7e308, 10 for 0..2e300, 1e6 for 3e305..-6e305, and none
// for a span that is drawable already.
TEST(AxisSpan, ReductionDividesByTheFewestDecades) {
  const struct {
    double lo, hi, reducedLo, reducedHi;
  } cases[] = {
      {-1.7e308, 1.7e308, -1.7e299, 1.7e299},
      {-kMax, kMax, -1.7976931348623157e299, 1.7976931348623157e299},
      {0, 2e300, 0, 2e299},
      {3e305, -6e305, 3e299, -6e299},  // the order is kept
      {-4, 3, -4, 3},                  // drawable already
  };
  for (const auto& c : cases) {
    const ReducedSpan r = ReduceToDrawableSpan(c.lo, c.hi);
    EXPECT_DOUBLE_EQ(r.lo, c.reducedLo) << c.lo << " .. " << c.hi;
    EXPECT_DOUBLE_EQ(r.hi, c.reducedHi) << c.lo << " .. " << c.hi;
    EXPECT_TRUE(LinearSpanDrawable(r.lo, r.hi));
  }
}

TEST(AxisSpan, FigureAxesTooWideAreReducedWithOneMessage) {
  FigureModel m;
  m.SetInitialParameters();
  // Every axis starts at 0..10, which is drawable, so only the axes set below can change.
  for (int k = AxisXb; k <= AxisYr; ++k) {
    m.Gmin[k] = 0;
    m.Gmax[k] = 10;
  }
  // The top axis holds the bottom one's range, as an unused partner does.
  m.Gmin[AxisXb] = m.Gmin[AxisXt] = -1.7e308;
  m.Gmax[AxisXb] = m.Gmax[AxisXt] = 1.7e308;
  // Too wide by one decade: it becomes 1e300.
  m.Gmax[AxisYr] = 1e301;
  // A logarithmic axis maps the logarithms of its bounds: any positive range fits.
  m.logarithm[AxisYl] = 1;
  m.Gmin[AxisYl] = 1e-300;
  m.Gmax[AxisYl] = 1.7e308;
  ScriptedQuestions ui;
  ReduceUndrawableAxisRanges(m, ui);
  EXPECT_DOUBLE_EQ(m.Gmin[AxisXb], -1.7e299);
  EXPECT_DOUBLE_EQ(m.Gmax[AxisXb], 1.7e299);
  EXPECT_DOUBLE_EQ(m.Gmax[AxisXt], 1.7e299);
  EXPECT_EQ(m.Gmax[AxisYr], 1e300);
  EXPECT_EQ(m.Gmax[AxisYl], 1.7e308);
  // One message covers every reduced axis, and Xb and Xt share a line because they had the same
  // range.
  ASSERT_EQ(ui.Count("tell"), 1);
  EXPECT_EQ(ui.Log()[0].text,
            "The range of the Xb and Xt axes, -1.7E308 to 1.7E308, is too wide to be drawn. It is reduced to "
            "-1.7E299 to 1.7E299.\n"
            "The range of the Yr axis, 0 to 1E301, is too wide to be drawn. It is reduced to 0 to 1E300.");

  // After the reduction every range is drawable, so a second run has nothing to say.
  ScriptedQuestions again;
  ReduceUndrawableAxisRanges(m, again);
  EXPECT_TRUE(again.Log().empty());
}

}  // namespace
