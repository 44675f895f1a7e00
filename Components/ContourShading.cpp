// The graded fill of a contour map. Every pixel inside a triangle takes the
// colour of the surface value at its centre, which is what cutting the
// triangles into ever smaller pieces and filling each in the colour of its
// average approaches; painting one picture is both exact and fast.
#include <algorithm>
#include <climits>
#include <cmath>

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
// screen's y-down axes (so "inside" is positive for every edge) and the
// plane of its values.
struct ScanTriangle {
  PixelPoint p[3];
  double z0 = 0, gx = 0, gy = 0;
};

// Which side of the edge a -> b the point (px, py) lies on, positive
// inside. Shared edges are evaluated from their lower end point in both
// triangles, so the two get exactly opposite values; a point exactly on
// the edge goes to the side a tiny shift right and slightly down would
// reach, so neighbouring triangles neither both paint nor both skip it.
bool InsideEdge(const PixelPoint& a, const PixelPoint& b, double px, double py) {
  const bool forward = a.x < b.x || (a.x == b.x && a.y < b.y);
  const PixelPoint& s = forward ? a : b;
  const PixelPoint& e = forward ? b : a;
  const double side = static_cast<double>(e.x - s.x) * (py - s.y) - static_cast<double>(e.y - s.y) * (px - s.x);
  const double value = forward ? side : -side;
  if (value != 0) return value > 0;
  const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
  return dy != 0 ? dy < 0 : dx > 0;
}

struct Picture {
  RasterImage image;
  int x0 = 0, y0 = 0;    // device position of its top-left corner
  double sx = 1, sy = 1; // device pixels per picture pixel
  double SampleX(int i) const { return x0 + (i + 0.5) * sx; }
  double SampleY(int j) const { return y0 + (j + 0.5) * sy; }
};

void PaintTriangle(const ScanTriangle& t, Picture& pic, std::int32_t Color, float Max, float Min) {
  const int W = pic.image.width, H = pic.image.height;
  const int minY = std::min({t.p[0].y, t.p[1].y, t.p[2].y});
  const int maxY = std::max({t.p[0].y, t.p[1].y, t.p[2].y});
  const int j0 = static_cast<int>(std::clamp(std::floor((minY - pic.y0) / pic.sy - 0.5) - 1, 0.0, H - 1.0));
  const int j1 = static_cast<int>(std::clamp(std::ceil((maxY - pic.y0) / pic.sy - 0.5) + 1, 0.0, H - 1.0));
  for (int j = j0; j <= j1; ++j) {
    const double py = pic.SampleY(j);
    // Where the row meets the triangle; the pixels a column beyond each end
    // are tested as well, so rounding here never loses one.
    double xl = HUGE_VAL, xr = -HUGE_VAL;
    for (int e = 0; e < 3; ++e) {
      const PixelPoint& a = t.p[e];
      const PixelPoint& b = t.p[(e + 1) % 3];
      if (py < std::min(a.y, b.y) || py > std::max(a.y, b.y)) continue;
      if (a.y == b.y) {  // the row runs along this edge
        xl = std::min({xl, static_cast<double>(a.x), static_cast<double>(b.x)});
        xr = std::max({xr, static_cast<double>(a.x), static_cast<double>(b.x)});
        continue;
      }
      const double xc = a.x + static_cast<double>(b.x - a.x) * (py - a.y) / (b.y - a.y);
      xl = std::min(xl, xc);
      xr = std::max(xr, xc);
    }
    if (xl > xr) continue;
    const int i0 = static_cast<int>(std::clamp(std::floor((xl - pic.x0) / pic.sx - 0.5) - 1, 0.0, W - 1.0));
    const int i1 = static_cast<int>(std::clamp(std::ceil((xr - pic.x0) / pic.sx - 0.5) + 1, 0.0, W - 1.0));
    std::uint8_t* row = pic.image.rgba.data() + static_cast<std::size_t>(j) * W * 4;
    for (int i = i0; i <= i1; ++i) {
      const double px = pic.SampleX(i);
      if (!InsideEdge(t.p[0], t.p[1], px, py) || !InsideEdge(t.p[1], t.p[2], px, py) ||
          !InsideEdge(t.p[2], t.p[0], px, py))
        continue;
      // 0.99 = 3 x 0.33: the pieces of the graded fill average their three
      // values with 0.33, and the colours keep that slight darkening.
      const double value = t.z0 + t.gx * (px - t.p[0].x) + t.gy * (py - t.p[0].y);
      const std::int32_t c = TContourMap::ShadingColor(Color, Max, Min, static_cast<float>(0.99 * value));
      std::uint8_t* out = row + static_cast<std::size_t>(i) * 4;
      out[0] = static_cast<std::uint8_t>(c & 0xFF);
      out[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
      out[2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
      out[3] = 255;
    }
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
    long long cross = d1x * d2y - d1y * d2x;
    if (cross == 0) continue;
    double gx = ((z[1] - z[0]) * d2y - (z[2] - z[0]) * d1y) / cross;
    double gy = ((z[2] - z[0]) * d1x - (z[1] - z[0]) * d2x) / cross;
    if (cross < 0) std::swap(t.p[1], t.p[2]);
    t.z0 = z[0];
    t.gx = gx;
    t.gy = gy;
    for (const PixelPoint& p : t.p) {
      left = std::min<long long>(left, p.x);
      right = std::max<long long>(right, p.x);
      top = std::min<long long>(top, p.y);
      bottom = std::max<long long>(bottom, p.y);
    }
    tris.push_back(t);
  }
  if (tris.empty()) return;
  if (!ShadingClip.empty()) {
    left = std::max<long long>(left, ShadingClip.left);
    top = std::max<long long>(top, ShadingClip.top);
    right = std::min<long long>(right, ShadingClip.right);
    bottom = std::min<long long>(bottom, ShadingClip.bottom);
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
  pic.sx = static_cast<double>(bw) / pic.image.width;
  pic.sy = static_cast<double>(bh) / pic.image.height;
  for (const ScanTriangle& t : tris) PaintTriangle(t, pic, Color, Max, Min);
  TargetCanvas->StretchDraw(pic.x0, pic.y0, static_cast<int>(right), static_cast<int>(bottom), pic.image);
}
