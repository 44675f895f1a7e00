/*
 * Draws the figure's arrows. Each active slot gets its pen width, dash pattern and colour, then
 * its ends are turned from frame fractions into pixels and a shaft and a head are drawn, twice for
 * double-headed arrows. Each head is built by turning the vector from tip to tail by plus and
 * minus the head angle and bringing it to the head length. The pixel ends are written back into P1
 * and P2 of the model. The mathematics axis arrows are rewritten from the axis ranges before they
 * are drawn.
 */
#include "render/Arrows.h"

#include <algorithm>
#include <cmath>

#include "Components/ColorHelpers.h"
#include "render/Axes.h"
#include "render/Geometry.h"

namespace {

constexpr int FirstMathArrow = 21;
constexpr int LastArrowSlot = MaxNA + 2;

// Not a number gives 0, as TruncPixels does.
std::int32_t RoundPixels(double v) { return TruncPixels(std::round(v)); }

// The drawing colour: as given on white, reversed on any other background.
std::int32_t ArrowColor(const FigureModel& m, std::int32_t Acol) {
  // The comparison is exact, so any background other than pure white draws reversed.
  return m.BGcolor == 0xFFFFFF ? Acol : GetReverseColor(Acol);
}

Point FramePoint(const FigureModel& m, float X, float Y) {
  // Example: GSwidth 400, GSlmargin 50 and X 0.5 give x 250; GSheight 300, GStmargin 20 and Y 0.25
  // give y 20 + 300 - 75 = 245, since Y counts upward from the bottom edge.
  return {CeilPixels(m.GSwidth * static_cast<double>(X)) + m.GSlmargin,
          m.GStmargin + m.GSheight - CeilPixels(m.GSheight * static_cast<double>(Y))};
}

Point Add(Point p, Point v) { return {p.X + v.X, p.Y + v.Y}; }

}  // namespace

Point RotateVector(Point v, double arg) {
  const double c = std::cos(arg), s = std::sin(arg);
  return {RoundPixels(v.X * c - v.Y * s), RoundPixels(v.Y * c + v.X * s)};
}

Point ResizeVector(Point v, double len) {
  const double l = std::hypot(static_cast<double>(v.X), static_cast<double>(v.Y));
  if (l == 0) return v;
  // Example: (3, 4) brought to length 10 becomes (6, 8); the zero test avoids dividing by zero.
  return {RoundPixels(v.X * len / l), RoundPixels(v.Y * len / l)};
}

void DrawArrowHead(FigureModel& m, const ArrowSurface& s, int i, std::int32_t Acol, float X1, float Y1,
                   float X2, float Y2) {
  const Point p1 = FramePoint(m, X1, Y1), p2 = FramePoint(m, X2, Y2);
  // Stored before the zero-length test, so P1 and P2 are current even when nothing is drawn.
  m.P1[i] = p1;
  m.P2[i] = p2;
  // vb points from the tip back to the tail, so turning it both ways gives the two barbs spreading
  // back from the tip.
  const Point vb{p1.X - p2.X, p1.Y - p2.Y};
  if (vb.X == 0 && vb.Y == 0) return;

  const double L = CeilPixels(m.AHlength[i] * s.a);
  // The head angle is turned to radians with 6.28, as stored figures were always drawn.
  const double theta = m.AHangle[i] * 6.28 / 360;
  // With AHangle 12, each barb is turned about 0.209 radians from the shaft.
  const Point vh1 = ResizeVector(RotateVector(vb, theta), L);
  const Point vh2 = ResizeVector(RotateVector(vb, -theta), L);
  const Point side1 = Add(p2, vh1), side2 = Add(p2, vh2);

  s.styleLine.MoveTo(p1.X, p1.Y);
  s.styleLine.LineTo(p2.X, p2.Y);
  // AHpaint 0 draws open barbs with the patterned line; any other value fills a triangle, which is
  // outlined with the pen that DrawArrow set.
  if (m.AHpaint[i] == 0) {
    s.styleLine.MoveTo(p2.X, p2.Y);
    s.styleLine.LineTo(side1.X, side1.Y);
    s.styleLine.MoveTo(p2.X, p2.Y);
    s.styleLine.LineTo(side2.X, side2.Y);
  } else {
    s.canvas.SetBrush(ArrowColor(m, Acol), BrushStyle::Solid);
    s.canvas.Polygon({{p2.X, p2.Y}, {side1.X, side1.Y}, {side2.X, side2.Y}});
  }
}

void DrawArrow(FigureModel& m, const ArrowSurface& s, int i, std::int32_t Acol) {
  if (i < 1 || i > LastArrowSlot || !m.ActiveArrow[i]) return;
  TStyleLine& line = s.styleLine;
  line.SetCanvas(s.canvas);
  line.SetWidth(CeilPixels(m.ALwidth[i] * s.a));
  // On the screen the dashes scale with the line width alone; elsewhere they are scaled by a0 / a,
  // and an a of zero or less keeps 1 so that it is never divided by.
  const double f = s.screen || s.a <= 0 ? 1.0 : m.a0 / s.a;
  // Bounded so that the dash lengths stay well inside the pixel range.
  const int u = std::clamp(CeilPixels(line.Width * f), 1, 100000);
  // Style 2 dashes 4u on and 2u off, style 3 dots u on and 2u off, and any other value keeps the
  // style the line already had.
  switch (m.ALstyle[i]) {
    case 1: line.SetStyle(lsSolid); break;
    case 2:
      line.SetPattern({4 * u, 2 * u});
      line.SetStyle(lsCustom);
      break;
    case 3:
      line.SetPattern({u, 2 * u});
      line.SetStyle(lsCustom);
      break;
    default: break;
  }
  s.canvas.SetPen(ArrowColor(m, Acol), line.Width, PenStyle::Solid);

  const auto& start = m.ArrowStart[i];
  const auto& end = m.ArrowDestination[i];
  // The reverse pass runs first, so P1 and P2 end up holding the start-to-end direction; the shaft
  // is drawn in both passes.
  if (m.DrawBothHead[i]) DrawArrowHead(m, s, i, Acol, end[1], end[2], start[1], start[2]);
  DrawArrowHead(m, s, i, Acol, start[1], start[2], end[1], end[2]);
}

void DrawMathAxisArrows(FigureModel& m, const ArrowSurface& s) {
  // Slots 21 and 22 are rebuilt at every drawing, so they follow the current axis ranges.
  SetMathAxisArrows(m);
  for (int i = FirstMathArrow; i <= LastArrowSlot; ++i) DrawArrow(m, s, i, 0x000000);
}
