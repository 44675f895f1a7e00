// The curve dialog in its three modes, the integral, the value look-up and
// the common parameters, through their real widgets and the main window's
// commands.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QLabel>
#include <QTableWidget>
#include <QTextStream>
#include <cmath>

#include "maths/CurvePoints.h"
#include "model/DataFileReader.h"
#include "model/MessageTable.h"
#include "model/SeriesSlots.h"
#include "model/UserQuestions.h"
#include "tests/ui/WindowFixture.h"
#include "ui/CurveDialog.h"
#include "ui/DSlist.h"
#include "ui/GlobalVariablesDialog.h"
#include "ui/IntegralDialog.h"

namespace {

QString WritePoints(const QString& dir, const QString& name, const std::vector<std::pair<double, double>>& points) {
  const QString path = dir + QLatin1Char('/') + name;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return QString();
  QTextStream out(&f);
  out.setRealNumberPrecision(17);
  for (const auto& [x, y] : points) out << x << "  " << y << "\n";
  return path;
}

QString Cell(const QTableWidget* grid, int row, int column) { return grid->item(row, column)->text().trimmed(); }

// Runs `act` on the next modal dialog of type T (the series list that leads
// to it is left to run).
template <typename T>
void WhenDialog(std::function<void(T*)> act, int timeoutMs = 5000) {
  auto* t = new QTimer;
  auto waited = std::make_shared<int>(0);
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [t, act, waited, timeoutMs] {
    *waited += 10;
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    if ((d != nullptr && d->isVisible()) || *waited > timeoutMs) {
      t->stop();
      t->deleteLater();
      if (d != nullptr) act(d);
    }
  });
  t->start();
}

bool Told(const ScriptedQuestions& ui, const std::string& text) {
  for (const auto& r : ui.Log())
    if (r.kind == "tell" && r.text == text) return true;
  return false;
}

}  // namespace

class CurveDialogTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init();
  void cleanup() { Cleanup(); }

  void YInTheFormulaMakesItXOfY();
  void LeavingTheFormulaFixesAnUnusedParameter();
  void ParametersOfANewFitAreFreeOnceNamed();
  void LinearModeRefusesTypingAndFits();
  void NonlinearFitReplacesTheInitialValues();
  void CopyButtonDisabledAtTwentySeries();
  void CopyAndPasteCarryTheCurve();
  void NewCurveWithoutFormulaIsGivenUp();
  void EnterRegistersTheFormula();
  void CommonValueCannotBeChangedInTheGrid();
  void TextThatDoesNotConvertKeepsTheDialogOpen();
  void MovingInTheListAsksAboutAnEditedFormula();
  void CommonValueThatDoesNotConvertKeepsTheDialogOpen();

  void HistorySurvivesARestart();
  void LinearFitPicksItsTargetInTheList();
  void IntegralPaintsItsRegion();
  void ContourIntegralOverARectangle();
  void LookUpAddsLegendAndTwoArrows();
  void MissingDataFileKeepsTheSeriesDialog();
  void CommonParameterDrivesACurve();

 private:
  // Series 1 on a data file of `points`.
  void DataSeries(FigureModel& fm, const std::vector<std::pair<double, double>>& points);
  // A curve slot after the stored series with `definition`; it becomes DS.
  int NewCurve(FigureModel& fm, int mode, const std::string& definition);
  FigureModel m;
  ScriptedQuestions ui;
  MessageTable msg;
  QString dir;
};

void CurveDialogTest::init() {
  Init();
  m = FigureModel();
  ui = ScriptedQuestions();
  m.SetInitialParameters();
  m.AppPath = home_->path().toStdString() + "/";
  dir = home_->path();
  for (int axis = 1; axis <= 4; ++axis) {
    m.Gmin[axis] = 0;
    m.Gmax[axis] = 10;
  }
  m.Gmin[AxisYl] = -5;
  m.Gmax[AxisYl] = 5;
}

void CurveDialogTest::DataSeries(FigureModel& fm, const std::vector<std::pair<double, double>>& points) {
  fm.NumDataSeries = static_cast<std::int8_t>(std::max<int>(fm.NumDataSeries, 1));
  fm.DataSeries[1] = WritePoints(dir, QStringLiteral("points.txt"), points).toStdString();
  fm.Xb[1] = 1;
  fm.Yl[1] = 2;
  ScriptedQuestions quiet;
  LoadDataSeries(fm, quiet, msg);
}

int CurveDialogTest::NewCurve(FigureModel& fm, int mode, const std::string& definition) {
  const int ds = fm.StoredSeriesCount() + 1;
  fm.NumDataSeries = static_cast<std::int8_t>(fm.NumDataSeries + 1);
  ResetSeriesSlot(fm, ds);
  fm.CurveMode[ds] = mode;
  fm.DataSeries[ds] = definition;
  fm.ObjDataSeries[ds] = mode != 0 ? 1 : 0;
  fm.DS = static_cast<std::int8_t>(ds);
  return ds;
}

void CurveDialogTest::YInTheFormulaMakesItXOfY() {
  const int ds = NewCurve(m, 0, "");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  QCOMPARE(d.Panel5->text(), QStringLiteral(" y ="));
  QCOMPARE(d.edFrom->text(), QStringLiteral("0"));
  QCOMPARE(d.edTo->text(), QStringLiteral("10"));
  QTest::keyClicks(d.cbExpression, QStringLiteral("0.5*y^2"));
  QCOMPARE(d.Panel5->text(), QStringLiteral(" x ="));
  // The range is now that of the vertical axis.
  QCOMPARE(d.edFrom->text(), QStringLiteral("-5"));
  QCOMPARE(d.edTo->text(), QStringLiteral("5"));
  QTest::mouseClick(d.OK, Qt::LeftButton);
  QCOMPARE(d.result(), int(QDialog::Accepted));
  QVERIFY(m.DataSeries[ds].rfind(" x = 0.5*y^2  <>  ?", 0) == 0);
  QCOMPARE(m.NumData[ds], 51);
  QCOMPARE(m.GY[ds][1], -5.0);
  QCOMPARE(m.GX[ds][1], 12.5);
  QCOMPARE(m.MarkStyle[ds], 0);
}

void CurveDialogTest::LeavingTheFormulaFixesAnUnusedParameter() {
  DataSeries(m, {{0, 1}, {1, 3}, {2, 5}});
  const int ds = NewCurve(m, 2, " y = a*x+b  <>  ?");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  d.show();
  QVERIFY(QTest::qWaitForWindowActive(&d));
  QVERIFY(!d.chkFixed[1]->isChecked());
  QVERIFY(!d.chkFixed[2]->isChecked());
  // Parameters without a name are fixed from the start.
  for (int k = 3; k <= 7; ++k) QVERIFY(d.chkFixed[k]->isChecked());
  QCOMPARE(d.lblDivision->text(), QStringLiteral("Iteration"));
  QCOMPARE(d.edDivision->text(), QStringLiteral("1000"));

  d.cbExpression->setFocus();
  d.cbExpression->lineEdit()->selectAll();
  QTest::keyClicks(d.cbExpression, QStringLiteral("a*x"));
  QVERIFY(!d.chkFixed[2]->isChecked());
  d.edName->setFocus();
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
  d.chkFixed[3]->click();
  d.cbExpression->setFocus();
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
  QCOMPARE(d.cbExpression->count(), 6);
  QCOMPARE(d.cbExpression->currentText(), QStringLiteral("a * x + b"));
  QCOMPARE(d.windowTitle(), QStringLiteral("Target data series is 1 - [points.txt]."));
  QVERIFY(!d.edDivision->isVisibleTo(&d));
  QVERIFY(d.StringGrid->isRowHidden(3));
  QCOMPARE(d.OK->text(), QStringLiteral("&Execute"));

  QTest::keyClick(d.cbExpression, Qt::Key_A);
  QVERIFY(Told(ui, "You cannot edit linear equations."));
  QCOMPARE(d.cbExpression->currentText(), QStringLiteral("a * x + b"));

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

void CurveDialogTest::NonlinearFitReplacesTheInitialValues() {
  std::vector<std::pair<double, double>> points;
  for (int k = 0; k <= 20; ++k) points.emplace_back(k * 0.5, 2 * std::exp(-0.5 * k * 0.5));
  DataSeries(m, points);
  const int ds = NewCurve(m, 2, " y = a*exp(-b*x)  <>  ?decay");
  m.p[ds][1] = 1;
  m.p[ds][2] = 1;
  TCurveDialog d(m, ui, "");
  d.FormShow();
  QCOMPARE(d.edName->text(), QStringLiteral("decay"));
  QCOMPARE(d.CancelButton->text(), QStringLiteral("&View"));
  ui.QueueAnswer(Answer::No);   // copy the report
  ui.QueueAnswer(Answer::Yes);  // replace the initial values
  QTest::mouseClick(d.OK, Qt::LeftButton);
  QCOMPARE(Cell(d.StringGrid, 0, 1).toDouble(), 2.0);
  QCOMPARE(Cell(d.StringGrid, 1, 1).toDouble(), 0.5);
  QVERIFY(std::fabs(m.p[ds][1] - 2) < 1e-6);
  QVERIFY(std::fabs(m.p[ds][2] - 0.5) < 1e-6);
  QCOMPARE(m.NumData[ds], 100);
  QVERIFY(std::fabs(m.GY[ds][1] - 2) < 1e-5);
  QCOMPARE(d.CancelButton->text(), QStringLiteral("&O K"));
}

void CurveDialogTest::CopyButtonDisabledAtTwentySeries() {
  for (int k = 1; k < NDS; ++k) NewCurve(m, 0, " y = x  <>  ?");
  NewCurve(m, 0, " y = 2*x  <>  ?");
  QCOMPARE(int(m.NumDataSeries), 20);
  TCurveDialog full(m, ui, "");
  full.FormShow();
  QVERIFY(!full.CopyButton->isEnabled());
}

void CurveDialogTest::CopyAndPasteCarryTheCurve() {
  const int first = NewCurve(m, 0, " y = a*#  <x-1>  ?shifted");
  m.p[first][1] = 3;
  m.CXmin[first] = "1";
  m.CXmax[first] = "4";
  m.Line_Width[first] = 0.7;
  m.LineStyle[first] = 2;
  {
    TCurveDialog d(m, ui, "");
    d.FormShow();
    QCOMPARE(d.CopyButton->text(), QStringLiteral("&Copy"));
    QTest::mouseClick(d.CopyButton, Qt::LeftButton);
    QVERIFY(m.IsCurvePastingReady);
    QVERIFY(Told(ui, "The curve has been copyed."));
    QCOMPARE(d.CopyButton->text(), QStringLiteral("&Paste"));
    d.reject();
  }
  NewCurve(m, 0, " y = x  <>  ?");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  QCOMPARE(d.CopyButton->text(), QStringLiteral("&Paste"));
  QTest::mouseClick(d.CopyButton, Qt::LeftButton);
  QVERIFY(!m.IsCurvePastingReady);
  QCOMPARE(d.CopyButton->text(), QStringLiteral("&Copy"));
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
  d.cbExpression->setEditText(QString());
  QTest::mouseClick(d.CancelButton, Qt::LeftButton);
  QCOMPARE(d.result(), int(QDialog::Rejected));
  QCOMPARE(int(m.NumDataSeries), 1);
}

void CurveDialogTest::EnterRegistersTheFormula() {
  const QString ini = dir + QStringLiteral("/q.ini");
  QFile f(ini);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("[Expressions]\n0=a * x + b\n1=b*x^2  <>  ?\n");
  f.close();
  NewCurve(m, 0, "");
  TCurveDialog d(m, ui, ini.toStdString());
  d.FormShow();
  QTest::keyClicks(d.cbExpression, QStringLiteral("c*sin(x)"));
  ui.QueueAnswer(Answer::Yes);
  QTest::keyClick(d.cbExpression, Qt::Key_Return);
  QCOMPARE(d.result(), 0);  // Enter registers; the dialog stays
  QCOMPARE(d.cbExpression->itemText(1), QStringLiteral("c*sin(x)  <>  ?"));
  QCOMPARE(d.cbExpression->currentText(), QStringLiteral("c*sin(x)"));
  // The file keeps the registered formula after the one being edited.
  QVERIFY(ReadText(ini).contains(QStringLiteral("=c*sin(x)  <>  ?\n")));
}

void CurveDialogTest::CommonValueCannotBeChangedInTheGrid() {
  m.gvName[3] = "k";
  m.gvValue[3] = 2.5;
  NewCurve(m, 0, " y = k*x + c  <>  ?");
  TCurveDialog d(m, ui, "");
  d.FormShow();
  QCOMPARE(Cell(d.StringGrid, 0, 0), QStringLiteral("k ="));
  QCOMPARE(Cell(d.StringGrid, 0, 1), QStringLiteral("2.5"));
  d.StringGrid->item(0, 1)->setText(QStringLiteral("7"));
  QCOMPARE(Cell(d.StringGrid, 0, 1), QStringLiteral("2.5"));
  QVERIFY(Told(ui, "You cannot change value of a global variable here."));
  // The other parameter is the curve's own.
  d.StringGrid->item(1, 1)->setText(QStringLiteral("7"));
  QCOMPARE(Cell(d.StringGrid, 1, 1), QStringLiteral("7"));
}

void CurveDialogTest::TextThatDoesNotConvertKeepsTheDialogOpen() {
  const int ds = NewCurve(m, 0, " y = a*x  <>  ?");
  TCurveDialog d(m, ui, "");
  d.FormShow();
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
  QCOMPARE(ui.Count("ask"), 2);
}

void CurveDialogTest::CommonValueThatDoesNotConvertKeepsTheDialogOpen() {
  TGlobalVariablesDialog d(m, ui);
  d.FormShow();
  d.Table->item(1, 0)->setText(QStringLiteral(" k "));
  d.Table->item(1, 1)->setText(QStringLiteral("2.5"));
  d.Table->item(2, 0)->setText(QStringLiteral("K"));
  d.Table->item(2, 1)->setText(QStringLiteral("lots"));
  QTest::mouseClick(d.OK, Qt::LeftButton);
  QCOMPARE(d.result(), 0);
  QCOMPARE(ui.Count("tell"), 1);
  // The rows before the bad one are taken over.
  QCOMPARE(m.gvName[1], std::string("k"));
  QCOMPARE(m.gvValue[1], 2.5);
}

// ---- Through the main window ----

void CurveDialogTest::LinearFitPicksItsTargetInTheList() {
  Start();
  FigureModel& wm = w_->Model();
  DataSeries(wm, {{0, 0}, {1, 1}});
  // A second series on a line y = 3x - 1.
  wm.NumDataSeries = 2;
  wm.DataSeries[2] = WritePoints(dir, QStringLiteral("line.txt"), {{1, 2}, {2, 5}, {3, 8}}).toStdString();
  wm.Xb[2] = 1;
  wm.Yl[2] = 2;
  ScriptedQuestions quiet;
  LoadDataSeries(wm, quiet, msg);

  // Answers every window the command opens, in whatever order they come.
  // Each answer runs after the pilot's tick has returned, since the windows
  // it opens run their own loops in which the pilot must tick again.
  QStringList seen;
  bool executed = false, busy = false;
  QTimer pilot;
  pilot.setInterval(20);
  auto later = [&](std::function<void()> f) {
    busy = true;
    QTimer::singleShot(0, [&busy, f] {
      busy = false;
      f();
    });
  };
  connect(&pilot, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (busy || w == nullptr || !w->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen << box->text();
      QAbstractButton* no = box->button(QMessageBox::No);
      later([box, no] { (no != nullptr ? no : box->button(QMessageBox::Ok))->click(); });
    } else if (auto* list = qobject_cast<TDSlist*>(w)) {
      seen << list->windowTitle() + QStringLiteral(" rows ") + QString::number(list->ListBox->count());
      list->ListBox->setCurrentRow(1);
      later([list] { list->btnEdit->click(); });
    } else if (auto* d = qobject_cast<TCurveDialog*>(w)) {
      if (!executed) {
        executed = true;
        seen << d->windowTitle();
        later([d] { d->OK->click(); });
      } else {
        later([d] { d->CancelButton->click(); });
      }
    }
  });
  pilot.start();
  A("mmLinearFitting")->trigger();
  pilot.stop();
  QVERIFY2(seen.size() >= 4, qPrintable(seen.join(QLatin1Char('|'))));
  QCOMPARE(seen[0], QStringLiteral("Please select data series you want to fit."));
  // The new curve is not offered as its own target.
  QCOMPARE(seen[1], QStringLiteral("Please select the target data series. rows 2"));
  QCOMPARE(seen[2], QStringLiteral("Target data series is 2 - [line.txt]."));
  QVERIFY(seen[3].startsWith(QStringLiteral("y = a * x + b")));
  QCOMPARE(wm.StoredSeriesCount(), 3);
  QCOMPARE(wm.CurveMode[3], 1);
  QCOMPARE(wm.ObjDataSeries[3], 2);
  QCOMPARE(wm.DataSeries[3], std::string("a * x + b"));
  QCOMPARE(wm.p[3][1], 3.0);
  QCOMPARE(wm.p[3][2], -1.0);
  QCOMPARE(wm.MarkStyle[3], 0);
}

void CurveDialogTest::HistorySurvivesARestart() {
  Start();
  WhenDialog<TCurveDialog>([](TCurveDialog* d) {
    d->cbExpression->setEditText(QStringLiteral("q*x+1"));
    d->edName->setText(QStringLiteral("kept"));
    QTest::mouseClick(d->OK, Qt::LeftButton);
  });
  A("mmDraw")->trigger();
  FigureModel& wm = w_->Model();
  QCOMPARE(wm.StoredSeriesCount(), 1);
  QVERIFY(wm.DataSeries[1].rfind(" y = q*x+1  <>  ?kept", 0) == 0);
  wm.Modified.fill(0);
  w_->close();
  w_.reset();

  Start(QString(), false, ReadText(Ini()));
  QStringList items;
  WhenDialog<TCurveDialog>([&](TCurveDialog* d) {
    for (int k = 0; k < d->cbExpression->count(); ++k) items << d->cbExpression->itemText(k);
    d->cbExpression->setEditText(QString());
    QTest::mouseClick(d->CancelButton, Qt::LeftButton);
  });
  A("mmDraw")->trigger();
  QVERIFY2(items.contains(QStringLiteral("q*x+1  <>  ?kept")), qPrintable(items.join(QLatin1Char('|'))));
  // The cancelled new curve is not kept.
  QCOMPARE(w_->Model().StoredSeriesCount(), 0);
}

void CurveDialogTest::IntegralPaintsItsRegion() {
  Start();
  FigureModel& wm = w_->Model();
  DataSeries(wm, {{0, 0}, {1, 1}, {2, 0}});
  w_->RequestRedraw();
  WaitForRedraw();
  const QImage plain = w_->View()->Image().copy();

  QString result;
  int pointsAfter = 0, painted = 0;
  WhenModal([&](QWidget* w) {
    auto* d = qobject_cast<TIntegralDialog*>(w);
    if (d == nullptr) {
      w->close();
      return;
    }
    QVERIFY(d->chkPaint->isChecked());
    QVERIFY(!d->edLBY->isEnabled());
    d->edLB->setText(QStringLiteral("0.5"));
    d->edUB->setText(QStringLiteral("1.5"));
    QTest::mouseClick(d->CalcButton, Qt::LeftButton);
    result = d->edResult->text();
    pointsAfter = w_->Model().NumData[1];
    // The redraw the calculation asked for paints the region.
    const int before = w_->RedrawCount();
    QTRY_VERIFY(w_->RedrawCount() > before);
    const QImage& now = w_->View()->Image();
    for (int y = 0; y < now.height() && y < plain.height(); ++y)
      for (int x = 0; x < now.width() && x < plain.width(); ++x) painted += now.pixel(x, y) != plain.pixel(x, y);
    QTest::mouseClick(d->OK, Qt::LeftButton);
  });
  A("mmIntegral")->trigger();
  QCOMPARE(result, QStringLiteral("0.75"));
  QCOMPARE(pointsAfter, 5);  // the two limit points are in the series
  QVERIFY2(painted > 100, qPrintable(QString::number(painted)));
  QCOMPARE(wm.Target_of_integral, 1);
  QCOMPARE(wm.f_Int_a, 0.5);
  QCOMPARE(wm.f_Int_b, 0.5);

  // Closed with the box unchecked, no region is painted any more.
  WhenModal([&](QWidget* w) {
    auto* d = qobject_cast<TIntegralDialog*>(w);
    if (d == nullptr) {
      w->close();
      return;
    }
    QCOMPARE(d->edLB->text(), QStringLiteral("0.5"));
    d->chkPaint->setChecked(false);
    QTest::mouseClick(d->OK, Qt::LeftButton);
  });
  A("mmIntegral")->trigger();
  QCOMPARE(wm.Target_of_integral, 0);
}

void CurveDialogTest::ContourIntegralOverARectangle() {
  Start(CopySample(home_->path(), QStringLiteral("ContourMap")));
  FigureModel& wm = w_->Model();
  QVERIFY(!wm.Scatter);
  QString result;
  bool paintEnabled = true, yEnabled = false;
  WhenModal([&](QWidget* w) {
    auto* d = qobject_cast<TIntegralDialog*>(w);
    if (d == nullptr) {
      w->close();
      return;
    }
    paintEnabled = d->chkPaint->isEnabled();
    yEnabled = d->edLBY->isEnabled() && d->edUBY->isEnabled();
    QTest::mouseClick(d->CalcButton, Qt::LeftButton);
    result = d->edResult->text();
    QTest::mouseClick(d->OK, Qt::LeftButton);
  });
  A("mmIntegral")->trigger();
  QVERIFY(!paintEnabled);
  QVERIFY(yEnabled);
  bool number = false;
  result.toDouble(&number);
  QVERIFY2(number, qPrintable(result));
}

void CurveDialogTest::MissingDataFileKeepsTheSeriesDialog() {
  Start();
  FigureModel& wm = w_->Model();
  wm.NumDataSeries = 1;
  wm.DataSeries[1] = (dir + QStringLiteral("/gone.txt")).toStdString();
  wm.DS = 1;
  QString kind;
  WhenModal([&](QWidget* w) {
    kind = QString::fromLatin1(w->metaObject()->className());
    w->close();
  });
  w_->EditDataSeries();
  QCOMPARE(kind, QStringLiteral("TDataSeriesDialog"));
}

void CurveDialogTest::LookUpAddsLegendAndTwoArrows() {
  Start();
  FigureModel& wm = w_->Model();
  DataSeries(wm, {{0, 0}, {1, 2}, {2, 4}});
  w_->RequestRedraw();
  WaitForRedraw();
  const int legends = wm.NumLegend, arrows = wm.NumArrow;
  QString prompt, report;
  WhenModal([&](QWidget* w) {
    auto* dlg = qobject_cast<TMyMessageDlg*>(w);
    if (dlg == nullptr) {
      w->close();
      return;
    }
    prompt = dlg->PromptLabel()->text();
    WhenModal(
        [&](QWidget* box) {
          auto* mb = qobject_cast<QMessageBox*>(box);
          if (mb == nullptr) {
            box->close();
            return;
          }
          report = mb->text();
          mb->button(QMessageBox::Yes)->click();
        },
        dlg);
    dlg->InputField()->setText(QStringLiteral("0.5"));
    QTest::mouseClick(dlg->btnOK(), Qt::LeftButton);
  });
  A("mmYvalue")->trigger();
  QCOMPARE(prompt, QStringLiteral("            X = "));
  QCOMPARE(report, QStringLiteral("y = 1   Do you want the legend and arrow?"));
  QCOMPARE(wm.NumLegend, std::max(legends, 5) + 1);
  QCOMPARE(wm.Legend[wm.NumLegend], std::string("1\\n"));
  QCOMPARE(int(wm.NumArrow), arrows + 2);
  const int first = wm.NumArrow - 1, second = wm.NumArrow;
  QVERIFY(wm.ActiveArrow[first] && wm.ActiveArrow[second]);
  QCOMPARE(wm.ALstyle[first], 2);
  QCOMPARE(wm.AHlength[first], 0.0f);
  QCOMPARE(wm.AHlength[second], 3.0f);
  // From the bottom axis up to the point at x = 0.5, y = 1, then to the left axis.
  QCOMPARE(wm.ArrowStart[first][1], 0.05f);
  QCOMPARE(wm.ArrowStart[first][2], 0.0f);
  QCOMPARE(wm.ArrowDestination[second][1], 0.0f);
  QCOMPARE(wm.ArrowDestination[second][2], 0.1f);
  QVERIFY(wm.Modified[wm.NumFigure] != 0);
}

void CurveDialogTest::CommonParameterDrivesACurve() {
  Start();
  FigureModel& wm = w_->Model();
  const int ds = NewCurve(wm, 0, " y = k*x  <>  ?");
  wm.p[ds][1] = 1;
  wm.Precision[ds] = 50;
  auto setCommon = [&](const QString& name, const QString& value) {
    WhenModal([=](QWidget* w) {
      auto* d = qobject_cast<TGlobalVariablesDialog*>(w);
      if (d == nullptr) {
        w->close();
        return;
      }
      QCOMPARE(d->Table->item(0, 0)->text(), QStringLiteral("   Name"));
      d->Table->item(2, 0)->setText(name);
      d->Table->item(2, 1)->setText(value);
      QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    A("mmSetGlobalParameters")->trigger();
  };
  setCommon(QStringLiteral(" k "), QStringLiteral("2.5"));
  QCOMPARE(wm.gvName[2], std::string("k"));
  QCOMPARE(wm.NumData[ds], 51);
  QCOMPARE(wm.GY[ds][51], 25.0);  // x = 10
  setCommon(QStringLiteral("k"), QStringLiteral("3"));
  QCOMPARE(wm.GY[ds][51], 30.0);
}

QTEST_MAIN(CurveDialogTest)
#include "CurveDialogTest.moc"
