#pragma once
// The canvas over a QPainter: the screen image (QImage), PNG, PDF
// (QPdfWriter), SVG (QSvgGenerator) and the printer all draw through it.
//
// Coordinates are device pixels with no painter transform. Rectangles and
// ellipses exclude their right and bottom edges; text is placed by the
// top-left corner of its cell and turned about that corner; font sizes are
// points, turned into pixels through the device's resolution.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPolygon>

#include "render/Canvas.h"

class QPainter;

class QtCanvas : public Canvas {
 public:
  // The painter must be active on its device for the canvas's lifetime.
  // pixelsPerInch 0 takes the device's vertical resolution.
  explicit QtCanvas(QPainter& painter, int pixelsPerInch = 0);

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

  int PixelsPerInch() const { return ppi_; }
  // Vector pages: solid segments that each start where the last one ended
  // go out as one polyline, which makes files many times smaller than a
  // shape per segment. The joined segments are held back until something
  // else is drawn or Flush is called, which must happen before the
  // painter ends.
  void JoinLines(bool on);
  void Flush();
  // Copies the pixels of a rectangle of another canvas (or this one) into a
  // rectangle here, scaled when the sizes differ; both right- and
  // bottom-exclusive. The source must paint on a QImage; returns false
  // and draws nothing otherwise.
  bool CopyRect(int x1, int y1, int x2, int y2, const QtCanvas& source, int sx1, int sy1,
                int sx2, int sy2);

 private:
  void ApplyPen();
  void ApplyBrush();

  QPainter& painter_;
  int ppi_;
  QFont qfont_;
  // Marks of a dense series are the same small ellipse thousands of times:
  // on an image without antialiasing it is rasterised once and then copied,
  // which covers exactly the same pixels.
  bool StampEllipse(const QRect& box);

  QPoint penPos_;
  QImage stamp_;
  QRect stampBox_;
  std::int32_t stampPen_ = -1, stampBrush_ = -1;
  int stampWidth_ = 0;
  BrushStyle stampBrushStyle_ = BrushStyle::Solid;
  bool joinLines_ = false;
  QPolygon pending_;
};
