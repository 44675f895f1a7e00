/*
 * Checks how the error bars of one data series are drawn on a recording canvas. SetPoint puts a
 * single point and its errors into the fixture's model, a draw call records lines, and Drawing
 * reduces the record to coordinates for comparison. Expected pixels follow the values through the
 * axis ranges, and ends beyond an axis are held at the frame edge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/ColorHelpers.h"
#include "model/FigureModel.h"
#include "render/ErrorBars.h"
#include "canvas/RecordingCanvas.h"
#include "tests/render/RecordedLines.h"
#include "tests/support/FigureSetup.h"

namespace {

using Lines = std::vector<std::string>;

// Frame 100 x 100 at (10, 20), x axis 0..10, y axis 0..100; StickLength is
// 100 div 30 = 3, so caps reach 1 pixel to either side.
class ErrorBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.NumDataSeries = 1;
    m.Xb[1] = 1;
    m.Yl[1] = 2;
    m.Gmin[AxisXb] = 0;
    m.Gmax[AxisXb] = 10;
    m.Gmin[AxisYl] = 0;
    m.Gmax[AxisYl] = 100;
    SetPixelFrame(m, 100, 100, 10, 20);
    m.Line_Width[1] = 4;
    m.LineColor[1] = 0x0000FF;
    m.Xerlow[1] = m.Yerlow[1] = 1;
  }

  // One point at (x, y) with position (xs, ys) and the same low and high error.
  void SetPoint(double x, double y, int xs, int ys, double low, double high) {
    m.NumData[1] = 1;
    m.GX[1].resize(1, x);
    m.GY[1].resize(1, y);
    m.GX[1][1] = x;
    m.GY[1][1] = y;
    m.GXs[1].resize(1);
    m.GYs[1].resize(1);
    m.GXs[1][1] = xs;
    m.GYs[1][1] = ys;
    // Low and high errors are the same on both axes, so one point serves either direction.
    for (auto* list : {&m.Erxlow[1], &m.Erylow[1]}) list->resize(1), (*list)[1] = low;
    for (auto* list : {&m.Erxhigh[1], &m.Eryhigh[1]}) list->resize(1), (*list)[1] = high;
  }

  // Keeps only the line records, cut before their pen details.
  Lines Drawing() const {
    return LinesStartingWith(canvas, "line ", " pen=");
  }

  FigureModel m;
  RecordingCanvas canvas;
};

struct BarCase {
  const char* name;
  double value, low, high;
  Lines lines;
};

TEST_F(ErrorBarTest, XBarsRunFromHighToLowWithCaps) {
  // x = 5 maps to 10 + 5 x 10 = 60 and y = 50 to 20 + 50 = 70, so the bar runs from 6 (pixel 70)
  // to 4 (pixel 50), then caps are drawn at both ends. In the second case 9 + 5 = 14 is held at
  // 110.
  const BarCase cases[] = {
      {"inside", 5, 1, 1, {"line 70,70 50,70", "line 70,69 70,71", "line 50,69 50,71"}},
      {"high end held at the right edge", 9, 1, 5, {"line 110,70 90,70", "line 110,69 110,71", "line 90,69 90,71"}},
      {"low end held at the left edge", 1, 5, 1, {"line 30,70 10,70", "line 30,69 30,71", "line 10,69 10,71"}},
  };
  for (const BarCase& c : cases) {
    SetPoint(c.value, 50, 0, 50, c.low, c.high);
    canvas.Clear();
    DrawXErrorBars(canvas, 1.0, 1, m, false);
    EXPECT_EQ(Drawing(), c.lines) << c.name;
  }
}

TEST_F(ErrorBarTest, YBarsRunFromHighToLowWithCaps) {
  // Values 70 and 40 map to pixels 50 and 80 on column 60; in the second case 130 and -30 are held
  // at 20 and 120.
  const BarCase cases[] = {
      {"inside", 50, 10, 20, {"line 60,50 60,80", "line 59,50 61,50", "line 59,80 61,80"}},
      {"held at both edges", 50, 80, 80, {"line 60,20 60,120", "line 59,20 61,20", "line 59,120 61,120"}},
  };
  for (const BarCase& c : cases) {
    SetPoint(5, c.value, 50, 50, c.low, c.high);
    canvas.Clear();
    DrawYErrorBars(canvas, 1.0, 1, m, false);
    EXPECT_EQ(Drawing(), c.lines) << c.name;
  }
}

TEST_F(ErrorBarTest, PenIsHalfTheLineWidthInTheLineColourOrItsGray) {
  SetPoint(5, 50, 50, 50, 1, 1);
  DrawXErrorBars(canvas, 1.0, 1, m, false);
  EXPECT_EQ(canvas.PenWidth(), 2);
  EXPECT_EQ(canvas.PenColor(), 0x0000FF);
  DrawYErrorBars(canvas, 1.0, 1, m, true);
  EXPECT_EQ(canvas.PenColor(), GetGrayColor(0x0000FF));
}

TEST_F(ErrorBarTest, SkippedPoints) {
  // A missing point has no bar.
  SetPoint(MissingValue, 50, 50, 50, 1, 1);
  DrawXErrorBars(canvas, 1.0, 1, m, false);
  SetPoint(5, MissingValue, 50, 50, 1, 1);
  DrawYErrorBars(canvas, 1.0, 1, m, false);
  // The canvas is not cleared in this test, so each later check also shows that the earlier calls
  // drew nothing.
  EXPECT_TRUE(Drawing().empty());

  // On a logarithmic axis a bar reaching zero or below cannot be drawn.
  m.logarithm[AxisXb] = 1;
  m.Gmin[AxisXb] = 1;
  m.Gmax[AxisXb] = 100;
  // A low end of 5 - 5 = 0 has no logarithm.
  SetPoint(5, 50, 50, 50, 5, 1);
  DrawXErrorBars(canvas, 1.0, 1, m, false);
  EXPECT_TRUE(Drawing().empty());
  // 1 and 100 are exactly the axis ends, so the bar spans pixels 10 to 110.
  SetPoint(10, 50, 50, 50, 9, 90);
  DrawXErrorBars(canvas, 1.0, 1, m, false);
  EXPECT_EQ(Drawing(), (Lines{"line 110,70 10,70", "line 110,69 110,71", "line 10,69 10,71"}));
}

TEST_F(ErrorBarTest, NoBarsWhenSwitchedOffOrListsAreShort) {
  SetPoint(5, 50, 50, 50, 1, 1);
  m.Xerlow[1] = m.Yerlow[1] = 0;
  DrawXErrorBars(canvas, 1.0, 1, m, false);
  DrawYErrorBars(canvas, 1.0, 1, m, false);
  EXPECT_TRUE(Drawing().empty());

  m.Xerlow[1] = 1;
  m.NumData[1] = 3;  // more than the lists hold
  DrawXErrorBars(canvas, 1.0, 1, m, false);
  // Three lines are one bar and its two caps: only the point the lists hold is drawn.
  EXPECT_EQ(Drawing().size(), 3u);
}

}  // namespace
