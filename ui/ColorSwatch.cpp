/*
 * Draws a framed panel in a colour kept as 0x00BBGGRR. It emits Clicked on a left release inside
 * the panel or on Space, Return or Enter. A yellow dotted outline appears when the swatch takes
 * the focus or the pointer moves over it. Each move restarts a one-second single-shot timer, and
 * its timeout keeps the outline only while the swatch has the focus. ChooseSeriesColor seeds the
 * colour dialog's custom slots and turns the choice back into the same packed form.
 */
#include "ui/ColorSwatch.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "render/QtCanvas.h"

namespace {

// Blue-green-red values of the sixteen basic colours.
constexpr std::int32_t kBasicColors[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                           0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                           0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
constexpr int kHoverMs = 1000;

// Packs red into the low byte, green into the next and blue into the third: QColor(255, 128, 0)
// gives 0x0080FF.
std::int32_t ToColorValue(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

TColorSwatch::TColorSwatch(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setMinimumSize(40, 20);
  hover_ = new QTimer(this);
  hover_->setSingleShot(true);
  hover_->setInterval(kHoverMs);
  // One second after the last pointer move the hover outline goes, unless the swatch holds the
  // keyboard focus.
  connect(hover_, &QTimer::timeout, this, [this] {
    outlined_ = hasFocus();
    update();
  });
}

void TColorSwatch::SetColor(std::int32_t color) {
  color_ = color;
  update();
}

void TColorSwatch::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  const QRect inside = contentsRect().adjusted(2, 2, -2, -2);
  p.fillRect(inside, ToQColor(color_));
  if (outlined_) {
    QPen pen(Qt::yellow, 1, Qt::DotLine);
    p.setPen(pen);
    p.drawRect(inside.adjusted(0, 0, -1, -1));
  }
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
  // Checked on release, so a press that is dragged off the swatch before release opens nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

void TColorSwatch::mouseMoveEvent(QMouseEvent* event) {
  QFrame::mouseMoveEvent(event);
  outlined_ = true;
  update();
  // Restarted on every move, so the outline stays as long as the pointer keeps moving.
  hover_->start();
}

void TColorSwatch::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit Clicked();
    return;
  }
  QFrame::keyPressEvent(event);
}

void TColorSwatch::focusInEvent(QFocusEvent* event) {
  QFrame::focusInEvent(event);
  outlined_ = true;
  update();
  emit FocusChanged(true);
}

void TColorSwatch::focusOutEvent(QFocusEvent* event) {
  QFrame::focusOutEvent(event);
  outlined_ = false;
  update();
  emit FocusChanged(false);
}

std::optional<std::int32_t> ChooseSeriesColor(QWidget* parent, std::int32_t current) {
  // Only as many slots as both the dialog and the sixteen-entry table provide are filled.
  for (int k = 0; k < QColorDialog::customCount() && k < 16; ++k)
    QColorDialog::setCustomColor(k, ToQColor(kBasicColors[k]));
  QColorDialog dialog(ToQColor(current), parent);
  dialog.setObjectName(QStringLiteral("ColorDialog"));
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return ToColorValue(dialog.selectedColor());
}
