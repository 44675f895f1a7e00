// Error bars: a line from the low to the high value with a cap across each
// end, StickLength div 3 pixels to either side.
#include "render/ErrorBars.h"

#include <algorithm>
#include <cmath>

#include "Components/ColorHelpers.h"
#include "render/Axes.h"

namespace {

void SetBarPen(Canvas& c, double a, int i, const FigureModel& m, bool grayScale) {
  // Half the line width; a wild scale must not give an unusable pen.
  const double w = std::trunc(a * m.Line_Width[i] * 0.5);
  const int width = !(w > 0) ? 0 : static_cast<int>(std::min(w, 1000.0));
  c.SetPen(ShownColor(m.LineColor[i], grayScale), width, PenStyle::Solid);
}

void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// The low and high values of a bar, as logarithms on a logarithmic axis;
// false when the bar cannot be drawn there.
bool BarEnds(double v, double low, double high, bool logarithmic, double& lo, double& hi) {
  hi = v + high;
  lo = v - low;
  if (!logarithmic) return true;
  if (!(hi > 0) || !(lo > 0)) return false;
  hi = std::log10(hi);
  lo = std::log10(lo);
  return true;
}

// Points with values, a position and both error values; lists may be shorter than
// NumData while a file is being re-read.
int BarCount(const FigureModel& m, int i, const OneBased<double>& low, const OneBased<double>& high) {
  return std::min({m.NumData[i], m.GX[i].size(), m.GY[i].size(), low.size(), high.size(), m.GXs[i].size(),
                   m.GYs[i].size()});
}

}  // namespace

void DrawXErrorBars(Canvas& TargetCanvas, double a, int i, FigureModel& m, bool grayScale) {
  if (m.Xerlow[i] <= 0) return;
  SetMappingLimits(m, i);
  SetBarPen(TargetCanvas, a, i, m, grayScale);
  const bool logarithmic = m.logarithm[XAxisOf(m, i)] == 1;
  const int c = StickLength(m) / 3;
  const int n = BarCount(m, i, m.Erxlow[i], m.Erxhigh[i]);
  for (int j = 1; j <= n; ++j) {
    if (FigureModel::IsMissing(m.GX[i][j]) || FigureModel::IsMissing(m.GY[i][j])) continue;
    double lo = 0, hi = 0;
    if (!BarEnds(m.GX[i][j], m.Erxlow[i][j], m.Erxhigh[i][j], logarithmic, lo, hi)) continue;
    const int xh = m.GSlmargin + std::min(m.GSwidth, MapXOffset(m, hi));
    const int xl = m.GSlmargin + std::max(0, MapXOffset(m, lo));
    const int y = m.GStmargin + m.GSheight - m.GYs[i][j];
    Line(TargetCanvas, xh, y, xl, y);
    Line(TargetCanvas, xh, y - c, xh, y + c);
    Line(TargetCanvas, xl, y - c, xl, y + c);
  }
}

void DrawYErrorBars(Canvas& TargetCanvas, double a, int i, FigureModel& m, bool grayScale) {
  if (m.Yerlow[i] <= 0) return;
  SetMappingLimits(m, i);
  SetBarPen(TargetCanvas, a, i, m, grayScale);
  const bool logarithmic = m.logarithm[YAxisOf(m, i)] == 1;
  const int c = StickLength(m) / 3;
  const int n = BarCount(m, i, m.Erylow[i], m.Eryhigh[i]);
  for (int j = 1; j <= n; ++j) {
    if (FigureModel::IsMissing(m.GX[i][j]) || FigureModel::IsMissing(m.GY[i][j])) continue;
    double lo = 0, hi = 0;
    if (!BarEnds(m.GY[i][j], m.Erylow[i][j], m.Eryhigh[i][j], logarithmic, lo, hi)) continue;
    const int yh = std::min(m.GSheight, MapYOffset(m, hi));
    const int yl = std::max(0, MapYOffset(m, lo));
    const int x = m.GSlmargin + m.GXs[i][j];
    const int rowHigh = m.GStmargin + m.GSheight - yh, rowLow = m.GStmargin + m.GSheight - yl;
    Line(TargetCanvas, x, rowHigh, x, rowLow);
    Line(TargetCanvas, x - c, rowHigh, x + c, rowHigh);
    Line(TargetCanvas, x - c, rowLow, x + c, rowLow);
  }
}
