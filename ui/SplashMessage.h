#pragma once
// A window that shows one line for a few seconds and closes itself.
#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

class TSplashMessage : public QDialog {
  Q_OBJECT
 public:
  explicit TSplashMessage(QWidget* parent = nullptr);
  // Shows `Msg` modally for `duration` seconds.
  void MyMessage(const QString& Msg, int duration);
  // Lays the window out for `Msg` without showing it.
  void Prepare(const QString& Msg, int duration);

  QLabel* Label1() const { return Label1_; }
  QTimer* Timer1() const { return Timer1_; }

 private:
  QLabel* Label1_;
  QTimer* Timer1_;
};
