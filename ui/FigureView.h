#pragma once
// The screen image of the figure: a picture that keeps its pixels between
// redraws (nothing is drawn on exposure), sized in logical pixels and held
// at the screen's device pixel ratio, so a high-resolution screen gets a
// sharp picture while the figure's screen scale stays in logical pixels.
#include <QImage>
#include <QWidget>

class QPainter;

// Fonts on the screen image are sized at the usual 96 pixels per inch; the
// device pixel ratio of the image takes care of high-resolution screens.
inline constexpr int ScreenPixelsPerInch = 96;

class FigureView : public QWidget {
  Q_OBJECT
 public:
  explicit FigureView(QWidget* parent = nullptr);

  // Makes the image `width` x `height` logical pixels at the device pixel
  // ratio of the screen the view is on, filled with `fill`. Returns true
  // when the size or the ratio changed (the pixels are then gone).
  bool SetImageSize(int width, int height, const QColor& fill);
  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }
  QSize LogicalSize() const { return logical_; }

 signals:
  void MouseDown(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void MouseUp(QMouseEvent* event);
  // The toolkit's double-click; its press has gone out as MouseDown first.
  void DoubleClick();
  void KeyDown(QKeyEvent* event);
  void KeyUp(QKeyEvent* event);
  // The screen moved to one with another device pixel ratio.
  void PixelRatioChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  // Tab belongs to the figure (it selects the next arrow), not to the focus chain.
  bool focusNextPrevChild(bool next) override { return false; }

 private:
  QImage image_;
  QSize logical_;
};
