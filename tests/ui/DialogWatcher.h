#pragma once
// Watches for the axis, frame, legend and arrow dialogs that the code under
// test opens: each one is recorded by its object name and answered (closed
// with Cancel unless the test gives an answer of its own). Other modal
// windows are left to the test.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "ui/EditorDialog.h"

class DialogWatcher {
 public:
  DialogWatcher() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  // Answers the dialogs from now on; by default they are cancelled.
  void Answer(std::function<void(QDialog*)> answer) { answer_ = std::move(answer); }
  const std::vector<std::string>& Opened() const { return opened_; }
  void Clear() {
    opened_.clear();
    answer_ = nullptr;
  }

 private:
  void Poll() {
    auto* dialog = qobject_cast<TEditorDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || dialog == last_) return;
    last_ = dialog;
    opened_.push_back(dialog->objectName().toStdString());
    if (answer_) answer_(dialog);
    else dialog->reject();
  }
  QTimer timer_;
  QPointer<QDialog> last_;
  std::function<void(QDialog*)> answer_;
  std::vector<std::string> opened_;
};
