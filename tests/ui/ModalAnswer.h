#pragma once
// Answers the next modal window the code under test opens: the action runs
// once that window is up (polled from the event loop), and the test goes on
// when the code's own modal loop returns.
#include <QApplication>
#include <QTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

// Runs `act` on the next modal widget that is not `exceptWidget`, within `timeoutMs`.
// `exceptWidget` is watched through a guard: once it is deleted, a dialog created
// later at the same address (a stack object of the next call) is a new one.
inline void WhenModal(std::function<void(QWidget*)> act, QWidget* exceptWidget = nullptr, int timeoutMs = 5000) {
  auto timer = std::make_shared<QTimer*>(new QTimer);
  auto waited = std::make_shared<int>(0);
  QTimer* t = *timer;
  t->setInterval(10);
  const QPointer<QWidget> except(exceptWidget);
  QObject::connect(t, &QTimer::timeout, [t, act, except, waited, timeoutMs] {
    QWidget* modal = QApplication::activeModalWidget();
    *waited += 10;
    if ((modal != nullptr && modal != except && modal->isVisible()) || *waited > timeoutMs) {
      t->stop();
      t->deleteLater();
      if (modal != nullptr && modal != except) act(modal);
    }
  });
  t->start();
}
