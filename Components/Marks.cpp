/*
 * Draws the point marks of scatter series on a Canvas. PlotSeriesMarks sets the series' brush and
 * pen, builds one MarkPainter from the scaled mark size and passes it each visible point, while
 * PlotMark draws a single mark. Draw stores the centre in x_ and y_, sets the pen to the outline
 * colour and hands off to Flat for codes 1 to 9 or Shaded for 11 to 17, both laying shapes out
 * from MarkGeometry. Flat shapes fill with whatever brush the canvas already holds; shaded pieces
 * set their own.
 */
#include "Components/Marks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Components/ColorHelpers.h"
#include "model/FigureModel.h"

namespace {

int Ceil(double v) { return static_cast<int>(std::ceil(v)); }
// Half of v rounded up, worked in float: HalfOf(5) is 3.
int HalfOf(int v) { return static_cast<int>(std::ceil(static_cast<float>(v) * 0.5f)); }

// The proportions every shape is built from.
struct MarkGeometry {
  // All offsets follow from the half-size lm. For lm = 4: s = 8, d = trunc(5.6) = 5, h = 2, v =
  // ceil(3.48) = 4, t = ceil(5.36) = 6, b = ceil(2.64) = 3 and w = 4. The upward triangle's tip is
  // then 6 pixels above the centre, and its base lies 3 below, 4 to each side.
  explicit MarkGeometry(int lm)
      : s(2 * lm),
        d(static_cast<int>(std::trunc(lm * 1.4))),
        h(HalfOf(lm)),
        v(Ceil(lm * 0.87)),
        t(Ceil(s * 0.67)),
        b(Ceil(s * 0.33)),
        w(HalfOf(s)) {}
  int s, d, h, v, t, b, w;
};

// Marks of one size and colour; a series builds one for all its points.
class MarkPainter {
 public:
  // The geometry is computed once, so one painter serves every point of a series; Draw changes
  // only the centre.
  MarkPainter(Canvas& c, int lm, std::int32_t markColor, bool grayScale)
      : c_(c), lm_(lm), g_(lm), markColor_(markColor), gray_(grayScale) {}

  // Mark `markStyle` centred at (Xm, Ym), outlined in `outline`.
  void Draw(int Xm, int Ym, std::int32_t markStyle, std::int32_t outline);

 private:
  void Flat(int code);
  void Shaded(int code);
  PixelPoint At(int dx, int dy) const { return {x_ + dx, y_ + dy}; }
  PixelPoint O() const { return {x_, y_}; }
  // Brush and pen both take the shade, so adjacent pieces show no seams.
  void Shade(std::int32_t color) {
    c_.SetBrush(color, BrushStyle::Solid);
    c_.SetPen(color, c_.PenWidth(), c_.GetPenStyle());
  }
  std::int32_t Base() const { return ShownColor(markColor_, gray_); }
  std::int32_t Light(float r) const { return GetLighterColor(markColor_, r, gray_); }
  void Box(int lx, int ly, int rx, int ry) { c_.Ellipse(x_ - lx, y_ - ly, x_ + rx, y_ + ry); }
  void Line(PixelPoint from, PixelPoint to) {
    c_.MoveTo(from.x, from.y);
    c_.LineTo(to.x, to.y);
  }

  Canvas& c_;
  int x_ = 0, y_ = 0, lm_;
  MarkGeometry g_;
  std::int32_t markColor_;
  bool gray_;
};

// Codes 8 and 9 are crosses of two lines. The pen switches to the brush colour, with width lm / 2
// for the x along the square's diagonals and d / 2 for the + reaching d each way. Other codes draw
// nothing.
void MarkPainter::Flat(int code) {
  const int lm = lm_, d = g_.d, h = g_.h, v = g_.v, t = g_.t, b = g_.b, w = g_.w;
  const std::int32_t color = c_.BrushColor();
  switch (code) {
    case 1: c_.Ellipse(x_ - lm, y_ - lm, x_ + lm, y_ + lm); break;
    case 2: c_.Rectangle(x_ - lm, y_ - lm, x_ + lm, y_ + lm); break;
    case 3: c_.Polygon({At(0, -d), At(d, 0), At(0, d), At(-d, 0)}); break;
    case 4: c_.Polygon({At(0, -t), At(w, b), At(-w, b)}); break;
    case 5: c_.Polygon({At(0, t), At(w, -b), At(-w, -b)}); break;
    case 6: c_.Polygon({At(lm, 0), At(-h, v), At(-h, -v)}); break;
    case 7: c_.Polygon({At(-lm, 0), At(h, v), At(h, -v)}); break;
    case 8:
      c_.SetPen(color, lm / 2, c_.GetPenStyle());
      Line(At(-lm, -lm), At(lm, lm));
      Line(At(-lm, lm), At(lm, -lm));
      break;
    case 9:
      c_.SetPen(color, d / 2, c_.GetPenStyle());
      Line(At(0, -d), At(0, d));
      Line(At(d, 0), At(-d, 0));
      break;
    default: break;
  }
}

// Each Shade sets pen and brush alike, so the outline colour Draw set is replaced and every piece
// is stroked in its own fill.
void MarkPainter::Shaded(int code) {
  const int lm = lm_, d = g_.d, h = g_.h, v = g_.v, t = g_.t, b = g_.b, w = g_.w;
  const auto piece = [this](std::int32_t color, std::vector<PixelPoint> points) {
    Shade(color);
    c_.Polygon(points);
  };
  switch (code) {
    case 11:
      // The highlight moves up and left as it shrinks.
      Shade(Base());
      Box(lm, lm, lm, lm);
      Shade(Light(0.7f));
      // For lm = 4 the boxes reach 4 each way, then 4 up and left but 3 down and right, then 3 and
      // 2, then 2 and 1.
      Box(Ceil(0.8 * lm), Ceil(0.8 * lm), Ceil(0.6 * lm), Ceil(0.6 * lm));
      Shade(Light(0.4f));
      Box(Ceil(0.7 * lm), Ceil(0.7 * lm), Ceil(0.3 * lm), Ceil(0.3 * lm));
      Shade(Light(0.1f));
      Box(Ceil(0.5 * lm), Ceil(0.5 * lm), Ceil(0.05 * lm), Ceil(0.05 * lm));
      break;
    case 12:
      piece(Light(0.8f), {At(lm, lm), At(lm, -lm), O()});
      piece(Light(1.0f), {At(lm, lm), At(-lm, lm), O()});
      piece(Light(0.6f), {At(-lm, lm), At(-lm, -lm), O()});
      piece(Light(0.4f), {At(lm, -lm), At(-lm, -lm), O()});
      break;
    case 13:
      piece(Base(), {At(0, d), At(d, 1), O()});
      piece(Light(0.6f), {At(0, -d), At(d, 0), O()});
      piece(Light(0.6f), {At(0, d), At(-d, 1), O()});
      piece(Light(0.2f), {At(0, -d), At(-d, -1), O()});
      break;
    case 14:
      piece(Light(0.5f), {At(0, -t), At(-w, b), O()});
      piece(Light(0.7f), {At(0, -t), At(w, b), O()});
      piece(Light(1.0f), {O(), At(w, b), At(-w, b)});
      break;
    case 15:
      piece(Light(0.6f), {At(0, t), At(-w, -b), O()});
      piece(Light(1.0f), {At(0, t), At(w, -b), O()});
      piece(Light(0.5f), {O(), At(w, -b), At(-w, -b)});
      break;
    case 16:
      piece(Light(0.4f), {At(lm, 0), O(), At(-h, -v)});
      piece(Base(), {At(lm, 0), O(), At(-h, v)});
      piece(Light(0.5f), {At(-h, -v), O(), At(-h, v)});
      break;
    case 17:
      piece(Light(0.3f), {At(-lm, 0), O(), At(h, -v)});
      piece(Light(0.5f), {At(-lm, 0), O(), At(h, v)});
      piece(Light(0.7f), {At(h, -v), O(), At(h, v)});
      break;
    default: break;
  }
}

// Codes 0, 10 and any outside 1..17 return before the centre or the pen changes; the pen keeps its
// current width and style.
void MarkPainter::Draw(int Xm, int Ym, std::int32_t markStyle, std::int32_t outline) {
  const bool flat = markStyle >= 1 && markStyle <= 9;
  const bool shaded = markStyle >= 11 && markStyle <= 17;
  if (!flat && !shaded) return;
  x_ = Xm;
  y_ = Ym;
  c_.SetPen(outline, c_.PenWidth(), c_.GetPenStyle());
  if (flat)
    Flat(markStyle);
  else
    Shaded(markStyle);
}

}  // namespace

// The outline darkens the canvas's current brush colour by 0.7, so the brush must be set before
// this call.
void PlotMark(Canvas& TargetCanvas, int Xm, int Ym, int lm, std::int32_t markStyle,
              std::int32_t markColor, bool grayScale) {
  MarkPainter(TargetCanvas, lm, markColor, grayScale)
      .Draw(Xm, Ym, markStyle, GetDarkerColor(TargetCanvas.BrushColor(), 0.7f, grayScale));
}

void PlotMark(Canvas& TargetCanvas, int Xm, int Ym, int lm, int i, const FigureModel& m, bool grayScale) {
  PlotMark(TargetCanvas, Xm, Ym, lm, m.MarkStyle[i], m.MarkColor[i], grayScale);
}

void PlotSeriesMarks(Canvas& TargetCanvas, double a, int i, const FigureModel& m, bool grayScale) {
  if (!m.Scatter) return;
  const std::int32_t style = m.MarkStyle[i];
  if (style < 1 || style > 17 || style == 10) return;
  const std::int32_t brush = ShownColor(m.MarkColor[i], grayScale);
  const std::int32_t outline = GetDarkerColor(brush, 0.7f, grayScale);
  TargetCanvas.SetBrush(brush, BrushStyle::Solid);
  // With a = 4 and MarkSize 3, a * MarkSize = 12 gives pen width ceil(1) = 1 and half-size ceil(6)
  // = 6 pixels.
  const double penWidth = std::ceil(a * m.MarkSize[i] / 12);
  const double halfSize = std::ceil(a * m.MarkSize[i] * 0.5);
  // A size beyond any page would overflow the pixel arithmetic.
  const auto fit = [](double v) { return !(v > 0) ? 0 : static_cast<int>(std::min(v, 100000.0)); };
  // fit turns NaN or any value of 0 or less into 0.
  TargetCanvas.SetPen(TargetCanvas.PenColor(), fit(penWidth), PenStyle::Solid);
  MarkPainter painter(TargetCanvas, fit(halfSize), m.MarkColor[i], grayScale);
  // Point lists may be shorter than NumData while a file is being re-read.
  const int n = std::min({m.NumData[i], m.GXs[i].size(), m.GYs[i].size(), m.GX[i].size()});
  // A mark at the very pixel of the mark just drawn, with the same look,
  // would paint the same pixels (or write the same shapes) again: dense
  // series repeat their pixel thousands of times.
  bool drawnAny = false;
  std::int32_t lastX = 0, lastY = 0;
  for (int j = 1; j <= n; ++j) {
    const std::int32_t xs = m.GXs[i][j], ys = m.GYs[i][j];
    // Frame coordinates outside 0..GSwidth by 0..GSheight are skipped, and so are missing values.
    if (xs < 0 || xs > m.GSwidth || ys < 0 || ys > m.GSheight) continue;
    if (FigureModel::IsMissing(m.GX[i][j])) continue;
    // Only the last drawn point is compared, so a series that returns to an earlier pixel draws
    // there again.
    if (drawnAny && xs == lastX && ys == lastY) continue;
    drawnAny = true;
    lastX = xs;
    lastY = ys;
    // Shaded marks leave the brush at their last shade.
    TargetCanvas.SetBrush(brush, BrushStyle::Solid);
    // Frame y grows upward: ys = 0 lands at canvas y GStmargin + GSheight.
    painter.Draw(m.GSlmargin + xs, m.GStmargin + m.GSheight - ys, style, outline);
  }
}
