#include "render/ContourStep.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "render/Axes.h"
#include "render/Geometry.h"

namespace {

constexpr std::int32_t MeshColor = 0x00FFFF;

// The pass's position lists may be shorter than NumData when a series was
// cut short; only points with all their entries count.
int UsablePoints(const FigureModel& m, int i) {
  return std::min({m.NumData[i], m.GX[i].size(), m.GY[i].size(), m.GZ[i].size(), m.GXs[i].size(),
                   m.GYs[i].size()});
}

// A point that has no place on a logarithmic axis sits outside the frame
// only as a marker; as a node it would drag the mesh there.
bool HasPlace(const FigureModel& m, int i, int j, bool logX, bool logY) {
  const double x = m.GX[i][j], y = m.GY[i][j];
  if (FigureModel::IsMissing(x) || FigureModel::IsMissing(y)) return false;
  return !(logX && x <= 0) && !(logY && y <= 0);
}

// Picture pixels per device pixel on a page: the longer side of the nodes'
// extent kept at or below MaxPageShadingSide.
int PageShadingStep(double extent) {
  if (!(extent > MaxPageShadingSide)) return 1;
  return static_cast<int>(std::ceil(extent / MaxPageShadingSide));
}

}  // namespace

std::optional<PenStyle> ContourPenStyle(int lineStyle) {
  switch (lineStyle) {
    case 1: return PenStyle::Solid;
    case 2: return PenStyle::Dash;
    case 3: return PenStyle::Dot;
    case 4: return PenStyle::DashDot;
    case 5: return PenStyle::DashDotDot;
    default: return std::nullopt;
  }
}

bool LogarithmicGrading(const FigureModel& m, int i) { return m.Zdivision[i] < 0; }

double GradedValue(const FigureModel& m, int i, double z) {
  if (!LogarithmicGrading(m, i)) return z;
  return z > 0 ? std::log10(z) : -3.0;
}

void DrawContourMap(FigureModel& m, Canvas& TargetCanvas, int i, DrawContext& context) {
  context.Map = std::make_unique<TContourMap>();
  TContourMap& map = *context.Map;
  map.TargetCanvas = &TargetCanvas;
  map.Left = m.GSlmargin;
  map.Top = m.GStmargin;

  SetMappingLimits(m, i);
  const int kx = XAxisOf(m, i), ky = YAxisOf(m, i);
  const bool logX = m.logarithm[kx] == 1, logY = m.logarithm[ky] == 1;
  context.MapFrame = {m.GSwidth, m.GSheight, m.GXmin, m.GXmax, m.GYmin, m.GYmax, logX, logY};

  double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
  const int n = UsablePoints(m, i);
  for (int j = 1; j <= n; ++j) {
    const double z = m.GZ[i][j];
    if (FigureModel::IsMissing(z) || !HasPlace(m, i, j, logX, logY)) continue;
    const double px = m.GXs[i][j];
    const double py = static_cast<double>(m.GSheight) - m.GYs[i][j];
    map.AddNode(px, py, GradedValue(m, i, z));
    left = std::min(left, px);
    right = std::max(right, px);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
  }
  map.GenerateMesh();

  // The map, shading and contour lines, is cut at the frame as series lines
  // are: nodes beyond the axis range would otherwise paint over the numerals
  // and the page around the frame. The frame line, drawn afterwards, covers
  // the edge. The sums saturate at the int range, where the frame itself
  // does at extreme zoom.
  map.Clip = {map.Left, map.Top, TruncPixels(map.Left + m.GSwidth + 1.0), TruncPixels(map.Top + m.GSheight + 1.0)};
  // A page is a vector file or a printer: a full-resolution picture of a
  // large map would only make it big, not sharper in print.
  if (!context.onScreenImage && map.NumNode() > 0) {
    const double width = std::min(right, m.GSwidth + 1.0) - std::max(left, 0.0);
    const double height = std::min(bottom, m.GSheight + 1.0) - std::max(top, 0.0);
    map.ShadingPixelStep = PageShadingStep(std::max(width, height));
  }

  const double Max = GradedValue(m, i, m.Zmax[i]);
  const double Min = GradedValue(m, i, m.Zmin[i]);
  if (m.MarkColor[i] != m.BGcolor)
    map.DrawShadingMap(m.MarkColor[i], static_cast<float>(Max), static_cast<float>(Min));

  if (const std::optional<PenStyle> style = ContourPenStyle(m.LineStyle[i]))
    TargetCanvas.SetPen(TargetCanvas.PenColor(), TargetCanvas.PenWidth(), *style);
  // No divisions, or a range that gives no downward step, means no levels:
  // the shading alone shows the map.
  const int divisions = LogarithmicGrading(m, i) ? -m.Zdivision[i] : m.Zdivision[i];
  if (divisions == 0) return;
  const double Step = (Max - Min) / divisions;
  if (!(Step > 0) || !std::isfinite(Step)) return;
  map.DrawContour(m.LineColor[i], static_cast<float>(Max), static_cast<float>(Min), static_cast<float>(Step), 1);
}

bool DrawContourMaps(FigureModel& m, Canvas& TargetCanvas, DrawContext& context) {
  bool drawn = false;
  for (int i = 1; i <= m.NumDataSeries; ++i) {
    DrawContourMap(m, TargetCanvas, i, context);
    drawn = true;
  }
  return drawn;
}

void DrawMesh(DrawContext& context) {
  if (!context.Map || !context.Map->TargetCanvas) return;
  context.Map->DrawElement(MeshColor);
}

SurfaceValueAt SurfaceOf(TContourMap* map) {
  return [map](double px, double py) -> std::optional<double> {
    if (!map) return std::nullopt;
    const int t = map->NearestTriangle(px, py);
    if (t == 0) return std::nullopt;
    return map->EstimatedValue(px, py, t);
  };
}

void ConnectSurface(IntegralCalculation& calc, DrawContext& context) {
  calc.SurfaceValue = SurfaceOf(context.Map.get());
  calc.Frame = context.MapFrame;
}
