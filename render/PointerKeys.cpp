// The keys of the figure (FormKeyDown, FormKeyUp), the auto-repeat of point
// stepping (Timer2Timer) and the arrow commands: the arrow selected for the
// keys moves, is deleted or passes the selection on; the shown point steps
// through its series; a legend or a point is deleted after a question.
#include <cmath>

#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/PointerEditing.h"

namespace {

// Each auto-repeat tick makes the step this much longer.
constexpr float StepGrowth = 1.2f;

}  // namespace

void PointerEditing::FormKeyDown(EditKey key) {
  if (m_.EditArrow == 1) {
    if (key != EditKey::Enter) return;
    DrawArrowNow(m_.NA, m_.BGcolor);
    OpenArrowDialog();
    DrawArrowNow(m_.NA, 0x000000);
    m_.EditArrow = 0;
    host_.SetHelpContext(FigureHelpContext);
    return;
  }
  if (m_.ShowValue == 1 && (key == EditKey::Left || key == EditKey::Right)) {
    StepKeyDown(key == EditKey::Left ? -1.0f : 1.0f);
    return;
  }
  // In a slide show the main menu is gone and Up and Down change slides.
  if (host_.SlideShowMode() && (key == EditKey::Up || key == EditKey::Down)) host_.AdvanceSlide(key == EditKey::Up ? -1 : 1);
}

void PointerEditing::FormKeyUp(EditKey key) {
  if (m_.EditArrow == 1) {
    switch (key) {
      case EditKey::Tab: FocusNextArrow(); break;
      case EditKey::Escape:
        m_.EditArrow = 0;
        host_.SetHelpContext(FigureHelpContext);
        break;
      case EditKey::Left: MoveSelectedArrow(-ArrowKeyStep, 0); break;
      case EditKey::Right: MoveSelectedArrow(ArrowKeyStep, 0); break;
      case EditKey::Up: MoveSelectedArrow(0, ArrowKeyStep); break;
      case EditKey::Down: MoveSelectedArrow(0, -ArrowKeyStep); break;
      case EditKey::Delete: DeleteSelectedArrow(); break;
      default: break;
    }
    return;
  }
  if (m_.ShowValue == 1) {
    if (key == EditKey::Left || key == EditKey::Right) {
      StepKeyUp(key == EditKey::Left ? -1.0f : 1.0f);
      return;
    }
    if (key == EditKey::Escape) {
      m_.ShowValue = 0;
      m_.Modified[m_.NumFigure] = 1;
      m_.MouseCount = 0;
      host_.RequestRedraw();
    }
  }
  if (key == EditKey::Escape) {
    if (host_.SlideShowMode()) {
      host_.LeaveSlideShow();
      return;
    }
    // A new arrow not placed yet is given up with the button.
    if (host_.NewArrowDown() && pendingArrow_ != 0 && pendingArrow_ == m_.NumArrow) {
      m_.ActiveArrow[pendingArrow_] = false;
      --m_.NumArrow;
    }
    pendingArrow_ = 0;
    host_.SetNewArrowDown(false);
  } else if (key == EditKey::Delete) {
    if (host_.SlideShowMode()) host_.ExitProgram();
    else DeleteLegendOrPoint();
  }
}

void PointerEditing::DeleteLegendOrPoint() {
  if (m_.target >= 6 && m_.target <= NL && !m_.Legend[m_.target].empty()) {
    if (ui_.Ask("Do you want to delete this legend?", "Quillplot", Buttons::YesNo, MessageKind::Confirmation) !=
        Answer::Yes)
      return;
    m_.Legend[m_.target].clear();
    // The slots close up: the number no longer names the deleted legend.
    m_.target = 0;
    m_.Modified[m_.NumFigure] = 1;
    host_.ListLegends();
    host_.RequestRedraw();
    return;
  }
  if (m_.SelectedDS > 0 &&
      ui_.Ask("Do you want to delete this data point?", "Quillplot", Buttons::YesNo, MessageKind::Confirmation) ==
          Answer::Yes)
    DeleteData();
}

// A fresh press starts at one point: only the ticks of a key held down make
// the step longer, never the presses before it. (The window hands on no
// keyboard repeats, so a held key comes here once.)
void PointerEditing::StepKeyDown(float direction) {
  m_.DSstep = direction;
  host_.StartStepTimer();
}

// The release takes the last step, then the speed is given up with the key.
void PointerEditing::StepKeyUp(float direction) {
  if (direction < 0 && m_.DSstep >= 0) m_.DSstep = -1;
  if (direction > 0 && m_.DSstep <= 0) m_.DSstep = 1;
  Timer2Timer();
  host_.StopStepTimer();
  m_.DSstep = 0;
}

// One step of the shown point; each step is 1.2 times the last, rounded up,
// so a held key speeds up. The ends of the series stop it.
void PointerEditing::Timer2Timer() {
  const int s = m_.SelectedDS;
  if (s < 1 || s > NDS) return;
  m_.SelectedDataNumber += static_cast<std::int32_t>(std::ceil(m_.DSstep));
  m_.DSstep = m_.DSstep * StepGrowth;
  if (m_.SelectedDataNumber < 1) {
    m_.SelectedDataNumber = 1;
    m_.DSstep = 0;
  }
  if (m_.SelectedDataNumber > m_.NumData[s]) {
    m_.SelectedDataNumber = m_.NumData[s];
    m_.DSstep = 0;
  }
  m_.ShowValue = 1;
  m_.Modified[m_.NumFigure] = 1;
  host_.RequestRedraw();
}

void PointerEditing::FocusNextArrow() {
  ++m_.NA;
  Canvas& c = host_.BeginFeedback();
  DrawArrowIn(c, m_.NA - 1, 0x000000);
  if (m_.NA > m_.NumArrow) m_.NA = 1;
  DrawArrowIn(c, m_.NA, SelectedArrowColor);
  host_.EndFeedback();
}

void PointerEditing::MoveSelectedArrow(float dx, float dy) {
  const int k = m_.NA;
  if (k < 1 || k > m_.NumArrow) return;
  Canvas& c = host_.BeginFeedback();
  DrawArrowIn(c, k, m_.BGcolor);
  m_.ArrowStart[k][1] += dx;
  m_.ArrowDestination[k][1] += dx;
  m_.ArrowStart[k][2] += dy;
  m_.ArrowDestination[k][2] += dy;
  DrawArrowIn(c, k, 0x000000);
  host_.EndFeedback();
  m_.Modified[m_.NumFigure] = 1;
}

void PointerEditing::DeleteSelectedArrow() {
  const int k = m_.NA;
  if (k < 1 || k > m_.NumArrow) return;
  DrawArrowNow(k, m_.BGcolor);
  DeleteArrowSlot(m_, k);
  m_.Modified[m_.NumFigure] = 1;
  if (m_.NumArrow > 0) FocusNextArrow();
}

void PointerEditing::GraphImageDblClick() {
  if (host_.SlideShowMode()) host_.AdvanceSlide(1);
}

// ---- Arrow commands ----

namespace {

// A new arrow: solid, 0.2 mm wide, a filled head of 3 mm sides at 12°.
void NewArrowSlot(FigureModel& m, int k) {
  m.ActiveArrow[k] = true;
  m.ALstyle[k] = 1;
  m.AHangle[k] = 12;
  m.ALwidth[k] = 0.2f;
  m.AHlength[k] = 3.0f;
  m.AHpaint[k] = 1;
  m.DrawBothHead[k] = false;
  m.ArrowStart[k] = {};
  m.ArrowDestination[k] = {};
  m.P1[k] = {};
  m.P2[k] = {};
}

}  // namespace

void PointerEditing::tbNewArrowClick() {
  // The button is down already for an arrow not placed yet: that one is drawn.
  if (pendingArrow_ != 0 && pendingArrow_ == m_.NumArrow) {
    host_.SetNewArrowDown(true);
    return;
  }
  if (m_.NumArrow >= MaxUserArrows) {
    // Left down, the button would place the last arrow's start again.
    host_.SetNewArrowDown(false);
    ui_.Tell(msg_[19]);
    return;
  }
  ++m_.NumArrow;
  m_.NA = m_.NumArrow;
  NewArrowSlot(m_, m_.NA);
  pendingArrow_ = m_.NA;
  host_.SetNewArrowDown(true);
}

void PointerEditing::mmDrawNewArrowClick() {
  if (m_.NumArrow >= MaxUserArrows) {
    ui_.Tell(msg_[19]);
    return;
  }
  host_.SetNewArrowDown(true);
  ++m_.NumArrow;
  m_.NA = m_.NumArrow;
  NewArrowSlot(m_, m_.NA);
  const ArrowDialogResult result = dialogs_.ShowArrowDialog(m_.NA);
  if (!result.accepted) {
    m_.ActiveArrow[m_.NA] = false;
    --m_.NumArrow;
    pendingArrow_ = 0;
    host_.SetNewArrowDown(false);
    return;
  }
  m_.ActiveArrow[m_.NA] = true;
  m_.Modified[m_.NumFigure] = 1;
  if (result.useMouse) {
    pendingArrow_ = m_.NA;
    return;
  }
  pendingArrow_ = 0;
  host_.SetNewArrowDown(false);
  host_.RequestRedraw();
}

void PointerEditing::mmEdit_or_DeleteClick() {
  // Without arrows there is nothing the keys could select.
  if (m_.NumArrow < 1) return;
  m_.EditArrow = 1;
  m_.NA = 1;
  DrawArrowNow(1, SelectedArrowColor);
  host_.SetHelpContext(ArrowEditHelpContext);
}
