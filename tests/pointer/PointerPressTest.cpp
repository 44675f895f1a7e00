// What a press takes: arrow ends, frame edges, boxes, data points and other
// figures, each at the edges of its tolerance; and the grid of point
// positions, which must answer exactly as a scan in series and point order.
#include <random>

#include "render/PointHitIndex.h"
#include "tests/pointer/PointerFixture.h"

namespace {

// A press offset from the arrow's start, and whether that press should grab it.
struct ReachCase {
  int dx, dy;
  bool grabs;
};

// An end is grabbed only when closer than 5 pixels: (3, 3) is 4.24 away and grabs, while (3, 4) is
// exactly 5 away and does not. The press at (272, 117) is 3.6 pixels from the head at (270, 120).
TEST_F(PointerTest, ArrowStartIsGrabbedCloserThanFivePixels) {
  AddArrow(0.25f, 0.25f, 0.75f, 0.75f);  // (170, 200) to (270, 120)
  for (const ReachCase& c : {ReachCase{4, 0, true}, {5, 0, false}, {3, 3, true}, {3, 4, false}, {0, -4, true}}) {
    // A grab persists on the model, so each press starts from no grab.
    m.MoveArrow = 0;
    m.NA = 0;
    editor.GraphImageMouseDown(At(170 + c.dx, 200 + c.dy));
    EXPECT_EQ(m.MoveArrow == 1 && m.NA == 1, c.grabs) << c.dx << "," << c.dy;
  }
  m.MoveArrow = 0;
  editor.GraphImageMouseDown(At(272, 117));
  EXPECT_EQ(m.MoveArrow, 2) << "the head end";
}

TEST_F(PointerTest, ShaftRuleAllowsOnePixelOverTheStraightPath) {
  // The shaft rule sums the press's distances to both ends, rounds the sum and the shaft length
  // up, and allows a difference of at most 1. The shaft here is 128.06 pixels long.
  const Point p1{170, 200}, p2{270, 120};
  EXPECT_TRUE(OverShaft({220, 160}, p1, p2));
  EXPECT_TRUE(OverShaft({220, 170}, p1, p2));   // ceil(129.02) - ceil(128.06) = 1
  EXPECT_FALSE(OverShaft({220, 175}, p1, p2));  // 131 - 129
  EXPECT_FALSE(OverShaft({160, 208}, p1, p2)) << "beyond the end";
}

// An edge hit sets target to -1 and names its axis. A miss leaves both at 0.
struct EdgeCase {
  int x, y;
  int target, axis;
};

// A press is on an edge when less than 5 pixels off it: 4 hits and 5 misses, inside or outside the
// frame.
TEST_F(PointerTest, FrameEdgesAreHitWithinFivePixelsAlongTheirInsideSpan) {
  // The frame runs from (120, 80) to (320, 240).
  const EdgeCase cases[] = {
      {220, 240, -1, 2}, {220, 244, -1, 2}, {220, 236, -1, 2}, {220, 245, 0, 0}, {220, 235, 0, 0},
      {220, 80, -1, 3},  {120, 160, -1, 4}, {324, 160, -1, 5}, {325, 160, 0, 0},
      {120, 240, 0, 0},  // the corner itself lies on neither span
      {121, 239, -1, 4},  // bottom, then left: the later edge names the axis
  };
  for (const EdgeCase& c : cases) {
    m.targetAxis = 0;
    editor.GraphImageMouseDown(At(c.x, c.y));
    EXPECT_EQ(m.target, c.target) << c.x << "," << c.y;
    EXPECT_EQ(m.targetAxis, c.axis) << c.x << "," << c.y;
    // Every feedback canvas opened during a press is ended again.
    EXPECT_EQ(host.open, 0);
  }
}

// The wipe fills the whole figure box, from (90, 60) to (90 + 260, 60 + 230) = (350, 290).
TEST_F(PointerTest, PressOnAnEdgeWipesTheFigureAndOutlinesTheFrameDashed) {
  m.GTlmargin[0] = 90;
  m.GTtmargin[0] = 60;
  m.GTwidth[0] = 260;
  m.GTheight[0] = 230;
  editor.GraphImageMouseDown(At(220, 240));
  const std::vector<std::string> lines = host.feedback.DrawingLines();
  ASSERT_EQ(lines.size(), 2u) << host.feedback.Text();
  EXPECT_EQ(lines[0], "fill 90,60 350,290 brush=0xFFFFFF");
  EXPECT_EQ(lines[1].rfind("rect 120,80 320,240 pen=0xC0C0C0 w=1 dash", 0), 0u) << lines[1];
}

// Legend 6 spans 200..240 by 230..250 and covers the bottom-edge press at (220, 240). The legend
// becomes the target, and its left position at the press is recorded.
TEST_F(PointerTest, BoxOnAFrameEdgeWinsOverTheEdge) {
  m.NumLegend = 6;
  m.Legend[6] = "Note\\n";
  m.lblLeft[6] = 200;
  m.lblTop[6] = 230;
  m.lblWidth[6] = 40;
  m.lblHeight[6] = 20;
  editor.GraphImageMouseDown(At(220, 240));
  EXPECT_EQ(m.target, 6);
  EXPECT_EQ(m.lblLeft_ini, 200);
  // A green outline two pixels outside the box.
  EXPECT_NE(host.feedback.Text().find("frame 198,228 242,252 brush=0x00FF00"), std::string::npos)
      << host.feedback.Text();
}

struct PointCase {
  int x, y;
  PointRef hit;
};

// The point is hit when the squared distance is below 10. (223, 160) at 9 hits, (217, 161) at 10
// misses, and (223, 163) at 18 misses.
TEST_F(PointerTest, DataPointsAreHitCloserThanTenSquarePixels) {
  AddSeries({{5, 5}});  // drawn at (220, 160)
  // Point positions come from a drawing pass, so presses before it find no point.
  Pass();
  const PointCase cases[] = {{223, 163, {}},     {222, 162, {1, 1}}, {223, 160, {1, 1}},
                             {220, 164, {}},     {217, 161, {}},     {218, 161, {1, 1}}, {220, 157, {1, 1}}};
  for (const PointCase& c : cases) {
    m.SelectedDS = 0;
    editor.GraphImageMouseDown(At(c.x, c.y));
    EXPECT_EQ(PointRef({m.DS, m.DS != 0 ? m.SelectedDataNumber : 0}), c.hit) << c.x << "," << c.y;
  }
}

TEST_F(PointerTest, FirstPointInSeriesOrderWinsAndUnpickableOnesAreSkipped) {
  // (221, 160) is one pixel from three points, and series 1, point 1 is the one taken.
  AddSeries({{5, 5}, {5.1, 5}});  // (220, 160) and (222, 160)
  AddSeries({{5, 5}});
  Pass();
  EXPECT_EQ(editor.PointAt(221, 160), PointRef({1, 1}));
  m.GX[1][1] = MissingValue;
  // PassDrawn alone rebuilds the lookup after the model changes.
  editor.PassDrawn();
  EXPECT_EQ(editor.PointAt(220, 160), PointRef({1, 2})) << "a missing point is never hit";
  m.MarkStyle[1] = 10;
  m.LineStyle[1] = 0;
  editor.PassDrawn();
  EXPECT_EQ(editor.PointAt(220, 160), PointRef({2, 1})) << "a series drawing neither line nor mark";
  // Points gone before the next drawing are not found where they were.
  m.MarkStyle[1] = 1;
  m.GX[1][1] = 5;
  editor.PassDrawn();
  EXPECT_EQ(editor.PointAt(220, 160), PointRef({1, 1}));
  // With no new pass, the lookup still honours the current point count, so series 1 is skipped.
  m.NumData[1] = 0;
  EXPECT_EQ(editor.PointAt(220, 160), PointRef({2, 1}));
}

// The first press selects the point and shows its value. A second press on it, two seconds later,
// asks for its series dialog.
TEST_F(PointerTest, PressingTheSelectedPointAgainOpensItsSeriesDialog) {
  AddSeries({{5, 5}});
  Pass();
  Click(220, 160, 100);
  EXPECT_EQ(m.ShowValue, 1);
  EXPECT_TRUE(dialogs.requests.empty());
  Click(220, 160, 102);
  EXPECT_EQ(dialogs.requests, std::vector<std::string>{"series 1"});
}

// The random positions use a fixed seed, and every 97th point is missing. The final count makes
// sure that many of the presses land on a point.
TEST(PointHitIndex, AnswersAsTheScanDoes) {
  auto owner = std::make_unique<FigureModel>();
  FigureModel& m = *owner;
  SetMillimetreFrame(m);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> px(-6, 206), py(-6, 166);
  for (int i = 1; i <= 3; ++i) {
    m.NumDataSeries = static_cast<std::int8_t>(i);
    m.MarkStyle[i] = 1;
    const int n = 3000;
    m.ResizePoints(i, n);
    m.NumData[i] = n;
    m.GXs[i].resize(n);
    m.GYs[i].resize(n);
    for (int j = 1; j <= n; ++j) {
      m.GX[i][j] = j % 97 == 0 ? MissingValue : 1;
      m.GXs[i][j] = px(random);
      m.GYs[i][j] = py(random);
    }
  }
  PointHitIndex index;
  int hits = 0;
  // Presses strictly inside the frame, where points are looked for.
  for (int y = 81; y < 240; y += 2) {
    for (int x = 121; x < 320; x += 3) {
      const PointRef want = ScanForPoint(m, x, y);
      ASSERT_EQ(index.Find(m, x, y), want) << x << "," << y;
      hits += want.series != 0;
    }
  }
  EXPECT_GT(hits, 1000);
}

// The other figure's box spans x from 10 to 100. A press at x = 100 is outside it, while one at 50
// makes figure 0 current and asks for one redraw.
TEST_F(PointerTest, PressIntoAnotherFigureMakesItCurrent) {
  m.NumFigure = 1;
  m.GTlmargin[0] = 10;
  m.GTtmargin[0] = 10;
  m.GTwidth[0] = 90;
  m.GTheight[0] = 50;
  editor.GraphImageMouseDown(At(100, 40));
  EXPECT_TRUE(host.figuresMadeCurrent.empty()) << "the edge of its box is outside";
  editor.GraphImageMouseDown(At(50, 40));
  EXPECT_EQ(host.figuresMadeCurrent, std::vector<int>{0});
  EXPECT_EQ(host.redraws, 1);
}

}  // namespace
