#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "render/FontMetricsMemo.h"
#include "render/QtCanvas.h"
#include "render/QtPdfSplice.h"
#include "render/QtSvgCanvas.h"
#include "tests/render/OffscreenToolkit.h"
#include "tests/support/CountOccurrences.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

class QtCanvasTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartOffscreenToolkit("test_canvas"); }

  QtCanvasTest() : image_(120, 120, QImage::Format_RGB32) { image_.fill(Qt::white); }

  QRgb At(int x, int y) const { return image_.pixel(x, y) | 0xFF000000; }

  // The box of all pixels that are not white; empty when there are none.
  QRect Inked() const {
    QRect box;
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x)
        if (At(x, y) != kWhite) box |= QRect(x, y, 1, 1);
    return box;
  }

  QImage image_;
};

}  // namespace

TEST_F(QtCanvasTest, RectanglesExcludeTheirRightAndBottomEdges) {
  {
    QPainter painter(&image_);
    QtCanvas c(painter);
    c.SetPen(0x0000FF, 1, PenStyle::Solid);  // red
    c.SetBrush(0xFF0000, BrushStyle::Solid);  // blue
    c.Rectangle(10, 10, 20, 20);
    c.SetBrush(0x00FF00, BrushStyle::Solid);  // green
    c.FillRect(30, 10, 40, 20);
    c.FrameRect(50, 10, 60, 20);
    c.SetBrush(0x00FF00, BrushStyle::Clear);
    c.Rectangle(70, 10, 80, 20);
  }
  const QRgb red = 0xFFFF0000, blue = 0xFF0000FF, green = 0xFF00FF00;
  EXPECT_EQ(At(10, 10), red);
  EXPECT_EQ(At(19, 19), red);
  EXPECT_EQ(At(15, 15), blue);
  EXPECT_EQ(At(20, 15), kWhite);
  EXPECT_EQ(At(15, 20), kWhite);

  EXPECT_EQ(At(30, 10), green);
  EXPECT_EQ(At(39, 19), green);
  EXPECT_EQ(At(40, 19), kWhite);
  EXPECT_EQ(At(39, 20), kWhite);

  EXPECT_EQ(At(50, 10), green);  // the frame takes the brush colour
  EXPECT_EQ(At(59, 19), green);
  EXPECT_EQ(At(55, 15), kWhite);
  EXPECT_EQ(At(60, 15), kWhite);

  EXPECT_EQ(At(70, 10), red);  // clear brush: outline only
  EXPECT_EQ(At(75, 15), kWhite);
  EXPECT_EQ(At(80, 15), kWhite);
}

TEST_F(QtCanvasTest, LinesEllipsesAndPolygonsUseThePenAndBrush) {
  {
    QPainter painter(&image_);
    QtCanvas c(painter);
    c.SetPen(0x000000, 1, PenStyle::Solid);
    c.MoveTo(10, 50);
    c.LineTo(100, 50);
    c.SetPen(0x000000, 1, PenStyle::Clear);
    c.LineTo(100, 90);  // a clear pen draws nothing but still moves
    c.SetPen(0x000000, 0, PenStyle::Solid);
    c.SetBrush(0xFF0000, BrushStyle::Solid);
    c.Ellipse(10, 60, 40, 90);
    c.Polygon({{60, 60}, {100, 60}, {60, 100}});
  }
  EXPECT_EQ(At(10, 50), 0xFF000000);
  EXPECT_EQ(At(60, 50), 0xFF000000);
  EXPECT_EQ(At(100, 70), kWhite);
  EXPECT_EQ(At(25, 75), 0xFF0000FF);  // ellipse centre
  EXPECT_EQ(At(11, 61), kWhite);      // outside the ellipse, inside its box
  EXPECT_EQ(At(65, 65), 0xFF0000FF);  // inside the triangle
  EXPECT_EQ(At(95, 95), kWhite);      // beyond its hypotenuse
}

TEST_F(QtCanvasTest, TextSitsBelowAndRightOfItsTopLeftCorner) {
  int width = 0, height = 0;
  {
    QPainter painter(&image_);
    QtCanvas c(painter);
    CanvasFont font;
    font.size = 20;
    font.color = 0x000000;
    c.SetFont(font);
    c.SetBrush(0x00FFFF, BrushStyle::Solid);  // yellow cell
    width = c.TextWidth("Hg");
    height = c.TextHeight("Hg");
    c.TextOut(20, 30, "Hg");
  }
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  EXPECT_EQ(Inked(), QRect(20, 30, width, height));
  EXPECT_EQ(At(20, 30), 0xFFFFFF00);  // the cell's corner shows the background
  int ink = 0;
  for (int y = 30; y < 30 + height; ++y)
    for (int x = 20; x < 20 + width; ++x) ink += qGray(At(x, y)) < 100;
  EXPECT_GT(ink, 20);
}

TEST_F(QtCanvasTest, TurnedTextRunsUpwardFromItsOrigin) {
  int width = 0, height = 0;
  {
    QPainter painter(&image_);
    QtCanvas c(painter);
    CanvasFont font;
    font.size = 14;
    font.orientation = 900;
    c.SetFont(font);
    c.SetBrush(0xFFFFFF, BrushStyle::Clear);
    width = c.TextWidth("HHH");
    height = c.TextHeight("HHH");
    c.TextOut(40, 100, "HHH");
  }
  const QRect ink = Inked();
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), 40);
  EXPECT_LT(ink.right(), 40 + height);
  EXPECT_LE(ink.bottom(), 100);
  EXPECT_GE(ink.top(), 100 - width);
  EXPECT_GT(ink.height(), ink.width());  // runs up, not across
}

TEST_F(QtCanvasTest, FontPointsFollowTheDeviceResolution) {
  image_.setDotsPerMeterX(7559);  // 192 pixels per inch
  image_.setDotsPerMeterY(7559);
  QPainter painter(&image_);
  QtCanvas fine(painter);
  QtCanvas coarse(painter, 96);
  EXPECT_EQ(fine.PixelsPerInch(), 192);
  CanvasFont font;
  font.size = 12;
  fine.SetFont(font);
  coarse.SetFont(font);
  EXPECT_NEAR(fine.TextHeight("x"), 2 * coarse.TextHeight("x"), 2);
  EXPECT_NEAR(fine.TextWidth("wide text"), 2 * coarse.TextWidth("wide text"), 4);
  for (double corrupt : {std::nan(""), -5.0, 0.0}) {
    font.size = corrupt;
    coarse.SetFont(font);
    EXPECT_GT(coarse.TextHeight("x"), 0) << corrupt;
    coarse.TextOut(5, 5, "x");
  }
}

TEST_F(QtCanvasTest, StretchDrawScalesThePictureIntoTheRectangle) {
  RasterImage picture;
  picture.width = 2;
  picture.height = 2;
  picture.rgba = {255, 0, 0, 255, 0, 255, 0, 255,  //
                  0, 0, 255, 255, 0, 0, 0, 255};
  {
    QPainter painter(&image_);
    QtCanvas c(painter);
    c.StretchDraw(10, 10, 30, 30, picture);
    RasterImage broken = picture;
    broken.rgba.resize(3);  // too short for its size: skipped, not read past
    c.StretchDraw(50, 50, 70, 70, broken);
  }
  EXPECT_EQ(At(14, 14), 0xFFFF0000);
  EXPECT_EQ(At(25, 14), 0xFF00FF00);
  EXPECT_EQ(At(14, 25), 0xFF0000FF);
  EXPECT_EQ(At(25, 25), 0xFF000000);
  EXPECT_EQ(At(30, 30), kWhite);
  EXPECT_EQ(At(60, 60), kWhite);
}

TEST_F(QtCanvasTest, CopyRectTakesPixelsFromAnImageCanvasOnly) {
  QImage source(40, 40, QImage::Format_RGB32);
  source.fill(Qt::white);
  QPainter sourcePainter(&source);
  QtCanvas from(sourcePainter);
  from.SetBrush(0xFF0000, BrushStyle::Solid);
  from.FillRect(10, 10, 20, 20);
  {
    QPainter painter(&image_);
    QtCanvas to(painter);
    EXPECT_TRUE(to.CopyRect(0, 0, 20, 20, from, 10, 10, 20, 20));  // doubled
    EXPECT_TRUE(to.CopyRect(50, 50, 60, 60, to, 0, 0, 10, 10));    // within one image
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    QPainter svgPainter(&svg);
    QtCanvas vector(svgPainter);
    EXPECT_FALSE(to.CopyRect(80, 80, 90, 90, vector, 0, 0, 10, 10));
  }
  EXPECT_EQ(At(0, 0), 0xFF0000FF);
  EXPECT_EQ(At(19, 19), 0xFF0000FF);
  EXPECT_EQ(At(20, 20), kWhite);
  EXPECT_EQ(At(59, 59), 0xFF0000FF);
  EXPECT_EQ(At(85, 85), kWhite);
}

TEST_F(QtCanvasTest, PdfAndSvgKeepTextAsText) {
  TempFolder folder("qp_qtcanvas_");
  const std::string text = "Quillplot axis";
  CanvasFont font;
  font.size = 12;
  {
    QPdfWriter pdf(QString::fromStdString(folder.Path("figure.pdf")));
    QPainter painter(&pdf);
    QtCanvas c(painter);
    c.SetFont(font);
    c.SetBrush(0xFFFFFF, BrushStyle::Clear);
    c.TextOut(100, 100, text);
    c.Rectangle(50, 50, 500, 300);
  }
  {
    QSvgGenerator svg;
    svg.setFileName(QString::fromStdString(folder.Path("figure.svg")));
    svg.setSize(QSize(400, 300));
    QPainter painter(&svg);
    QtCanvas c(painter);
    c.SetFont(font);
    c.TextOut(10, 10, text);
  }
  const std::string pdf = TempFolder::Read(folder.Path("figure.pdf"));
  EXPECT_TRUE(pdf.starts_with("%PDF"));
  EXPECT_NE(pdf.find("/FontFile2"), std::string::npos);  // an embedded TrueType font
  EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
  EXPECT_EQ(pdf.find("/Type3"), std::string::npos);  // not drawn as glyph pictures
  const std::string svg = TempFolder::Read(folder.Path("figure.svg"));
  EXPECT_NE(svg.find("<text"), std::string::npos);
  EXPECT_NE(svg.find(text), std::string::npos);
}

// Pen-style dashes (grid lines, contour lines) keep the size in millimetres
// that the screen gives them: on a page of four times the resolution a
// dotted pen draws dots of 4 pixels 8 apart, not single pixels that read
// as a solid line.
TEST_F(QtCanvasTest, PenStyleDashesKeepTheirSizeOnFinePages) {
  EXPECT_EQ(DashPattern(PenStyle::Dot, 96), (std::vector<double>{1, 2}));
  EXPECT_EQ(DashPattern(PenStyle::Dash, 384), (std::vector<double>{16, 8}));
  EXPECT_TRUE(DashPattern(PenStyle::Solid, 384).empty());

  std::ostringstream out;
  QtSvgCanvas svg(out, 400, 300, 384, "");
  svg.SetPen(0x000000, 1, PenStyle::Dot);
  svg.MoveTo(10, 10);
  svg.LineTo(200, 10);
  svg.Finish();
  EXPECT_NE(out.str().find("stroke-dasharray=\"4 8\""), std::string::npos) << out.str();

  // A row of a dotted line on an image of 384 pixels per inch: runs of 4 ink
  // pixels, 12 apart.
  QImage fine(200, 20, QImage::Format_RGB32);
  fine.fill(Qt::white);
  {
    QPainter painter(&fine);
    QtCanvas c(painter, 384);
    c.SetPen(0x000000, 1, PenStyle::Dot);
    c.MoveTo(0, 10);
    c.LineTo(199, 10);
  }
  std::vector<int> starts, lengths;
  for (int x = 0; x < fine.width(); ++x) {
    const bool ink = (fine.pixel(x, 10) & 0xFFFFFF) != 0xFFFFFF;
    const bool before = x > 0 && (fine.pixel(x - 1, 10) & 0xFFFFFF) != 0xFFFFFF;
    if (ink && !before) starts.push_back(x), lengths.push_back(0);
    if (ink) ++lengths.back();
  }
  ASSERT_GE(starts.size(), 10u);
  EXPECT_EQ(starts[2] - starts[1], 12);
  EXPECT_EQ(lengths[1], 4);
}

// Text of the Symbol font (already translated to Unicode) is set in a
// serif face on every surface, and the SVG page names that face: no viewer
// has a font called Symbol.
TEST_F(QtCanvasTest, SymbolTextIsSetInASerifFace) {
  CanvasFont symbol;
  symbol.name = "Symbol";
  symbol.size = 12;
  const QString family = QFontInfo(QtFontOf(symbol, 96)).family();
  EXPECT_TRUE(family == "Liberation Serif" || family == "DejaVu Serif") << family.toStdString();
  CanvasFont arial = symbol;
  arial.name = "Arial";
  // Liberation Serif has the size of Times New Roman: its Greek is no taller than Arial.
  QPainter painter(&image_);
  QtCanvas c(painter, 96);
  c.SetFont(arial);
  const int arialHeight = c.TextHeight("x");
  c.SetFont(symbol);
  EXPECT_LE(c.TextHeight("\u03b1"), arialHeight + 1);

  std::ostringstream out;
  QtSvgCanvas svg(out, 100, 100, 96, "");
  svg.SetFont(symbol);
  svg.TextOut(10, 10, "\u03b1\u03b2");
  svg.Finish();
  const std::string page = out.str();
  EXPECT_EQ(page.find("\"Symbol\""), std::string::npos) << page;
  EXPECT_NE(page.find("font-family=\"'Liberation Serif', 'DejaVu Serif', serif\""), std::string::npos) << page;

  TempFolder folder("qp_qtcanvas_");
  {
    QPdfWriter pdf(QString::fromStdString(folder.Path("greek.pdf")));
    QPainter pdfPainter(&pdf);
    QtCanvas page(pdfPainter);
    page.SetFont(symbol);
    page.TextOut(100, 100, "\u03b1\u03b2\u03b3");
  }
  const std::string pdf = TempFolder::Read(folder.Path("greek.pdf"));
  EXPECT_TRUE(pdf.find("LiberationSerif") != std::string::npos || pdf.find("DejaVuSerif") != std::string::npos);
  EXPECT_EQ(pdf.find("DejaVuSans"), std::string::npos);
}

// Small ellipses on an image are copied from one rasterised stamp; the
// pixels must be those the painter draws itself, wherever the stamp lands.
TEST_F(QtCanvasTest, RepeatedEllipsesCoverTheSamePixelsAsDrawnOnes) {
  struct Look {
    int width, half;
  };
  for (const Look look : {Look{1, 2}, Look{1, 5}, Look{3, 4}, Look{2, 9}}) {
    QImage expected(120, 120, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
      QPainter painter(&expected);
      QPen pen(QColor(0, 0, 0xB3));
      pen.setWidth(look.width);
      pen.setCapStyle(look.width > 1 ? Qt::RoundCap : Qt::FlatCap);
      pen.setJoinStyle(look.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
      painter.setPen(pen);
      painter.setBrush(QColor(0, 0, 0xFF));
      for (int k = 0; k < 12; ++k) {
        const int x = 15 + k * 7, y = 20 + (k * 13) % 70;
        painter.drawEllipse(QRect(QPoint(x - look.half, y - look.half), QPoint(x + look.half - 2, y + look.half - 2)));
      }
    }
    image_.fill(Qt::white);
    {
      QPainter painter(&image_);
      QtCanvas c(painter);
      c.SetPen(0xB30000, look.width, PenStyle::Solid);
      c.SetBrush(0xFF0000, BrushStyle::Solid);
      for (int k = 0; k < 12; ++k) {
        const int x = 15 + k * 7, y = 20 + (k * 13) % 70;
        c.Ellipse(x - look.half, y - look.half, x + look.half, y + look.half);
      }
    }
    EXPECT_EQ(image_, expected) << "pen " << look.width << ", half-size " << look.half;
  }
}

// A dense series is thousands of overlapping marks, most of them hidden by
// later ones; leaving those out must not change a pixel, at the image's
// edges included, with outlines of any width and with clear brushes.
TEST_F(QtCanvasTest, DenseRunsOfEllipsesGiveTheSamePixelsAsEveryOneDrawn) {
  struct Look {
    int width, half;
    bool filled;
  };
  std::vector<QPoint> centres;
  unsigned noise = 12345;
  for (int k = 0; k < 4000; ++k) {
    noise = noise * 1103515245u + 12345u;
    const int jitter = static_cast<int>((noise >> 16) % 5) - 2;
    centres.emplace_back(-6 + k * 132 / 4000, 60 + static_cast<int>(std::lround(50 * std::sin(k * 0.02))) + jitter);
  }
  for (const Look look : {Look{1, 4, true}, Look{2, 6, true}, Look{1, 3, false}, Look{3, 30, true}}) {
    QImage expected(120, 120, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
      QPainter painter(&expected);
      QPen pen(QColor(0, 0, 0xB3));
      pen.setWidth(look.width);
      pen.setCapStyle(look.width > 1 ? Qt::RoundCap : Qt::FlatCap);
      pen.setJoinStyle(look.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
      painter.setPen(pen);
      painter.setBrush(look.filled ? QBrush(QColor(0, 0, 0xFF)) : QBrush(Qt::NoBrush));
      for (const QPoint& p : centres)
        painter.drawEllipse(QRect(p - QPoint(look.half, look.half), p + QPoint(look.half - 2, look.half - 2)));
    }
    image_.fill(Qt::white);
    {
      QPainter painter(&image_);
      QtCanvas c(painter);
      c.SetPen(0xB30000, look.width, PenStyle::Solid);
      c.SetBrush(0xFF0000, look.filled ? BrushStyle::Solid : BrushStyle::Clear);
      for (const QPoint& p : centres) c.Ellipse(p.x() - look.half, p.y() - look.half, p.x() + look.half, p.y() + look.half);
    }
    EXPECT_EQ(image_, expected) << "pen " << look.width << ", half-size " << look.half;
  }
}

// Ellipses held back are drawn before whatever is drawn after them.
TEST_F(QtCanvasTest, HeldBackEllipsesKeepTheirPlaceInTheDrawingOrder) {
  QPainter painter(&image_);
  QtCanvas c(painter);
  c.SetPen(0x0000FF, 1, PenStyle::Solid);
  c.SetBrush(0x0000FF, BrushStyle::Solid);
  for (int k = 0; k < 40; ++k) c.Ellipse(40, 40, 60, 60);
  c.SetPen(0x00FF00, 1, PenStyle::Solid);
  c.MoveTo(30, 50);
  c.LineTo(70, 50);
  c.Flush();
  EXPECT_EQ(At(50, 45), 0xFFFF0000u);
  EXPECT_EQ(At(50, 50), 0xFF00FF00u);
}

// On vector pages a filled circle with its outline goes out as two round
// dots; seen smoothly rendered, it must be the same mark: size, fill and
// outline.
TEST_F(QtCanvasTest, CirclesAsDotsLookLikeOutlinedCircles) {
  struct Look {
    int width, half;
  };
  for (const Look look : {Look{1, 4}, Look{2, 8}, Look{3, 10}, Look{4, 5}}) {
    const auto draw = [&](bool dots) {
      QImage image(60, 60, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing, true);
      QtCanvas c(painter);
      c.DotCircles(dots);
      c.SetPen(0x800000, look.width, PenStyle::Solid);
      c.SetBrush(0xFFC080, BrushStyle::Solid);
      c.Ellipse(30 - look.half, 30 - look.half, 30 + look.half, 30 + look.half);
      c.Flush();
      return image;
    };
    const QImage dots = draw(true), shape = draw(false);
    int worst = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) {
        const QRgb a = dots.pixel(x, y), b = shape.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
      }
    // Edge pixels shade a little differently (up to about 50 of 255); an
    // outline or fill one pixel off differs by over 150.
    EXPECT_LE(worst, 64) << "pen " << look.width << ", half-size " << look.half;
    EXPECT_NE(dots, QImage(60, 60, QImage::Format_RGB32));
  }
}

// The SVG page writes each operation as it comes: the same circles and
// rectangles as the painter's SVG output, runs of one look in one group,
// solid segments joined, dashed ones apart, text escaped and kept as text.
TEST_F(QtCanvasTest, SvgPageWritesEveryShapeInOrderWithSharedLooks) {
  std::ostringstream out;
  {
    QtSvgCanvas c(out, 400, 300, 96, "Figure <1>");
    c.SetPen(0x000080, 2, PenStyle::Solid);
    c.SetBrush(0xFF8000, BrushStyle::Solid);
    for (int k = 0; k < 50; ++k) c.Ellipse(100 + k, 100, 116 + k, 116);
    c.MoveTo(10, 10);
    for (int k = 1; k <= 5; ++k) c.LineTo(10 + 10 * k, 10 + 7 * (k % 2));
    c.SetPen(0x0000FF, 1, PenStyle::Dash);
    c.MoveTo(10, 50);
    c.LineTo(30, 50);
    c.LineTo(50, 60);
    c.SetPen(0x000000, 1, PenStyle::Solid);
    c.Rectangle(200, 200, 240, 230);
    CanvasFont font;
    font.size = 12;
    font.color = 0x0000FF;
    font.orientation = 900;
    c.SetFont(font);
    c.SetBrush(0xFFFFFF, BrushStyle::Clear);
    c.TextOut(300, 250, "a < b & \"c\"");
    c.Finish();
  }
  const std::string svg = out.str();
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 400 300\""), std::string::npos);
  EXPECT_NE(svg.find("<title>Figure &lt;1&gt;</title>"), std::string::npos);
  EXPECT_EQ(CountOccurrences(svg, "<circle"), 50u);
  EXPECT_NE(svg.find("<circle cx=\"107.5\" cy=\"107.5\" r=\"7.5\"/>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<polyline points=\"10,10 20,17 30,10 40,17 50,10 60,17\"/>"), std::string::npos);
  EXPECT_EQ(CountOccurrences(svg, "<line "), 2u);
  EXPECT_NE(svg.find("stroke-dasharray=\"4 2\""), std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"200\" y=\"200\" width=\"40\" height=\"30\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"200\" y=\"200\" width=\"39\" height=\"29\"/>"), std::string::npos);
  EXPECT_NE(svg.find("translate(300,250) rotate(-90)"), std::string::npos);
  EXPECT_NE(svg.find(">a &lt; b &amp; &quot;c&quot;</text>"), std::string::npos);
  // Circles, polyline, dashes, fill, outline, text: one group each.
  EXPECT_EQ(CountOccurrences(svg, "<g "), 6u) << svg;
  EXPECT_EQ(CountOccurrences(svg, "<g "), CountOccurrences(svg, "</g>"));
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");

  // The painter's own SVG output puts the circle at the same place.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(400, 300));
  {
    QPainter painter(&generator);
    QtCanvas c(painter, 96);
    c.SetPen(0x000080, 2, PenStyle::Solid);
    c.Ellipse(100, 100, 116, 116);
  }
  EXPECT_TRUE(QString::fromUtf8(buffer.data()).contains("cx=\"107.5\" cy=\"107.5\" r=\"7.5\""));
}

// Text measured on the SVG page is the text measured on the painter's pages.
TEST_F(QtCanvasTest, SvgPageMeasuresTextLikeThePainter) {
  std::ostringstream out;
  QtSvgCanvas svg(out, 100, 100, 300, "");
  QPainter painter(&image_);
  QtCanvas qt(painter, 300);
  CanvasFont font;
  font.size = 14;
  font.bold = true;
  svg.SetFont(font);
  qt.SetFont(font);
  EXPECT_EQ(svg.TextWidth("Signal V / mV"), qt.TextWidth("Signal V / mV"));
  EXPECT_EQ(svg.TextHeight("x"), qt.TextHeight("x"));
}

// The uncompressed streams of a PDF file, in file order.
std::vector<QByteArray> PdfStreams(const QByteArray& pdf) {
  std::vector<QByteArray> streams;
  for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
    if (at >= 3 && pdf.mid(at - 3, 3) == "end") continue;
    const qsizetype end = pdf.indexOf("\nendstream", at);
    QByteArray packed("\x01\x00\x00\x00", 4);  // a 16 MB size hint; the real size may differ
    packed.append(pdf.mid(at + 7, end - at - 7));
    streams.push_back(qUncompress(packed));
  }
  return streams;
}

// Every cross-reference entry of a PDF names the offset of its object.
bool CrossReferencesHold(const QByteArray& pdf) {
  const qsizetype start = pdf.lastIndexOf("startxref\n");
  const qsizetype xref = pdf.mid(start + 10).split('\n').front().trimmed().toLongLong();
  if (pdf.mid(xref, 5) != "xref\n") return false;
  const QList<QByteArray> lines = pdf.mid(xref).split('\n');
  const int count = lines[1].split(' ')[1].toInt();
  for (int k = 1; k < count; ++k) {
    const QByteArray& entry = lines[2 + k];
    if (!entry.contains(" n")) continue;
    if (!pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(k) + " 0 obj")) return false;
  }
  return true;
}

// The content stream of the page: the one that fills rectangles.
QByteArray PageContent(const QByteArray& pdf) {
  QByteArray page;
  for (const QByteArray& s : PdfStreams(pdf))
    if (s.contains(" re\n") || s.contains(" re ")) page = s;
  return page;
}

// A PDF page at 360 pixels per inch drawn by `draw` on a canvas that writes
// circle marks as dots and puts them, with joined lines, into `blocks`.
QByteArray PdfPageWithBlocks(std::vector<PdfBlock>& blocks, const std::function<void(QtCanvas&)>& draw) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(360);
  QPainter painter(&writer);
  {
    QtCanvas c(painter, 360);
    c.DotCircles(true);
    c.WritePdfBlocks(&blocks);
    draw(c);
  }
  painter.end();
  return pdf;
}

// Runs of circle marks and joined lines go into the PDF page as our own
// operators, each in its place among the shapes the toolkit draws.
TEST_F(QtCanvasTest, PdfBlocksTakeTheMarkersPlacesInThePage) {
  std::vector<PdfBlock> blocks;
  QByteArray pdf = PdfPageWithBlocks(blocks, [](QtCanvas& c) {
    c.JoinLines(true);
    c.SetPen(0x000000, 1, PenStyle::Solid);
    c.SetBrush(0x00FF00, BrushStyle::Solid);
    c.FillRect(100, 100, 300, 200);
    c.SetPen(0xFF0000, 2, PenStyle::Solid);
    c.MoveTo(10, 10);
    for (int k = 1; k <= 5; ++k) c.LineTo(10 + 10 * k, 10 + 7 * (k % 2));
    c.SetPen(0x0000B3, 2, PenStyle::Solid);
    c.SetBrush(0x0000FF, BrushStyle::Solid);
    for (int k = 0; k < 30; ++k) c.Ellipse(200 + k, 300, 216 + k, 316);
    c.SetBrush(0x00FFFF, BrushStyle::Solid);
    c.FillRect(400, 400, 500, 500);
  });
  ASSERT_EQ(blocks.size(), 2u);  // the line, then the marks under another pen
  const QByteArray before = pdf;
  std::vector<PdfBlock> tooMany = blocks;
  PdfBlockWriter().Start(tooMany);
  EXPECT_FALSE(SpliceBlocks(pdf, tooMany));
  EXPECT_EQ(pdf, before);

  ASSERT_TRUE(SpliceBlocks(pdf, blocks));
  EXPECT_TRUE(CrossReferencesHold(pdf));
  const QByteArray page = PageContent(pdf);
  ASSERT_FALSE(page.isEmpty());
  EXPECT_FALSE(page.contains("-7777"));
  const qsizetype firstFill = page.indexOf(" re");
  const qsizetype line = page.indexOf("10 10 m\n20 17 l\n30 10 l\n40 17 l\n50 10 l\n60 17 l\nS\n");
  // Colours are 0x00BBGGRR; the circle is 15 pixels across with a 2-pixel outline.
  const qsizetype dots = page.indexOf("0.702 0 0 RG\n17 w\n1 J 1 j\n207.5 307.5 m 207.5 307.501 l S\n1 0 0 RG\n13 w\n"
                                      "207.5 307.5 m 207.5 307.501 l S\n");
  const qsizetype lastFill = page.lastIndexOf(" re");
  EXPECT_GE(firstFill, 0);
  EXPECT_GT(line, firstFill);
  EXPECT_GT(dots, line) << page.toStdString();
  EXPECT_GT(lastFill, dots);
  EXPECT_EQ(page.count(" l S\n"), 60);
}

// A block of many marks is deflated in several pieces while it is written;
// the page still reads as one stream with every mark in it.
TEST_F(QtCanvasTest, PdfBlocksOfManyMarksSpliceWhole) {
  std::vector<PdfBlock> blocks;
  constexpr int kMarks = 4000;
  QByteArray pdf = PdfPageWithBlocks(blocks, [](QtCanvas& c) {
    c.SetPen(0x0000B3, 2, PenStyle::Solid);
    c.SetBrush(0x0000FF, BrushStyle::Solid);
    for (int k = 0; k < kMarks; ++k) c.Ellipse(k % 1000, k / 4, k % 1000 + 16, k / 4 + 16);
    c.SetBrush(0x00FFFF, BrushStyle::Solid);
    c.FillRect(400, 400, 500, 500);
  });
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_GT(blocks[0].size, 128u * 1024) << "the block should span several pieces";
  ASSERT_TRUE(SpliceBlocks(pdf, blocks));
  EXPECT_TRUE(CrossReferencesHold(pdf));
  const QByteArray page = PageContent(pdf);
  ASSERT_FALSE(page.isEmpty());
  EXPECT_EQ(page.count(" l S\n"), 2 * kMarks);
  EXPECT_GT(page.lastIndexOf(" re"), page.lastIndexOf(" l S\n"));
}

// Joined solid segments go to a vector page as one shape; dashed ones stay apart.
TEST_F(QtCanvasTest, VectorPagesJoinConnectedSolidSegments) {
  const auto svg = [](PenStyle style) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(100, 100));
    QPainter painter(&generator);
    QtCanvas c(painter, 96);
    c.JoinLines(true);
    c.SetPen(0x000000, 1, style);
    c.MoveTo(10, 10);
    for (int k = 1; k <= 5; ++k) c.LineTo(10 + 10 * k, 10 + 7 * (k % 2));
    c.Flush();
    painter.end();
    return QString::fromUtf8(buffer.data());
  };
  const QString solid = svg(PenStyle::Solid);
  EXPECT_EQ(solid.count("<polyline"), 1) << solid.toStdString();
  EXPECT_TRUE(solid.contains("10,10 20,17 30,10 40,17 50,10 60,17")) << solid.toStdString();
  const QString dashed = svg(PenStyle::Dash);
  EXPECT_EQ(dashed.count("<polyline") + dashed.count("<line") + dashed.count("<path"), 5) << dashed.toStdString();
}

// The mark-up switches fonts at every tag and measures the same few pieces
// over and over: each font is built once and each piece measured once, with
// the toolkit's own widths.
TEST_F(QtCanvasTest, FontsAreBuiltAndPiecesMeasuredOnceEach) {
  FontMetricsMemo memo(96, &image_);
  CanvasFont plain, bold, small;
  bold.bold = true;
  small.size = 7;
  CanvasFont red = plain;  // the same glyphs in another colour, turned
  red.color = 0x0000FF;
  red.orientation = 900;
  const std::vector<CanvasFont> fonts = {plain, bold, small, red};
  const std::vector<std::string> pieces = {"x", "2", " plain words ", "\xCE\xB1\xCE\xB2"};
  for (int round = 0; round < 10000; ++round) {
    for (const CanvasFont& font : fonts) {
      memo.Select(font);
      for (const std::string& piece : pieces) {
        const int width = memo.Width(piece);
        if (round > 0) continue;
        const QFontMetrics toolkit(QtFontOf(font, 96), &image_);
        EXPECT_EQ(width, toolkit.horizontalAdvance(QString::fromStdString(piece))) << piece;
        EXPECT_EQ(memo.Height(), toolkit.height());
      }
    }
  }
  EXPECT_EQ(memo.FontsBuilt(), 3);
  EXPECT_EQ(memo.Measurements(), 3 * 4);
}

TEST_F(QtCanvasTest, FontMemoRemembersABoundedAmountOfText) {
  FontMetricsMemo memo(96, nullptr, 10000);
  memo.Select(CanvasFont{});
  const std::string piece(1000, 'w');
  int first = -1;
  for (int k = 0; k < 100; ++k) {
    std::string text = piece + std::to_string(k);
    const int width = memo.Width(text);
    if (first < 0) first = width;
    EXPECT_GE(width, first);
    EXPECT_LE(memo.RememberedBytes(), 10000u);
  }
  // Text longer than the bound is measured every time and never kept.
  const std::string huge(20000, 'w');
  memo.Width(huge);
  const long long before = memo.Measurements();
  EXPECT_GT(memo.Width(huge), 0);
  EXPECT_EQ(memo.Measurements(), before + 1);
  EXPECT_LE(memo.RememberedBytes(), 10000u);
}

// Text wholly off the surface is left out; text partly on it is drawn
// exactly as the painter draws it, also turned and on a high-resolution image.
TEST_F(QtCanvasTest, OnlyTextOffTheSurfaceIsLeftOut) {
  struct Case {
    int x, y, orientation;
    qreal ratio;
  };
  const std::string text = "Wide title Wg";
  const Case cases[] = {{-60, 50, 0, 1},     {100, 50, 0, 1},   {40, -12, 0, 1},    {40, 115, 0, 1},
                        {50, 10, 900, 1},     {50, 180, 900, 1}, {-10, 60, 900, 1},  {-60, 50, 0, 2},
                        {100000, 50, 0, 1},   {40, -100000, 0, 1}, {-300, 50, 0, 1}, {50, -200, 900, 1},
                        {130, 50, 900, 1},    {40, 50, 1800, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " turned " << c.orientation << " ratio " << c.ratio);
    CanvasFont font;
    font.size = 20;
    font.orientation = c.orientation;
    QImage drawn(120, 120, QImage::Format_RGB32), expected(120, 120, QImage::Format_RGB32);
    for (QImage* image : {&drawn, &expected}) {
      image->setDevicePixelRatio(c.ratio);
      image->fill(Qt::white);
    }
    {
      QPainter painter(&drawn);
      QtCanvas canvas(painter, 96);
      canvas.SetFont(font);
      canvas.SetBrush(0x00FFFF, BrushStyle::Solid);
      canvas.TextOut(c.x, c.y, text);
    }
    {
      QPainter painter(&expected);
      const QFont q = QtFontOf(font, 96);
      const QFontMetrics metrics(q, &expected);
      const QString s = QString::fromStdString(text);
      painter.translate(c.x, c.y);
      painter.rotate(-c.orientation / 10.0);
      painter.fillRect(QRect(0, 0, metrics.horizontalAdvance(s), metrics.height()), QColor(Qt::yellow));
      painter.setFont(q);
      painter.setPen(Qt::black);
      painter.drawText(QPoint(0, metrics.ascent()), s);
    }
    EXPECT_EQ(drawn, expected);
  }
}

TEST_F(QtCanvasTest, SvgPageLeavesOutTextOffThePage) {
  std::ostringstream out;
  {
    QtSvgCanvas svg(out, 100, 100, 96, "");
    CanvasFont font;
    font.size = 20;
    svg.SetFont(font);
    svg.TextOut(-60, 50, "partly on the page");
    svg.TextOut(100000, 50, "far right");
    svg.TextOut(40, -100000, "far up");
    font.orientation = 900;
    svg.SetFont(font);
    svg.TextOut(50, 130, "turned into the page");
    svg.TextOut(50, -5000, "turned above the page");
    svg.Finish();
  }
  const std::string page = out.str();
  EXPECT_EQ(CountOccurrences(page, "<text "), 2u);
  EXPECT_NE(page.find("partly on the page"), std::string::npos);
  EXPECT_NE(page.find("turned into the page"), std::string::npos);
}
