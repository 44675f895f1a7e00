/*
 * Turns each canvas call into one line of text when the canvas records, and otherwise only updates
 * its state; Record is virtual, so RecordingCanvas keeps the lines and NullCanvas drops them.
 * SetPen, SetBrush and SetFont store state that later drawing lines repeat, so a shape's line
 * shows whichever pen, brush or font was set last. Text metrics use only the font size and the
 * pixels per inch.
 */
#include "canvas/RecordingCanvas.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "canvas/Pixels.h"

namespace {

std::string Hex(std::int32_t color) {
  char buf[16];
  // Only the low 24 bits are kept, so any high byte is dropped: 0x01FF0000 prints as 0xFF0000.
  std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(color) & 0xFFFFFFu);
  return buf;
}

std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string Corners(int x1, int y1, int x2, int y2) { return Point(x1, y1) + " " + Point(x2, y2); }

std::string Points(const std::vector<PixelPoint>& points) {
  std::string out;
  // Each point is followed by a blank, so callers append "pen=" with no blank of their own.
  for (const PixelPoint& p : points) out += Point(p.x, p.y) + " ";
  return out;
}

// Two decimals at most, trailing zeros dropped, always a point whatever the locale.
std::string Size(double size) {
  char buf[32];
  // If the figure does not fit in 32 characters, to_chars fails and the size is written as an
  // empty string.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, size, std::chars_format::fixed, 2);
  std::string s(buf, ec == std::errc() ? end : buf);
  // Zeros are stripped only after a point, so 10.50 gives 10.5 and 10.00 gives 10, while a string
  // with no point is never cut.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

const char* StyleName(PenStyle style) {
  switch (style) {
    case PenStyle::Solid: return "solid";
    case PenStyle::Dash: return "dash";
    case PenStyle::Dot: return "dot";
    case PenStyle::DashDot: return "dashdot";
    case PenStyle::DashDotDot: return "dashdotdot";
    case PenStyle::Clear: return "clear";
  }
  // A value outside the listed styles is written as solid.
  return "solid";
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    // The escape backslash is added before quotes and backslashes so a reader can find where the
    // quoted text ends.
    if (c == '\'' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// A fake metric rounded to whole pixels; a font size of NaN or beyond the
// pixel range (a corrupt figure file) gives 0 or the limit, never garbage.
int Metric(double v) { return std::isfinite(v) ? SaturatePixels(std::round(v)) : 0; }

}  // namespace

// Every byte that is not of the form 10xxxxxx counts as one character: "é" is two bytes but counts
// once, and a stray byte also counts once.
int Utf8CharacterCount(const std::string& text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void MeasuringCanvas::SetPen(std::int32_t color, int width, PenStyle style) {
  penColor_ = color;
  penWidth_ = width;
  penStyle_ = style;
  if (records_) Record("pen " + PenText());
}

void MeasuringCanvas::SetBrush(std::int32_t color, BrushStyle style) {
  brushColor_ = color;
  brushStyle_ = style;
  if (records_) Record("brush " + BrushText());
}

void MeasuringCanvas::SetFont(const CanvasFont& font) {
  font_ = font;
  if (records_)
    Record("font " + FontText() + " charset=" + std::to_string(font_.charset) +
           " orient=" + std::to_string(font_.orientation));
}

std::string MeasuringCanvas::PenText() const {
  return Hex(penColor_) + " w=" + std::to_string(penWidth_) + " " + StyleName(penStyle_);
}

std::string MeasuringCanvas::BrushText() const {
  return Hex(brushColor_) + (brushStyle_ == BrushStyle::Solid ? " solid" : " clear");
}

std::string MeasuringCanvas::FontText() const {
  std::string s = font_.name + " " + Size(font_.size);
  if (font_.bold) s += " bold";
  if (font_.italic) s += " italic";
  if (font_.underline) s += " underline";
  return s + " color=" + Hex(font_.color);
}

void MeasuringCanvas::MoveTo(int x, int y) {
  penPos_ = {x, y};
  if (records_) Record("move " + Point(x, y));
}

void MeasuringCanvas::LineTo(int x, int y) {
  // The line is recorded before the pen moves, so it runs from the old position to the new one.
  if (records_) Record("line " + Corners(penPos_.x, penPos_.y, x, y) + " pen=" + PenText());
  penPos_ = {x, y};
}

void MeasuringCanvas::Polyline(const std::vector<PixelPoint>& points) {
  // An empty list records nothing and leaves the pen position as it was.
  if (points.empty()) return;
  if (records_) Record("polyline " + Points(points) + "pen=" + PenText());
  // The pen position moves even when nothing is recorded, so NullCanvas tracks the same positions
  // as RecordingCanvas.
  penPos_ = points.back();
}

void MeasuringCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (records_)
    Record("rect " + Corners(x1, y1, x2, y2) + " pen=" + PenText() + " brush=" + BrushText());
}

void MeasuringCanvas::FillRect(int x1, int y1, int x2, int y2) {
  if (records_) Record("fill " + Corners(x1, y1, x2, y2) + " brush=" + Hex(brushColor_));
}

void MeasuringCanvas::FrameRect(int x1, int y1, int x2, int y2) {
  if (records_) Record("frame " + Corners(x1, y1, x2, y2) + " brush=" + Hex(brushColor_));
}

void MeasuringCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (records_)
    Record("ellipse " + Corners(x1, y1, x2, y2) + " pen=" + PenText() + " brush=" + BrushText());
}

void MeasuringCanvas::Polygon(const std::vector<PixelPoint>& points) {
  if (records_ && !points.empty())
    Record("polygon " + Points(points) + "pen=" + PenText() + " brush=" + BrushText());
}

void MeasuringCanvas::TextOut(int x, int y, const std::string& text) {
  if (!records_) return;
  Record("text " + Point(x, y) + " " + Quoted(text) + " font=" + FontText() +
         " orient=" + std::to_string(font_.orientation) +
         " bg=" + (brushStyle_ == BrushStyle::Clear ? std::string("clear") : Hex(brushColor_)));
}

int MeasuringCanvas::TextWidth(const std::string& text) {
  // For 3 characters at 10 points and 96 ppi: 3 * 10 * 96 / 72 * 0.55 = 22.
  return Metric(Utf8CharacterCount(text) * font_.size * ppi_ / 72.0 * 0.55);
}

int MeasuringCanvas::TextHeight(const std::string& text) {
  // The height ignores the text; 10 points at 96 ppi gives 13.33 * 1.15 = 15.33, rounded to 15.
  return Metric(font_.size * ppi_ / 72.0 * 1.15);
}

void MeasuringCanvas::StretchDraw(int x1, int y1, int x2, int y2, const RasterImage& picture) {
  if (records_)
    Record("image " + Corners(x1, y1, x2, y2) + " size=" + std::to_string(picture.width) + "x" +
           std::to_string(picture.height));
}

void MeasuringCanvas::SetPixelsPerInch(int ppi) {
  // Values below 1 keep the previous resolution.
  if (ppi >= 1) ppi_ = ppi;
}

std::string RecordingCanvas::Text() const {
  std::string out;
  // The last line also ends with a line break.
  for (const std::string& line : lines_) out += line + "\n";
  return out;
}

std::vector<std::string> RecordingCanvas::DrawingLines() const {
  std::vector<std::string> out;
  for (const std::string& line : lines_) {
    // Lines are sorted by their first word, so state and move lines are dropped and every other
    // line is kept in order.
    if (line.starts_with("pen ") || line.starts_with("brush ") || line.starts_with("font ") ||
        line.starts_with("move "))
      continue;
    out.push_back(line);
  }
  return out;
}
