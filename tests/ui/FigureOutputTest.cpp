// The window's output and data commands through its real widgets: the
// image beside the figure and on the clipboard, printing to a PDF file,
// several figures side by side, pasted data and the background picture.
#include "tests/ui/DialogWatcher.h"
#include "tests/ui/WindowFixture.h"
#include "ui/DSlist.h"

// Every test starts the window afresh through Init and ends it with Cleanup.
class FigureOutputTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void ImageOutputWritesAPngBesideTheFigure();
  void ImageOutputCopiesToTheClipboard();
  void MetafileOutputGoesThroughThePrintDialog();
  void ImageIsMadeAt200PercentOrMore();
  void PrintToFileWritesAPdfPage();
  void PressIntoAnotherFigureMakesItCurrent();
  void PrintingSeveralFiguresPutsThemOnOnePage();
  void PastedDataBecomesASeries();
  void BackgroundImageIsPickedAndLoaded();
};

void FigureOutputTest::ImageOutputWritesAPngBesideTheFigure() {
  const QString figure = CopySample(home_->path(), QStringLiteral("Spline"));
  // Any old Spline.png is removed first, so finding the file proves this run wrote it.
  QFile::remove(home_->path() + QStringLiteral("/Spline.png"));
  Start(figure);
  A("mmAsBMP")->trigger();
  QString question;
  // The image command is pressed and the clipboard question is answered No. The function returns
  // the report and fills in the question text.
  const QString report = RunImageOutput("tbCopy", "btnNo", &question);
  QVERIFY(question.startsWith(QStringLiteral("Would you like to copy the current graph to the clipboard?")));
  const QString png = home_->path() + QStringLiteral("/Spline.png");
  QVERIFY(QFile::exists(png));
  QCOMPARE(report, QStringLiteral("\"Spline.png\" has been created in\r\n\"") + home_->path() + QStringLiteral("\"."));
  QImage image(png);
  QVERIFY(!image.isNull());
  // Made at 200 % zoom: larger than the figure's frame on the screen at 100 %.
  QVERIFY(image.width() > w_->Model().Gwidth * w_->Model().a0 * 1.5);
  QCOMPARE(w_->Model().mags, 1.0);
}

void FigureOutputTest::ImageOutputCopiesToTheClipboard() {
  Start(Source(QStringLiteral("Samples/Spline.qpf")));
  A("mmAsBMP")->trigger();
  // The clipboard is cleared first, so the image found afterwards comes from this command.
  QApplication::clipboard()->clear();
  const QString report = RunImageOutput("mmCopyAsMetafile", "btnYes");
  QCOMPARE(report, QStringLiteral("Copied to the clipboard"));
  QVERIFY(!QApplication::clipboard()->image().isNull());
}

void FigureOutputTest::PrintToFileWritesAPdfPage() {
  Start(Source(QStringLiteral("Samples/Spline.qpf")));
  const QString pdf = home_->path() + QStringLiteral("/printed.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QVERIFY(w_->PrintFigures(printer));
  }
  QVERIFY(QFileInfo(pdf).size() > 1000);
  // The model is the screen's again.
  QCOMPARE(w_->Model().GSlmargin, static_cast<int>(w_->Model().Glmargin * w_->Model().asc));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // The text comparison needs pdftotext. Without it the test stops here as skipped, not failed.
  if (pdftotext.isEmpty()) QSKIP("pdftotext is not installed");
  // The same drawing as --export: the same texts on the page.
  const QString exported = home_->path() + QStringLiteral("/exported.pdf");
  QProcess program;
  program.start(QStringLiteral(QP_BINARY), {QStringLiteral("--export"), exported, Source(QStringLiteral("Samples/Spline.qpf"))});
  QVERIFY(program.waitForFinished(30000));
  QCOMPARE(program.exitCode(), 0);
  auto text = [&](const QString& file) {
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-raw"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    // simplified() collapses runs of whitespace, so the two outputs are compared by their words.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
  };
  const QString printedText = text(pdf);
  QVERIFY(printedText.contains(QStringLiteral("Damped oscillation")));
  QCOMPARE(printedText, text(exported));
}

void FigureOutputTest::PressIntoAnotherFigureMakesItCurrent() {
  const QString spline = Source(QStringLiteral("Samples/Spline.qpf"));
  const QString legend = Source(QStringLiteral("Samples/Legend.qpf"));
  Start(spline);
  // No: keep the figure shown and add the second beside it.
  PressInMessageBox(QMessageBox::No);
  w_->Documents().OpenFigure(legend.toStdString());
  WaitForRedraw();
  FigureModel& m = w_->Model();
  QCOMPARE(int(m.NumFigure), 1);
  QCOMPARE(QString::fromStdString(m.FigFileName[1]), legend);
  QVERIFY(m.GTwidth[0] > 0 && m.GTheight[0] > 0);
  // A press inside figure 0's box, clear of figure 1's.
  QPoint inside(m.GTlmargin[0] + 2, m.GTtmargin[0] + m.GTheight[0] / 2);
  // The test looks along figure 0's middle row for the first x outside figure 1's box. If it finds
  // none, it keeps left + 2.
  for (int x = m.GTlmargin[0] + 1; x < m.GTlmargin[0] + m.GTwidth[0]; ++x) {
    const bool inOther = x > m.GTlmargin[1] && x < m.GTlmargin[1] + m.GTwidth[1] && inside.y() > m.GTtmargin[1] &&
                         inside.y() < m.GTtmargin[1] + m.GTheight[1];
    if (!inOther) {
      inside.setX(x);
      break;
    }
  }
  QTest::mousePress(w_->View(), Qt::LeftButton, Qt::NoModifier, inside);
  QTest::mouseRelease(w_->View(), Qt::LeftButton, Qt::NoModifier, inside);
  // The press swaps the two: Spline becomes the current figure at index 1.
  QCOMPARE(QString::fromStdString(m.FigFileName[1]), spline);
  QCOMPARE(QString::fromStdString(m.FigFileName[0]), legend);
  WaitForRedraw();
  // The image of both figures covers both figures' boxes.
  const QImage image = w_->CreateFigureImage();
  QVERIFY(!image.isNull());
  WaitForRedraw();
  const int left = std::min(m.GTlmargin[0], m.GTlmargin[1]);
  const int right = std::max(m.GTlmargin[0] + m.GTwidth[0], m.GTlmargin[1] + m.GTwidth[1]);
  // The image must be at least 1.5 times as wide as the span of both boxes in screen pixels.
  QVERIFY(image.width() >= (right - left) * 3 / 2);
}

void FigureOutputTest::PrintingSeveralFiguresPutsThemOnOnePage() {
  const QString spline = Source(QStringLiteral("Samples/Spline.qpf"));
  const QString contour = CopySample(home_->path(), QStringLiteral("ContourMap"));
  Start(spline);
  PressInMessageBox(QMessageBox::No);
  w_->Documents().OpenFigure(contour.toStdString());
  WaitForRedraw();
  FigureModel& m = w_->Model();
  QCOMPARE(int(m.NumFigure), 1);
  // The current figure's data file is noted so it can be compared after printing has drawn both
  // figures.
  const std::string data = m.DataSeries[1];
  const QString pdf = home_->path() + QStringLiteral("/both.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  QVERIFY(w_->PrintFigures(printer));
  // The current figure is back in the model with its own data file.
  QCOMPARE(QString::fromStdString(m.FigFileName[1]), contour);
  QCOMPARE(m.DataSeries[1], data);
  QVERIFY(QFile::exists(QString::fromStdString(m.DataSeries[1])));
  QVERIFY(m.NumData[1] > 0);
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) QSKIP("pdftotext is not installed");
  QProcess p;
  p.start(pdftotext, {pdf, QStringLiteral("-")});
  QVERIFY(p.waitForFinished(30000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  // Each figure at its own frame position (here the same one): the legends of both.
  QVERIFY2(text.contains(QStringLiteral("measured, with spline")), qPrintable(text));
  QVERIFY2(text.contains(QStringLiteral("Height from 0.1 km")), qPrintable(text));
}

void FigureOutputTest::PastedDataBecomesASeries() {
  Start();
  FigureModel& m = w_->Model();
  m.DefDataDir = home_->path().toStdString();
  // Tab-separated rows on the clipboard are written to the file as ", "-separated rows.
  QApplication::clipboard()->setText(QStringLiteral("1\t2\n2\t4\n3\t6\n"));
  const QString file = home_->path() + QStringLiteral("/pasted.csv");
  QString message;
  // The handler closes any other modal window. For the message dialog, it keeps the text, queues
  // the file name, and presses OK.
  WhenModal([&](QWidget* w) {
    auto* dlg = qobject_cast<TMyMessageDlg*>(w);
    if (dlg == nullptr) {
      w->close();
      return;
    }
    message = dlg->MsgBrd()->toPlainText();
    ChooseInFileDialog(file);
    QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
  });
  A("mmPasteData")->trigger();
  QCOMPARE(message, QStringLiteral("The pasted data series is saved as a text file. Please name the file."));
  QCOMPARE(ReadText(file), QStringLiteral("1, 2\n2, 4\n3, 6\n"));
  // The next redraw adds the file as a series of the figure, through the
  // series' dialog; the dialogs of its axes are cancelled.
  DialogWatcher axes;
  WhenModal(
      [](QWidget* w) {
        if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("OKButton"))) QTest::mouseClick(ok, Qt::LeftButton);
        else w->close();
      },
      w_->DSlist(), 10000);
  QTRY_COMPARE_WITH_TIMEOUT(int(m.NumDataSeries), 1, 5000);
  QCOMPARE(QString::fromStdString(m.DataSeries[1]), file);
  QCOMPARE(m.NumData[1], 3);
  QCOMPARE(m.GY[1][3], 6.0);
  QCOMPARE(int(m.Modified[0]), 1);
}

void FigureOutputTest::BackgroundImageIsPickedAndLoaded() {
  Start(CopySample(home_->path(), QStringLiteral("Spline")));
  FigureModel& m = w_->Model();
  QString title;
  // The handler only records the title. The file dialog itself is answered by the name queued
  // next.
  WhenModal([&](QWidget* w) { title = w->windowTitle(); }, nullptr);
  ChooseInFileDialog(Source(QStringLiteral("Samples/Legend.png")));
  A("mmBGI")->trigger();
  QCOMPARE(title, QStringLiteral("Open Picture"));
  QCOMPARE(QString::fromStdString(m.BackgroundImage), Source(QStringLiteral("Samples/Legend.png")));
  QVERIFY(m.BIwidth > 0 && m.BIheight > 0);
  // The figure's own Modified entry, at index NumFigure, is set.
  QCOMPARE(int(m.Modified[m.NumFigure]), 1);
}

void FigureOutputTest::MetafileOutputGoesThroughThePrintDialog() {
  Start(Source(QStringLiteral("Samples/Spline.qpf")));
  QVERIFY(A("mmEnhancedMetafile")->isChecked());
  QString hint, second;
  // The print dialog's handler is registered while the message box is open, so it is ready for the
  // dialog that follows. The box is closed after that.
  WhenModal([&](QWidget* box) {
    if (auto* mb = qobject_cast<QMessageBox*>(box)) hint = mb->text();
    // Then the print dialog, cancelled.
    WhenModal(
        [&](QWidget* dialog) {
          second = QString::fromLatin1(dialog->metaObject()->className());
          dialog->close();
        },
        box);
    box->close();
  });
  const int before = w_->RedrawCount();
  A("tbCopy")->trigger();
  QCOMPARE(hint, QStringLiteral("Please select \"print to PDF\" in the following dialog box."));
  QCOMPARE(second, QStringLiteral("QPrintDialog"));
  // A cancelled print still asks for a redraw.
  QTRY_VERIFY_WITH_TIMEOUT(w_->RedrawCount() > before, 3000);
}

void FigureOutputTest::ImageIsMadeAt200PercentOrMore() {
  Start(Source(QStringLiteral("Samples/Spline.qpf")));
  FigureModel& m = w_->Model();
  // Width at 100 %. Five zoom-in steps then bring mags to 3.0, and making the image leaves mags
  // unchanged.
  const int at100 = w_->CreateFigureImage().width();
  QCOMPARE(m.mags, 1.0);
  for (int k = 0; k < 5; ++k) A("tbZoomIn")->trigger();
  QCOMPARE(m.mags, 3.0);
  const int at300 = w_->CreateFigureImage().width();
  QCOMPARE(m.mags, 3.0);
  // 100 % is drawn at 200 %, 300 % at 300 %: half as wide again.
  QVERIFY2(std::abs(at300 - at100 * 1.5) < at100 * 0.03, qPrintable(QStringLiteral("%1 %2").arg(at100).arg(at300)));
}

QTEST_MAIN(FigureOutputTest)
#include "FigureOutputTest.moc"
