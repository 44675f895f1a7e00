// Slide shows through the real main window: opening a program, the full
// screen show stepped by keys and left by Esc, Delete ending the program,
// the list dialog with relative paths and its language texts, and a show
// started from the command line or taken up again from the settings.
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "model/SlideShow.h"
#include "model/UserQuestions.h"
#include "tests/ui/ModalSequence.h"
#include "tests/ui/WindowFixture.h"
#include "ui/SlideProgram.h"

class SlideShowWindowTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void SlideCommandsAreBound();
  void OpenedProgramIsShownFullScreenAndSteppedByKeys();
  void MovingBackFromTheFirstSlideLeavesTheShow();
  void DeleteInTheShowEndsTheProgram();
  void ListDialogStoresSlidesRelativeAndReorders();
  void ListDialogEditsThroughTheWindowAndSaveWritesTheProgram();
  void ListDialogTakesItsTextsFromTheLanguageFile();
  void CommandLineProgramStartsAtItsFirstSlide();
  void CommandLineProgramDrawsAFirstSlideThatWasTheLastFigure();
  void CommandLineProgramThatCannotBeReadLeavesTheDefaultFigure();
  void ShowRunningAtCloseIsTakenUpAtTheNextStart();

 private:
  QString Dir(const QString& name) const {
    const QString path = home_->path() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
  }
  // "talk/talk.fgs" with the samples Spline, Legend and Log Scale in "talk/figs".
  QString MakeProgram() {
    const QString figs = Dir(QStringLiteral("talk/figs"));
    for (const char* name : {"Spline", "Legend", "Log Scale"}) CopySample(figs, QString::fromLatin1(name));
    const QString path = Dir(QStringLiteral("talk")) + QStringLiteral("/talk.fgs");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(SlideShowText({"figs/Spline.qpf", "figs/Legend.qpf", "figs/Log Scale.qpf"}).c_str());
    return path;
  }
  std::vector<QString> Run(std::vector<ModalAct> acts, const std::function<void()>& command) {
    auto seen = std::make_shared<std::vector<QString>>();
    AnswerInTurn(std::move(acts), seen);
    command();
    return *seen;
  }
  QString Shown() const {
    const FigureModel& m = w_->Model();
    return QFileInfo(QString::fromStdString(m.FigFileName[m.NumFigure])).completeBaseName();
  }
  bool Presenting() const { return w_->Slides().Presenting(); }
  // Pixels of the screen image that are neither white nor navy: what the
  // figure drew.
  int DrawnPixels() const {
    const QImage image = w_->View()->Image().convertToFormat(QImage::Format_RGB32);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = line[x] & 0xFFFFFF;
        if (p != 0xFFFFFF && p != 0x000080) ++drawn;
      }
    }
    return drawn;
  }
  void WriteSettings(const QByteArray& text) {
    QDir().mkpath(home_->path() + QStringLiteral("/config/Quillplot"));
    QFile f(Ini());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  void Key(Qt::Key key) {
    QApplication::setActiveWindow(w_.get());
    QTest::keyClick(w_->View(), key);
  }
  void OpenProgram(const QString& program) {
    Run({Press(QStringLiteral("OK")), Choose(program)}, [&] { A("mmOpenSlide")->trigger(); });
  }
  // Starts the window as the command line 'quillplot FILE' does.
  void StartWith(const QString& file, StartupFileKind kind) {
    StartupRequest startup;
    startup.executed = true;
    startup.kind = kind;
    startup.path = file.toStdString();
    w_ = std::make_unique<TMain>(startup);
    w_->show();
    QTRY_VERIFY_WITH_TIMEOUT(w_->RedrawCount() > 0, 5000);
  }
};

void SlideShowWindowTest::SlideCommandsAreBound() {
  Start();
  for (const char* name : {"mmOpenSlide", "mmSlideList", "mmSlideShow", "puSlideShow"})
    QVERIFY2(A(name)->isEnabled(), name);
  // Shown only in the show.
  QVERIFY(!A("puRetreat")->isVisible());
  QVERIFY(!A("puSlideList")->isVisible());
  // The show's keys exist only while it runs.
  QVERIFY(!A("slideNext")->isEnabled());
  QVERIFY(!A("slideLeave")->isEnabled());
}

void SlideShowWindowTest::OpenedProgramIsShownFullScreenAndSteppedByKeys() {
  Start();
  const QString program = MakeProgram();
  OpenProgram(program);
  QCOMPARE(w_->windowTitle(), QStringLiteral("Quillplot [Slide-Show Mode] - talk"));
  QCOMPARE(Shown(), QStringLiteral("Spline"));
  QVERIFY(w_->Model().SlideEditing);
  QVERIFY(!Presenting());

  A("mmSlideShow")->trigger();
  QVERIFY(Presenting());
  QVERIFY(w_->isFullScreen());
  QVERIFY(w_->menuBar()->isHidden());
  QVERIFY(w_->findChild<QToolBar*>()->isHidden());
  QVERIFY(w_->statusBar()->isHidden());
  QVERIFY(A("puSlideShow")->isChecked());
  QVERIFY(A("puRetreat")->isVisible());
  QVERIFY(A("puSlideList")->isVisible());
  QCOMPARE(Shown(), QStringLiteral("Spline"));

  Key(Qt::Key_Down);
  QCOMPARE(Shown(), QStringLiteral("Legend"));
  Key(Qt::Key_Down);
  QCOMPARE(Shown(), QStringLiteral("Log Scale"));
  Key(Qt::Key_Up);
  QCOMPARE(Shown(), QStringLiteral("Legend"));
  A("puRetreat")->trigger();
  QCOMPARE(Shown(), QStringLiteral("Spline"));
  // Slides replace each other without questions.
  QCOMPARE(w_->Model().NumFigure, 0);

  Key(Qt::Key_Escape);
  QVERIFY(!Presenting());
  QVERIFY(!w_->isFullScreen());
  QVERIFY(!w_->menuBar()->isHidden());
  QVERIFY(!w_->statusBar()->isHidden());
  QVERIFY(!A("puRetreat")->isVisible());
  QVERIFY(!A("mmSlideShow")->isChecked());
  // Outside the show the keys are the figure's again.
  Key(Qt::Key_Down);
  QCOMPARE(Shown(), QStringLiteral("Spline"));

  // Past the last slide the show ends by itself.
  A("mmSlideShow")->trigger();
  for (int k = 0; k < 3; ++k) Key(Qt::Key_Down);
  QVERIFY(!Presenting());
  QCOMPARE(w_->Model().SlideNumber, 1);
}

void SlideShowWindowTest::MovingBackFromTheFirstSlideLeavesTheShow() {
  Start();
  OpenProgram(MakeProgram());
  A("puSlideShow")->trigger();
  QVERIFY(Presenting());
  Key(Qt::Key_Up);
  QVERIFY(!Presenting());
  QCOMPARE(w_->Model().SlideNumber, 1);
}

void SlideShowWindowTest::DeleteInTheShowEndsTheProgram() {
  Start();
  OpenProgram(MakeProgram());
  A("mmSlideShow")->trigger();
  Key(Qt::Key_Delete);
  QTRY_VERIFY(!w_->isVisible());
  // The show was running: the next start takes it up again.
  QVERIFY(ReadText(Ini()).contains(QStringLiteral("SlideShowChecked=1")));
}

void SlideShowWindowTest::ListDialogStoresSlidesRelativeAndReorders() {
  const QString program = MakeProgram();
  ScriptedQuestions ui;
  TSlideProgram dialog(program.toStdString(), {"a.qpf", "b.qpf"}, ui, {});
  QCOMPARE(dialog.windowTitle(), QStringLiteral("List of Slides"));
  QCOMPARE(dialog.Button(QStringLiteral("btnGoUp"))->text(), QStringLiteral(" &Up   "));
  QCOMPARE(dialog.Button(QStringLiteral("btnOK"))->text(), QStringLiteral("&O K"));

  ui.QueueFile((Dir(QStringLiteral("talk/figs")) + QStringLiteral("/Legend.qpf")).toStdString());
  dialog.btnAddClick();
  QCOMPARE(dialog.Lines(), (std::vector<std::string>{"a.qpf", "b.qpf", "figs/Legend.qpf"}));
  QCOMPARE(dialog.ListBox()->currentRow(), 2);
  dialog.btnGoUpClick();
  QCOMPARE(dialog.Lines(), (std::vector<std::string>{"a.qpf", "figs/Legend.qpf", "b.qpf"}));
  QCOMPARE(dialog.ListBox()->currentRow(), 1);
  dialog.btnGoDownClick();
  dialog.btnGoDownClick();  // at the bottom: nothing moves
  QCOMPARE(dialog.Lines(), (std::vector<std::string>{"a.qpf", "b.qpf", "figs/Legend.qpf"}));

  // Remove asks first; No keeps the line.
  dialog.ListBox()->setCurrentRow(0);
  ui.QueueAnswer(Answer::No);
  dialog.btnRemoveClick();
  QCOMPARE(dialog.Lines().size(), std::size_t{3});
  QCOMPARE(ui.Log().back().text, std::string("Are you sure you want to remove this slide?"));
  ui.QueueAnswer(Answer::Yes);
  dialog.btnRemoveClick();
  QCOMPARE(dialog.Lines(), (std::vector<std::string>{"b.qpf", "figs/Legend.qpf"}));
  // Nothing selected: nothing to remove or move.
  dialog.ListBox()->setCurrentRow(-1);
  dialog.btnRemoveClick();
  dialog.btnGoUpClick();
  QCOMPARE(dialog.Lines().size(), std::size_t{2});
}

void SlideShowWindowTest::ListDialogEditsThroughTheWindowAndSaveWritesTheProgram() {
  Start();
  const QString program = MakeProgram();
  OpenProgram(program);
  Run({[](QWidget* w) {
        auto* dialog = qobject_cast<TSlideProgram*>(w);
        QVERIFY(dialog != nullptr);
        dialog->ListBox()->setCurrentRow(2);
        QTest::mouseClick(dialog->Button(QStringLiteral("btnGoUp")), Qt::LeftButton);
        QTest::mouseClick(dialog->Button(QStringLiteral("btnOK")), Qt::LeftButton);
      }},
      [&] { A("mmSlideList")->trigger(); });
  QCOMPARE(w_->Slides().Slides(), (std::vector<std::string>{"figs/Spline.qpf", "figs/Log Scale.qpf", "figs/Legend.qpf"}));
  QCOMPARE(int(w_->Model().Modified[w_->Model().NumFigure]), 1);

  // Save names the program's file; 'talk2' is saved as 'talk2.fgs'. (The
  // old file goes first: the dialog would select it once its folder is read,
  // over the name typed here.)
  QFile::remove(program);
  Run({Choose(Dir(QStringLiteral("talk")) + QStringLiteral("/talk2"))}, [&] { A("mmSave")->trigger(); });
  const QString written = ReadText(Dir(QStringLiteral("talk")) + QStringLiteral("/talk2.fgs"));
  QCOMPARE(written, QStringLiteral("Slide-show file for Quillplot ver.1.1\n\nfigs/Spline.qpf\nfigs/Log Scale.qpf\nfigs/Legend.qpf\n"));
  QVERIFY(!QFile::exists(Dir(QStringLiteral("talk")) + QStringLiteral("/talk2.qpf")));
}

void SlideShowWindowTest::ListDialogTakesItsTextsFromTheLanguageFile() {
  const QString folder = Dir(QStringLiteral("program"));
  QFile lng(folder + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".lng"));
  QVERIFY(lng.open(QIODevice::WriteOnly));
  lng.write("[SlideProgram]\nCaption=Folienliste\nbtnAdd.Caption=&Hinzuf\xc3\xbcgen\nbtnGoUp.Caption=&Hoch\n"
            "Msg1=Folie<br>entfernen?\n");
  lng.close();
  const QByteArray kept = qgetenv("QUILLPLOT_HOME");
  qputenv("QUILLPLOT_HOME", folder.toUtf8());
  ScriptedQuestions ui;
  TSlideProgram dialog("/talk/talk.fgs", {"a.qpf"}, ui, {});
  qputenv("QUILLPLOT_HOME", kept);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Folienliste"));
  QCOMPARE(dialog.Button(QStringLiteral("btnAdd"))->text(), QStringLiteral("&Hinzuf\u00fcgen"));
  QCOMPARE(dialog.Button(QStringLiteral("btnGoUp"))->text(), QStringLiteral("&Hoch"));
  // Keys the file lacks keep their texts; the OK caption is never read.
  QCOMPARE(dialog.Button(QStringLiteral("btnGoDown"))->text(), QStringLiteral("&Down"));
  QCOMPARE(dialog.Button(QStringLiteral("btnOK"))->text(), QStringLiteral("&O K"));
  dialog.ListBox()->setCurrentRow(0);
  dialog.btnRemoveClick();
  QCOMPARE(ui.Log().back().text, std::string("Folie\r\nentfernen?"));
}

void SlideShowWindowTest::CommandLineProgramStartsAtItsFirstSlide() {
  const QString program = MakeProgram();
  QDir().mkpath(home_->path() + QStringLiteral("/config/Quillplot"));
  QFile f(Ini());
  QVERIFY(f.open(QIODevice::WriteOnly));
  // A stored slide number of another program does not skip slides.
  f.write("[Options]\nSlideNumber=2\n");
  f.close();
  StartWith(program, StartupFileKind::SlideShow);
  QVERIFY(Presenting());
  QVERIFY(w_->isFullScreen());
  QCOMPARE(Shown(), QStringLiteral("Spline"));
  QCOMPARE(w_->windowTitle(), QStringLiteral("Quillplot [Slide-Show Mode] - talk"));
  Key(Qt::Key_Down);
  QCOMPARE(Shown(), QStringLiteral("Legend"));
}

// The usual way into a talk: slide 1 was edited last, then the program
// is started on the talk. The first slide is read and drawn, not taken
// for the figure already on the screen.
void SlideShowWindowTest::CommandLineProgramDrawsAFirstSlideThatWasTheLastFigure() {
  const QString program = MakeProgram();
  const QString first = Dir(QStringLiteral("talk/figs")) + QStringLiteral("/Spline.qpf");
  WriteSettings("[Options]\nLastFile=" + first.toUtf8() + "\n");
  StartWith(program, StartupFileKind::SlideShow);
  QVERIFY(Presenting());
  QCOMPARE(Shown(), QStringLiteral("Spline"));
  QVERIFY(w_->Model().NumDataSeries > 0);
  QTRY_VERIFY_WITH_TIMEOUT(DrawnPixels() > 500, 3000);
}

void SlideShowWindowTest::CommandLineProgramThatCannotBeReadLeavesTheDefaultFigure() {
  WriteSettings("[Options]\n");
  // A folder of that name cannot be read as a file.
  const QString program = Dir(QStringLiteral("talk.fgs"));
  PressInMessageBox(QMessageBox::Ok);  // "cannot be read"
  StartWith(program, StartupFileKind::SlideShow);
  QVERIFY(!Presenting());
  QCOMPARE(Shown(), QStringLiteral("Default"));
  QCOMPARE(w_->windowTitle(), QStringLiteral("Quillplot"));
  QTRY_VERIFY_WITH_TIMEOUT(DrawnPixels() > 500, 3000);
}

void SlideShowWindowTest::ShowRunningAtCloseIsTakenUpAtTheNextStart() {
  const QString program = MakeProgram();
  Start();
  OpenProgram(program);
  A("mmSlideShow")->trigger();
  Key(Qt::Key_Down);
  w_->close();
  QVERIFY(!w_->isVisible());
  const QString ini = ReadText(Ini());
  QVERIFY(ini.contains(QStringLiteral("SlideShowChecked=1")));
  QVERIFY(ini.contains(QStringLiteral("SlideNumber=2")));
  QVERIFY(ini.contains(QStringLiteral("LastFile=") + program));
  w_.reset();

  // The show goes on after the stored slide.
  w_ = std::make_unique<TMain>(StartupRequest{});
  w_->show();
  QTRY_VERIFY_WITH_TIMEOUT(w_->RedrawCount() > 0, 5000);
  QVERIFY(Presenting());
  QCOMPARE(Shown(), QStringLiteral("Log Scale"));
}

QTEST_MAIN(SlideShowWindowTest)
#include "SlideShowWindowTest.moc"
