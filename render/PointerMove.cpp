// The pointer moving over the figure (GraphImageMouseMove): the cursor, the
// frame resize, rubber bands of arrows, the hover over an arrow shaft, the
// moves of the frame and of boxes, the coordinate read-outs and measuring.
#include <cmath>
#include <cstdlib>

#include "canvas/Canvas.h"
#include "canvas/Pixels.h"
#include "render/ContourStep.h"
#include "render/DrawFigure.h"
#include "render/Geometry.h"
#include "render/PointerEditing.h"

namespace {

// The resize cursor shows this close to the frame's bottom-right corner.
constexpr int CornerReach = 10;
constexpr int FirstMathArrowSlot = 20, LastArrowSlot = MaxNA + 2;

bool IsLog(const FigureModel& m, int k) { return m.logarithm[k] == 1; }

// The value on axis k at fraction t of the way from `from` to `to`
// (the axis limits in drawing order), on the log scale where the axis is.
double AxisValue(const FigureModel& m, int k, double from, double to, double t) {
  if (IsLog(m, k)) return std::pow(10.0, std::log10(from) + (std::log10(to) - std::log10(from)) * t);
  return from + (to - from) * t;
}

// Position of v between lo and hi as a fraction, on the log scale where asked.
double AxisFraction(double v, double lo, double hi, bool log) {
  if (log) {
    v = std::log10(v);
    lo = std::log10(lo);
    hi = std::log10(hi);
  }
  return (v - lo) / (hi - lo);
}

}  // namespace

void PointerEditing::GraphImageMouseMove(const PointerEvent& e) {
  const bool corner = std::abs(e.x - (m_.GSlmargin + m_.GSwidth)) < CornerReach &&
                      std::abs(e.y - (m_.GStmargin + m_.GSheight)) < CornerReach;
  host_.SetCursor(corner ? CursorShape::SizeNWSE : CursorShape::Default);

  if (m_.ResizingFrame) {
    Canvas& c = host_.BeginFeedback();
    FrameOutline(c, m_.BGcolor);
    // The frame keeps at least a millimetre each way: an empty frame has no scale.
    const int least = std::max(1, CeilPixels(m_.asc));
    m_.GSwidth = std::max(e.x - m_.GSlmargin, least);
    m_.GSheight = std::max(e.y - m_.GStmargin, least);
    if (m_.asc > 0) {
      // Millimetres whose drawn frame ends at the pointer, not those of a
      // frame as wide as the outline: beside right-axis numerals the drawn
      // frame is narrower than its millimetres.
      m_.Gwidth = FrameWidthMm(m_, m_.GSwidth, m_.asc);
      m_.Gheight = FrameHeightMm(m_.GSheight, m_.asc);
    }
    FrameOutline(c, FrameOutlineColor);
    host_.EndFeedback();
    m_.target = 0;
    host_.SetStatus(1, "Height = " + std::to_string(m_.Gheight) + "mm, Width = " + std::to_string(m_.Gwidth) + "mm");
    m_.Modified[m_.NumFigure] = 1;
  }

  const bool arrowSlot = m_.NA >= 1 && m_.NA <= LastArrowSlot;
  if ((host_.NewArrowDown() || m_.MoveArrow == 2) && e.left) {
    if (arrowSlot) RubberBand(m_.P1[m_.NA], m_.P2old, {e.x, e.y});
    return;
  }
  if (m_.MoveArrow == 1 && e.left) {
    if (arrowSlot) RubberBand(m_.P2[m_.NA], m_.P1old, {e.x, e.y});
    return;
  }

  if ((m_.NumArrow > 0 || m_.For_Math) && !e.left && !host_.NewArrowDown() && HoverShaft(e)) return;

  if (m_.MoveArrow == 3 && e.left) {
    if (!arrowSlot) return;
    Canvas& c = host_.BeginFeedback();
    Line(c, m_.P1old, m_.P2old, m_.BGcolor);
    const int dx = e.x - m_.P0.X, dy = e.y - m_.P0.Y;
    m_.P1old = {m_.P1[m_.NA].X + dx, m_.P1[m_.NA].Y + dy};
    m_.P2old = {m_.P2[m_.NA].X + dx, m_.P2[m_.NA].Y + dy};
    Line(c, m_.P1old, m_.P2old, RubberBandColor);
    host_.EndFeedback();
    return;
  }

  ShowCoordinates(e);
  if (m_.target != 0 && e.left) {
    Canvas& c = host_.BeginFeedback();
    DragFrameOrBox(e, c);
    host_.EndFeedback();
  }
  if (e.ShiftLeftOnly() || e.CtrlLeftOnly()) {
    RubberBand(m_.P0, m_.P1old, e.ShiftLeftOnly() ? Point{m_.P0.X, e.y} : Point{e.x, m_.P0.Y});
    ShowDifference(e);
  }
}

// The first arrow whose shaft passes under the pointer can be taken whole.
bool PointerEditing::HoverShaft(const PointerEvent& e) {
  for (int k = 1; k <= LastArrowSlot; ++k) {
    const bool tested = k <= m_.NumArrow || (m_.For_Math && k >= FirstMathArrowSlot);
    if (!tested) continue;
    if (OverShaft({e.x, e.y}, m_.P1[k], m_.P2[k])) {
      m_.NA = static_cast<std::int8_t>(k);
      m_.MoveArrow = 3;
      host_.SetCursor(CursorShape::SizeAll);
      return true;
    }
    m_.MoveArrow = 0;
  }
  return false;
}

// Read-outs are for the figure drawn last while no point is shown, and
// inside its frame; outside it the x and y panels are cleared. The edge
// lines count as inside: pointed at, they read the axis limits.
bool PointerEditing::ReadOutAt(const PointerEvent& e) {
  if (m_.Fig != m_.NumFigure || m_.ShowValue == 1) return false;
  const bool onFrame = e.x >= m_.GSlmargin && e.x <= m_.GSlmargin + m_.GSwidth && e.y >= m_.GStmargin &&
                       e.y <= m_.GStmargin + m_.GSheight;
  if (onFrame) return true;
  host_.SetStatus(2, "");
  host_.SetStatus(3, "");
  return false;
}

// x on the Xb axis and y on the Yl axis under the pointer, and in contour
// mode the map's value there.
void PointerEditing::ShowCoordinates(const PointerEvent& e) {
  if (!ReadOutAt(e)) return;
  const double tx = static_cast<double>(e.x - m_.GSlmargin) / m_.GSwidth;
  const double ty = static_cast<double>(e.y - m_.GStmargin) / m_.GSheight;
  const double x = AxisValue(m_, AxisXb, m_.Gmin[AxisXb], m_.Gmax[AxisXb], tx);
  const double y = AxisValue(m_, AxisYl, m_.Gmax[AxisYl], m_.Gmin[AxisYl], ty);
  host_.SetStatus(2, "x = " + ReadOutText(x));
  host_.SetStatus(3, "y = " + ReadOutText(y));
  if (m_.Scatter) return;
  // The map is asked at the pixel the read-out values fall on.
  const double fx = AxisFraction(x, m_.Gmin[AxisXb], m_.Gmax[AxisXb], IsLog(m_, AxisXb));
  const double fy = AxisFraction(y, m_.Gmin[AxisYl], m_.Gmax[AxisYl], IsLog(m_, AxisYl));
  const double px = std::floor(m_.GSwidth * fx);
  const double py = m_.GSheight - std::floor(m_.GSheight * fy);
  const std::optional<double> v = SurfaceOf(context_.Map.get())(px, py);
  host_.SetStatus(4, v && std::isfinite(*v) ? "v = " + ReadOutText(*v, 3) : "");
}

void PointerEditing::DragFrameOrBox(const PointerEvent& e, Canvas& c) {
  if (m_.target == -1) {
    FrameOutline(c, m_.BGcolor);
    m_.GSlmargin = e.x - (m_.xs - m_.GSlmargin_ini);
    m_.GStmargin = e.y - (m_.ys - m_.GStmargin_ini);
    if (m_.asc > 0) {
      m_.Glmargin = TruncPixels(m_.GSlmargin / m_.asc);
      m_.Gtmargin = TruncPixels(m_.GStmargin / m_.asc);
    }
    FrameOutline(c, FrameOutlineColor);
  } else if (m_.target >= 1 && m_.target <= NL) {
    const int k = m_.target;
    BoxOutline(c, k, m_.BGcolor);
    m_.lblLeft[k] = e.x - (m_.xs - m_.lblLeft_ini);
    m_.lblTop[k] = e.y - (m_.ys - m_.lblTop_ini);
    BoxOutline(c, k, RubberBandColor);
  }
  m_.Modified[m_.NumFigure] = 1;
}

// The distance measured from the press: vertical on Yl, or with Ctrl
// horizontal on Xb; a ratio on a logarithmic axis.
void PointerEditing::ShowDifference(const PointerEvent& e) {
  if (!ReadOutAt(e)) return;
  if (!e.ctrl) {
    const double t = static_cast<double>(e.y - m_.P0.Y) / m_.GSheight;
    const double lo = m_.Gmin[AxisYl], hi = m_.Gmax[AxisYl];
    if (IsLog(m_, AxisYl))
      host_.SetStatus(3, "y/y0 = " + ReadOutText(std::pow(10.0, (std::log10(lo) - std::log10(hi)) * t)));
    else
      host_.SetStatus(3, "y - y0 = " + ReadOutText((lo - hi) * t));
  } else {
    const double t = static_cast<double>(e.x - m_.P0.X) / m_.GSwidth;
    const double lo = m_.Gmin[AxisXb], hi = m_.Gmax[AxisXb];
    if (IsLog(m_, AxisXb))
      host_.SetStatus(2, "x/x0 =" + ReadOutText(std::pow(10.0, (std::log10(hi) - std::log10(lo)) * t)));
    else
      host_.SetStatus(2, "x - x0 = " + ReadOutText((hi - lo) * t));
  }
}
