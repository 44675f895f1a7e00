// The figure view's mouse and keys, the stepping timer and the arrow
// commands, bound to the figure editor below the windows.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <optional>

#include "model/FigureDocuments.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "ui/DialogQuestions.h"
#include "ui/FigureView.h"
#include "ui/MainWindow.h"
#include "ui/PointerWindowHost.h"
#include "ui/WindowEditorDialogs.h"

namespace {

// The event's millisecond timestamp is divided by this, so PointerEvent.time is in days. For
// example, 43200000 ms gives 0.5.
constexpr double MillisecondsPerDay = 86400000.0;

// toPoint rounds the position to whole pixels. buttons() holds the buttons down at the time of the
// event, so on a release the released button is no longer set.
PointerEvent ToPointerEvent(const QMouseEvent* event) {
  PointerEvent e;
  const QPoint p = event->position().toPoint();
  e.x = p.x();
  e.y = p.y();
  const Qt::KeyboardModifiers mods = event->modifiers();
  e.shift = mods.testFlag(Qt::ShiftModifier);
  e.ctrl = mods.testFlag(Qt::ControlModifier);
  e.alt = mods.testFlag(Qt::AltModifier);
  const Qt::MouseButtons buttons = event->buttons();
  e.left = buttons.testFlag(Qt::LeftButton);
  e.right = buttons.testFlag(Qt::RightButton);
  e.middle = buttons.testFlag(Qt::MiddleButton);
  e.time = static_cast<double>(event->timestamp()) / MillisecondsPerDay;
  return e;
}

// Return and the keypad's Enter both give Enter; every key not listed gives Other.
EditKey ToEditKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return EditKey::Enter;
    case Qt::Key_Tab: return EditKey::Tab;
    case Qt::Key_Escape: return EditKey::Escape;
    case Qt::Key_Left: return EditKey::Left;
    case Qt::Key_Right: return EditKey::Right;
    case Qt::Key_Up: return EditKey::Up;
    case Qt::Key_Down: return EditKey::Down;
    case Qt::Key_Delete: return EditKey::Delete;
    default: return EditKey::Other;
  }
}

// The figure's keys are taken; the others go on to the window. A held key
// steps by the timer, not by the keyboard's repeats, which are dropped.
std::optional<EditKey> FigureKey(QKeyEvent* event) {
  const EditKey key = ToEditKey(event->key());
  if (key == EditKey::Other) {
    // An ignored key event goes on to the parent widget, so the window's own shortcuts still see
    // it.
    event->ignore();
    return std::nullopt;
  }
  event->accept();
  // The repeat is accepted before it is dropped, so it does not reach the window either.
  if (event->isAutoRepeat()) return std::nullopt;
  return key;
}

}  // namespace

// ---- The window as host ----

PointerWindowHost::~PointerWindowHost() = default;

void PointerWindowHost::RequestRedraw() { w_.RequestRedraw(); }
// Stops timer 1, cancelling a firing that is still pending.
void PointerWindowHost::StopRedraw() { w_.Timer(1)->stop(); }
void PointerWindowHost::SetStatus(int panel, const std::string& text) {
  w_.SetStatusText(panel, QString::fromStdString(text));
}

// cursor_ holds the last shape set, so a repeated call with the same shape leaves the view alone.
void PointerWindowHost::SetCursor(CursorShape shape) {
  if (shape == cursor_) return;
  cursor_ = shape;
  switch (shape) {
    case CursorShape::SizeNWSE: w_.View()->setCursor(Qt::SizeFDiagCursor); break;
    case CursorShape::SizeAll: w_.View()->setCursor(Qt::SizeAllCursor); break;
    case CursorShape::Default: w_.View()->unsetCursor(); break;
  }
}

// Timer 2 fires every 200 ms until it is stopped.
void PointerWindowHost::StartStepTimer() { w_.Timer(2)->start(); }
void PointerWindowHost::StopStepTimer() { w_.Timer(2)->stop(); }

// Nested calls share one painter on the view's image, and only the outermost call opens it. Each
// BeginFeedback needs a matching EndFeedback, and the returned canvas stays valid until the
// outermost one.
Canvas& PointerWindowHost::BeginFeedback() {
  if (depth_++ == 0) {
    painter_.emplace(&w_.View()->Image());
    painter_->setRenderHint(QPainter::Antialiasing, false);
    canvas_ = std::make_unique<QtCanvas>(*painter_, ScreenPixelsPerInch);
  }
  return *canvas_;
}

void PointerWindowHost::EndFeedback() {
  // An EndFeedback at depth 0 does nothing. At the outermost level, the canvas is released before
  // the painter it draws through, and then the view repaints from the image.
  if (depth_ == 0 || --depth_ > 0) return;
  canvas_.reset();
  painter_.reset();
  w_.View()->update();
}

void PointerWindowHost::MakeFigureCurrent(int k) { w_.Documents().MakeFigureCurrent(k); }
// Reads the tool button's check state; BuildToolBar makes this action.
bool PointerWindowHost::NewArrowDown() const { return w_.Action(QStringLiteral("tbNewArrow"))->isChecked(); }
void PointerWindowHost::SetNewArrowDown(bool down) { w_.Action(QStringLiteral("tbNewArrow"))->setChecked(down); }
bool PointerWindowHost::AutoRefresh() const { return w_.Documents().AutoRefresh(); }
void PointerWindowHost::ClearCanvas() { w_.SetBGcolor(); }

void PointerWindowHost::ListLegends() {
  // CompactLegends runs on the model before the window lists the legends.
  CompactLegends(w_.Model());
  w_.ListLegends();
}

void PointerWindowHost::SetHelpContext(int context) { w_.SetHelpContext(context); }
bool PointerWindowHost::SlideShowMode() const { return w_.Documents().SlideShowMode(); }
void PointerWindowHost::ExitProgram() { w_.mmExitClick(); }
// The show's own window-wide keys usually take these first; the figure's keys
// reach here when they did not (the figure view had the keys to itself).
void PointerWindowHost::AdvanceSlide(int step) { w_.AdvanceSlide(step); }
void PointerWindowHost::LeaveSlideShow() {
  // mmSlideShowClick is called only while slides are presenting.
  if (w_.Slides().Presenting()) w_.mmSlideShowClick();
}

// ---- The window's handlers ----

void TMain::BuildPointerEditing() {
  // The dialogs and the host are built first, because PointerEditing is constructed with
  // references to them.
  editorDialogs_ = std::make_unique<WindowEditorDialogs>(*this);
  pointerHost_ = std::make_unique<PointerWindowHost>(*this);
  pointer_ = std::make_unique<PointerEditing>(*m_, *context_, *pointerHost_, *editorDialogs_, *questions_, msg_);
  connect(GraphImage_, &FigureView::MouseDown, this, &TMain::GraphImageMouseDown);
  connect(GraphImage_, &FigureView::MouseMove, this, &TMain::GraphImageMouseMove);
  connect(GraphImage_, &FigureView::MouseUp, this, &TMain::GraphImageMouseUp);
  connect(GraphImage_, &FigureView::DoubleClick, this, [this] { pointer_->GraphImageDblClick(); });
  connect(GraphImage_, &FigureView::KeyDown, this, &TMain::FormKeyDown);
  connect(GraphImage_, &FigureView::KeyUp, this, &TMain::FormKeyUp);
  // Timer 2 is connected here, next to the editor it steps.
  connect(Timer2_, &QTimer::timeout, this, &TMain::Timer2Timer);
  const struct {
    const char* name;
    void (PointerEditing::*command)();
  } commands[] = {{"tbNewArrow", &PointerEditing::tbNewArrowClick},
                  {"mmDrawNewArrow", &PointerEditing::mmDrawNewArrowClick},
                  {"mmEdit_or_Delete", &PointerEditing::mmEdit_or_DeleteClick}};
  // These three actions were disabled by Register for lack of a member handler. Each one is
  // enabled and bound to an editor command through a pointer to member.
  for (const auto& c : commands) {
    QAction* action = Action(QString::fromLatin1(c.name));
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, [this, command = c.command] { ((*pointer_).*command)(); });
  }
  BindEditorDialogCommands();
}

void TMain::GraphImageMouseDown(QMouseEvent* event) {
  // The right button opens the pop-up menu; only the left one edits.
  if (event->button() != Qt::LeftButton) return;
  pointer_->GraphImageMouseDown(ToPointerEvent(event));
}

void TMain::GraphImageMouseMove(QMouseEvent* event) { pointer_->GraphImageMouseMove(ToPointerEvent(event)); }

void TMain::GraphImageMouseUp(QMouseEvent* event) {
  // Only a left-button release reaches the editor, matching GraphImageMouseDown.
  if (event->button() != Qt::LeftButton) return;
  pointer_->GraphImageMouseUp(ToPointerEvent(event));
}

void TMain::FormKeyDown(QKeyEvent* event) {
  // FigureKey gives nothing for keys the figure does not use and for auto-repeats, so only first
  // presses reach the editor.
  if (const std::optional<EditKey> key = FigureKey(event)) pointer_->FormKeyDown(*key);
}

void TMain::FormKeyUp(QKeyEvent* event) {
  if (const std::optional<EditKey> key = FigureKey(event)) pointer_->FormKeyUp(*key);
}

// The editor does the stepping on each 200 ms tick of timer 2.
void TMain::Timer2Timer() { pointer_->Timer2Timer(); }
