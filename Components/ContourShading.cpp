// The graded fill of a contour map. Every pixel inside a triangle takes the
// colour of the surface value at its centre, which is what cutting the
// triangles into ever smaller pieces and filling each in the colour of its
// average approaches; painting one picture is both exact and fast.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "Components/ContourMap.h"

std::int32_t TContourMap::LighterColor(std::int32_t Color, float ratio) {
  if (!(ratio > 0)) ratio = 0;
  if (ratio > 1) ratio = 1;
  std::int32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int c = (Color >> shift) & 0xFF;
    const float product = static_cast<float>(255 - c) * ratio;
    out |= (255 - static_cast<int>(product)) << shift;
  }
  return out;
}

std::int32_t TContourMap::ShadingColor(std::int32_t Color, float Max, float Min, float AVG) {
  if (Min > AVG) return 0xFFFFFF;
  if (Max > AVG) return LighterColor(Color, (AVG - Min) / (Max - Min));
  return Color & 0xFFFFFF;
}

namespace {

// A drawn triangle ready for scanning: corners counter-clockwise on the
// screen's y-down axes (so every edge function is positive inside) and the
// plane of its values.
struct ScanTriangle {
  PixelPoint p[3];
  double z0 = 0, gx = 0, gy = 0;
};

// The picture: pixel (i, j) stands for the device square of side step at
// (x0 + i * step, y0 + j * step) and takes the colour at its centre. In
// half device pixels the centres are whole numbers, so the edge functions
// below are exact integers and neighbouring triangles agree on every pixel.
struct Picture {
  RasterImage image;
  int x0 = 0, y0 = 0, step = 1;
  long long CentreX2(int i) const { return 2LL * x0 + (2LL * i + 1) * step; }
  long long CentreY2(int j) const { return 2LL * y0 + (2LL * j + 1) * step; }
};

// Colours of the graded fill by value, in fine steps of the ratio between
// Min and Max (far finer than one colour step), as RGBA bytes.
class ShadingPalette {
 public:
  ShadingPalette(std::int32_t Color, float Max, float Min) : min_(Min) {
    // An empty or reversed range has no grades: white below Min, else the
    // colour, as an infinite scale gives.
    scale_ = Max > Min ? kSteps / (static_cast<double>(Max) - Min) : HUGE_VAL;
    white_ = Bytes(0xFFFFFF);
    full_ = Bytes(Color);
    for (int k = 0; k < kSteps; ++k)
      steps_[k] = Bytes(TContourMap::LighterColor(Color, static_cast<float>((k + 0.5) / kSteps)));
  }
  // The colour for an average value: white below Min, the full colour from
  // Max on (and for a value that is not a number), graded between.
  const std::uint8_t* At(double AVG) const {
    const double q = (AVG - min_) * scale_;
    if (q < 0) return white_.data();
    if (q < kSteps) return steps_[static_cast<int>(q)].data();
    return full_.data();
  }

 private:
  static constexpr int kSteps = 4096;
  static std::array<std::uint8_t, 4> Bytes(std::int32_t c) {
    return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
            static_cast<std::uint8_t>((c >> 16) & 0xFF), 255};
  }
  double min_, scale_;
  std::array<std::uint8_t, 4> white_, full_;
  std::array<std::array<std::uint8_t, 4>, kSteps> steps_;
};

// Fills the picture pixels whose centres lie inside the triangle. A centre
// exactly on an edge goes to the side that a tiny shift right and slightly
// further down would reach, so of two triangles sharing the edge exactly one
// paints it, and where several meet at a corner exactly one does.
void PaintTriangle(const ScanTriangle& t, Picture& pic, const ShadingPalette& palette) {
  const int W = pic.image.width, H = pic.image.height;
  const long long s2 = 2LL * pic.step;
  auto firstCentre = [s2](long long lo2, long long origin2) {  // first index with centre >= lo2
    return static_cast<long long>(std::ceil(static_cast<double>(lo2 - origin2 - s2 / 2) / s2));
  };
  const long long minX = std::min({t.p[0].x, t.p[1].x, t.p[2].x}), maxX = std::max({t.p[0].x, t.p[1].x, t.p[2].x});
  const long long minY = std::min({t.p[0].y, t.p[1].y, t.p[2].y}), maxY = std::max({t.p[0].y, t.p[1].y, t.p[2].y});
  const int i0 = static_cast<int>(std::max(0LL, firstCentre(2 * minX, 2LL * pic.x0)));
  const int i1 = static_cast<int>(std::min<long long>(W - 1, firstCentre(2 * maxX + 1, 2LL * pic.x0) - 1));
  const int j0 = static_cast<int>(std::max(0LL, firstCentre(2 * minY, 2LL * pic.y0)));
  const int j1 = static_cast<int>(std::min<long long>(H - 1, firstCentre(2 * maxY + 1, 2LL * pic.y0) - 1));
  if (i0 > i1 || j0 > j1) return;

  // Edge a -> b: E = (bx - ax)(Y - 2ay) - (by - ay)(X - 2ax) in half pixels,
  // inside when E >= threshold (0 when the edge takes its own centres, else 1).
  long long e[3], stepX[3], stepY[3], threshold[3];
  for (int k = 0; k < 3; ++k) {
    const PixelPoint& a = t.p[k];
    const PixelPoint& b = t.p[(k + 1) % 3];
    const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    e[k] = dx * (pic.CentreY2(j0) - 2LL * a.y) - dy * (pic.CentreX2(i0) - 2LL * a.x);
    stepX[k] = -dy * s2;
    stepY[k] = dx * s2;
    threshold[k] = (dy != 0 ? dy < 0 : dx > 0) ? 0 : 1;
  }
  const double dValueX = t.gx * pic.step;
  for (int j = j0; j <= j1; ++j) {
    long long e0 = e[0], e1 = e[1], e2 = e[2];
    double value = t.z0 + t.gx * (pic.CentreX2(i0) / 2.0 - t.p[0].x) + t.gy * (pic.CentreY2(j) / 2.0 - t.p[0].y);
    std::uint8_t* out = pic.image.rgba.data() + (static_cast<std::size_t>(j) * W + i0) * 4;
    bool entered = false;
    for (int i = i0; i <= i1; ++i) {
      if (e0 >= threshold[0] && e1 >= threshold[1] && e2 >= threshold[2]) {
        // 0.99 = 3 x 0.33: the pieces of the graded fill average their three
        // values with 0.33, and the colours keep that slight darkening.
        std::memcpy(out, palette.At(0.99 * value), 4);
        entered = true;
      } else if (entered) {
        break;  // a triangle meets a row in one run
      }
      e0 += stepX[0], e1 += stepX[1], e2 += stepX[2];
      value += dValueX;
      out += 4;
    }
    for (int k = 0; k < 3; ++k) e[k] += stepY[k];
  }
}

}  // namespace

void TContourMap::DrawShadingMap(std::int32_t Color, float Max, float Min) {
  SetAdjuster();
  if (!TargetCanvas) return;

  // Degenerate triangles cover no pixel centre; when every triangle is one,
  // the map has no area and nothing is painted.
  std::vector<ScanTriangle> tris;
  tris.reserve(NumElement());
  long long left = LLONG_MAX, top = LLONG_MAX, right = LLONG_MIN, bottom = LLONG_MIN;
  for (int k = 1; k <= NumElement(); ++k) {
    ScanTriangle t;
    double z[3];
    for (int c = 0; c < 3; ++c) {
      t.p[c] = DrawnNode(Vertex[k][c]);
      z[c] = v[Vertex[k][c]];
    }
    const long long d1x = t.p[1].x - t.p[0].x, d1y = t.p[1].y - t.p[0].y;
    const long long d2x = t.p[2].x - t.p[0].x, d2y = t.p[2].y - t.p[0].y;
    const long long cross = d1x * d2y - d1y * d2x;
    if (cross == 0) continue;
    t.z0 = z[0];
    t.gx = ((z[1] - z[0]) * d2y - (z[2] - z[0]) * d1y) / cross;
    t.gy = ((z[2] - z[0]) * d1x - (z[1] - z[0]) * d2x) / cross;
    if (cross < 0) std::swap(t.p[1], t.p[2]);
    for (const PixelPoint& p : t.p) {
      left = std::min<long long>(left, p.x);
      right = std::max<long long>(right, p.x);
      top = std::min<long long>(top, p.y);
      bottom = std::max<long long>(bottom, p.y);
    }
    tris.push_back(t);
  }
  if (tris.empty()) return;
  if (!Clip.empty()) {
    left = std::max<long long>(left, Clip.left);
    top = std::max<long long>(top, Clip.top);
    right = std::min<long long>(right, Clip.right);
    bottom = std::min<long long>(bottom, Clip.bottom);
    if (right <= left || bottom <= top) return;
  }

  // A picture pixel per step x step device pixels; a map far larger than
  // any page is painted coarser rather than as an enormous picture.
  const long long bw = right - left, bh = bottom - top;
  long long step = std::max(1, ShadingPixelStep);
  auto cells = [](long long extent, long long s) { return (extent + s - 1) / s; };
  step = std::max(step, static_cast<long long>(std::sqrt(static_cast<double>(bw) * bh / MaxShadingPixels)));
  while (cells(bw, step) * cells(bh, step) > MaxShadingPixels) ++step;

  Picture pic;
  pic.image.width = static_cast<int>(cells(bw, step));
  pic.image.height = static_cast<int>(cells(bh, step));
  pic.image.rgba.assign(static_cast<std::size_t>(pic.image.width) * pic.image.height * 4, 0);
  pic.x0 = static_cast<int>(left);
  pic.y0 = static_cast<int>(top);
  pic.step = static_cast<int>(step);
  const ShadingPalette palette(Color, Max, Min);
  for (const ScanTriangle& t : tris) PaintTriangle(t, pic, palette);
  // Whole picture pixels: the rectangle reaches past the map by less than a
  // step when its size is not a multiple of the step, but never past the clip
  // (the last picture pixels are then drawn a little narrower).
  long long drawnRight = left + pic.image.width * step, drawnBottom = top + pic.image.height * step;
  if (!Clip.empty()) {
    drawnRight = std::min<long long>(drawnRight, Clip.right);
    drawnBottom = std::min<long long>(drawnBottom, Clip.bottom);
  }
  TargetCanvas->StretchDraw(pic.x0, pic.y0, static_cast<int>(drawnRight), static_cast<int>(drawnBottom), pic.image);
}
