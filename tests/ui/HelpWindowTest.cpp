// The help window through its real widgets: the contents tree, the sorted
// keywords selected while typing, the full-text search, pages handed to the
// desktop, F1 in each window leading to its page, and a page for every help
// context a window of the program sets.
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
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
    // Pages are recorded instead of reaching a browser.
    THelpTreeView::SetPageOpener([this](const QString& path) {
      opened_ << QFileInfo(path).fileName();
      return opens_;
    });
    opens_ = true;
  }
  void cleanup() { Cleanup(); }

  void ContentsShowsTheBooksAndOpensATopic();
  void KeywordsAreSortedAndTypingSelectsTheLastMatch();
  void SearchListsThePagesHoldingTheText();
  void F1OpensThePageOfTheFocusedWindow();
  void EveryWindowsHelpContextHasAPage();
  void SeriesWindowsLeadToTheirPages();
  void EditingDialogsLeadToTheirPages();
  void APageNoApplicationOpensIsNamedWithoutBlocking();
  void MissingContentsIsReportedAndTheTreeKept();

 private:
  THelpSearch* Help() const { return w_->HelpSearch(); }
  QTreeWidget* Tree() const { return Help()->HelpTreeView(); }
  QStringList TopTexts() const {
    QStringList texts;
    for (int k = 0; k < Tree()->topLevelItemCount(); ++k) texts << Tree()->topLevelItem(k)->text(0);
    return texts;
  }
  QStringList opened_;
  bool opens_ = true;
};

void HelpWindowTest::ContentsShowsTheBooksAndOpensATopic() {
  Start();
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
  // A heading opens no page.
  Tree()->setCurrentItem(book);
  Help()->HelpTreeView()->DblClick();
  QCOMPARE(opened_.size(), 1);
}

void HelpWindowTest::KeywordsAreSortedAndTypingSelectsTheLastMatch() {
  Start();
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
    if (keys[k].contains(QStringLiteral("ax"))) last = k;
  QVERIFY(last >= 0);
  QCOMPARE(Tree()->currentItem()->text(0), keys[last]);
  // Enter goes on to the list, and Enter there opens the page.
  QTest::keyClick(Help()->edSearch(), Qt::Key_Return);
  QVERIFY(Tree()->hasFocus());
  QTest::keyClick(Tree(), Qt::Key_Return);
  QCOMPARE(opened_.size(), 1);
}

void HelpWindowTest::SearchListsThePagesHoldingTheText() {
  Start();
  A("mmIndex")->trigger();
  Help()->TabControl()->setCurrentIndex(THelpSearch::Search);
  QVERIFY(Help()->btnSearch()->isEnabled());
  QCOMPARE(Tree()->topLevelItemCount(), 0);
  QCOMPARE(HelpContextOf(Help()), 5);
  Help()->edSearch()->setText(QStringLiteral("Levenberg"));
  QTest::mouseClick(Help()->btnSearch(), Qt::LeftButton);
  const QStringList found = TopTexts();
  QVERIFY(found.contains(QStringLiteral("Fitting a curve to data")));
  QVERIFY(!found.contains(QStringLiteral("Axis dialog")));
  // Letter case counts.
  Help()->edSearch()->setText(QStringLiteral("levenberg"));
  QTest::mouseClick(Help()->btnSearch(), Qt::LeftButton);
  QCOMPARE(Tree()->topLevelItemCount(), 0);
}

void HelpWindowTest::F1OpensThePageOfTheFocusedWindow() {
  Start();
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

// Every window of the program, and every context a window or a question
// sets while it runs, leads through the context map to a page that exists.
void HelpWindowTest::EveryWindowsHelpContextHasAPage() {
  Start();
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
    Start(CopySample(home_->path(), sample));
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
  Start();
  opened_.clear();
  w_->HelpSearch()->HelpTreeView()->AppHelp(w_->DSlist());
  QCOMPARE(opened_, QStringList{QStringLiteral("serieslist.htm")});
}

// The Help button of the axis dialog and F1 in the common parameters open
// their pages while the dialog holds the input.
void HelpWindowTest::EditingDialogsLeadToTheirPages() {
  Start();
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

void HelpWindowTest::APageNoApplicationOpensIsNamedWithoutBlocking() {
  Start();
  opens_ = false;
  w_->HelpSearch()->HelpTreeView()->AppHelp(w_->View());
  QCOMPARE(opened_, QStringList{QStringLiteral("mainwindow.htm")});
  auto* box = w_->findChild<QMessageBox*>(QStringLiteral("HelpPageNotOpened"));
  QVERIFY(box != nullptr);
  QVERIFY(box->isVisible());
  QVERIFY(!box->isModal());
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QVERIFY(box->text().contains(w_->HelpSearch()->HelpTreeView()->HelpDirectory() + QStringLiteral("mainwindow.htm")));
  box->close();
}

void HelpWindowTest::MissingContentsIsReportedAndTheTreeKept() {
  Start();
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
