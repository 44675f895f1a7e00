#pragma once
// The canvas over a QPainter: the screen image (QImage), PNG, PDF
// (QPdfWriter) and the printer all draw through it; SVG pages have a
// writer of their own (QtSvgCanvas.h) with the same metrics.
//
// Coordinates are device pixels with no painter transform (or one that
// shifts by whole pixels, to draw a part of a larger image). Rectangles and
// ellipses exclude their right and bottom edges; text is placed by the
// top-left corner of its cell and turned about that corner; font sizes are
// points, turned into pixels through the device's resolution.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "render/FontMetricsMemo.h"
#include "render/QtPdfSplice.h"

class QPainter;

// The toolkit colour of a canvas colour (0x00BBGGRR).
QColor ToQColor(std::int32_t color);

// The toolkit font of a canvas font on a device of `ppi` pixels per inch:
// points through the resolution, so a 10-point font keeps its physical size
// on the screen image, the printer page, a PDF and an SVG page alike.
QFont QtFontOf(const CanvasFont& font, int ppi);

// Dashes and gaps of a pen style in pen widths: the toolkit's patterns as a
// screen of 96 pixels per inch shows them, kept at that size in millimetres
// on a device of `ppi` pixels per inch (a PDF or SVG page, the printer),
// where they would otherwise shrink to dots that read as a solid line.
// Empty for solid and clear pens.
std::vector<double> DashPattern(PenStyle style, int ppi);

class QtCanvas : public Canvas {
 public:
  // The painter must be active on its device for the canvas's lifetime.
  // pixelsPerInch 0 takes the device's vertical resolution.
  explicit QtCanvas(QPainter& painter, int pixelsPerInch = 0);
  // Draws what is still held back (see Flush).
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  void SetPen(std::int32_t color, int width, PenStyle style) override;
  void SetBrush(std::int32_t color, BrushStyle style) override;
  void SetFont(const CanvasFont& font) override;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const std::vector<PixelPoint>& points) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(int x1, int y1, int x2, int y2) override;
  void FrameRect(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(const std::vector<PixelPoint>& points) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
  void StretchDraw(int x1, int y1, int x2, int y2, const RasterImage& picture) override;

  int PixelsPerInch() const override { return ppi_; }
  // Vector pages: solid segments that each start where the last one ended
  // go out as one polyline, which makes files many times smaller than a
  // shape per segment. On an image, runs of the same small ellipse are held
  // back as well (see StampEllipse). What is held back is drawn when
  // something else is drawn, when Flush is called or when the canvas is
  // destroyed; the painter's device holds every pixel only after that.
  void JoinLines(bool on);
  void Flush();
  // Vector pages: a filled circle with an outline goes out as two round
  // dots, the outline's colour under the fill's, which looks the same and
  // takes a fraction of the bytes of a curved outline and a fill.
  void DotCircles(bool on);
  // PDF pages: those dots and the joined solid lines are written as PDF
  // operators into `blocks`, one block per run between the painter's own
  // shapes, with a marker in the page where each belongs (see
  // QtPdfSplice.h); null draws them through the painter.
  void WritePdfBlocks(std::vector<PdfBlock>* blocks);
  // Copies the pixels of a rectangle of another canvas (or this one) into a
  // rectangle here, scaled when the sizes differ; both right- and
  // bottom-exclusive. The source must paint on a QImage; returns false
  // and draws nothing otherwise.
  bool CopyRect(int x1, int y1, int x2, int y2, QtCanvas& source, int sx1, int sy1, int sx2,
                int sy2);

 private:
  void ApplyPen();
  void ApplyBrush();
  void FlushLines();

  // Whether text of `bytes` bytes written at (x, y) in the current font
  // falls wholly outside the device; false when that cannot be told.
  bool TextOutside(int x, int y, std::size_t bytes) const;

  QPainter& painter_;
  int ppi_;
  FontMetricsMemo fonts_;
  // Marks of a dense series are the same small ellipse thousands of times:
  // on an image without antialiasing it is rasterised once and then copied,
  // which covers exactly the same pixels. The copies of one run are held
  // back and drawn together; those that later copies cover entirely are
  // left out, since every pixel they would set is set again.
  bool StampEllipse(const QRect& box);
  void MakeStamp(const QRect& box);
  void FlushStamps();
  bool DotCircle(const QRect& box);
  // The open block, opened with its marker when there is none.
  PdfBlockWriter& Block();
  // Which stamps of the held-back run show in the end.
  std::vector<bool> VisibleStamps() const;

  QPoint penPos_;
  QImage stamp_;
  QRect stampBox_;
  std::int32_t stampPen_ = -1, stampBrush_ = -1;
  int stampWidth_ = 0;
  BrushStyle stampBrushStyle_ = BrushStyle::Solid;
  // The opaque pixels of each stamp row with any, bit k for column k; empty
  // when the stamp is too wide for one word or has no opaque pixel.
  std::vector<std::uint64_t> stampRows_;
  int stampTop_ = 0;  // the stamp row of stampRows_[0]
  std::vector<QPoint> stamped_;  // top-left corners of the held-back copies
  bool joinLines_ = false;
  bool dotCircles_ = false;
  std::vector<PdfBlock>* pdfBlocks_ = nullptr;
  bool blockOpen_ = false;  // the last block takes what is written next
  PdfBlockWriter block_;
  QPolygon pending_;
};
