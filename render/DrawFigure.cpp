#include "render/DrawFigure.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "Components/Marks.h"
#include "maths/IntegralTool.h"
#include "maths/Interpolation.h"
#include "model/FitTargets.h"
#include "model/UserQuestions.h"
#include "render/Arrows.h"
#include "render/ContourStep.h"
#include "render/DataLabels.h"
#include "render/ErrorBars.h"
#include "render/IntegralRegion.h"
#include "render/Geometry.h"
#include "render/Legends.h"
#include "render/SeriesLines.h"

namespace {

constexpr std::int32_t CrossHairColor = 0xC0C0C0;
constexpr std::int32_t DefaultBrushColor = 0x808000;

bool IsLog(const FigureModel& m, int k) { return m.logarithm[k] == 1; }

// Frame-relative offset of v on axis k, rounded up; NaN when the axis
// cannot place it (empty range, or not positive on a logarithmic axis).
double CrossHairOffset(const FigureModel& m, int k, double v, int extent) {
  double lo = m.Gmin[k], hi = m.Gmax[k];
  if (IsLog(m, k)) {
    if (!(v > 0 && lo > 0 && hi > 0)) return std::numeric_limits<double>::quiet_NaN();
    v = std::log10(v);
    lo = std::log10(lo);
    hi = std::log10(hi);
  }
  if (hi == lo) return std::numeric_limits<double>::quiet_NaN();
  return std::ceil((v - lo) * extent / (hi - lo));
}

// The series' data file without its folder, then ": " and its time stamp
// without the seconds; the time is left out when the file is not there.
std::string FileStampText(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string text = (slash == std::string::npos ? path : path.substr(slash + 1)) + ": ";
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(path, ec);
  if (ec) return text;
  const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      stamp - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
  const std::time_t t = std::chrono::system_clock::to_time_t(system);
  std::tm local{};
  if (!localtime_r(&t, &local)) return text;
  char buf[64];
  const std::size_t n = std::strftime(buf, sizeof buf, "%x %X", &local);
  std::string when(buf, n);
  if (when.size() >= 3) when.resize(when.size() - 3);
  return text + when;
}

void DrawSeriesMarks(FigureModel& m, Canvas& c, double a, int i, const DrawContext& context) {
  if (m.MarkStyle[i] != 0) PlotSeriesMarks(c, a, i, m, context.grayScale);
}

}  // namespace

std::string GeneralText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15G", v);
  std::string text = buf;
  const std::size_t e = text.find('E');
  if (e == std::string::npos) return text;
  std::size_t digits = e + 1;
  if (text[digits] == '+') text.erase(digits, 1);
  else if (text[digits] == '-') ++digits;
  while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  return text;
}

void DrawBackgroundPicture(const FigureModel& m, Canvas& TargetCanvas, double mag) {
  const RasterImage& picture = !m.BMP.empty() ? m.BMP : m.JPG;
  if (picture.empty()) return;
  const std::int32_t cx = m.GSlmargin + m.GSwidth / 2 + TruncPixels(m.BIxshift * mag);
  const std::int32_t cy = m.GStmargin + m.GSheight / 2 + TruncPixels(m.BIyshift * mag);
  const float halfWidth = static_cast<float>(m.BIwidth) * 0.5f;
  const float halfHeight = static_cast<float>(m.BIheight) * 0.5f;
  const std::int32_t hw = TruncPixels(halfWidth * mag);
  const std::int32_t hh = TruncPixels(halfHeight * mag);
  TargetCanvas.StretchDraw(cx - hw, cy - hh, cx + hw, cy + hh, picture);
}

bool NeedsPointPositions(const FigureModel& m, int i) {
  return m.MarkStyle[i] != 0 || m.Xerlow[i] > 0 || m.Yerlow[i] > 0 || !m.Scatter;
}

void SetPointPositions(FigureModel& m, int i) {
  SetMappingLimits(m, i);
  const int kx = XAxisOf(m, i), ky = YAxisOf(m, i);
  const bool logX = IsLog(m, kx), logY = IsLog(m, ky);
  const int n = std::min({m.NumData[i], m.GX[i].size(), m.GY[i].size()});
  m.GXs[i].ensure(n);
  m.GYs[i].ensure(n);
  const double xRange = m.GXmax - m.GXmin, yRange = m.GYmax - m.GYmin;
  for (int j = 1; j <= n; ++j) {
    double x = m.GX[i][j], y = m.GY[i][j];
    if (FigureModel::IsMissing(x)) continue;
    if ((logX && x <= 0) || (logY && y <= 0)) {
      m.GXs[i][j] = TruncPixels(2.0 * m.GSwidth);
      m.GYs[i][j] = TruncPixels(2.0 * m.GSheight);
      continue;
    }
    if (logX) x = std::log10(x);
    if (logY) y = std::log10(y);
    // An empty axis range would divide by zero: such points lie nowhere.
    m.GXs[i][j] = xRange != 0 ? TruncPixels(m.GSwidth * (x - m.GXmin) / xRange) : TruncPixels(2.0 * m.GSwidth);
    m.GYs[i][j] = yRange != 0 ? TruncPixels(m.GSheight * (y - m.GYmin) / yRange) : TruncPixels(2.0 * m.GSheight);
  }
}

bool DrawSelectedPoint(FigureModel& m, Canvas& TargetCanvas, std::array<std::string, 3>& status) {
  if (m.ShowValue != 1 || m.Fig != m.NumFigure || m.SelectedDS == 0) return false;
  const int s = m.SelectedDS, n = m.SelectedDataNumber;
  // A selection left over from a series that has since shrunk names no point.
  if (s < 1 || s > m.NumDataSeries || n < 1 || n > std::min({m.NumData[s], m.GX[s].size(), m.GY[s].size()}))
    return false;
  const double x = m.GX[s][n], y = m.GY[s][n];
  if (FigureModel::IsMissing(x)) return false;
  TargetCanvas.SetPen(CrossHairColor, 1, TargetCanvas.GetPenStyle());
  const double px = CrossHairOffset(m, XAxisOf(m, s), x, m.GSwidth);
  if (std::isfinite(px)) {
    // Summed before the clamp to pixels: a value far off the axis would
    // otherwise push the margin past the largest int.
    const int lx = TruncPixels(m.GSlmargin + px);
    TargetCanvas.MoveTo(lx, m.GStmargin);
    TargetCanvas.LineTo(lx, m.GStmargin + m.GSheight);
  }
  const double py = CrossHairOffset(m, YAxisOf(m, s), y, m.GSheight);
  if (std::isfinite(py)) {
    const int ly = TruncPixels(static_cast<double>(m.GStmargin) + m.GSheight - py);
    TargetCanvas.MoveTo(m.GSlmargin, ly);
    TargetCanvas.LineTo(m.GSlmargin + m.GSwidth, ly);
  }
  status[0] = "x = " + GeneralText(x);
  status[1] = "y = " + GeneralText(y);
  const bool labelled = n <= m.DataLabels[s].size() && !m.DataLabels[s][n].empty();
  status[2] = labelled ? m.DataLabels[s][n] : FileStampText(m.DataSeries[s]);
  m.Modified[m.NumFigure] = 0;
  return true;
}

namespace {

// The spline curves and the renderer made ready for a pass on `TargetCanvas`.
void PreparePass(FigureModel& m, Canvas& TargetCanvas, DrawContext& context) {
  // The last map draws on the last pass's canvas, which may be gone by now.
  context.Map.reset();
  // Fitted curves are drawn, hit and read against their targets' axes,
  // whatever changed those since the curves were last computed.
  FollowFitTargets(m);

  // Spline curves: rebuilt at the end of the series list. A contour series
  // has no spline (its dialog offers none), so in contour mode the flag is
  // ignored: the curves of earlier passes are dropped instead of being drawn
  // as maps of their own, and scatter mode builds them again.
  if (m.Scatter) {
    SetSplineCurves(m, context.ui, context.msg);
  } else {
    m.NumDataSeries = static_cast<std::int8_t>(std::clamp<int>(m.StoredSeriesCount(), 0, NDS));
    m.NumSplineCurve = 0;
  }

  context.hyperText.TargetCanvas = &TargetCanvas;
  context.hyperText.Printing = !context.onScreenImage;
  context.hyperText.MagPrint = m.magp;
}

AxisSurface PassSurface(const FigureModel& m, Canvas& TargetCanvas, double a, DrawContext& context) {
  return AxisSurface{TargetCanvas, a, ZoomRelative(m, a, context.onScreenImage), context.onScreenImage,
                     context.lang, &context.hyperText};
}

// The legends are measured first, so their boxes (and the figure extent)
// are known before anything is drawn.
AxisActivity MeasureLegends(FigureModel& m, const LegendSurface& legends, DrawContext& context) {
  // The axis menu items follow the series: the titles of the axes no series
  // uses are neither written nor measured, and those axes show no numerals.
  const AxisActivity active = ActiveAxes(m, context.activeAxes);
  context.textContext.AxisMenuEnabled = active;
  m.AllowWrite = false;
  WriteLegend(m, legends, 1, m.NumLegend);
  m.AllowWrite = true;
  return active;
}

}  // namespace

void LayOutFigure(FigureModel& m, Canvas& TargetCanvas, double a, DrawContext& context) {
  PreparePass(m, TargetCanvas, context);
  const AxisSurface surface = PassSurface(m, TargetCanvas, a, context);
  MeasureLegends(m, LegendSurface{surface, context.textContext, context.styleLine}, context);
  context.hyperText.TargetCanvas = nullptr;
}

PassSummary DrawFigure(FigureModel& m, Canvas& TargetCanvas, double a, DrawContext& context) {
  PassSummary summary;
  PreparePass(m, TargetCanvas, context);
  const AxisSurface surface = PassSurface(m, TargetCanvas, a, context);
  const LegendSurface legends{surface, context.textContext, context.styleLine};
  const ArrowSurface arrows{TargetCanvas, context.styleLine, a, context.onScreenImage};
  const AxisActivity active = MeasureLegends(m, legends, context);

  // Under auto refresh the old frame interior is wiped first, with the
  // frame values the previous pass left.
  if (context.autoRefresh && context.onScreenImage) {
    TargetCanvas.SetPen(m.BGcolor, 1, PenStyle::Solid);
    TargetCanvas.SetBrush(m.BGcolor, BrushStyle::Solid);
    TargetCanvas.FillRect(m.GSlmargin, m.GStmargin, m.GSlmargin + m.GSwidth + 2, m.GStmargin + m.GSheight + 2);
  }

  const double mag = m.a0 > 0 ? a / m.a0 : 1.0;
  SetPassGeometry(m, a);

  TargetCanvas.SetBrush(DefaultBrushColor, BrushStyle::Solid);
  TargetCanvas.SetPen(TargetCanvas.PenColor(), TargetCanvas.PenWidth(), PenStyle::Solid);
  summary.sizeWindowToFigure = m.Executed;
  m.Executed = false;

  DrawBackgroundPicture(m, TargetCanvas, mag);

  const MarkupWriter write = HyperTextWriter(context.hyperText, m, context.textContext, a);
  // In the mathematics style this writes the O, x and y labels only.
  DrawNumerals(m, surface, active, write);
  DrawStripes(m, TargetCanvas);

  for (int i = 1; i <= m.NumDataSeries; ++i)
    if (NeedsPointPositions(m, i)) SetPointPositions(m, i);

  for (int i = 1; i <= m.NumDataSeries; ++i)
    if (m.Xerlow[i] > 0) DrawXErrorBars(TargetCanvas, a, i, m, context.grayScale);
  for (int i = 1; i <= m.NumDataSeries; ++i)
    if (m.Yerlow[i] > 0) DrawYErrorBars(TargetCanvas, a, i, m, context.grayScale);

  CalculateIntegralAfterLoad(m, context.ui);

  const SeriesLineOptions lineOptions{context.onScreenImage, context.grayScale, context.onScreenImage};
  for (int i = 1; i <= m.NumDataSeries; ++i) {
    SetMappingLimits(m, i);
    // Under the series' own line and marks, whether or not it has a line.
    PaintIntegratedRegion(TargetCanvas, m, i, context.grayScale);
    const bool splined = m.Scatter && m.Spline[i];
    if (m.LineStyle[i] == 0 || splined) {
      if (!splined) DrawSeriesMarks(m, TargetCanvas, a, i, context);
      continue;
    }
    const SeriesLineResult line = DrawSeriesLine(TargetCanvas, context.styleLine, a, i, m, lineOptions);
    if (line.outcome == SeriesLineOutcome::SeriesLeftOut) {
      context.ui.Tell(line.message);
      summary.dropRedraws = true;
      continue;
    }
    if (line.outcome == SeriesLineOutcome::PassEnded) {
      context.ui.Tell(line.message);
      summary.completed = false;
      // Hit-testing between passes works in screen pixels, however the pass ended.
      ResetScreenGeometry(m);
      return summary;
    }
    DrawSeriesMarks(m, TargetCanvas, a, i, context);
  }

  // Marks of splined series lie on top of every line, their own curve included.
  if (m.Scatter) {
    for (int i = 1; i <= m.NumDataSeries; ++i)
      if (m.Spline[i]) DrawSeriesMarks(m, TargetCanvas, a, i, context);
  } else {
    summary.showMesh = DrawContourMaps(m, TargetCanvas, context);
  }

  DrawFrame(m, surface);
  DrawTicks(m, surface);
  if (m.For_Math) DrawMathAxisArrows(m, arrows);

  const DataLabelSurface labels{a, surface.zoom, context.interfaceFontName, context.lang != 0 ? context.lang : 1};
  for (int i = 1; i <= m.NumDataSeries; ++i)
    if (m.MarkStyle[i] > 0 && m.DLcol[i] > 0) DrawDataLabels(TargetCanvas, labels, i, m);

  DrawLegends(m, legends);

  m.MouseUpEnabled = 1;
  summary.crossHairDrawn = DrawSelectedPoint(m, TargetCanvas, summary.status);

  for (int k = 1; k <= m.NumArrow; ++k) DrawArrow(m, arrows, k, 0x000000);

  ResetScreenGeometry(m);
  return summary;
}
