/*
 * Tests the axis renderer against a recording canvas. Each fixture test sets up a 300 x 200 pixel
 * frame on a figure model, calls the mapping, numeral, stripe, frame or tick routines, and
 * compares the output with worked pixel positions and texts. Numerals are caught through a writer
 * callback as Written records, and drawn lines are parsed back out of the canvas log as Segment
 * records. Free-standing tests cover the number and date text helpers, which need no model.
 * SetDecimalSeparator changes process-wide state, so the test that changes it puts the point back
 * before returning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "model/TextFields.h"
#include "render/Axes.h"
#include "canvas/RecordingCanvas.h"
#include "tests/support/FigureSetup.h"

namespace {

// One line command read back from the canvas log; the defaulted equality lets a whole expected
// list, pen text included, be compared in one EXPECT_EQ.
struct Segment {
  int x1, y1, x2, y2;
  std::string pen;  // "pen=0x000000 w=1 solid"
  bool operator==(const Segment&) const = default;
};

// Keeps only log entries that match "line" and four coordinates, in log order; pen changes, rects
// and texts fail the match and are skipped.
std::vector<Segment> Segments(const RecordingCanvas& c) {
  std::vector<Segment> out;
  for (const std::string& line : c.Lines()) {
    Segment s{};
    int used = 0;
    // The %n conversion does not count toward sscanf's result, so a full match returns 4, and used
    // then holds the offset just past the spaces after the second point, where the pen text
    // begins.
    if (std::sscanf(line.c_str(), "line %d,%d %d,%d %n", &s.x1, &s.y1, &s.x2, &s.y2, &used) == 4) {
      s.pen = line.substr(static_cast<std::size_t>(used));
      out.push_back(s);
    }
  }
  return out;
}

// A numeral as handed to the writer callback: its text and the pixel it is written at.
struct Written {
  std::string text;
  int x, y;
  bool operator==(const Written&) const = default;
};

// A frame of 300 x 200 pixels at (50, 40), drawn at 4 pixels per mm; every
// axis runs 0..1 in 4 linear divisions with fixed-point numerals.
class AxesTest : public ::testing::Test {
 protected:
  // Settings shared by every fixture test; each test changes only the fields it is about.
  AxesTest() {
    SetPixelFrame(m, 300, 200, 50, 40);
    m.FontName = "Arial";
    m.FontSize = 10;
    m.BGcolor = 0xFFFFFF;
    m.StripeColor = 0xFFFFFF;
    m.LegendLspacing[1] = 5;
    m.FLine_Width = 0.3;
    m.For_Math = false;
    m.DateFormat = "m/d";
    // Equals the surface's scale of 4, so a / a0 is 1 and numeral fonts are not rescaled, which
    // the mathematics test relies on.
    m.a0 = 4;
    // Axes are numbered 1 to 4 and slot 0 is left alone, matching the false first entry of every
    // AxisActivity passed below.
    for (int k = 1; k <= 4; ++k) {
      m.Gmin[k] = 0;
      m.Gmax[k] = 1;
      m.Gdivision[k] = 4;
      m.Gminordivision[k] = 0;
      m.logarithm[k] = 0;
      m.GridLine[k] = 0;
      m.Exponential[k] = 0;
      m.NumVisible[k] = true;
      m.GnumeralsXshift[k] = 0;
      m.GnumeralsYshift[k] = 0;
    }
    // Zero origin days keep numerals numeric; DateNumeralsOverrideTheScale sets one to switch an
    // axis to dates.
    m.OriginDay = {0, 0, 0};
  }

  // By default all four axes are active, so numerals come in the renderer's axis order.
  std::vector<Written> Numerals(AxisActivity active = {false, true, true, true, true}) {
    std::vector<Written> out;
    DrawNumerals(m, surface, active, [&](const std::string& t, int x, int y) { out.push_back({t, x, y}); });
    return out;
  }
  // Draws only axis k, so the result holds that axis's numerals alone, in drawing order.
  std::vector<Written> NumeralsOf(int k) {
    AxisActivity only{};
    only[k] = true;
    return Numerals(only);
  }
  std::vector<std::string> Texts(const std::vector<Written>& w) {
    std::vector<std::string> out;
    for (const Written& n : w) out.push_back(n.text);
    return out;
  }

  FigureModel m;
  RecordingCanvas canvas;
  AxisSurface surface{canvas, 4.0, 1.0, true};
};

// Pen text of a one-pixel black tick: 4 px per mm times FLine_Width 0.3 truncates to width 1. Grid
// lines differ only in the dot style.
const std::string kTick = "pen=0x000000 w=1 solid";
const std::string kGrid = "pen=0x000000 w=1 dot";

}  // namespace

// ---- Value to pixel ----

TEST_F(AxesTest, MapsLinearAndLogarithmicValuesFromTheBottomLeftCorner) {
  m.Xb[1] = 1;
  m.Yr[1] = 2;  // no Yl column: the right axis
  m.Gmin[AxisXb] = 0;
  m.Gmax[AxisXb] = 10;
  m.logarithm[AxisYr] = 1;
  m.Gmin[AxisYr] = 1;
  m.Gmax[AxisYr] = 100;
  // With the right axis logarithmic, the y limits become decimal exponents: log10 1 = 0 and log10
  // 100 = 2.
  SetMappingLimits(m, 1);
  EXPECT_DOUBLE_EQ(m.GYmin, 0);
  EXPECT_DOUBLE_EQ(m.GYmax, 2);
  // 2.5 on a 0..10 axis 300 px wide is 75 px; below, 1.0 on the 0..2 exponent range 200 px high is
  // 100 px.
  EXPECT_EQ(MapXOffset(m, 2.5), 75);
  EXPECT_EQ(MapYOffset(m, 1.0), 100);
  // log10 10 = 1 puts y halfway up, at 240 - 100 = 140; x is 50 + 75.
  EXPECT_EQ(MapToDevice(m, AxisXb, AxisYr, 2.5, 10), (PixelPoint{125, 140}));
  EXPECT_EQ(MapToDevice(m, AxisXb, AxisYr, 0, 1), (PixelPoint{50, 240}));
  // Offsets are cut toward zero, not rounded.
  EXPECT_EQ(MapXOffset(m, -0.05), -1);
}

TEST_F(AxesTest, SeriesWithoutBottomOrLeftColumnsUseTheTopAndRightAxes) {
  m.Xt[2] = 1;
  m.Yl[2] = 2;
  EXPECT_EQ(XAxisOf(m, 2), AxisXt);
  EXPECT_EQ(YAxisOf(m, 2), AxisYl);
}

// The bounds allow a billion pixels beyond the frame corner at (50, 240), so a zero range or the
// log of 0 must still give finite coordinates within int.
TEST_F(AxesTest, AZeroRangeOrNonPositiveLogValueMapsInsideTheIntRange) {
  m.Gmax[AxisXb] = 0;  // Gmin = Gmax
  m.logarithm[AxisYl] = 1;
  const PixelPoint p = MapToDevice(m, AxisXb, AxisYl, 1, 0);
  EXPECT_LE(std::abs(p.x), 1000000050);
  EXPECT_LE(std::abs(p.y), 1000000240);
}

TEST_F(AxesTest, OnlyUsedAxesOfTheTopAndRightAreActive) {
  m.NumDataSeries = 2;
  m.Xt[1] = 1;
  m.Yl[1] = 2;
  m.Xt[2] = 1;
  m.Yl[2] = 3;
  // Both series plot on Xt and Yl, so those come out active, while Yr, active in the state passed
  // in, is turned off because no series uses it.
  const AxisActivity active = ActiveAxes(m, {false, false, false, false, true});
  EXPECT_FALSE(active[AxisXb]);  // keeps its earlier state
  EXPECT_TRUE(active[AxisXt]);
  EXPECT_TRUE(active[AxisYl]);
  EXPECT_FALSE(active[AxisYr]);
}

// ---- Number texts ----

TEST(AxisNumberTexts, DecimalsNeededForAStep) {
  // A step's sign does not matter, a zero step needs no decimals, and a NaN step gets 18.
  const struct {
    double step;
    int decimals;
  } cases[] = {{1, 0}, {0.25, 2}, {-0.5, 1}, {0.1, 1}, {0.3, 1}, {2.5e-5, 6}, {1e6, 0}, {0, 0}, {NAN, 18}};
  for (const auto& c : cases) EXPECT_EQ(GetDecimalNumber(c.step), c.decimals) << c.step;
}

// A non-negative value has a leading space where a negative one has its minus. 9.96 rounds to a
// mantissa of 10 and so moves up to 1.0 with exponent 1. The Times New Roman cases add markup
// around the x and one more leading space.
TEST(AxisNumberTexts, ExponentialExpressions) {
  const struct {
    double value;
    const char* font;
    const char* text;
  } cases[] = {
      {12345, "Arial", " 1.2x10[^][^]4"},
      {0.00012, "Arial", " 1.2x10[^][^]-4"},
      {5, "Arial", " 5.0x10[^][^]0"},
      {-250000, "Arial", "-2.5x10[^][^]5"},
      {0, "Arial", " 0.0x10[^][^]0"},
      {9.96, "Arial", " 1.0x10[^][^]1"},
      {12345, "Times New Roman", "  1.2[a]x[r]10[^][^]4"},
      {-0.031, "Times New Roman", "-3.1[a]x[r]10[^][^]-2"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetExponentialExpression(c.value, c.font), c.text) << c.value;
}

// Up to 7 significant digits print in fixed form; 12345678 needs 8 and switches to E notation.
// -1e-17 prints without a minus, and 9 decimals pad 0.1234568 with zeros.
TEST(AxisNumberTexts, FixedNumeralsKeepSevenSignificantDigits) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.25, 2, "0.25"},      {1, 2, "1.00"},           {-1e-17, 2, "0.00"},       {-0.5, 1, "-0.5"},
      {1234567, 0, "1234567"}, {12345678, 0, "1.234568E+7"}, {0.123456789, 9, "0.123456800"}, {1e8, 0, "1E+8"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedNumeral(c.value, c.decimals), c.text) << c.value;
}

TEST(AxisNumberTexts, FixedAndExponentialNumeralsUseTheDecimalSeparator) {
  SetDecimalSeparator(',');
  EXPECT_EQ(FixedNumeral(0.25, 2), "0,25");
  EXPECT_EQ(GetExponentialExpression(12345, "Arial"), " 1,2x10[^][^]4");
  // Puts the point back so that later tests in the same process see the default separator.
  SetDecimalSeparator('.');
}

// Serial 0 is 1899/12/30 and the fraction is the time of day. Serial 60 gives 1900/2/28 and 61
// gives 1900/3/1. For -1.25 the day is 1899/12/29 and the time is 0.25 of a day, 6:00. Quoted text
// is copied as is, and a serial out of range gives an empty text.
TEST(AxisNumberTexts, DateSerialsInPatterns) {
  const struct {
    double serial;
    const char* pattern;
    const char* text;
  } cases[] = {
      {45001.5, "m/d", "3/16"},
      {45001.5, "yyyy-mm-dd hh:nn", "2023-03-16 12:00"},
      {45001.75, "h:mm", "18:00"},  // m after h is the minute
      {45001, "d mmm yy", "16 Mar 23"},
      {45001, "dddd, mmmm d", "Thursday, March 16"},
      {45001, "ddd dd/mm", "Thu 16/03"},
      {0, "yyyy/mm/dd", "1899/12/30"},
      {60, "yyyy/m/d", "1900/2/28"},
      {61, "yyyy/m/d", "1900/3/1"},
      {-1.25, "yyyy/m/d h:nn", "1899/12/29 6:00"},
      {45001, "'day' d", "day 16"},
      {1e300, "m/d", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateSerial(c.serial, c.pattern), c.text) << c.pattern;
}

TEST_F(AxesTest, LinearNumeralsTakeTheDecimalsOfTheStep) {
  // The fixture's 0..1 in 4 divisions steps by 0.25, which needs 2 decimals.
  EXPECT_EQ(Texts(NumeralsOf(AxisXb)), (std::vector<std::string>{"0.00", "0.25", "0.50", "0.75", "1.00"}));
  // y numerals run from the top.
  EXPECT_EQ(Texts(NumeralsOf(AxisYl)), (std::vector<std::string>{"1.00", "0.75", "0.50", "0.25", "0.00"}));
}

// An axis value holds 7 significant digits: a step that needs more decimals
// is cut to those of the largest numeral; steps needing fewer keep theirs.
TEST_F(AxesTest, LinearNumeralsShowAtMostSevenSignificantDigits) {
  const struct {
    int axis;
    double min, max;
    int divisions;
    std::vector<std::string> texts;
  } cases[] = {
      {AxisXb, 0, 1, 3, {"0.000000", "0.333333", "0.666667", "1.000000"}},
      {AxisXb, 0, 1, 4, {"0.00", "0.25", "0.50", "0.75", "1.00"}},
      {AxisXb, 100, 101, 3, {"100.0000", "100.3333", "100.6667", "101.0000"}},
      {AxisXb, 0, 0.001, 3, {"0.000000000", "0.000333333", "0.000666667", "0.001000000"}},
      {AxisXb, -7, 7, 3, {"-7.000000", "-2.333333", "2.333333", "7.000000"}},
      {AxisXb, 0, 60, 6, {"0", "10", "20", "30", "40", "50", "60"}},
      {AxisYl, 0, 1, 3, {"1.000000", "0.666667", "0.333333", "0.000000"}},
  };
  // For 0..1 in 3, the largest numeral 1 has one integer digit, so 6 decimals make 7 digits. For
  // 100..101 the three integer digits of 101 leave 4 decimals, and 0..60 in 6 steps by 10 and
  // needs none.
  for (const auto& c : cases) {
    m.Gmin[c.axis] = c.min;
    m.Gmax[c.axis] = c.max;
    m.Gdivision[c.axis] = static_cast<std::int8_t>(c.divisions);
    EXPECT_EQ(Texts(NumeralsOf(c.axis)), c.texts) << c.min << ".." << c.max << " in " << c.divisions;
  }
}

TEST(AxisNumberTexts, NumeralDecimalsKeepSevenDigitsOfTheLargestNumeral) {
  const struct {
    double step, largest;
    int decimals;
  } cases[] = {{1.0 / 3, 1, 6}, {0.25, 1, 2}, {1.0 / 3, 0.5, 7}, {1.0 / 3, 1e7, 0}, {0.5, 0, 1}, {0.5, NAN, 1}};
  // (1/3, 0.5) keeps 7 decimals since the numeral starts with 0, and (1/3, 1e7) keeps none. A
  // largest numeral of 0 or NaN leaves the step's own decimals.
  for (const auto& c : cases) EXPECT_EQ(NumeralDecimals(c.step, c.largest), c.decimals) << c.step << " " << c.largest;
}

TEST_F(AxesTest, LogarithmicNumeralsArePowersOfTen) {
  m.logarithm[AxisXb] = 1;
  m.Gmin[AxisXb] = 1;
  m.Gmax[AxisXb] = 1000;
  m.Gdivision[AxisXb] = 3;
  // 1..1000 in 3 divisions gives one decade per division, exponents 0 to 3.
  EXPECT_EQ(Texts(NumeralsOf(AxisXb)),
            (std::vector<std::string>{"10[^][^]0", "10[^][^]1", "10[^][^]2", "10[^][^]3"}));
  // A y axis from 0.99 starts its exponents at floor(log10(0.9999)) = -1.
  m.logarithm[AxisYl] = 1;
  m.Gmin[AxisYl] = 0.99;
  m.Gmax[AxisYl] = 100;
  m.Gdivision[AxisYl] = 3;
  EXPECT_EQ(Texts(NumeralsOf(AxisYl)),
            (std::vector<std::string>{"10[^][^]2", "10[^][^]1", "10[^][^]0", "10[^][^]-1"}));
}

TEST_F(AxesTest, LogarithmicAxisReachingZeroDrawsNoNumerals) {
  m.logarithm[AxisXb] = 1;
  m.Gmin[AxisXb] = 0;
  m.Gmax[AxisXb] = 100;
  // The log of 0 has no value, so the whole axis is skipped.
  EXPECT_TRUE(NumeralsOf(AxisXb).empty());
}

TEST_F(AxesTest, UndecidedExponentialNumeralsAreSettledByTheRangeAndKept) {
  m.Gmax[AxisXb] = 100000;
  m.Exponential[AxisXb] = 3;
  m.Gmax[AxisYl] = 1000;
  m.Exponential[AxisYl] = 3;
  // Xb is drawn before Yl: texts 0 to 4 are Xb's numerals, with 25000 at index 1, and Yl's
  // numerals start at index 5 with 1000 at the top. Settling writes the choice back into
  // Exponential, replacing the 3.
  const std::vector<std::string> texts = Texts(Numerals({false, true, false, true, false}));
  EXPECT_EQ(m.Exponential[AxisXb], 1);
  EXPECT_EQ(m.Exponential[AxisYl], 0);
  EXPECT_EQ(texts[1], " 2.5x10[^][^]4");
  EXPECT_EQ(texts[5], "1000");
}

TEST_F(AxesTest, DateNumeralsOverrideTheScale) {
  m.OriginDay[1] = 45000;
  m.Gmax[AxisXb] = 3;
  m.Gdivision[AxisXb] = 2;
  // Values 0, 1.5 and 3 become serials 45000, 45001.5 and 45003 in the fixture's m/d pattern; the
  // half day does not carry into the next date.
  EXPECT_EQ(Texts(NumeralsOf(AxisXb)), (std::vector<std::string>{"3/15", "3/16", "3/18"}));
}

// ---- Numeral places ----

// Fake metrics of the recording canvas at 10 points: a character is 7.33
// pixels wide (a text of n characters round(7.33 n)), a line 15 high.
TEST_F(AxesTest, BottomAndTopNumeralsAreCentredOnTheirDivisionLines) {
  m.GnumeralsXshift[AxisXt] = 1;  // 4 px right
  const std::vector<Written> bottom = NumeralsOf(AxisXb);
  ASSERT_EQ(bottom.size(), 5u);
  // "0.00" is 29 wide: x = ceil(75 i + 50 - 14.5); y = ceil(4 * 5 * 0.3 + 240).
  EXPECT_EQ(bottom[0], (Written{"0.00", 36, 246}));
  EXPECT_EQ(bottom[1], (Written{"0.25", 111, 246}));
  EXPECT_EQ(bottom[4], (Written{"1.00", 336, 246}));
  const std::vector<Written> top = NumeralsOf(AxisXt);
  // y = ceil(4 * (0 - 5 * 1.2) + 40).
  EXPECT_EQ(top[2], (Written{"0.50", 190, 16}));
}

TEST_F(AxesTest, ExponentialNumeralsAreCentredByAStandInText) {
  m.Exponential[AxisXb] = 1;
  const std::vector<Written> w = NumeralsOf(AxisXb);
  // " d.dx100 " is 9 characters, 66 wide: x = ceil(50 - 33).
  EXPECT_EQ(w[0].x, 17);
}

TEST_F(AxesTest, LeftNumeralsAreRightAlignedAndRightNumeralsLeftAligned) {
  for (int k : {AxisYl, AxisYr}) {
    m.Gmax[k] = 100;
    m.Gdivision[k] = 2;
  }
  m.GnumeralsYshift[AxisYl] = 0.5;  // 2 px down
  const std::vector<Written> left = NumeralsOf(AxisYl);
  ASSERT_EQ(left.size(), 3u);
  // W = width of "100" = 22; y = ceil(2 + 100 i + 40 - 7.5); x = ceil(-4 + r + 50 - 27.5).
  EXPECT_EQ(left[0], (Written{"100", 19, 35}));
  EXPECT_EQ(left[1], (Written{"50", 26, 135}));
  EXPECT_EQ(left[2], (Written{"0", 34, 235}));
  // Whatever its width, each left numeral ends at pixel 41, to the left of the frame edge at 50.
  for (const Written& w : left) EXPECT_EQ(w.x + canvas.TextWidth(w.text), 41) << w.text;
  const std::vector<Written> right = NumeralsOf(AxisYr);
  // x = ceil(4 * 0.5 + r + 2.2 + 350).
  EXPECT_EQ(right[0], (Written{"100", 355, 33}));
  EXPECT_EQ(right[1], (Written{"50", 362, 133}));
}

TEST_F(AxesTest, NumeralsReachTheCanvasThroughTheMarkupRenderer) {
  THyperText hyperText;
  const HyperTextContext context;
  m.AllowWrite = true;
  hyperText.TargetCanvas = &canvas;
  surface.hyperText = &hyperText;
  m.Gdivision[AxisXb] = 1;
  // With one division the numerals are 0 and 1, each 7 px wide, so their columns are ceil(50 -
  // 3.5) = 47 and ceil(350 - 3.5) = 347.
  DrawNumerals(m, surface, {false, true, false, false, false}, HyperTextWriter(hyperText, m, context, surface.a));
  // The renderer places the glyphs within the line; the numeral's column is ours.
  std::vector<std::pair<int, std::string>> texts;
  // Only text entries are parsed; the renderer may log other commands around them.
  for (const std::string& line : canvas.DrawingLines()) {
    int x = 0, y = 0;
    char text[32] = {};
    if (std::sscanf(line.c_str(), "text %d,%d '%31[^']'", &x, &y, text) == 3) texts.emplace_back(x, text);
  }
  EXPECT_EQ(texts, (std::vector<std::pair<int, std::string>>{{47, "0"}, {347, "1"}}));
}

TEST_F(AxesTest, HiddenInactiveAndMathematicsAxesDrawNoNumerals) {
  m.NumVisible[AxisXb] = false;
  std::vector<Written> w = Numerals({false, true, false, true, false});
  EXPECT_EQ(w.size(), 5u);  // Yl only: Xb hidden, Xt and Yr inactive
  m.For_Math = true;
  m.AutoOxy = false;
  // In mathematics style without AutoOxy, no numerals are drawn on any of the four axes.
  EXPECT_TRUE(Numerals().empty());
}

TEST_F(AxesTest, MathematicsStyleWritesTheOriginAndAxisLetters) {
  m.For_Math = true;
  m.AutoOxy = true;
  // Both axes span -1..1, so the origin falls at the frame centre (200, 140). O and x are 12 px
  // left of their marks at x 200 and 350, and the y letter sits 3 px below the top edge.
  for (int k : {AxisXb, AxisYl}) m.Gmin[k] = -1;
  // F = 10 pt at a / a0 = 1: 12 px left of, 3 px below the marks' corners.
  EXPECT_EQ(Numerals(), (std::vector<Written>{{"[r]O", 188, 143}, {"[i]x", 338, 143}, {"y", 188, 43}}));
}

TEST_F(AxesTest, NumeralFontFollowsZoomBackgroundAndDoubleByteNames) {
  surface.zoom = 1.5;
  surface.lang = 128;
  THyperText hyperText;
  hyperText.Shadow = true;
  surface.hyperText = &hyperText;
  SetDefaultFont(m, surface);
  EXPECT_FALSE(hyperText.Shadow);
  // 10 pt times zoom 1.5.
  EXPECT_EQ(canvas.Font().size, 15);
  EXPECT_EQ(canvas.Font().charset, 1);
  EXPECT_EQ(canvas.Font().color, 0x000000);
  m.BGcolor = 0x800000;
  m.FontName = "\xEF\xBC\xAD Gothic";  // a full-width letter leads the name
  surface.zoom = 1.0;
  SetDefaultFont(m, surface);
  EXPECT_EQ(canvas.Font().charset, 1);  // positions 2, 2, 4, 8 hold narrow characters
  m.FontName = "\xE6\x98\x8E\xE6\x9C\x9D";  // two CJK characters
  SetDefaultFont(m, surface);
  EXPECT_EQ(canvas.Font().charset, 128);
  // On background 0x800000 the numeral colour turns to 0xFFFFFF, as the frame pen does below.
  EXPECT_EQ(canvas.Font().color, 0xFFFFFF);
}

// ---- Stripes and frame ----

TEST_F(AxesTest, StripesFillAlternateBandsFromTheSecondOneUp) {
  m.StripeColor = 0xE0E0E0;
  // Yl splits the frame into 50 px bands; counted from the bottom, the second (190..140) and the
  // fourth (90..40) are filled.
  DrawStripes(m, canvas);
  EXPECT_EQ(canvas.DrawingLines(),
            (std::vector<std::string>{"rect 50,190 350,140 pen=0xE0E0E0 w=1 solid brush=0xE0E0E0 solid",
                                      "rect 50,90 350,40 pen=0xE0E0E0 w=1 solid brush=0xE0E0E0 solid"}));
}

TEST_F(AxesTest, NoStripesInWhiteInTheBackgroundColourOrWithOneDivision) {
  m.StripeColor = 0xFFFFFF;
  DrawStripes(m, canvas);
  m.BGcolor = m.StripeColor = 0x800000;
  DrawStripes(m, canvas);
  m.StripeColor = 0xE0E0E0;
  m.Gdivision[AxisYl] = 1;
  DrawStripes(m, canvas);
  // None of the three calls draws anything: a white stripe colour, a stripe colour equal to the
  // background, and a single division each yield no bands.
  EXPECT_TRUE(canvas.DrawingLines().empty());
}

TEST_F(AxesTest, FrameContrastsWithTheBackgroundAndIsSilverOnScreenOnlyWithoutWidth) {
  DrawFrame(m, surface);
  EXPECT_EQ(canvas.DrawingLines(),
            (std::vector<std::string>{"rect 50,40 352,242 pen=0x000000 w=2 solid brush=0xFFFFFF clear"}));
  // The frame rect is drawn with a clear brush, yet the brush style reads solid afterwards.
  EXPECT_EQ(canvas.GetBrushStyle(), BrushStyle::Solid);
  canvas.Clear();
  m.BGcolor = 0x800000;
  DrawFrame(m, surface);
  EXPECT_EQ(canvas.DrawingLines(),
            (std::vector<std::string>{"rect 50,40 352,242 pen=0xFFFFFF w=2 solid brush=0xFFFFFF clear"}));
  canvas.Clear();
  m.For_Math = true;
  DrawFrame(m, surface);
  EXPECT_EQ(canvas.DrawingLines(),
            (std::vector<std::string>{"rect 50,40 352,242 pen=0xC0C0C0 w=0 solid brush=0xFFFFFF clear"}));
  canvas.Clear();
  surface.screen = false;
  DrawFrame(m, surface);
  EXPECT_TRUE(canvas.DrawingLines().empty());
}

// ---- Ticks and grid lines ----

TEST_F(AxesTest, MajorTicksPointInwardFromAllFourEdges) {
  // Only the three inner division lines of each axis get ticks; none is drawn on the frame's
  // edges.
  DrawTicks(m, surface);
  // StickLength = 200 / 30 = 6; tick width trunc(4 * 0.3) = 1.
  const std::vector<Segment> expected = {
      {125, 240, 125, 234, kTick}, {200, 240, 200, 234, kTick}, {275, 240, 275, 234, kTick},  // Xb
      {125, 41, 125, 46, kTick},   {200, 41, 200, 46, kTick},   {275, 41, 275, 46, kTick},    // Xt
      {50, 90, 56, 90, kTick},     {50, 140, 56, 140, kTick},   {50, 190, 56, 190, kTick},    // Yl
      {350, 90, 344, 90, kTick},   {350, 140, 344, 140, kTick}, {350, 190, 344, 190, kTick},  // Yr
  };
  EXPECT_EQ(Segments(canvas), expected);
}

TEST_F(AxesTest, MinorTicksDivideEachDivision) {
  m.Gdivision[AxisXb] = 1;
  m.Gminordivision[AxisXb] = 4;
  m.Gdivision[AxisYl] = 1;
  m.Gminordivision[AxisYl] = 2;
  m.Gdivision[AxisYr] = 1;
  m.Gminordivision[AxisYr] = 2;
  m.Gdivision[AxisXt] = 1;
  // Minor ticks are half length: 3 px on Xb. Yl's single minor tick at 140 runs 4 px, and Xt has
  // no minor divisions, so it draws nothing.
  DrawTicks(m, surface);
  const std::vector<Segment> expected = {
      {125, 240, 125, 237, kTick}, {200, 240, 200, 237, kTick}, {275, 240, 275, 237, kTick},  // Xb
      {50, 140, 54, 140, kTick},                                                              // Yl, one longer
      {350, 140, 347, 140, kTick},                                                            // Yr
  };
  EXPECT_EQ(Segments(canvas), expected);
}

TEST_F(AxesTest, LogarithmicAxesTickTwoToNineInEveryDecade) {
  for (int k : {AxisXb, AxisYl}) {
    m.logarithm[k] = 1;
    m.Gmin[k] = 1;
    m.Gmax[k] = 100;
    m.Gdivision[k] = 2;
    // -1 asks for the 2..9 ticks in each decade: 8 per decade over 2 decades gives 16 per axis.
    m.Gminordivision[k] = -1;
  }
  m.Gdivision[AxisXt] = m.Gdivision[AxisYr] = 1;
  m.FLine_Width = 0.6;  // tick width 2, decade ticks thin
  DrawTicks(m, surface);
  std::vector<Segment> xb, yl;
  for (const Segment& s : Segments(canvas)) {
    if (s.y1 == 240 && s.y2 == 237) xb.push_back(s);
    if (s.x1 == 50 && s.x2 == 54) yl.push_back(s);
  }
  ASSERT_EQ(xb.size(), 16u);
  ASSERT_EQ(yl.size(), 16u);
  // log10(2) * 150 = 45.2 -> 46; the second decade starts at 200.
  EXPECT_EQ(xb[0], (Segment{96, 240, 96, 237, "pen=0x000000 w=1 solid"}));
  EXPECT_EQ(xb[7].x1, 194);  // log10(9) * 150 = 143.1 -> 144
  // The second decade repeats the offsets from 200: 200 + 46 = 246.
  EXPECT_EQ(xb[8].x1, 246);
  // y decades count upward from their lower division line: 140 - ceil(log10(2) * 100).
  EXPECT_EQ(yl[0].y1, 109);
  // The first eight y ticks belong to the decade above 140 and the next eight to the one above
  // 240: 240 - ceil(30.1).
  EXPECT_EQ(yl[8].y1, 240 - 31);
  // The major tick between the decades keeps the tick width.
  EXPECT_NE(std::find(Segments(canvas).begin(), Segments(canvas).end(),
                      Segment{200, 240, 200, 234, "pen=0x000000 w=2 solid"}),
            Segments(canvas).end());
}

TEST_F(AxesTest, BottomGridLinesReplaceMajorTicksOnBothXAxes) {
  m.GridLine[AxisXb] = 1;
  m.Gdivision[AxisXb] = m.Gdivision[AxisXt] = 2;
  m.Gminordivision[AxisXt] = 2;
  m.Gdivision[AxisYl] = m.Gdivision[AxisYr] = 1;
  DrawTicks(m, surface);
  const std::vector<Segment> expected = {
      {200, 240, 200, 40, kGrid},                          // Xb grid, full height
      {125, 40, 125, 43, kTick}, {275, 40, 275, 43, kTick},  // Xt minor ticks only
  };
  // The Xb grid line at 200 also removes Xt's major tick there, leaving only Xt's minor ticks,
  // which run 3 px down from the frame edge.
  EXPECT_EQ(Segments(canvas), expected);
}

TEST_F(AxesTest, LeftGridLinesSpanTheFrameAndSilenceRightMajorTicks) {
  m.GridLine[AxisYl] = 1;
  m.Gdivision[AxisYl] = m.Gdivision[AxisYr] = 2;
  m.Gdivision[AxisXb] = m.Gdivision[AxisXt] = 1;
  DrawTicks(m, surface);
  EXPECT_EQ(Segments(canvas), (std::vector<Segment>{{50, 140, 350, 140, kGrid}}));
}

TEST_F(AxesTest, MathematicsStyleHasNoTicksAndArrowsThroughTheOrigin) {
  m.For_Math = true;
  DrawTicks(m, surface);
  EXPECT_TRUE(canvas.DrawingLines().empty());
  m.Gmin[AxisXb] = -1;
  m.Gmax[AxisXb] = 3;
  m.Gmin[AxisYl] = -2;
  m.Gmax[AxisYl] = 2;
  m.Gwidth = 110;
  // Arrow positions are fractions of the frame: arrow 21 runs along y = 0, halfway up the -2..2
  // range, and arrow 22 runs along x = 0, a quarter of the way across -1..3.
  SetMathAxisArrows(m);
  EXPECT_FLOAT_EQ(m.ArrowStart[21][1], 0);
  EXPECT_FLOAT_EQ(m.ArrowStart[21][2], 0.5f);
  EXPECT_FLOAT_EQ(m.ArrowDestination[21][1], 1);
  EXPECT_FLOAT_EQ(m.ArrowStart[22][1], 0.25f);
  EXPECT_FLOAT_EQ(m.ArrowDestination[22][2], 1);
  EXPECT_FLOAT_EQ(m.AHlength[22], 5);
  EXPECT_EQ(m.AHangle[21], 12);
  EXPECT_TRUE(m.ActiveArrow[22]);
  EXPECT_FALSE(m.DrawBothHead[21]);
}
