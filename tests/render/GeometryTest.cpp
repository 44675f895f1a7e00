/*
 * Tests the scale and geometry arithmetic: zoom ladders, the frame and margins of a drawing pass,
 * pixel and millimetre conversions, the screen image size, start-up scale factors, dialog answers
 * and background painting. Most tests build a FigureModel, often through Frame, call one function
 * and compare fields with numbers worked out by hand. Many expectations turn on truncation and
 * single-precision products, so a result one pixel off usually means a change of rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/Geometry.h"
#include "canvas/RecordingCanvas.h"

namespace {

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// Sets only the millimetre frame, its margins and the screen scale asc; every other field keeps
// the model's default.
FigureModel Frame(int width, int height, int left, int top, double asc) {
  FigureModel m;
  m.Gwidth = width;
  m.Gheight = height;
  m.Glmargin = left;
  m.Gtmargin = top;
  m.asc = asc;
  return m;
}

}  // namespace

TEST(Zoom, StepsInAndOut) {
  const std::pair<double, double> in[] = {{1.0, 1.25}, {1.25, 1.5}, {1.5, 2.0}, {2.0, 2.5},
                                          {2.5, 3.0},  {3.0, 4.0},  {0.25, 0.5}, {10.0, 11.0}};
  for (auto [from, to] : in) EXPECT_DOUBLE_EQ(ZoomInStep(from), to) << "in from " << from;
  // Zooming out from 3 goes to 2, not 2.5, so the ladder down differs from the ladder up; it stops
  // at 0.25, and 0.3 falls to that floor.
  const std::pair<double, double> out[] = {{4.0, 3.0}, {3.0, 2.0},  {2.5, 2.0},  {2.0, 1.5},
                                           {1.5, 1.25}, {1.0, 0.75}, {0.5, 0.25}, {0.25, 0.25},
                                           {0.3, 0.25}};
  for (auto [from, to] : out) EXPECT_DOUBLE_EQ(ZoomOutStep(from), to) << "out from " << from;
}

TEST(Zoom, ZoomingInThenOutWalksTheDocumentedLadder) {
  double mags = 1.0;
  std::vector<double> seen;
  for (int k = 0; k < 6; ++k) seen.push_back(mags = ZoomInStep(mags));
  EXPECT_EQ(seen, (std::vector<double>{1.25, 1.5, 2.0, 2.5, 3.0, 4.0}));
  seen.clear();
  for (int k = 0; k < 8; ++k) seen.push_back(mags = ZoomOutStep(mags));
  EXPECT_EQ(seen, (std::vector<double>{3.0, 2.0, 1.5, 1.25, 1.0, 0.75, 0.5, 0.25}));
}

struct PassCase {
  int width, height;
  double a;
  bool rightNumerals;
  int gsWidth, gsHeight;
};

TEST(PassGeometry, FrameSizeIsASinglePrecisionProduct) {
  // Sizes are truncated: 10 x 0.29 = 2.9 gives 2, and 43.5 x 0.98 = 42.63 gives 42.
  const PassCase cases[] = {
      {100, 80, 2.0, false, 200, 160},
      {100, 100, 0.29, false, 29, 29},  // 28.999999999999996 in double, 29 in single
      {100, 80, 1.0, true, 98, 80},     // right numerals take 2 % of the width
      {150, 10, 0.29, true, 42, 2},     // 43.5 (single) * 0.98
      {0, 0, 5.0, false, 0, 0},
  };
  for (const PassCase& c : cases) {
    FigureModel m = Frame(c.width, c.height, 7, 9, 1.0);
    m.GSlmargin = 11;
    m.GStmargin = 13;
    m.NumVisible[AxisYr] = c.rightNumerals;
    SetPassGeometry(m, c.a);
    EXPECT_EQ(m.GSwidth, c.gsWidth) << c.width << " x " << c.a;
    EXPECT_EQ(m.GSheight, c.gsHeight) << c.height << " x " << c.a;
    EXPECT_EQ(m.GSlmargin, 11);  // margins belong to the surface, not the pass
    EXPECT_EQ(m.GStmargin, 13);
  }
}

TEST(PassGeometry, ResetReturnsToTheFrameAScreenPassDraws) {
  FigureModel m = Frame(100, 100, 100, 30, 0.29);
  m.NumVisible[AxisYr] = true;
  m.magp = 1.0;
  UpdatePrinterScale(m);
  SetPrinterMargins(m);
  // At magp 1 the printer scale is 14.2 pixels per mm; the margins lose 2 mm and 3 mm before
  // scaling and are truncated, 1391.6 to 1391.
  EXPECT_EQ(m.GSlmargin, 1391);  // (100 - 2) * 14.2
  EXPECT_EQ(m.GStmargin, 383);   // (30 - 3) * 14.2 = 383.4
  SetPassGeometry(m, m.ap);
  ResetScreenGeometry(m);
  // The pointer works on what the screen shows: the single-precision frame
  // (29, where the double product is 28.999...) and 0.98 of it beside
  // right-axis numerals; margins in double precision as the screen keeps them.
  EXPECT_EQ(m.GSwidth, 28);
  EXPECT_EQ(m.GSheight, 29);
  // 100 x 0.29 and 30 x 0.29 in double are 28.999... and 8.7, truncated to 28 and 8.
  EXPECT_EQ(m.GSlmargin, 28);
  EXPECT_EQ(m.GStmargin, 8);
  FigureModel screen = m;
  SetPassGeometry(screen, screen.asc);
  EXPECT_EQ(screen.GSwidth, m.GSwidth);
  EXPECT_EQ(screen.GSheight, m.GSheight);
}

struct ResizeCase {
  int pixels;
  double a;
  bool rightNumerals;
  int mm;
};

TEST(PassGeometry, ResizedFrameTakesTheMillimetresWhoseDrawnFrameEndsAtThePointer) {
  // FrameWidthMm gives the most millimetres whose drawn width stays within the pixels: at 4 per
  // mm, 101 mm draw 404, so 403 pixels still give 100.
  const ResizeCase cases[] = {
      {400, 4, false, 100}, {403, 4, false, 100}, {399, 4, false, 99},
      {400, 4, true, 102},   // 102 mm draw 399 pixels, 103 mm 403
      {398, 4, true, 101},   // 101 mm draw 395 pixels
      {378, 3.7795, true, 102},  // 102 mm draw 377 pixels at 96 dpi, 103 mm 381
      {0, 4, true, 0},
  };
  for (const ResizeCase& c : cases) {
    FigureModel m;
    m.NumVisible[AxisYr] = c.rightNumerals;
    EXPECT_EQ(FrameWidthMm(m, c.pixels, c.a), c.mm) << c.pixels << " px at " << c.a;
    const int drawn = DrawnFrameWidth(m, c.mm, c.a);
    // Checks the rule directly: the answer fits, and one millimetre more does not.
    EXPECT_LE(drawn, c.pixels);
    EXPECT_GT(DrawnFrameWidth(m, c.mm + 1, c.a), c.pixels);
    if (!c.rightNumerals) EXPECT_EQ(FrameHeightMm(c.pixels, c.a), c.mm);
  }
  EXPECT_EQ(FrameWidthMm(FigureModel{}, 400, 0), 0) << "no scale, no millimetres";
}

TEST(PassGeometry, HugeZoomSaturatesInsteadOfOverflowing) {
  // A 1000 mm frame at 1e9 pixels per mm is far beyond 32-bit pixels; results are held at the
  // int32 limits instead of wrapping.
  FigureModel m = Frame(1000, 1000, 1000, 1000, 1e9);
  ResetScreenGeometry(m);
  EXPECT_EQ(m.GSwidth, kMaxInt);
  SetPassGeometry(m, 1e9);
  EXPECT_EQ(m.GSheight, kMaxInt);
  m.Pwidth = 0;
  const ScreenImageSize size = ChangePanelSize(m, false, 0, 0);
  EXPECT_EQ(size.width, kMaxInt);
  EXPECT_EQ(size.height, kMaxInt);
  const PixelRect wipe = DisplayZoomWipeRect(m);
  EXPECT_EQ(wipe.x1, kMaxInt - kMaxInt / 3);
  EXPECT_EQ(wipe.x2, kMaxInt);
  EXPECT_EQ(TruncPixels(std::nan("")), 0);
  EXPECT_EQ(CeilPixels(-1e12), std::numeric_limits<std::int32_t>::min());
}

TEST(ScreenImage, SizeFollowsFrameSlideShowOrPaper) {
  FigureModel m = Frame(100, 80, 20, 10, 2.0);
  m.Pwidth = 0;
  // With Pwidth 0 there is no paper, so the image takes the frame and margins at asc 2 (200 and 40
  // across, 160 and 20 down) plus fixed amounts, and the window is centred.
  ScreenImageSize s = ChangePanelSize(m, true, 999, 999);  // no paper wins over slide show
  EXPECT_EQ(s.width, 200 + 66 + 40);
  EXPECT_EQ(s.height, 160 + 80 + 20 + 100);
  EXPECT_TRUE(s.centreWindow);
  EXPECT_EQ(m.GSlmargin, 40);
  EXPECT_EQ(m.GStmargin, 20);
  // The narrower frame drawn beside right-axis numerals leaves the image as it is.
  m.NumVisible[AxisYr] = true;
  EXPECT_EQ(ChangePanelSize(m, false, 0, 0).width, 200 + 66 + 40);
  EXPECT_EQ(m.GSwidth, 196);
  m.NumVisible[AxisYr] = false;

  m.Pwidth = 210;
  m.Pheight = 297;
  s = ChangePanelSize(m, true, 1280, 1024);
  EXPECT_EQ(s.width, 1280);
  EXPECT_EQ(s.height, 1024);
  EXPECT_FALSE(s.centreWindow);

  m.asc = 1.5;
  // Outside slide show the image is the paper at asc: 210 x 1.5 = 315, and 297 x 1.5 = 445.5,
  // rounded up.
  s = ChangePanelSize(m, false, 1280, 1024);
  EXPECT_EQ(s.width, 315);
  EXPECT_EQ(s.height, 446);  // ceil(445.5)
}

TEST(ScaleFactors, StartUpDerivesA0AndAsc) {
  FigureModel m;
  m.mags = 1.5;
  m.magp = 3.0;
  // a0 is the pixel count over ScreenHeight, whose default is 213.37 mm; asc is mags times a0, and
  // magp is reset to 1.
  InitScaleFactors(m, 1080);
  EXPECT_DOUBLE_EQ(m.a0, 1080 / 213.37);
  EXPECT_DOUBLE_EQ(m.asc, 1.5 * 1080 / 213.37);
  EXPECT_EQ(m.magp, 1.0);
  EXPECT_DOUBLE_EQ(UpdatePrinterScale(m), 14.2);
  EXPECT_DOUBLE_EQ(ZoomRelative(m, m.asc, true), 1.5);
  EXPECT_DOUBLE_EQ(ZoomRelative(m, 42.0, false), 1.0);
}

TEST(ScaleFactors, StoredNonPositiveValuesFallBackToDefaults) {
  FigureModel m;
  m.ScreenHeight = 0;
  m.mags = -2;
  m.a0 = 4.0;
  // With 0 screen pixels a0 cannot be derived and is kept, and asc follows as 1 x 4.
  InitScaleFactors(m, 0);  // no screen: a0 kept
  EXPECT_EQ(m.ScreenHeight, DefaultScreenHeight);
  EXPECT_EQ(m.mags, 1.0);
  EXPECT_EQ(m.a0, 4.0);
  EXPECT_EQ(m.asc, 4.0);
  m.a0 = 0;
  EXPECT_EQ(ZoomRelative(m, 3.0, true), 1.0);
}

TEST(ZoomDialogs, AnswersSetTheScales) {
  FigureModel m;
  m.a0 = 4.0;
  ASSERT_TRUE(SetDisplayZoom(m, 150));
  EXPECT_EQ(m.mags, 1.5);
  EXPECT_EQ(m.asc, 6.0);

  ASSERT_TRUE(SetPrintZoom(m, 100, 2840, 5680));
  EXPECT_DOUBLE_EQ(m.Pwidth, 1000);
  EXPECT_DOUBLE_EQ(m.Pheight, 2000);
  // Doubling the print zoom halves the paper size computed from the same pixel counts.
  ASSERT_TRUE(SetPrintZoom(m, 200, 2840, 5680));  // half-size paper
  EXPECT_DOUBLE_EQ(m.Pwidth, 500);
  EXPECT_DOUBLE_EQ(m.Pheight, 1000);
  EXPECT_EQ(m.magp, 2.0);

  ASSERT_TRUE(SetDisplaySize(m, 14, 1080));
  // A 14 inch diagonal gives a screen height of 213.36 mm, from which a0 and asc are derived again
  // with mags 1.5 kept.
  EXPECT_DOUBLE_EQ(m.ScreenHeight, 213.36);
  EXPECT_DOUBLE_EQ(m.a0, 1080 / 213.36);
  EXPECT_DOUBLE_EQ(m.asc, 1.5 * 1080 / 213.36);
}

TEST(ZoomDialogs, NonPositiveOrNonFiniteAnswersKeepThePreviousValues) {
  // Zero, negative, NaN and infinite answers are all rejected; the fresh model's defaults (magp 1,
  // paper 210 x 297) must survive.
  const double bad[] = {0.0, -50.0, std::nan(""), std::numeric_limits<double>::infinity()};
  for (double answer : bad) {
    FigureModel m;
    m.a0 = 4.0;
    m.mags = 1.25;
    m.asc = 5.0;
    EXPECT_FALSE(SetDisplayZoom(m, answer)) << answer;
    EXPECT_EQ(m.mags, 1.25);
    EXPECT_EQ(m.asc, 5.0);
    EXPECT_FALSE(SetPrintZoom(m, answer, 1000, 1000)) << answer;
    EXPECT_EQ(m.magp, 1.0);
    EXPECT_EQ(m.Pwidth, 210);
    EXPECT_EQ(m.Pheight, 297);
    EXPECT_FALSE(SetDisplaySize(m, answer, 1080)) << answer;
    EXPECT_EQ(m.ScreenHeight, DefaultScreenHeight);
    EXPECT_EQ(m.a0, 4.0);
  }
}

TEST(ZoomDialogs, DisplaySizeDefaultIsTheDiagonalCutToOneDecimal) {
  const std::pair<double, double> cases[] = {
      {213.37, 14.0}, {213.36, 14.0}, {0.0, 14.0}, {-3.0, 14.0}, {300.0, 19.6}, {200.0, 13.1}};
  for (auto [height, inches] : cases) {
    FigureModel m;
    m.ScreenHeight = height;
    EXPECT_NEAR(DisplaySizeDefault(m), inches, 1e-9) << height;
  }
}

TEST(ZoomDialogs, WipeRectCoversTheFigureAndItsTitles) {
  FigureModel m;
  m.GSlmargin = 100;
  m.GStmargin = 50;
  m.GSwidth = 300;
  m.GSheight = 200;
  EXPECT_EQ(DisplayZoomWipeRect(m), (PixelRect{0, -16, 500, 350}));
}

TEST(Background, ToggleAndPaintingUseWhiteOrNavy) {
  FigureModel m = Frame(100, 80, 20, 10, 2.0);
  // Starting from the default white, each toggle switches between navy and white.
  EXPECT_EQ(ToggleBackground(m), NavyBackground);
  EXPECT_EQ(ToggleBackground(m), 0xFFFFFF);
  m.BGcolor = 0x123456;  // anything but white paints navy
  EXPECT_EQ(BackgroundColor(m), NavyBackground);

  m.Pwidth = 10;
  m.Pheight = 20;
  RecordingCanvas c;
  PaintBackground(c, m, ClearRect(m, false, 0));
  ClearCanvas(c, m, ClearRect(m, true, 640));
  Frame_Rect(c, {1, 2, 3, 4});
  // PaintBackground covers the paper at asc 2 (20 x 40 pixels) plus one pixel around in navy,
  // while ClearCanvas fills with the stored BGcolor itself out to the width passed in.
  const std::vector<std::string> expected = {
      "rect -1,-1 21,41 pen=0x800000 w=1 solid brush=0x800000 solid",
      "fill -1,-1 641,41 brush=0x123456",
      "frame 1,2 3,4 brush=0x123456",
  };
  EXPECT_EQ(c.DrawingLines(), expected);
}

TEST(StatusBar, ZoomIsShownInPercent) {
  EXPECT_EQ(ZoomStatusText("Magnification of Display", 1.5), "Magnification of Display = 150%");
  EXPECT_EQ(ZoomStatusText("Magnification of Print", 0.25), "Magnification of Print = 25%");
}
