// File > "&Back up" and opening a back-up package through the real window:
// the questions, the save and folder dialogs, the package written and the
// figure extracted and opened; a hostile package is refused before a folder
// is asked for.
#include <QPointer>
#include <zip.h>
#include <functional>
#include <memory>
#include <vector>

#include "model/BackUpPackage.h"
#include "tests/ui/WindowFixture.h"

namespace {

using ModalAct = std::function<void(QWidget*)>;

// Answers the modal windows that come one after another, one act each. The
// program's message box is one window shown again for every message, so a
// window counts as new once it has been hidden.
void AnswerInTurn(std::vector<ModalAct> acts, std::shared_ptr<std::vector<QString>> seen) {
  struct State {
    std::size_t next = 0;
    QPointer<QWidget> last;
    bool lastHidden = true;
    int waited = 0;
  };
  auto state = std::make_shared<State>();
  auto* timer = new QTimer;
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
ModalAct Press(const QString& name) {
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
ModalAct Choose(const QString& path) {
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

QStringList EntryNames(const QString& package) {
  QStringList names;
  for (const PackageEntry& e : CheckBackUpPackage(package.toStdString()).entries) names << QString::fromStdString(e.name);
  names.sort();
  return names;
}

}  // namespace

class BackUpTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void BackUpWritesTheFigureAndItsData();
  void ModifiedFigureIsAskedAboutFirst();
  void OpeningAPackageExtractsAndOpensItsFigure();
  void HostilePackageIsRefusedBeforeAFolderIsAsked();
  void PackageNamedOnTheCommandLineOpensItsFigure();

 private:
  // Answers `acts` in turn while `command` runs; returns the texts seen.
  std::vector<QString> Run(std::vector<ModalAct> acts, const std::function<void()>& command) {
    auto seen = std::make_shared<std::vector<QString>>();
    AnswerInTurn(std::move(acts), seen);
    command();
    return *seen;
  }
  QString Dir(const QString& name) const {
    const QString path = home_->path() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
  }
  // A package "Spline.fgb" of the sample figure and its data, in `folder`.
  QString MakePackage(const QString& folder) {
    const QString figure = CopySample(Dir(QStringLiteral("source")), QStringLiteral("Spline"));
    const QString package = folder + QStringLiteral("/Spline.fgb");
    std::string error;
    const std::string data = (Dir(QStringLiteral("source")) + QStringLiteral("/Spline.txt")).toStdString();
    if (!WriteBackUpPackage(package.toStdString(), {figure.toStdString(), data}, error)) qWarning("%s", error.c_str());
    return package;
  }
};

void BackUpTest::BackUpWritesTheFigureAndItsData() {
  const QString figure = CopySample(Dir(QStringLiteral("work")), QStringLiteral("Spline"));
  Start(figure);
  const auto files = [&] { return QDir(Dir(QStringLiteral("work"))).entryList(QDir::Files | QDir::Hidden); };
  const QStringList before = files();
  const QString package = Dir(QStringLiteral("packages")) + QStringLiteral("/talk.fgb");
  QString proposed;
  Run({[&](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w))
          proposed = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        Choose(package)(w);
      }},
      [&] { A("mmBackUp")->trigger(); });
  QCOMPARE(proposed, QStringLiteral("Spline.fgb"));
  QCOMPARE(EntryNames(package), (QStringList{QStringLiteral("Spline.qpf"), QStringLiteral("Spline.txt")}));
  // The figure stays where it was, under its name, and nothing else lies beside it.
  QCOMPARE(QString::fromStdString(w_->Model().FigFileName[0]), figure);
  QCOMPARE(files(), before);
}

void BackUpTest::ModifiedFigureIsAskedAboutFirst() {
  const QString figure = CopySample(Dir(QStringLiteral("work")), QStringLiteral("Spline"));
  Start(figure);
  w_->Model().Modified[0] = 1;
  const QString package = Dir(QStringLiteral("packages")) + QStringLiteral("/a.fgb");
  // Cancel: nothing more is asked and nothing is written.
  std::vector<QString> seen = Run({Press(QStringLiteral("Cancel"))}, [&] { A("mmBackUp")->trigger(); });
  QCOMPARE(seen.size(), std::size_t{1});
  QVERIFY(seen[0].startsWith(QStringLiteral("To realize changes made after the last saving")));
  // No: the file as it lies on disk goes into the package.
  seen = Run({Press(QStringLiteral("No")), Choose(package)}, [&] { A("mmBackUp")->trigger(); });
  QCOMPARE(seen.size(), std::size_t{2});
  QCOMPARE(EntryNames(package), (QStringList{QStringLiteral("Spline.qpf"), QStringLiteral("Spline.txt")}));
}

void BackUpTest::OpeningAPackageExtractsAndOpensItsFigure() {
  Start();
  const QString package = MakePackage(Dir(QStringLiteral("mail")));
  const QString out = Dir(QStringLiteral("out"));
  // No to the deletion keeps the package under its name.
  std::vector<QString> seen = Run({Press(QStringLiteral("OK")), Choose(out), Press(QStringLiteral("No")),
                                   Press(QStringLiteral("Yes"))},
                                  [&] { w_->Documents().OpenChosenFile(package.toStdString()); });
  QVERIFY(seen.size() >= 3);
  QCOMPARE(seen[0], QStringLiteral("Please select folder where the file(s) are extracted."));
  QCOMPARE(seen[2], QStringLiteral("Do you delete the Graph Package File(*.fgb) that has just been extracted?."));
  QCOMPARE(QString::fromStdString(w_->Model().FigFileName[w_->Model().NumFigure]), out + QStringLiteral("/Spline.qpf"));
  QVERIFY(QFile::exists(out + QStringLiteral("/Spline.txt")));
  QVERIFY(QFile::exists(package));
  QVERIFY(w_->Model().NumData[1] > 0);

  // Yes deletes it; cancelling the folder choice would have kept it.
  const QString again = Dir(QStringLiteral("again"));
  w_->Model().Modified.fill(0);
  Run({Press(QStringLiteral("OK")), Choose(again), Press(QStringLiteral("Yes")), Press(QStringLiteral("Yes"))},
      [&] { w_->Documents().OpenChosenFile(package.toStdString()); });
  QVERIFY(QFile::exists(again + QStringLiteral("/Spline.qpf")));
  QVERIFY(!QFile::exists(package));
}

void BackUpTest::HostilePackageIsRefusedBeforeAFolderIsAsked() {
  Start();
  const QString package = Dir(QStringLiteral("mail")) + QStringLiteral("/evil.fgb");
  const QString source = Dir(QStringLiteral("source")) + QStringLiteral("/x.qpf");
  QFile f(source);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  std::string error;
  QVERIFY(WriteBackUpPackage(package.toStdString(), {source.toStdString()}, error));
  // Rename the entry to climb out of the folder.
  {
    int code = 0;
    zip_t* za = zip_open(package.toUtf8().constData(), 0, &code);
    QVERIFY(za != nullptr);
    QCOMPARE(zip_file_rename(za, 0, "../../evil.qpf", ZIP_FL_ENC_UTF_8), 0);
    QCOMPARE(zip_close(za), 0);
  }
  const int figures = w_->Model().NumFigure;
  const std::vector<QString> seen =
      Run({Press(QStringLiteral("OK")), Press(QStringLiteral("OK"))},
          [&] { w_->Documents().OpenChosenFile(package.toStdString()); });
  QCOMPARE(seen.size(), std::size_t{2});
  QVERIFY2(seen[1].contains(QStringLiteral("../../evil.qpf")), qPrintable(seen[1]));
  QCOMPARE(w_->Model().NumFigure, figures);
  QVERIFY(QFile::exists(package));
  QVERIFY(!QFile::exists(home_->path() + QStringLiteral("/evil.qpf")));
}

void BackUpTest::PackageNamedOnTheCommandLineOpensItsFigure() {
  const QString package = MakePackage(Dir(QStringLiteral("mail")));
  const QString out = Dir(QStringLiteral("out"));
  QDir().mkpath(home_->path() + QStringLiteral("/config/Quillplot"));
  QFile ini(Ini());
  QVERIFY(ini.open(QIODevice::WriteOnly));
  ini.write("[Options]\nHeight=500\nWidth=700\n");
  ini.close();
  StartupRequest startup;
  startup.executed = true;
  startup.kind = StartupFileKind::BackUp;
  startup.path = package.toStdString();
  auto seen = std::make_shared<std::vector<QString>>();
  AnswerInTurn({Press(QStringLiteral("OK")), Choose(out), Press(QStringLiteral("No"))}, seen);
  w_ = std::make_unique<TMain>(startup);
  w_->show();
  QTRY_VERIFY_WITH_TIMEOUT(w_->RedrawCount() > 0, 10000);
  QCOMPARE(seen->size(), std::size_t{3});
  QCOMPARE(QString::fromStdString(w_->Model().FigFileName[0]), out + QStringLiteral("/Spline.qpf"));
  QVERIFY(w_->Model().NumData[1] > 0);
  QVERIFY(QFile::exists(package));
}

QTEST_MAIN(BackUpTest)
#include "BackUpTest.moc"
