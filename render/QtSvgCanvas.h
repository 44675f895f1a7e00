#pragma once
// The canvas of an SVG page: every operation goes straight into the file as
// an SVG element, in drawing order, with the text kept as text. Fonts are
// measured through the toolkit, as on the other Qt surfaces.
//
// Geometry follows the QPainter canvas (QtCanvas): device pixels with the
// right and bottom edges of rectangles and ellipses excluded, text placed by
// the top-left corner of its cell and turned about it, font points turned
// into pixels through the page's resolution. Shapes of the same look share
// one group, so a dense series costs little more than its coordinates, and
// joined solid segments go out as one polyline.
#include <QFont>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "render/FontMetricsMemo.h"

class QtSvgCanvas : public Canvas {
 public:
  // Writes the document's head at once; `width` x `height` pixels at
  // `pixelsPerInch`. The stream is set to the classic locale.
  QtSvgCanvas(std::ostream& out, int width, int height, int pixelsPerInch, const std::string& title);
  QtSvgCanvas(const QtSvgCanvas&) = delete;
  QtSvgCanvas& operator=(const QtSvgCanvas&) = delete;

  // Writes what is held back and closes the document; nothing may be drawn after.
  void Finish();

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

 private:
  // The look of the next shapes: their group is opened when it differs
  // from the open one.
  void UseLook(const std::string& look);
  std::string StrokeLook() const;
  std::string FillLook(std::int32_t color) const;
  // Of lines, and of filled and outlined shapes; kept until the pen or
  // brush changes.
  const std::string& LineLook();
  const std::string& ShapeLook();
  void FlushLine();
  // <element points="x,y x,y ..."/>
  void WritePointsElement(const char* element, const std::vector<PixelPoint>& points);

  // Whether text of `bytes` bytes written at (x, y) in the current font
  // falls wholly outside the page.
  bool TextOutside(int x, int y, std::size_t bytes) const;

  std::ostream& out_;
  int ppi_;
  int width_, height_;
  FontMetricsMemo fonts_;
  std::string openLook_;
  std::string lineLook_, shapeLook_;
  bool groupOpen_ = false;
  bool finished_ = false;
  PixelPoint penPos_;
  std::vector<PixelPoint> pending_;  // joined solid segments not yet written
};
