/*
 * A modal dialog that shows one blue line of text and closes itself through a single-shot timer.
 * Prepare sizes the label and the window to the text and sets the interval; MyMessage then starts
 * the timer and runs the dialog's event loop until the timeout accepts it.
 */
#include "ui/SplashMessage.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

namespace {
constexpr int LabelLeft = 32, LabelTop = 24;
}

TSplashMessage::TSplashMessage(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SplashMessage"));
  setWindowTitle(QStringLiteral("SplashMessage"));
  setModal(true);
  Label1_ = new QLabel(this);
  Label1_->setObjectName(QStringLiteral("Label1"));
  Label1_->move(LabelLeft, LabelTop);
  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  Timer1_->setSingleShot(true);
  // The timeout accepts the dialog, which ends the exec in MyMessage.
  connect(Timer1_, &QTimer::timeout, this, &QDialog::accept);
}

void TSplashMessage::Prepare(const QString& Msg, int duration) {
  QPalette blue = Label1_->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  Label1_->setPalette(blue);
  Label1_->setText(Msg);
  const QFontMetrics fm(Label1_->font());
  const int textWidth = fm.horizontalAdvance(Msg);
  Label1_->resize(textWidth + 2, fm.height());
  Timer1_->setInterval(duration * 1000);
  // The window is the text width plus 20 plus the 32-pixel margin on each side. For example, a
  // 200-pixel line gives a window 284 pixels wide.
  setFixedSize(textWidth + 20 + 2 * LabelLeft, fm.height() + 2 * LabelTop + 8);
}

void TSplashMessage::MyMessage(const QString& Msg, int duration) {
  Prepare(Msg, duration);
  Timer1_->start();
  exec();
  // If the dialog closes before the timeout, this stops the pending shot from accepting it later.
  Timer1_->stop();
}
