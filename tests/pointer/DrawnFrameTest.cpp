// The pointer works on the frame as it is drawn. Beside right-axis
// numerals a pass draws the frame narrower than its millimetres; every hit,
// read-out, resize and arrow placement must use that drawn frame, at any
// display zoom. The drawn frame is taken from what the pass recorded, not
// from the model.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tests/pointer/PointerFixture.h"

namespace {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The frame of a recorded pass: the first rectangle with a clear brush. Its
// rectangle reaches two pixels past the right and bottom edge lines, where
// the ticks and the pass's point positions end.
Rect DrawnFrame(const RecordingCanvas& pass) {
  for (const std::string& line : pass.Lines()) {
    if (!line.starts_with("rect ")) continue;
    const std::size_t brush = line.find("brush=");
    if (brush == std::string::npos || line.find("clear", brush) == std::string::npos) continue;
    Rect r;
    if (std::sscanf(line.c_str(), "rect %d,%d %d,%d", &r.left, &r.top, &r.right, &r.bottom) == 4) {
      r.right -= 2;
      r.bottom -= 2;
      return r;
    }
  }
  ADD_FAILURE() << "no frame drawn:\n" << pass.Text();
  return {};
}

// The places of what a drawing line puts on the surface, without its colours.
std::string Shape(const std::string& line) { return line.substr(0, line.find(" pen=")); }

// The number after "<label> = " in a status text.
double StatusValue(const std::string& text) {
  const std::size_t equals = text.find('=');
  return equals == std::string::npos ? std::nan("") : std::atof(text.c_str() + equals + 1);
}

struct FrameCase {
  bool rightNumerals;
  double a;  // pixels per mm: 4 is 100 %, 8 is 200 %
};

const FrameCase kFrameCases[] = {{false, 4}, {true, 4}, {false, 8}, {true, 8}};

std::string Name(const FrameCase& c) {
  return std::string(c.rightNumerals ? "right numerals" : "no right numerals") + " at " +
         std::to_string(static_cast<int>(c.a * 25)) + " %";
}

// A 110 x 40 mm frame with a 0..12 bottom axis, on its own model and editor
// for each case.
class DrawnFrameTest : public PointerTest {
 protected:
  struct Figure {
    std::unique_ptr<FigureModel> owner = std::make_unique<FigureModel>();
    FigureModel& f = *owner;
    RecordingHost host;
    RequestList dialogs;
    std::unique_ptr<PointerEditing> editor;
    RecordingCanvas pass;
  };

  void SetUpFigure(Figure& g, const FrameCase& c) {
    FigureModel& f = g.f;
    SetMillimetreFrame(f);
    f.Gwidth = 110;
    f.Gmax[AxisXb] = 12;
    f.Gdivision[AxisXb] = 3;
    f.FLine_Width = 0.5;
    f.FontName = "Arial";
    f.FontSize = 10;
    f.NumLegend = 5;
    f.MouseUpEnabled = 1;
    for (int k = 1; k <= NL; ++k) f.LegendLspacing[k] = 5;
    f.NumVisible[AxisYr] = c.rightNumerals;
    f.mags = c.a / f.a0;
    UpdateScreenScale(f);
    ResetScreenGeometry(f);
    g.editor = std::make_unique<PointerEditing>(f, context, g.host, g.dialogs, ui, msg);
  }

  void Pass(Figure& g) {
    g.pass.Clear();
    DrawFigure(g.f, g.pass, g.f.asc, context);
    g.editor->PassDrawn();
  }

  // Press and release at one place, `after` seconds after the last click
  // (by default well apart, so no two make a double-click).
  void Click(Figure& g, int x, int y, double after = 10) {
    clock_ += after;
    g.editor->GraphImageMouseDown(At(x, y, true, clock_));
    g.editor->GraphImageMouseUp(At(x, y, false, clock_));
  }

  double clock_ = 1000;  // seconds
};

TEST_F(DrawnFrameTest, EdgesAndCornersAreHitWhereTheyAreDrawn) {
  struct Press {
    const char* what;
    int x, y, axis;
  };
  for (const FrameCase& c : kFrameCases) {
    Figure g;
    SetUpFigure(g, c);
    Pass(g);
    const Rect r = DrawnFrame(g.pass);
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    // Near a corner the edge tested last names the axis: left after top and
    // bottom, right after them all.
    const Press presses[] = {{"bottom", midX, r.bottom, 2},          {"top", midX, r.top, 3},
                             {"left", r.left, midY, 4},              {"right", r.right, midY, 5},
                             {"top left", r.left + 2, r.top + 2, 4}, {"top right", r.right - 2, r.top + 2, 5},
                             {"bottom left", r.left + 2, r.bottom - 2, 4}};
    for (const Press& p : presses) {
      g.f.target = 0;
      g.f.targetAxis = 0;
      Click(g, p.x, p.y);
      EXPECT_EQ(g.f.target, -1) << Name(c) << ", " << p.what << " edge";
      EXPECT_EQ(g.f.targetAxis, p.axis) << Name(c) << ", " << p.what << " edge";
    }
    // The bottom-right corner resizes.
    g.editor->GraphImageMouseMove(At(r.right - 2, r.bottom - 2, false));
    EXPECT_EQ(g.host.cursor, CursorShape::SizeNWSE) << Name(c);
    g.editor->GraphImageMouseDown(At(r.right - 2, r.bottom - 2));
    EXPECT_TRUE(g.f.ResizingFrame) << Name(c);
    g.editor->GraphImageMouseUp(At(r.right - 2, r.bottom - 2, false));
  }
}

TEST_F(DrawnFrameTest, ReadOutsAndMeasuresUseTheDrawnWidth) {
  for (const FrameCase& c : kFrameCases) {
    Figure g;
    SetUpFigure(g, c);
    Pass(g);
    const Rect r = DrawnFrame(g.pass);
    const int midY = (r.top + r.bottom) / 2;
    // On the edge lines the read-out gives the axis limits.
    g.editor->GraphImageMouseMove(At(r.right, midY, false));
    EXPECT_NEAR(StatusValue(g.host.status[2]), 12, 0.012) << Name(c) << ": " << g.host.status[2];
    g.editor->GraphImageMouseMove(At(r.left, midY, false));
    EXPECT_NEAR(StatusValue(g.host.status[2]), 0, 0.012) << Name(c) << ": " << g.host.status[2];
    g.editor->GraphImageMouseMove(At(r.right + 1, midY, false));
    EXPECT_EQ(g.host.status[2], "") << Name(c) << ": beyond the frame";
    // The tick for 4 (the first of three divisions) reads 4.
    const int tick = r.left + static_cast<int>(std::ceil((r.right - r.left) / 3.0));
    g.editor->GraphImageMouseMove(At(tick, midY, false));
    EXPECT_NEAR(StatusValue(g.host.status[2]), 4, 0.004 * 4) << Name(c) << ": " << g.host.status[2];

    // A horizontal measure of 100 pixels.
    PointerEvent press = At(r.left + 50, midY);
    press.ctrl = true;
    g.editor->GraphImageMouseDown(press);
    PointerEvent move = At(r.left + 150, midY);
    move.ctrl = true;
    g.editor->GraphImageMouseMove(move);
    EXPECT_EQ(g.host.status[2], "x - x0 = " + ReadOutText(12.0 * 100 / (r.right - r.left))) << Name(c);
    g.editor->GraphImageMouseUp(At(move.x, move.y, false));
  }
}

TEST_F(DrawnFrameTest, ResizedFrameEndsWhereThePointerWasReleased) {
  struct Drop {
    int dx, dy;
  };
  for (const FrameCase& c : kFrameCases) {
    for (const Drop& d : {Drop{37, 23}, Drop{-61, -9}, Drop{3, 1}}) {
      Figure g;
      SetUpFigure(g, c);
      Pass(g);
      const Rect r = DrawnFrame(g.pass);
      const int x = r.right + d.dx, y = r.bottom + d.dy;
      g.editor->GraphImageMouseMove(At(r.right - 1, r.bottom - 1, false));
      g.editor->GraphImageMouseDown(At(r.right - 1, r.bottom - 1));
      ASSERT_TRUE(g.f.ResizingFrame) << Name(c);
      g.editor->GraphImageMouseMove(At(x, y));
      g.editor->GraphImageMouseUp(At(x, y, false));
      Pass(g);
      const Rect after = DrawnFrame(g.pass);
      // The figure keeps whole millimetres: the edge ends short of the
      // release by less than one.
      EXPECT_GE(x - after.right, 0) << Name(c) << " dropped at +" << d.dx;
      EXPECT_LT(x - after.right, c.a) << Name(c) << " dropped at +" << d.dx;
      EXPECT_GE(y - after.bottom, 0) << Name(c) << " dropped at +" << d.dy;
      EXPECT_LT(y - after.bottom, c.a) << Name(c) << " dropped at +" << d.dy;
      EXPECT_EQ(g.host.status[1], "Height = " + std::to_string(g.f.Gheight) + "mm, Width = " +
                                      std::to_string(g.f.Gwidth) + "mm");
    }
  }
}

TEST_F(DrawnFrameTest, ArrowDrawnWithTheMouseLandsUnderThePointer) {
  struct Ends {
    int x1, y1, x2, y2;  // offsets from the drawn frame's top-left corner
  };
  const Ends ends[] = {{80, 30, 300, 120}, {1, 1, 429, 159}, {173, 57, 211, 101}, {-20, 170, 500, -10}};
  for (const FrameCase& c : kFrameCases) {
    for (const Ends& e : ends) {
      Figure g;
      SetUpFigure(g, c);
      Pass(g);
      const Rect r = DrawnFrame(g.pass);
      const Point start{r.left + e.x1, r.top + e.y1}, head{r.left + e.x2, r.top + e.y2};
      g.editor->tbNewArrowClick();
      g.editor->GraphImageMouseDown(At(start.X, start.Y));
      g.editor->GraphImageMouseMove(At(head.X, head.Y));
      g.editor->GraphImageMouseUp(At(head.X, head.Y, false));
      Pass(g);
      EXPECT_EQ(g.f.P1[1].X, start.X) << Name(c) << ", start at +" << e.x1 << ",+" << e.y1;
      EXPECT_EQ(g.f.P1[1].Y, start.Y) << Name(c) << ", start at +" << e.x1 << ",+" << e.y1;
      EXPECT_EQ(g.f.P2[1].X, head.X) << Name(c) << ", head at +" << e.x2 << ",+" << e.y2;
      EXPECT_EQ(g.f.P2[1].Y, head.Y) << Name(c) << ", head at +" << e.x2 << ",+" << e.y2;
    }
  }
}

TEST_F(DrawnFrameTest, SelectedArrowIsDrawnOverTheBlackOneAndCancelKeepsItsEnds) {
  for (const FrameCase& c : kFrameCases) {
    Figure g;
    SetUpFigure(g, c);
    FigureModel& f = g.f;
    f.NumArrow = 1;
    f.ActiveArrow[1] = true;
    f.ALstyle[1] = 1;
    f.ALwidth[1] = 0.2f;
    f.AHangle[1] = 12;
    f.AHlength[1] = 3;
    f.AHpaint[1] = 1;
    f.ArrowStart[1] = {0, 0.2f, 0.3f};
    f.ArrowDestination[1] = {0, 0.6f, 0.7f};
    Pass(g);
    // The arrow is the last thing a pass draws.
    const std::vector<std::string> drawn = g.pass.DrawingLines();

    // Taken by its shaft and clicked: it is selected, erased and drawn red.
    const Point middle{(f.P1[1].X + f.P2[1].X) / 2, (f.P1[1].Y + f.P2[1].Y) / 2};
    g.editor->GraphImageMouseMove(At(middle.X, middle.Y, false));
    ASSERT_EQ(f.MoveArrow, 3) << Name(c);
    g.host.feedback.Clear();
    Click(g, middle.X, middle.Y);
    ASSERT_EQ(f.EditArrow, 1) << Name(c);
    // The erased arrow, the rubber band erased, the red arrow.
    const std::vector<std::string> feedback = g.host.feedback.DrawingLines();
    ASSERT_EQ(feedback.size() % 2, 1u) << g.host.feedback.Text();
    const std::size_t n = feedback.size() / 2;
    ASSERT_GE(drawn.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string black = Shape(drawn[drawn.size() - n + i]);
      EXPECT_EQ(Shape(feedback[i]), black) << Name(c) << ": erased beside the drawn arrow";
      EXPECT_EQ(Shape(feedback[n + 1 + i]), black) << Name(c) << ": red beside the drawn arrow";
    }
    EXPECT_NE(feedback.back().find("0x0000FF"), std::string::npos) << feedback.back();

    // A second click soon after opens the dialog; Cancel changes nothing.
    g.dialogs.arrowAnswer = {false, false};
    Click(g, middle.X, middle.Y, 0.3);
    EXPECT_EQ(g.dialogs.requests, std::vector<std::string>{"arrow 1"}) << Name(c);
    EXPECT_EQ(f.ArrowStart[1], (std::array<float, 3>{0, 0.2f, 0.3f})) << Name(c);
    EXPECT_EQ(f.ArrowDestination[1], (std::array<float, 3>{0, 0.6f, 0.7f})) << Name(c);
  }
}

}  // namespace
