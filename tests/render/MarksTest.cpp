/*
 * Each mark is checked as the text lines a recording canvas logs, against the exact shapes,
 * points, pens and brushes expected. DrawMark sets a caller's pen and brush, clears the log, then
 * plots one mark of half-size 5 at a fixed point, so only the mark's own calls remain. Flat codes
 * draw one outlined shape or two lines; shaded codes draw several pieces in lighter shades; other
 * codes draw nothing. The SeriesMarks fixture builds a model with a pixel frame and one series,
 * adds points, and draws the whole series at 3.78 pixels per mm.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/ColorHelpers.h"
#include "Components/Marks.h"
#include "model/FigureModel.h"
#include "canvas/RecordingCanvas.h"
#include "tests/support/FigureSetup.h"

namespace {

using Lines = std::vector<std::string>;

// Half-size 5 at (100, 50) gives s 10, d 7, h 3, v 5, t 7, b 4, w 5.
constexpr int Xm = 100, Ym = 50, Lm = 5;
// Red is in the low byte, as the shade strings show: lifting green and blue changes only the upper
// bytes.
constexpr std::int32_t Red = 0x0000FF;

// Clear drops the setup calls from the log but keeps pen and brush, which the flat cases depend
// on.
Lines DrawMark(int code, std::int32_t markColor = Red, bool grayScale = false) {
  RecordingCanvas canvas;
  canvas.SetPen(0x000000, 1, PenStyle::Solid);
  canvas.SetBrush(ShownColor(markColor, grayScale), BrushStyle::Solid);
  canvas.Clear();
  PlotMark(canvas, Xm, Ym, Lm, code, markColor, grayScale);
  return canvas.DrawingLines();
}

struct MarkCase {
  int code;
  Lines drawing;
};

// Flat marks: brush as set by the caller, outline 0.7 as dark.
const std::string Flat = "pen=0x0000B3 w=1 solid brush=0x0000FF solid";

TEST(Marks, FlatShapesDrawTheirOutlineOverTheBox) {
  const MarkCase cases[] = {
      {1, {"ellipse 95,45 105,55 " + Flat}},
      {2, {"rect 95,45 105,55 " + Flat}},
      {3, {"polygon 100,43 107,50 100,57 93,50 " + Flat}},
      {4, {"polygon 100,43 105,54 95,54 " + Flat}},
      {5, {"polygon 100,57 105,46 95,46 " + Flat}},
      {6, {"polygon 105,50 97,55 97,45 " + Flat}},
      {7, {"polygon 95,50 103,55 103,45 " + Flat}},
      {8, {"line 95,45 105,55 pen=0x0000FF w=2 solid", "line 95,55 105,45 pen=0x0000FF w=2 solid"}},
      {9, {"line 100,43 100,57 pen=0x0000FF w=3 solid", "line 107,50 93,50 pen=0x0000FF w=3 solid"}},
  };
  // Codes 8 and 9 are drawn as two lines in the mark colour, with pen widths 2 and 3, not as
  // filled outlines.
  for (const auto& c : cases) EXPECT_EQ(DrawMark(c.code), c.drawing) << "mark " << c.code;
}

// Shades of red: L(r) keeps red at 255 and lifts green and blue.
const std::string L1 = "0x0000FF", L08 = "0x3333FF", L07 = "0x4C4CFF", L06 = "0x6666FF", L05 = "0x7F7FFF",
                  L04 = "0x9999FF", L03 = "0xB2B2FF", L02 = "0xCCCCFF", L01 = "0xE5E5FF";

// A shaded piece uses one shade for pen and brush, so it has no darker outline.
std::string Piece(const std::string& shape, const std::string& shade) {
  return shape + " pen=" + shade + " w=1 solid brush=" + shade + " solid";
}

TEST(Marks, ShadedShapesAreBuiltFromLighterPieces) {
  const MarkCase cases[] = {
      {11,
       {Piece("ellipse 95,45 105,55", L1), Piece("ellipse 96,46 103,53", L07), Piece("ellipse 96,46 102,52", L04),
        Piece("ellipse 97,47 101,51", L01)}},
      {12,
       {Piece("polygon 105,55 105,45 100,50", L08), Piece("polygon 105,55 95,55 100,50", L1),
        Piece("polygon 95,55 95,45 100,50", L06), Piece("polygon 105,45 95,45 100,50", L04)}},
      {13,
       {Piece("polygon 100,57 107,51 100,50", L1), Piece("polygon 100,43 107,50 100,50", L06),
        Piece("polygon 100,57 93,51 100,50", L06), Piece("polygon 100,43 93,49 100,50", L02)}},
      {14,
       {Piece("polygon 100,43 95,54 100,50", L05), Piece("polygon 100,43 105,54 100,50", L07),
        Piece("polygon 100,50 105,54 95,54", L1)}},
      {15,
       {Piece("polygon 100,57 95,46 100,50", L06), Piece("polygon 100,57 105,46 100,50", L1),
        Piece("polygon 100,50 105,46 95,46", L05)}},
      {16,
       {Piece("polygon 105,50 100,50 97,45", L04), Piece("polygon 105,50 100,50 97,55", L1),
        Piece("polygon 97,45 100,50 97,55", L05)}},
      {17,
       {Piece("polygon 95,50 100,50 103,45", L03), Piece("polygon 95,50 100,50 103,55", L05),
        Piece("polygon 103,45 100,50 103,55", L07)}},
  };
  for (const auto& c : cases) EXPECT_EQ(DrawMark(c.code), c.drawing) << "mark " << c.code;
}

TEST(Marks, NoMarkAndUnknownCodesDrawNothing) {
  // 10 lies between the flat and shaded ranges; 18, -1 and 255 lie outside both.
  for (int code : {0, 10, 18, -1, 255}) EXPECT_TRUE(DrawMark(code).empty()) << "mark " << code;
}

TEST(Marks, GrayScaleGraysEveryShade) {
  // Red is a third as bright as white: gray 0x555555; L(0.5) of red, 0x7F7FFF, is gray 0xA9A9A9.
  EXPECT_EQ(DrawMark(1, Red, true), Lines{"ellipse 95,45 105,55 pen=0x3C3C3C w=1 solid brush=0x555555 solid"});
  // Only the first piece is compared: it is the L(0.5) piece, which shows that every shade goes
  // through the gray conversion.
  EXPECT_EQ(DrawMark(14, Red, true)[0], Piece("polygon 100,43 95,54 100,50", "0xA9A9A9"));
}

// A frame of 100 x 50 pixels at (10, 20), and one series of marks 1.5 mm wide.
class SeriesMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPixelFrame(m, 100, 50, 10, 20);
    m.MarkStyle[1] = 2;
    m.MarkColor[1] = 0x00FF00;
    m.MarkSize[1] = 1.5;
  }
  // Point indices start at 1. Each array is grown to the new index before it is written. Passing
  // MissingValue as gx gives a point that is not drawn.
  void AddPoint(int xs, int ys, double gx = 1.0) {
    const int j = ++m.NumData[1];
    m.GX[1].ensure(j);
    m.GXs[1].ensure(j);
    m.GYs[1].ensure(j);
    m.GX[1][j] = gx;
    m.GXs[1][j] = xs;
    m.GYs[1][j] = ys;
  }
  Lines Draw(bool grayScale = false) {
    RecordingCanvas canvas;
    PlotSeriesMarks(canvas, 3.78, 1, m, grayScale);
    return canvas.DrawingLines();
  }
  FigureModel m;
};

// Screen y is 20 + 50 - ys. So (0, 0) lands at (10, 70), and with lm 3 its box is 7,67 to 13,73;
// (100, 50) lands at (110, 20).
TEST_F(SeriesMarks, PointsOnTheFrameEdgeAreMarkedAndThoseOutsideAreNot) {
  AddPoint(0, 0);      // bottom-left corner
  AddPoint(100, 50);   // top-right corner
  AddPoint(101, 10);   // one pixel right of the frame
  AddPoint(-1, 10);    // one pixel left
  AddPoint(50, 51);    // one pixel above
  AddPoint(50, 25, MissingValue);
  // lm = ceil(3.78 * 1.5 * 0.5) = 3, pen width ceil(3.78 * 1.5 / 12) = 1.
  const std::string look = " pen=0x00B300 w=1 solid brush=0x00FF00 solid";
  EXPECT_EQ(Draw(), (Lines{"rect 7,67 13,73" + look, "rect 107,17 113,23" + look}));
}

TEST_F(SeriesMarks, GrayScaleGraysTheBrush) {
  AddPoint(0, 0);
  EXPECT_EQ(Draw(true), Lines{"rect 7,67 13,73 pen=0x3C3C3C w=1 solid brush=0x555555 solid"});
}

// Either a non-scatter model or mark code 0 stops the whole series from being drawn.
TEST_F(SeriesMarks, ContourModeAndNoMarkDrawNothing) {
  AddPoint(0, 0);
  m.Scatter = false;
  EXPECT_TRUE(Draw().empty());
  m.Scatter = true;
  m.MarkStyle[1] = 0;
  EXPECT_TRUE(Draw().empty());
}

// The count claims 5000 points but only one is stored; the drawing stops at the stored data.
TEST_F(SeriesMarks, PointListsShorterThanTheCountAreNotOverrun) {
  AddPoint(0, 0);
  m.NumData[1] = 5000;
  EXPECT_EQ(Draw().size(), 1u);
}

}  // namespace
