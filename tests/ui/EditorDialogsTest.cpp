// The axis, frame and title, legend and arrow dialogs through their real
// widgets: what each shows and what OK writes, the proposals the axis
// dialog makes while the range is typed, the fields that do not convert,
// and each dialog opened by its menu command and by a double-click.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "Components/HyperText.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"
#include "tests/ui/ColorAnswer.h"
#include "tests/ui/DialogWatcher.h"
#include "tests/ui/WindowFixture.h"
#include "ui/ArrowDialog.h"
#include "ui/AxisDialog.h"
#include "ui/ColorSwatch.h"
#include "ui/FrameDialog.h"
#include "ui/LegendDialog.h"
#include "ui/TitleEditor.h"

namespace {

// Looks through every record of the question log for a "tell" whose text contains part anywhere,
// so a test can check that a message was shown without matching all its wording; an empty log
// gives false.
bool Told(const ScriptedQuestions& q, const std::string& part) {
  for (const auto& r : q.Log())
    if (r.kind == "tell" && r.text.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

// Qt Test runs each private slot as a test, calling init before it and cleanup after it;
// WindowFixture supplies the whole-window helpers (Init, Start, A, WaitForRedraw) used by the menu
// and double-click tests at the end.
class EditorDialogsTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  // Each test starts from a fresh model and a fresh question log, so values one test writes with
  // OK never reach the next. With '.' as the decimal separator, "2.5" converts and "0,7" is
  // refused.
  void init() {
    SetDecimalSeparator('.');
    m_ = std::make_unique<FigureModel>();
    // The defaults come first, and the assignments below then replace some of them; the frame
    // dialog tests expect Arial in the font box because of these lines.
    m_->SetInitialParameters();
    m_->FontName = "Arial";
    m_->AvFonts = {"Arial", "Times New Roman"};
    // The frame of a figure read from a file.
    m_->Gwidth = 120;
    m_->Gheight = 80;
    q_ = std::make_unique<ScriptedQuestions>();
  }
  // Hands the teardown of each test to the fixture.
  void cleanup() { Cleanup(); }

  // Axis dialog.
  void AxisProposalDividesTheTypedRangeAfterTwoSeconds();
  void AxisExponentStillBeingTypedRaisesNothing();
  void AxisBoundOfZeroClearsTheLogarithmicBox();
  void AxisLogarithmicRangeWidensToDecades();
  void AxisLogarithmicBoundOfZeroAtOkKeepsTheRange();
  void AxisRangeTooWideToDrawAtOkKeepsTheRange();
  void AxisRangeOfANewSeriesFoundFromItsData();
  void AxisTitleShiftsAndGridLines();
  void AxisTextThatDoesNotConvertKeepsTheDialogOpen();
  void AxisDateOriginAndStripes();
  void AxisStripeColourIsKeptByOk();
  // Frame and title dialog.
  void FrameTitleStopsAtTheFirstEmptyLine();
  void FrameControlsFollowEachOther();
  void FrameBackgroundPictureIsShownAndCancelTakesItBack();
  void FrameOfNoSizeIsRefused();
  // Legend dialog.
  void LegendKeepsInnerEmptyLinesAndDropsTheLast();
  // Arrow dialog.
  void NewArrowShowsItsDefaults();
  void ArrowCoordinatesShowThreeDecimals();
  void ArrowHeadAngleOutsideEightBitsIsRefused();
  // Every dialog.
  void NumberFieldsThatDoNotConvertKeepTheDialogsOpen();
  void LanguageFileGivesTheTexts();
  // The window.
  void MenuCommandsOpenTheirDialogs();
  void DoubleClicksOpenTheirDialogs();
  void NewLegendCancelledDisappears();

 private:
  // Sets which axis the dialog edits, then builds a new dialog and shows it. In these tests, mode
  // n edits Gmin[n], Gmax[n] and the title Legend[n+1]: 1 is Xb, 2 Xt, 3 Yl and 4 the other y
  // axis. Assigning axis_ destroys the previous dialog, so a pointer from an earlier call must not
  // be used after the next call.
  TAxisDialog* Axis(int n) {
    m_->AxisMode = static_cast<std::int8_t>(n);
    axis_ = std::make_unique<TAxisDialog>(*m_, *q_, renderer_);
    axis_->FormShow();
    return axis_.get();
  }
  FigureModel& M() { return *m_; }

  // Replaced by init before each test; the dialogs hold references to it, so it must outlive them.
  std::unique_ptr<FigureModel> m_;
  // Records each question and message the dialogs raise; Told and Count read it back.
  std::unique_ptr<ScriptedQuestions> q_;
  THyperText renderer_;
  // Keeps the last axis dialog alive so that the pointer Axis returns stays valid until the next
  // call.
  std::unique_ptr<TAxisDialog> axis_;
};

void EditorDialogsTest::AxisProposalDividesTheTypedRangeAfterTwoSeconds() {
  M().Gmin[1] = 0;
  M().Gmax[1] = 12;
  M().Gdivision[1] = 4;
  TAxisDialog* d = Axis(1);
  // Showing counts as typing: the pass is due two seconds later.
  QVERIFY(d->Timer1->isActive());
  QCOMPARE(d->Timer1->interval(), 2000);
  // Editing the upper bound and the division count restarts the two-second wait; the test then
  // waits until the timer has stopped, which means the pass ran.
  d->Edit5->setText(QStringLiteral("50"));
  d->SpinEdit1->setValue(7);
  QTRY_VERIFY_WITH_TIMEOUT(!d->Timer1->isActive(), 4000);
  // The pass replaces the typed 7 with its own proposal of 5 divisions for 0 .. 50.
  QCOMPARE(d->SpinEdit1->value(), 5);
  QCOMPARE(int(M().Gdivision[1]), 4);  // a proposal, taken by OK only
  // 0 .. 100000 asks for exponential numerals, 0 .. 100 not.
  d->Edit5->setText(QStringLiteral("100000"));
  // Calling the timer slot directly runs the pass at once, with no two-second wait.
  d->Timer1Timer();
  QVERIFY(d->chkExponential->isChecked());
  QCOMPARE(int(M().Exponential[1]), 0);
  d->OKButton->click();
  QCOMPARE(int(M().Gdivision[1]), 5);
  QCOMPARE(int(M().Exponential[1]), 1);
  // A new dialog reads the model again, so the Exponential value just written by OK is what it
  // starts from.
  d = Axis(1);
  d->Edit5->setText(QStringLiteral("100"));
  d->Timer1Timer();
  QVERIFY(!d->chkExponential->isChecked());
}

void EditorDialogsTest::AxisExponentStillBeingTypedRaisesNothing() {
  TAxisDialog* d = Axis(3);
  d->SpinEdit1->setValue(7);
  // Partial numbers like "1E" or "-" do not convert. Each one leaves the timer running, so the
  // pass tries again later. The typed division count stays, and no message is raised.
  for (const char* typed : {"1E", "1e", "2E-", "-"}) {
    d->Edit5->setText(QString::fromLatin1(typed));
    d->Timer1Timer();
    QVERIFY2(d->Timer1->isActive(), typed);  // tried again later
    QCOMPARE(d->SpinEdit1->value(), 7);
  }
  QVERIFY(q_->Log().empty());
  // Once the exponent is complete, "1E2" converts and the pass finishes, so the timer is no longer
  // running.
  d->Edit5->setText(QStringLiteral("1E2"));
  d->Timer1Timer();
  QVERIFY(!d->Timer1->isActive());
}

// A logarithmic axis needs a lower bound above zero. Typing 0 into Edit4 makes the next pass clear
// and disable the box. The wait allows up to 3000 ms, beyond the 2000 ms interval. Nothing reaches
// the model until OK.
void EditorDialogsTest::AxisBoundOfZeroClearsTheLogarithmicBox() {
  M().Gmin[3] = 1;
  M().Gmax[3] = 100;
  M().logarithm[3] = 1;
  TAxisDialog* d = Axis(3);
  QVERIFY(d->CheckBox2->isChecked());
  QVERIFY(!d->CheckBox3->isHidden());
  QVERIFY(d->SpinEdit2->isHidden());
  d->Edit4->setText(QStringLiteral("0"));
  QTRY_VERIFY_WITH_TIMEOUT(!d->CheckBox2->isChecked(), 3000);
  QVERIFY(!d->CheckBox2->isEnabled());
  QCOMPARE(int(M().logarithm[3]), 1);  // until OK
  QVERIFY(!d->SpinEdit2->isHidden());
  QVERIFY(d->CheckBox3->isHidden());
  // A negative lower bound with the box already cleared stores a linear axis.
  d->Edit4->setText(QStringLiteral("-1"));
  d->OKButton->click();
  QCOMPARE(int(M().logarithm[3]), 0);
}

void EditorDialogsTest::AxisLogarithmicRangeWidensToDecades() {
  M().Gmin[1] = 0.5;
  M().Gmax[1] = 2000;
  TAxisDialog* d = Axis(1);
  // A click on the logarithmic box runs the pass at once. The range 0.5 .. 2000 widens outward to
  // whole decades, 0.1 .. 10000. That is five decades, and SpinEdit1 shows 5.
  d->CheckBox2->click();  // the pass runs at once
  QCOMPARE(d->Edit4->text(), QStringLiteral("0.1"));
  QCOMPARE(d->Edit5->text(), QStringLiteral("10000"));
  QCOMPARE(d->SpinEdit1->value(), 5);
  QVERIFY(d->SpinEdit2->isHidden());
  d->OKButton->click();
  QCOMPARE(d->result(), int(QDialog::Accepted));
  QCOMPARE(M().Gmin[1], 0.1);
  QCOMPARE(M().Gmax[1], 10000.0);
  QCOMPARE(int(M().logarithm[1]), 1);
  // Whole decades are kept.
  TAxisDialog* again = Axis(1);
  again->Edit4->setText(QStringLiteral("1"));
  again->Edit5->setText(QStringLiteral("1000"));
  again->OKButton->click();
  QCOMPARE(M().Gmin[1], 1.0);
  QCOMPARE(M().Gmax[1], 1000.0);
}

void EditorDialogsTest::AxisLogarithmicBoundOfZeroAtOkKeepsTheRange() {
  M().Gmin[3] = 1;
  M().Gmax[3] = 100;
  M().logarithm[3] = 1;
  TAxisDialog* d = Axis(3);
  // Typed and confirmed before the pass could clear the box.
  d->Edit4->setText(QStringLiteral("0"));
  d->Edit2->setText(QStringLiteral("2.5"));
  d->OKButton->click();
  QCOMPARE(d->result(), int(QDialog::Accepted));
  QCOMPARE(M().Gmin[3], 1.0);
  QCOMPARE(M().Gmax[3], 100.0);
  QVERIFY(Told(*q_, "previous range is kept"));
  QCOMPARE(M().LegendYshift[4], 2.5f);  // the other values are written
  // Equal bounds: 0 .. the bound, or 0 .. 100.
  for (const auto& [bound, max] : {std::pair{"5", 5.0}, std::pair{"0", 100.0}}) {
    TAxisDialog* e = Axis(1);
    e->Edit4->setText(QString::fromLatin1(bound));
    e->Edit5->setText(QString::fromLatin1(bound));
    e->OKButton->click();
    QCOMPARE(M().Gmin[1], 0.0);
    QCOMPARE(M().Gmax[1], max);
  }
}

// Bounds near the double limit span more than a double holds: drawn, the
// axis would show "-NAN" and "INF" numerals with every point in a corner.
void EditorDialogsTest::AxisRangeTooWideToDrawAtOkKeepsTheRange() {
  // Each case gives the two bound texts, whether the axis is logarithmic, and a part of the
  // message expected for it.
  const struct {
    const char *lo, *hi;
    bool logarithmic;
    const char* told;
  } cases[] = {
      {"-1.7E308", "1.7E308", false, "too wide to be drawn"},
      {"1", "1.7E308", true, "whole decades from 1E-323 to 1E308"},
  };
  for (const auto& c : cases) {
    // The model is reset for each case, since Axis reads its range when the dialog is shown.
    M().Gmin[1] = 1;
    M().Gmax[1] = 100;
    M().logarithm[1] = c.logarithmic ? 1 : 0;
    TAxisDialog* d = Axis(1);
    d->Edit4->setText(QString::fromLatin1(c.lo));
    d->Edit5->setText(QString::fromLatin1(c.hi));
    d->Edit2->setText(QStringLiteral("2.5"));
    d->OKButton->click();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // OK is accepted but keeps 1 .. 100, while Edit2's value is still written.
    QCOMPARE(M().Gmin[1], 1.0);
    QCOMPARE(M().Gmax[1], 100.0);
    QVERIFY2(Told(*q_, c.told), c.lo);
    QVERIFY(Told(*q_, "previous range is kept"));
    QCOMPARE(M().LegendXshift[2], 2.5f);  // the other values are written
  }
}

void EditorDialogsTest::AxisRangeOfANewSeriesFoundFromItsData() {
  M().NumDataSeries = 1;
  M().Xb[1] = 1;
  M().Yl[1] = 2;
  // The point arrays are sized before they are filled. Indices start at 1, so j runs from 1 to 3.
  M().ResizePoints(1, 3);
  M().NumData[1] = 3;
  const double x[] = {0.13, MissingValue, 8.7}, y[] = {1, 500, 2};
  for (int j = 1; j <= 3; ++j) {
    M().GX[1][j] = x[j - 1];
    M().GY[1][j] = y[j - 1];
  }
  // NewDS marks a series that was just added, so the axis dialog takes its range from the data.
  M().NewDS = 1;
  TAxisDialog* d = Axis(1);
  // The x values 0.13 .. 8.7 round out to 0 .. 9 with 9 divisions. The second x value is
  // MissingValue.
  QCOMPARE(d->Edit4->text(), QStringLiteral("0"));
  QCOMPARE(d->Edit5->text(), QStringLiteral("9"));
  QCOMPARE(d->SpinEdit1->value(), 9);
  QCOMPARE(d->SpinEdit2->value(), 2);
  // The flag survives the Xb dialog and is cleared only after the Yl dialog.
  QCOMPARE(int(M().NewDS), 1);
  d->reject();
  d = Axis(3);
  QCOMPARE(d->Edit5->text(), QStringLiteral("2"));  // the missing point's 500 is not counted
  QCOMPARE(int(M().NewDS), 0);
}

void EditorDialogsTest::AxisTitleShiftsAndGridLines() {
  // The raw string holds the two characters backslash and n as the line separator. The dialog
  // shows only the first line.
  M().Legend[3] = R"([i]t[ ] / s\nleft over\n)";
  M().Legend[5] = "Depth";  // saved without a line end
  M().LegendXshift[5] = 1;
  M().LegendYshift[5] = -2;
  TAxisDialog* d = Axis(2);
  QCOMPARE(QString::fromStdString(d->TitleEditor->Text()), QStringLiteral("[i]t[ ] / s"));
  QCOMPARE(d->windowTitle(), QStringLiteral("Xt axis"));
  d->CheckBox1->setChecked(true);
  // An empty title with the grid box ticked: OK stores three spaces and a separator, and sets the
  // grid of Xt and of Xb.
  d->TitleEditor->SetText("");
  d->OKButton->click();
  QCOMPARE(M().Legend[3], std::string(R"(   \n)"));
  QCOMPARE(int(M().GridLine[1]), 1);  // the Xt box switches the Xb grid too
  QCOMPARE(int(M().GridLine[2]), 1);
  // The y axes show the downward shift first.
  d = Axis(4);
  QCOMPARE(QString::fromStdString(d->TitleEditor->Text()), QStringLiteral("Depth"));
  QCOMPARE(d->Edit2->text(), QStringLiteral("-2.0"));
  QCOMPARE(d->Edit3->text(), QStringLiteral("1.0"));
  d->Edit2->setText(QStringLiteral("3"));
  d->OKButton->click();
  QCOMPARE(M().LegendYshift[5], 3.0f);
  // Saving adds the line end that the stored "Depth" lacked.
  QCOMPARE(M().Legend[5], std::string(R"(Depth\n)"));
}

void EditorDialogsTest::AxisTextThatDoesNotConvertKeepsTheDialogOpen() {
  M().Legend[2] = R"(x\n)";
  M().Gmax[1] = 12;
  TAxisDialog* d = Axis(1);
  d->TitleEditor->SetText("changed");
  // Edit9 holds text that does not convert. OK is refused, the message quotes the text, and even
  // the changed title is left unwritten. Every field is converted before anything is stored.
  d->Edit9->setText(QStringLiteral("1,5x"));
  d->OKButton->click();
  QVERIFY(d->result() != int(QDialog::Accepted));
  QVERIFY(Told(*q_, "1,5x"));
  QCOMPARE(M().Legend[2], std::string(R"(x\n)"));  // nothing written
}

void EditorDialogsTest::AxisDateOriginAndStripes() {
  M().Gmin[1] = 0;
  M().Gmax[1] = 30;
  M().OriginDay[1] = 0;
  // With no origin stored, the date box is enabled on Xb but unticked, and the date edit offers
  // today without writing it.
  TAxisDialog* d = Axis(1);
  QVERIFY(d->CheckBox4->isEnabled());
  QVERIFY(!d->CheckBox4->isChecked());
  QVERIFY(!d->DateEdit->isEnabled());
  QCOMPARE(d->DateEdit->date(), QDate::currentDate());  // offered, not stored
  QCOMPARE(M().OriginDay[1], 0);
  QVERIFY(d->CheckBox6->isHidden());
  d->reject();
  QCOMPARE(M().OriginDay[1], 0);
  d = Axis(1);
  // Ticking the box enables the date edit. OK stores the chosen date as a day number in OriginDay
  // and stores the format text as typed.
  d->CheckBox4->setChecked(true);
  QVERIFY(d->DateEdit->isEnabled());
  d->DateEdit->setDate(QDate(2023, 3, 15));
  d->edDateFormat->setText(QStringLiteral("yyyy-mm-dd"));
  d->OKButton->click();
  QCOMPARE(M().OriginDay[1], 45000);
  QCOMPARE(M().DateFormat, std::string("yyyy-mm-dd"));
  // A logarithmic or a y axis has no dates; the left axis has stripes.
  d = Axis(3);
  QVERIFY(!d->CheckBox4->isEnabled());
  QVERIFY(!d->CheckBox6->isHidden());
  QVERIFY(!d->CheckBox6->isChecked());  // white stripes are none
}

void EditorDialogsTest::AxisStripeColourIsKeptByOk() {
  M().Gminordivision[3] = 4;
  const std::int32_t before = M().StripeColor;
  TAxisDialog* d = Axis(3);
  // The colour dialog's answer is queued before Button1 opens it. Choosing a colour ticks the
  // stripes box and sets the minor divisions to 1 in the dialog only.
  ChooseInColorDialog(0xE0E0E0);
  d->Button1->click();
  QCOMPARE(d->Panel3->Color(), 0xE0E0E0);
  QVERIFY(d->CheckBox6->isChecked());
  QCOMPARE(d->SpinEdit2->value(), 1);
  d->reject();
  QCOMPARE(M().StripeColor, before);  // Cancel keeps nothing
  QCOMPARE(int(M().Gminordivision[3]), 4);
  d = Axis(3);
  ChooseInColorDialog(0xE0E0E0);
  d->Button1->click();
  d->OKButton->click();
  QCOMPARE(M().StripeColor, 0xE0E0E0);
  QCOMPARE(int(M().Gminordivision[3]), 1);
  // Unticked: the swatch takes the background, which OK stores as no stripes.
  d = Axis(3);
  QVERIFY(d->CheckBox6->isChecked());
  d->CheckBox6->click();
  QCOMPARE(d->Panel3->Color(), M().BGcolor);
  d->OKButton->click();
  QCOMPARE(M().StripeColor, M().BGcolor);
  // The background colour chosen is no stripes either.
  d = Axis(3);
  // Picking the background colour itself leaves the stripes box unticked.
  ChooseInColorDialog(M().BGcolor);
  d->Button1->click();
  QVERIFY(!d->CheckBox6->isChecked());
}

void EditorDialogsTest::FrameTitleStopsAtTheFirstEmptyLine() {
  M().Legend[1] = "Plain title";  // saved without a line end: one line
  // The last argument is the picture chooser that bbPicOpen calls; none is needed here.
  TFrameDialog d(*m_, *q_, renderer_, nullptr);
  d.FormShow();
  QCOMPARE(d.TitleEditor->Memo()->toPlainText(), QStringLiteral("Plain title"));
  // Only the lines before the first empty line are kept, so "Third" is dropped and one separator
  // ends the title.
  d.TitleEditor->SetText("First\n\nThird");
  d.OKButton->click();
  QCOMPARE(d.result(), int(QDialog::Accepted));
  QCOMPARE(M().Legend[1], std::string(R"(First\n)"));
}

void EditorDialogsTest::FrameControlsFollowEachOther() {
  M().For_Math = true;
  M().AutoOxy = true;
  M().Glmargin = 30;
  TFrameDialog d(*m_, *q_, renderer_, nullptr);
  d.FormShow();
  QCOMPARE(d.cbFont->currentText(), QStringLiteral("Arial"));
  // The line spacing that suits the numeral size.
  d.cbFontSize->setCurrentIndex(13 - 6);
  QCOMPARE(d.Edit6->text(), QStringLiteral("6.0"));
  d.cbFontSize->setCurrentIndex(6 - 6);
  QCOMPARE(d.Edit6->text(), QStringLiteral("4.0"));
  d.cbBorderStyle->setCurrentIndex(0);
  QVERIFY(!d.Edit9->isEnabled());
  // Border style 0 disables Edit9, and style 2 enables it again.
  d.cbBorderStyle->setCurrentIndex(2);
  QVERIFY(d.Edit9->isEnabled());
  // Unticking CheckBox1 disables CheckBox2 but leaves it ticked. After OK, For_Math is false while
  // AutoOxy stays true.
  d.CheckBox1->setChecked(false);
  QVERIFY(!d.CheckBox2->isEnabled());
  QVERIFY(d.CheckBox2->isChecked());
  // A margin that is not an integer keeps the dialog open with nothing written.
  d.Edit1->setText(QStringLiteral("12.5"));
  d.OKButton->click();
  QVERIFY(d.result() != int(QDialog::Accepted));
  QCOMPARE(M().Glmargin, 30);
  QVERIFY(M().For_Math);
  d.Edit1->setText(QStringLiteral("12"));
  d.OKButton->click();
  QCOMPARE(M().Glmargin, 12);
  QVERIFY(!M().For_Math);
  QVERIFY(M().AutoOxy);
  QCOMPARE(M().FontSize, 6);
  QCOMPARE(M().lblBorderType[1], 2);
}

void EditorDialogsTest::FrameBackgroundPictureIsShownAndCancelTakesItBack() {
  M().FigDir = Source(QStringLiteral("Samples")).toStdString();
  const std::string picture = Source(QStringLiteral("Samples/Legend.png")).toStdString();
  int chosen = 0;
  // This chooser counts its calls and writes the picture into the model directly, as a picker
  // would. The dialog then shows it in Edit10 at once.
  TFrameDialog d(*m_, *q_, renderer_, [&] {
    ++chosen;
    M().BackgroundImage = picture;
  });
  d.FormShow();
  QCOMPARE(d.Edit10->text(), QString());
  d.bbPicOpen->click();
  QCOMPARE(chosen, 1);
  QCOMPARE(d.Edit10->text(), QStringLiteral("Legend.png"));
  QCOMPARE(M().BackgroundImage, picture);  // shown at once
  // Cancel restores the picture the dialog started with, which is none.
  d.reject();
  QCOMPARE(M().BackgroundImage, std::string());
  // Confirmed: the picture stays.
  TFrameDialog confirmed(*m_, *q_, renderer_, [&] { M().BackgroundImage = picture; });
  confirmed.FormShow();
  confirmed.bbPicOpen->click();
  confirmed.OKButton->click();
  QCOMPARE(M().BackgroundImage, picture);
  // Emptied and confirmed: no picture.
  TFrameDialog again(*m_, *q_, renderer_, nullptr);
  again.FormShow();
  QCOMPARE(again.Edit10->text(), QStringLiteral("Legend.png"));
  again.Edit10->clear();
  again.OKButton->click();
  QCOMPARE(M().BackgroundImage, std::string());
}

void EditorDialogsTest::FrameOfNoSizeIsRefused() {
  const struct {
    const char* field;
    const char* text;
  } cases[] = {{"Edit3", "0"}, {"Edit4", "-20"}, {"Edit3", "-1"}};
  for (const auto& c : cases) {
    // Resetting gives each case an empty question log, so Count("tell") is exactly 1.
    init();
    M().Gwidth = 80;
    M().Gheight = 60;
    M().Glmargin = 30;
    TFrameDialog d(*m_, *q_, renderer_, nullptr);
    d.FormShow();
    // The dialog is shown so that isVisible can prove a refused OK leaves it open.
    d.show();
    // The margin changes along with the bad size. It is written only once the size is fixed, as
    // the check on 25 below shows.
    d.Edit1->setText(QStringLiteral("25"));
    d.findChild<QLineEdit*>(QString::fromLatin1(c.field))->setText(QString::fromLatin1(c.text));
    d.OKButton->click();
    QVERIFY2(d.isVisible() && d.result() != int(QDialog::Accepted), c.text);
    QCOMPARE(q_->Count("tell"), 1);
    QCOMPARE(QString::fromStdString(q_->Log().back().text),
             QStringLiteral("The width and the height of the frame must be at least 1 mm."));
    QCOMPARE(M().Gwidth, 80);  // nothing written
    QCOMPARE(M().Gheight, 60);
    QCOMPARE(M().Glmargin, 30);
    // 1 mm is the smallest size accepted.
    d.findChild<QLineEdit*>(QString::fromLatin1(c.field))->setText(QStringLiteral("1"));
    d.OKButton->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(M().Glmargin, 25);
  }
}

void EditorDialogsTest::LegendKeepsInnerEmptyLinesAndDropsTheLast() {
  // target 6 makes the dialog edit Legend[6]. The "%1" at its start is shown as it stands.
  M().target = 6;
  M().Legend[6] = R"(%1Site A\n\nSite B\n)";
  TLegendDialog d(*m_, *q_, renderer_);
  d.FormShow();
  QCOMPARE(d.TitleEditor->Memo()->toPlainText(), QStringLiteral("%1Site A\n\nSite B"));
  // Inner empty lines are kept, and the final line break is dropped. The stored text then gets one
  // separator after each line.
  d.TitleEditor->SetText("A\n\nB\n");
  // Border style 0 disables the margin field, as in the frame dialog.
  d.cbBorderStyle->setCurrentIndex(0);
  QVERIFY(!d.edMargin->isEnabled());
  d.OKButton->click();
  QCOMPARE(M().Legend[6], std::string(R"(A\n\nB\n)"));
  QCOMPARE(M().lblBorderType[6], 0);
}

void EditorDialogsTest::NewArrowShowsItsDefaults() {
  M().NA = 2;
  M().ALwidth[2] = 1.5f;
  M().ArrowStart[2] = {0, 0.4f, 0.4f};
  // true opens the dialog for a new arrow. The fields show defaults rather than the ALwidth[2] and
  // ArrowStart[2] values set above. The coordinates stay 0 and disabled while the mouse is used to
  // place the arrow.
  TArrowProperties d(*m_, *q_, true);
  d.FormShow();
  for (QLineEdit* e : {d.edXstart, d.edYstart, d.edXdestn, d.edYdestn}) {
    QCOMPARE(e->text(), QStringLiteral("0"));
    QVERIFY(!e->isEnabled());
  }
  QCOMPARE(d.cbStyle->currentText(), QStringLiteral("Solid"));
  QCOMPARE(d.edWidth->text(), QStringLiteral("0.2"));
  QCOMPARE(d.edHeadAngle->text(), QStringLiteral("12"));
  QCOMPARE(d.edHeadLength->text(), QStringLiteral("3"));
  QVERIFY(d.chkPaintHead->isChecked());
  QVERIFY(d.chkUseMouse->isChecked() && d.chkUseMouse->isEnabled());
  d.chkUseMouse->setChecked(false);
  QVERIFY(d.edXstart->isEnabled());
}

void EditorDialogsTest::ArrowCoordinatesShowThreeDecimals() {
  M().NA = 1;
  M().ArrowStart[1] = {0, 0.33333f, 0.5f};
  M().ArrowDestination[1] = {0, 1.0f, 0.125f};
  M().ALstyle[1] = 3;
  // false edits existing arrow 1. Its coordinates are typed, so the mouse box is unticked and
  // disabled.
  TArrowProperties d(*m_, *q_, false);
  d.FormShow();
  QVERIFY(!d.chkUseMouse->isChecked() && !d.chkUseMouse->isEnabled());
  QVERIFY(d.edXstart->isEnabled());
  // 0.33333 shows as "0.333", and OK writes that rounded value back. Element 1 holds the x shown
  // in edXstart.
  QCOMPARE(d.edXstart->text(), QStringLiteral("0.333"));
  QCOMPARE(d.edYdestn->text(), QStringLiteral("0.125"));
  // ALstyle 3 shows as "Dot".
  QCOMPARE(d.cbStyle->currentText(), QStringLiteral("Dot"));
  d.OKButton->click();
  QCOMPARE(d.result(), int(QDialog::Accepted));
  QCOMPARE(M().ArrowStart[1][1], 0.333f);
}

void EditorDialogsTest::ArrowHeadAngleOutsideEightBitsIsRefused() {
  M().NA = 1;
  M().AHangle[1] = 20;
  TArrowProperties d(*m_, *q_, false);
  d.FormShow();
  // 200 does not fit a signed byte, so OK is refused. The new width 0.7 is not written either.
  // -127, the low end of the range, is accepted.
  d.edHeadAngle->setText(QStringLiteral("200"));
  d.edWidth->setText(QStringLiteral("0.7"));
  d.OKButton->click();
  QVERIFY(d.result() != int(QDialog::Accepted));
  QVERIFY(Told(*q_, "-127 and 127"));
  QCOMPARE(int(M().AHangle[1]), 20);
  QCOMPARE(M().ALwidth[1], 0.0f);  // nothing written
  d.edHeadAngle->setText(QStringLiteral("-127"));
  d.OKButton->click();
  QCOMPARE(d.result(), int(QDialog::Accepted));
  QCOMPARE(int(M().AHangle[1]), -127);
  QCOMPARE(M().ALwidth[1], 0.7f);
}

void EditorDialogsTest::NumberFieldsThatDoNotConvertKeepTheDialogsOpen() {
  enum class Dialog { Frame, Legend, Arrow };
  const struct {
    Dialog dialog;
    const char* field;
    const char* text;
    const char* told;
  } cases[] = {
      {Dialog::Frame, "Edit3", "80.5", "'80.5' is not a valid integer value"},
      {Dialog::Frame, "Edit1", "", "'' is not a valid integer value"},
      {Dialog::Frame, "Edit5", "thin", "'thin' is not a valid floating point value"},
      {Dialog::Frame, "Edit11", "1e3", "'1e3' is not a valid integer value"},
      {Dialog::Legend, "edLineSpacing", "1..5", "'1..5' is not a valid floating point value"},
      {Dialog::Legend, "edMargin", "2 mm", "'2 mm' is not a valid floating point value"},
      {Dialog::Arrow, "edWidth", "0,7", "'0,7' is not a valid floating point value"},
      {Dialog::Arrow, "edHeadLength", "long", "'long' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    // Resetting the model and the log before each case lets the test require exactly one message
    // and an unchanged model.
    init();
    M().Gwidth = 80;
    M().target = 6;
    M().NumLegend = 6;
    M().Legend[6] = "kept";
    M().NA = 1;
    M().ALwidth[1] = 0.3f;
    std::unique_ptr<QDialog> d;
    QPushButton* ok = nullptr;
    // One generic lambda serves all three dialog types, since each has FormShow and OKButton. d
    // takes ownership and deletes the dialog of the previous case.
    const auto open = [&](auto* dialog) {
      dialog->FormShow();
      ok = dialog->OKButton;
      d.reset(dialog);
    };
    if (c.dialog == Dialog::Frame) open(new TFrameDialog(*m_, *q_, renderer_, nullptr));
    if (c.dialog == Dialog::Legend) open(new TLegendDialog(*m_, *q_, renderer_));
    if (c.dialog == Dialog::Arrow) open(new TArrowProperties(*m_, *q_, false));
    auto* field = d->findChild<QLineEdit*>(QString::fromLatin1(c.field));
    QVERIFY2(field != nullptr, c.field);
    field->setText(QString::fromUtf8(c.text));
    ok->click();
    QVERIFY2(d->result() != int(QDialog::Accepted), c.field);
    // The failure text prints the last message. The empty-log check avoids calling back() on an
    // empty log.
    QVERIFY2(q_->Count("tell") == 1 && q_->Log().back().text == c.told,
             qPrintable(QString::fromStdString(q_->Log().empty() ? std::string() : q_->Log().back().text)));
    // Nothing of the dialog was written.
    QCOMPARE(M().Gwidth, 80);
    QCOMPARE(M().Legend[6], std::string("kept"));
    QCOMPARE(M().ALwidth[1], 0.3f);
    // Modified[0] staying 0 shows that the refused OK marked nothing as changed.
    QCOMPARE(int(M().Modified[0]), 0);
  }
}

void EditorDialogsTest::LanguageFileGivesTheTexts() {
  QTemporaryDir folder;
  // AppPath needs the trailing slash. The .lng file is named after the application, in the
  // temporary folder.
  M().AppPath = folder.path().toStdString() + "/";
  QFile lng(folder.path() + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".lng"));
  QVERIFY(lng.open(QIODevice::WriteOnly));
  // There is one section per dialog. In Axis(3) the title comes from Msg3. The border style items
  // are separated by <br>, so item 3 is "Doppelt".
  lng.write("[AxisDialog]\nMsg3=Achse Yl\nMsg7=Von\nCheckBox1.Caption=Gitter\n"
            "[LegendDialog]\nCaption=Legende\ncbBorderStyle.Items.Text=Kein<br>Einfach<br>Schatten<br>Doppelt\n"
            "[ArrowProperties]\nArrowProperties.Caption=Pfeil\nchkBothHead.Caption=Zwei\n");
  lng.close();
  TAxisDialog* axis = Axis(3);
  QCOMPARE(axis->windowTitle(), QStringLiteral("Achse Yl"));
  QCOMPARE(axis->Label1->text(), QStringLiteral("Von"));
  QCOMPARE(axis->Label2->text(), QStringLiteral("to"));  // a key the file lacks keeps the built-in text
  QCOMPARE(axis->CheckBox1->text(), QStringLiteral("Gitter"));
  M().target = 6;
  TLegendDialog legend(*m_, *q_, renderer_);
  QCOMPARE(legend.windowTitle(), QStringLiteral("Legende"));
  QCOMPARE(legend.cbBorderStyle->itemText(3), QStringLiteral("Doppelt"));
  TArrowProperties arrow(*m_, *q_, false);
  QCOMPARE(arrow.windowTitle(), QStringLiteral("Pfeil"));
  QCOMPARE(arrow.chkBothHead->text(), QStringLiteral("Zwei"));
}

void EditorDialogsTest::MenuCommandsOpenTheirDialogs() {
  Init();
  // Opens a copy of the sample. The watcher then cancels every dialog the commands open and
  // records each one's object name.
  Start(CopySample(home_->path(), QStringLiteral("Legend")));
  DialogWatcher dialogs;
  // The sample uses Xb and Yl only.
  QVERIFY(A("mmXbaxis")->isEnabled());
  QVERIFY(A("mmYlaxis")->isEnabled());
  QVERIFY(!A("mmXtaxis")->isEnabled());
  QVERIFY(!A("mmYraxis")->isEnabled());
  A("mmXbaxis")->trigger();
  A("mmYlaxis")->trigger();
  A("mmFrame")->trigger();
  A("Legend1")->trigger();
  A("mmDrawNewArrow")->trigger();
  QCOMPARE(dialogs.Opened(), (std::vector<std::string>{"AxisDialog", "AxisDialog", "FrameDialog", "LegendDialog",
                                                        "ArrowProperties"}));
  // Cancelled: the new arrow is not kept.
  QCOMPARE(int(w_->Model().NumArrow), 1);
  // An axis dialog confirmed as it shows asks for a redraw.
  dialogs.Answer([](QDialog* d) { qobject_cast<TAxisDialog*>(d)->OKButton->click(); });
  A("mmXbaxis")->trigger();
  WaitForRedraw();
}

void EditorDialogsTest::DoubleClicksOpenTheirDialogs() {
  Init();
  Start(CopySample(home_->path(), QStringLiteral("Legend")));
  DialogWatcher dialogs;
  FigureModel& m = w_->Model();
  // Events carry made-up timestamps. Each event is 10 ms after the previous one, and each
  // double-click begins 2000 ms later. The two presses of one double-click are close together,
  // while separate double-clicks are far apart.
  ulong clock = 1000000;
  const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(w_->View()->mapToGlobal(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    e.setTimestamp(clock += 10);
    QApplication::sendEvent(w_->View(), &e);
  };
  const auto doubleClick = [&](QPoint p) {
    clock += 2000;
    // The pointer over an arrow takes it for the press.
    send(QEvent::MouseMove, p, Qt::NoButton);
    for (int k = 0; k < 2; ++k) {
      send(QEvent::MouseButtonPress, p, Qt::LeftButton);
      send(QEvent::MouseButtonRelease, p, Qt::NoButton);
    }
  };
  const auto centre = [&](int k) {
    // The centre of label k's rectangle. With lblLeft 100 and lblWidth 40, x is 120.
    return QPoint(m.lblLeft[k] + m.lblWidth[k] / 2, m.lblTop[k] + m.lblHeight[k] / 2);
  };
  doubleClick(centre(2));  // the Xb title
  QCOMPARE(dialogs.Opened(), std::vector<std::string>{"AxisDialog"});
  doubleClick(centre(6));  // the first legend
  QCOMPARE(dialogs.Opened().back(), std::string("LegendDialog"));
  doubleClick(centre(1));  // the figure title
  QCOMPARE(dialogs.Opened().back(), std::string("FrameDialog"));
  // The bottom edge of the frame, away from titles and numerals.
  WaitForRedraw();
  // A quarter of the way across the bottom frame edge opens the Xb axis dialog; AxisMode 1
  // confirms it.
  doubleClick(QPoint(m.GSlmargin + m.GSwidth / 4, m.GStmargin + m.GSheight));
  QCOMPARE(dialogs.Opened().size(), std::size_t{4});
  QCOMPARE(dialogs.Opened().back(), std::string("AxisDialog"));
  QCOMPARE(int(m.AxisMode), 1);
  // The middle of the arrow's shaft.
  WaitForRedraw();
  // Midpoint of arrow 1 between its end points P1[1] and P2[1].
  const QPoint shaft((m.P1[1].X + m.P2[1].X) / 2, (m.P1[1].Y + m.P2[1].Y) / 2);
  doubleClick(shaft);
  QCOMPARE(dialogs.Opened().back(), std::string("ArrowProperties"));
}

void EditorDialogsTest::NewLegendCancelledDisappears() {
  Init();
  Start(CopySample(home_->path(), QStringLiteral("Legend")));
  DialogWatcher dialogs;
  FigureModel& m = w_->Model();
  const int legends = m.NumLegend;
  // With the watcher cancelling, the new legend dialog closes and no legend is added.
  A("mmNewLegend")->trigger();
  QCOMPARE(dialogs.Opened(), std::vector<std::string>{"LegendDialog"});
  QCOMPARE(m.NumLegend, legends);
  // Typed and confirmed: a new legend and its menu item.
  dialogs.Answer([](QDialog* d) {
    auto* legend = qobject_cast<TLegendDialog*>(d);
    legend->TitleEditor->SetText("New one");
    legend->OKButton->click();
  });
  A("mmNewLegend")->trigger();
  QCOMPARE(m.NumLegend, legends + 1);
  QCOMPARE(m.Legend[legends + 1], std::string(R"(New one\n)"));
  // Legend menu actions count from legend 6. If NumLegend was 6, the new Legend[7] gets the action
  // "Legend2".
  QVERIFY(A(QStringLiteral("Legend%1").arg(legends + 1 - 5).toLatin1().constData())->isVisible());
}

QTEST_MAIN(EditorDialogsTest)
#include "EditorDialogsTest.moc"
