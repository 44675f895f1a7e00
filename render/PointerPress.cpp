// A press on the figure (GraphImageMouseDown): in this order a new arrow's
// start, an arrow end, a whole-arrow move or a measurement, a frame edge or
// the resize corner, a title or legend box, a data point, another figure.
#include <cmath>

#include "canvas/Canvas.h"
#include "render/PointerEditing.h"

namespace {

// A press grabs an arrow end closer than this, in pixels.
constexpr double ArrowEndReach = 5.0;
// A frame edge is hit within this many pixels of its line (strict).
constexpr int EdgeReach = 5;

bool NearEnd(const PointerEvent& e, Point p) {
  return std::hypot(static_cast<double>(e.x - p.X), static_cast<double>(e.y - p.Y)) < ArrowEndReach;
}

}  // namespace

void PointerEditing::GraphImageMouseDown(const PointerEvent& e) {
  // What an earlier press hit is not what this one hits.
  m_.DS = 0;

  // A new arrow from the tool button starts here; nothing else is grabbed,
  // so an arrow end nearby cannot take the new arrow's place.
  if (host_.NewArrowDown() && m_.NA >= 1 && m_.NA <= MaxUserArrows) {
    m_.ArrowStart[m_.NA] = PixelToFraction(m_, e.x, e.y);
    m_.P1[m_.NA] = {e.x, e.y};
    m_.P2old = {e.x, e.y};
    m_.MoveArrow = 0;
    pendingArrow_ = 0;
    return;
  }

  if (PressArrowEnd(e)) return;

  if (m_.MoveArrow == 3 || e.shift || (e.ctrl && e.left)) {
    m_.P0 = m_.P1old = m_.P2old = {e.x, e.y};
    // Measuring moves nothing: a frame or box grabbed by an earlier press
    // must not follow the pointer now.
    if (m_.MoveArrow != 3) m_.target = 0;
    return;
  }

  m_.xs = e.x;
  m_.ys = e.y;
  m_.target = 0;
  {
    Canvas& c = host_.BeginFeedback();
    PressFrameEdges(e, c);
    if (host_.Cursor() == CursorShape::SizeNWSE) m_.ResizingFrame = true;
    PressBox(e, c);
    host_.EndFeedback();
  }
  if (m_.target == 0 && InsideFrame(e.x, e.y) && m_.StoredSeriesCount() > 0) {
    PressDataPoint(e);
    if (m_.DS != 0) return;
  }
  PressOtherFigure(e);
}

// Either end of any arrow within reach: that end follows the pointer until
// the release, and the arrow is erased meanwhile.
bool PointerEditing::PressArrowEnd(const PointerEvent& e) {
  for (int k = 1; k <= m_.NumArrow; ++k) {
    if (m_.MoveArrow != 3) m_.MoveArrow = 0;
    const int end = NearEnd(e, m_.P1[k]) ? 1 : NearEnd(e, m_.P2[k]) ? 2 : 0;
    if (end == 0) continue;
    m_.NA = static_cast<std::int8_t>(k);
    m_.MoveArrow = static_cast<std::int8_t>(end);
    // The first rubber band erases the shaft, which is already gone.
    m_.P1old = m_.P1[k];
    m_.P2old = m_.P2[k];
    DrawArrowNow(k, m_.BGcolor);
    return true;
  }
  return false;
}

void PointerEditing::PressFrameEdges(const PointerEvent& e, Canvas& c) {
  const int left = m_.GSlmargin, top = m_.GStmargin;
  const int right = left + m_.GSwidth, bottom = top + m_.GSheight;
  const bool alongX = e.x > left && e.x < right;
  const bool alongY = e.y > top && e.y < bottom;
  auto near = [](int v, int line) { return v > line - EdgeReach && v < line + EdgeReach; };
  const struct {
    bool hit;
    int axis;
  } edges[] = {{alongX && near(e.y, bottom), 2},
               {alongX && near(e.y, top), 3},
               {alongY && near(e.x, left), 4},
               {alongY && near(e.x, right), 5}};
  for (const auto& edge : edges) {
    if (!edge.hit) continue;
    PrepareMoveFrame(c);
    m_.targetAxis = edge.axis;
  }
}

// The figure is wiped and the frame shown as a dashed outline while it moves.
void PointerEditing::PrepareMoveFrame(Canvas& c) {
  m_.GSlmargin_ini = m_.GSlmargin;
  m_.GStmargin_ini = m_.GStmargin;
  m_.target = -1;
  if (m_.Fig >= 0 && m_.Fig < MaxOpenFigures) {
    c.SetPen(m_.BGcolor, 1, PenStyle::Solid);
    c.SetBrush(m_.BGcolor, BrushStyle::Solid);
    const int f = m_.Fig;
    c.FillRect(m_.GTlmargin[f], m_.GTtmargin[f], m_.GTlmargin[f] + m_.GTwidth[f], m_.GTtmargin[f] + m_.GTheight[f]);
  }
  c.SetPen(FrameOutlineColor, 1, PenStyle::Dash);
  c.SetBrush(m_.BGcolor, BrushStyle::Clear);
  c.Rectangle(m_.GSlmargin, m_.GStmargin, m_.GSlmargin + m_.GSwidth, m_.GStmargin + m_.GSheight);
  c.SetPen(FrameOutlineColor, 1, PenStyle::Solid);
}

// The first box that holds the press wins, also over a frame edge under it.
void PointerEditing::PressBox(const PointerEvent& e, Canvas& c) {
  for (int k = 1; k <= m_.NumLegend && k <= NL; ++k) {
    const bool inside = m_.lblLeft[k] < e.x && e.x < m_.lblLeft[k] + m_.lblWidth[k] && m_.lblTop[k] < e.y &&
                        e.y < m_.lblTop[k] + m_.lblHeight[k];
    if (!inside) continue;
    m_.lblLeft_ini = m_.lblLeft[k];
    m_.lblTop_ini = m_.lblTop[k];
    m_.target = k;
    BoxOutline(c, k, RubberBandColor);
    c.SetBrush(c.BrushColor(), BrushStyle::Solid);
    c.SetPen(FrameOutlineColor, c.PenWidth(), c.GetPenStyle());
    return;
  }
}

void PointerEditing::PressDataPoint(const PointerEvent& e) {
  const PointRef hit = points_.Find(m_, e.x, e.y);
  if (hit.series == 0) return;
  if (m_.SelectedDS == hit.series && m_.SelectedDataNumber == hit.point) ++m_.MouseCount;
  else m_.MouseCount = 0;
  m_.DS = static_cast<std::int8_t>(hit.series);
  m_.SelectedDS = static_cast<std::int8_t>(hit.series);
  m_.SelectedDataNumber = hit.point;
}

// A press into another open figure makes it the one being edited.
void PointerEditing::PressOtherFigure(const PointerEvent& e) {
  for (int k = 0; k < m_.NumFigure && k < MaxOpenFigures; ++k) {
    const bool inside = e.x > m_.GTlmargin[k] && e.x < m_.GTlmargin[k] + m_.GTwidth[k] && e.y > m_.GTtmargin[k] &&
                        e.y < m_.GTtmargin[k] + m_.GTheight[k];
    if (!inside) continue;
    host_.MakeFigureCurrent(k);
    host_.RequestRedraw();
    return;
  }
}
