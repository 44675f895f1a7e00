#pragma once
// Answers to a run of modal windows that come one after another: the
// program's message box, standard boxes and file dialogs.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "ui/MyMessageDlg.h"

using ModalAct = std::function<void(QWidget*)>;

// Answers the modal windows that come one after another, one act each. The
// program's message box is one window shown again for every message, so a
// window counts as new once it has been hidden.
inline void AnswerInTurn(std::vector<ModalAct> acts, std::shared_ptr<std::vector<QString>> seen) {
  struct State {
    std::size_t next = 0;
    QPointer<QWidget> last;
    bool lastHidden = true;
    int waited = 0;
  };
  auto state = std::make_shared<State>();
  // Owned by the application, so a sequence still waiting when the last test
  // ends goes with it instead of being left behind.
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, state, acts, seen] {
    if (state->last && !state->last->isVisible()) state->lastHidden = true;
    state->waited += 10;
    if (state->next >= acts.size() || state->waited > 8000) {
      timer->stop();
      timer->deleteLater();
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || (modal == state->last && !state->lastHidden)) return;
    state->last = modal;
    state->lastHidden = false;
    state->waited = 0;
    if (auto* dlg = qobject_cast<TMyMessageDlg*>(modal)) seen->push_back(dlg->MsgBrd()->toPlainText());
    else if (auto* mb = qobject_cast<QMessageBox*>(modal)) seen->push_back(mb->text());
    else seen->push_back(modal->metaObject()->className());
    acts[state->next++](modal);
    if (!modal->isVisible()) state->lastHidden = true;
  });
  timer->start();
}

// Presses Yes, No, OK or Cancel in the program's message box or a standard one.
inline ModalAct Press(const QString& name) {
  return [name](QWidget* w) {
    if (auto* dlg = qobject_cast<TMyMessageDlg*>(w)) {
      if (auto* b = dlg->findChild<QPushButton*>(QStringLiteral("btn") + name)) b->click();
      return;
    }
    if (auto* mb = qobject_cast<QMessageBox*>(w)) {
      for (QAbstractButton* b : mb->buttons())
        if (b->text().remove(QLatin1Char('&')).compare(name, Qt::CaseInsensitive) == 0) b->click();
      return;
    }
    w->close();
  };
}

// Chooses `path` in a file dialog: a file name, or a folder in a folder dialog.
inline ModalAct Choose(const QString& path) {
  return [path](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (dialog == nullptr) {
      w->close();
      return;
    }
    if (dialog->fileMode() == QFileDialog::Directory) {
      dialog->setDirectory(path);
      QMetaObject::invokeMethod(dialog, "accept");
      return;
    }
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    field->setText(path);
    QTest::keyClick(field, Qt::Key_Return);
  };
}
