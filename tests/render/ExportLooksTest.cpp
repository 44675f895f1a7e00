// The SVG page of a figure looks like its PNG image: every sample figure is
// exported both ways, the page is drawn by the toolkit's SVG renderer at the
// image's scale, and the frame, the amount of ink and the share of each
// dominant colour are compared.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/ImageFile.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/FigureExport.h"
#include "tests/render/OffscreenToolkit.h"
#include "tests/render/SampleTestName.h"
#include "tests/render/ScreenPass.h"
#include "tests/support/SampleFigures.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t White = 0xFFFFFF;

// An image as rows of 0xRRGGBB.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

Picture FromRaster(const RasterImage& raster) {
  Picture p{raster.width, raster.height, std::vector<std::uint32_t>(raster.rgba.size() / 4)};
  for (std::size_t k = 0; k < p.rgb.size(); ++k) {
    const std::uint8_t* c = &raster.rgba[k * 4];
    p.rgb[k] = (std::uint32_t{c[0]} << 16) | (std::uint32_t{c[1]} << 8) | c[2];
  }
  return p;
}

// The largest difference of one channel.
int Distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8)
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

bool Dark(std::uint32_t c) { return Distance(c, 0) < 80; }
// Faint tints and the soft edges of text are not counted as ink.
bool Ink(std::uint32_t c) { return Distance(c, White) > 64; }
bool Matches(std::uint32_t c, std::uint32_t colour) { return Distance(c, colour) <= 48; }

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// The frame: the longest dark run along a row gives its left edge and its
// width, the longest along a column its top edge and its height.
Rect FindFrame(const Picture& p) {
  Rect r;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0, run = 0; x < p.width; ++x) {
      run = Dark(p.At(x, y)) ? run + 1 : 0;
      if (run > r.width) r.width = run, r.left = x - run + 1;
    }
  for (int x = 0; x < p.width; ++x)
    for (int y = 0, run = 0; y < p.height; ++y) {
      run = Dark(p.At(x, y)) ? run + 1 : 0;
      if (run > r.height) r.height = run, r.top = y - run + 1;
    }
  return r;
}

// The page width in millimetres, from the width attribute of the document.
double PageWidthMm(const std::string& svg) {
  const std::size_t at = svg.find("width=\"", svg.find("<svg"));
  return at == std::string::npos ? 0 : std::atof(svg.c_str() + at + 7);
}

// Draws the part of the page, at `scale` image pixels per page pixel, that
// starts at (`offsetX`, `offsetY`) and is `width` x `height` pixels large.
//
// The renderer blends the edges of every shape while the image has sharp
// ones, so the page is drawn three times finer and each pixel taken from
// the middle of its 3 x 3 block: a shape covers the pixels whose middle it
// covers, as on the image.
Picture DrawPage(QSvgRenderer& renderer, double scale, int width, int height, int offsetX, int offsetY) {
  constexpr int k = 3;
  QImage fine(width * k, height * k, QImage::Format_RGB32);
  fine.fill(Qt::white);
  {
    QPainter painter(&fine);
    painter.translate(-offsetX * k, -offsetY * k);
    const QRectF box = renderer.viewBoxF();
    renderer.render(&painter, QRectF(0, 0, box.width() * scale * k, box.height() * scale * k));
  }
  Picture p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(fine.constScanLine(y * k + k / 2));
    for (int x = 0; x < width; ++x) p.rgb[static_cast<std::size_t>(y) * width + x] = line[x * k + k / 2] & White;
  }
  return p;
}

// The smallest rectangle that holds all the ink.
Rect InkBounds(const Picture& p) {
  int left = p.width, top = p.height, right = -1, bottom = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (Ink(p.At(x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return {left, top, right - left + 1, bottom - top + 1};
}

long CountPixels(const Picture& p, bool (*match)(std::uint32_t)) {
  return std::count_if(p.rgb.begin(), p.rgb.end(), match);
}

long CountColour(const Picture& p, std::uint32_t colour) {
  return std::count_if(p.rgb.begin(), p.rgb.end(), [colour](std::uint32_t c) { return Matches(c, colour); });
}

// The colours that cover at least 3 % of the ink of the image.
std::vector<std::uint32_t> DominantColours(const Picture& p) {
  std::map<std::uint32_t, long> histogram;
  long ink = 0;
  for (const std::uint32_t c : p.rgb)
    if (Ink(c)) ++histogram[c], ++ink;
  std::vector<std::uint32_t> colours;
  for (const auto& [colour, n] : histogram)
    if (n >= ink * 0.03) colours.push_back(colour);
  return colours;
}

// Whether `tint` is `colour` mixed with white: the lit side of a shaded
// mark. The page's blended edges of the full colour pass for the tint, so
// a tint's share says nothing about the page.
bool TintOf(std::uint32_t tint, std::uint32_t colour) {
  if (tint == colour || colour == White || colour == 0) return false;
  double amount = -1;
  for (int shift = 0; shift < 24; shift += 8) {
    const int c = static_cast<int>((colour >> shift) & 0xFF), t = static_cast<int>((tint >> shift) & 0xFF);
    if (c == 255) {
      if (t != 255) return false;
      continue;
    }
    const double a = static_cast<double>(t - c) / (255 - c);
    if (a <= 0 || a >= 1 || (amount >= 0 && std::abs(a - amount) > 0.02)) return false;
    amount = a;
  }
  return amount > 0;
}

// The share of the pixels of `colour` that lie in strokes one pixel wide.
double ThinShare(const Picture& p, std::uint32_t colour) {
  long all = 0, thin = 0;
  for (int y = 1; y + 1 < p.height; ++y)
    for (int x = 1; x + 1 < p.width; ++x) {
      if (!Matches(p.At(x, y), colour)) continue;
      ++all;
      if ((!Matches(p.At(x - 1, y), colour) && !Matches(p.At(x + 1, y), colour)) ||
          (!Matches(p.At(x, y - 1), colour) && !Matches(p.At(x, y + 1), colour)))
        ++thin;
    }
  return all == 0 ? 0 : static_cast<double>(thin) / all;
}

std::string Hex(std::uint32_t c) {
  char text[8];
  std::snprintf(text, sizeof text, "%06x", c);
  return text;
}

class ExportLooksTest : public ::testing::TestWithParam<fs::path> {
 protected:
  static void SetUpTestSuite() { StartOffscreenToolkit("test_export"); }

  TempFolder folder_{"qp_looks_"};
};

TEST_P(ExportLooksTest, SvgPageLooksLikeThePngImage) {
  const fs::path figure = GetParam();
  auto model = std::make_unique<FigureModel>();  // large: kept off the stack
  FigureModel& m = *model;
  MessageTable msg;
  ScriptedQuestions ui;
  ASSERT_TRUE(LoadSample(m, figure.string(), ui, msg)) << figure;
  // A display of 96 pixels per inch: the image's fonts, sized at 96 pixels
  // per inch, then have the size in millimetres that the page gives them in
  // points, and the text of both covers the same area.
  m.a0 = 96 / 25.4;
  m.mags = 1;
  m.asc = m.a0;
  const double imagePixelsPerMm = 2 * m.a0;  // images are made at 200 %

  std::string error;
  const std::string png = folder_.Path("figure.png"), svg = folder_.Path("figure.svg");
  ASSERT_TRUE(ExportFigure(m, png, ui, msg, error)) << error;
  ASSERT_TRUE(ExportFigure(m, svg, ui, msg, error)) << error;
  RasterImage raster;
  ASSERT_TRUE(ReadPng(png, raster));
  const Picture image = FromRaster(raster);
  QSvgRenderer renderer(QString::fromStdString(svg));
  ASSERT_TRUE(renderer.isValid()) << "the SVG renderer cannot read the page";
  const double pageWidthMm = PageWidthMm(TempFolder::Read(svg));
  ASSERT_GT(pageWidthMm, 0);
  const double pagePixelsPerMm = renderer.viewBoxF().width() / pageWidthMm;
  const double scale = imagePixelsPerMm / pagePixelsPerMm;

  // The frame has the same size on both, and lies on the page at the
  // figure's margins less the 2 mm and 3 mm a printed figure moves.
  const QRectF box = renderer.viewBoxF();
  const Picture page = DrawPage(renderer, scale, static_cast<int>(std::ceil(box.width() * scale)),
                                static_cast<int>(std::ceil(box.height() * scale)), 0, 0);
  const Rect imageFrame = FindFrame(image), pageFrame = FindFrame(page);
  ASSERT_GT(imageFrame.width, 50);
  EXPECT_NEAR(pageFrame.width, imageFrame.width, 0.015 * imageFrame.width) << "frame width";
  EXPECT_NEAR(pageFrame.height, imageFrame.height, 0.015 * imageFrame.height) << "frame height";
  EXPECT_NEAR(pageFrame.left / imagePixelsPerMm, m.Glmargin - 2.0, 0.5) << "frame left edge on the page";
  EXPECT_NEAR(pageFrame.top / imagePixelsPerMm, m.Gtmargin - 3.0, 0.5) << "frame top edge on the page";

  // The part of the page the image shows, laid frame on frame.
  const Picture window = DrawPage(renderer, scale, image.width, image.height, pageFrame.left - imageFrame.left,
                                  pageFrame.top - imageFrame.top);
  // Numerals, titles and legends lie around the frame as on the image.
  const Rect imageBounds = InkBounds(image), pageBounds = InkBounds(window);
  const double slack = 1.5 * imagePixelsPerMm;
  EXPECT_NEAR(pageBounds.left, imageBounds.left, slack) << "left edge of the ink";
  EXPECT_NEAR(pageBounds.top, imageBounds.top, slack) << "top edge of the ink";
  EXPECT_NEAR(pageBounds.left + pageBounds.width, imageBounds.left + imageBounds.width, slack)
      << "right edge of the ink";
  EXPECT_NEAR(pageBounds.top + pageBounds.height, imageBounds.top + imageBounds.height, slack)
      << "bottom edge of the ink";
  const long imageInk = CountPixels(image, Ink), pageInk = CountPixels(window, Ink);
  ASSERT_GT(imageInk, 0);
  EXPECT_NEAR(pageInk, imageInk, 0.15 * imageInk) << "ink";

  // Each colour covers about as much of the page as of the image. A pen of
  // the thinnest width draws a screen pixel on the image but a printer pixel
  // (half as wide here) on the page, so the more of a colour lies in such
  // strokes, the wider its tolerance.
  const std::vector<std::uint32_t> colours = DominantColours(image);
  ASSERT_FALSE(colours.empty());
  for (const std::uint32_t colour : colours) {
    if (std::any_of(colours.begin(), colours.end(), [colour](std::uint32_t c) { return TintOf(colour, c); }))
      continue;
    const long imageShare = CountColour(image, colour), pageShare = CountColour(window, colour);
    const double tolerance = 0.25 + 0.3 * ThinShare(image, colour);
    EXPECT_NEAR(pageShare, imageShare, tolerance * imageShare) << "colour " << Hex(colour);
  }
}

INSTANTIATE_TEST_SUITE_P(Figures, ExportLooksTest, ::testing::ValuesIn(SampleFigures(QP_SOURCE_DIR)),
                         SampleTestName);

}  // namespace
