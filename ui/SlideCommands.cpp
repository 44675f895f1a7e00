// The main window's slide-show commands: opening and editing a program,
// entering and leaving the full-screen show, and stepping through it by
// keys, the pop-up menu and double-clicks.
#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "model/FigureDocuments.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "ui/DialogPlacement.h"
#include "ui/DialogQuestions.h"
#include "ui/FigureView.h"
#include "ui/MainWindow.h"
#include "ui/SlideProgram.h"

namespace {

// Room left around a window on the screen for the frame a window manager
// draws around it.
constexpr int kFrameAllowance = 60;

// Passes the events of one kind to a function; the event goes on as usual
// unless the function says it took it.
class EventHook : public QObject {
 public:
  EventHook(QObject* parent, QEvent::Type type, std::function<bool()> act)
      : QObject(parent), type_(type), act_(std::move(act)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == type_ && act_()) return true;
    return QObject::eventFilter(watched, event);
  }

 private:
  QEvent::Type type_;
  std::function<bool()> act_;
};

}  // namespace

void TMain::BuildSlideKeys() {
  // While the show runs: Esc leaves it, Delete ends the program, Up and Down
  // step. They are window-wide keys that exist only then, so outside the
  // show the same keys keep their editing meanings.
  struct SlideKey {
    const char* name;
    Qt::Key key;
    std::function<void()> act;
  };
  const SlideKey keys[] = {{"slideLeave", Qt::Key_Escape, [this] { mmSlideShowClick(); }},
                           {"slideClose", Qt::Key_Delete, [this] { mmExitClick(); }},
                           {"slidePrevious", Qt::Key_Up, [this] { AdvanceSlide(-1); }},
                           {"slideNext", Qt::Key_Down, [this] { AdvanceSlide(1); }}};
  for (const SlideKey& k : keys) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(k.name));
    action->setShortcut(QKeySequence(k.key));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(false);
    addAction(action);
    connect(action, &QAction::triggered, this, k.act);
    actions_[action->objectName()] = action;
  }
  // A double-click on the figure shows the next slide.
  GraphImage_->installEventFilter(new EventHook(GraphImage_, QEvent::MouseButtonDblClick, [this] {
    if (!slides_->Presenting()) return false;
    AdvanceSlide(1);
    return true;
  }));
  // The full-screen image follows the window.
  ScrollBox_->installEventFilter(new EventHook(ScrollBox_, QEvent::Resize, [this] {
    if (slides_->Presenting()) {
      ChangePanel();
      RequestRedraw();
    }
    return false;
  }));
}

void TMain::ShowPresentation(bool on) {
  Action(QStringLiteral("puSlideShow"))->setChecked(on);
  Action(QStringLiteral("mmSlideShow"))->setChecked(on);
  for (const char* name : {"slideLeave", "slideClose", "slidePrevious", "slideNext"})
    Action(QString::fromLatin1(name))->setEnabled(on);
  menuBar()->setVisible(!on);
  ToolBar_->setVisible(!on);
  statusBar()->setVisible(!on);
  const Qt::ScrollBarPolicy bars = on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  ScrollBox_->setHorizontalScrollBarPolicy(bars);
  ScrollBox_->setVerticalScrollBarPolicy(bars);
  Action(QStringLiteral("puRetreat"))->setVisible(on);
  Action(QStringLiteral("puSlideList"))->setVisible(on);
  // The window's own place and state are kept, not read back from the
  // window system, which without a window manager forgets full screen.
  if (on && !presentationShown_) {
    presentationShown_ = true;
    wasMaximized_ = isMaximized();
    // A show that starts with the program has no window to go back to:
    // it leaves into one of the stored size (below).
    windowedFrame_ = QRect();
    if (windowedShown_) {
      const QRect normal = isMaximized() ? normalGeometry() : geometry();
      const QRect frame = frameGeometry();
      windowedFrame_ = QRect(normal.topLeft() - (geometry().topLeft() - frame.topLeft()), normal.size());
    }
    showFullScreen();
    // Without a window manager nobody else makes the window cover the
    // screen; one that does has done so by then.
    QTimer::singleShot(300, this, [this] {
      const QScreen* s = screen();
      if (presentationShown_ && s != nullptr && geometry() != s->geometry()) setGeometry(s->geometry());
    });
  } else if (!on && presentationShown_) {
    presentationShown_ = false;
    if (wasMaximized_) {
      showMaximized();
    } else {
      showNormal();
      PlaceWindowed();
    }
  }
  RecentFilesChanged();
  ChangePanel();
  RequestRedraw();
  GraphImage_->setFocus();
}

void TMain::PlaceWindowed() {
  const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  const QRect available = s != nullptr ? s->availableGeometry() : QRect();
  // The window it was before the show, or one of the size the settings
  // keep, centred; in both cases whole on the screen, its title bar too.
  QSize size = windowedFrame_.isValid() ? windowedFrame_.size() : QSize(settings_.Width, settings_.Height);
  if (available.isValid()) size = size.boundedTo(available.size() - QSize(kFrameAllowance, kFrameAllowance));
  size = size.expandedTo(QSize(200, 150));
  resize(size);
  windowedShown_ = true;
  const QRect over = windowedFrame_.isValid() ? QRect(windowedFrame_.topLeft(), size) : available;
  // move() places the window with its frame.
  move(DialogPlacement::CentredOver(size, over, available));
}

void TMain::mmSlideShowClick() {
  if (slides_->Presenting()) slides_->Leave();
  else slides_->Enter();
}

void TMain::AdvanceSlide(int step) { slides_->Advance(step); }

void TMain::puRetreatClick() { AdvanceSlide(-1); }

void TMain::OpenSlideClick() {
  const std::string caption = slides_->OpenProgram();
  if (!caption.empty()) setWindowTitle(QString::fromStdString(caption));
}

bool TMain::OpenSlideShow(const std::string& path) {
  if (!slides_->OpenFile(path)) return false;
  setWindowTitle(QString::fromStdString("Quillplot [Slide-Show Mode] - " + WithoutExtension(FileNameOf(path))));
  return true;
}

bool TMain::StartSlideShow(const std::string& path) {
  // The program named on the command line starts at its first slide.
  m_->SlideShowName = path;
  ShowPresentation(true);
  slides_->Resume(0);
  setWindowTitle(QString::fromStdString("Quillplot [Slide-Show Mode] - " + WithoutExtension(FileNameOf(path))));
  return true;
}

void TMain::ResumeStoredSlideShow() {
  // The show that was running when the program last ended goes on after
  // the slide it was showing.
  if (!settings_.SlideShowChecked || m_->SlideShowName.empty()) return;
  ShowPresentation(true);
  slides_->Resume(m_->SlideNumber);
  if (slides_->Presenting())
    setWindowTitle(QString::fromStdString("Quillplot [Slide-Show Mode] - " + WithoutExtension(FileNameOf(m_->SlideShowName))));
}

void TMain::mmSlideListClick() {
  if (!m_->SlideEditing && !slides_->StartNewProgram()) {
    RequestRedraw();
    return;
  }
  TSlideProgram::Hooks hooks;
  hooks.help = [this] { mmIndexClick(); };
  if (slides_->Presenting()) hooks.openSlide = [this](int n) { slides_->ShowSlide(n); };
  TSlideProgram dialog(m_->SlideShowName, slides_->Slides(), *questions_, hooks, this);
  m_->MouseUpEnabled = 0;
  if (dialog.exec() == QDialog::Accepted) slides_->SetSlides(dialog.Lines());
  RequestRedraw();
}
