// Cancel leaves the figure exactly as it was: every dialog that edits the
// figure is opened through the real window, every field is changed (the
// axis dialog's proposal is let run), the dialog is cancelled, and the
// figure file the writer makes is compared byte for byte with the one
// written before.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>

#include "model/FigureFile.h"
#include "render/EditorDialogs.h"
#include "tests/ui/ColorAnswer.h"
#include "tests/ui/CurveFixture.h"
#include "tests/ui/ModalSequence.h"
#include "ui/ArrowDialog.h"
#include "ui/AxisDialog.h"
#include "ui/ColorSwatch.h"
#include "ui/DSlist.h"
#include "ui/DataSeriesDialog.h"
#include "ui/DataSeriesDialogForContour.h"
#include "ui/FrameDialog.h"
#include "ui/GlobalVariablesDialog.h"
#include "ui/IntegralDialog.h"
#include "ui/LegendDialog.h"
#include "ui/TitleEditor.h"

namespace {

// Finds the line edit by its object name and sets its text; a name the dialog lacks fails the test
// and returns from this helper only, so the caller's remaining steps still run.
void Type(QWidget* dialog, const char* field, const char* text) {
  auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(field));
  QVERIFY2(edit != nullptr, field);
  edit->setText(QString::fromLatin1(text));
}

// Flips the box, so each case changes it whatever state the sample left it in.
void Toggle(QCheckBox* box) { box->setChecked(!box->isChecked()); }

// Every other item of a combo box.
void Next(QComboBox* combo) { combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count()); }

// Closes every message the dialog shows meanwhile (a refused value).
void CloseNextMessage(QWidget* dialog) {
  // The message is closed rather than answered with a named button, so the case does not depend on
  // which buttons it carries.
  WhenModal([](QWidget* w) { w->close(); }, dialog);
}

// In the list of data series: row `row`, then Edit (or Select).
void EditRowInList(int row) {
  // `row` counts from one, as the list's rows are read in the figure: EditRowInList(3) selects
  // list row 2, the third series. It must be set up before the action that shows the list is
  // triggered, and each case that uses it then waits for the editor that Edit opens.
  WhenDialog<TDSlist>([row](TDSlist* list) {
    list->ListBox->setCurrentRow(row - 1);
    list->btnEdit->click();
  });
}

}  // namespace

// One data-driven test: each row names a dialog and the sample figure it is opened on, and a
// single test body changes that dialog's fields and cancels it.
class CancelKeepsFigureTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init() { Init(); }
  void cleanup() { Cleanup(); }
  void CancelLeavesTheSavedFigureAsItWas_data();
  void CancelLeavesTheSavedFigureAsItWas();

 private:
  // The text the figure writer makes from the model in memory, with paths taken relative to the
  // figure's folder; comparing two of these sees any change Cancel left in the model, whether or
  // not anything was saved.
  QString Saved() {
    const FigureModel& m = w_->Model();
    return QString::fromStdString(WriteFigureText(m, m.FigDir));
  }
};

// Each dialog gets a sample that has what it edits: a name starting "axis log" uses "Log Scale",
// "legend" and "arrow" use "Legend", and every other row uses "Fitting". For example "axis
// logarithmic bound 0" gets "Log Scale", while "axis Xb" gets "Fitting".
void CancelKeepsFigureTest::CancelLeavesTheSavedFigureAsItWas_data() {
  QTest::addColumn<QString>("sample");
  QTest::addColumn<QString>("dialog");
  for (const char* d : {"axis Xb", "axis Yl stripes", "axis logarithmic bound 0", "frame", "legend", "arrow",
                        "data series", "series list", "curve", "fitted curve", "common parameters", "integral"})
    QTest::newRow(d) << (QString::fromLatin1(d).startsWith(QStringLiteral("axis log")) ? QStringLiteral("Log Scale")
                         : QString::fromLatin1(d) == QStringLiteral("legend") ||
                                 QString::fromLatin1(d) == QStringLiteral("arrow")
                             ? QStringLiteral("Legend")
                             : QStringLiteral("Fitting"))
                     << QString::fromLatin1(d);
  QTest::newRow("contour data series") << QStringLiteral("ContourMap") << QStringLiteral("contour data series");
}

void CancelKeepsFigureTest::CancelLeavesTheSavedFigureAsItWas() {
  QFETCH(QString, sample);
  QFETCH(QString, dialog);
  // The sample is copied into the temporary home folder, and the window starts on that copy.
  Start(CopySample(home_->path(), sample));
  FigureModel& m = w_->Model();
  // Set just before each dialog is cancelled, so the check after the dialog fails if the dialog
  // never appeared.
  bool answered = false;
  // Checks made while a dialog is open: a failed one must not leave the
  // dialog waiting, so they are collected and reported afterwards.
  QStringList problems;
  const auto expect = [&problems](bool ok, const char* what) {
    if (!ok) problems << QString::fromLatin1(what);
  };

  // The curve is added before the first text is taken, so it is part of both texts, and only what
  // the dialog does to it is compared.
  if (dialog == QStringLiteral("curve")) {
    // A drawn curve after the two series of the sample.
    m.NumDataSeries = 3;
    m.DataSeries[3] = " y = a * x + b  <>  ?line";
    m.CurveMode[3] = 0;
    m.ObjDataSeries[3] = 0;
    m.Precision[3] = 50;
    m.CXmin[3] = "0";
    m.CXmax[3] = "10";
    m.p[3][1] = 0.5;
    m.p[3][2] = 1;
  }
  // Taken after any set-up and before any dialog opens: the reference that Cancel must give back.
  const QString before = Saved();

  if (dialog.startsWith(QStringLiteral("axis"))) {
    // Only "axis Xb" edits the bottom axis; both other axis rows use the left axis.
    const int axis = dialog == QStringLiteral("axis Xb") ? AxisXb : AxisYl;
    WhenDialog<TAxisDialog>([&](TAxisDialog* d) {
      d->TitleEditor->SetText("changed");
      for (const char* f : {"Edit2", "Edit3", "Edit8", "Edit9"}) Type(d, f, "3");
      d->SpinEdit2->setValue(d->SpinEdit2->value() + 1);
      for (QCheckBox* box : {d->CheckBox1, d->CheckBox5}) Toggle(box);
      d->edDateFormat->setText(QStringLiteral("yyyy"));
      // Changed only when the dialog enables it.
      if (d->CheckBox4->isEnabled()) Toggle(d->CheckBox4);
      // The colour answer is armed before the button that opens the colour dialog is clicked.
      if (axis == AxisYl && dialog.contains(QStringLiteral("stripes"))) {
        ChooseInColorDialog(0xE0E0E0);
        d->Button1->click();
      }
      // With bound 0 only the lower bound is set to 0. Otherwise the range 0 to 100000 with 3
      // divisions and exponential numerals off gives the proposal values of its own to change.
      if (dialog.contains(QStringLiteral("bound 0"))) {
        Type(d, "Edit4", "0");
      } else {
        Type(d, "Edit4", "0");
        Type(d, "Edit5", "100000");
        d->SpinEdit1->setValue(3);
        d->chkExponential->setChecked(false);
      }
      // The two-second proposal runs before Cancel.
      expect(d->Timer1->isActive(), "the proposal is due");
      // Timeout is a signal; invoking it runs the proposal now instead of after the two-second
      // wait, and the next check shows it stopped the timer.
      expect(QMetaObject::invokeMethod(d->Timer1, "timeout"), "the timer's timeout");
      expect(!d->Timer1->isActive(), "the proposal ran");
      if (dialog.contains(QStringLiteral("bound 0"))) {
        expect(!d->CheckBox2->isChecked(), "a bound of 0 clears the logarithmic box");
      } else {
        expect(d->SpinEdit1->value() == 2, "0 .. 100000 in 3 divisions proposes 2");
        expect(d->chkExponential->isChecked(), "0 .. 100000 proposes exponential numerals");
      }
      answered = true;
      d->CancelButton->click();
    });
    A(axis == AxisXb ? "mmXbaxis" : "mmYlaxis")->trigger();
  } else if (dialog == QStringLiteral("frame")) {
    // The picture is put in place before the dialog opens, so the file dialog can pick it.
    QFile::copy(Source(QStringLiteral("Samples/Legend.png")), home_->path() + QStringLiteral("/picture.png"));
    WhenDialog<TFrameDialog>([&](TFrameDialog* d) {
      for (const char* f : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit11", "Edit12"}) Type(d, f, "7");
      for (const char* f : {"Edit5", "Edit6", "Edit7", "Edit8", "Edit9"}) Type(d, f, "1.5");
      Next(d->cbFontSize);
      Next(d->cbBorderStyle);
      // With a single font, Next would only wrap to the same item: (0 + 1) % 1 is 0.
      if (d->cbFont->count() > 1) Next(d->cbFont);
      d->TitleEditor->SetText("changed");
      for (QCheckBox* box : {d->CheckBox1, d->CheckBox2}) Toggle(box);
      // The picture chosen is shown at once.
      ChooseInFileDialog(home_->path() + QStringLiteral("/picture.png"));
      d->bbPicOpen->click();
      expect(d->Edit10->text() == QStringLiteral("picture.png"), "the picture is chosen");
      answered = true;
      d->CancelButton->click();
    });
    A("mmFrame")->trigger();
  } else if (dialog == QStringLiteral("legend")) {
    WhenDialog<TLegendDialog>([&](TLegendDialog* d) {
      d->TitleEditor->SetText("changed\n\nlines");
      for (const char* f : {"edLineSpacing", "edRshift", "edDshift", "edMargin"}) Type(d, f, "4.5");
      Next(d->cbBorderStyle);
      answered = true;
      d->CancelButton->click();
    });
    // The legend dialog is opened through its own action; the arrow dialog below is shown directly
    // for arrow 1.
    A("Legend1")->trigger();
  } else if (dialog == QStringLiteral("arrow")) {
    WhenDialog<TArrowProperties>([&](TArrowProperties* d) {
      for (const char* f : {"edXstart", "edYstart", "edXdestn", "edYdestn", "edWidth", "edHeadLength"})
        Type(d, f, "0.25");
      Type(d, "edHeadAngle", "30");
      Next(d->cbStyle);
      for (QCheckBox* box : {d->chkPaintHead, d->chkBothHead}) Toggle(box);
      answered = true;
      d->CancelButton->click();
    });
    w_->ShowArrowDialog(1);
  } else if (dialog == QStringLiteral("data series")) {
    EditRowInList(1);
    WhenDialog<TDataSeriesDialog>([&](TDataSeriesDialog* d) {
      for (QComboBox* c : {d->cbXb, d->cbYl, d->cbErrBarXlow, d->cbErrBarYhigh, d->cbDataLabels, d->cbLineStyle,
                           d->cbMarkStyle})
        Next(c);
      Type(d, "edReadStart", "3");
      // The read end is an editable combo box, so its edit text is set instead of its index.
      d->cbReadEnd->setEditText(QStringLiteral("7"));
      d->seSkip->setValue(2);
      for (QCheckBox* box : {d->chkXconvert, d->chkYconvert, d->chkSpline, d->chkPaintBelow, d->chk3D}) Toggle(box);
      Type(d, "edXconverter", "x * 2");
      Type(d, "edYconverter", "y + 1");
      Type(d, "edLineWidth", "1.5");
      Type(d, "edMarkSize", "4");
      d->seLabelSize->setValue(12);
      // Colours are taken into the series as soon as they are chosen.
      ChooseInColorDialog(0x123456);
      d->Button1->click();
      ChooseInColorDialog(0x654321);
      d->Button2->click();
      // The colour is already in the model before Cancel, so the final comparison checks that
      // Cancel puts the old colour back.
      expect(w_->Model().LineColor[1] == 0x123456, "the line colour is shown at once");
      answered = true;
      d->CancelButton->click();
    });
    A("mmData")->trigger();
  } else if (dialog == QStringLiteral("contour data series")) {
    EditRowInList(1);
    WhenDialog<TDataSeriesDialogForContour>([&](TDataSeriesDialogForContour* d) {
      for (QComboBox* c : {d->cbXb, d->cbYl, d->cbZ, d->cbLineStyle}) Next(c);
      for (QCheckBox* box : {d->chkXconvert, d->chkYconvert, d->chkLog}) Toggle(box);
      d->chkZconvert->setChecked(true);
      Type(d, "edZconverter", "z * 2");
      // setText does not emit editingFinished, so it is emitted here to make the dialog act on the
      // converter as if typing had ended.
      Q_EMIT d->edZconverter->editingFinished();
      for (const char* f : {"edMax", "edMin", "edLineWidth"}) Type(d, f, "2.5");
      d->seDivision->setValue(d->seDivision->value() + 1);
      ChooseInColorDialog(0x123456);
      d->Button1->click();
      ChooseInColorDialog(0x654321);
      d->Button2->click();
      answered = true;
      d->CancelButton->click();
    });
    A("mmData")->trigger();
  } else if (dialog == QStringLiteral("series list")) {
    WhenDialog<TDSlist>([&](TDSlist* list) {
      // Row 1 counts from zero here, so it is the second of the sample's two series; the count of
      // 2 afterwards shows that nothing was removed.
      list->ListBox->setCurrentRow(1);
      // Removal answered No keeps the series.
      WhenModal([](QWidget* box) { Press(QStringLiteral("No"))(box); }, list);
      list->btnRemove->click();
      expect(list->ListBox->count() == 2, "No keeps the series");
      answered = true;
      // Closed without OK, as the list's cancel.
      list->reject();
    });
    A("mmData")->trigger();
  } else if (dialog == QStringLiteral("curve") || dialog == QStringLiteral("fitted curve")) {
    const bool fitted = dialog == QStringLiteral("fitted curve");
    // The fitted curve is the sample's second series; the drawn curve is the third one added
    // above.
    EditRowInList(fitted ? 2 : 3);
    WhenDialog<TCurveDialog>([&, fitted](TCurveDialog* d) {
      d->cbExpression->setEditText(QStringLiteral("a * x^2 + b"));
      d->edReplace->setText(QStringLiteral("2"));
      d->edName->setText(QStringLiteral("renamed"));
      d->StringGrid->item(0, 1)->setText(QStringLiteral("9"));
      for (QLineEdit* e : {d->edFrom, d->edTo, d->edWidth}) e->setText(QStringLiteral("3"));
      if (!fitted) d->edDivision->setText(QStringLiteral("77"));
      Next(d->cbBorderStyle);
      Toggle(d->chkPaint);
      Toggle(d->chkYr);
      // The fixed boxes of a fit act at once.
      if (fitted)
        for (int k = 1; k <= 3; ++k) d->chkFixed[k]->click();
      answered = true;
      // A fit's cancel button shows its points ("View"): its close box cancels.
      if (fitted) d->reject();
      else d->CancelButton->click();
    });
    A("mmData")->trigger();
  } else if (dialog == QStringLiteral("common parameters")) {
    WhenDialog<TGlobalVariablesDialog>([&](TGlobalVariablesDialog* d) {
      // Rows 1 and 2 get a name and a value each; "abc" in row 1 is the value that OK must refuse.
      d->Table->item(1, 0)->setText(QStringLiteral("g"));
      d->Table->item(1, 1)->setText(QStringLiteral("abc"));
      d->Table->item(2, 0)->setText(QStringLiteral("k"));
      d->Table->item(2, 1)->setText(QStringLiteral("2"));
      // The value that is not a number is refused; then Cancel.
      CloseNextMessage(d);
      d->OK->click();
      expect(d->isVisible(), "the refused value keeps the dialog open");
      answered = true;
      d->CancelButton->click();
    });
    A("mmSetGlobalParameters")->trigger();
  } else if (dialog == QStringLiteral("integral")) {
    // "Please select ..." first, then the list picks the series.
    WhenModal([](QWidget* w) { w->close(); });
    EditRowInList(1);
    WhenDialog<TIntegralDialog>([&](TIntegralDialog* d) {
      for (QLineEdit* e : {d->edLB, d->edUB}) e->setText(QStringLiteral("2"));
      Toggle(d->chkPaint);
      answered = true;
      // Closed without a calculation.
      d->reject();
    });
    A("mmIntegral")->trigger();
  }
  // A check collected while a dialog was open is reported only here, after the dialog has closed.
  QVERIFY(answered);
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
  // Waits up to three seconds until no modal widget is left, so the text is taken only after every
  // dialog has gone.
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 3000);
  const QString after = Saved();
  // The first line that differs says what Cancel left behind.
  const QStringList was = before.split(QLatin1Char('\n')), is = after.split(QLatin1Char('\n'));
  // Lines are compared only up to the shorter text's length; the QCOMPARE of the whole texts that
  // follows catches a difference in the number of lines.
  for (int k = 0; k < std::min(was.size(), is.size()); ++k)
    QVERIFY2(was[k] == is[k], qPrintable(QStringLiteral("line %1: '%2' became '%3'").arg(k + 1).arg(was[k], is[k])));
  QCOMPARE(after, before);
}

// Qt Test's entry point: it runs every private slot, each data row of the test, between init and
// cleanup.
QTEST_MAIN(CancelKeepsFigureTest)
#include "CancelKeepsFigureTest.moc"
