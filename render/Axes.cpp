// Value-to-pixel mapping, division positions and the active axes.
#include "render/Axes.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixel offsets stay inside the int range even for a zero-width range or a
// value far outside it, so that nothing downstream overflows.
int ClampedTrunc(double v) {
  // NaN, which 0/0 gives when the range is empty and v equals its minimum, maps to 0; infinities
  // are clamped to the limit.
  if (std::isnan(v)) return 0;
  constexpr double kLimit = 1e9;
  return static_cast<int>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

// Only a flag of exactly 1 takes the logarithm; log10 of a zero or negative limit gives -infinity
// or NaN, which ClampedTrunc later absorbs.
double AxisLimit(const FigureModel& m, int k, double v) { return m.logarithm[k] == 1 ? std::log10(v) : v; }


}  // namespace

// Keeps the divisors in DivisionX and DivisionY nonzero.
int AxisDivisions(const FigureModel& m, int k) { return std::max<int>(1, m.Gdivision[k]); }

void SetMappingLimits(FigureModel& m, int i) {
  // MapXOffset and MapYOffset read the limits set here, so this must run for a series before its
  // points are mapped.
  const int kx = XAxisOf(m, i), ky = YAxisOf(m, i);
  m.GXmin = AxisLimit(m, kx, m.Gmin[kx]);
  m.GXmax = AxisLimit(m, kx, m.Gmax[kx]);
  m.GYmin = AxisLimit(m, ky, m.Gmin[ky]);
  m.GYmax = AxisLimit(m, ky, m.Gmax[ky]);
}

int MapXOffset(const FigureModel& m, double v) {
  return ClampedTrunc(m.GSwidth * (v - m.GXmin) / (m.GXmax - m.GXmin));
}

int MapYOffset(const FigureModel& m, double v) {
  return ClampedTrunc(m.GSheight * (v - m.GYmin) / (m.GYmax - m.GYmin));
}

PixelPoint MapToDevice(const FigureModel& m, int kx, int ky, double x, double y) {
  // Recomputes the limits from kx and ky instead of reading GXmin..GYmax. Example: a logarithmic
  // axis from 1 to 100 with width 400 maps x 10 to log 1 within 0..2, so px is 200; py is flipped
  // because device y grows downward.
  const double x0 = AxisLimit(m, kx, m.Gmin[kx]), x1 = AxisLimit(m, kx, m.Gmax[kx]);
  const double y0 = AxisLimit(m, ky, m.Gmin[ky]), y1 = AxisLimit(m, ky, m.Gmax[ky]);
  const int px = ClampedTrunc(m.GSwidth * (AxisLimit(m, kx, x) - x0) / (x1 - x0));
  const int py = ClampedTrunc(m.GSheight * (AxisLimit(m, ky, y) - y0) / (y1 - y0));
  return {m.GSlmargin + px, m.GStmargin + m.GSheight - py};
}

// A 600 by 450 frame gives major ticks 15 pixels long.
int StickLength(const FigureModel& m) { return std::min(m.GSwidth, m.GSheight) / 30; }

int DivisionX(const FigureModel& m, int k, int i) {
  return m.GSlmargin + static_cast<int>(std::ceil(static_cast<double>(i) * m.GSwidth / AxisDivisions(m, k)));
}

int DivisionY(const FigureModel& m, int k, int i) {
  return m.GStmargin + static_cast<int>(std::ceil(static_cast<double>(i) * m.GSheight / AxisDivisions(m, k)));
}

AxisActivity ActiveAxes(const FigureModel& m, AxisActivity current) {
  AxisActivity active = current;
  // Xt and Yr start false, and every axis is then ORed with its use, so Xb and Yl stay active when
  // given active or when used.
  active[AxisXt] = false;
  active[AxisYr] = false;
  const AxisArray<bool> used = m.UsedAxes();
  for (int a = AxisXb; a <= AxisYr; ++a) active[a] = active[a] || used[a];
  return active;
}
