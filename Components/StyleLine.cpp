#include "Components/StyleLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Components/ColorHelpers.h"
#include "canvas/SegmentClip.h"
#include "model/FigureModel.h"

namespace {

// Pixel positions stay within the range of int however far a line reaches.
int RoundToInt(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -2e9, 2e9)));
}

// Whole pattern units are drawn only where they can be seen: no device is
// larger than this many pixels, and walking a far-off segment dash by dash
// would freeze the program.
constexpr double DrawLimit = 1 << 20;

// The part [t0, t1] of p + t u, 0 <= t <= length, inside the drawing limit;
// empty (t0 > t1) when the segment misses it.
std::pair<double, double> VisibleRange(double px, double py, double ux, double uy, double length) {
  const ParameterRange r = RangeInBox(px, py, ux, uy, 0, length, {-DrawLimit, -DrawLimit, DrawLimit, DrawLimit});
  return r.empty() ? std::pair<double, double>{length + 1, 0} : std::pair<double, double>{r.t0, r.t1};
}

}  // namespace

TStyleLine::TStyleLine() {
  Pattern[1] = 20;
  Pattern[2] = 20;
}

void TStyleLine::SetCanvas(::Canvas& target) {
  Canvas = &target;
  PixelsPerInch = target.PixelsPerInch();
}

void TStyleLine::SetPixels(const std::vector<int>& pixels) {
  const int count = static_cast<int>(std::min<std::size_t>(pixels.size(), MaxPattern)) / 2 * 2;
  if (count == 0) return;  // an empty pattern would leave nothing to walk
  UnitLength = 0;
  for (int k = 1; k <= count; ++k) {
    // A negative length would walk the line backwards.
    Pattern[k] = std::max(0, pixels[k - 1]);
    UnitLength += Pattern[k];
  }
  NoOfPattern = count;
  // The old position may lie beyond the new elements.
  PPattern = PPoint = 1;
}

void TStyleLine::SetStyle(TLStyle style) {
  Style = style;
  const double f = PixelsPerPoint();
  const auto px = [f](double points) { return RoundToInt(points * f); };
  switch (style) {
    case lsDot: SetPixels({px(4), px(4)}); break;
    case lsDash: SetPixels({px(24), px(8)}); break;
    case lsDashDot: SetPixels({px(12), px(8), px(4), px(8)}); break;
    case lsDashDotDot: SetPixels({px(12), px(4), px(4), px(4), px(4), px(4)}); break;
    case lsSolid:
    case lsCustom: break;
  }
}

void TStyleLine::SetWidth(int w) { Width = w < 1 ? 1 : w; }

void TStyleLine::SetPattern(const std::vector<int>& list) {
  const double f = PixelsPerPoint();
  std::vector<int> pixels;
  for (int value : list) {
    if (value == 0) break;
    pixels.push_back(RoundToInt(value * f));
  }
  SetPixels(pixels);
}

void TStyleLine::MoveTo(int x, int y) {
  pen_ = {x, y};
  PPattern = PPoint = 1;
  if (Canvas == nullptr) return;
  Canvas->MoveTo(x, y);
  Canvas->SetPen(Canvas->PenColor(), Width, PenStyle::Solid);
}

// Dashes (odd elements) are drawn, gaps (even elements) only move the pen.
void TStyleLine::Draw(int k, double x, double y) {
  if (k % 2 == 0) return Move(x, y);
  pen_ = {RoundToInt(x), RoundToInt(y)};
  Canvas->LineTo(pen_.x, pen_.y);
}

void TStyleLine::Move(double x, double y) {
  pen_ = {RoundToInt(x), RoundToInt(y)};
  Canvas->MoveTo(pen_.x, pen_.y);
}

void TStyleLine::LineTo(int x, int y) {
  if (Canvas == nullptr) return;
  if (Style == lsSolid || UnitLength <= 0) {
    pen_ = {x, y};
    Canvas->LineTo(x, y);
    return;
  }
  const double dx = static_cast<double>(x) - pen_.x, dy = static_cast<double>(y) - pen_.y;
  double L = std::sqrt(dx * dx + dy * dy);
  if (L == 0) return;
  const double ux = dx / L, uy = dy / L;
  double px = pen_.x, py = pen_.y;
  const auto advance = [&](double length) {
    px += length * ux;
    py += length * uy;
  };

  // Finish the element the previous segment stopped in.
  if (PPattern > 1 || PPoint > 1) {
    for (int k = PPattern; k <= NoOfPattern; ++k) {
      const double rem = Pattern[k] - PPoint + 1;
      if (L < rem) {
        Draw(k, x, y);
        PPoint += RoundToInt(L);
        PPattern = k;
        return;
      }
      advance(rem);
      Draw(k, px, py);
      L -= rem;
      PPoint = 1;
    }
  }

  // Whole units.
  const double units = std::trunc(L / UnitLength);
  const auto [tIn, tOut] = VisibleRange(px, py, ux, uy, units * UnitLength);
  double first = 0, last = units;  // the units worth drawing
  if (tIn > tOut) {
    first = units;
  } else {
    first = std::floor(tIn / UnitLength);
    last = std::min(units, std::ceil(tOut / UnitLength));
  }
  const double startX = px, startY = py;
  const auto jumpTo = [&](double unit) {
    px = startX + unit * UnitLength * ux;
    py = startY + unit * UnitLength * uy;
    Move(px, py);
  };
  if (first > 0) jumpTo(first);
  for (double n = first; n < last; ++n) {
    for (int k = 1; k <= NoOfPattern; ++k) {
      advance(Pattern[k]);
      Draw(k, px, py);
    }
  }
  if (last < units) jumpTo(units);
  L -= units * UnitLength;

  // The rest of the segment, which ends inside the unit.
  for (int k = 1; k <= NoOfPattern; ++k) {
    if (L < Pattern[k]) {
      Draw(k, x, y);
      PPoint = RoundToInt(L) + 1;
      PPattern = k;
      return;
    }
    advance(Pattern[k]);
    Draw(k, px, py);
    L -= Pattern[k];
  }
  // Rounding left a sliver past the last element: end on the point itself.
  Move(x, y);
  PPattern = PPoint = 1;
}

void SetLineProperty(::Canvas& target, TStyleLine& ObjectStyleLine, double a, int i,
                     const FigureModel& m, bool onScreen, bool grayScale) {
  ObjectStyleLine.SetCanvas(target);
  const double width = std::trunc(a * m.Line_Width[i]);
  // Kept to what a pen can be: a wild scale must not overflow the pixel width.
  ObjectStyleLine.SetWidth(!(width >= 1) ? 1 : static_cast<int>(std::min(width, 1000.0)));

  // A: the line width in screen pixels at 100 %. It is kept within 1..127,
  // its range as stored: a wrapped or zero value would give a pattern that
  // runs backwards or has no length.
  const double q = onScreen || a <= 0 ? 1.0 : m.a0 / a;
  const double scaled = std::ceil(ObjectStyleLine.Width * q);
  const int A = !(scaled >= 1) ? 1 : (scaled > 127 ? 127 : static_cast<int>(scaled));
  switch (m.LineStyle[i]) {
    case 1: ObjectStyleLine.SetStyle(lsSolid); break;
    case 2: ObjectStyleLine.SetPattern({4 * A, 2 * A}); break;
    case 3: ObjectStyleLine.SetPattern({A, 2 * A}); break;
    case 4: ObjectStyleLine.SetPattern({3 * A, 2 * A, A, 2 * A}); break;
    case 5: ObjectStyleLine.SetPattern({3 * A, 2 * A, A, 2 * A, A, 2 * A}); break;
    default: break;
  }
  if (m.LineStyle[i] >= 2 && m.LineStyle[i] <= 5) ObjectStyleLine.SetStyle(lsCustom);

  const std::int32_t lineColor = m.LineColor[i];
  std::int32_t penColor;
  if (m.BGcolor == 0xFFFFFF)
    penColor = ShownColor(lineColor, grayScale);
  else
    penColor = lineColor == 0 ? 0xFFFFFF : GetLighterColor(lineColor, 0.6f, grayScale);
  target.SetPen(penColor, ObjectStyleLine.Width, PenStyle::Solid);
  target.SetBrush(GetLighterColor(lineColor, 0.4f, grayScale), BrushStyle::Solid);
}
