// The plain lines of the axes: stripes, the frame, ticks and grid lines,
// and the axis arrows of the mathematics style.
#include <algorithm>
#include <cmath>

#include "render/Axes.h"

namespace {


int Ceil(double v) { return static_cast<int>(std::ceil(v)); }

// Black on white, white on navy; a frame of no width is drawn silver.
std::int32_t FrameColor(const FigureModel& m, int width) {
  if (width == 0) return 0xC0C0C0;
  return m.BGcolor == 0xFFFFFF ? 0x000000 : 0xFFFFFF;
}

void Segment(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// Where the ticks of one division start and how they point: along the
// division (x axes run rightward, y axes downward) at `edge` across it,
// pointing by `inward` (+1 or -1).
struct Side {
  int k;
  bool horizontal;  // an x axis
  int edge;
  int inward;
};

struct TickPens {
  std::int32_t color;
  int width;
};

void Tick(Canvas& c, const Side& side, int along, int from, int length) {
  if (side.horizontal)
    Segment(c, along, from, along, side.edge + side.inward * length);
  else
    Segment(c, from, along, side.edge + side.inward * length, along);
}

void MinorTicks(const FigureModel& m, Canvas& c, const Side& side, const TickPens& pens, int i) {
  const int k = side.k;
  const int n = AxisDivisions(m, k);
  const int span = side.horizontal ? m.GSwidth : m.GSheight;
  const int half = StickLength(m) / 2;
  // The left axis's minor ticks reach one pixel further, as they always have.
  const int length = k == AxisYl ? half + 1 : half;
  if (m.logarithm[k] != 1 && m.Gminordivision[k] >= 2) {
    const int base = side.horizontal ? DivisionX(m, k, i) : DivisionY(m, k, i);
    for (int j = 1; j < m.Gminordivision[k]; ++j)
      Tick(c, side, base + Ceil(static_cast<double>(j) * span / (n * m.Gminordivision[k])), side.edge, length);
  } else if (m.logarithm[k] == 1 && m.Gminordivision[k] == -1) {
    c.SetPen(pens.color, 1, PenStyle::Solid);
    for (int j = 2; j <= 9; ++j) {
      const int offset = Ceil(std::log10(j) * span / n);
      // y decades count upward from their lower division line.
      const int at = side.horizontal ? DivisionX(m, k, i) + offset : DivisionY(m, k, i + 1) - offset;
      Tick(c, side, at, side.edge, length);
    }
    c.SetPen(pens.color, pens.width, PenStyle::Solid);
  }
}

void SideTicks(const FigureModel& m, Canvas& c, const Side& side, const TickPens& pens) {
  const int k = side.k;
  const bool primary = k == AxisXb || k == AxisYl;
  const bool grid = m.GridLine[primary ? k : k - 1] == 1;
  const int stick = StickLength(m);
  for (int i = 0; i < AxisDivisions(m, k); ++i) {
    const int at = side.horizontal ? DivisionX(m, k, i) : DivisionY(m, k, i);
    if (i > 0 && grid && primary) {
      c.SetPen(pens.color, 1, PenStyle::Dot);
      c.SetBrush(m.BGcolor, c.GetBrushStyle());
      if (side.horizontal)
        Segment(c, at, m.GStmargin + m.GSheight, at, m.GStmargin);
      else
        Segment(c, m.GSlmargin, at, m.GSlmargin + m.GSwidth, at);
    } else if (i > 0 && !grid) {
      c.SetPen(pens.color, pens.width, PenStyle::Solid);
      // The top axis's major ticks start one pixel inside the frame line.
      const int from = k == AxisXt ? side.edge + 1 : side.edge;
      Tick(c, side, at, from, stick);
    }
    c.SetPen(pens.color, pens.width, PenStyle::Solid);
    MinorTicks(m, c, side, pens, i);
  }
}

}  // namespace

void DrawStripes(const FigureModel& m, Canvas& c) {
  if (m.StripeColor == m.BGcolor || m.StripeColor == 0xFFFFFF) return;
  c.SetPen(m.StripeColor, c.PenWidth(), c.GetPenStyle());
  c.SetBrush(m.StripeColor, BrushStyle::Solid);
  const int n = AxisDivisions(m, AxisYl);
  const double h = static_cast<double>(m.GSheight) / n;
  for (int j = n - 2; j >= 0; j -= 2)
    c.Rectangle(m.GSlmargin, Ceil((j + 1) * h) + m.GStmargin, m.GSlmargin + m.GSwidth, Ceil(j * h) + m.GStmargin);
}

void DrawFrame(const FigureModel& m, const AxisSurface& s) {
  Canvas& c = s.canvas;
  const int width = m.For_Math ? 0 : Ceil(s.a * m.FLine_Width);
  c.SetPen(FrameColor(m, width), width, PenStyle::Solid);
  c.SetBrush(c.BrushColor(), BrushStyle::Clear);
  // The silver stand-in frame helps placing things on screen and stays off paper.
  if (width > 0 || s.screen)
    c.Rectangle(m.GSlmargin, m.GStmargin, m.GSlmargin + m.GSwidth + 2, m.GStmargin + m.GSheight + 2);
  c.SetBrush(c.BrushColor(), BrushStyle::Solid);
}

void DrawTicks(const FigureModel& m, const AxisSurface& s) {
  if (m.For_Math) return;
  const TickPens pens{FrameColor(m, Ceil(s.a * m.FLine_Width)), static_cast<int>(std::trunc(s.a * m.FLine_Width))};
  const int left = m.GSlmargin, top = m.GStmargin;
  const int right = m.GSlmargin + m.GSwidth, bottom = m.GStmargin + m.GSheight;
  const Side sides[] = {{AxisXb, true, bottom, -1}, {AxisXt, true, top, +1},
                        {AxisYl, false, left, +1}, {AxisYr, false, right, -1}};
  for (const Side& side : sides) SideTicks(m, s.canvas, side, pens);
}

void SetMathAxisArrows(FigureModel& m) {
  const double xRange = m.Gmax[AxisXb] - m.Gmin[AxisXb];
  const double yRange = m.Gmax[AxisYl] - m.Gmin[AxisYl];
  const float fx = xRange != 0 ? static_cast<float>(-m.Gmin[AxisXb] / xRange) : 0.0f;
  const float fy = yRange != 0 ? static_cast<float>(-m.Gmin[AxisYl] / yRange) : 0.0f;
  m.ArrowStart[21] = {0, 0, fy};
  m.ArrowDestination[21] = {0, 1, fy};
  m.ArrowStart[22] = {0, fx, 0};
  m.ArrowDestination[22] = {0, fx, 1};
  for (int slot : {21, 22}) {
    m.ALstyle[slot] = 1;
    m.AHangle[slot] = 12;
    m.AHlength[slot] = static_cast<float>(std::ceil(m.Gwidth / 25.0));
    m.ALwidth[slot] = 0.4f;
    m.DrawBothHead[slot] = false;
    m.AHpaint[slot] = 1;
    m.ActiveArrow[slot] = true;
  }
}
