#pragma once
// What the window tests share: a home and settings folder of their own for
// each test, the window started on a figure, and answers to its boxes.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "model/FigureDocuments.h"
#include "model/FigureModel.h"
#include "tests/ui/ModalAnswer.h"
#include "ui/FigureView.h"
#include "ui/MainWindow.h"
#include "ui/MyMessageDlg.h"

inline QString Source(const QString& relative) { return QStringLiteral(QP_SOURCE_DIR "/") + relative; }

// Copies a sample figure and its data file into `dir`; returns the figure's path.
inline QString CopySample(const QString& dir, const QString& name) {
  for (const QString& ext : {QStringLiteral(".qpf"), QStringLiteral(".txt"), QStringLiteral(".png")}) {
    const QString from = Source(QStringLiteral("Samples/") + name + ext);
    if (QFile::exists(from)) QFile::copy(from, dir + QLatin1Char('/') + name + ext);
  }
  return dir + QLatin1Char('/') + name + QStringLiteral(".qpf");
}

inline QString ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

// Chooses `name` in the next file dialog (typed into its name field).
inline void ChooseInFileDialog(const QString& name) {
  WhenModal([name](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (dialog == nullptr) {
      w->close();
      return;
    }
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
  });
}

// Presses `button` in the next standard message box.
inline void PressInMessageBox(QMessageBox::StandardButton button) {
  WhenModal([button](QWidget* box) {
    if (auto* mb = qobject_cast<QMessageBox*>(box)) mb->button(button)->click();
  });
}

// Types `answer` into the next input box and reads its prompt and units.
inline void AnswerInputBox(const QString& answer, QString* prompt, QString* unit) {
  WhenModal([=](QWidget* w) {
    auto* dlg = qobject_cast<TMyMessageDlg*>(w);
    if (dlg == nullptr) {
      w->close();
      return;
    }
    *prompt = dlg->PromptLabel()->text();
    *unit = dlg->UnitLabel()->text();
    dlg->InputField()->setText(answer);
    QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
  });
}

class WindowFixture {
 protected:
  void Init() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    qputenv("HOME", home_->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_->path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home_->path() + QStringLiteral("/data")).toUtf8());
  }

  void Cleanup() {
    if (w_) {
      // Nothing is asked when the test is over.
      w_->Model().Modified.fill(0);
      w_->close();
    }
    w_.reset();
    home_.reset();
  }

  // Starts the window on `figure` ("" for the last figure); `firstRun`
  // leaves out the settings file.
  void Start(const QString& figure = QString(), bool firstRun = false, const QString& ini = QString()) {
    if (!firstRun) {
      QDir().mkpath(home_->path() + QStringLiteral("/config/Quillplot"));
      QFile f(Ini());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(ini.isEmpty() ? QByteArray("[Options]\nHeight=500\nWidth=700\n") : ini.toUtf8());
    }
    StartupRequest startup;
    if (!figure.isEmpty()) {
      startup.executed = true;
      startup.kind = StartupFileKind::Figure;
      startup.path = figure.toStdString();
    }
    w_ = std::make_unique<TMain>(startup);
    w_->show();
    QTRY_VERIFY_WITH_TIMEOUT(w_->RedrawCount() > 0, 5000);
    // A first run would greet the user a second later and then ask the
    // display size, which these tests do not answer.
    if (firstRun) w_->Timer(4)->stop();
  }
  QString Ini() const { return home_->path() + QStringLiteral("/config/Quillplot/Quillplot.ini"); }
  void WaitForRedraw() {
    const int before = w_->RedrawCount();
    QTRY_VERIFY_WITH_TIMEOUT(w_->RedrawCount() > before, 3000);
  }
  // Triggers the image output `action`, presses `button` in its question
  // (whose text goes to `question`) and returns the report shown after it.
  QString RunImageOutput(const char* action, const char* button, QString* question = nullptr) {
    QString report;
    WhenModal([&](QWidget* box) {
      auto* dlg = qobject_cast<TMyMessageDlg*>(box);
      if (dlg == nullptr) {
        box->close();
        return;
      }
      if (question != nullptr) *question = dlg->MsgBrd()->toPlainText();
      WhenModal(
          [&](QWidget* r) {
            if (auto* mb = qobject_cast<QMessageBox*>(r)) report = mb->text();
            r->close();
          },
          box);
      QTest::mouseClick(dlg->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    });
    A(action)->trigger();
    return report;
  }
  QAction* A(const char* name) const {
    QAction* a = w_->Action(QString::fromLatin1(name));
    if (a == nullptr) qWarning("no item %s", name);
    return a;
  }

  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<TMain> w_;
};
