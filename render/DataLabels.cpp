// Data label placement. Every label is checked against all earlier labels
// and all marks of its series, about n * n comparisons for n points.
#include "render/DataLabels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Int64 = std::int64_t;

// Non-positive and NaN inputs give 0; the ceiling is capped at 100000 so the int cast cannot
// overflow. For example, 2.3 gives 3.
int CeilClamped(double v) { return !(v > 0) ? 0 : static_cast<int>(std::min(std::ceil(v), 100000.0)); }

// The edges count as inside. The 64-bit sums keep left + width from overflowing.
bool Contains(Int64 left, Int64 top, Int64 width, Int64 height, double x, double y) {
  return x >= left && x <= left + width && y >= top && y <= top + height;
}

// Points that have a position: lists may be shorter than NumData while a
// file is being re-read.
int PositionedCount(const FigureModel& m, int i) {
  return std::min({m.NumData[i], m.GX[i].size(), m.GXs[i].size(), m.GYs[i].size()});
}

}  // namespace

bool CheckDataLabel(const FigureModel& m, int j, int lm, int i) {
  const Int64 L = m.DLleft[j], T = m.DLtop[j];
  const Int64 R = L + m.DLwidth[j], B = T + m.DLheight[j];
  // The bounds are summed in 64 bits, so a label or frame near the int limit cannot wrap around
  // into the frame.
  if (L < m.GSlmargin || R > Int64{m.GSlmargin} + m.GSwidth || T < m.GStmargin ||
      B > Int64{m.GStmargin} + m.GSheight)
    return false;

  const std::array<std::array<double, 2>, 5> probes{{{double(L), double(T)},
                                                     {double(R), double(T)},
                                                     {double(R), double(B)},
                                                     {double(L), double(B)},
                                                     {L + m.DLwidth[j] * 0.5, T + m.DLheight[j] * 0.5}}};
  // A label that found no place holds (0, 0) and was not written; unless
  // the frame itself reaches that corner it must not keep others away.
  const bool originInFrame = m.GSlmargin <= 0 && m.GStmargin <= 0;
  // Only labels 1 to j-1 are checked, so earlier points keep their places and later labels give
  // way to them.
  for (int e = 1; e < j; ++e) {
    if (!originInFrame && m.DLleft[e] == 0 && m.DLtop[e] == 0) continue;
    for (const auto& p : probes)
      if (Contains(m.DLleft[e], m.DLtop[e], m.DLwidth[e], m.DLheight[e], p[0], p[1])) return false;
  }

  const int n = PositionedCount(m, i);
  for (int k = 1; k <= n; ++k) {
    // A missing point has no mark and no position of its own.
    if (FigureModel::IsMissing(m.GX[i][k])) continue;
    const Int64 x = Int64{m.GSlmargin} + m.GXs[i][k];
    const Int64 y = Int64{m.GStmargin} + m.GSheight - m.GYs[i][k];
    // Each mark is treated as a square of half-size lm, edges included. This covers point j's own
    // mark too, so a label must clear the mark it belongs to. For example, lm = 3 at x = 100
    // blocks 97 to 103.
    if (x - lm <= R && L <= x + lm && y - lm <= B && T <= y + lm) return false;
  }
  return true;
}

void WriteDataLabels(Canvas& TargetCanvas, int Xm, int Ym, int lm, int i, int j, FigureModel& m) {
  static const std::string none;
  // A label list shorter than j gives empty text, which is still measured and placed.
  const std::string& S = j <= m.DataLabels[i].size() ? m.DataLabels[i][j] : none;
  // Grows each rectangle list so that index j can be written.
  for (auto* list : {&m.DLleft, &m.DLtop, &m.DLwidth, &m.DLheight}) list->ensure(j);
  const int w = TargetCanvas.TextWidth(S), h = TargetCanvas.TextHeight(S);
  m.DLwidth[j] = w;
  m.DLheight[j] = h;
  // The gap beyond the mark edge is a quarter of the text height: h = 16 gives 4.
  const int margin = h / 4;
  // For Xm = 100, lm = 3, margin 4 and w = 40: left = 53, right = 107, centre = 80.
  const int left = Xm - lm - margin - w, right = Xm + lm + margin, centre = Xm - w / 2;
  const int below = Ym + lm + margin, above = Ym - lm - h - margin, middle = Ym - h / 2,
            raised = Ym - lm - margin;
  const std::array<std::array<int, 2>, 8> places{{{centre, below},
                                                 {centre, above},
                                                 {left, middle},
                                                 {right, middle},
                                                 {right, below},
                                                 {right, raised},
                                                 {left, raised},
                                                 {left, below}}};
  // Places are tried in order: centred below, centred above, left, right, then the four corners.
  // The first place that passes wins.
  for (const auto& place : places) {
    m.DLleft[j] = place[0];
    m.DLtop[j] = place[1];
    if (CheckDataLabel(m, j, lm, i)) {
      TargetCanvas.TextOut(place[0], place[1], S);
      return;
    }
  }
  // With no place, (0, 0) marks the label as unwritten, and CheckDataLabel skips it for later
  // labels.
  m.DLleft[j] = 0;
  m.DLtop[j] = 0;
}

void DrawDataLabels(Canvas& TargetCanvas, const DataLabelSurface& s, int i, FigureModel& m) {
  if (m.MarkStyle[i] <= 0 || m.DLcol[i] <= 0) return;
  CanvasFont font = TargetCanvas.Font();
  font.name = s.fontName;
  font.charset = s.charset;
  // For example, DLsize 9 at zoom 1.5 gives ceil(13.5) = 14.
  font.size = CeilClamped(m.DLsize[i] * s.zoom);
  font.bold = font.italic = font.underline = false;
  font.orientation = 0;
  TargetCanvas.SetFont(font);
  // A clear brush writes the text without filling its background.
  TargetCanvas.SetBrush(TargetCanvas.BrushColor(), BrushStyle::Clear);
  const int lm = CeilClamped(s.a * m.MarkSize[i] * 0.5);
  const int n = PositionedCount(m, i);
  for (int j = 1; j <= n; ++j) {
    // GYs counts upward from the frame's bottom, so it is subtracted from the bottom edge to get a
    // canvas row.
    WriteDataLabels(TargetCanvas, m.GSlmargin + m.GXs[i][j], m.GStmargin + m.GSheight - m.GYs[i][j], lm, i, j, m);
  }
}
