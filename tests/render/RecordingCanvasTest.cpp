/*
 * Tests the recording canvas, which writes each drawing call as one text line carrying the pen,
 * brush or font state in force. It also tests the fake text metrics that the recording canvas
 * shares with the null canvas, which keeps state but records nothing. Last, it tests the segment
 * clip, which finds the part of a parameter range where a walk lies inside a box. Each test builds
 * its own canvas, so no state carries over between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas/RecordingCanvas.h"
#include "canvas/SegmentClip.h"

TEST(RecordingCanvas, WritesEachCallAsOneLineWithTheStateItWasDrawnWith) {
  RecordingCanvas c;
  c.SetPen(0x0000FF, 2, PenStyle::Dash);
  c.MoveTo(10, 20);
  c.LineTo(30, 40);
  c.LineTo(50, 40);
  c.SetBrush(0x00FF00, BrushStyle::Clear);
  c.Rectangle(1, 2, 3, 4);
  c.FillRect(5, 6, 7, 8);
  c.Polygon({{0, 0}, {5, 0}, {0, 5}});
  c.Polyline({{1, 1}, {2, 2}});
  CanvasFont f;
  f.name = "Times";
  f.size = 10.5;
  f.bold = true;
  f.orientation = 900;
  c.SetFont(f);
  // The recorded text is quoted: the apostrophe gains a backslash and the backslash is doubled.
  c.TextOut(5, 6, "it's a\\b");
  RasterImage img;
  img.width = 16;
  img.height = 8;
  c.StretchDraw(0, 0, 32, 16, img);
  const std::vector<std::string> expected = {
      "pen 0x0000FF w=2 dash",
      "move 10,20",
      "line 10,20 30,40 pen=0x0000FF w=2 dash",
      "line 30,40 50,40 pen=0x0000FF w=2 dash",
      "brush 0x00FF00 clear",
      "rect 1,2 3,4 pen=0x0000FF w=2 dash brush=0x00FF00 clear",
      "fill 5,6 7,8 brush=0x00FF00",
      "polygon 0,0 5,0 0,5 pen=0x0000FF w=2 dash brush=0x00FF00 clear",
      "polyline 1,1 2,2 pen=0x0000FF w=2 dash",
      "font Times 10.5 bold color=0x000000 charset=1 orient=900",
      "text 5,6 'it\\'s a\\\\b' font=Times 10.5 bold color=0x000000 orient=900 bg=clear",
      "image 0,0 32,16 size=16x8",
  };
  EXPECT_EQ(c.Lines(), expected);
  // The pen position ends at the polyline's last point, not at the last LineTo.
  EXPECT_EQ(c.PenPosition(), (PixelPoint{2, 2}));
  // Eight of the twelve lines, matching the lines left once the pen, move, brush and font lines
  // are dropped.
  EXPECT_EQ(c.DrawingLines().size(), 8u);
}

TEST(RecordingCanvas, FontSizeKeepsTwoDecimalsAndDropsTrailingZeros) {
  const std::pair<double, const char*> cases[] = {
      {8.25, "8.25"}, {12.0, "12"}, {10.5, "10.5"}, {9.3333, "9.33"}};
  for (const auto& [size, text] : cases) {
    RecordingCanvas c;
    CanvasFont f;
    f.size = size;
    c.SetFont(f);
    ASSERT_EQ(c.Lines().size(), 1u);
    // With only the size set, the line shows the default name, colour, charset and orientation.
    EXPECT_EQ(c.Lines()[0], std::string("font Arial ") + text + " color=0x000000 charset=1 orient=0");
  }
}

// The expected pixel width and height for a font size at a resolution.
struct MetricsCase {
  double size;
  int ppi;
  std::string text;
  int width, height;
};

TEST(RecordingCanvas, FakeMetricsFollowSizeResolutionAndCharacterCount) {
  const MetricsCase cases[] = {
      {10, 96, "abc", 22, 15},           // 3 * 13.33 * 0.55 = 22.0; 13.33 * 1.15 = 15.3
      {10, 96, "", 0, 15},
      {12, 72, "\xC3\xA9t\xC3\xA9", 20, 14},  // "été": three characters in five bytes
      {10, 300, "x", 23, 48},
      {std::nan(""), 96, "x", 0, 0},  // a corrupt size measures nothing
      {1e300, 96, "x", std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
  };
  for (const MetricsCase& m : cases) {
    for (int kind = 0; kind < 2; ++kind) {
      RecordingCanvas rec;
      NullCanvas null;
      // Both canvases run through the same interface and must give equal numbers.
      MeasuringCanvas& c = kind == 0 ? static_cast<MeasuringCanvas&>(rec) : null;
      c.SetPixelsPerInch(m.ppi);
      CanvasFont f;
      f.size = m.size;
      c.SetFont(f);
      EXPECT_EQ(c.TextWidth(m.text), m.width) << m.text << " at " << m.ppi;
      EXPECT_EQ(c.TextHeight(m.text), m.height) << m.text << " at " << m.ppi;
    }
  }
}

TEST(NullCanvas, KeepsStateButRecordsNothing) {
  NullCanvas c;
  c.SetPixelsPerInch(0);  // ignored
  // Because the 0 was refused, the default of 96 stays.
  EXPECT_EQ(c.PixelsPerInch(), 96);
  c.SetPen(0x123456, 3, PenStyle::Dot);
  c.SetBrush(0xABCDEF, BrushStyle::Clear);
  c.MoveTo(1, 2);
  c.LineTo(7, 8);
  EXPECT_EQ(c.PenColor(), 0x123456);
  EXPECT_EQ(c.PenWidth(), 3);
  EXPECT_EQ(c.GetPenStyle(), PenStyle::Dot);
  EXPECT_EQ(c.BrushColor(), 0xABCDEF);
  EXPECT_EQ(c.GetBrushStyle(), BrushStyle::Clear);
  EXPECT_EQ(c.PenPosition(), (PixelPoint{7, 8}));
}

TEST(SegmentClip, RangeOfAWalkInsideABox) {
  struct Case {
    const char* what;
    double px, py, dx, dy;
    bool empty;
    double t0, t1;
  };
  const ClipBox box{0, 0, 10, 10};
  const Case cases[] = {
      {"wholly inside", 2, 2, 6, 6, false, 0, 1},
      {"out through the right edge", 5, 5, 10, 0, false, 0, 0.5},
      {"in through the left and out through the right", -10, 5, 30, 0, false, 1.0 / 3, 2.0 / 3},
      {"touching a corner", -5, 5, 10, 10, false, 0.5, 0.5},
      {"parallel to an edge and outside", -1, -5, 0, 20, true, 0, 0},
      {"passing beside the box", 12, -5, 5, 20, true, 0, 0},
  };
  for (const Case& c : cases) {
    // The result is the sub-range of t in 0..1 where p + t * d lies in the closed box. For
    // example, x = -10 + 30t stays within 0..10 from t = 1/3 to 2/3, and a corner touch at t = 0.5
    // still counts as inside.
    const ParameterRange r = RangeInBox(c.px, c.py, c.dx, c.dy, 0, 1, box);
    EXPECT_EQ(r.empty(), c.empty) << c.what;
    // An empty range has no bounds worth comparing.
    if (c.empty) continue;
    EXPECT_DOUBLE_EQ(r.t0, c.t0) << c.what;
    EXPECT_DOUBLE_EQ(r.t1, c.t1) << c.what;
  }
}
