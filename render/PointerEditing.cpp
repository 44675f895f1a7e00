// What the steps of the figure editor share: the conversions between
// screen pixels and frame fractions, the number read-outs and the feedback
// drawn on the screen image.
#include "render/PointerEditing.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "Components/ColorHelpers.h"
#include "canvas/Canvas.h"
#include "canvas/Pixels.h"
#include "maths/CurvePoints.h"
#include "render/Arrows.h"
#include "render/DrawFigure.h"

namespace {

// The fraction of `span` pixels that the drawing turns back into exactly
// `offset` pixels (it takes the ceiling of span * fraction). The nearest
// single-precision quotient can lie a hair above the whole pixel, and its
// ceiling one pixel beyond: it is stepped down until it lands.
float FractionOf(int offset, int span) {
  float f = static_cast<float>(static_cast<double>(offset) / span);
  if (span < 0) return f;
  for (int step = 0; step < 4 && std::ceil(span * static_cast<double>(f)) > offset; ++step)
    f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}

}  // namespace

std::array<float, 3> PixelToFraction(const FigureModel& m, int x, int y) {
  std::array<float, 3> f{};
  if (m.GSwidth != 0) f[1] = FractionOf(x - m.GSlmargin, m.GSwidth);
  if (m.GSheight != 0) f[2] = FractionOf(m.GStmargin + m.GSheight - y, m.GSheight);
  return f;
}

Point FractionToPixel(const FigureModel& m, const std::array<float, 3>& f) {
  return {CeilPixels(m.GSwidth * static_cast<double>(f[1])) + m.GSlmargin,
          m.GStmargin + m.GSheight - CeilPixels(m.GSheight * static_cast<double>(f[2]))};
}

bool OverShaft(Point p, Point p1, Point p2) {
  auto d = [](Point a, Point b) { return std::hypot(static_cast<double>(a.X - b.X), static_cast<double>(a.Y - b.Y)); };
  return std::ceil(d(p, p2) + d(p, p1)) - std::ceil(d(p1, p2)) <= 1;
}

std::string ReadOutText(double v, int significant) { return GeneralText(RoundToDecimalSF(v, significant)); }

PointerEditing::PointerEditing(FigureModel& m, DrawContext& context, PointerHost& host, EditorDialogs& dialogs,
                               UserQuestions& ui, const MessageTable& msg)
    : m_(m), context_(context), host_(host), dialogs_(dialogs), ui_(ui), msg_(msg) {}

bool PointerEditing::InsideFrame(int x, int y) const {
  return x > m_.GSlmargin && x < m_.GSlmargin + m_.GSwidth && y > m_.GStmargin && y < m_.GStmargin + m_.GSheight;
}

void PointerEditing::NoteClick(double now) {
  m_.LastClickTime = now;
  haveLastClick_ = true;
}

// Black draws the arrow, red marks the selected one; the background colour
// erases it. DrawArrow reverses its colour on a background that is not
// white, so an erasing colour is reversed first to come out as the background.
void PointerEditing::DrawArrowIn(Canvas& c, int k, std::int32_t color) {
  const ArrowSurface s{c, context_.styleLine, m_.asc, true};
  if (color == m_.BGcolor && m_.BGcolor != 0xFFFFFF) color = GetReverseColor(color);
  DrawArrow(m_, s, k, color);
}

void PointerEditing::DrawArrowNow(int k, std::int32_t color) {
  Canvas& c = host_.BeginFeedback();
  DrawArrowIn(c, k, color);
  host_.EndFeedback();
}

void PointerEditing::Line(Canvas& c, Point a, Point b, std::int32_t color) {
  c.SetPen(color, 1, PenStyle::Solid);
  c.MoveTo(a.X, a.Y);
  c.LineTo(b.X, b.Y);
}

// The line from `fixed` to `last` erased, the one to `to` drawn; `last` follows.
void PointerEditing::RubberBand(Point fixed, Point& last, Point to) {
  Canvas& c = host_.BeginFeedback();
  Line(c, fixed, last, m_.BGcolor);
  Line(c, fixed, to, RubberBandColor);
  host_.EndFeedback();
  last = to;
}

void PointerEditing::FrameOutline(Canvas& c, std::int32_t color) {
  c.SetBrush(color, BrushStyle::Solid);
  c.FrameRect(m_.GSlmargin, m_.GStmargin, m_.GSlmargin + m_.GSwidth, m_.GStmargin + m_.GSheight);
}

// Two pixels outside the box of slot k.
void PointerEditing::BoxOutline(Canvas& c, int k, std::int32_t color) {
  c.SetBrush(color, BrushStyle::Solid);
  c.FrameRect(m_.lblLeft[k] - 2, m_.lblTop[k] - 2, m_.lblLeft[k] + m_.lblWidth[k] + 2,
              m_.lblTop[k] + m_.lblHeight[k] + 2);
}
