/*
 * Shades the area a definite integral covers. It runs only when series i is the one drawn for the
 * integrated target. The region's points are mapped to pixels and closed down to the row of value
 * 0 at both ends. The polygon is then filled with the pen and brush saved and restored around it.
 */
#include "render/IntegralRegion.h"

#include <cmath>
#include <vector>

#include "Components/ColorHelpers.h"
#include "maths/IntegralTool.h"
#include "maths/Interpolation.h"
#include "render/Axes.h"

void PaintIntegratedRegion(Canvas& canvas, const FigureModel& m, int i, bool grayScale) {
  const int target = m.Target_of_integral;
  // Every series of the figure passes through here; only the one drawn for the target (its spline
  // curve when splined) goes on.
  if (!m.Scatter || target < 1 || target > m.NumDataSeries || SplineCurveOrSeries(m, target) != i) return;
  const auto region = FindIntegratedRegion(m, target, m.Int_ax, m.Int_bx);
  if (!region || region->x.size() < 2) return;

  const bool logX = m.logarithm[XAxisOf(m, i)] == 1, logY = m.logarithm[YAxisOf(m, i)] == 1;
  const int zeroRow = m.GStmargin + m.GSheight - MapYOffset(m, 0.0);
  const std::size_t n = region->x.size();
  std::vector<PixelPoint> polygon;
  polygon.reserve(n + 2);
  for (std::size_t q = 0; q < n; ++q) {
    const double x = region->x[q], y = region->y[q];
    // One point a logarithmic axis cannot hold drops the whole polygon, rather than painting it
    // with that point left out.
    if ((logX && !(x > 0)) || (logY && !(y > 0))) return;
    const PixelPoint p{m.GSlmargin + MapXOffset(m, logX ? std::log10(x) : x),
                       m.GStmargin + m.GSheight - MapYOffset(m, logY ? std::log10(y) : y)};
    // The first and last points are joined straight down to zeroRow, closing the polygon along
    // value 0, so n points give n + 2 corners.
    if (q == 0) polygon.push_back({p.x, zeroRow});
    polygon.push_back(p);
    if (q + 1 == n) polygon.push_back({p.x, zeroRow});
  }

  const std::int32_t penColor = canvas.PenColor(), brushColor = canvas.BrushColor();
  const int penWidth = canvas.PenWidth();
  const PenStyle penStyle = canvas.GetPenStyle();
  const BrushStyle brushStyle = canvas.GetBrushStyle();
  const std::int32_t shade = GetLighterColor(m.LineColor[i], 0.5f, grayScale);
  canvas.SetBrush(shade, BrushStyle::Solid);
  canvas.SetPen(shade, 1, PenStyle::Solid);
  canvas.Polygon(polygon);
  canvas.SetPen(penColor, penWidth, penStyle);
  canvas.SetBrush(brushColor, brushStyle);
}
