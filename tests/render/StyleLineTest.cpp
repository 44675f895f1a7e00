/*
 * Checks the colour helpers, TStyleLine's dash pattern and its walk along a polyline, and
 * SetLineProperty, which sets up a TStyleLine and the canvas pen and brush from one series of a
 * FigureModel. Colours are 0xBBGGRR integers, so 0x0000FF is red and 0x800000 is navy. PatternWalk
 * drives MoveTo and LineTo and reads back the segments a RecordingCanvas logged. LineProperty
 * passes a scale a in pixels per millimetre, series 1, the model, and the on-screen and gray-scale
 * flags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Components/ColorHelpers.h"
#include "Components/StyleLine.h"
#include "model/FigureModel.h"
#include "canvas/RecordingCanvas.h"

namespace {

using Lines = std::vector<std::string>;

// Pattern is 1-based, so this returns the NoOfPattern lengths from index 1 on.
std::vector<int> PatternOf(const TStyleLine& line) {
  return std::vector<int>(line.Pattern.begin() + 1, line.Pattern.begin() + 1 + line.NoOfPattern);
}

TEST(ColorHelpers, ComponentArithmetic) {
  struct Case {
    const char* what;
    std::int32_t got, expected;
  };
  // Worked per component: reverse is 255 minus each component, so 0x123456 gives 0xEDCBA9, and the
  // top byte of 0x7F000000 is dropped. Lighter of 0 by 0.7 is 255 − 0.7×255 = 76.5, expected as
  // 0x4C (76). Darker of 255 by 0.7 is 178.5, expected as 0xB3 (179). Gray is the mean, so navy
  // gives 128/3 = 42.7, expected as 0x2A.
  const Case cases[] = {
      {"reverse of navy", GetReverseColor(0x800000), 0x7FFFFF},
      {"reverse of black", GetReverseColor(0x000000), 0xFFFFFF},
      {"reverse of mixed", GetReverseColor(0x123456), 0xEDCBA9},
      {"reverse ignores high bits", GetReverseColor(0x7F000000), 0xFFFFFF},
      {"half lighter black", GetLighterColor(0x000000, 0.5f), 0x7F7F7F},
      {"lighter by 1 keeps", GetLighterColor(0x123456, 1.0f), 0x123456},
      {"lighter by 0 is white", GetLighterColor(0x123456, 0.0f), 0xFFFFFF},
      {"lighter red 0.7", GetLighterColor(0x0000FF, 0.7f), 0x4C4CFF},
      {"darker white 0.7", GetDarkerColor(0xFFFFFF, 0.7f), 0xB3B3B3},
      {"darker by 0 is black", GetDarkerColor(0x123456, 0.0f), 0x000000},
      {"darker by 1 keeps", GetDarkerColor(0x123456, 1.0f), 0x123456},
      {"gray of red", GetGrayColor(0x0000FF), 0x555555},
      {"gray of white", GetGrayColor(0xFFFFFF), 0xFFFFFF},
      {"gray of navy", GetGrayColor(0x800000), 0x2A2A2A},
      {"lighter in gray scale", GetLighterColor(0x0000FF, 1.0f, true), 0x555555},
      {"darker in gray scale", GetDarkerColor(0xFFFFFF, 0.7f, true), 0xB3B3B3},
      {"shown colour", ShownColor(0x0000FF, false), 0x0000FF},
      {"shown gray", ShownColor(0x0000FF, true), 0x555555},
      // Ratios outside 0..1 stay within each component instead of spilling over.
      {"lighter beyond black", GetLighterColor(0x000000, 2.0f), 0x000000},
      {"lighter below white", GetLighterColor(0x000000, -1.0f), 0xFFFFFF},
      {"darker beyond white", GetDarkerColor(0x808080, 2.0f), 0xFFFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(ColorHelpers, BrightnessIsTheMeanComponent) {
  EXPECT_DOUBLE_EQ(GetBrightness(0x000000), 0.0);
  EXPECT_DOUBLE_EQ(GetBrightness(0xFFFFFF), 1.0);
  // Brightness is the component mean over 255, so red gives 255/3/255 = 1/3; the top byte of
  // 0xFF000000 is ignored.
  EXPECT_DOUBLE_EQ(GetBrightness(0x0000FF), 1.0 / 3);
  EXPECT_DOUBLE_EQ(GetBrightness(0xFF000000), 0.0);
}

TEST(StyleLine, StartsWithALongDash) {
  TStyleLine line;
  EXPECT_EQ(PatternOf(line), (std::vector<int>{20, 20}));
  EXPECT_EQ(line.UnitLength, 40);
  EXPECT_EQ(line.Width, 1);
  EXPECT_EQ(line.PPattern, 1);
  EXPECT_EQ(line.PPoint, 1);
}

TEST(StyleLine, NamedStylesScaleWithTheResolution) {
  struct Case {
    TLStyle style;
    int ppi;
    std::vector<int> pattern;
  };
  // At 72 pixels per inch, points are pixels. At 96 each point is scaled by 96/72 and rounded: 4 →
  // 5.33 → 5, and 8 → 10.67 → 11. lsSolid and lsCustom keep the default {20, 20}.
  const Case cases[] = {
      {lsDot, 72, {4, 4}},
      {lsDash, 72, {24, 8}},
      {lsDashDot, 72, {12, 8, 4, 8}},
      {lsDashDotDot, 72, {12, 4, 4, 4, 4, 4}},
      {lsDot, 96, {5, 5}},
      {lsDash, 96, {32, 11}},
      {lsDashDot, 96, {16, 11, 5, 11}},
      {lsDashDotDot, 96, {16, 5, 5, 5, 5, 5}},
      {lsSolid, 96, {20, 20}},
      {lsCustom, 96, {20, 20}},
  };
  for (const auto& c : cases) {
    TStyleLine line;
    line.PixelsPerInch = c.ppi;
    line.SetStyle(c.style);
    EXPECT_EQ(line.Style, c.style);
    EXPECT_EQ(PatternOf(line), c.pattern) << "style " << c.style << " at " << c.ppi;
    int sum = 0;
    for (int v : c.pattern) sum += v;
    EXPECT_EQ(line.UnitLength, sum);
  }
}

TEST(StyleLine, PatternListsArePointsEndedByZeroAndEven) {
  struct Case {
    std::vector<int> list;
    std::vector<int> pattern;
  };
  // Lengths are points, so 4 and 2 give 5 and 3 pixels, as at 96 above. Reading stops at a zero
  // and an odd last entry is dropped, so {4, 2, 1} and {4, 2, 0, 7, 7} also give {5, 3}.
  const Case cases[] = {
      {{4, 2}, {5, 3}},
      {{4, 2, 0}, {5, 3}},
      {{4, 2, 1}, {5, 3}},
      {{4, 2, 0, 7, 7}, {5, 3}},
      {{3, 2, 1, 2, 1, 2}, {4, 3, 1, 3, 1, 3}},
      {{-4, 2}, {0, 3}},  // no negative lengths
      {{7}, {20, 20}},    // nothing usable: the pattern stays
  };
  for (const auto& c : cases) {
    TStyleLine line;
    line.SetPattern(c.list);
    EXPECT_EQ(PatternOf(line), c.pattern);
  }
  TStyleLine line;
  line.SetPattern(std::vector<int>(150, 1));
  EXPECT_EQ(line.NoOfPattern, TStyleLine::MaxPattern);
}

TEST(StyleLine, WidthIsAtLeastOne) {
  TStyleLine line;
  line.SetWidth(0);
  EXPECT_EQ(line.Width, 1);
  line.SetWidth(-3);
  EXPECT_EQ(line.Width, 1);
  line.SetWidth(4);
  EXPECT_EQ(line.Width, 4);
}

// A line at 72 pixels per inch, so pattern points are pixels: dash 4, gap 2.
class PatternWalk : public ::testing::Test {
 protected:
  // PixelsPerInch is set before SetPattern so that {4, 2} stays 4 and 2 pixels; lsCustom then
  // keeps that pattern.
  void SetUp() override {
    line.PixelsPerInch = 72;
    line.Canvas = &canvas;
    line.SetPattern({4, 2});
    line.SetStyle(lsCustom);
    line.SetWidth(3);
  }
  // Returns the segments logged since the last call, each cut before its pen suffix, and clears
  // the log.
  Lines Drawn() {
    Lines drawn = canvas.DrawingLines();
    canvas.Clear();
    for (auto& s : drawn) s = s.substr(0, s.find(" pen="));
    return drawn;
  }
  RecordingCanvas canvas;
  TStyleLine line;
};

TEST_F(PatternWalk, MoveToSetsASolidPenOfTheLineWidth) {
  // MoveTo must replace the dashed width-1 pen with a solid pen of the line's width 3, because the
  // line draws its dashes as separate segments.
  canvas.SetPen(0x0000FF, 1, PenStyle::Dash);
  canvas.Clear();
  line.MoveTo(1, 2);
  EXPECT_EQ(canvas.Lines(), (Lines{"move 1,2", "pen 0x0000FF w=3 solid"}));
}

TEST_F(PatternWalk, DashesContinueAroundACorner) {
  line.MoveTo(0, 0);
  line.LineTo(20, 0);
  // 20 pixels hold three 6-pixel units plus 2: dashes at 0, 6 and 12, and a partial one at 18..20.
  // That leaves the cursor on point 3 of entry 1.
  EXPECT_EQ(Drawn(), (Lines{"line 0,0 4,0", "line 6,0 10,0", "line 12,0 16,0", "line 18,0 20,0"}));
  EXPECT_EQ(line.PPattern, 1);
  EXPECT_EQ(line.PPoint, 3);
  // The dash begun before the corner ends 2 pixels after it.
  line.LineTo(20, 10);
  // The next dash starts exactly at 20,10 and is logged as a single point.
  EXPECT_EQ(Drawn(), (Lines{"line 20,0 20,2", "line 20,4 20,8", "line 20,10 20,10"}));
  EXPECT_EQ(canvas.PenPosition(), (PixelPoint{20, 10}));
}

TEST_F(PatternWalk, AGapCarriesOverToTheNextSegment) {
  line.MoveTo(0, 0);
  line.LineTo(5, 0);  // dash 0..4, one pixel into the gap
  // One of the gap's two points is used, so the cursor is on point 2 of entry 2.
  EXPECT_EQ(line.PPattern, 2);
  EXPECT_EQ(line.PPoint, 2);
  line.LineTo(5, 7);  // one more gap pixel, then the next dash
  EXPECT_EQ(Drawn(), (Lines{"line 0,0 4,0", "line 5,1 5,5", "line 5,7 5,7"}));
}

TEST_F(PatternWalk, MoveToRestartsTheRhythm) {
  line.MoveTo(0, 0);
  line.LineTo(3, 0);
  // MoveTo puts the cursor back on entry 1, point 1, so a full 4-pixel dash follows the 3 pixels
  // used before.
  line.MoveTo(0, 10);
  line.LineTo(5, 10);
  EXPECT_EQ(Drawn(), (Lines{"line 0,0 3,0", "line 0,10 4,10"}));
}

TEST_F(PatternWalk, ZeroLengthSegmentChangesNothing) {
  line.MoveTo(0, 0);
  line.LineTo(3, 0);
  canvas.Clear();
  // A segment to the current point draws nothing and leaves the cursor on point 4, after 3 dash
  // pixels.
  line.LineTo(3, 0);
  EXPECT_TRUE(canvas.Lines().empty());
  EXPECT_EQ(line.PPattern, 1);
  EXPECT_EQ(line.PPoint, 4);
}

TEST_F(PatternWalk, ANewPatternStartsItsOwnRhythm) {
  line.SetPattern({12, 4, 4, 4, 4, 4});
  line.MoveTo(0, 0);
  line.LineTo(30, 0);  // stops inside the last gap
  // The unit is 12 + 4×5 = 32 pixels, and 30 lies in 28..32, the sixth entry.
  EXPECT_EQ(line.PPattern, 6);
  // SetPattern resets the cursor, so drawing on from 30 begins a fresh dash.
  line.SetPattern({4, 2});
  EXPECT_EQ(line.PPattern, 1);
  EXPECT_EQ(line.PPoint, 1);
  Drawn();
  line.LineTo(35, 0);
  EXPECT_EQ(Drawn(), (Lines{"line 30,0 34,0"}));
}

TEST_F(PatternWalk, SolidStyleDrawsPlainLines) {
  line.SetStyle(lsSolid);
  line.MoveTo(0, 0);
  line.LineTo(30, 40);
  EXPECT_EQ(Drawn(), Lines{"line 0,0 30,40"});
}

// Pixels of the x axis covered by the drawn lines.
std::vector<bool> Covered(const Lines& drawn, int length) {
  // Reads each "line x1,y1 x2,y2" after its 5-character prefix and marks x1 up to, but not
  // including, x2, so single-point segments mark nothing.
  std::vector<bool> covered(length, false);
  for (const auto& s : drawn) {
    int x1, y1, x2, y2;
    char c;
    std::istringstream in(s.substr(5));
    in >> x1 >> c >> y1 >> x2 >> c >> y2;
    for (int x = x1; x < x2 && x < length; ++x) covered[x] = true;
  }
  return covered;
}

TEST_F(PatternWalk, ManyShortSegmentsKeepTheRhythmOfOneLongLine) {
  line.MoveTo(0, 0);
  line.LineTo(60, 0);
  const auto longLine = Covered(Drawn(), 60);
  line.MoveTo(0, 0);
  // Stepping one pixel at a time must keep the rhythm of the single 60-pixel line: x is covered
  // when x mod 6 is below 4.
  for (int x = 1; x <= 60; ++x) line.LineTo(x, 0);
  const auto shortSteps = Covered(Drawn(), 60);
  for (int x = 0; x < 60; ++x) {
    EXPECT_EQ(longLine[x], x % 6 < 4) << "x " << x;
    EXPECT_EQ(shortSteps[x], x % 6 < 4) << "x " << x;
  }
}

TEST_F(PatternWalk, ASegmentFarBeyondAnyPageIsDrawnOnlyWhereItCanShow) {
  line.MoveTo(-2000000000, 7);
  line.LineTo(2000000000, 7);
  const Lines drawn = Drawn();
  ASSERT_FALSE(drawn.empty());
  // A range of ±2^20 pixels holds about 2,097,152 / 6 ≈ 349,500 units, which is under this bound.
  EXPECT_LT(drawn.size(), 400000u);
  // The rhythm is that of the whole line: -2e9 lies 4 past a unit start (mod 6).
  int x1 = 0, x2 = 0;
  std::sscanf(drawn[0].c_str(), "line %d,%*d %d", &x1, &x2);
  // The residue is 4 because -2000000000 = 6 × (-333333334) + 4.
  EXPECT_EQ(((x1 % 6) + 6) % 6, 4) << drawn[0];
  EXPECT_EQ(x2 - x1, 4);
  EXPECT_LE(std::abs(x1), (1 << 20) + 6);
  EXPECT_EQ(canvas.PenPosition(), (PixelPoint{2000000000, 7}));
}

// One series with a line 0.2 mm wide, drawn at 96 pixels per inch.
class LineProperty : public ::testing::Test {
 protected:
  void SetUp() override {
    // 3.78 is about 96 / 25.4, the number of pixels per millimetre at 96 pixels per inch.
    m.a0 = 3.78;
    m.Line_Width[1] = 0.2;
    m.LineColor[1] = 0x0000FF;
    line.PixelsPerInch = 96;
  }
  FigureModel m;
  TStyleLine line;
  RecordingCanvas canvas;
};

TEST_F(LineProperty, LineCodesGiveDashesInUnitsOfTheWidth) {
  struct Case {
    int code;
    double a;
    bool onScreen;
    double width;
    int ppi;
    std::vector<int> pattern;
    TLStyle style;
  };
  // Code 2 is {4, 2} points times A. With A = 1 at 96 that gives {5, 3}; at A = 3, 12 and 6 points
  // give 16 and 8; and at 360 ppi, 8 and 4 points give 40 and 20. Code 1 gives lsSolid and code 0
  // gives lsCustom, both keeping {20, 20}.
  const Case cases[] = {
      // Width trunc(0.756) raised to 1, A = 1: 4 and 2 points are 5 and 3 pixels.
      {2, 3.78, true, 0.2, 96, {5, 3}, lsCustom},
      {3, 3.78, true, 0.2, 96, {1, 3}, lsCustom},
      {4, 3.78, true, 0.2, 96, {4, 3, 1, 3}, lsCustom},
      {5, 3.78, true, 0.2, 96, {4, 3, 1, 3, 1, 3}, lsCustom},
      // On screen A follows the zoomed width: 0.5 mm at 200 % is 3 pixels.
      {2, 7.56, true, 0.5, 96, {16, 8}, lsCustom},
      // On paper A is the width at 100 % on screen: ceil(7 x 3.78 / 14.2) = 2.
      {2, 14.2, false, 0.5, 360, {40, 20}, lsCustom},
      {1, 3.78, true, 0.2, 96, {20, 20}, lsSolid},
      {0, 3.78, true, 0.2, 96, {20, 20}, lsCustom},
  };
  for (const auto& c : cases) {
    TStyleLine fresh;
    canvas.SetPixelsPerInch(c.ppi);
    m.LineStyle[1] = c.code;
    m.Line_Width[1] = c.width;
    SetLineProperty(canvas, fresh, c.a, 1, m, c.onScreen, false);
    EXPECT_EQ(PatternOf(fresh), c.pattern) << "code " << c.code << " at " << c.a;
    EXPECT_EQ(fresh.Style, c.style) << "code " << c.code;
    EXPECT_EQ(fresh.Canvas, &canvas);
  }
}

// On a vector page or the printer its own resolution, not the screen's, turns the
// points of the pattern into pixels.
TEST_F(LineProperty, PatternsTakeTheResolutionOfTheCanvas) {
  struct Case {
    int code;
    int ppi;
    std::vector<int> pattern;
  };
  // 0.2 mm at 14.2 px/mm on paper: width 2, A = ceil(2 x 3.78 / 14.2) = 1.
  const Case cases[] = {
      {2, 361, {20, 10}},
      {3, 361, {5, 10}},
      {4, 361, {15, 10, 5, 10}},
      {2, 96, {5, 3}},
  };
  for (const auto& c : cases) {
    TStyleLine fresh;  // still set for 96 pixels per inch
    canvas.SetPixelsPerInch(c.ppi);
    m.LineStyle[1] = c.code;
    // At 361 ppi a point is 361/72 ≈ 5.01 pixels, so 4 and 2 points give 20 and 10. The line takes
    // the canvas's resolution in place of its own.
    SetLineProperty(canvas, fresh, 14.2, 1, m, false, false);
    EXPECT_EQ(PatternOf(fresh), c.pattern) << "code " << c.code << " at " << c.ppi;
    EXPECT_EQ(fresh.PixelsPerInch, c.ppi);
  }
}

TEST_F(LineProperty, WidthFollowsTheScale) {
  m.LineStyle[1] = 1;
  // 0.2 × 3.78 = 0.756 is raised to 1, while 1.0 × 14.2 = 14.2 gives 14, which the canvas pen also
  // takes.
  SetLineProperty(canvas, line, 3.78, 1, m, true, false);
  EXPECT_EQ(line.Width, 1);
  m.Line_Width[1] = 1.0;
  SetLineProperty(canvas, line, 14.2, 1, m, false, false);
  EXPECT_EQ(line.Width, 14);
  EXPECT_EQ(canvas.PenWidth(), 14);
}

TEST_F(LineProperty, AWildScaleGivesAUsablePen) {
  m.LineStyle[1] = 2;
  for (double a : {std::nan(""), -5.0, 1e300}) {
    TStyleLine fresh;
    SetLineProperty(canvas, fresh, a, 1, m, true, false);
    EXPECT_GE(fresh.Width, 1) << a;
    EXPECT_LE(fresh.Width, 1000) << a;
    EXPECT_GT(fresh.UnitLength, 0) << a;
  }
}

TEST_F(LineProperty, AScaleWithoutScreenResolutionStillGivesAPattern) {
  // With a0 at zero the pattern still comes out as {5, 3}, the same as code 2 at A = 1.
  m.a0 = 0;
  m.LineStyle[1] = 2;
  SetLineProperty(canvas, line, 14.2, 1, m, false, false);
  EXPECT_EQ(PatternOf(line), (std::vector<int>{5, 3}));
}

TEST_F(LineProperty, PenAndBrushFollowTheBackground) {
  struct Case {
    std::int32_t background, lineColor;
    bool grayScale;
    std::int32_t pen, brush;
  };
  // The expected brushes match the line colour lightened by 0.4. A 0 component gives 255 − 0.4×255
  // = 153 = 0x99, and gray 0x55 gives 255 − 0.4×170 = 187 = 0xBB. On navy, the black line's pen is
  // its reverse, white, and the red pen is lightened to 0x66 = 102.
  const Case cases[] = {
      {0xFFFFFF, 0x0000FF, false, 0x0000FF, 0x9999FF},
      {0xFFFFFF, 0x0000FF, true, 0x555555, 0xBBBBBB},
      {0x800000, 0x000000, false, 0xFFFFFF, 0x999999},
      {0x800000, 0x0000FF, false, 0x6666FF, 0x9999FF},
  };
  for (const auto& c : cases) {
    m.BGcolor = c.background;
    m.LineColor[1] = c.lineColor;
    SetLineProperty(canvas, line, 3.78, 1, m, true, c.grayScale);
    EXPECT_EQ(canvas.PenColor(), c.pen);
    EXPECT_EQ(canvas.BrushColor(), c.brush);
    EXPECT_EQ(canvas.GetBrushStyle(), BrushStyle::Solid);
  }
}

}  // namespace
