#pragma once
// Where the program's dialogs and message boxes open. Every one of them,
// whoever made it and with whatever parent, belongs to the window the user
// is working in when it opens: the modal window that is up (a question, a
// dialog), else the main window. It opens centred over that window, kept
// on its screen, and the window system is told that it belongs to it, so
// that it stays above it; a box that is not modal itself is given the
// focus, as a modal one is by the toolkit.
//
// One object, made by the main window, watches every window that is
// about to be shown; no dialog has to place itself.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QMargins>

class QWidget;

class DialogPlacement : public QObject {
  Q_OBJECT
 public:
  // Watches the whole application until it is destroyed (with `mainWindow`,
  // its parent).
  explicit DialogPlacement(QWidget* mainWindow);

  // The window `dialog` belongs to: the modal window that is up when it
  // opens (not the dialog itself), else `mainWindow`; null when neither is
  // on the screen.
  static QWidget* OwnerOf(const QWidget* dialog, QWidget* mainWindow);
  // The top-left corner of a window frame of `frameSize` centred over the
  // frame `owner` and moved into `available` (the owner's screen less its
  // panels) as far as it fits; a frame larger than the screen keeps its
  // top-left corner on it.
  static QPoint CentredOver(const QSize& frameSize, const QRect& owner, const QRect& available);

  // Places `dialog` over its owner now (before it is shown).
  void Place(QWidget* dialog);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> main_;
  // The window being shown: from its show event until it is on the screen.
  QPointer<QObject> opening_;
};
