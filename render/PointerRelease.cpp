// The release of the pointer (GraphImageMouseUp): an arrow placed, reshaped
// or moved; a data point shown or its dialog opened; a click or double-click
// on the frame, a title or a legend; or the end of a frame or box move.
#include <cstdlib>

#include "canvas/Canvas.h"
#include "render/DrawFigure.h"
#include "render/Geometry.h"
#include "render/Legends.h"
#include "render/PointerEditing.h"

namespace {

constexpr int MathXArrowSlot = 21;
constexpr int FirstReservedArrowSlot = 20;

}  // namespace

void PointerEditing::GraphImageMouseUp(const PointerEvent& e) {
  m_.ResizingFrame = false;
  if (ReleaseArrow(e)) return;

  m_.EditArrow = 0;
  m_.ShowValue = 0;
  m_.DSstep = 0;
  if (m_.MouseUpEnabled == 0) return;

  if (m_.DS != 0) {
    if (m_.MouseCount != 0) {
      // The selected point pressed again: its series' dialog.
      m_.MouseCount = 0;
      dialogs_.EditDataSeries(m_.DS);
      return;
    }
    m_.ShowValue = 1;
    m_.Modified[m_.NumFigure] = 1;
    host_.RequestRedraw();
  }

  if (std::abs(e.x - m_.xs) < 2 && std::abs(e.y - m_.ys) < 2) {
    ReleaseClick(IsDoubleClick(e.time));
    NoteClick(e.time);
    return;
  }
  if (m_.target < 1) {
    if (host_.AutoRefresh()) host_.ClearCanvas();
    host_.RequestRedraw();
    return;
  }
  DropBox();
}

// True when the release ended an arrow action and nothing else is done.
bool PointerEditing::ReleaseArrow(const PointerEvent& e) {
  const bool slot = m_.NA >= 1 && m_.NA <= MaxNA + 2;
  // A new arrow's head, or an end of an arrow, is placed where the pointer is.
  const int end = host_.NewArrowDown() || m_.MoveArrow == 2 ? 2 : m_.MoveArrow == 1 ? 1 : 0;
  if (end != 0) {
    host_.SetNewArrowDown(false);
    m_.MoveArrow = 0;
    if (slot) DropArrowEnd(end, e);
    pendingArrow_ = 0;
    m_.EditArrow = 0;
    host_.RequestRedraw();
    return true;
  }
  if (m_.MoveArrow != 3 && m_.EditArrow != 1) return false;
  if (!slot) {
    m_.MoveArrow = 0;
    return false;
  }
  if (!IsDoubleClick(e.time)) {
    if (m_.MoveArrow != 3) return false;
    // The whole arrow moved (or clicked): it is now selected for the keys.
    Canvas& c = host_.BeginFeedback();
    DrawArrowIn(c, m_.NA, m_.BGcolor);
    Line(c, m_.P1old, m_.P2old, m_.BGcolor);
    const int dx = e.x - m_.P0.X, dy = e.y - m_.P0.Y;
    Point& p1 = m_.P1[m_.NA];
    Point& p2 = m_.P2[m_.NA];
    // A click only selects: the stored ends stay as they are, since pixels
    // turned back into fractions would round them (0.2 of 500 px is pixel
    // 101, which reads back as 0.202), and the first release of every
    // double-click that opens the arrow's dialog is such a click.
    if (dx != 0 || dy != 0) {
      p1 = {p1.X + dx, p1.Y + dy};
      p2 = {p2.X + dx, p2.Y + dy};
      m_.ArrowStart[m_.NA] = PixelToFraction(m_, p1.X, p1.Y);
      m_.ArrowDestination[m_.NA] = PixelToFraction(m_, p2.X, p2.Y);
      m_.Modified[m_.NumFigure] = 1;
    }
    m_.MoveArrow = 0;
    m_.EditArrow = 1;
    DrawArrowIn(c, m_.NA, SelectedArrowColor);
    host_.EndFeedback();
    NoteClick(e.time);
    return true;
  }
  // A double-click on an arrow: its dialog, or the axis dialog for the
  // axis arrows of the mathematics style.
  if (m_.NA < FirstReservedArrowSlot) {
    DrawArrowNow(m_.NA, m_.BGcolor);
    host_.StopRedraw();
    OpenArrowDialog();
    DrawArrowNow(m_.NA, 0x000000);
    m_.MoveArrow = 0;
  } else if (m_.NA == MathXArrowSlot) {
    dialogs_.EditAxis(AxisXb, true);
  } else {
    dialogs_.EditAxis(AxisYl, true);
  }
  return false;
}

// End 1 (the start) or 2 (the head) of arrow NA dropped at the release.
void PointerEditing::DropArrowEnd(int end, const PointerEvent& e) {
  const int k = m_.NA;
  (end == 1 ? m_.ArrowStart[k] : m_.ArrowDestination[k]) = PixelToFraction(m_, e.x, e.y);
  (end == 1 ? m_.P1[k] : m_.P2[k]) = {e.x, e.y};
  Canvas& c = host_.BeginFeedback();
  Line(c, end == 1 ? m_.P2[k] : m_.P1[k], end == 1 ? m_.P1old : m_.P2old, m_.BGcolor);
  host_.EndFeedback();
  m_.Modified[m_.NumFigure] = 1;
}

void PointerEditing::OpenArrowDialog() {
  if (dialogs_.ShowArrowDialog(m_.NA).accepted) {
    m_.Modified[m_.NumFigure] = 1;
    host_.RequestRedraw();
  }
}

void PointerEditing::ReleaseClick(bool doubleClick) {
  const int t = m_.target;
  if (t == -1) {
    if (doubleClick) {
      host_.StopRedraw();
      m_.NewDS = 0;
      dialogs_.EditAxis(m_.targetAxis - 1, true);
      m_.targetAxis = 1;
    }
    // The press wiped the figure for the move: it is drawn again, whatever
    // the dialog's answer.
    host_.RequestRedraw();
  } else if (t == 0) {
    m_.Modified[m_.NumFigure] = 1;
    m_.MouseCount = 0;
    host_.RequestRedraw();
  } else if (!doubleClick) {
    return;
  } else if (t == 1) {
    dialogs_.EditFrame(true);
  } else if (t <= 5) {
    m_.NewDS = 0;
    dialogs_.EditAxis(t - 1, true);
  } else if (t <= m_.NumLegend) {
    dialogs_.EditLegend(t);
  }
}

// A box was dropped: its shifts change by the distance from where the
// layout puts it now to where it was dropped, so the next drawing puts it
// there, whatever its margin, indicator or turn.
void PointerEditing::DropBox() {
  const int k = m_.target;
  if (k > NL) return;
  m_.lblLeft_ini = m_.lblLeft[k];
  m_.lblTop_ini = m_.lblTop[k];
  {
    Canvas& c = host_.BeginFeedback();
    c.SetBrush(m_.BGcolor, BrushStyle::Solid);
    CanvasFont font = c.Font();
    font.color = m_.BGcolor;
    c.SetFont(font);
    THyperText& text = context_.hyperText;
    Canvas* previous = text.TargetCanvas;
    text.TargetCanvas = &c;
    const AxisSurface surface{c, m_.asc, ZoomRelative(m_, m_.asc, true), true, context_.lang, &text};
    const bool allowWrite = m_.AllowWrite;
    m_.AllowWrite = false;
    // The screen frame between passes is the one the pass lays out on.
    WriteLegend(m_, {surface, context_.textContext, context_.styleLine}, k, k);
    m_.AllowWrite = allowWrite;
    text.TargetCanvas = previous;
    c.SetPen(m_.BGcolor, c.PenWidth(), c.GetPenStyle());
    font.color = m_.BGcolor == 0xFFFFFF ? 0x000000 : 0xFFFFFF;
    c.SetFont(font);
    host_.EndFeedback();
  }
  if (m_.asc > 0) {
    m_.LegendXshift[k] += static_cast<float>((m_.lblLeft_ini - m_.lblLeft[k]) / m_.asc);
    m_.LegendYshift[k] += static_cast<float>((m_.lblTop_ini - m_.lblTop[k]) / m_.asc);
  }
  m_.Modified[m_.NumFigure] = 1;
  host_.RequestRedraw();
}
