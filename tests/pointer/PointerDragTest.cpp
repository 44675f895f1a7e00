// Drags and releases: the frame moved and resized, boxes dropped where the
// next drawing puts them, clicks told from drags and double-clicks from
// release times, arrows drawn, reshaped and moved, and measuring.
#include "tests/pointer/PointerFixture.h"

namespace {

// Searches the whole recorded text, which holds one drawing call per line, so a search string that
// contains newlines can check that several calls follow one another in order.
bool Has(const RecordingCanvas& c, const std::string& text) { return c.Text().find(text) != std::string::npos; }

// The drag adds +20,+12 pixels to the frame's top-left corner. At 4 pixels per mm the margins
// become 140 / 4 = 35 and 92 / 4 = 23 mm. While dragging, only feedback is drawn; the single
// redraw comes on release.
TEST_F(PointerTest, FrameDragMovesTheMarginsAndAsksForOneRedraw) {
  editor.GraphImageMouseDown(At(220, 240));
  editor.GraphImageMouseMove(At(230, 246));
  editor.GraphImageMouseMove(At(240, 252));
  EXPECT_EQ(host.redraws, 0) << "feedback only while dragging";
  editor.GraphImageMouseUp(At(240, 252, false));
  EXPECT_EQ(m.GSlmargin, 140);
  EXPECT_EQ(m.GStmargin, 92);
  EXPECT_EQ(m.Glmargin, 35);
  EXPECT_EQ(m.Gtmargin, 23);
  EXPECT_EQ(m.Modified[0], 1);
  EXPECT_EQ(host.redraws, 1);
  // Each step erases the last outline in the background colour and draws the next.
  EXPECT_TRUE(Has(host.feedback, "frame 130,86 330,246 brush=0xFFFFFF\nbrush 0xC0C0C0 solid\nframe 140,92 340,252 "
                                 "brush=0xC0C0C0"))
      << host.feedback.Text();
}

TEST_F(PointerTest, OnANavyBackgroundFeedbackIsErasedInNavy) {
  // A navy background, so a white erase would leave marks and has to be told apart from the
  // background colour.
  m.BGcolor = 0x800000;
  AddArrow(0.25f, 0.25f, 0.75f, 0.75f);
  editor.GraphImageMouseDown(At(220, 240));
  editor.GraphImageMouseMove(At(230, 246));
  EXPECT_TRUE(Has(host.feedback, "frame 120,80 320,240 brush=0x800000")) << host.feedback.Text();
  editor.GraphImageMouseUp(At(230, 246, false));
  // The arrow keeps its fractions; its pixels follow the moved frame.
  m.P1[1] = FractionToPixel(m, m.ArrowStart[1]);
  // Only after both ends are placed again does a press on P1 hit the arrow's start.
  m.P2[1] = FractionToPixel(m, m.ArrowDestination[1]);
  // Cleared so the checks below see only what the grab of the arrow drew.
  host.feedback.Clear();
  editor.GraphImageMouseDown(At(m.P1[1].X, m.P1[1].Y));
  ASSERT_EQ(m.MoveArrow, 1);
  // The old arrow is erased in the background colour; a black pen would mean it was drawn over
  // instead.
  EXPECT_TRUE(Has(host.feedback, "pen=0x800000")) << host.feedback.Text();
  EXPECT_FALSE(Has(host.feedback, "pen=0x000000")) << host.feedback.Text();
}

// The corner sits at (320,240) for a frame from (120,80). The drag to (340,262) gives 220 by 182
// pixels. Width is 220 / 4 = 55 mm, and height is 182 / 4 = 45.5, kept as 45 mm, while GSheight
// keeps the dragged 182.
TEST_F(PointerTest, CornerResizesTheFrameInWholeMillimetres) {
  editor.GraphImageMouseMove(At(318, 238, false));
  EXPECT_EQ(host.cursor, CursorShape::SizeNWSE);
  editor.GraphImageMouseDown(At(318, 238));
  EXPECT_TRUE(m.ResizingFrame);
  editor.GraphImageMouseMove(At(340, 262));
  EXPECT_EQ(m.GSwidth, 220);
  EXPECT_EQ(m.GSheight, 182);
  EXPECT_EQ(m.Gwidth, 55);
  EXPECT_EQ(m.Gheight, 45);
  EXPECT_EQ(host.status[1], "Height = 45mm, Width = 55mm");
  editor.GraphImageMouseUp(At(340, 262, false));
  EXPECT_FALSE(m.ResizingFrame);
  EXPECT_EQ(host.redraws, 1);
  // Dragged past the frame's own corner the frame keeps a millimetre.
  editor.GraphImageMouseMove(At(338, 258, false));
  // The resized frame's corner is now near (340,260). Pulling up and left past its origin leaves 4
  // pixels, which is 1 mm at this scale.
  editor.GraphImageMouseDown(At(338, 258));
  editor.GraphImageMouseMove(At(20, 20));
  EXPECT_EQ(m.GSwidth, 4);
  EXPECT_EQ(m.Gwidth, 1);
}

// slot is the legend index of the box dragged. margin goes to lblMargin, and indicator puts a "%1
// " prefix on legend 6.
struct DropCase {
  int slot;
  double a;  // pixels per mm: 4 is 100 %, 8 is 200 %
  bool indicator;
  float margin;
  bool rightNumerals = false;  // the pass lays out on a frame 2 % narrower
};

// Each case drags a box by +37,-23 pixels and redraws. The redrawn box must sit that far from
// where the first pass put it, at both zooms, with and without right numerals.
TEST_F(PointerTest, DroppedBoxIsWhereTheNextDrawingPutsIt) {
  const DropCase cases[] = {{6, 4, false, 1.5f}, {6, 8, true, 1.5f}, {6, 4, true, 0},  {1, 4, false, 1},
                            {1, 8, false, 0},    {4, 4, false, 1.5f}, {4, 8, false, 2}, {5, 8, false, 1},
                            {6, 4, true, 2, true}, {1, 8, false, 1, true}};
  for (const DropCase& c : cases) {
    // The model, host and editor are built for each case, so no case sees the fixture's model or
    // another case's changes.
    auto fresh = std::make_unique<FigureModel>();
    FigureModel& f = *fresh;
    SetMillimetreFrame(f);
    f.FontName = "Arial";
    f.FontSize = 10;
    f.FLine_Width = 0.5;
    f.MouseUpEnabled = 1;
    f.asc = c.a;
    // asc is the drawing scale in pixels per mm, and mags holds it relative to a0.
    f.mags = c.a / f.a0;
    ResetScreenGeometry(f);
    f.NumDataSeries = 1;
    f.Xb[1] = 1;
    f.Yl[1] = 2;
    f.Yr[1] = 0;
    f.LineStyle[1] = 1;
    f.Line_Width[1] = 0.2;
    f.NumData[1] = 2;
    f.ResizePoints(1, 2);
    f.GX[1][2] = f.GY[1][2] = 10;
    for (int k = 1; k <= NL; ++k) f.LegendLspacing[k] = 5;
    f.Legend[1] = "Title\\n";
    f.Legend[4] = "Signal\\n";
    f.Legend[5] = "Right\\n";
    f.Xt[1] = 0;
    f.Legend[6] = c.indicator ? "%1 Data\\nmore\\n" : "Data\\nmore\\n";
    f.NumLegend = 6;
    f.lblMargin[c.slot] = c.margin;
    f.LegendXshift[c.slot] = 3.3f;
    f.LegendYshift[c.slot] = -1.7f;
    // The right axis title shows only while a series uses that axis.
    if (c.slot == 5) f.Yr[1] = 2;
    f.NumVisible[AxisYr] = c.rightNumerals;
    RecordingHost h;
    RequestList d;
    PointerEditing e{f, context, h, d, ui, msg};
    // A throwaway canvas. PassDrawn is what lets the editor take in the box positions that the
    // pass laid out.
    auto pass = [&] {
      RecordingCanvas canvas;
      DrawFigure(f, canvas, f.asc, context);
      e.PassDrawn();
    };
    pass();
    const int k = c.slot;
    // Positions from the first pass, against which the dropped box is measured.
    const int L = f.lblLeft[k], T = f.lblTop[k];
    ASSERT_GT(f.lblWidth[k], 4) << k;
    ASSERT_GT(f.lblHeight[k], 4) << k;
    const int x = L + f.lblWidth[k] / 2, y = T + f.lblHeight[k] / 2;
    e.GraphImageMouseDown(At(x, y));
    ASSERT_EQ(f.target, k) << "slot " << k;
    e.GraphImageMouseMove(At(x + 20, y - 10));
    e.GraphImageMouseMove(At(x + 37, y - 23));
    e.GraphImageMouseUp(At(x + 37, y - 23, false));
    EXPECT_EQ(h.redraws, 1);
    pass();
    // One pixel of tolerance is allowed for rounding between pixels and the stored shift.
    EXPECT_NEAR(f.lblLeft[k], L + 37, 1) << "slot " << k << " at " << c.a << " px/mm";
    EXPECT_NEAR(f.lblTop[k], T - 23, 1) << "slot " << k << " at " << c.a << " px/mm";
  }
}

struct ClickCase {
  int dx, dy;
  bool click;
};

TEST_F(PointerTest, ReleaseWithinOnePixelIsAClickAndTwoPixelsADrag) {
  m.NumLegend = 6;
  m.Legend[6] = "Note\\n";
  Pass();
  const int x = m.lblLeft[6] + m.lblWidth[6] / 2, y = m.lblTop[6] + m.lblHeight[6] / 2;
  double seconds = 100;
  // Drags are 5 s apart, so no two releases make a double-click. A move of 1 pixel in either axis
  // leaves the shifts alone, while 2 pixels moves the box.
  for (const ClickCase& c : {ClickCase{1, 1, true}, {-1, 0, true}, {2, 0, false}, {0, -2, false}}) {
    const float before = m.LegendXshift[6] + m.LegendYshift[6];
    Drag(x, y, {{x + c.dx, y + c.dy}}, seconds += 5);
    EXPECT_EQ(m.LegendXshift[6] + m.LegendYshift[6] == before, c.click) << c.dx << "," << c.dy;
    // Redrawn so the next case presses on the box where it now is.
    Pass();
  }
}

struct DoubleClickCase {
  double apart;
  bool opens;
};

TEST_F(PointerTest, TwoReleasesOnTheTitleUnderADoubleClickTimeOpenTheFrameDialog) {
  m.Legend[1] = "Title\\n";
  Pass();
  const int x = m.lblLeft[1] + m.lblWidth[1] / 2, y = m.lblTop[1] + m.lblHeight[1] / 2;
  double seconds = 100;
  // Releases 0.8 s apart open the dialog and 0.9 s apart do not, which puts the double-click time
  // between the two. Each pair is 10 s after the last.
  for (const DoubleClickCase& c : {DoubleClickCase{0.8, true}, {0.9, false}}) {
    dialogs.requests.clear();
    seconds += 10;
    Click(x, y, seconds);
    Click(x, y, seconds + c.apart);
    EXPECT_EQ(dialogs.requests, c.opens ? std::vector<std::string>{"frame"} : std::vector<std::string>{}) << c.apart;
  }
}

TEST_F(PointerTest, DoubleClicksOnEdgesTitlesAndLegendsOpenTheirDialogs) {
  m.Legend[2] = "Time\\n";
  m.Legend[6] = "Note\\n";
  m.NumLegend = 6;
  AddSeries({{1, 1}});
  Pass();
  auto centre = [&](int k) { return std::pair{m.lblLeft[k] + m.lblWidth[k] / 2, m.lblTop[k] + m.lblHeight[k] / 2}; };
  const auto [tx, ty] = centre(2);
  const auto [lx, ly] = centre(6);
  Click(tx, ty, 100);
  Click(tx, ty, 100.5);
  Click(lx, ly, 110);
  Click(lx, ly, 110.5);
  // The fixture frame spans x 120 to 320, so x = 120 is on its left edge line.
  Click(120, 150, 120);  // the left edge: the Yl axis
  Click(120, 150, 120.5);
  EXPECT_EQ(dialogs.requests, (std::vector<std::string>{"axis 1", "legend 6", "axis 3"}));
  // The last pair, on the left edge, leaves targetAxis at 1, though its request reads "axis 3".
  EXPECT_EQ(m.targetAxis, 1);
}

TEST_F(PointerTest, ToolButtonArrowIsPlacedByPressAndRelease) {
  editor.tbNewArrowClick();
  ASSERT_EQ(m.NumArrow, 1);
  EXPECT_TRUE(host.newArrowDown);
  EXPECT_EQ(m.ALwidth[1], 0.2f);
  EXPECT_EQ(m.AHangle[1], 12);
  editor.GraphImageMouseDown(At(150, 200));
  editor.GraphImageMouseMove(At(200, 150));
  // The first move erases the zero-length line at the press in white, then draws the rubber band
  // in green.
  EXPECT_TRUE(Has(host.feedback, "line 150,200 150,200 pen=0xFFFFFF")) << host.feedback.Text();
  EXPECT_TRUE(Has(host.feedback, "line 150,200 200,150 pen=0x00FF00")) << host.feedback.Text();
  // The head comes from the release point, not from the last move.
  editor.GraphImageMouseUp(At(250, 120, false));
  EXPECT_FALSE(host.newArrowDown);
  // Fractions run across the 200 by 160 pixel frame, with y measured up from the bottom edge. The
  // start gives (150-120)/200 = 0.15 and (240-200)/160 = 0.25. The head at (250,120) gives 0.65
  // and 0.75.
  EXPECT_FLOAT_EQ(m.ArrowStart[1][1], 0.15f);
  EXPECT_FLOAT_EQ(m.ArrowStart[1][2], 0.25f);
  EXPECT_FLOAT_EQ(m.ArrowDestination[1][1], 0.65f);
  EXPECT_FLOAT_EQ(m.ArrowDestination[1][2], 0.75f);
  EXPECT_EQ(m.Modified[0], 1);
  EXPECT_EQ(host.redraws, 1);
}

TEST_F(PointerTest, NewArrowStartNearAnotherArrowLeavesThatArrowAlone) {
  AddArrow(0.25f, 0.25f, 0.75f, 0.75f);
  const auto start = m.ArrowStart[1];
  editor.tbNewArrowClick();
  // One pixel from arrow 1's start at (170,200). In new-arrow mode the press starts arrow 2
  // instead of grabbing arrow 1.
  editor.GraphImageMouseDown(At(171, 201));
  editor.GraphImageMouseUp(At(250, 130, false));
  EXPECT_EQ(m.ArrowStart[1], start);
  EXPECT_EQ(m.P2[2].X, 250);
}

TEST_F(PointerTest, TwentiethArrowIsRefused) {
  // Fills the list up to MaxUserArrows, so the tool button has no room to add one.
  for (int k = 0; k < MaxUserArrows; ++k) AddArrow(0.1f, 0.1f, 0.2f, 0.2f);
  editor.tbNewArrowClick();
  EXPECT_EQ(m.NumArrow, MaxUserArrows);
  EXPECT_FALSE(host.newArrowDown);
  ASSERT_EQ(ui.Count("tell"), 1);
  EXPECT_EQ(ui.Log()[0].text, "Sorry, the number of arrows must be less than 21.");
}

TEST_F(PointerTest, EscapeGivesUpANewArrowNotYetPlaced) {
  editor.tbNewArrowClick();
  // Escape before any press removes the arrow that the tool button added.
  editor.FormKeyUp(EditKey::Escape);
  EXPECT_EQ(m.NumArrow, 0);
  EXPECT_FALSE(host.newArrowDown);
}

TEST_F(PointerTest, ArrowHeadIsReshapedByItsEnd) {
  AddArrow(0.25f, 0.25f, 0.75f, 0.75f);  // head at (270, 120)
  // One pixel from the head, so the head end is taken (MoveArrow 2).
  editor.GraphImageMouseDown(At(271, 121));
  ASSERT_EQ(m.MoveArrow, 2);
  editor.GraphImageMouseMove(At(300, 100));
  editor.GraphImageMouseUp(At(300, 100, false));
  // (300-120)/200 = 0.9 and (240-100)/160 = 0.875.
  EXPECT_FLOAT_EQ(m.ArrowDestination[1][1], 0.9f);
  EXPECT_FLOAT_EQ(m.ArrowDestination[1][2], 0.875f);
  EXPECT_EQ(m.MoveArrow, 0);
}

TEST_F(PointerTest, WholeArrowTakenByItsShaftMovesAndIsSelected) {
  AddArrow(0.25f, 0.25f, 0.75f, 0.75f);
  // The shaft runs from (170,200) to (270,120) and passes (220,160). A point 15 pixels below it is
  // no hit.
  editor.GraphImageMouseMove(At(220, 175, false));
  EXPECT_EQ(m.MoveArrow, 0);
  editor.GraphImageMouseMove(At(220, 160, false));
  EXPECT_EQ(m.MoveArrow, 3);
  EXPECT_EQ(host.cursor, CursorShape::SizeAll);
  // A drag of +20,-10 moves both ends. The start goes to (190,190), which is 0.35 across and
  // 50/160 = 0.3125 up. The head goes to (290,110), which is 0.85 and 0.8125.
  Drag(220, 160, {{230, 155}, {240, 150}});
  EXPECT_EQ(m.EditArrow, 1);
  EXPECT_EQ(m.P1[1].X, 190);
  EXPECT_EQ(m.P1[1].Y, 190);
  EXPECT_FLOAT_EQ(m.ArrowStart[1][1], 0.35f);
  EXPECT_FLOAT_EQ(m.ArrowStart[1][2], 0.3125f);
  EXPECT_FLOAT_EQ(m.ArrowDestination[1][1], 0.85f);
  EXPECT_FLOAT_EQ(m.ArrowDestination[1][2], 0.8125f);
  EXPECT_TRUE(Has(host.feedback, "pen=0x0000FF")) << "drawn red when selected";
  // A second click soon after opens its dialog, with no redraw coming meanwhile.
  Click(240, 150, 100.5);
  EXPECT_EQ(dialogs.requests, std::vector<std::string>{"arrow 1"});
  EXPECT_EQ(host.redrawStops, 1);
}

struct MeasureCase {
  bool logX, logY, ctrl;
  int panel;
  std::string text;
};

// The frame is 200 by 160 pixels. A drag of 40 pixels down over 0..10 gives -2.5, and 50 pixels
// right gives 2.5. On logarithmic axes, 40 of 160 pixels over three decades is 10^-0.75 = 0.1778,
// and 50 of 200 pixels over two decades is 10^0.5 = 3.162.
TEST_F(PointerTest, MeasuringShowsDifferencesOrRatios) {
  const MeasureCase cases[] = {{false, false, false, 3, "y - y0 = -2.5"},
                               {false, false, true, 2, "x - x0 = 2.5"},
                               {false, true, false, 3, "y/y0 = 0.1778"},
                               {true, false, true, 2, "x/x0 =3.162"}};
  for (const MeasureCase& c : cases) {
    m.logarithm[AxisXb] = c.logX;
    m.Gmin[AxisXb] = c.logX ? 1 : 0;
    m.Gmax[AxisXb] = c.logX ? 100 : 10;
    m.logarithm[AxisYl] = c.logY;
    m.Gmin[AxisYl] = c.logY ? 1 : 0;
    m.Gmax[AxisYl] = c.logY ? 1000 : 10;
    // Cleared so each case reads only the text that its own move wrote.
    host.status.clear();
    PointerEvent press = At(200, 100);
    press.shift = !c.ctrl;
    press.ctrl = c.ctrl;
    editor.GraphImageMouseDown(press);
    // Ctrl measures along x and reads into panel 2; shift measures along y and reads into panel 3.
    PointerEvent move = c.ctrl ? At(250, 100) : At(200, 140);
    move.shift = !c.ctrl;
    move.ctrl = c.ctrl;
    editor.GraphImageMouseMove(move);
    EXPECT_EQ(host.status[c.panel], c.text);
    editor.GraphImageMouseUp(At(move.x, move.y, false));
  }
  // The last case's horizontal measure is drawn as a green line from the press point to the
  // pointer.
  EXPECT_TRUE(Has(host.feedback, "line 200,100 250,100 pen=0x00FF00"));
}

TEST_F(PointerTest, MeasuringAfterABoxDragMovesNoBox) {
  m.NumLegend = 6;
  m.Legend[6] = "Note\\n";
  Pass();
  const int x = m.lblLeft[6] + 3, y = m.lblTop[6] + 3;
  // After this drag the box is the editor's last target. The measure below must not move it.
  Drag(x, y, {{x + 10, y}});
  Pass();
  const int left = m.lblLeft[6];
  PointerEvent press = At(200, 100);
  press.shift = true;
  editor.GraphImageMouseDown(press);
  PointerEvent move = At(200, 130);
  move.shift = true;
  editor.GraphImageMouseMove(move);
  EXPECT_EQ(m.lblLeft[6], left);
}

TEST_F(PointerTest, CoordinatesAreReadOnXbAndYl) {
  // (220-120)/200 x 10 = 5 across and (240-160)/160 x 10 = 5 up.
  editor.GraphImageMouseMove(At(220, 160, false));
  EXPECT_EQ(host.status[2], "x = 5");
  EXPECT_EQ(host.status[3], "y = 5");
  m.logarithm[AxisXb] = 1;
  m.Gmin[AxisXb] = 1;
  m.Gmax[AxisXb] = 100;
  // 50 of 200 pixels over two decades reads 10^0.5.
  editor.GraphImageMouseMove(At(170, 160, false));
  EXPECT_EQ(host.status[2], "x = 3.162");
  // Left of the frame's edge at x = 120, where both read-outs are blank.
  editor.GraphImageMouseMove(At(100, 100, false));
  EXPECT_EQ(host.status[2], "");
  EXPECT_EQ(host.status[3], "");
}

}  // namespace

namespace {

TEST_F(PointerTest, ContourModeReadsTheMapValueUnderThePointer) {
  // A 5 x 5 grid over the axes with z = x + y, a plane the map holds exactly.
  m.Scatter = false;
  const int i = ++m.NumDataSeries;
  m.Xb[i] = 1;
  m.Yl[i] = 2;
  m.Z[i] = 3;
  m.LineStyle[i] = 1;
  m.MarkColor[i] = 0xFF0000;
  m.Zmax[i] = 20;
  m.Zdivision[i] = 4;
  m.ResizePoints(i, 25);
  m.NumData[i] = 25;
  // Points j = 1..25 fill rows of five from the bottom, 2.5 apart, covering 0..10 on both axes.
  for (int j = 1; j <= 25; ++j) {
    m.GX[i][j] = 2.5 * ((j - 1) % 5);
    m.GY[i][j] = 2.5 * ((j - 1) / 5);
    m.GZ[i][j] = m.GX[i][j] + m.GY[i][j];
  }
  Pass();
  // The map is built by the pass; without it there would be no value to read.
  ASSERT_TRUE(context.Map);
  editor.GraphImageMouseMove(At(220, 160, false));  // x = 5, y = 5
  EXPECT_EQ(host.status[4], "v = 10");
  editor.GraphImageMouseMove(At(170, 200, false));  // x = 2.5, y = 2.5
  EXPECT_EQ(host.status[4], "v = 5");
}

}  // namespace
