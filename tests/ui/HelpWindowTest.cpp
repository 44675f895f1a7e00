// The help window through its real widgets: the contents tree, the sorted
// keywords selected while typing, the full-text search, pages shown in the
// program's help reader (also where no application for HTML exists), F1 in
// every window leading to its own page, and a page for every help context a
// window of the program sets.
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <functional>
#include <set>

#include "model/HelpFiles.h"
#include "model/IniFile.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "tests/ui/WindowFixture.h"
#include "ui/ArrowDialog.h"
#include "ui/AxisDialog.h"
#include "ui/CurveDialog.h"
#include "ui/DSlist.h"
#include "ui/DataSeriesDialog.h"
#include "ui/DataSeriesDialogForContour.h"
#include "ui/FontSelector.h"
#include "ui/FrameDialog.h"
#include "ui/GlobalVariablesDialog.h"
#include "ui/HelpReader.h"
#include "ui/HelpSearch.h"
#include "ui/HelpTreeView.h"
#include "ui/IntegralDialog.h"
#include "ui/LegendDialog.h"
#include "ui/SlideProgram.h"
#include "ui/TitleEditor.h"

class HelpWindowTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init() {
    Init();
    opened_.clear();
  }
  void cleanup() { Cleanup(); }

  void ContentsShowsTheBooksAndOpensATopic();
  void KeywordsAreSortedAndTypingSelectsTheLastMatch();
  void SearchListsThePagesHoldingTheText();
  void F1OpensThePageOfTheFocusedWindow();
  void F1InEveryWindowOpensItsOwnPage();
  void EveryWindowsHelpContextHasAPage();
  void SeriesWindowsLeadToTheirPages();
  void EditingDialogsLeadToTheirPages();
  void WithoutAnHtmlApplicationPagesShowInTheReader();
  void TheReaderTakesInputWhileADialogHoldsIt();
  void AMissingPageIsNamedInTheReader();
  void MissingContentsIsReportedAndTheTreeKept();

 private:
  // Starts the window and records the pages the help shows.
  void Begin(const QString& figure = QString()) {
    Start(figure);
    connect(Help()->HelpTreeView(), &THelpTreeView::PageOpened, this,
            [this](const QString& path) { opened_ << QFileInfo(path).fileName(); });
  }
  THelpSearch* Help() const { return w_->HelpSearch(); }
  THelpReader* Reader() const { return Help()->HelpTreeView()->Reader(); }
  // Presses F1 where the focus is in the next modal window of class
  // `className` (after `prepare`), then closes that window.
  static void F1InNextModal(const char* className, std::function<void(QWidget*)> prepare = {}) {
    auto* t = new QTimer;
    auto waited = std::make_shared<int>(0);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, className, prepare, waited] {
      *waited += 10;
      QWidget* modal = QApplication::activeModalWidget();
      const bool up = modal != nullptr && modal->inherits(className) && modal->isVisible();
      if (!up && *waited <= 5000) return;
      t->stop();
      t->deleteLater();
      if (!up) return;
      QApplication::setActiveWindow(modal);
      if (prepare) prepare(modal);
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr && focus->window() == modal ? focus : modal, Qt::Key_F1);
      modal->close();
    });
    t->start();
  }
  QTreeWidget* Tree() const { return Help()->HelpTreeView(); }
  QStringList TopTexts() const {
    QStringList texts;
    for (int k = 0; k < Tree()->topLevelItemCount(); ++k) texts << Tree()->topLevelItem(k)->text(0);
    return texts;
  }
  QStringList opened_;
};

void HelpWindowTest::ContentsShowsTheBooksAndOpensATopic() {
  Begin();
  A("mmContents")->trigger();
  QVERIFY(Help()->isVisible());
  QVERIFY(!Help()->isModal());
  QCOMPARE(Help()->windowTitle(), QStringLiteral("Help"));
  QCOMPARE(Help()->TabControl()->currentIndex(), 0);
  QVERIFY(!Help()->edSearch()->isEnabled());
  QVERIFY(!Help()->btnSearch()->isEnabled());
  QCOMPARE(TopTexts().first(), QStringLiteral("Getting started"));
  QTreeWidgetItem* book = Tree()->topLevelItem(0);
  QVERIFY(book->childCount() > 0);
  QCOMPARE(book->child(0)->text(0), QStringLiteral("Welcome to Quillplot"));
  // Headings and topics carry different pictures.
  QVERIFY(!book->icon(0).isNull());
  QVERIFY(book->icon(0).cacheKey() != book->child(0)->icon(0).cacheKey());

  Tree()->setCurrentItem(book->child(1));
  Help()->HelpTreeView()->DblClick();
  QCOMPARE(opened_, QStringList{QStringLiteral("mainwindow.htm")});
  QVERIFY(Reader()->isVisible());
  QCOMPARE(Reader()->Page(), QStringLiteral("mainwindow.htm"));
  QCOMPARE(Reader()->windowTitle(), QStringLiteral("Help - The main window"));
  // A heading opens no page.
  Tree()->setCurrentItem(book);
  Help()->HelpTreeView()->DblClick();
  QCOMPARE(opened_.size(), 1);
}

void HelpWindowTest::KeywordsAreSortedAndTypingSelectsTheLastMatch() {
  Begin();
  A("mmIndex")->trigger();
  QCOMPARE(Help()->TabControl()->currentIndex(), 1);
  const QStringList keys = TopTexts();
  QVERIFY(keys.size() > 20);
  // Sorted as whole lines without regard to letter case.
  QCOMPARE(keys.mid(0, 2), (QStringList{QStringLiteral("arrow-edit mode"), QStringLiteral("arrow")}));
  const QString order[] = {QStringLiteral("formula"), QStringLiteral("frame"), QStringLiteral("German"),
                           QStringLiteral("Greek letters"), QStringLiteral("welcome"), QStringLiteral("zoom")};
  for (int k = 1; k < 6; ++k) QVERIFY2(keys.indexOf(order[k - 1]) < keys.indexOf(order[k]), qPrintable(order[k]));

  QApplication::setActiveWindow(Help());
  Help()->edSearch()->setFocus();
  QTest::keyClicks(Help()->edSearch(), QStringLiteral("ax"));
  QCOMPARE(Help()->edSearch()->text(), QStringLiteral("ax"));
  int last = -1;
  for (int k = 0; k < keys.size(); ++k)
    if (keys[k].contains(QStringLiteral("ax"), Qt::CaseInsensitive)) last = k;
  QVERIFY(last >= 0);
  QCOMPARE(Tree()->currentItem()->text(0), keys[last]);
  // Enter goes on to the list, and Enter there opens the page.
  QTest::keyClick(Help()->edSearch(), Qt::Key_Return);
  QVERIFY(Tree()->hasFocus());
  QTest::keyClick(Tree(), Qt::Key_Return);
  QCOMPARE(opened_.size(), 1);
  QCOMPARE(Reader()->Page(), opened_.first());
  // Letter case does not matter in typing either.
  Help()->edSearch()->clear();
  QTest::keyClicks(Help()->edSearch(), QStringLiteral("GERMAN"));
  QCOMPARE(Tree()->currentItem()->text(0), QStringLiteral("German"));
}

void HelpWindowTest::SearchListsThePagesHoldingTheText() {
  Begin();
  A("mmIndex")->trigger();
  Help()->TabControl()->setCurrentIndex(THelpSearch::Search);
  QVERIFY(Help()->btnSearch()->isEnabled());
  QCOMPARE(Tree()->topLevelItemCount(), 0);
  Help()->edSearch()->setText(QStringLiteral("Levenberg"));
  QTest::mouseClick(Help()->btnSearch(), Qt::LeftButton);
  const QStringList found = TopTexts();
  QVERIFY(found.contains(QStringLiteral("Fitting a curve to data")));
  QVERIFY(!found.contains(QStringLiteral("Axis dialog")));
  // Words are found whatever their letter case: the back-up page says "ZIP".
  for (const QString& word : {QStringLiteral("levenberg"), QStringLiteral("LEVENBERG")}) {
    Help()->edSearch()->setText(word);
    QTest::mouseClick(Help()->btnSearch(), Qt::LeftButton);
    QCOMPARE(TopTexts(), found);
  }
  Help()->edSearch()->setText(QStringLiteral("zip"));
  QTest::mouseClick(Help()->btnSearch(), Qt::LeftButton);
  QVERIFY2(TopTexts().contains(QStringLiteral("Back-up packages")), qPrintable(TopTexts().join(QLatin1Char('|'))));
}

void HelpWindowTest::F1OpensThePageOfTheFocusedWindow() {
  Begin();
  QApplication::setActiveWindow(w_.get());
  QTest::keyClick(w_->View(), Qt::Key_F1);
  QCOMPARE(opened_, QStringList{QStringLiteral("mainwindow.htm")});

  // In a modal dialog: the slide list.
  opened_.clear();
  ScriptedQuestions ui;
  WhenModal([](QWidget* w) {
    QTest::keyClick(w, Qt::Key_F1);
    w->close();
  });
  TSlideProgram slides("/talk/talk.fgs", {}, ui, {}, w_.get());
  slides.exec();
  QCOMPARE(opened_, QStringList{QStringLiteral("slidelist.htm")});

  // A control with its own context wins over its window's.
  opened_.clear();
  TTitleEditor editor;
  QWidget* target = editor.Memo();
  QCOMPARE(HelpContextFor(target), 4);
  w_->HelpSearch()->HelpTreeView()->AppHelp(target);
  QCOMPARE(opened_, QStringList{QStringLiteral("titleeditor.htm")});
  // Without any context: the message box's page, and without a map entry the introduction.
  QCOMPARE(HelpContextFor(nullptr), 1);
}

// F1 in every window and dialog, opened as the user opens it, shows that
// window's own page. In the axis, frame and legend dialogs the focus starts
// in the title box: the dialog's page comes first there.
void HelpWindowTest::F1InEveryWindowOpensItsOwnPage() {
  Begin(CopySample(home_->path(), QStringLiteral("Spline")));
  w_->Model().DS = 1;
  const auto intoTitle = [](QWidget* w) {
    auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo"));
    QVERIFY(memo != nullptr);
    memo->setFocus();
    QCOMPARE(QApplication::focusWidget(), memo);
  };
  struct Case {
    const char* window;
    std::function<void()> open;
    const char* page;
    std::function<void(QWidget*)> prepare;
  };
  TMain* main = w_.get();
  const Case cases[] = {
      {"TDSlist", [this] { A("mmData")->trigger(); }, "serieslist.htm", {}},
      {"TDataSeriesDialog", [main] { main->EditDataSeries(); }, "dataseries.htm", {}},
      {"TAxisDialog", [main] { main->EditAxis(1, false); }, "axis.htm", intoTitle},
      {"TAxisDialog", [main] { main->EditAxis(3, false); }, "axis.htm", {}},
      {"TFrameDialog", [main] { main->EditFrame(false); }, "frame.htm", intoTitle},
      {"TLegendDialog", [this] { A("mmNewLegend")->trigger(); }, "legend.htm", intoTitle},
      {"TArrowProperties", [this] { A("mmDrawNewArrow")->trigger(); }, "arrow.htm", {}},
      {"TCurveDialog", [this] { A("mmDraw")->trigger(); }, "curve.htm", {}},
      {"TCurveDialog", [this] { A("mmNonlinearFitting")->trigger(); }, "fitting.htm", {}},
      {"TIntegralDialog", [this] { A("mmIntegral")->trigger(); }, "integral.htm", {}},
      {"TGlobalVariablesDialog", [this] { A("mmSetGlobalParameters")->trigger(); }, "commonparameters.htm", {}},
      {"TFontSelector", [this] { A("mmFont")->trigger(); }, "fontselector.htm", {}},
      {"TMyMessageDlg", [this] { A("mmScale")->trigger(); }, "zoom.htm", {}},
      {"TMyMessageDlg",
       [main] {
         TMyMessageDlg box(main);
         box.MsgBox(QStringLiteral("?"), QStringLiteral("Quillplot"), QStringLiteral("YesNo"), 0);
       },
       "messagebox.htm", {}},
      // The about box has no page: the window it was opened from gives one.
      {"TAboutBox", [this] { A("mmAbout")->trigger(); }, "mainwindow.htm", {}},
      {"TSlideProgram",
       [main] {
         ScriptedQuestions ui;
         TSlideProgram slides("/talk/talk.fgs", {}, ui, {}, main);
         slides.exec();
       },
       "slidelist.htm", {}},
  };
  for (const Case& c : cases) {
    opened_.clear();
    F1InNextModal(c.window, c.prepare);
    c.open();
    QCOMPARE(opened_, QStringList{QString::fromLatin1(c.page)});
    QCOMPARE(Reader()->Page(), QString::fromLatin1(c.page));
  }

  // The windows that do not hold the input: the main window, the help
  // window on each tab and the reader itself.
  opened_.clear();
  QApplication::setActiveWindow(w_.get());
  QTest::keyClick(w_->View(), Qt::Key_F1);
  for (THelpSearch::Tab tab : {THelpSearch::Contents, THelpSearch::Keywords, THelpSearch::Search}) {
    Help()->ShowTab(tab);
    QTest::keyClick(tab == THelpSearch::Contents ? static_cast<QWidget*>(Tree()) : Help()->edSearch(), Qt::Key_F1);
  }
  QTest::keyClick(Reader()->Browser(), Qt::Key_F1);
  QCOMPARE(opened_, (QStringList{QStringLiteral("mainwindow.htm"), QStringLiteral("helpwindow.htm"),
                                 QStringLiteral("helpwindow.htm"), QStringLiteral("helpwindow.htm"),
                                 QStringLiteral("helpwindow.htm")}));

  // The contour data series dialog.
  Cleanup();
  Init();
  Begin(CopySample(home_->path(), QStringLiteral("ContourMap")));
  w_->Model().DS = 1;
  opened_.clear();
  F1InNextModal("TDataSeriesDialogForContour");
  w_->EditDataSeries();
  QCOMPARE(opened_, QStringList{QStringLiteral("contourseries.htm")});
}

// Every window of the program, and every context a window or a question
// sets while it runs, leads through the context map to a page that exists.
void HelpWindowTest::EveryWindowsHelpContextHasAPage() {
  Begin();
  ScriptedQuestions ui;
  TSlideProgram slides("/talk/talk.fgs", {}, ui, {}, w_.get());
  TTitleEditor editor;
  TDataSeriesDialog series(w_->Model(), ui, MessageTable());
  TDataSeriesDialogForContour contour(w_->Model(), ui, MessageTable());
  FigureModel& m = w_->Model();
  TCurveDialog curve(m, ui, "");
  TIntegralDialog integral(m, ui, nullptr, nullptr);
  TGlobalVariablesDialog common(m, ui);
  THyperText renderer;
  TAxisDialog axis(m, ui, renderer);
  TFrameDialog frame(m, ui, renderer, nullptr);
  TLegendDialog legend(m, ui, renderer);
  TArrowProperties arrow(m, ui, false);
  Reader();
  std::set<int> contexts;
  for (QWidget* widget : QApplication::allWidgets())
    if (HelpContextOf(widget) > 0) contexts.insert(HelpContextOf(widget));
  // The help window on each tab, the main window with several figures and
  // in arrow-edit mode, and the questions' own contexts.
  for (int tab : {THelpSearch::Contents, THelpSearch::Keywords, THelpSearch::Search}) {
    w_->HelpSearch()->TabControl()->setCurrentIndex(tab);
    contexts.insert(HelpContextOf(w_->HelpSearch()));
  }
  // The value look-up asks and answers with its own context; a fit in the
  // curve dialog has the page of fitting.
  for (int context : {1, 3, 7, 15, 23, 24, 30, 32, 36, 39, TCurveDialog::kFitHelpContext}) contexts.insert(context);
  for (int context : {3, 4, 5, 6, 7, 8, 9, 10, 12, 29, 33, 37, 38, 39, 40})
    QVERIFY2(contexts.count(context), qPrintable(QString::number(context)));

  IniFile map;
  QVERIFY(map.Load((w_->HelpSearch()->HelpTreeView()->HelpDirectory() + QStringLiteral("HelpContextID.txt")).toStdString()));
  for (int context : contexts) {
    QVERIFY2(map.HasKey("ID", std::to_string(context)), qPrintable(QStringLiteral("no page for context %1").arg(context)));
    const QString page = QString::fromStdString(HelpPageForContext(map, context)) + QStringLiteral(".htm");
    QVERIFY2(QFile::exists(w_->HelpSearch()->HelpTreeView()->HelpDirectory() + page), qPrintable(page));
  }
}

// The Help button of each series dialog opens the dialog's page; the
// converter boxes lead to the formulas and the series list to its own page.
void HelpWindowTest::SeriesWindowsLeadToTheirPages() {
  for (const QString& sample : {QStringLiteral("Spline"), QStringLiteral("ContourMap")}) {
    Begin(CopySample(home_->path(), sample));
    w_->Model().DS = 1;
    opened_.clear();
    WhenModal([&](QWidget* w) {
      auto* d = qobject_cast<TSeriesDialogBase*>(w);
      if (d != nullptr) {
        QVERIFY(d->HelpButton->isEnabled());
        QTest::mouseClick(d->HelpButton, Qt::LeftButton);
        w_->HelpSearch()->HelpTreeView()->AppHelp(d->edYconverter);
      }
      w->close();
    });
    w_->EditDataSeries();
    const QString page = sample == QLatin1String("Spline") ? QStringLiteral("dataseries.htm")
                                                           : QStringLiteral("contourseries.htm");
    QCOMPARE(opened_, (QStringList{page, QStringLiteral("curve.htm")}));
    Cleanup();
    Init();
  }
  Begin();
  opened_.clear();
  w_->HelpSearch()->HelpTreeView()->AppHelp(w_->DSlist());
  QCOMPARE(opened_, QStringList{QStringLiteral("serieslist.htm")});
}

// The Help button of the axis dialog and F1 in the common parameters open
// their pages while the dialog holds the input.
void HelpWindowTest::EditingDialogsLeadToTheirPages() {
  Begin();
  WhenModal([](QWidget* w) {
    auto* d = qobject_cast<TAxisDialog*>(w);
    if (d != nullptr) {
      QVERIFY(d->HelpButton->isEnabled());
      QTest::mouseClick(d->HelpButton, Qt::LeftButton);
    }
    w->close();
  });
  w_->EditAxis(1, false);
  QCOMPARE(opened_, QStringList{QStringLiteral("axis.htm")});
  opened_.clear();
  WhenModal([](QWidget* w) {
    auto* d = qobject_cast<TGlobalVariablesDialog*>(w);
    if (d != nullptr) QTest::keyClick(d->Table, Qt::Key_F1);
    w->close();
  });
  A("mmSetGlobalParameters")->trigger();
  QCOMPARE(opened_, QStringList{QStringLiteral("commonparameters.htm")});
}

// A plain desktop has no application for HTML: with no xdg-open (nor any
// browser) on the path, F1 still shows the page, in the program's reader,
// where links lead on and Back and Forward go through the pages read.
void HelpWindowTest::WithoutAnHtmlApplicationPagesShowInTheReader() {
  const QByteArray path = qgetenv("PATH");
  QTemporaryDir emptyBin;
  qputenv("PATH", emptyBin.path().toUtf8());
  Start();
  QApplication::setActiveWindow(w_.get());
  w_->View()->setFocus();
  QTest::keyClick(w_->View(), Qt::Key_F1);
  qputenv("PATH", path);

  // The reader is found as a user sees it: a window of the program.
  QWidget* reader = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("HelpReader") && top->isVisible()) reader = top;
  QVERIFY(reader != nullptr);
  QVERIFY(!reader->isModal());
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  auto* browser = reader->findChild<QTextBrowser*>();
  QVERIFY(browser != nullptr);
  QCOMPARE(QFileInfo(browser->source().toLocalFile()).fileName(), QStringLiteral("mainwindow.htm"));
  QCOMPARE(browser->documentTitle(), QStringLiteral("The main window"));
  QVERIFY(browser->toPlainText().contains(QStringLiteral("Help")));
  auto* back = reader->findChild<QPushButton*>(QStringLiteral("btnBack"));
  auto* forward = reader->findChild<QPushButton*>(QStringLiteral("btnForward"));
  QVERIFY(back != nullptr && forward != nullptr);
  QVERIFY(!back->isEnabled());

  // A click on the link to the help window's page, where the link is drawn.
  int at = -1;
  for (QTextBlock b = browser->document()->begin(); b.isValid() && at < 0; b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().anchorHref() == QLatin1String("helpwindow.htm")) {
        at = it.fragment().position() + 1;
        break;
      }
  QVERIFY(at > 0);
  QTextCursor cursor(browser->document());
  cursor.setPosition(at);
  browser->setTextCursor(cursor);
  browser->ensureCursorVisible();
  const QPoint spot = browser->cursorRect(cursor).center();
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, spot);
  QTRY_COMPARE(QFileInfo(browser->source().toLocalFile()).fileName(), QStringLiteral("helpwindow.htm"));
  QVERIFY(reader->windowTitle().endsWith(QStringLiteral("The help window")));

  QVERIFY(back->isEnabled());
  QTest::mouseClick(back, Qt::LeftButton);
  QCOMPARE(QFileInfo(browser->source().toLocalFile()).fileName(), QStringLiteral("mainwindow.htm"));
  QVERIFY(forward->isEnabled());
  QTest::mouseClick(forward, Qt::LeftButton);
  QCOMPARE(QFileInfo(browser->source().toLocalFile()).fileName(), QStringLiteral("helpwindow.htm"));
  QTest::mouseClick(reader->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
  QVERIFY(!reader->isVisible());
}

// A modal dialog shuts out every window but its own: the reader that F1
// opens in it belongs to the dialog while it runs, takes clicks, and stays
// open for the program when the dialog closes.
void HelpWindowTest::TheReaderTakesInputWhileADialogHoldsIt() {
  Begin();
  bool closedByClick = false;
  QString shown;
  WhenModal([&](QWidget* w) {
    QTest::keyClick(w, Qt::Key_F1);
    shown = Reader()->Page();
    // A click on the window, as the system delivers it, reaches it only
    // when no modal dialog shuts it out.
    QPushButton* close = Reader()->btnClose();
    QTest::mouseClick(Reader()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      close->mapTo(Reader(), close->rect().center()));
    closedByClick = !Reader()->isVisible();
    QTest::keyClick(w, Qt::Key_F1);
    w->close();
  });
  A("mmSetGlobalParameters")->trigger();
  QCOMPARE(shown, QStringLiteral("commonparameters.htm"));
  QVERIFY(closedByClick);
  // The dialog is gone; its reader is not.
  QVERIFY(Reader()->isVisible());
  QCOMPARE(Reader()->Page(), QStringLiteral("commonparameters.htm"));
  QVERIFY(Reader()->parentWidget() == Help());
}

void HelpWindowTest::AMissingPageIsNamedInTheReader() {
  Begin();
  Help()->HelpTreeView()->OpenPage(QStringLiteral("nosuchpage.htm"));
  QVERIFY(Reader()->isVisible());
  QVERIFY(Reader()->Browser()->toPlainText().contains(Help()->HelpTreeView()->HelpDirectory() +
                                                       QStringLiteral("nosuchpage.htm")));
  QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void HelpWindowTest::MissingContentsIsReportedAndTheTreeKept() {
  Begin();
  A("mmContents")->trigger();
  const int shown = Tree()->topLevelItemCount();
  QVERIFY(shown > 0);
  // A help folder without a contents file.
  const QString folder = home_->path() + QStringLiteral("/program");
  QDir().mkpath(folder + QStringLiteral("/Empty"));
  const QByteArray kept = qgetenv("QUILLPLOT_HOME");
  qputenv("QUILLPLOT_HOME", folder.toUtf8());
  w_->HelpSearch()->HelpTreeView()->HelpDir = QStringLiteral("Empty");
  QString report;
  WhenModal([&](QWidget* w) {
    if (auto* mb = qobject_cast<QMessageBox*>(w)) report = mb->text();
    w->close();
  });
  w_->HelpSearch()->HelpTreeView()->ShowContents();
  qputenv("QUILLPLOT_HOME", kept);
  w_->HelpSearch()->HelpTreeView()->HelpDir = QStringLiteral("Help");
  QCOMPARE(report, QStringLiteral("Sorry, failed to load contents file."));
  QCOMPARE(Tree()->topLevelItemCount(), shown);
}

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
