#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "render/Arrows.h"
#include "canvas/RecordingCanvas.h"
#include "tests/render/RecordedLines.h"
#include "tests/support/FigureSetup.h"

namespace {

// The line pieces that have a length (a dashed walk may close on a point).
std::vector<std::string> Dashes(const RecordingCanvas& c) {
  std::vector<std::string> out;
  for (const std::string& line : LinesStartingWith(c, "line ")) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (std::sscanf(line.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4 && (x1 != x2 || y1 != y2))
      out.push_back(line);
  }
  return out;
}

// A frame of 400 x 300 pixels at (100, 50) at 4 pixels per mm. Arrow 1
// runs along the middle of the frame from its left edge (100, 200) to its
// right edge (500, 200), head 3 mm (12 pixels) long at 12 degrees.
class ArrowsTest : public ::testing::Test {
 protected:
  ArrowsTest() {
    SetPixelFrame(m, 400, 300, 100, 50);
    m.BGcolor = 0xFFFFFF;
    m.a0 = 4;
    m.NumArrow = 1;
    m.ActiveArrow[1] = true;
    m.ArrowStart[1] = {0, 0.0f, 0.5f};
    m.ArrowDestination[1] = {0, 1.0f, 0.5f};
    m.ALstyle[1] = 1;
    m.ALwidth[1] = 0.2f;
    m.AHangle[1] = 12;
    m.AHlength[1] = 3.0f;
    m.AHpaint[1] = 1;
  }

  void Draw(std::int32_t color = 0x000000) { DrawArrow(m, surface, 1, color); }

  FigureModel m;
  RecordingCanvas canvas;
  TStyleLine styleLine;
  ArrowSurface surface{canvas, styleLine, 4.0, true};
};

TEST(ArrowVectors, RotateAndResizeRoundToWholePixels) {
  struct Case {
    Point v;
    double arg, len;
    Point rotated, resized;
  };
  const double quarter = std::acos(0.0);
  const Case cases[] = {
      {{-400, 0}, 12 * 6.28 / 360, 12, {-391, -83}, {-12, -2}},
      {{-400, 0}, -12 * 6.28 / 360, 12, {-391, 83}, {-12, 2}},
      {{10, 0}, quarter, 5, {0, 10}, {0, 5}},
      {{3, 4}, 0, 10, {3, 4}, {6, 8}},
      {{0, 0}, 1, 10, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const Point r = RotateVector(c.v, c.arg);
    EXPECT_EQ(r.X, c.rotated.X);
    EXPECT_EQ(r.Y, c.rotated.Y);
    const Point s = ResizeVector(r, c.len);
    EXPECT_EQ(s.X, c.resized.X);
    EXPECT_EQ(s.Y, c.resized.Y);
  }
}

TEST_F(ArrowsTest, FilledHeadIsATwelvePixelTriangleAtTheDestination) {
  Draw();
  EXPECT_EQ(m.P1[1].X, 100);
  EXPECT_EQ(m.P1[1].Y, 200);
  EXPECT_EQ(m.P2[1].X, 500);
  EXPECT_EQ(m.P2[1].Y, 200);
  EXPECT_EQ(canvas.DrawingLines(),
            (std::vector<std::string>{
                "line 100,200 500,200 pen=0x000000 w=1 solid",
                "polygon 500,200 488,198 488,202 pen=0x000000 w=1 solid brush=0x000000 solid",
            }));
}

TEST_F(ArrowsTest, OpenHeadDrawsTwoSides) {
  m.AHpaint[1] = 0;
  Draw();
  EXPECT_EQ(canvas.DrawingLines(), (std::vector<std::string>{
                                       "line 100,200 500,200 pen=0x000000 w=1 solid",
                                       "line 500,200 488,198 pen=0x000000 w=1 solid",
                                       "line 500,200 488,202 pen=0x000000 w=1 solid",
                                   }));
}

TEST_F(ArrowsTest, BothHeadsDrawTheTailHeadFirst) {
  m.DrawBothHead[1] = true;
  Draw();
  EXPECT_EQ(LinesStartingWith(canvas, "polygon "),
            (std::vector<std::string>{
                "polygon 100,200 112,202 112,198 pen=0x000000 w=1 solid brush=0x000000 solid",
                "polygon 500,200 488,198 488,202 pen=0x000000 w=1 solid brush=0x000000 solid",
            }));
  EXPECT_EQ(m.P1[1].X, 100);
  EXPECT_EQ(m.P2[1].X, 500);
}

TEST_F(ArrowsTest, WiderHeadAngleAndSlantedShaft) {
  // From the frame's bottom-left corner to its top-right: (100, 350) to (500, 50).
  m.ArrowStart[1] = {0, 0, 0};
  m.ArrowDestination[1] = {0, 1, 1};
  m.AHangle[1] = 30;
  m.AHlength[1] = 5;
  m.ALwidth[1] = 0.5f;
  Draw(0x0000FF);
  // vb = (-400, 300) turned by +-0.5233 rad and brought to 20 pixels.
  EXPECT_EQ(canvas.DrawingLines(),
            (std::vector<std::string>{
                "line 100,350 500,50 pen=0x0000FF w=2 solid",
                "polygon 500,50 480,52 492,68 pen=0x0000FF w=2 solid brush=0x0000FF solid",
            }));
}

TEST_F(ArrowsTest, ShaftPatternsFollowTheStyleCode) {
  struct Case {
    int style;
    std::size_t segments;
    std::string first;
  };
  // 400 pixels of shaft at width 1: dashes of 4 + 2 points (5 + 3 pixels)
  // repeat every 8 pixels, dots of 1 + 2 points (1 + 3 pixels) every 4.
  const Case cases[] = {{1, 1, "line 100,200 500,200 pen=0x000000 w=1 solid"},
                        {2, 50, "line 100,200 105,200 pen=0x000000 w=1 solid"},
                        {3, 100, "line 100,200 101,200 pen=0x000000 w=1 solid"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    canvas.Clear();
    m.ALstyle[1] = static_cast<std::int8_t>(c.style);
    Draw();
    const std::vector<std::string> lines = Dashes(canvas);
    ASSERT_EQ(lines.size(), c.segments);
    EXPECT_EQ(lines[0], c.first);
  }
}

TEST_F(ArrowsTest, OtherStyleCodesKeepTheCurrentPattern) {
  m.ALstyle[1] = 2;
  Draw();
  const std::size_t dashed = Dashes(canvas).size();
  canvas.Clear();
  m.ALstyle[1] = 7;
  Draw();
  EXPECT_EQ(Dashes(canvas).size(), dashed);
}

TEST_F(ArrowsTest, PaperPatternScalesWithTheScreenResolution) {
  // On paper at 8 px/mm with a0 = 4 the unit is ceil(2 * 0.5) = 1 for a
  // 2-pixel shaft, the same dash count as on the screen at width 1.
  m.ALstyle[1] = 2;
  ArrowSurface paper{canvas, styleLine, 8.0, false};
  m.ALwidth[1] = 0.2f;
  DrawArrow(m, paper, 1, 0);
  EXPECT_EQ(Dashes(canvas).size(), 50u);
}

TEST_F(ArrowsTest, VectorPageSizesTheDashesByItsResolution) {
  // A 0.3 mm dashed shaft on a page of 361 pixels per inch at 14.2 px/mm
  // (a0 = 3.78): width ceil(4.26) = 5, unit ceil(5 x 3.78 / 14.2) = 2, so
  // 8 and 4 points, which are 40 and 20 pixels there.
  m.a0 = 3.78;
  m.ALstyle[1] = 2;
  m.ALwidth[1] = 0.3f;
  SetPixelFrame(m, 4000, 3000, 100, 50);
  canvas.SetPixelsPerInch(361);
  ArrowSurface page{canvas, styleLine, 14.2, false};
  DrawArrow(m, page, 1, 0);
  const std::vector<std::string> lines = Dashes(canvas);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "line 100,1550 140,1550 pen=0x000000 w=5 solid");
  EXPECT_EQ(lines[1], "line 160,1550 200,1550 pen=0x000000 w=5 solid");
}

TEST_F(ArrowsTest, ArrowsKeepTheirFractionsWhenTheFrameMoves) {
  m.GSlmargin = 130;
  m.GStmargin = 20;
  m.GSwidth = 200;
  Draw();
  EXPECT_EQ(m.P1[1].X, 130);
  EXPECT_EQ(m.P1[1].Y, 170);
  EXPECT_EQ(m.P2[1].X, 330);
  EXPECT_EQ(m.P2[1].Y, 170);
}

TEST_F(ArrowsTest, NavyBackgroundReversesTheColour) {
  m.BGcolor = 0x800000;
  Draw(0x0000FF);
  EXPECT_EQ(LinesStartingWith(canvas, "polygon "),
            (std::vector<std::string>{"polygon 500,200 488,198 488,202 pen=0xFFFF00 w=1 solid brush=0xFFFF00 solid"}));
}

TEST_F(ArrowsTest, NothingDrawnForAZeroLengthOrInactiveSlot) {
  m.ArrowDestination[1] = {0, 0.001f, 0.5f};  // rounds onto the tail pixel
  m.ArrowStart[1] = {0, 0.0001f, 0.5f};
  Draw();
  EXPECT_TRUE(canvas.DrawingLines().empty());

  m.ArrowDestination[1] = {0, 1, 1};
  m.ActiveArrow[1] = false;
  Draw();
  EXPECT_TRUE(canvas.DrawingLines().empty());
  DrawArrow(m, surface, 0, 0);
  DrawArrow(m, surface, 23, 0);
  EXPECT_TRUE(canvas.DrawingLines().empty());
}

TEST_F(ArrowsTest, MathAxisArrowsCrossAtTheOrigin) {
  m.Gmin[AxisXb] = -1;
  m.Gmax[AxisXb] = 3;
  m.Gmin[AxisYl] = -1;
  m.Gmax[AxisYl] = 1;
  m.Gwidth = 100;
  DrawMathAxisArrows(m, surface);
  // x = 0 lies a quarter across the frame (200), y = 0 halfway down (200).
  EXPECT_EQ(m.P1[21].X, 100);
  EXPECT_EQ(m.P1[21].Y, 200);
  EXPECT_EQ(m.P2[21].X, 500);
  EXPECT_EQ(m.P2[21].Y, 200);
  EXPECT_EQ(m.P1[22].X, 200);
  EXPECT_EQ(m.P1[22].Y, 350);
  EXPECT_EQ(m.P2[22].X, 200);
  EXPECT_EQ(m.P2[22].Y, 50);
  EXPECT_EQ(LinesStartingWith(canvas, "polygon ").size(), 2u);
}

}  // namespace
