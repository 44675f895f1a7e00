/*
 * Tests where the data labels of series 1 land beside their marks. Each case sets the frame and
 * the point positions, draws the labels on a recording canvas, then compares the written text
 * lines and the box kept in DLleft, DLtop, DLwidth and DLheight. A label tries its places in a
 * fixed order and takes the first one that lies inside the frame and keeps clear of other marks
 * and of labels already placed. A label that finds no place is not written.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/FigureModel.h"
#include "render/DataLabels.h"
#include "canvas/RecordingCanvas.h"
#include "tests/render/RecordedLines.h"
#include "tests/support/FigureSetup.h"

namespace {

using Lines = std::vector<std::string>;

// Frame 100 x 100 at (10, 20); marks of half-size 2. Labels in 9-point
// text measure 14 pixels high (margin 3) and "ab" 13 pixels wide.
class DataLabelTest : public ::testing::Test {
 protected:
  // Mark style 1 with size 4 gives the half-size 2 named in the class comment.
  void SetUp() override {
    m.NumDataSeries = 1;
    SetPixelFrame(m, 100, 100, 10, 20);
    m.MarkStyle[1] = 1;
    m.MarkSize[1] = 4;
    m.DLcol[1] = 3;
    m.DLsize[1] = 9;
  }

  struct Point {
    int xs, ys;
    std::string label;
  };
  // Positions are pixels measured from the frame's left and bottom edges: with the 100-pixel frame
  // at (10, 20), xs 50 and ys 50 give the device centre (60, 70). The points fill indices 1 to n.
  void SetPoints(const std::vector<Point>& points) {
    const int n = static_cast<int>(points.size());
    m.NumData[1] = n;
    m.GX[1].resize(n, 1.0);
    m.GXs[1].resize(n);
    m.GYs[1].resize(n);
    m.DataLabels[1].resize(n);
    for (int j = 1; j <= n; ++j) {
      m.GXs[1][j] = points[j - 1].xs;
      m.GYs[1][j] = points[j - 1].ys;
      m.DataLabels[1][j] = points[j - 1].label;
    }
  }

  // Clears the canvas before drawing with default options, so each call returns only the text
  // lines of this one draw.
  Lines Texts() {
    canvas.Clear();
    DrawDataLabels(canvas, {}, 1, m);
    return LinesStartingWith(canvas, "text ", " font=");
  }

  FigureModel m;
  RecordingCanvas canvas;
};

struct PlaceCase {
  const char* name;
  int height, xs, ys;
  std::string text;
};

TEST_F(DataLabelTest, FirstPlaceInsideTheFrameIsUsed) {
  // From the mark at (60, 70), below puts the top at 70 + 2 + 3 = 75 and the left at 60 - 6.5,
  // rounded to 54. Above ends at 115 - 5, so the top is 96. Left ends at 55 and starts at 42. In
  // the low frames the label is centred on the mark's height: 30 - 7 = 23.
  const PlaceCase cases[] = {
      {"below, centred", 100, 50, 50, "text 54,75 'ab'"},
      {"above, near the bottom edge", 100, 50, 5, "text 54,96 'ab'"},
      {"left, in a low frame", 20, 50, 10, "text 42,23 'ab'"},
      {"right, in a low frame at the left edge", 20, 5, 10, "text 20,23 'ab'"},
  };
  for (const PlaceCase& c : cases) {
    m.GSheight = c.height;
    SetPoints({{c.xs, c.ys, "ab"}});
    EXPECT_EQ(Texts(), Lines{c.text}) << c.name;
  }
}

struct BlockedCase {
  const char* name;
  std::vector<std::pair<int, int>> marks;  // device centres of the other marks
  std::string text;
};

TEST_F(DataLabelTest, MarksOfTheSeriesPushTheLabelToLaterPlaces) {
  // The labelled mark is at (60, 70); A..E each block some of its places.
  const std::pair<int, int> A{60, 85}, B{60, 55}, C{48, 70}, D{72, 70}, E{72, 82};
  const BlockedCase cases[] = {
      {"below right", {A, B, C, D}, "text 65,75 'ab'"},
      {"right, raised", {A, B, C, {72, 61}, E}, "text 65,65 'ab'"},
      {"left, raised", {A, B, {48, 61}, D, E}, "text 42,65 'ab'"},
      {"below left", {A, B, C, D, E}, "text 42,75 'ab'"},
  };
  for (const BlockedCase& c : cases) {
    std::vector<Point> points{{50, 50, "ab"}};
    // Turns each device centre back into frame coordinates, undoing xs + 10 and 120 - ys. The
    // empty labels only occupy their marks.
    for (const auto& [x, y] : c.marks) points.push_back({x - 10, 120 - y, ""});
    SetPoints(points);
    const Lines texts = Texts();
    ASSERT_FALSE(texts.empty()) << c.name;
    EXPECT_EQ(texts[0], c.text) << c.name;
  }
}

TEST_F(DataLabelTest, LabelThatWouldTouchAnotherMarkGoesAbove) {
  // The second mark sits just below the first: [58, 62] x [88, 92].
  SetPoints({{50, 50, "ab"}, {50, 30, "ab"}});
  // Below would span y 75 to 89 and meet the second mark at 88, so the first label goes above (70
  // - 5 - 14 = 51). The second mark, at (60, 90), keeps its place below at 95.
  EXPECT_EQ(Texts(), (Lines{"text 54,51 'ab'", "text 54,95 'ab'"}));
  // The stored box is the first label's, not the second's.
  EXPECT_EQ(m.DLleft[1], 54);
  EXPECT_EQ(m.DLtop[1], 51);
  EXPECT_EQ(m.DLwidth[1], 13);
  EXPECT_EQ(m.DLheight[1], 14);
}

TEST_F(DataLabelTest, LabelIsKeptClearOfEarlierLabels) {
  // Side by side: the second label below would hold a corner of the first.
  SetPoints({{50, 50, "ab"}, {60, 50, "ab"}});
  // The second label below would start at x 64, inside the first label's span 54 to 67, so it
  // moves above.
  EXPECT_EQ(Texts(), (Lines{"text 54,75 'ab'", "text 64,51 'ab'"}));
}

TEST_F(DataLabelTest, LabelWiderThanTheFrameIsNeverWritten) {
  // Twenty w's measure 132 pixels, wider than the 100-pixel frame. The stored box keeps that size
  // at (0, 0).
  SetPoints({{50, 50, std::string(20, 'w')}});
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(m.DLleft[1], 0);
  EXPECT_EQ(m.DLtop[1], 0);
  EXPECT_EQ(m.DLwidth[1], 132);
  EXPECT_EQ(m.DLheight[1], 14);
}

TEST_F(DataLabelTest, UnplacedLabelKeepsNoOtherAway) {
  // Frame close to the corner: the first label finds no place and holds
  // [0, 132] x [0, 14], which covers the second label's place below.
  m.GSlmargin = 2;
  m.GStmargin = 2;
  // The unplaced first label would cover the place below the mark at (12, 7), yet the second label
  // still lands there, at 7 + 5 = 12.
  SetPoints({{50, 50, std::string(20, 'w')}, {10, 95, "ab"}});
  EXPECT_EQ(Texts(), Lines{"text 6,12 'ab'"});
}

TEST_F(DataLabelTest, LabelsArePlainTextInTheInterfaceFont) {
  // The tags are written as they stand and are not read as markup.
  SetPoints({{50, 50, "<b>x</b>"}});
  canvas.Clear();
  DrawDataLabels(canvas, {.a = 1, .zoom = 1.5, .fontName = "Tahoma", .charset = 0}, 1, m);
  EXPECT_EQ(canvas.Font().name, "Tahoma");
  EXPECT_EQ(canvas.Font().charset, 0);
  EXPECT_EQ(canvas.Font().size, 14);  // 9 points x 1.5, rounded up
  EXPECT_EQ(canvas.GetBrushStyle(), BrushStyle::Clear);
  bool written = false;
  for (const std::string& l : canvas.Lines()) written = written || l.find("'<b>x</b>'") != std::string::npos;
  EXPECT_TRUE(written);
}

// Either a zero label column or a zero mark style stops every label.
TEST_F(DataLabelTest, NothingWithoutMarksOrLabelColumn) {
  SetPoints({{50, 50, "ab"}});
  m.DLcol[1] = 0;
  EXPECT_TRUE(Texts().empty());
  m.DLcol[1] = 3;
  m.MarkStyle[1] = 0;
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
