// The data series dialogs and the list of data series through their real
// widgets: column rules, the styles of a new series, colours, the OK step
// with texts that do not convert, the preview, the contour grading, the
// list's reordering, removal and picking, and "Open Data" in the window.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTableView>
#include <QTextStream>

#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/QtCanvas.h"
#include "tests/support/FifoWriter.h"
#include "tests/ui/ColorAnswer.h"
#include "tests/ui/DialogWatcher.h"
#include "tests/ui/WindowFixture.h"
#include "ui/ColorSwatch.h"
#include "ui/DSlist.h"
#include "ui/DataPreviewModel.h"
#include "ui/DataSeriesDialog.h"
#include "ui/DataSeriesDialogForContour.h"

namespace {

// A data file of `lines` lines "k  2k  z" with z running over `zFrom`..`zTo`.
QString WriteData(const QString& dir, const QString& name, int lines, double zFrom = 0, double zTo = 1) {
  // The file lands directly in `dir`. If it cannot be opened, the empty string comes back, and
  // MakeSeries stores that as the series' file name unchanged.
  const QString path = dir + QLatin1Char('/') + name;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  QTextStream out(&f);
  // Line k holds k, 2k and z. Here z steps by (zTo - zFrom)/(lines - 1), so 30 lines from 3.2 to
  // 47.9 start at 3.2 and end at 47.9. QTextStream writes its default six significant digits, so
  // the last line reads back as 47.9. The max(1, ...) keeps a one-line file from dividing by zero;
  // its only z is then zFrom.
  for (int k = 1; k <= lines; ++k)
    out << k << "  " << 2 * k << "  " << zFrom + (zTo - zFrom) * (k - 1) / std::max(1, lines - 1) << "\n";
  return path;
}

}  // namespace

// The tests work in two ways. Most build a dialog directly on the private model `m` with the
// scripted questions `ui`. Those that call Start run the real main window and check its own model
// through w_->Model().
class SeriesDialogTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init();
  void cleanup() { Cleanup(); }

  void ColumnChoicesMoveTheOtherAxis_data();
  void ColumnChoicesMoveTheOtherAxis();
  void TopAxisDisablesPaintBelow();
  void NewSeriesStylesFollowTheFileLength_data();
  void NewSeriesStylesFollowTheFileLength();
  void LineStyleFiveSurvivesTheDialog();
  void MarkColourFollowsTheLineColour();
  void ReadEndAndConverters();
  void TextThatDoesNotConvertKeepsTheDialogOpen();
  void PreviewColoursAndAlignment();
  void PreviewOfALongFileOpensLazily();
  void ContourGradingFromTheData();
  void ContourLogarithmicDivisionsRoundTrip();
  void ContourUserColourKeepsTheRange();
  void ContourTextThatDoesNotConvertKeepsTheDialogOpen();
  void ListReordersFourAndFiveWithTheirLegends();
  void ListRemovesSeriesTwoOfThree();
  void ListPicksTheObjectOfAFit();
  void OpenDataAddsASeriesThroughItsDialog();
  void CancelInTheNewSeriesDialogAddsNothing();
  void AFifoChosenAsDataFileIsRefusedWithAMessage();
  void ContourModeOpensTheContourDialog();
  void ReadValueShowsTheFirstPoint();
  void LanguageFileGivesTheTexts();

 private:
  // Series 1..n on data files of `lines` lines each.
  void MakeSeries(int n, int lines);
  // A text typed into a field of the dialog and the message OK then gives
  // ("" for a formula, whose message is the parser's).
  struct RefusedText {
    // Object name of the QLineEdit looked up with findChild, so it must match the dialog's widget
    // name exactly.
    const char* field;
    const char* text;
    // Compared with the last logged text. A string whose first character is '\0' skips that
    // comparison, as for formulas whose wording comes from the parser.
    const char* message;
  };
  // Types the text and presses OK: the dialog stays open and tells once.
  void ExpectRefused(TSeriesDialogBase& d, const RefusedText& c);
  // Contour mode with series 1 on a file of 30 lines whose z (column 1)
  // runs from `zLow` to `zHigh`.
  void ContourSeries(double zLow, double zHigh);
  // Handed to every dialog and list by reference; the dialogs write their results straight into
  // it.
  FigureModel m;
  // Logs what the dialogs tell and ask, and gives queued answers in order: two queued answers
  // serve two removal questions, first No, then Yes.
  ScriptedQuestions ui;
  MessageTable msg;
  QString dir;
};

// Runs before each test and is also called by hand inside the loops over refused texts. Each case
// therefore starts with a fresh model and an empty question log, which the single "tell" in
// ExpectRefused depends on. AppPath ends in '/' because the language file name is appended to it
// directly.
void SeriesDialogTest::init() {
  Init();
  m = FigureModel();
  ui = ScriptedQuestions();
  m.SetInitialParameters();
  m.AppPath = home_->path().toStdString() + "/";
  m.FigFileName[0] = (home_->path() + QStringLiteral("/figure.qpf")).toStdString();
  dir = home_->path();
}

// Slot 0 stays unused: series are numbered from 1, and each gets its own file s1.txt .. sn.txt. DS
// = 1 makes the first one the series the dialogs open on.
void SeriesDialogTest::MakeSeries(int n, int lines) {
  m.NumDataSeries = static_cast<std::int8_t>(n);
  for (int i = 1; i <= n; ++i)
    m.DataSeries[i] = WriteData(dir, QStringLiteral("s%1.txt").arg(i), lines).toStdString();
  m.DS = 1;
}

// Scatter set to false is what the contour tests rely on. The written z values sit in the third
// column of the file, which is why the tests pick index 3 in cbZ to reach them.
void SeriesDialogTest::ContourSeries(double zLow, double zHigh) {
  m.Scatter = false;
  m.NumDataSeries = 1;
  m.DS = 1;
  m.DataSeries[1] = WriteData(dir, QStringLiteral("z.txt"), 30, zLow, zHigh).toStdString();
  m.Z[1] = 1;
}

// QVERIFY inside this helper only returns from the helper, so the callers check
// QTest::currentTestFailed afterwards. Exactly one "tell" must have been logged, which means the
// refusal is reported once, not once per field.
void SeriesDialogTest::ExpectRefused(TSeriesDialogBase& d, const RefusedText& c) {
  d.findChild<QLineEdit*>(QString::fromLatin1(c.field))->setText(QString::fromLatin1(c.text));
  QTest::mouseClick(d.OKButton, Qt::LeftButton);
  // The dialog has to be shown beforehand; otherwise isVisible would be false whether OK was
  // refused or not.
  QVERIFY2(d.isVisible(), c.field);
  QCOMPARE(ui.Count("tell"), 1);
  if (c.message[0] != '\0') QCOMPARE(QString::fromStdString(ui.Log().back().text), QString::fromLatin1(c.message));
}

// Each row sets `combo` to `code` and expects both columns afterwards. Row one: x is A and y is B;
// choosing B for x pushes y to A. Row two: y is C; choosing C for x pushes y on to D. Row three: y
// starts at B; choosing A for y pushes x from A to B.
void SeriesDialogTest::ColumnChoicesMoveTheOtherAxis_data() {
  QTest::addColumn<QString>("combo");
  QTest::addColumn<int>("code");
  QTest::addColumn<int>("xb");
  QTest::addColumn<int>("yl");
  QTest::newRow("Xb B over Yl B moves Yl to A") << "cbXb" << 2 << 2 << 1;
  QTest::newRow("Xb C over Yl C moves Yl to D") << "cbXb" << 3 << 3 << 4;
  QTest::newRow("Yl A over Xb A moves Xb to B") << "cbYl" << 1 << 2 << 1;
}

void SeriesDialogTest::ColumnChoicesMoveTheOtherAxis() {
  QFETCH(QString, combo);
  QFETCH(int, code);
  QFETCH(int, xb);
  QFETCH(int, yl);
  MakeSeries(1, 5);
  m.Xb[1] = 1;
  // For the x rows, y starts on exactly the column the x choice will take. The y row then moves y
  // to B, so that choosing A for y runs into x.
  m.Yl[1] = code;  // the y column the x choice runs into, or x under y
  if (combo == QStringLiteral("cbYl")) m.Yl[1] = 2;
  TDataSeriesDialog d(m, ui, msg);
  d.FormShow();
  // Found by the object name the data row gives, so one test body drives either combo.
  d.findChild<QComboBox*>(combo)->setCurrentIndex(code);
  QCOMPARE(d.cbXb->currentIndex(), xb);
  QCOMPARE(d.cbYl->currentIndex(), yl);
  QTest::mouseClick(d.OKButton, Qt::LeftButton);
  QCOMPARE(m.Xb[1], xb);
  QCOMPARE(m.Yl[1], yl);
  QCOMPARE(d.result(), int(QDialog::Accepted));
}

// Choosing a top x column empties the bottom one (index 0), and unchecks and disables Paint Below.
// The "highlight" property carries each combo's column colour. Going back to index 0 enables the
// box again, and OK stores the last top choice, 3.
void SeriesDialogTest::TopAxisDisablesPaintBelow() {
  MakeSeries(1, 5);
  m.PaintBelow[1] = true;
  TDataSeriesDialog d(m, ui, msg);
  d.FormShow();
  QVERIFY(d.chkPaintBelow->isChecked());
  d.cbXt->setCurrentIndex(1);
  QCOMPARE(d.cbXb->currentIndex(), 0);
  QVERIFY(!d.chkPaintBelow->isChecked());
  QVERIFY(!d.chkPaintBelow->isEnabled());
  QCOMPARE(d.cbXt->property("highlight").toInt(), kXColumnColor);
  QCOMPARE(d.cbXb->property("highlight").toInt(), kWhite);
  d.cbXt->setCurrentIndex(0);
  QVERIFY(d.chkPaintBelow->isEnabled());
  d.cbXt->setCurrentIndex(3);
  QTest::mouseClick(d.OKButton, Qt::LeftButton);
  QCOMPARE(m.Xt[1], 3);
  QCOMPARE(m.Xb[1], 0);
  QVERIFY(!m.PaintBelow[1]);
}

// The 5-line file gets marks only and the 500-line file a line only. The mark combo shows index 3
// for what the model stores as 13.
void SeriesDialogTest::NewSeriesStylesFollowTheFileLength_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("mark");
  // Series 3 starts with line style 4 and mark style 13 (a 3-D triangle).
  QTest::newRow("5 lines: marks, no line") << 5 << 0 << 3;
  QTest::newRow("500 lines: a line, no marks") << 500 << 4 << 0;
}

void SeriesDialogTest::NewSeriesStylesFollowTheFileLength() {
  QFETCH(int, lines);
  QFETCH(int, line);
  QFETCH(int, mark);
  MakeSeries(3, lines);
  // A new series in slot 3, so the dialog chooses its starting styles from the file it reads
  // rather than from stored values.
  m.DS = 3;
  m.NewDataSeries = true;
  TDataSeriesDialog d(m, ui, msg);
  d.FormShow();
  QCOMPARE(d.cbLineStyle->currentIndex(), line);
  QCOMPARE(d.cbMarkStyle->currentIndex(), mark);
  QTest::mouseClick(d.OKButton, Qt::LeftButton);
  QCOMPARE(m.LineStyle[3], line);
  QCOMPARE(m.MarkStyle[3], mark == 0 ? 0 : 13);
  // OK reads the file, so the point count equals the lines written.
  QCOMPARE(m.NumData[3], lines);
}

// Index 5 is the last line style; it must show as DashDotDot and come back unchanged after OK.
void SeriesDialogTest::LineStyleFiveSurvivesTheDialog() {
  MakeSeries(1, 50);
  m.LineStyle[1] = 5;
  TDataSeriesDialog d(m, ui, msg);
  d.FormShow();
  QCOMPARE(d.cbLineStyle->currentIndex(), 5);
  QCOMPARE(d.cbLineStyle->currentText(), QStringLiteral("DashDotDot"));
  QTest::mouseClick(d.OKButton, Qt::LeftButton);
  QCOMPARE(m.LineStyle[1], 5);
}

// Series 3's mark colour is 0x0080FF before any choice. The colour answer is arranged before the
// button is clicked, because the click opens the modal colour dialog and returns only after it has
// closed.
void SeriesDialogTest::MarkColourFollowsTheLineColour() {
  MakeSeries(3, 5);
  m.DS = 3;
  TDataSeriesDialog d(m, ui, msg);
  d.FormShow();
  QCOMPARE(m.MarkColor[3], 0x0080FF);
  ChooseInColorDialog(0x123456);
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  QCOMPARE(m.LineColor[3], 0x123456);
  QCOMPARE(m.MarkColor[3], 0x123456);
  QCOMPARE(d.Panel4->Color(), 0x123456);
  // Colour choices reach the model while the dialog is still open and mark the figure changed;
  // reject later puts back both colours and the flag.
  QCOMPARE(int(m.Modified[0]), 1);
  // A white mark has no 3-D look; the line keeps its own colour now.
  d.chk3D->setChecked(true);
  ChooseInColorDialog(0xFFFFFF);
  QTest::mouseClick(d.Button2, Qt::LeftButton);
  QCOMPARE(m.MarkColor[3], 0xFFFFFF);
  QCOMPARE(m.LineColor[3], 0x123456);
  QVERIFY(!d.chk3D->isChecked());
  QVERIFY(!d.chk3D->isEnabled());
  // Cancel takes the colours back.
  d.reject();
  QCOMPARE(m.LineColor[3], 0x0080FF);
  QCOMPARE(m.MarkColor[3], 0x0080FF);
  QCOMPARE(int(m.Modified[0]), 0);
}

// ReadEnd 20 shows as "20". Combo index 0, "end", is stored as 0.
void SeriesDialogTest::ReadEndAndConverters() {
  MakeSeries(1, 50);
  m.ReadEnd[1] = 20;
  m.XConverter[1] = "1 * X + 0";
  TDataSeriesDialog d(m, ui, msg);
  d.FormShow();
  QCOMPARE(d.cbReadEnd->currentText(), QStringLiteral("20"));
  // Enter adds a typed row number to the list.
  d.cbReadEnd->lineEdit()->setText(QStringLiteral("30"));
  QTest::keyClick(d.cbReadEnd->lineEdit(), Qt::Key_Return);
  // Return in the editable combo only adds the typed number; it must not accept the dialog.
  QVERIFY(d.isVisible() || d.result() != int(QDialog::Accepted));
  QVERIFY(d.cbReadEnd->findText(QStringLiteral("30")) > 0);
  d.cbReadEnd->setCurrentIndex(0);
  QCOMPARE(d.cbReadEnd->currentText(), QStringLiteral("end"));
  d.chkXconvert->setChecked(true);
  QVERIFY(d.edXconverter->isEnabled());
  d.edXconverter->setText(QStringLiteral("2 * t + 1"));
  d.chkYconvert->setChecked(true);
  d.edYconverter->setText(QStringLiteral("y / 2"));
  // Shown so that isVisible after OK can tell a refused press from an accepted one.
  d.show();
  // A converter without its variable would convert nothing: it is refused.
  QTest::mouseClick(d.OKButton, Qt::LeftButton);
  QVERIFY(d.isVisible());
  QCOMPARE(QString::fromStdString(ui.Log().back().text),
           QStringLiteral("The converter for x must contain x; '2 * t + 1' does not."));
  // The refused press writes nothing, so XConvert is still 0.
  QCOMPARE(int(m.XConvert[1]), 0);
  d.edXconverter->setText(QStringLiteral("2 * x + 1"));
  QTest::mouseClick(d.OKButton, Qt::LeftButton);
  QCOMPARE(d.result(), int(QDialog::Accepted));
  QCOMPARE(m.ReadEnd[1], 0);
  QCOMPARE(QString::fromStdString(m.XConverter[1]), QStringLiteral("2 * x + 1"));
  QCOMPARE(QString::fromStdString(m.YConverter[1]), QStringLiteral("y / 2"));
  QCOMPARE(int(m.XConvert[1]), 1);
  QCOMPARE(m.GY[1][3], 3.0);  // read again with the converter
}

void SeriesDialogTest::TextThatDoesNotConvertKeepsTheDialogOpen() {
  // Each case gives the field, the text typed into it, and the expected message. An empty field
  // shows as "''", and the malformed y formula leaves its message to the parser.
  const RefusedText cases[] = {{"edLineWidth", "abc", "'abc' is not a valid floating point value"},
                        {"edReadStart", "1.5", "'1.5' is not a valid integer value"},
                        {"edMarkSize", "", "'' is not a valid floating point value"},
                        {"edYconverter", "y +* 2", ""},
                        {"edXconverter", "t*2", "The converter for x must contain x; 't*2' does not."},
                        {"edYconverter", "2", "The converter for y must contain y; '2' does not."}};
  // init() runs again for every case, so each case gets a new model and a log with no earlier
  // messages.
  for (const RefusedText& c : cases) {
    init();
    MakeSeries(1, 5);
    m.MarkSize[1] = 2.5;
    TDataSeriesDialog d(m, ui, msg);
    d.FormShow();
    d.show();
    // The y converter box is checked so that its field is read and checked on OK. The line style
    // changed to 3 shows later whether anything was written.
    d.chkYconvert->setChecked(true);
    d.cbLineStyle->setCurrentIndex(3);
    ExpectRefused(d, c);
    // Stops at the first failed case instead of piling up failures from states that no longer make
    // sense.
    if (QTest::currentTestFailed()) return;
    // Nothing is written before every text has converted.
    QCOMPARE(m.LineStyle[1], 2);
    QCOMPARE(m.MarkSize[1], 2.5);
    QCOMPARE(int(m.YConvert[1]), 0);
    d.reject();
  }
}

void SeriesDialogTest::ContourTextThatDoesNotConvertKeepsTheDialogOpen() {
  const RefusedText cases[] = {{"edMax", "lots", "'lots' is not a valid floating point value"},
               {"edMin", "", "'' is not a valid floating point value"},
               {"edZconverter", "((z+1)", ""},
               {"edXconverter", "t*2", "The converter for x must contain x; 't*2' does not."}};
  for (const RefusedText& c : cases) {
    init();
    ContourSeries(0.12, 0.87);
    m.Zmax[1] = 7;
    m.Zmin[1] = 2;
    // A colour other than the series default keeps the stored range of 2..7 when the dialog shows.
    m.MarkColor[1] = 0x00FF00;  // keeps its range when shown
    TDataSeriesDialogForContour d(m, ui, msg);
    d.FormShow();
    d.show();
    d.chkZconvert->setChecked(true);
    ExpectRefused(d, c);
    if (QTest::currentTestFailed()) return;
    // The refused OK leaves the range the case started with.
    QCOMPARE(m.Zmax[1], 7.0);
    QCOMPARE(m.Zmin[1], 2.0);
    // The converter box acts at once (the map follows it); Cancel undoes it.
    d.reject();
    QCOMPARE(int(m.ZConvert[1]), 0);
  }
}

// Six columns, the last one text, so every column role and both alignments can be seen in the
// preview grid.
void SeriesDialogTest::PreviewColoursAndAlignment() {
  m.NumDataSeries = 1;
  m.DS = 1;
  const QString path = dir + QStringLiteral("/mixed.txt");
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("1 2 3 4 5 label\n2 4 6 8 10 other\n");
  f.close();
  m.DataSeries[1] = path.toStdString();
  m.Xb[1] = 1;
  m.Yl[1] = 2;
  m.Xerlow[1] = 3;
  m.Yerhigh[1] = 4;
  m.DLcol[1] = 6;
  TDataSeriesDialog d(m, ui, msg);
  d.FormShow();
  QAbstractItemModel* grid = d.StringGrid->model();
  QCOMPARE(grid->rowCount(), 2);
  const auto colour = [&](int column) {
    // The model's columns count from 0 while the series fields count from 1, so column c of the
    // file is model column c - 1.
    return grid->index(0, column - 1).data(Qt::BackgroundRole).value<QBrush>().color();
  };
  QCOMPARE(colour(1), ToQColor(kXColumnColor));
  QCOMPARE(colour(2), ToQColor(kYColumnColor));
  QCOMPARE(colour(3), ToQColor(kXErrorColor));
  QCOMPARE(colour(4), ToQColor(kYErrorColor));
  QCOMPARE(colour(5), ToQColor(kWhite));
  QCOMPARE(colour(6), ToQColor(kLabelColor));
  // The high x end took the low one's column, so the bars are symmetric.
  QCOMPARE(d.cbErrBarXhigh->currentIndex(), 0);
  // Moving the low x error bar to column 5 moves the high end with it and colours column 5 as an x
  // error column.
  d.cbErrBarXlow->setCurrentIndex(5);
  QCOMPARE(d.cbErrBarXhigh->currentIndex(), 5);
  QCOMPARE(colour(5), ToQColor(kXErrorColor));
  QVERIFY(d.seLabelSize->isEnabled());
  // Index 0 in the data label combo turns labels off, and with that the label size stops being
  // editable.
  d.cbDataLabels->setCurrentIndex(0);
  QVERIFY(!d.seLabelSize->isEnabled());
  // Read on the second line. Numbers are right-aligned and the text column is left-aligned.
  const auto align = [&](int column) {
    return grid->index(1, column - 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
  };
  QCOMPARE(align(5), Qt::AlignRight);
  QCOMPARE(align(6), Qt::AlignLeft);
  // Headers count like spreadsheet columns: 0 is A, 25 is Z, 26 is AA and 27 is AB. Row headers
  // are padded, so row 1 shows as "    2".
  QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
  QCOMPARE(grid->headerData(27, Qt::Horizontal).toString(), QStringLiteral("AB"));
  QCOMPARE(grid->headerData(1, Qt::Vertical).toString(), QStringLiteral("    2"));
  QVERIFY(d.windowTitle().startsWith(QStringLiteral("Properties of Data Series - mixed.txt: ")));
}

// The grid reports all 100000 rows. Row 99999, column 1 holds 2 × 100000 = 200000. After scrolling
// to the bottom, row 0 must still give "1".
void SeriesDialogTest::PreviewOfALongFileOpensLazily() {
  MakeSeries(1, 100000);
  TDataSeriesDialog d(m, ui, msg);
  d.FormShow();
  d.show();
  QAbstractItemModel* grid = d.StringGrid->model();
  QCOMPARE(grid->rowCount(), 100000);
  QCOMPARE(grid->index(99999, 1).data().toString(), QStringLiteral("200000"));
  d.StringGrid->scrollToBottom();
  QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("1"));
}

// z runs from 3.2 to 47.9 in column 3. Choosing that column fits the range to 0..50 with 5
// divisions of 10. The x combo has one entry more than y because it also offers the row number.
void SeriesDialogTest::ContourGradingFromTheData() {
  ContourSeries(3.2, 47.9);
  m.Zdivision[1] = 3;
  TDataSeriesDialogForContour d(m, ui, msg);
  d.FormShow();
  // The stored z column is coloured as soon as the dialog shows.
  QCOMPARE(d.cbZ->property("highlight").toInt(), kZColumnColor);
  QCOMPARE(d.cbYl->count(), 79);  // no row number for y
  QCOMPARE(d.cbXb->count(), 80);
  d.cbZ->setCurrentIndex(3);
  QCOMPARE(d.cbZ->property("highlight").toInt(), kZColumnColor);
  QCOMPARE(d.edMax->text(), QStringLiteral("50"));
  QCOMPARE(d.edMin->text(), QStringLiteral("0"));
  QCOMPARE(d.seDivision->value(), 5);
  QTest::mouseClick(d.OKButton, Qt::LeftButton);
  QCOMPARE(m.Z[1], 3);
  QCOMPARE(m.Zmax[1], 50.0);
  QCOMPARE(int(m.Zdivision[1]), 5);
  // The 30th point holds the last z written.
  QCOMPARE(m.GZ[1][30], 47.9);
}

// A negative division count means a logarithmic scale: -6 shows as 6 with Log checked, and OK
// writes -6 back.
void SeriesDialogTest::ContourLogarithmicDivisionsRoundTrip() {
  m.Scatter = false;
  MakeSeries(1, 5);
  m.Zdivision[1] = -6;
  m.Zmax[1] = 100;
  m.Zmin[1] = 1;
  TDataSeriesDialogForContour d(m, ui, msg);
  d.FormShow();
  QCOMPARE(d.seDivision->value(), 6);
  QVERIFY(d.chkLog->isChecked());
  QCOMPARE(d.edMax->text(), QStringLiteral("100"));
  QTest::mouseClick(d.OKButton, Qt::LeftButton);
  QCOMPARE(int(m.Zdivision[1]), -6);
  QCOMPARE(m.Zmin[1], 1.0);
}

// The block ends the first dialog before the second is built. Changing cbZ writes m.Z at once,
// which is why reject has something to take back.
void SeriesDialogTest::ContourUserColourKeepsTheRange() {
  ContourSeries(0.12, 0.87);
  m.Zmax[1] = 7;
  m.Zmin[1] = 2;
  m.Zdivision[1] = 5;
  {
    // A series the user has given a gradation colour keeps its range; Cancel
    // puts the z column back.
    m.MarkColor[1] = 0x00FF00;
    TDataSeriesDialogForContour d(m, ui, msg);
    d.FormShow();
    d.cbZ->setCurrentIndex(3);
    QCOMPARE(m.Z[1], 3);
    QCOMPARE(d.edMax->text(), QStringLiteral("7"));
    d.reject();
    QCOMPARE(m.Z[1], 1);
  }
  // With the default colour the range is fitted, and the line colour
  // carries the gradation colour with it.
  m.MarkColor[1] = DefaultSeriesColor(1);
  TDataSeriesDialogForContour d(m, ui, msg);
  d.FormShow();
  d.cbZ->setCurrentIndex(3);
  // With the default colour, z from 0.12 to 0.87 is fitted to 0.1..0.9 in 4 divisions of 0.2.
  QCOMPARE(d.edMax->text(), QStringLiteral("0.9"));
  QCOMPARE(d.edMin->text(), QStringLiteral("0.1"));
  QCOMPARE(d.seDivision->value(), 4);
  ChooseInColorDialog(0x0000FF);
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  QCOMPARE(m.MarkColor[1], 0x0000FF);
  QCOMPARE(d.Panel4->Color(), 0x0000FF);
}

// Legend 6 refers to series by %number. Swapping 4 and 5 must swap %4 and %5 and leave %45 alone,
// and the integral target follows series 5 into slot 4.
void SeriesDialogTest::ListReordersFourAndFiveWithTheirLegends() {
  MakeSeries(6, 5);
  m.NumLegend = 6;
  m.Legend[6] = "%4 four\\n%5 five\\n%45 other";
  m.Target_of_integral = 5;
  TDSlist list(m, ui, nullptr);
  list.SelectedDS = 5;
  // Run is modal and blocks, so the answer is arranged first. It runs once the list is up and ends
  // Run with reject.
  WhenModal([&](QWidget*) {
    QVERIFY(list.btnGoUp->isEnabled());
    QTest::mouseClick(list.btnGoUp, Qt::LeftButton);
    // Rows count from 0, so row 3 is where series 5 now sits, as series 4.
    QCOMPARE(list.ListBox->currentRow(), 3);
    // The top row cannot move up and the last row cannot move down.
    list.ListBox->setCurrentRow(0);
    QVERIFY(!list.btnGoUp->isEnabled());
    list.ListBox->setCurrentRow(5);
    QVERIFY(!list.btnGoDown->isEnabled());
    list.reject();
  });
  list.Run();
  QCOMPARE(QString::fromStdString(m.Legend[6]), QStringLiteral("%5 four\\n%4 five\\n%45 other"));
  QCOMPARE(QString::fromStdString(m.DataSeries[4]), dir + QStringLiteral("/s5.txt"));
  QCOMPARE(m.Target_of_integral, 4);
  QCOMPARE(list.SelectedDS, 1);
}

// Series 3 moves into slot 2 along with its error bar and label columns. Its legend line is
// renumbered to %2, and the "two" line disappears.
void SeriesDialogTest::ListRemovesSeriesTwoOfThree() {
  MakeSeries(3, 5);
  m.Xerlow[3] = 3;
  m.DLcol[3] = 2;
  m.NumLegend = 6;
  m.Legend[6] = "%1 one\\n%2 two\\n%3 three";
  TDSlist list(m, ui, nullptr);
  list.SelectedDS = 2;
  // The first removal question is answered No and the second Yes, so only the second click removes
  // a series.
  ui.QueueAnswer(Answer::No);
  ui.QueueAnswer(Answer::Yes);
  WhenModal([&](QWidget*) {
    QCOMPARE(list.ListBox->count(), 3);
    QTest::mouseClick(list.btnRemove, Qt::LeftButton);  // No: kept
    QCOMPARE(list.ListBox->count(), 3);
    QTest::mouseClick(list.btnRemove, Qt::LeftButton);
    QCOMPARE(list.ListBox->count(), 2);
    QVERIFY(list.ListBox->item(1)->text().contains(QStringLiteral("s3")));
    list.reject();
  });
  list.Run();
  QCOMPARE(ui.Log().back().text, std::string("Are you sure you want to remove this data series?"));
  QCOMPARE(int(m.NumDataSeries), 2);
  QCOMPARE(QString::fromStdString(m.DataSeries[2]), dir + QStringLiteral("/s3.txt"));
  QCOMPARE(m.Xerlow[2], 3);
  QCOMPARE(m.DLcol[2], 2);
  QCOMPARE(QString::fromStdString(m.Legend[6]), QStringLiteral("%1 one\\n%2 three"));
  QCOMPARE(QString::fromStdString(m.DataSeries[3]), QString());
  QCOMPARE(int(m.Modified[0]), 1);
}

// Slot 3 holds a fit whose object is being chosen. The fit itself is left out of the list, so only
// 2 rows show.
void SeriesDialogTest::ListPicksTheObjectOfAFit() {
  MakeSeries(2, 5);
  m.NumDataSeries = 3;  // a new fitted curve in slot 3
  m.DataSeries[3] = "a*x+b";
  m.CurveMode[3] = 1;
  m.DS = 3;
  bool edited = false;
  // Called if the list asks for a series to be edited. Picking an object must not call it.
  TDSlist list(m, ui, [&] { edited = true; });
  list.ObjectSelecting = true;
  list.ForIntegral = true;
  list.SelectedDS = 2;
  WhenModal([&](QWidget*) {
    QCOMPARE(list.ListBox->count(), 2);  // not offered as its own object
    QCOMPARE(list.windowTitle(), QStringLiteral("Please select the target data series."));
    QCOMPARE(list.btnEdit->text(), QStringLiteral("Select"));
    QVERIFY(!list.btnRemove->isVisible());
    // In picking mode the edit button reads "Select", and clicking it accepts the list.
    QTest::mouseClick(list.btnEdit, Qt::LeftButton);
  });
  QCOMPARE(list.Run(), int(QDialog::Accepted));
  QCOMPARE(m.ObjDataSeries[3], 2);
  QCOMPARE(int(m.DS), 3);
  QVERIFY(!edited);
}

void SeriesDialogTest::OpenDataAddsASeriesThroughItsDialog() {
  // A figure with a spline curve: the new series takes the slot the curve
  // had, and the curve is drawn again behind it.
  Start(CopySample(home_->path(), QStringLiteral("Spline")));
  // The real window's model, not the private `m` used by the direct dialog tests.
  FigureModel& wm = w_->Model();
  QCOMPARE(int(wm.NumSplineCurve), 1);
  const int before = wm.StoredSeriesCount();
  const QString file = WriteData(dir, QStringLiteral("added.txt"), 8);
  ChooseInFileDialog(file);
  DialogWatcher axes;
  // The list opens the new series' dialog by itself; OK confirms it.
  QString caption;
  // The list itself is the first modal window and is passed as the window to skip. The action
  // therefore waits for the series dialog the list opens, and closes any other window it meets
  // instead. It is given 10 s.
  WhenModal(
      [&](QWidget* w) {
        auto* dialog = qobject_cast<TDataSeriesDialog*>(w);
        if (dialog == nullptr) {
          w->close();
          return;
        }
        caption = dialog->windowTitle();
        dialog->cbYl->setCurrentIndex(3);
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
      },
      w_->DSlist(), 10000);
  // The trigger returns only after every modal window it opened has closed, so the checks below
  // see the final state.
  A("mmOpenData")->trigger();
  QCOMPARE(wm.StoredSeriesCount(), before + 1);
  const int i = before + 1;
  QCOMPARE(QString::fromStdString(wm.DataSeries[i]), file);
  QCOMPARE(wm.Yl[i], 3);
  QCOMPARE(wm.NumData[i], 8);
  QVERIFY(caption.contains(QStringLiteral("added.txt")));
  QCOMPARE(int(wm.Modified[wm.NumFigure]), 1);
  QVERIFY(!wm.NewDataSeries);
  WaitForRedraw();
  QCOMPARE(int(wm.NumSplineCurve), 1);
  // The spline curve is drawn again behind the new series, so the live count is two above the
  // count from before.
  QCOMPARE(int(wm.NumDataSeries), before + 2);
  QVERIFY(wm.NumData[before + 2] > 0);
}

void SeriesDialogTest::CancelInTheNewSeriesDialogAddsNothing() {
  Start();
  FigureModel& wm = w_->Model();
  const int before = wm.NumDataSeries;
  ChooseInFileDialog(WriteData(dir, QStringLiteral("cancelled.txt"), 8));
  WhenModal(
      [&](QWidget* w) {
        if (auto* dialog = qobject_cast<TDataSeriesDialog*>(w)) QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
        else w->close();
      },
      w_->DSlist(), 10000);
  A("mmOpenData")->trigger();
  QCOMPARE(int(wm.NumDataSeries), before);
  // The slot the new series would have taken is still empty.
  QCOMPARE(QString::fromStdString(wm.DataSeries[before + 1]), QString());
}

void SeriesDialogTest::AFifoChosenAsDataFileIsRefusedWithAMessage() {
  Start();
  FigureModel& wm = w_->Model();
  const int before = wm.NumDataSeries;
  // A writer at the other end would hand a line to a preview that waited.
  FifoWriter fifo((dir + QStringLiteral("/fifo.txt")).toStdString(), "1 2\n");
  QVERIFY(fifo.Made());
  ChooseInFileDialog(QString::fromStdString(fifo.Path()));
  QString told;
  // The message box is recorded and then closed, and the list that is skipped ends without a
  // series.
  WhenModal(
      [&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) told = box->text();
        w->close();
      },
      w_->DSlist(), 10000);
  A("mmOpenData")->trigger();
  QCOMPARE(told, QStringLiteral("The data file \"%1\" cannot be read: not a regular file but a FIFO.")
                     .arg(QString::fromStdString(fifo.Path())));
  QCOMPARE(int(wm.NumDataSeries), before);
}

void SeriesDialogTest::ContourModeOpensTheContourDialog() {
  Start();
  FigureModel& wm = w_->Model();
  A("mmContour")->trigger();
  const int before = wm.StoredSeriesCount();
  ChooseInFileDialog(WriteData(dir, QStringLiteral("xyz.txt"), 30, 3.2, 47.9));
  // The axes the new series brings into use show their dialogs, cancelled here.
  DialogWatcher axes;
  bool contour = false;
  // Records whether the window that came up really is the contour dialog, so a plain series dialog
  // fails the test instead of passing.
  WhenModal(
      [&](QWidget* w) {
        auto* dialog = qobject_cast<TDataSeriesDialogForContour*>(w);
        contour = dialog != nullptr;
        if (dialog == nullptr) {
          w->close();
          return;
        }
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
      },
      w_->DSlist(), 10000);
  A("mmOpenData")->trigger();
  QVERIFY(contour);
  // The first series of the figure opens the dialogs of both its axes.
  QCOMPARE(axes.Opened(), (std::vector<std::string>{"AxisDialog", "AxisDialog"}));
  QCOMPARE(wm.StoredSeriesCount(), before + 1);
  QCOMPARE(wm.GZ[before + 1][30], 47.9);
  // A new series starts with the range of its own z values.
  QCOMPARE(wm.Zmax[before + 1], 50.0);
  QCOMPARE(int(wm.Zdivision[before + 1]), 5);
}

void SeriesDialogTest::ReadValueShowsTheFirstPoint() {
  Start(CopySample(home_->path(), QStringLiteral("Spline")));
  FigureModel& wm = w_->Model();
  // The list opens with row 0 current. Read Value selects that series' first point and turns on
  // the value display.
  WhenModal([&](QWidget* w) {
    auto* list = qobject_cast<TDSlist*>(w);
    if (list == nullptr) {
          w->close();
          return;
        }
    QCOMPARE(list->ListBox->currentRow(), 0);
    QTest::mouseClick(list->btnReadValue, Qt::LeftButton);
  });
  A("mmData")->trigger();
  QCOMPARE(int(wm.SelectedDS), 1);
  QCOMPARE(wm.SelectedDataNumber, 1);
  QCOMPARE(wm.ShowValue, 1);
}

void SeriesDialogTest::LanguageFileGivesTheTexts() {
  MakeSeries(1, 5);
  // The language file is named after the application and placed at AppPath. Each [section] belongs
  // to one dialog class.
  QFile lng(QString::fromStdString(m.AppPath) + QCoreApplication::applicationName() + QStringLiteral(".lng"));
  QVERIFY(lng.open(QIODevice::WriteOnly));
  // "<br>" separates combo items, and "Items.Strings[0]" replaces a single item. Msg1 supplies the
  // title prefix.
  lng.write("[DataSeriesDialog]\nMsg1=Eigenschaften - \nchkSpline.Caption=Glatt\n"
            "cbLineStyle.Items.Text=Keine<br>Voll<br>Strich<br>Punkt<br>SP<br>SPP\n"
            "cbReadEnd.Items.Strings[0]=Ende\n"
            "[DataSeriesDialogForContour]\nchkLog.Caption=Log\n"
            "[DSlist]\nMsg4=Liste\nbtnRemove.Caption=Weg\n");
  lng.close();
  TDataSeriesDialog d(m, ui, msg);
  d.FormShow();
  QVERIFY(d.windowTitle().startsWith(QStringLiteral("Eigenschaften - s1.txt")));
  QCOMPARE(d.chkSpline->text(), QStringLiteral("Glatt"));
  QCOMPARE(d.cbLineStyle->itemText(5), QStringLiteral("SPP"));
  // The line break a "<br>" stands for belongs to no item.
  QCOMPARE(d.cbLineStyle->itemText(0), QStringLiteral("Keine"));
  QCOMPARE(d.cbReadEnd->itemText(0), QStringLiteral("Ende"));
  // A key the file lacks keeps the built-in text.
  QCOMPARE(d.chkPaintBelow->text(), QStringLiteral("&Paint Below"));
  QTest::mouseClick(d.OKButton, Qt::LeftButton);
  // A translated "end" item is still stored as 0.
  QCOMPARE(m.ReadEnd[1], 0);
  TDataSeriesDialogForContour c(m, ui, msg);
  // The contour dialog's texts are checked without calling FormShow, so the constructor has
  // already applied them.
  QCOMPARE(c.chkLog->text(), QStringLiteral("Log"));
  TDSlist list(m, ui, nullptr);
  WhenModal([&](QWidget*) { list.reject(); });
  list.Run();
  QCOMPARE(list.windowTitle(), QStringLiteral("Liste"));
  QCOMPARE(list.btnRemove->text(), QStringLiteral("Weg"));
}

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included here.
QTEST_MAIN(SeriesDialogTest)
#include "SeriesDialogTest.moc"
