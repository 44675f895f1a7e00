/*
 * Holds the figure as an image the widget only copies onto the screen, sized in logical pixels at
 * the screen's device pixel ratio. Mouse and key input is passed on as signals for the figure's
 * own handling. Tab stays in the view instead of moving the focus. When the view moves to a screen
 * with another ratio, it signals so the owner can call SetImageSize and redraw.
 */
#include "ui/FigureView.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

FigureView::FigureView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GraphImage"));
  // The view takes the figure's keys itself (arrows, Tab, Enter, Esc, Delete).
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Sizes below 1 become 1. At ratio 1.5, a 101 x 50 view gets ceil(151.5) x ceil(75) = 152 x 75
// device pixels. When the size and ratio are unchanged, it returns false and keeps the pixels.
bool FigureView::SetImageSize(int width, int height, const QColor& fill) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const qreal ratio = devicePixelRatioF();
  if (!image_.isNull() && logical_ == QSize(width, height) && image_.devicePixelRatio() == ratio) return false;
  const int deviceWidth = static_cast<int>(std::ceil(width * ratio));
  const int deviceHeight = static_cast<int>(std::ceil(height * ratio));
  // The old picture goes first: both at once would double the peak.
  image_ = QImage();
  image_ = QImage(deviceWidth, deviceHeight, QImage::Format_RGB32);
  image_.setDevicePixelRatio(ratio);
  image_.fill(fill);
  logical_ = QSize(width, height);
  // The widget takes exactly the image's logical size, so the picture fills it with no scaling.
  setFixedSize(logical_);
  update();
  return true;
}

void FigureView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (image_.isNull()) {
    p.fillRect(rect(), Qt::white);
    return;
  }
  // The image carries its device pixel ratio, so it is drawn at its logical size, one device pixel
  // per screen pixel.
  p.drawImage(QPoint(0, 0), image_);
}

void FigureView::mousePressEvent(QMouseEvent* event) { emit MouseDown(event); }
void FigureView::mouseMoveEvent(QMouseEvent* event) { emit MouseMove(event); }
void FigureView::mouseReleaseEvent(QMouseEvent* event) { emit MouseUp(event); }

// The second press of a double-click is still a press: the figure's own
// double-click rule counts releases.
void FigureView::mouseDoubleClickEvent(QMouseEvent* event) {
  emit MouseDown(event);
  emit DoubleClick();
}

// A key event arrives accepted; a receiver that calls ignore() sends it on to the base handler,
// which passes it to the parent.
void FigureView::keyPressEvent(QKeyEvent* event) {
  emit KeyDown(event);
  if (!event->isAccepted()) QWidget::keyPressEvent(event);
}

void FigureView::keyReleaseEvent(QKeyEvent* event) {
  emit KeyUp(event);
  if (!event->isAccepted()) QWidget::keyReleaseEvent(event);
}

bool FigureView::event(QEvent* event) {
  // This signals only when an image exists and its ratio differs from the new screen's, so moving
  // between screens of the same ratio costs no redraw.
  if (event->type() == QEvent::ScreenChangeInternal && !image_.isNull() &&
      image_.devicePixelRatio() != devicePixelRatioF())
    emit PixelRatioChanged();
  return QWidget::event(event);
}
