#pragma once
// Canvases without a device: a recording one that writes every call as one
// line of text, and a null one that only measures. Both answer text metrics
// from the font size alone, so a figure lays out identically on every
// machine and tests can compare geometry exactly.
//
// Fake metrics at P pixels per inch (default 96) for a font of S points:
//   TextHeight = round(S * P / 72 * 1.15)
//   TextWidth  = round(characters * S * P / 72 * 0.55)   (UTF-8 characters)
//
// Recorded lines (integers in device pixels, colours as 0xBBGGRR in six
// upper-case hex digits, font sizes with at most two decimals):
//   pen 0x0000FF w=1 solid                    SetPen (solid dash dot dashdot dashdotdot clear)
//   brush 0xFFFFFF solid                      SetBrush (solid clear)
//   font Arial 10 bold italic underline color=0x000000 charset=1 orient=900
//                                             SetFont (bold/italic/underline only when set)
//   move 10,20                                MoveTo
//   line 10,20 30,40 pen=0x0000FF w=1 solid   LineTo, from the previous pen position
//   polyline 1,2 3,4 5,6 pen=0x0000FF w=1 solid
//   rect 1,2 3,4 pen=0x000000 w=1 solid brush=0xFFFFFF solid
//   fill 1,2 3,4 brush=0xFFFFFF               FillRect
//   frame 1,2 3,4 brush=0xFFFFFF              FrameRect
//   ellipse 1,2 3,4 pen=... brush=...         as rect
//   polygon 1,2 3,4 5,6 pen=... brush=...     as rect
//   text 5,6 'abc' font=Arial 10 bold color=0x000000 orient=0 bg=clear
//                                             TextOut; bg is the brush colour or clear;
//                                             ' and \ in the text are escaped with \,
//                                             a line break is written \n
//   image 1,2 3,4 size=16x8                   StretchDraw
// Queries (TextWidth, TextHeight and the state getters) are not recorded.
#include <string>
#include <vector>

#include "canvas/Canvas.h"

// Keeps the pen, brush, font and pen position and answers the fake metrics.
class MeasuringCanvas : public Canvas {
 public:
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

  PixelPoint PenPosition() const { return penPos_; }
  int PixelsPerInch() const override { return ppi_; }
  // Values below 1 are ignored: a zero resolution would make every text empty.
  void SetPixelsPerInch(int ppi);

 protected:
  // A canvas that does not record skips formatting the lines altogether,
  // which keeps measuring passes cheap.
  explicit MeasuringCanvas(bool records) : records_(records) {}
  virtual void Record(std::string line) {}

 private:
  std::string PenText() const;
  std::string BrushText() const;
  std::string FontText() const;

  PixelPoint penPos_;
  int ppi_ = 96;
  bool records_;
};

class RecordingCanvas : public MeasuringCanvas {
 public:
  RecordingCanvas() : MeasuringCanvas(true) {}
  const std::vector<std::string>& Lines() const { return lines_; }
  // The lines joined, each ending with a line break.
  std::string Text() const;
  // Only the lines that put something on the surface (no pen, brush, font or move).
  std::vector<std::string> DrawingLines() const;
  void Clear() { lines_.clear(); }

 protected:
  void Record(std::string line) override { lines_.push_back(std::move(line)); }

 private:
  std::vector<std::string> lines_;
};

// For measuring passes: the same state and metrics, nothing kept.
class NullCanvas : public MeasuringCanvas {
 public:
  NullCanvas() : MeasuringCanvas(false) {}
};

// Counts the characters of UTF-8 text (bytes that do not continue a sequence).
int Utf8CharacterCount(const std::string& text);
