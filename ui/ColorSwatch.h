#pragma once
// A colour swatch of the series dialogs: a panel filled with the series'
// colour that opens the colour dialog when clicked. While it has the focus
// or the pointer moves over it, a yellow dotted outline marks it.
#include <QFrame>
#include <cstdint>
#include <optional>

class QTimer;

class TColorSwatch : public QFrame {
  Q_OBJECT
 public:
  explicit TColorSwatch(QWidget* parent = nullptr);
  void SetColor(std::int32_t color);  // 0x00BBGGRR
  std::int32_t Color() const { return color_; }

 signals:
  void Clicked();
  // The swatch took (true) or lost (false) the keyboard focus.
  void FocusChanged(bool in);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::int32_t color_ = 0;
  bool outlined_ = false;
  QTimer* hover_ = nullptr;
};

// The colour dialog opened on `current`, with the sixteen basic colours as
// its custom colours; the chosen colour, or nothing when cancelled.
std::optional<std::int32_t> ChooseSeriesColor(QWidget* parent, std::int32_t current);
