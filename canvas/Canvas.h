#pragma once
// The drawing surface of the renderer: the few operations every figure is
// drawn with, in device pixels. One implementation wraps QPainter (screen
// image, PNG, PDF, SVG, printer); a recording one lets tests check geometry
// exactly and serves measuring passes.
//
// Colours are 24-bit values laid out 0x00BBGGRR (0x800000 is navy).
#include <cstdint>
#include <string>
#include <vector>

#include "model/RasterImage.h"

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class BrushStyle { Solid, Clear };

struct CanvasFont {
  std::string name = "Arial";
  double size = 10;  // points
  bool bold = false, italic = false, underline = false;
  std::int32_t color = 0x000000;
  int charset = 1;      // 1 = the default character set
  int orientation = 0;  // tenths of a degree counter-clockwise (900 = text running upward)
  bool operator==(const CanvasFont&) const = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Pen: width in device pixels (0 and 1 both give the thinnest line).
  virtual void SetPen(std::int32_t color, int width, PenStyle style) = 0;
  // A clear brush makes rectangles, ellipses and polygons outline-only and
  // text backgrounds transparent.
  virtual void SetBrush(std::int32_t color, BrushStyle style) = 0;
  virtual void SetFont(const CanvasFont& font) = 0;

  // The current pen, brush and font, as the last Set calls left them.
  std::int32_t PenColor() const { return penColor_; }
  int PenWidth() const { return penWidth_; }
  PenStyle GetPenStyle() const { return penStyle_; }
  std::int32_t BrushColor() const { return brushColor_; }
  BrushStyle GetBrushStyle() const { return brushStyle_; }
  const CanvasFont& Font() const { return font_; }

  // A line from the current pen position to (x, y); the position moves there.
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  // Joined segments through the points, with the current pen.
  virtual void Polyline(const std::vector<PixelPoint>& points) {
    if (points.empty()) return;
    MoveTo(points[0].x, points[0].y);
    for (std::size_t k = 1; k < points.size(); ++k) LineTo(points[k].x, points[k].y);
  }
  // Filled with the brush and outlined with the pen; right and bottom edges exclusive.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  // Filled with the brush only.
  virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
  // A 1-pixel border in the brush colour.
  virtual void FrameRect(int x1, int y1, int x2, int y2) = 0;
  // Bounding box as for Rectangle.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  // Closed, filled with the brush, outlined with the pen.
  virtual void Polygon(const std::vector<PixelPoint>& points) = 0;
  // (x, y) is the top-left of the text cell; for turned text the turning origin.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
  // A raster picture scaled into the rectangle.
  virtual void StretchDraw(int x1, int y1, int x2, int y2, const RasterImage& picture) = 0;
  // Device pixels per inch: dash patterns given in points are sized by it.
  virtual int PixelsPerInch() const = 0;

 protected:
  // Every surface keeps this state; the Set calls of each surface store it.
  std::int32_t penColor_ = 0x000000;
  int penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  std::int32_t brushColor_ = 0xFFFFFF;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  CanvasFont font_;
};
