#include "ui/DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// Windows that open over another one: dialogs, message boxes and the help
// reader (opened by F1 from any of them), not menus, tool tips or the splash
// of a toolkit.
bool Placed(const QWidget* w) {
  if (w == nullptr || !w->isWindow()) return false;
  if (qobject_cast<const QDialog*>(w) == nullptr && w->objectName() != QLatin1String("HelpReader")) return false;
  const Qt::WindowType type = w->windowType();
  return type == Qt::Dialog || type == Qt::Window || type == Qt::Sheet;
}

bool OnScreen(const QWidget* w) { return w != nullptr && w->isVisible() && !w->isMinimized(); }

}  // namespace

DialogPlacement::DialogPlacement(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
  qApp->installEventFilter(this);
}

QWidget* DialogPlacement::OwnerOf(const QWidget* dialog, QWidget* mainWindow) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr) modal = modal->window();
  if (modal != nullptr && modal != dialog && OnScreen(modal)) return modal;
  if (mainWindow != nullptr && mainWindow != dialog && OnScreen(mainWindow)) return mainWindow->window();
  return nullptr;
}

QPoint DialogPlacement::CentredOver(const QSize& frameSize, const QRect& owner, const QRect& available) {
  QRect frame(QPoint(0, 0), frameSize);
  frame.moveCenter(owner.center());
  if (available.isValid()) {
    // Into the screen as far as it fits; its top-left corner (the title
    // bar and the close box) first.
    frame.moveRight(std::min(frame.right(), available.right()));
    frame.moveBottom(std::min(frame.bottom(), available.bottom()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
  }
  return frame.topLeft();
}

void DialogPlacement::Place(QWidget* dialog) {
  QWidget* owner = OwnerOf(dialog, main_);
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
  // A window not shown yet has no frame; the owner's tells how large the
  // window manager's frame will be (none without one).
  QMargins frame;
  QRect over = available;
  if (owner != nullptr) {
    const QRect outer = owner->frameGeometry(), inner = owner->geometry();
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
    over = outer;
    // Belonging to the owner keeps the dialog above it, and lets a box that
    // is not modal take input while the owner is a modal one.
    if (QWindow* window = dialog->windowHandle(); window != nullptr && owner->windowHandle() != nullptr)
      window->setTransientParent(owner->windowHandle());
  }
  if (!over.isValid()) return;
  const QSize size = dialog->size().grownBy(frame);
  QPoint at = CentredOver(size, over, available);
  // A window that has never been on the screen has no frame yet, and the
  // toolkit takes its position as that of its inside.
  if (dialog->frameGeometry() == dialog->geometry()) at += QPoint(frame.left(), frame.top());
  dialog->move(at);
}

bool DialogPlacement::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Resize && opening_ == watched) {
    // A box that sizes itself to its text as it is shown (a standard
    // message box does) is placed again for its final size.
    Place(static_cast<QWidget*>(watched));
  } else if (type == QEvent::ShowToParent && opening_ == watched) {
    opening_ = nullptr;
  } else if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous() && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    if (Placed(w) && w != main_) {
      if (type == QEvent::Show) {
        Place(w);
        opening_ = w;
        // The toolkit gives the focus to a modal window of its own accord
        // only; a notice that does not hold up the program is seen too.
        if (w->windowModality() == Qt::NonModal) {
          QTimer::singleShot(0, w, [w] {
            if (!w->isVisible()) return;
            w->raise();
            w->activateWindow();
          });
        }
      } else {
        // The window it stood over takes the keys again, unless the window
        // manager has given them to some window of the program.
        if (QWindow* window = w->windowHandle(); window != nullptr && window->transientParent() != nullptr) {
          QPointer<QWindow> back(window->transientParent());
          QPointer<QWindow> gone(window);
          QTimer::singleShot(0, this, [back, gone] {
            if (back == nullptr || !back->isVisible()) return;
            const QWindow* focus = QGuiApplication::focusWindow();
            if (focus != nullptr && focus != gone) return;
            // Not when another box has come up over it meanwhile.
            const QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal->isVisible() && modal->window()->windowHandle() != back) return;
            back->requestActivate();
          });
        }
      }
    }
  }
  return QObject::eventFilter(watched, event);
}
