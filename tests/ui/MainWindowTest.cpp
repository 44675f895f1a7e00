// The main window through its real widgets: captions, access keys,
// shortcuts, hints, check marks, the output-type and mode submenus, zoom,
// the redraw request, recent files, the save questions, the settings
// written at close, the language file and the input boxes of its commands.
#include <QElapsedTimer>

#include "tests/support/FileSizeLimit.h"
#include "tests/ui/ModalSequence.h"
#include "tests/ui/WindowFixture.h"

// Each slot is one Qt Test case, and Qt Test runs init before and cleanup after every one, so each
// case gets its own fixture through Init and Cleanup and opens the window itself with Start.
class MainWindowTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void MenuItemsHaveTheirCaptionsAccessKeysAndShortcuts();
  void EveryCommandIsBoundAndEnabled();
  void HiddenItemsStayHidden();
  void ToolButtonsShowTheirHints();
  void OutputTypeSwitchesCaptionAndHint();
  void ContourModeDisablesTheCurveMenu();
  void GrayScaleOnANavyBackgroundEndsOnWhite();
  void FontSizeItemsCheckTheWindowFontSize();
  void ZoomStepsAndTheStatusBar();
  void RedrawRequestsBeforeTheTimerGiveOneRedraw();
  void RecentFileCaptions();
  void CancelInTheSaveQuestionKeepsTheFigure();
  void SaveOnAFullDiskSaysSoAndKeepsTheFigureModified();
  void SaveAsksOnlyWhenAnotherProgramChangedTheFile();
  void CloseWritesTheSettingsInTheirOrder();
  void CancelAtCloseKeepsTheWindowAndWritesNothing();
  void AutoRefreshFollowsItsCheckMark();
  void LegendsSubmenuShowsTheLegends();
  void FirstRunRegistersTheFileType();
  void FirstRunGreetsThenAsksTheDisplaySize();
  void LanguageFileGivesCaptionsHintsAndMessages();
  void ZoomAndScaleAreAskedInTheInputBox();
  void AboutBoxShowsNameAndVersion();
};

void MainWindowTest::MenuItemsHaveTheirCaptionsAccessKeysAndShortcuts() {
  Start();
  // Each row holds an action's object name, its caption with "&" before the access key, and its
  // shortcut as text. An empty third column means no shortcut, because an empty QKeySequence turns
  // into an empty string.
  const char* rows[][3] = {
      {"mmFile", "&File", ""},
      {"mmNew", "&New", ""},
      {"mmOpen", "&Open...", "Ctrl+O"},
      {"mmRecentFiles", "&Recent Files", ""},
      {"mmOpenData", "Open &Data", ""},
      {"mmOpenSlide", "Open S&lide Program", ""},
      {"mmPasteData", "Pas&te Data", "Ctrl+V"},
      {"mmSave", "&Save", ""},
      {"mmSaveAs", "Save &As...", ""},
      {"mmBackUp", "&Back up", ""},
      {"mmPrint", "&Print...", "Ctrl+P"},
      {"mmCopyAsMetafile", "Output as an &Enhanced Metafile", "Ctrl+C"},
      {"mmExit", "E&xit", ""},
      {"mmEdit", "&Edit", ""},
      {"mmData", "List of &Data Series", ""},
      {"mmFrame", "&Frame and Title", ""},
      {"mmAxes", "&Axes", ""},
      {"mmXbaxis", "&Xb axis", ""},
      {"mmXtaxis", "X&t axis", ""},
      {"mmYlaxis", "&Yl axis", ""},
      {"mmYraxis", "Y&r axis", ""},
      {"mmLegends", "&Legends", ""},
      {"mmEdit_or_Delete", "A&rrow", ""},
      {"mmView", "&View", ""},
      {"mmZoom_of_Display", "&Zoom of Display", ""},
      {"mmBackgrownd", "&Navy Background", ""},
      {"mmReloadData", "&Reload Data Files", "F5"},
      {"mmFontSize", "Font &Size", ""},
      {"mmFontSize9", "&9", ""},
      {"mmFontSize10", "1&0", ""},
      {"mmFontSize13", "1&3", ""},
      {"mmGrayScale", "&Gray Scale", ""},
      {"mmShowMesh", "Show the &Mesh", ""},
      {"mmInsert", "&Insert", ""},
      {"mmNewLegend", "&Legend", ""},
      {"mmCurve", "&Curve", ""},
      {"mmDraw", "&Draw", ""},
      {"mmLinearFitting", "&Linear Fitting", ""},
      {"mmNonlinearFitting", "&Nonlinear Fitting", ""},
      {"mmSetGlobalParameters", "&Set Common Parameters", ""},
      {"mmDrawNewArrow", "&Arrow", ""},
      {"mmBGI", "&Background Image", ""},
      {"mmSlide", "&Slide", ""},
      {"mmSlideList", "&List", ""},
      {"mmSlideShow", "&Show", ""},
      {"mmTools", "&Tools", ""},
      {"mmIntegral", "&Integral", ""},
      {"mmYvalue", "Get &y-value at a given x", ""},
      {"mmXvalue", "Get &x-value at a given y", ""},
      {"mmOptions", "&Options", ""},
      {"mmScale", "&Scale", ""},
      {"mmZoomofPrint", "&Zoom of Print", ""},
      {"mmAutoRefresh", "&Auto Refresh", ""},
      {"mmTypeOfMetafile", "&Type of Output", ""},
      {"mmEnhancedMetafile", "&Enhanced Metafile", ""},
      {"mmAsBMP", "&Portable Network Graphics", ""},
      {"mmFont", "&Font", ""},
      {"mmMode", "&Mode", ""},
      {"mmScatter", "&Scatter", ""},
      {"mmContour", "&Contour", ""},
      {"mmJconvert", "Auto-Convert Japanese Character Codes (&J)", ""},
      {"mmHelp", "&Help", ""},
      {"mmContents", "&Contents", ""},
      {"mmIndex", "&Index and Search", ""},
      {"mmBrowser", "&Browser", ""},
      {"mmAbout", "&About...", ""},
      {"puSlideShow", "&Slide Show", ""},
      {"puBackGround", "&Navy Background", ""},
      {"puRetreat", "&Previous Slide", ""},
      {"puSlideList", "&List of Slides", ""},
      {"puZoomIn", "Zoom &In", ""},
      {"puZoomOut", "Zoom &Out", ""},
      {"puExit", "E&xit", ""},
  };
  for (const auto& r : rows) {
    QAction* item = A(r[0]);
    // The action is checked before it is used, so an unknown name fails with that name instead of
    // crashing on a null pointer in the comparisons below.
    QVERIFY2(item != nullptr, r[0]);
    QCOMPARE(item->text(), QString::fromLatin1(r[1]));
    QCOMPARE(item->shortcut().toString(), QString::fromLatin1(r[2]));
  }
}

void MainWindowTest::EveryCommandIsBoundAndEnabled() {
  Start();
  // The list mixes menu items (mm), tool-button actions (tb) and a pop-up item (pu). Every one
  // must exist and be enabled right after Start with no figure path given.
  for (const char* name : {"mmNew", "mmOpen", "mmOpenData", "tbOpenData", "mmData", "mmSave", "mmSaveAs", "mmPrint", "mmCopyAsMetafile", "mmExit",
                           "mmPasteData", "mmReloadData", "mmBGI", "mmScale", "mmZoomofPrint", "mmAutoRefresh",
                           "tbZoomIn", "tbZoomOut", "mmAbout", "mmFont", "mmBackUp", "mmEdit_or_Delete",
                           "mmDrawNewArrow", "tbNewArrow", "mmOpenSlide", "mmSlideList", "mmSlideShow", "puSlideShow",
                           "mmContents", "mmIndex", "mmDraw", "mmLinearFitting", "mmNonlinearFitting",
                           "mmSetGlobalParameters", "mmIntegral", "mmYvalue", "mmXvalue", "mmFrame", "mmNewLegend"}) {
    QAction* item = A(name);
    QVERIFY2(item != nullptr, name);
    QVERIFY2(item->isEnabled(), name);
  }
}

void MainWindowTest::HiddenItemsStayHidden() {
  Start(Source(QStringLiteral("Samples/Spline.qpf")));
  // All of these must be hidden while the Spline sample is shown; mmShowMesh appears only once a
  // contour figure is open.
  for (const char* name : {"mmBrowser", "tbShowSlide", "puRetreat", "puSlideList", "mmShowMesh", "PURF1"})
    QVERIFY2(!A(name)->isVisible(), name);
  // A contour figure offers its mesh (in place of the figure shown).
  PressInMessageBox(QMessageBox::Yes);
  w_->Documents().OpenFigure(Source(QStringLiteral("Samples/ContourMap.qpf")).toStdString());
  WaitForRedraw();
  QVERIFY(A("mmShowMesh")->isVisible());
}

void MainWindowTest::ToolButtonsShowTheirHints() {
  Start();
  // For each tool action both the tool tip and the status-bar tip must equal the hint, and the
  // action must carry an icon.
  const char* rows[][2] = {{"tbNew", "Clear and create a new figure"},
                           {"tbOpen", "Open a settings file (*.qpf, *.fgs or *.fgb)"},
                           {"tbOpenData", "Add new data series"},
                           {"tbPaste", "Paste data from the clipboard"},
                           {"tbSave", "Save the current settings"},
                           {"tbPrint", "Print the current figure"},
                           {"tbCopy", "Output as an Enhanced Metafile"},
                           {"tbNewArrow", "Add new arrow"},
                           {"tbZoomIn", "Zoom in"},
                           {"tbZoomOut", "Zoom out"},
                           {"tbShowSlide", "Show Slide"}};
  for (const auto& r : rows) {
    QAction* b = A(r[0]);
    QCOMPARE(b->toolTip(), QString::fromLatin1(r[1]));
    QCOMPARE(b->statusTip(), QString::fromLatin1(r[1]));
    QVERIFY2(!b->icon().isNull(), r[0]);
  }
}

void MainWindowTest::OutputTypeSwitchesCaptionAndHint() {
  Start();
  struct Step {
    const char* click;
    bool metafile;
  };
  // Clicking the checked item swaps the choice; clicking the other checks it.
  const Step steps[] = {{"mmEnhancedMetafile", false}, {"mmEnhancedMetafile", true}, {"mmAsBMP", false},
                        {"mmAsBMP", true}, {"mmAsBMP", false}, {"mmEnhancedMetafile", true}};
  QVERIFY(A("mmEnhancedMetafile")->isChecked());
  for (const Step& s : steps) {
    A(s.click)->trigger();
    const QString caption = s.metafile ? QStringLiteral("Output as an Enhanced Metafile")
                                       : QStringLiteral("Output as a Bitmap File");
    QCOMPARE(A("mmEnhancedMetafile")->isChecked(), s.metafile);
    QCOMPARE(A("mmAsBMP")->isChecked(), !s.metafile);
    // The item takes a key no other item of the File menu has; the hint has none.
    QCOMPARE(A("mmCopyAsMetafile")->text(), s.metafile ? QStringLiteral("Output as an &Enhanced Metafile")
                                                       : QStringLiteral("Output as a Bitmap &File"));
    QCOMPARE(A("tbCopy")->toolTip(), caption);
  }
}

void MainWindowTest::ContourModeDisablesTheCurveMenu() {
  // Switching to contour mode clears Model().Scatter, moves the check mark to mmContour and
  // disables the Curve menu. Switching back restores all three.
  Start();
  QVERIFY(A("mmScatter")->isChecked());
  QVERIFY(A("mmCurve")->isEnabled());
  A("mmContour")->trigger();
  QVERIFY(!w_->Model().Scatter);
  QVERIFY(A("mmContour")->isChecked());
  QVERIFY(!A("mmScatter")->isChecked());
  QVERIFY(!A("mmCurve")->isEnabled());
  A("mmScatter")->trigger();
  QVERIFY(w_->Model().Scatter);
  QVERIFY(A("mmCurve")->isEnabled());
  QVERIFY(!A("mmContour")->isChecked());
}

void MainWindowTest::GrayScaleOnANavyBackgroundEndsOnWhite() {
  Start();
  // The navy item sets BGcolor to 0x800000 and checks both its menu item and its pop-up twin. Gray
  // scale then forces 0xFFFFFF and unchecks both.
  A("mmBackgrownd")->trigger();
  QCOMPARE(w_->Model().BGcolor, 0x800000);
  QVERIFY(A("mmBackgrownd")->isChecked());
  QVERIFY(A("puBackGround")->isChecked());
  A("mmGrayScale")->trigger();
  QVERIFY(A("mmGrayScale")->isChecked());
  QCOMPARE(w_->Model().BGcolor, 0xFFFFFF);
  QVERIFY(!A("mmBackgrownd")->isChecked());
  QVERIFY(!A("puBackGround")->isChecked());
  // The pop-up item toggles the same background.
  A("puBackGround")->trigger();
  QCOMPARE(w_->Model().BGcolor, 0x800000);
  QVERIFY(A("mmBackgrownd")->isChecked());
}

void MainWindowTest::FontSizeItemsCheckTheWindowFontSize() {
  Start();
  // Only the triggered size is checked among the five items, and the application font follows it
  // to 12 points.
  A("mmFontSize12")->trigger();
  for (int size = 9; size <= 13; ++size)
    QCOMPARE(w_->Action(QStringLiteral("mmFontSize%1").arg(size))->isChecked(), size == 12);
  QCOMPARE(QApplication::font().pointSize(), 12);
  // The fixture is rebuilt in the middle of the case so that the second Start reads a settings
  // file holding a size outside the menu.
  cleanup();
  init();
  // A size outside 9..13 checks none.
  Start(QString(), false, QStringLiteral("[Options]\nFontSize=14\n"));
  w_->mmFontSizeShow();
  for (int size = 9; size <= 13; ++size)
    QVERIFY(!w_->Action(QStringLiteral("mmFontSize%1").arg(size))->isChecked());
  // The application font is process-wide and outlives this case, so it is set to 10 points here.
  // Otherwise later cases in the process would start with the size set above.
  QApplication::setFont(QFont(QApplication::font().family(), 10));
}

void MainWindowTest::ZoomStepsAndTheStatusBar() {
  Start(Source(QStringLiteral("Samples/Spline.qpf")));
  QCOMPARE(w_->Model().mags, 1.0);
  // Zooming in from 1.0 steps through these values. Zooming out below retraces them, goes on to
  // 0.75, 0.5 and 0.25, and a further step stays at 0.25, the lowest value.
  const double in[] = {1.25, 1.5, 2.0, 2.5, 3.0, 4.0};
  for (double expected : in) {
    A("tbZoomIn")->trigger();
    QCOMPARE(w_->Model().mags, expected);
  }
  const double out[] = {3.0, 2.0, 1.5, 1.25, 1.0, 0.75, 0.5, 0.25, 0.25};
  for (double expected : out) {
    A("puZoomOut")->trigger();
    QCOMPARE(w_->Model().mags, expected);
  }
  // From 0.25 one step in gives 0.5, which the status bar shows as 50%. The print magnification
  // has not been touched, so it still reads 100%.
  A("puZoomIn")->trigger();
  WaitForRedraw();
  QCOMPARE(w_->StatusPanel(0)->text(), QStringLiteral("Magnification of Display = 50%"));
  QCOMPARE(w_->StatusPanel(1)->text(), QStringLiteral("Magnification of Print = 100%"));
  // The image follows the zoom: at 50 % it is about half as wide as at 100 %.
  const int half = w_->View()->width();
  A("tbZoomIn")->trigger();
  A("tbZoomIn")->trigger();
  // Two more steps take the zoom from 0.5 to 1.0, doubling the width. Requiring more than 1.5
  // times the width leaves a margin, and QTRY waits because the view resizes only after the
  // redraw.
  QTRY_VERIFY(w_->View()->width() > half * 3 / 2);
}

void MainWindowTest::RedrawRequestsBeforeTheTimerGiveOneRedraw() {
  Start(Source(QStringLiteral("Samples/Spline.qpf")));
  // The first wait lets the start-up redraws finish, so that the count taken next covers only the
  // three requests below.
  QTest::qWait(300);
  const int before = w_->RedrawCount();
  w_->RequestRedraw();
  A("mmBackgrownd")->trigger();
  A("mmReloadData")->trigger();
  QTest::qWait(300);
  // The direct request, the background toggle and the reload all come before the redraw timer
  // fires, so together they produce exactly one redraw.
  QCOMPARE(w_->RedrawCount(), before + 1);
}

void MainWindowTest::RecentFileCaptions() {
  Start();
  // These eleven names fill RecentFile1 to RecentFile11; slots 12 to 15 must be hidden.
  const QStringList names = {"Spline", "Error Bar", "Painted Curves", "Log Scale",
                             "Extremely large or small values", "Data Labels", "Regression line", "ContourMap",
                             "Legend", "Date", "Fitting"};
  for (int k = 1; k <= 15; ++k) {
    QAction* item = w_->Action(QStringLiteral("RecentFile%1").arg(k));
    QAction* popup = w_->Action(QStringLiteral("PURF%1").arg(k));
    QVERIFY(!popup->isVisible());  // outside slide-show mode
    if (k > names.size()) {
      QVERIFY(!item->isVisible());
      continue;
    }
    // Slots 1 to 9 get "&k" and two spaces as an access key. Slots 10 and up get three spaces,
    // since they have no single key. For example, slot 3 reads "&3  Painted Curves" and slot 10
    // reads "   Date".
    const QString caption = k <= 9 ? QStringLiteral("&%1  ").arg(k) + names[k - 1] : QStringLiteral("   ") + names[k - 1];
    QCOMPARE(item->text(), caption);
    QVERIFY(item->isVisible());
    QCOMPARE(popup->text(), caption);
  }
  // Opening a recent file puts it first.
  w_->Action(QStringLiteral("RecentFile3"))->trigger();
  WaitForRedraw();
  QCOMPARE(w_->Action(QStringLiteral("RecentFile1"))->text(), QStringLiteral("&1  Painted Curves"));
  QCOMPARE(w_->Action(QStringLiteral("RecentFile2"))->text(), QStringLiteral("&2  Spline"));
  QCOMPARE(w_->windowTitle(), QStringLiteral("Quillplot - Painted Curves"));
}

void MainWindowTest::SaveOnAFullDiskSaysSoAndKeepsTheFigureModified() {
  const QString figure = CopySample(home_->path(), QStringLiteral("Spline"));
  Start(figure);
  w_->Model().Modified[0] = 1;
  const QString before = ReadText(figure);
  auto seen = std::make_shared<std::vector<QString>>();
  // Exactly one box is answered here, and its text is added to `seen`, which lets the checks below
  // tell whether a question came before the error.
  AnswerInTurn({Press(QStringLiteral("OK"))}, seen);
  {
    // The block limits the size restriction to the save alone. The figure is modified first so
    // that Save has something to write.
    FileSizeLimit full(64);  // a disk that fills during the write
    QVERIFY(full.Active());
    A("mmSave")->trigger();
  }

  // The file is as it was read, so nothing is asked before the write.
  QCOMPARE(seen->size(), std::size_t{1});
  // The report must name the file that could not be written. The file must keep its old text, the
  // figure must stay marked modified, and no file with ".tmp" in its name may be left in the
  // folder.
  QVERIFY2(seen->at(0).startsWith(QStringLiteral("The figure could not be saved. Cannot write \"%1\"").arg(figure)),
           qPrintable(seen->at(0)));
  QCOMPARE(ReadText(figure), before);
  QCOMPARE(int(w_->Model().Modified[0]), 1);
  QCOMPARE(QDir(QFileInfo(figure).path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")),
           QStringList());
}

// Triggers `command`; a message box it shows is noted and answered No, so
// that a question where none belongs fails the test at once.
static QStringList BoxesShownBy(QAction* command) {
  QStringList shown;
  // A polling timer is used because command->trigger() does not return while a modal box runs its
  // own event loop. The timer keeps firing inside that nested loop.
  QTimer guard;
  guard.setInterval(10);
  QObject::connect(&guard, &QTimer::timeout, [&shown] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    // What is noted depends on the kind of box: the text board of the program's own dialog, a
    // QMessageBox's text, or otherwise just the class name of the modal window.
    if (auto* dlg = qobject_cast<TMyMessageDlg*>(modal)) shown << dlg->MsgBrd()->toPlainText();
    else if (auto* mb = qobject_cast<QMessageBox*>(modal)) shown << mb->text();
    else shown << QString::fromLatin1(modal->metaObject()->className());
    // No is pressed, and the window is closed if it is still open. This way a box without a No
    // button cannot hang the command.
    Press(QStringLiteral("No"))(modal);
    if (modal->isVisible()) modal->close();
  });
  guard.start();
  command->trigger();
  // The timer is stopped once the command returns. The lambda holds `shown` by reference, and both
  // `shown` and the timer live only until this function returns.
  guard.stop();
  return shown;
}

void MainWindowTest::SaveAsksOnlyWhenAnotherProgramChangedTheFile() {
  const QString figure = CopySample(home_->path(), QStringLiteral("Spline"));
  Start(figure);
  auto seen = std::make_shared<std::vector<QString>>();
  // Saved over the file it was read from: no question.
  w_->Model().Legend[1] = "mine";
  w_->Model().Modified[0] = 1;
  // Saving over the file as it was read asks nothing, writes the new legend and clears the
  // modified mark.
  QCOMPARE(BoxesShownBy(A("mmSave")), QStringList());
  QVERIFY(ReadText(figure).contains(QStringLiteral("mine")));
  QCOMPARE(int(w_->Model().Modified[0]), 0);

  // Another program writes the file; Save says so, and No keeps its text.
  const QByteArray theirs = ReadText(figure).replace(QStringLiteral("mine"), QStringLiteral("theirs")).toUtf8();
  {
    QFile other(figure);
    QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
    other.write(theirs);
  }
  w_->Model().Legend[1] = "mine again";
  // Another program now has the file. `seen` keeps its entries across both AnswerInTurn calls, so
  // it holds one text after this Save and two after the next one.
  AnswerInTurn({Press(QStringLiteral("No"))}, seen);
  A("mmSave")->trigger();
  QCOMPARE(seen->size(), std::size_t{1});
  QCOMPARE(seen->at(0), QStringLiteral("The file \"%1\" was changed by another program since it was opened or "
                                       "last saved. Overwrite it?")
                            .arg(figure));
  // With No, the other program's bytes stay in the file unchanged.
  QCOMPARE(ReadText(figure).toUtf8(), theirs);
  // Yes writes the figure.
  AnswerInTurn({Press(QStringLiteral("Yes"))}, seen);
  A("tbSave")->trigger();
  QCOMPARE(seen->size(), std::size_t{2});
  QVERIFY(ReadText(figure).contains(QStringLiteral("mine again")));
}

void MainWindowTest::CancelInTheSaveQuestionKeepsTheFigure() {
  const QString figure = CopySample(home_->path(), QStringLiteral("Spline"));
  Start(figure);
  w_->Model().Modified[0] = 1;
  QString asked;
  WhenModal([&](QWidget* box) {
    if (auto* mb = qobject_cast<QMessageBox*>(box)) {
      asked = mb->text();
      // Cancel in the save question must keep the current figure, so its file name must still be
      // the copied sample afterwards.
      mb->button(QMessageBox::Cancel)->click();
    }
  });
  A("mmNew")->trigger();
  QCOMPARE(asked, QStringLiteral("Would you like to save the properties of the current figure?"));
  QCOMPARE(QString::fromStdString(w_->Model().FigFileName[0]), figure);
  // No: the default figure replaces it, and the file is left as it was.
  const QString before = ReadText(figure);
  w_->Model().Modified[0] = 1;
  // The figure is marked modified again so that New asks again, and this time the answer is No.
  PressInMessageBox(QMessageBox::No);
  A("tbNew")->trigger();
  QVERIFY(QString::fromStdString(w_->Model().FigFileName[0]).endsWith(QStringLiteral("Default.qpf")));
  QCOMPARE(ReadText(figure), before);
}

void MainWindowTest::CloseWritesTheSettingsInTheirOrder() {
  // With the second argument true, no settings file exists yet, as the first check shows. The file
  // that appears after Exit can therefore only have been written at close.
  Start(Source(QStringLiteral("Samples/Spline.qpf")), true);
  QVERIFY(!QFile::exists(Ini()));
  A("mmAsBMP")->trigger();
  A("tbZoomIn")->trigger();
  A("mmExit")->trigger();
  // QTRY waits, because the window may hide only after Exit has been handled by the event loop.
  QTRY_VERIFY(!w_->isVisible());
  const QString text = ReadText(Ini());
  QVERIFY2(!text.isEmpty(), qPrintable(Ini()));
  QStringList keys;
  // Every line with "=" past its first character adds the text before the "=" as a key. This keeps
  // the keys in the order they were written and skips section headers such as "[Options]".
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq > 0) keys << line.left(eq);
  }
  QStringList expected = {"Height", "Width", "BGcolor", "SymbolVShift", "SymbolWidthCorrector", "ScreenHeight",
                          "Version", "Pheight", "Pwidth", "WorkingFolder", "Path_of_RerizAru", "FontNameA",
                          "FontNameG", "FontNameM", "FontNameR", "FontNameS", "FontNameV", "LastFile"};
  // The expected keys include all fifteen recent-file keys, hidden slots included, between
  // LastFile and SlideShowChecked.
  for (int k = 1; k <= 15; ++k) expected << QStringLiteral("RecentFile%1").arg(k);
  expected << QStringList{"SlideShowChecked", "MagScreen", "SlideNumber", "FontSize", "EnhancedMetafile",
                          "Jconvert", "Scatter", "Orientation", "Main.Font.Name", "DateFormat"};
  QCOMPARE(keys, expected);
  QVERIFY(text.contains(QStringLiteral("LastFile=") + Source(QStringLiteral("Samples/Spline.qpf"))));
  // The single zoom step from 1.0 is saved as 1.25. Because AsBMP was chosen, EnhancedMetafile is
  // false, and any of the three spellings of false is accepted.
  QVERIFY(text.contains(QStringLiteral("MagScreen=1.25")));
  QVERIFY(text.contains(QStringLiteral("EnhancedMetafile=0")) || text.contains(QStringLiteral("EnhancedMetafile=False")) ||
          text.contains(QStringLiteral("EnhancedMetafile=false")));
}

void MainWindowTest::CancelAtCloseKeepsTheWindowAndWritesNothing() {
  Start(CopySample(home_->path(), QStringLiteral("Spline")), true);
  w_->Model().Modified[0] = 1;
  PressInMessageBox(QMessageBox::Cancel);
  A("puExit")->trigger();
  // The short wait gives the close request time to act before the window and the settings file are
  // checked.
  QTest::qWait(100);
  QVERIFY(w_->isVisible());
  QVERIFY(!QFile::exists(Ini()));
}

void MainWindowTest::AutoRefreshFollowsItsCheckMark() {
  const QString figure = CopySample(home_->path(), QStringLiteral("Spline"));
  Start(figure);
  const QString flag = home_->path() + QStringLiteral("/Ready.flg");
  A("mmAutoRefresh")->trigger();
  QVERIFY(A("mmAutoRefresh")->isChecked());
  // Checking Auto Refresh starts Timer(3) at 100 ms and makes a Ready.flg file appear in the home
  // folder. Unchecking it stops the timer.
  QVERIFY(w_->Timer(3)->isActive());
  QCOMPARE(w_->Timer(3)->interval(), 100);
  QTRY_VERIFY(QFile::exists(flag));
  // A deleted flag asks for a reload and comes back with the redraw.
  QFile::remove(flag);
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(flag), 3000);
  A("mmAutoRefresh")->trigger();
  QVERIFY(!A("mmAutoRefresh")->isChecked());
  QVERIFY(!w_->Timer(3)->isActive());
}

void MainWindowTest::LegendsSubmenuShowsTheLegends() {
  Start(Source(QStringLiteral("Samples/Legend.qpf")));
  w_->ListLegends();
  // NumLegend counts five entries ahead of the legends, so the number of legends is what remains.
  // Only that many of the five Legend items are shown.
  const int legends = w_->Model().NumLegend - 5;
  QVERIFY(legends >= 1);
  for (int n = 1; n <= 5; ++n) {
    QAction* item = w_->Action(QStringLiteral("Legend%1").arg(n));
    QCOMPARE(item->isVisible(), n <= legends);
    if (n <= legends) {
      // Each shown legend item starts with its number as an access key and ends with "..".
      QVERIFY(item->text().startsWith(QStringLiteral("&%1  ").arg(n)));
      QVERIFY(item->text().endsWith(QStringLiteral("..")));
    }
  }
}

void MainWindowTest::FirstRunRegistersTheFileType() {
  Start(QString(), true);
  QVERIFY(w_->Model().FirstExec);
  // A first run writes a desktop entry and a MIME package under the test home's data folder.
  QVERIFY(QFile::exists(home_->path() + QStringLiteral("/data/applications/quillplot.desktop")));
  QVERIFY(QFile::exists(home_->path() + QStringLiteral("/data/mime/packages/quillplot.xml")));
}

void MainWindowTest::LanguageFileGivesCaptionsHintsAndMessages() {
  // A program folder of its own, with a language file named after the program.
  const QString folder = home_->path() + QStringLiteral("/program");
  QDir().mkpath(folder);
  QFile::copy(Source(QStringLiteral("Default.qpf")), folder + QStringLiteral("/Default.qpf"));
  // The language file is named after the application, with the ".lng" extension, in the folder
  // that QUILLPLOT_HOME points to.
  QFile lng(folder + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".lng"));
  QVERIFY(lng.open(QIODevice::WriteOnly));
  lng.write("[Main]\nLANG=1\nmmFile.Caption=&Fichier\nmmExit.Caption=&Quitter<br>maintenant\n"
            "tbNew.Hint=Nouvelle figure\nMsg27=Sortie en<br>m\xc3\xa9tafichier\nMsg42=Zoom\n"
            "OpenDialog1.Filter=Figure (*.qpf)|*.qpf;*.fig\n");
  lng.close();
  const QByteArray kept = qgetenv("QUILLPLOT_HOME");
  qputenv("QUILLPLOT_HOME", folder.toUtf8());
  Start();
  // The variable is restored right after Start, because the language file is read at start-up and
  // later cases must not see this folder.
  qputenv("QUILLPLOT_HOME", kept);
  QCOMPARE(A("mmFile")->text(), QStringLiteral("&Fichier"));
  // Captions are taken as they stand; "<br>" breaks message lines only.
  QCOMPARE(A("mmExit")->text(), QStringLiteral("&Quitter<br>maintenant"));
  QCOMPARE(A("tbNew")->toolTip(), QStringLiteral("Nouvelle figure"));
  // The message gives the image item its caption, with a key the File menu
  // has free (S is Save's); the hint shows the message as it stands.
  QCOMPARE(A("mmCopyAsMetafile")->text(), QStringLiteral("Sortie &en\r\nm\u00e9tafichier"));
  QCOMPARE(A("tbCopy")->toolTip(), QStringLiteral("Sortie en\r\nm\u00e9tafichier"));
  // A key the file does not hold keeps the built-in text.
  QCOMPARE(A("mmOpen")->text(), QStringLiteral("&Open..."));
  QCOMPARE(A("tbOpen")->toolTip(), QStringLiteral("Open a settings file (*.qpf, *.fgs or *.fgb)"));
  // Msg42 replaces the status bar's label, so the display zoom reads "Zoom = 100%".
  QCOMPARE(w_->StatusPanel(0)->text(), QStringLiteral("Zoom = 100%"));
  // The open dialog's filter comes from the file too.
  QStringList filters;
  WhenModal([&](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    QVERIFY(files != nullptr);
    filters = files->nameFilters();
    files->reject();
  });
  A("mmOpen")->trigger();
  // The filter "Figure (*.qpf)|*.qpf;*.fig" becomes one Qt name filter. The description is kept,
  // and the patterns split at ";" are appended in parentheses with spaces between them, giving
  // "Figure (*.qpf) (*.qpf *.fig)".
  QCOMPARE(filters, QStringList{QStringLiteral("Figure (*.qpf) (*.qpf *.fig)")});
}

void MainWindowTest::ZoomAndScaleAreAskedInTheInputBox() {
  Start(Source(QStringLiteral("Samples/Spline.qpf")));
  FigureModel& m = w_->Model();
  QString prompt, unit;
  // Each AnswerInputBox answers the next input box with the given text and hands back its prompt
  // and unit. It is armed before the command that opens the box.
  AnswerInputBox(QStringLiteral("150"), &prompt, &unit);
  A("mmZoom_of_Display")->trigger();
  QCOMPARE(prompt, QStringLiteral("Please enter the display magnification you want. "));
  QCOMPARE(unit, QStringLiteral("%"));
  QCOMPARE(m.mags, 1.5);
  WaitForRedraw();
  QCOMPARE(w_->StatusPanel(0)->text(), QStringLiteral("Magnification of Display = 150%"));

  const double paperWidth = m.Pwidth;
  AnswerInputBox(QStringLiteral("200"), &prompt, &unit);
  A("mmZoomofPrint")->trigger();
  QCOMPARE(prompt, QStringLiteral("Please enter the print magnification you want."));
  QCOMPARE(m.magp, 2.0);
  // Print magnification 2.0 makes the paper width shrink to under 0.6 of its earlier value, which
  // leaves a margin around one half.
  QVERIFY(m.Pwidth > 0 && m.Pwidth < paperWidth * 0.6);

  AnswerInputBox(QStringLiteral("14"), &prompt, &unit);
  A("mmScale")->trigger();
  QCOMPARE(prompt, QStringLiteral("        Size of this display = "));
  QCOMPARE(unit, QStringLiteral("inch      "));
  // An answer of 14 inches is stored as 14 × 15.24 = 213.36.
  QCOMPARE(m.ScreenHeight, 14 * 15.24);

  // An answer that is no number changes nothing.
  WhenModal([](QWidget* w) {
    auto* dlg = qobject_cast<TMyMessageDlg*>(w);
    dlg->InputField()->setText(QStringLiteral("lots"));
    // The error box raised by OK is answered by a handler armed with the input box as its second
    // argument. The zoom must then stay at 1.5.
    WhenModal([](QWidget* error) { error->close(); }, w);
    QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
  });
  A("mmZoom_of_Display")->trigger();
  QCOMPARE(m.mags, 1.5);
}

void MainWindowTest::AboutBoxShowsNameAndVersion() {
  Start();
  QString name, shadow, version;
  WhenModal([&](QWidget* w) {
    name = w->findChild<QLabel*>(QStringLiteral("ProductName"))->text();
    shadow = w->findChild<QLabel*>(QStringLiteral("Shadow"))->text();
    version = w->findChild<QLabel*>(QStringLiteral("Version"))->text();
    w->close();
  });
  A("mmAbout")->trigger();
  // The product name is padded with two leading spaces, and the shadow label shows the same text.
  QCOMPARE(name, QStringLiteral("  Quillplot"));
  QCOMPARE(shadow, name);
  QCOMPARE(version, QStringLiteral("      Version 3.12"));
}

void MainWindowTest::FirstRunGreetsThenAsksTheDisplaySize() {
  Start(QString(), true);
  // Timer(4) is started by hand, and the greeting box is expected to follow from it.
  w_->Timer(4)->start();
  QString greeting, prompt;
  QElapsedTimer shown;
  qint64 greetingLasted = 0;
  WhenModal([&](QWidget* splash) {
    if (auto* label = splash->findChild<QLabel*>(QStringLiteral("Label1"))) greeting = label->text();
    shown.start();
    // The size question follows once the greeting has closed by itself.
    WhenModal(
        [&](QWidget* w) {
          greetingLasted = shown.elapsed();
          auto* dlg = qobject_cast<TMyMessageDlg*>(w);
          if (dlg == nullptr) {
            w->close();
            return;
          }
          prompt = dlg->PromptLabel()->text();
          // The answer 15 is stored as 15 × 15.24 = 228.6, and that is the value the timed check
          // waits for.
          dlg->InputField()->setText(QStringLiteral("15"));
          QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
        },
        splash);
  });
  QTRY_COMPARE_WITH_TIMEOUT(w_->Model().ScreenHeight, 15 * 15.24, 10000);
  QCOMPARE(greeting, QStringLiteral("Welcome to Quillplot! Please have a look at the sample figures (Spline.qpf etc.)."));
  QVERIFY(greetingLasted >= 2500);
  QCOMPARE(prompt, QStringLiteral("        Size of this display = "));
  QVERIFY(!w_->Model().Starting);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
