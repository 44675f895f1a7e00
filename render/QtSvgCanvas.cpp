/*
 * Writes a page as an SVG document to a stream, with the same metrics as the painter canvas. The
 * constructor writes the header and title. Each drawing call writes one element inside a `<g>`
 * group whose attributes carry the colours and stroke, and UseLook opens a new group only when
 * those attributes change. Solid LineTo segments gather in pending_ and go out as one polyline
 * once the chain breaks or anything else is drawn, so every drawing method first calls FlushLine
 * to keep the order of shapes. Finish closes the open group and the document; a second call does
 * nothing.
 */
#include "render/QtSvgCanvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetrics>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>

#include "Components/SymbolFont.h"
#include "render/DecimalText.h"
#include "render/QtCanvas.h"

namespace {

// The canvas colour is 0x00BBGGRR, written as #rrggbb: 0x000080FF gives red FF, green 80 and blue
// 00, that is "#ff8000".
std::string Hex(std::int32_t c) {
  static const char digits[] = "0123456789abcdef";
  std::string s = "#000000";
  const int rgb[3] = {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
  for (int k = 0; k < 3; ++k) {
    s[1 + 2 * k] = digits[rgb[k] >> 4];
    s[2 + 2 * k] = digits[rgb[k] & 0xF];
  }
  return s;
}

// Millimetres to the micrometre, with a decimal point in every locale.
std::string Millimetres(double v) {
  char buf[64];
  // Fixed notation with three decimals, so 254 becomes "254.000".
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3).ptr;
  return std::string(buf, end);
}

// The shortest text that reads back as the same value.
std::string Num(double v) {
  char buf[32];
  // Without a format, to_chars writes the shortest round-trip form, so 0.5 gives "0.5" and 6 gives
  // "6".
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

// The area covered by a right- and bottom-exclusive rectangle, corners in any order.
struct Area {
  // The corners (10, 5) and (4, 8) give left 4, top 5, width 6 and height 3.
  Area(int x1, int y1, int x2, int y2)
      : left(std::min(x1, x2)), top(std::min(y1, y2)), width(std::abs(x2 - x1)), height(std::abs(y2 - y1)) {}
  bool empty() const { return width <= 0 || height <= 0; }
  int left, top, width, height;
};

// Text as XML character data: markup characters escaped, bytes that are not
// UTF-8 replaced, control characters left out.
std::string Escaped(const std::string& text) {
  // Passing the text through QString replaces invalid UTF-8 sequences before the bytes are
  // escaped.
  const QByteArray utf8 = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8();
  std::string s;
  s.reserve(static_cast<std::size_t>(utf8.size()));
  for (const char ch : utf8) {
    switch (ch) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      default:
        // Bytes of multi-byte characters are 0x80 or above and pass unchanged. Of the bytes below
        // 0x20 only the tab is kept, so newlines are dropped as well.
        if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') s += ch;
    }
  }
  return s;
}

}  // namespace

QtSvgCanvas::QtSvgCanvas(std::ostream& out, int width, int height, int pixelsPerInch, const std::string& title)
    : out_(out), ppi_(pixelsPerInch > 0 ? pixelsPerInch : 96), width_(width), height_(height), fonts_(ppi_, nullptr) {
  // Numbers in SVG take a point and no grouping, whatever the user's locale.
  out_.imbue(std::locale::classic());
  // The physical size is pixels over resolution: 960 pixels at 96 ppi give "254.000mm". The
  // viewBox keeps user units equal to device pixels, so every later coordinate is written in
  // pixels.
  out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
       << "<svg width=\"" << Millimetres(width * 25.4 / ppi_) << "mm\" height=\"" << Millimetres(height * 25.4 / ppi_)
       << "mm\" viewBox=\"0 0 " << width << ' ' << height << "\"\n"
       << " xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.2\""
       << " baseProfile=\"tiny\">\n"
       << "<title>" << Escaped(title) << "</title>\n";
  // Selects the initial font into fonts_, so measuring works before any SetFont call.
  SetFont(font_);
}

void QtSvgCanvas::Finish() {
  if (finished_) return;
  // The held-back polyline is written first, because it must stay inside the group that is still
  // open.
  FlushLine();
  if (groupOpen_) out_ << "</g>\n";
  groupOpen_ = false;
  out_ << "</svg>\n";
  finished_ = true;
}

void QtSvgCanvas::SetPen(std::int32_t color, int width, PenStyle style) {
  // An unchanged pen returns before FlushLine, so repeated SetPen calls do not break a polyline
  // that is still growing.
  if (color == penColor_ && width == penWidth_ && style == penStyle_) return;
  // The pending points were drawn with the old pen, so they go out before its look is replaced.
  FlushLine();
  penColor_ = color;
  penWidth_ = width;
  penStyle_ = style;
  shapeLook_.clear();
  lineLook_.clear();
}

void QtSvgCanvas::SetBrush(std::int32_t color, BrushStyle style) {
  // No flush is needed here: LineLook never uses the brush, so pending lines keep their look.
  if (color == brushColor_ && style == brushStyle_) return;
  brushColor_ = color;
  brushStyle_ = style;
  shapeLook_.clear();
}

// Built on first use and cached until SetPen clears it.
const std::string& QtSvgCanvas::LineLook() {
  if (lineLook_.empty()) lineLook_ = "fill=\"none\" " + StrokeLook();
  return lineLook_;
}

const std::string& QtSvgCanvas::ShapeLook() {
  if (shapeLook_.empty())
    shapeLook_ = (brushStyle_ == BrushStyle::Solid ? FillLook(brushColor_) : "fill=\"none\"") + " " + StrokeLook();
  return shapeLook_;
}

void QtSvgCanvas::SetFont(const CanvasFont& font) {
  font_ = font;
  fonts_.Select(font);
}

void QtSvgCanvas::UseLook(const std::string& look) {
  // Consecutive shapes with the same look share one group, so their attributes are written only
  // once.
  if (groupOpen_ && look == openLook_) return;
  if (groupOpen_) out_ << "</g>\n";
  out_ << "<g " << look << ">\n";
  openLook_ = look;
  groupOpen_ = true;
}

// Thick lines end and join round, thin ones stay on their pixels.
std::string QtSvgCanvas::StrokeLook() const {
  if (penStyle_ == PenStyle::Clear) return "stroke=\"none\"";
  // A width of 0 is drawn as 1 pixel.
  const int width = std::max(1, penWidth_);
  std::string look = "stroke=\"" + Hex(penColor_) + "\" stroke-width=\"" + std::to_string(width) + "\"";
  look += width > 1 ? " stroke-linecap=\"round\" stroke-linejoin=\"round\""
                    : " stroke-linecap=\"butt\" stroke-linejoin=\"miter\" stroke-miterlimit=\"2\"";
  const std::vector<double> dashes = DashPattern(penStyle_, ppi_);
  if (!dashes.empty()) {
    look += " stroke-dasharray=\"";
    for (std::size_t k = 0; k < dashes.size(); ++k) {
      if (k != 0) look += ' ';
      // Dash lengths are given in pen widths, so they are scaled by the width and rounded to
      // hundredths: a dash of 3 at width 2 becomes 6.
      look += Num(std::round(dashes[k] * width * 100) / 100);
    }
    look += "\"";
  }
  return look;
}

std::string QtSvgCanvas::FillLook(std::int32_t color) const {
  return "fill=\"" + Hex(color) + "\" fill-rule=\"evenodd\"";
}

void QtSvgCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void QtSvgCanvas::LineTo(int x, int y) {
  const PixelPoint to{x, y};
  // A clear pen only moves the pen position.
  if (penStyle_ == PenStyle::Clear) {
    penPos_ = to;
    return;
  }
  // Dashes restart with every segment, so only solid lines are joined.
  if (penStyle_ == PenStyle::Solid) {
    // A segment that does not start at the last pending point begins a new chain. For example,
    // after (0,0) to (5,0), a MoveTo(9,9) and then a LineTo flushes the first polyline.
    if (!pending_.empty() && !(pending_.back() == penPos_)) FlushLine();
    if (pending_.empty()) pending_.push_back(penPos_);
    pending_.push_back(to);
  } else {
    UseLook(LineLook());
    out_ << "<line x1=\"" << penPos_.x << "\" y1=\"" << penPos_.y << "\" x2=\"" << x << "\" y2=\"" << y << "\"/>\n";
  }
  penPos_ = to;
}

void QtSvgCanvas::FlushLine() {
  if (pending_.empty()) return;
  std::vector<PixelPoint> points;
  // Swapping empties pending_ before anything is written, and clears it even when the points go
  // out.
  points.swap(pending_);
  UseLook(LineLook());
  WritePointsElement("polyline", points);
}

void QtSvgCanvas::WritePointsElement(const char* element, const std::vector<PixelPoint>& points) {
  out_ << '<' << element << " points=\"";
  // An int takes at most 11 characters, so each coordinate fits in its 30-byte bound.
  char buf[64];
  for (std::size_t k = 0; k < points.size(); ++k) {
    char* at = buf;
    if (k != 0) *at++ = ' ';
    at = std::to_chars(at, buf + 30, points[k].x).ptr;
    *at++ = ',';
    at = std::to_chars(at, buf + 60, points[k].y).ptr;
    out_.write(buf, at - buf);
  }
  out_ << "\"/>\n";
}

void QtSvgCanvas::Polyline(const std::vector<PixelPoint>& points) {
  FlushLine();
  // An empty list draws nothing and leaves the pen position where it was.
  if (points.empty()) return;
  if (penStyle_ != PenStyle::Clear) {
    UseLook(LineLook());
    WritePointsElement("polyline", points);
  }
  // Even with a clear pen, the pen position ends at the last point.
  penPos_ = points.back();
}

void QtSvgCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  FlushLine();
  const Area a(x1, y1, x2, y2);
  if (a.empty()) return;
  // The fill comes first, so the outline is painted over its edge pixels.
  FillRect(x1, y1, x2, y2);
  if (penStyle_ == PenStyle::Clear) return;
  // A 1-pixel outline along the outermost pixels of the area.
  UseLook(LineLook());
  out_ << "<rect x=\"" << a.left << "\" y=\"" << a.top << "\" width=\"" << a.width - 1 << "\" height=\""
       << a.height - 1 << "\"/>\n";
}

void QtSvgCanvas::FillRect(int x1, int y1, int x2, int y2) {
  FlushLine();
  const Area a(x1, y1, x2, y2);
  // Brushes other than solid fill nothing.
  if (a.empty() || brushStyle_ != BrushStyle::Solid) return;
  UseLook(FillLook(brushColor_) + " stroke=\"none\"");
  out_ << "<rect x=\"" << a.left << "\" y=\"" << a.top << "\" width=\"" << a.width << "\" height=\"" << a.height
       << "\"/>\n";
}

void QtSvgCanvas::FrameRect(int x1, int y1, int x2, int y2) {
  FlushLine();
  const Area a(x1, y1, x2, y2);
  if (a.empty()) return;
  // Four bars in the brush colour, each one pixel thick: top, bottom, left and right. The corner
  // pixels are covered twice.
  UseLook(FillLook(brushColor_) + " stroke=\"none\"");
  const auto bar = [this](int x, int y, int w, int h) {
    out_ << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h << "\"/>\n";
  };
  bar(a.left, a.top, a.width, 1);
  bar(a.left, a.top + a.height - 1, a.width, 1);
  bar(a.left, a.top, 1, a.height);
  bar(a.left + a.width - 1, a.top, 1, a.height);
}

void QtSvgCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  FlushLine();
  const Area a(x1, y1, x2, y2);
  if (a.empty()) return;
  UseLook(ShapeLook());
  // The painter's ellipse through the box of the outermost pixels.
  const double w = a.width - 1, h = a.height - 1;
  char buf[256];
  char* at = WriteText(buf, w == h ? "<circle cx=\"" : "<ellipse cx=\"");
  at = WriteDecimal(at, a.left + w / 2);
  at = WriteText(at, "\" cy=\"");
  at = WriteDecimal(at, a.top + h / 2);
  at = WriteText(at, w == h ? "\" r=\"" : "\" rx=\"");
  at = WriteDecimal(at, w / 2);
  if (w != h) {
    at = WriteText(at, "\" ry=\"");
    at = WriteDecimal(at, h / 2);
  }
  at = WriteText(at, "\"/>\n");
  out_.write(buf, at - buf);
}

void QtSvgCanvas::Polygon(const std::vector<PixelPoint>& points) {
  FlushLine();
  if (points.empty()) return;
  UseLook(ShapeLook());
  WritePointsElement("polygon", points);
}

namespace {

// The font-family of a text element: the Symbol font, which no viewer has,
// is named by the serif faces its text is measured and drawn in elsewhere.
std::string FontFamily(const std::string& name) {
  // Names other than Symbol are only escaped.
  if (name != "Symbol") return Escaped(name);
  std::string list;
  // The listed faces are quoted, separated by commas, and end with the fallback face.
  for (const char* face : SymbolFaces) list += std::string("'") + face + "', ";
  return list + SymbolFallbackFace;
}

}  // namespace

bool QtSvgCanvas::TextOutside(int x, int y, std::size_t bytes) const {
  // The cell with room all round for accents, underlines and slants.
  const double h = fonts_.Height();
  // The measured width is widened by one font height on each side, and the cell is three heights
  // tall around the top-left corner.
  const QRectF cell(-h, -h, fonts_.WidthBound(bytes) + 2 * h, 3 * h);
  QTransform toPage;
  toPage.translate(x, y);
  // The orientation is in tenths of a degree counter-clockwise. SVG turns clockwise with y
  // pointing down, so 900 becomes rotate(-90).
  if (font_.orientation != 0) toPage.rotate(-font_.orientation / 10.0);
  return !toPage.mapRect(cell).intersects(QRectF(0, 0, width_, height_));
}

void QtSvgCanvas::TextOut(int x, int y, const std::string& text) {
  // Text wholly off the page would only make the file larger.
  if (TextOutside(x, y, text.size())) return;
  FlushLine();
  const QFontMetrics& metrics = fonts_.Metrics();
  std::string turn = "translate(" + std::to_string(x) + "," + std::to_string(y) + ")";
  if (font_.orientation != 0) turn += " rotate(" + Num(-font_.orientation / 10.0) + ")";
  // A solid brush paints the text cell, as wide as the text and one font height tall, under the
  // glyphs.
  if (brushStyle_ == BrushStyle::Solid) {
    UseLook(FillLook(brushColor_) + " stroke=\"none\"");
    out_ << "<rect transform=\"" << turn << "\" x=\"0\" y=\"0\" width=\"" << fonts_.Width(text)
         << "\" height=\"" << metrics.height() << "\"/>\n";
  }
  UseLook("fill=\"" + Hex(font_.color) + "\" stroke=\"none\" font-family=\"" + FontFamily(font_.name) +
          "\" font-size=\"" + std::to_string(fonts_.Font().pixelSize()) + "\" font-weight=\"" +
          (font_.bold ? "700" : "400") + "\" font-style=\"" + (font_.italic ? "italic" : "normal") + "\"" +
          (font_.underline ? " text-decoration=\"underline\"" : ""));
  // SVG places text by its baseline while the canvas places it by the top of its cell, hence y
  // equals the ascent.
  out_ << "<text transform=\"" << turn << "\" x=\"0\" y=\"" << metrics.ascent() << "\" xml:space=\"preserve\">"
       << Escaped(text) << "</text>\n";
}

int QtSvgCanvas::TextWidth(const std::string& text) { return fonts_.Width(text); }

int QtSvgCanvas::TextHeight(const std::string&) { return fonts_.Height(); }

void QtSvgCanvas::StretchDraw(int x1, int y1, int x2, int y2, const RasterImage& picture) {
  FlushLine();
  const Area a(x1, y1, x2, y2);
  // The pixel buffer must hold width × height × 4 bytes; a shorter buffer draws nothing.
  if (a.empty() || picture.empty() ||
      picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
    return;
  // This constructor wraps the picture's bytes without copying them; the image lives only until
  // the PNG is written.
  const QImage image(picture.rgba.data(), picture.width, picture.height, picture.width * 4,
                     QImage::Format_RGBA8888);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // If PNG encoding fails, nothing is drawn.
  if (!image.save(&buffer, "PNG")) return;
  // Scaled pixel for pixel, as the painter draws pictures without smoothing.
  UseLook("stroke=\"none\"");
  out_ << "<image x=\"" << a.left << "\" y=\"" << a.top << "\" width=\"" << a.width << "\" height=\"" << a.height
       << "\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" xlink:href=\"data:image/png;base64," << png.toBase64().toStdString()
       << "\"/>\n";
}
