// The curve dialog in its three modes and the common parameters dialog,
// through their real widgets.
#include "maths/CurveDialogMessages.h"
#include "tests/ui/CurveFixture.h"
#include "ui/GlobalVariablesDialog.h"

// Each test slot gets a fresh figure model from InitCurves, with every axis 0..10 except the left
// one, which runs -5..5, and an empty log of scripted questions in ui.
class CurveDialogTest : public QObject, protected CurveFixture {
  Q_OBJECT
 private slots:
  // Qt Test calls init before every test slot and cleanup after it, so no slot sees the model,
  // files or queued answers of another.
  void init() { InitCurves(); }
  void cleanup() { Cleanup(); }

  void YInTheFormulaMakesItXOfY();
  void LeavingTheFormulaFixesAnUnusedParameter();
  void ParametersOfANewFitAreFreeOnceNamed();
  void LinearModeRefusesTypingAndFits();
  void FitWhoseTargetWasRemovedTakesANewOne();
  void NonlinearFitReplacesTheInitialValues();
  void CopyButtonDisabledAtTwentySeries();
  void CopyAndPasteCarryTheCurve();
  void NewCurveWithoutFormulaIsGivenUp();
  void RefusedFitOfANewCurveIsGivenUp();
  void EnterRegistersTheFormula();
  void CommonValueCannotBeChangedInTheGrid();
  void TextThatDoesNotConvertKeepsTheDialogOpen();
  void MovingInTheListAsksAboutAnEditedFormula();
  void CommonValueThatDoesNotConvertKeepsTheDialogOpen();
};

void CurveDialogTest::YInTheFormulaMakesItXOfY() {
  // Mode 0 with an empty definition: NewCurve gives the curve no target (ObjDataSeries 0) and
  // makes it DS, the series the dialog opens.
  const int ds = NewCurve(m, 0, "");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  QCOMPARE(d.Panel5->text(), QStringLiteral(" y ="));
  QCOMPARE(d.edFrom->text(), QStringLiteral("0"));
  QCOMPARE(d.edTo->text(), QStringLiteral("10"));
  // keyClicks appends to the empty edit text, so the formula is exactly 0.5*y^2, and the y in it
  // switches the label to x =.
  QTest::keyClicks(d.cbExpression, QStringLiteral("0.5*y^2"));
  QCOMPARE(d.Panel5->text(), QStringLiteral(" x ="));
  // The range is now that of the vertical axis.
  QCOMPARE(d.edFrom->text(), QStringLiteral("-5"));
  QCOMPARE(d.edTo->text(), QStringLiteral("5"));
  QTest::mouseClick(d.OK, Qt::LeftButton);
  QCOMPARE(d.result(), int(QDialog::Accepted));
  // The stored definition starts with the label and the formula, then an empty replacement between
  // < > and an empty name after ?; rfind at 0 tests only that the string starts so.
  QVERIFY(m.DataSeries[ds].rfind(" x = 0.5*y^2  <>  ?", 0) == 0);
  QCOMPARE(m.NumData[ds], 51);
  // Point 1 is the first of the 51 points over -5..5: y = -5 gives x = 0.5*25 = 12.5.
  QCOMPARE(m.GY[ds][1], -5.0);
  QCOMPARE(m.GX[ds][1], 12.5);
  QCOMPARE(m.MarkStyle[ds], 0);
}

void CurveDialogTest::LeavingTheFormulaFixesAnUnusedParameter() {
  // The three points lie on y = 2x + 1, and NewCurve in mode 2 makes series 1 the curve's target.
  DataSeries(m, {{0, 1}, {1, 3}, {2, 5}});
  const int ds = NewCurve(m, 2, " y = a*x+b  <>  ?");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  d.show();
  // Focus only moves inside an active window, so the test waits for it before moving the focus out
  // of the formula.
  QVERIFY(QTest::qWaitForWindowActive(&d));
  QVERIFY(!d.chkFixed[1]->isChecked());
  QVERIFY(!d.chkFixed[2]->isChecked());
  // Parameters without a name are fixed from the start.
  for (int k = 3; k <= 7; ++k) QVERIFY(d.chkFixed[k]->isChecked());
  QCOMPARE(d.lblDivision->text(), QStringLiteral("Iteration"));
  QCOMPARE(d.edDivision->text(), QStringLiteral("1000"));

  d.cbExpression->setFocus();
  d.cbExpression->lineEdit()->selectAll();
  // With the text selected, the typed a*x replaces the whole formula; b is now unused, but its box
  // stays clear while the formula still has the focus.
  QTest::keyClicks(d.cbExpression, QStringLiteral("a*x"));
  QVERIFY(!d.chkFixed[2]->isChecked());
  d.edName->setFocus();
  // QTRY_VERIFY polls because the fixing happens only once the formula loses the focus; Pfix in
  // the model follows the box, while a, still used, stays free.
  QTRY_VERIFY(d.chkFixed[2]->isChecked());
  QVERIFY(m.Pfix[ds][2]);
  QVERIFY(!d.chkFixed[1]->isChecked());
  QVERIFY(!m.Pfix[ds][1]);
}

void CurveDialogTest::ParametersOfANewFitAreFreeOnceNamed() {
  DataSeries(m, {{0, 1}, {1, 3}, {2, 5}});
  const int ds = NewCurve(m, 2, "");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  d.show();
  QVERIFY(QTest::qWaitForWindowActive(&d));
  // Without a formula no parameter has a name: all are fixed.
  for (int k = 1; k <= 7; ++k) QVERIFY(d.chkFixed[k]->isChecked());
  // The user fixes the third parameter by hand before it has a name.
  d.chkFixed[3]->click();
  // The first click clears the box and the second checks it again, so parameter 3 ends fixed by
  // the user's own hand.
  d.chkFixed[3]->click();
  d.cbExpression->setFocus();
  // Naming a, b and c frees a and b, but c keeps the fix set by hand, as the checks below show.
  QTest::keyClicks(d.cbExpression, QStringLiteral("a*x+b+c"));
  d.edName->setFocus();
  QTRY_VERIFY(!d.chkFixed[1]->isChecked());
  QVERIFY(!d.chkFixed[2]->isChecked());
  QVERIFY(!m.Pfix[ds][1] && !m.Pfix[ds][2]);
  QVERIFY(d.chkFixed[3]->isChecked());
  QVERIFY(m.Pfix[ds][3]);
  for (int k = 4; k <= 7; ++k) QVERIFY(d.chkFixed[k]->isChecked());
}

void CurveDialogTest::LinearModeRefusesTypingAndFits() {
  DataSeries(m, {{1, 3}, {2, 5}, {3, 7}});
  const int ds = NewCurve(m, 1, "");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  // Linear mode offers six set forms and starts at a * x + b; the title names target series 1 and
  // its file.
  QCOMPARE(d.cbExpression->count(), 6);
  QCOMPARE(d.cbExpression->currentText(), QStringLiteral("a * x + b"));
  QCOMPARE(d.windowTitle(), QStringLiteral("Target data series is 1 - [points.txt]."));
  QVERIFY(!d.edDivision->isVisibleTo(&d));
  // This mode has no division box, and the grid hides row 3, a fourth parameter.
  QVERIFY(d.StringGrid->isRowHidden(3));
  QCOMPARE(d.OK->text(), QStringLiteral("&Execute"));

  // A key in the formula box is refused with a message, and the text is left as it was.
  QTest::keyClick(d.cbExpression, Qt::Key_A);
  QVERIFY(Told(ui, "You cannot edit linear equations."));
  QCOMPARE(d.cbExpression->currentText(), QStringLiteral("a * x + b"));

  // Execute fits the points on y = 2x + 1: a = 2, b = 1 and R = 1, since all three points lie on
  // the line; the definition is stored without a y = label, and the curve gets 100 points.
  QTest::mouseClick(d.OK, Qt::LeftButton);
  QCOMPARE(m.DataSeries[ds], std::string("a * x + b"));
  QCOMPARE(m.p[ds][1], 2.0);
  QCOMPARE(m.p[ds][2], 1.0);
  QCOMPARE(Cell(d.StringGrid, 2, 0), QStringLiteral("R ="));
  QCOMPARE(Cell(d.StringGrid, 2, 1).toDouble(), 1.0);
  QCOMPARE(m.NumData[ds], 100);
  // The dialog stays open for another form; its cancel button now closes with OK.
  QCOMPARE(d.result(), 0);
  QCOMPARE(d.CancelButton->text(), QStringLiteral("&O K"));
  QTest::mouseClick(d.CancelButton, Qt::LeftButton);
  QCOMPARE(d.result(), int(QDialog::Accepted));
}

void CurveDialogTest::FitWhoseTargetWasRemovedTakesANewOne() {
  DataSeries(m, {{1, 1}, {2, 2}});
  m.NumDataSeries = 3;
  m.DataSeries[2] = WritePoints(dir, QStringLiteral("other.txt"), {{1, 0}, {2, 1}}).toStdString();
  m.Xb[2] = 1;
  m.Yl[2] = 2;
  // Series 3 on the top and right axes; the top one runs to 100, so only its
  // range holds all of the points.
  m.DataSeries[3] = WritePoints(dir, QStringLiteral("top.txt"), {{10, 21}, {20, 41}, {30, 61}}).toStdString();
  m.Xb[3] = 0;
  m.Xt[3] = 1;
  m.Yl[3] = 0;
  m.Yr[3] = 2;
  m.Gmax[AxisXt] = 100;
  ScriptedQuestions quiet;
  LoadDataSeries(m, quiet, msg);
  NewCurve(m, 1, "");
  QCOMPARE(m.ObjDataSeries[4], 1);
  // Removing series 1 moves the curve from slot 4 to slot 3 and leaves it with no target (0), as
  // the checks below confirm.
  RemoveDataSeries(m, 1);
  const int ds = 3;
  m.DS = ds;
  QCOMPARE(m.ObjDataSeries[ds], 0);

  TCurveDialog d(m, ui, "");
  d.FormShow();
  d.show();
  QVERIFY(QTest::qWaitForWindowActive(&d));
  QVERIFY(d.cbTarget->isVisible());
  // The choice lists the two stored series left, numbered 1 and 2, with none chosen.
  QCOMPARE(d.cbTarget->count(), 2);
  QCOMPARE(d.cbTarget->itemText(0), QStringLiteral("1 - other"));
  QCOMPARE(d.cbTarget->itemText(1), QStringLiteral("2 - top"));
  QCOMPARE(d.cbTarget->currentIndex(), -1);
  QVERIFY(d.chkXb->isEnabled());
  // Without a target nothing is fitted, and the user is told.
  QTest::mouseClick(d.OK, Qt::LeftButton);
  QVERIFY(Told(ui, FitTargetMissingMessage(0)));
  QCOMPARE(m.p[ds][1], 0.0);

  d.cbTarget->setFocus();
  QTest::keyClick(d.cbTarget, Qt::Key_Down);
  // From no choice, two Down keys land on the second entry, and the target is set at once in the
  // model and the title.
  QTest::keyClick(d.cbTarget, Qt::Key_Down);
  QCOMPARE(d.cbTarget->currentText(), QStringLiteral("2 - top"));
  QCOMPARE(m.ObjDataSeries[ds], 2);
  QCOMPARE(d.windowTitle(), QStringLiteral("Target data series is 2 - [top.txt]."));
  // The curve follows its target's axes and its range.
  QVERIFY(d.chkXt->isChecked() && d.chkYr->isChecked());
  for (QCheckBox* c : {d.chkXb, d.chkXt, d.chkYl, d.chkYr}) QVERIFY(!c->isEnabled());
  QCOMPARE(d.edFrom->text(), QStringLiteral("0"));
  QCOMPARE(d.edTo->text(), QStringLiteral("100"));

  QTest::mouseClick(d.OK, Qt::LeftButton);
  // The fit of (10,21), (20,41) and (30,61) gives a = 2, b = 1; Xb and Yl are 0 because the curve
  // now uses the top and right axes.
  QCOMPARE(m.p[ds][1], 2.0);
  QCOMPARE(m.p[ds][2], 1.0);
  QCOMPARE(m.Xb[ds], 0);
  QCOMPARE(m.Yl[ds], 0);
  // The points span the top axis's 0..100, so point 100, the last, lies at x = 100.
  QCOMPARE(m.GX[ds][100], 100.0);

  // A drawn curve has no target to choose.
  NewCurve(m, 0, "");
  // A drawn curve (mode 0) hides the target choice and leaves the axis boxes free.
  TCurveDialog drawn(m, ui, "");
  drawn.FormShow();
  QVERIFY(!drawn.cbTarget->isVisibleTo(&drawn));
  QVERIFY(drawn.chkXt->isEnabled());
}

void CurveDialogTest::NonlinearFitReplacesTheInitialValues() {
  std::vector<std::pair<double, double>> points;
  // The 21 points lie on y = 2*exp(-0.5x) for x = 0, 0.5, ..., 10, so the fit should find a = 2
  // and b = 0.5 from the initial values 1 and 1.
  for (int k = 0; k <= 20; ++k) points.emplace_back(k * 0.5, 2 * std::exp(-0.5 * k * 0.5));
  DataSeries(m, points);
  const int ds = NewCurve(m, 2, " y = a*exp(-b*x)  <>  ?decay");
  m.p[ds][1] = 1;
  m.p[ds][2] = 1;
  TCurveDialog d(m, ui, "");
  d.FormShow();
  QCOMPARE(d.edName->text(), QStringLiteral("decay"));
  // Before a fit, the second button reads View; after the fit it reads O K.
  QCOMPARE(d.CancelButton->text(), QStringLiteral("&View"));
  // The queued answers are taken in the order the dialog asks its questions.
  ui.QueueAnswer(Answer::No);   // copy the report
  ui.QueueAnswer(Answer::Yes);  // replace the initial values
  QTest::mouseClick(d.OK, Qt::LeftButton);
  // Rows 0 and 1 of the grid show the fitted a and b in column 1.
  QCOMPARE(Cell(d.StringGrid, 0, 1).toDouble(), 2.0);
  QCOMPARE(Cell(d.StringGrid, 1, 1).toDouble(), 0.5);
  QVERIFY(std::fabs(m.p[ds][1] - 2) < 1e-6);
  QVERIFY(std::fabs(m.p[ds][2] - 0.5) < 1e-6);
  QCOMPARE(m.NumData[ds], 100);
  // The first curve point lies at x = 0 of the 0..10 range, where y = a = 2.
  QVERIFY(std::fabs(m.GY[ds][1] - 2) < 1e-5);
  QCOMPARE(d.CancelButton->text(), QStringLiteral("&O K"));
}

void CurveDialogTest::CopyButtonDisabledAtTwentySeries() {
  // The loop and the extra curve fill the model to 20 series, where copying is turned off.
  for (int k = 1; k < NDS; ++k) NewCurve(m, 0, " y = x  <>  ?");
  NewCurve(m, 0, " y = 2*x  <>  ?");
  QCOMPARE(int(m.NumDataSeries), 20);
  TCurveDialog full(m, ui, "");
  full.FormShow();
  QVERIFY(!full.CopyButton->isEnabled());
}

void CurveDialogTest::CopyAndPasteCarryTheCurve() {
  // The text between < > becomes the replacement box's text and the text after ? the name, both of
  // which the paste must carry over.
  const int first = NewCurve(m, 0, " y = a*#  <x-1>  ?shifted");
  m.p[first][1] = 3;
  m.CXmin[first] = "1";
  m.CXmax[first] = "4";
  m.Line_Width[first] = 0.7;
  m.LineStyle[first] = 2;
  {
    // This dialog is destroyed at the end of the block; the copy lives on in the model, flagged by
    // IsCurvePastingReady.
    TCurveDialog d(m, ui, "");
    d.FormShow();
    QCOMPARE(d.CopyButton->text(), QStringLiteral("Co&py"));
    QTest::mouseClick(d.CopyButton, Qt::LeftButton);
    QVERIFY(m.IsCurvePastingReady);
    QVERIFY(Told(ui, "The curve has been copied."));
    QCOMPARE(d.CopyButton->text(), QStringLiteral("&Paste"));
    d.reject();
  }
  // Pasting into this second curve overwrites its own formula, range, width and style with those
  // of the first.
  NewCurve(m, 0, " y = x  <>  ?");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  QCOMPARE(d.CopyButton->text(), QStringLiteral("&Paste"));
  QTest::mouseClick(d.CopyButton, Qt::LeftButton);
  // Pasting clears the flag, so the button goes back to Copy.
  QVERIFY(!m.IsCurvePastingReady);
  QCOMPARE(d.CopyButton->text(), QStringLiteral("Co&py"));
  QCOMPARE(d.cbExpression->currentText(), QStringLiteral("a*#"));
  QCOMPARE(d.edReplace->text(), QStringLiteral("x-1"));
  QCOMPARE(d.edName->text(), QStringLiteral("shifted"));
  QCOMPARE(Cell(d.StringGrid, 0, 1), QStringLiteral("3"));
  QCOMPARE(d.edFrom->text(), QStringLiteral("1"));
  QCOMPARE(d.edTo->text(), QStringLiteral("4"));
  QCOMPARE(d.edWidth->text(), QStringLiteral("0.7"));
  QCOMPARE(d.cbBorderStyle->currentIndex(), 2);
}

void CurveDialogTest::NewCurveWithoutFormulaIsGivenUp() {
  DataSeries(m, {{0, 0}, {1, 1}});
  NewCurve(m, 0, "");
  QCOMPARE(int(m.NumDataSeries), 2);
  TCurveDialog d(m, ui, "");
  d.FormShow();
  // A new curve left with no formula is removed on Cancel, taking the count from 2 back to 1.
  d.cbExpression->setEditText(QString());
  QTest::mouseClick(d.CancelButton, Qt::LeftButton);
  QCOMPARE(d.result(), int(QDialog::Rejected));
  QCOMPARE(int(m.NumDataSeries), 1);
}

void CurveDialogTest::RefusedFitOfANewCurveIsGivenUp() {
  DataSeries(m, {{0, 1}, {1, 2}});
  const int ds = NewCurve(m, 1, "");
  m.ReadEnd[ds] = 2;  // a * ln(x) + b, which x = 0 refuses
  TCurveDialog d(m, ui, "");
  d.FormShow();
  QCOMPARE(d.cbExpression->currentText(), QStringLiteral("a * ln(x) + b"));
  // The refused fit tells the user Msg[8]; a Cancel after it removes the new curve.
  QTest::mouseClick(d.OK, Qt::LeftButton);
  QVERIFY(Told(ui, d.Msg[8]));
  QTest::mouseClick(d.CancelButton, Qt::LeftButton);
  QCOMPARE(d.result(), int(QDialog::Rejected));
  QCOMPARE(int(m.NumDataSeries), 1);
}

void CurveDialogTest::EnterRegistersTheFormula() {
  const QString ini = dir + QStringLiteral("/q.ini");
  QFile f(ini);
  QVERIFY(f.open(QIODevice::WriteOnly));
  // A formula list file with two entries, which the dialog is given as its third argument.
  f.write("[Expressions]\n0=a * x + b\n1=b*x^2  <>  ?\n");
  f.close();
  NewCurve(m, 0, "");
  TCurveDialog d(m, ui, ini.toStdString());
  d.FormShow();
  QTest::keyClicks(d.cbExpression, QStringLiteral("c*sin(x)"));
  // Yes answers the question that Enter asks before it registers the typed formula.
  ui.QueueAnswer(Answer::Yes);
  QTest::keyClick(d.cbExpression, Qt::Key_Return);
  QCOMPARE(d.result(), 0);  // Enter registers; the dialog stays
  // The formula goes in as item 1 with an empty replacement and name, and the edit keeps the bare
  // formula.
  QCOMPARE(d.cbExpression->itemText(1), QStringLiteral("c*sin(x)  <>  ?"));
  QCOMPARE(d.cbExpression->currentText(), QStringLiteral("c*sin(x)"));
  // The file keeps the registered formula after the one being edited.
  QVERIFY(ReadText(ini).contains(QStringLiteral("=c*sin(x)  <>  ?\n")));
}

void CurveDialogTest::CommonValueCannotBeChangedInTheGrid() {
  // Common parameter 3 is named k with 2.5, so the k of the formula takes that value.
  m.gvName[3] = "k";
  m.gvValue[3] = 2.5;
  NewCurve(m, 0, " y = k*x + c  <>  ?");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  QCOMPARE(Cell(d.StringGrid, 0, 0), QStringLiteral("k ="));
  QCOMPARE(Cell(d.StringGrid, 0, 1), QStringLiteral("2.5"));
  // Changing the cell puts 2.5 back and tells the user; c, not common, takes the 7.
  d.StringGrid->item(0, 1)->setText(QStringLiteral("7"));
  QCOMPARE(Cell(d.StringGrid, 0, 1), QStringLiteral("2.5"));
  QVERIFY(Told(ui, "You cannot change the value of a common parameter here."));
  // The other parameter is the curve's own.
  d.StringGrid->item(1, 1)->setText(QStringLiteral("7"));
  QCOMPARE(Cell(d.StringGrid, 1, 1), QStringLiteral("7"));
}

void CurveDialogTest::TextThatDoesNotConvertKeepsTheDialogOpen() {
  const int ds = NewCurve(m, 0, " y = a*x  <>  ?");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  // A width that does not convert: OK tells one message, the dialog stays open, and the stored
  // definition is untouched.
  d.edWidth->setText(QStringLiteral("thick"));
  QTest::mouseClick(d.OK, Qt::LeftButton);
  QCOMPARE(d.result(), 0);
  QCOMPARE(ui.Count("tell"), 1);
  QCOMPARE(m.DataSeries[ds], std::string(" y = a*x  <>  ?"));
}

void CurveDialogTest::MovingInTheListAsksAboutAnEditedFormula() {
  NewCurve(m, 0, " y = a*x  <>  ?");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  QCOMPARE(d.cbExpression->itemText(1), QStringLiteral("a * x + b"));
  // keyClicks appends to the shown a*x, which gives a*x+c and marks the formula as edited.
  QTest::keyClicks(d.cbExpression, QStringLiteral("+c"));
  QVERIFY(d.EqModified);
  // Cancel keeps the edited formula where it is.
  ui.QueueAnswer(Answer::Cancel);
  QTest::keyClick(d.cbExpression, Qt::Key_Down);
  QCOMPARE(d.cbExpression->currentText(), QStringLiteral("a*x+c"));
  QCOMPARE(ui.Count("ask"), 1);
  // Yes copies it, then the next formula of the list is taken.
  ui.QueueAnswer(Answer::Yes);
  QTest::keyClick(d.cbExpression, Qt::Key_Down);
  QCOMPARE(ui.Clipboard(), std::string("a*x+c"));
  QCOMPARE(d.cbExpression->currentText(), QStringLiteral("a * x + b"));
  QVERIFY(!d.EqModified);
  // Unchanged, moving asks nothing.
  QTest::keyClick(d.cbExpression, Qt::Key_Up);
  // Still two questions: one answered Cancel, one answered Yes.
  QCOMPARE(ui.Count("ask"), 2);
}

void CurveDialogTest::CommonValueThatDoesNotConvertKeepsTheDialogOpen() {
  TGlobalVariablesDialog d(m, ui);
  d.FormShow();
  // The name in row 1 is padded with spaces, and row 2's value does not convert, so OK refuses the
  // whole table.
  d.Table->item(1, 0)->setText(QStringLiteral(" k "));
  d.Table->item(1, 1)->setText(QStringLiteral("2.5"));
  d.Table->item(2, 0)->setText(QStringLiteral("K"));
  d.Table->item(2, 1)->setText(QStringLiteral("lots"));
  QTest::mouseClick(d.OK, Qt::LeftButton);
  QCOMPARE(d.result(), 0);
  QCOMPARE(ui.Count("tell"), 1);
  // Nothing is taken over, not even the rows before the bad one.
  QCOMPARE(m.gvName[1], std::string());
  QCOMPARE(m.gvName[2], std::string());
}

// QTEST_MAIN builds the application and runs each private slot in turn, each between init and
// cleanup.
QTEST_MAIN(CurveDialogTest)
#include "CurveDialogTest.moc"
