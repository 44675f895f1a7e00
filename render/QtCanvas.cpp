#include "render/QtCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <string>

#include "Components/SymbolFont.h"
#include "render/QtPdfSplice.h"

QColor ToQColor(std::int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

namespace {

Qt::PenStyle ToQtStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Solid: return Qt::SolidLine;
    case PenStyle::Dash: return Qt::DashLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::Clear: return Qt::NoPen;
  }
  return Qt::SolidLine;
}

// The area covered by a right- and bottom-exclusive rectangle, corners in any order.
QRect Area(int x1, int y1, int x2, int y2) {
  return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
               QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

QPolygon ToPolygon(const std::vector<PixelPoint>& points) {
  QPolygon poly(static_cast<int>(points.size()));
  for (std::size_t k = 0; k < points.size(); ++k)
    poly.setPoint(static_cast<int>(k), points[k].x, points[k].y);
  return poly;
}

// No transform, or a shift by whole pixels (a part of a larger image drawn
// alone): a stamp copied there covers the pixels the ellipse would.
bool WholePixelShift(const QTransform& t) {
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

// Whole pixels of a font; a size of NaN, below a pixel or absurdly large (a
// corrupt figure file) still gives a font the rasteriser can cope with.
int FontPixels(double pixels) {
  constexpr double kLargest = 10000;
  if (!std::isfinite(pixels) || pixels < 1) return 1;
  return static_cast<int>(std::lround(std::min(pixels, kLargest)));
}

}  // namespace

std::vector<double> DashPattern(PenStyle style, int ppi) {
  std::vector<double> pattern;
  switch (style) {
    case PenStyle::Dash: pattern = {4, 2}; break;
    case PenStyle::Dot: pattern = {1, 2}; break;
    case PenStyle::DashDot: pattern = {4, 2, 1, 2}; break;
    case PenStyle::DashDotDot: pattern = {4, 2, 1, 2, 1, 2}; break;
    case PenStyle::Solid:
    case PenStyle::Clear: break;
  }
  const double f = ppi > 0 ? ppi / 96.0 : 1.0;
  for (double& v : pattern) v *= f;
  return pattern;
}

QtCanvas::QtCanvas(QPainter& painter, int pixelsPerInch)
    : painter_(painter),
      ppi_(pixelsPerInch > 0 ? pixelsPerInch
                             : (painter.device() ? painter.device()->logicalDpiY() : 96)),
      fonts_(ppi_, painter.device()) {
  ApplyPen();
  ApplyBrush();
  SetFont(font_);
}

void QtCanvas::ApplyPen() {
  QPen pen(ToQColor(penColor_));
  pen.setWidth(std::max(1, penWidth_));
  pen.setStyle(ToQtStyle(penStyle_));
  // The toolkit's own patterns are the screen's; finer devices get them scaled.
  if (ppi_ != 96) {
    const std::vector<double> dashes = DashPattern(penStyle_, ppi_);
    if (!dashes.empty()) pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
  }
  // Thick lines end and join round, thin ones stay on their pixels.
  pen.setCapStyle(penWidth_ > 1 ? Qt::RoundCap : Qt::FlatCap);
  pen.setJoinStyle(penWidth_ > 1 ? Qt::RoundJoin : Qt::MiterJoin);
  painter_.setPen(pen);
}

void QtCanvas::ApplyBrush() {
  painter_.setBrush(brushStyle_ == BrushStyle::Solid ? QBrush(ToQColor(brushColor_))
                                                     : QBrush(Qt::NoBrush));
}

// Setting the painter's pen or brush costs far more than comparing: the
// marks of a dense series ask for the same ones again and again.
void QtCanvas::SetPen(std::int32_t color, int width, PenStyle style) {
  if (color == penColor_ && width == penWidth_ && style == penStyle_) return;
  Flush();
  penColor_ = color;
  penWidth_ = width;
  penStyle_ = style;
  ApplyPen();
}

void QtCanvas::SetBrush(std::int32_t color, BrushStyle style) {
  if (color == brushColor_ && style == brushStyle_) return;
  Flush();
  brushColor_ = color;
  brushStyle_ = style;
  ApplyBrush();
}

QFont QtFontOf(const CanvasFont& font, int ppi) {
  // A figure's text is the same on the screen as in its files, whatever
  // interface font the desktop gives the window: the font starts from the
  // toolkit's defaults, not from the application font, and every property
  // counts as set, so that the painter takes nothing from its device's
  // font either. (A desktop's style name such as "Regular" would otherwise
  // pick the upright face and leave [i] to a made-up slant, which turned
  // text on the screen loses.)
  QFont q{QStringList{}};
  if (font.name == "Symbol") {
    // No system here has the Symbol font; its text, already translated to
    // Unicode, is set in a serif face as the Greek of that font is.
    QStringList faces;
    for (const char* face : SymbolFaces) faces << QString::fromLatin1(face);
    faces << QString::fromLatin1(SymbolFallbackFace);
    q.setFamilies(faces);
    q.setStyleHint(QFont::Serif);
  } else {
    q.setFamily(QString::fromStdString(font.name));
  }
  q.setPixelSize(FontPixels(font.size * ppi / 72.0));
  q.setBold(font.bold);
  q.setItalic(font.italic);
  q.setUnderline(font.underline);
  q.setResolveMask(QFont::AllPropertiesResolved);
  return q;
}

void QtCanvas::SetFont(const CanvasFont& font) {
  font_ = font;
  fonts_.Select(font);
}

void QtCanvas::MoveTo(int x, int y) { penPos_ = QPoint(x, y); }

void QtCanvas::JoinLines(bool on) {
  Flush();
  joinLines_ = on;
}

QtCanvas::~QtCanvas() {
  Flush();
  block_.Finish();
}

void QtCanvas::Flush() {
  FlushStamps();
  FlushLines();
  // The painter draws next: what follows goes into a new block.
  blockOpen_ = false;
}

void QtCanvas::FlushLines() {
  if (pending_.isEmpty()) return;
  if (pdfBlocks_ != nullptr) {
    PdfBlockWriter& block = Block();
    block.Stroke(penColor_, std::max(1, penWidth_), penWidth_ > 1);
    block.Polyline(pending_);
    pending_.clear();
    return;
  }
  painter_.drawPolyline(pending_);
  pending_.clear();
}

void QtCanvas::LineTo(int x, int y) {
  FlushStamps();
  const QPoint to(x, y);
  // Dashes restart with every segment, so only solid lines are joined.
  if (joinLines_ && penStyle_ == PenStyle::Solid) {
    // A bound on the polyline keeps the page's stroking work per shape small.
    constexpr int kLongest = 4096;
    if (!pending_.isEmpty() && (pending_.back() != penPos_ || pending_.size() >= kLongest)) FlushLines();
    if (pending_.isEmpty()) pending_ << penPos_;
    pending_ << to;
  } else {
    FlushLines();
    blockOpen_ = false;
    painter_.drawLine(penPos_, to);
  }
  penPos_ = to;
}

void QtCanvas::Polyline(const std::vector<PixelPoint>& points) {
  Flush();
  if (points.empty()) return;
  painter_.drawPolyline(ToPolygon(points));
  penPos_ = QPoint(points.back().x, points.back().y);
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Flush();
  const QRect area = Area(x1, y1, x2, y2);
  if (area.isEmpty()) return;
  if (brushStyle_ == BrushStyle::Solid) painter_.fillRect(area, ToQColor(brushColor_));
  if (penStyle_ == PenStyle::Clear) return;
  // A 1-pixel outline along the outermost pixels of the area.
  painter_.save();
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(area.adjusted(0, 0, -1, -1));
  painter_.restore();
}

void QtCanvas::FillRect(int x1, int y1, int x2, int y2) {
  Flush();
  if (brushStyle_ == BrushStyle::Solid) painter_.fillRect(Area(x1, y1, x2, y2), ToQColor(brushColor_));
}

void QtCanvas::FrameRect(int x1, int y1, int x2, int y2) {
  Flush();
  const QRect r = Area(x1, y1, x2, y2);
  if (r.isEmpty()) return;
  const QColor c = ToQColor(brushColor_);
  painter_.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
  painter_.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
  painter_.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
  painter_.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  FlushLines();
  const QRect area = Area(x1, y1, x2, y2);
  if (area.isEmpty()) return;
  if (StampEllipse(area.adjusted(0, 0, -1, -1))) return;
  FlushStamps();
  if (DotCircle(area.adjusted(0, 0, -1, -1))) return;
  blockOpen_ = false;
  painter_.drawEllipse(area.adjusted(0, 0, -1, -1));
}

bool QtCanvas::StampEllipse(const QRect& box) {
  constexpr int kLargest = 64;
  const QPaintDevice* device = painter_.device();
  // An image of a high-resolution screen is painted through its device
  // pixel ratio: a stamp copied there would be scaled up, not drawn sharp.
  if (device == nullptr || device->devType() != QInternal::Image || device->devicePixelRatioF() != 1.0 ||
      box.width() > kLargest ||
      box.height() > kLargest || penStyle_ != PenStyle::Solid ||
      painter_.testRenderHint(QPainter::Antialiasing) || !WholePixelShift(painter_.transform()) ||
      painter_.hasClipping() || painter_.compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  if (stamp_.isNull() || stampBox_.size() != box.size() || stampPen_ != penColor_ || stampWidth_ != penWidth_ ||
      stampBrush_ != brushColor_ || stampBrushStyle_ != brushStyle_) {
    FlushStamps();
    MakeStamp(box);
  }
  // Room for a wide outline around the box.
  const int pad = penWidth_ + 2;
  stamped_.push_back(box.topLeft() - QPoint(pad, pad));
  return true;
}

void QtCanvas::MakeStamp(const QRect& box) {
  const int pad = penWidth_ + 2;
  stamp_ = QImage(box.size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
  stamp_.fill(Qt::transparent);
  {
    QPainter p(&stamp_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(painter_.pen());
    p.setBrush(painter_.brush());
    p.drawEllipse(QRect(QPoint(pad, pad), box.size()));
  }
  stampBox_ = box;
  stampPen_ = penColor_;
  stampWidth_ = penWidth_;
  stampBrush_ = brushColor_;
  stampBrushStyle_ = brushStyle_;

  // A copy replaces what lies under it only where its pixels are opaque;
  // a stamp with partly transparent pixels is never left out.
  stampRows_.clear();
  if (stamp_.width() > 64) return;
  for (int y = 0; y < stamp_.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(stamp_.constScanLine(y));
    std::uint64_t bits = 0;
    for (int x = 0; x < stamp_.width(); ++x) {
      const int alpha = qAlpha(line[x]);
      if (alpha != 0 && alpha != 255) {
        stampRows_.clear();
        return;
      }
      if (alpha == 255) bits |= std::uint64_t{1} << x;
    }
    stampRows_.push_back(bits);
  }
  // The padding rows have nothing to compare.
  stampTop_ = 0;
  while (!stampRows_.empty() && stampRows_.back() == 0) stampRows_.pop_back();
  while (stampTop_ < static_cast<int>(stampRows_.size()) && stampRows_[stampTop_] == 0) ++stampTop_;
  stampRows_.erase(stampRows_.begin(), stampRows_.begin() + stampTop_);
}

std::vector<bool> QtCanvas::VisibleStamps() const {
  std::vector<bool> visible(stamped_.size(), true);
  // Below this the bookkeeping costs more than the copies it saves.
  constexpr std::size_t kWorthSorting = 16;
  if (stampRows_.empty() || stamped_.size() < kWorthSorting) return visible;
  int left = stamped_[0].x(), top = stamped_[0].y(), right = left, bottom = top;
  for (const QPoint& p : stamped_) {
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  // One bit per pixel of the run's area, with a spare word at each line's
  // end for stamps that straddle two words.
  const std::int64_t words = ((static_cast<std::int64_t>(right) - left + stamp_.width()) >> 6) + 2;
  const std::int64_t lines = static_cast<std::int64_t>(bottom) - top + stamp_.height();
  constexpr std::int64_t kLargestMap = std::int64_t{1} << 22;  // words: 32 MB
  if (words * lines > kLargestMap) return visible;
  std::vector<std::uint64_t> covered(static_cast<std::size_t>(words * lines), 0);

  // From the last copy back: a copy shows only where no later one covers it.
  const int rows = static_cast<int>(stampRows_.size());
  for (std::size_t k = stamped_.size(); k-- > 0;) {
    const int x = stamped_[k].x() - left, y = stamped_[k].y() - top + stampTop_;
    const int shift = x & 63;
    std::uint64_t* first = covered.data() + static_cast<std::int64_t>(y) * words + (x >> 6);
    bool shows = false;
    for (int r = 0; r < rows && !shows; ++r) {
      const std::uint64_t* at = first + r * words;
      const std::uint64_t under = shift == 0 ? at[0] : (at[0] >> shift) | (at[1] << (64 - shift));
      shows = (stampRows_[r] & ~under) != 0;
    }
    if (!shows) {
      visible[k] = false;
      continue;
    }
    for (int r = 0; r < rows; ++r) {
      std::uint64_t* at = first + r * words;
      at[0] |= stampRows_[r] << shift;
      if (shift != 0) at[1] |= stampRows_[r] >> (64 - shift);
    }
  }
  return visible;
}

bool QtCanvas::DotCircle(const QRect& box) {
  if (!dotCircles_ || box.width() != box.height() || brushStyle_ != BrushStyle::Solid ||
      penStyle_ != PenStyle::Solid)
    return false;
  const QRectF circle(box);
  const qreal width = std::max(1, penWidth_);
  if (width >= circle.width()) return false;
  // The outline reaches half a pen width either side of the circle: a dot
  // of the outline colour, and over it a dot of the fill colour as large as
  // what the outline leaves inside.
  const QPointF centre = circle.center();
  if (pdfBlocks_ != nullptr) {
    PdfBlockWriter& block = Block();
    block.Stroke(penColor_, circle.width() + width, true);
    block.Dot(centre.x(), centre.y());
    block.Stroke(brushColor_, circle.width() - width, true);
    block.Dot(centre.x(), centre.y());
    return true;
  }
  painter_.setPen(QPen(QBrush(ToQColor(penColor_)), circle.width() + width, Qt::SolidLine, Qt::RoundCap));
  painter_.drawPoint(centre);
  painter_.setPen(QPen(QBrush(ToQColor(brushColor_)), circle.width() - width, Qt::SolidLine, Qt::RoundCap));
  painter_.drawPoint(centre);
  ApplyPen();
  return true;
}

PdfBlockWriter& QtCanvas::Block() {
  if (!blockOpen_) {
    // The marker goes where the block belongs in the page.
    const int index = static_cast<int>(pdfBlocks_->size());
    block_.Start(*pdfBlocks_);
    painter_.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::RoundCap));
    painter_.drawPoint(MarkerPoint(index));
    ApplyPen();
    blockOpen_ = true;
  }
  return block_;
}

void QtCanvas::WritePdfBlocks(std::vector<PdfBlock>* blocks) {
  Flush();
  block_.Finish();
  pdfBlocks_ = blocks;
}

void QtCanvas::DotCircles(bool on) {
  Flush();
  dotCircles_ = on;
}

void QtCanvas::FlushStamps() {
  if (stamped_.empty()) return;
  const std::vector<bool> visible = VisibleStamps();
  for (std::size_t k = 0; k < stamped_.size(); ++k)
    if (visible[k]) painter_.drawImage(stamped_[k], stamp_);
  stamped_.clear();
}

void QtCanvas::Polygon(const std::vector<PixelPoint>& points) {
  Flush();
  if (points.empty()) return;
  painter_.drawPolygon(ToPolygon(points), Qt::OddEvenFill);
}

bool QtCanvas::TextOutside(int x, int y, std::size_t bytes) const {
  const QPaintDevice* device = painter_.device();
  if (device == nullptr || !painter_.isActive()) return false;
  // The cell with room all round for accents, underlines and slants.
  const double h = fonts_.Height();
  const QRectF cell(-h, -h, fonts_.WidthBound(bytes) + 2 * h, 3 * h);
  QTransform toDevice = painter_.deviceTransform();
  toDevice.translate(x, y);
  if (font_.orientation != 0) toDevice.rotate(-font_.orientation / 10.0);
  return !toDevice.mapRect(cell).intersects(QRectF(0, 0, device->width(), device->height()));
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
  // Text wholly off the surface is not laid out at all: a title placed far
  // out, or the unseen part of a very long one, would otherwise be shaped
  // glyph by glyph only to be clipped.
  if (TextOutside(x, y, text.size())) return;
  Flush();
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  painter_.save();
  painter_.translate(x, y);
  if (font_.orientation != 0) painter_.rotate(-font_.orientation / 10.0);
  if (brushStyle_ == BrushStyle::Solid)
    painter_.fillRect(QRect(0, 0, fonts_.Width(text), fonts_.Height()), ToQColor(brushColor_));
  painter_.setFont(fonts_.Font());
  painter_.setPen(ToQColor(font_.color));
  painter_.drawText(QPoint(0, fonts_.Metrics().ascent()), s);
  painter_.restore();
}

int QtCanvas::TextWidth(const std::string& text) { return fonts_.Width(text); }

int QtCanvas::TextHeight(const std::string&) { return fonts_.Height(); }

void QtCanvas::StretchDraw(int x1, int y1, int x2, int y2, const RasterImage& picture) {
  Flush();
  if (picture.empty() ||
      picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
    return;
  const QImage image(picture.rgba.data(), picture.width, picture.height, picture.width * 4,
                     QImage::Format_RGBA8888);
  painter_.drawImage(Area(x1, y1, x2, y2), image);
}

bool QtCanvas::CopyRect(int x1, int y1, int x2, int y2, QtCanvas& source, int sx1, int sy1, int sx2,
                        int sy2) {
  Flush();
  source.Flush();
  QPaintDevice* device = source.painter_.device();
  if (device == nullptr || device->devType() != QInternal::Image) return false;
  // A copy first: the source may be the very image being painted on.
  const QImage part = static_cast<QImage*>(device)->copy(Area(sx1, sy1, sx2, sy2));
  if (part.isNull()) return false;
  painter_.drawImage(Area(x1, y1, x2, y2), part);
  return true;
}
