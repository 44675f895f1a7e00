// The main window's Insert and Tools menu commands: a new curve and its formula
// list across a restart, a fit that picks its target in the series list, the
// integral with its painted region, the value look-up and the common
// parameters.
#include "tests/ui/CurveFixture.h"
#include "ui/DSlist.h"
#include "ui/GlobalVariablesDialog.h"
#include "ui/IntegralDialog.h"

// Tests of the main window's commands built on CurveFixture, whose Start, A, WhenModal,
// WhenDialog, w_, m, ui and dir this class uses. init and cleanup wrap every test slot in the
// fixture's InitCurves and Cleanup.
class ToolCommandsTest : public QObject, protected CurveFixture {
  Q_OBJECT
 private slots:
  void init() { InitCurves(); }
  void cleanup() { Cleanup(); }

  void HistorySurvivesARestart();
  void NewCurveInASlotWithoutDefaultLineIsDrawn();
  void LinearFitPicksItsTargetInTheList();
  void FitWithoutDataSeriesSaysSo();
  void IntegralPaintsItsRegion();
  void ContourIntegralOverARectangle();
  void IntegralLimitThatIsNoNumberIsToldAndChangesNothing();
  void LookUpAddsLegendAndTwoArrows();
  void MissingDataFileKeepsTheSeriesDialog();
  void CommonParameterDrivesACurve();
};

void ToolCommandsTest::FitWithoutDataSeriesSaysSo() {
  Start();
  QString text;
  // The handler keeps the text of a message box and closes any modal window it meets, so the fit
  // command can return to the test.
  WhenModal([&](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
    w->close();
  });
  A("mmNonlinearFitting")->trigger();
  QCOMPARE(text, QStringLiteral("The figure has no data series to fit a curve to."));
  QCOMPARE(int(w_->Model().NumDataSeries), 0);
}

// Series 1 holds two points. Series 2 holds (1,2), (2,5) and (3,8), which lie exactly on y = 3x -
// 1, so the fitted parameters can be compared exactly with 3 and -1.
void ToolCommandsTest::LinearFitPicksItsTargetInTheList() {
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
  // executed lets only the first curve dialog be accepted. busy keeps the pilot from answering a
  // window again while its answer is still queued.
  bool executed = false, busy = false;
  QTimer pilot;
  pilot.setInterval(20);
  // The answer runs from a zero-delay timer, after this tick has returned. busy stays set until
  // then, so the ticks in between leave the window alone.
  auto later = [&](std::function<void()> f) {
    busy = true;
    QTimer::singleShot(0, [&busy, f] {
      busy = false;
      f();
    });
  };
  // Every 20 ms the pilot takes the active modal widget and answers it by type. A message box gets
  // No if it has one and Ok otherwise. The series list gets its second row and Edit. Curve dialogs
  // get OK the first time and Cancel after that.
  connect(&pilot, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (busy || w == nullptr || !w->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen << box->text();
      QAbstractButton* no = box->button(QMessageBox::No);
      later([box, no] { (no != nullptr ? no : box->button(QMessageBox::Ok))->click(); });
    } else if (auto* list = qobject_cast<TDSlist*>(w)) {
      seen << list->windowTitle() + QStringLiteral(" rows ") + QString::number(list->ListBox->count());
      // Row 1 is the second of the two rows the list offers; seen[2] shows that it is series 2,
      // line.txt.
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
  // The first four entries should be the two prompts, the target confirmation and the title of the
  // accepted curve dialog. The join shows all of them if fewer arrive.
  QVERIFY2(seen.size() >= 4, qPrintable(seen.join(QLatin1Char('|'))));
  QCOMPARE(seen[0], QStringLiteral("Please select the data series you want to fit."));
  // The new curve is not offered as its own target.
  QCOMPARE(seen[1], QStringLiteral("Please select the target data series. rows 2"));
  QCOMPARE(seen[2], QStringLiteral("Target data series is 2 - [line.txt]."));
  QVERIFY(seen[3].startsWith(QStringLiteral("y = a * x + b")));
  // The fit is stored as series 3: curve mode 1, aimed at series 2, formula a * x + b, parameters
  // 3 and -1 taken from the line, and mark style 0.
  QCOMPARE(wm.StoredSeriesCount(), 3);
  QCOMPARE(wm.CurveMode[3], 1);
  QCOMPARE(wm.ObjDataSeries[3], 2);
  QCOMPARE(wm.DataSeries[3], std::string("a * x + b"));
  QCOMPARE(wm.p[3][1], 3.0);
  QCOMPARE(wm.p[3][2], -1.0);
  QCOMPARE(wm.MarkStyle[3], 0);
}

void ToolCommandsTest::HistorySurvivesARestart() {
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

  // The second session starts from the ini text the first one left behind. Its expression list
  // must hold the entry made before the restart, without the leading " y = ".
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

void ToolCommandsTest::NewCurveInASlotWithoutDefaultLineIsDrawn() {
  Start();
  FigureModel& wm = w_->Model();
  // Four series before it: the new curve takes slot 5, whose default line
  // style as a data series is None.
  wm.NumDataSeries = 4;
  // Each series i is a flat line at y = -4 + i, so the four lie at -3, -2, -1 and 0. That is
  // inside the y range of -4 to 1 set below on linear axes.
  for (int i = 1; i <= 4; ++i) {
    wm.DataSeries[i] = WritePoints(dir, QStringLiteral("s%1.txt").arg(i), {{0.0, -4.0 + i}, {1.0, -4.0 + i}}).toStdString();
    wm.Xb[i] = 1;
    wm.Yl[i] = 2;
  }
  for (const int axis : {AxisXb, AxisYl}) wm.logarithm[axis] = 0;
  wm.Gmin[AxisXb] = 0;
  wm.Gmax[AxisXb] = 1;
  wm.Gmin[AxisYl] = -4;
  wm.Gmax[AxisYl] = 1;
  ScriptedQuestions quiet;
  LoadDataSeries(wm, quiet, msg);
  w_->RequestRedraw();
  WaitForRedraw();
  // copy() keeps a snapshot here, because after is only a reference to the view's current image.
  const QImage before = w_->View()->Image().copy();

  QString shown;
  WhenDialog<TCurveDialog>([&](TCurveDialog* d) {
    shown = d->cbBorderStyle->currentText();
    // Over x from 0 to 1, x - 3.5 runs from -3.5 to -2.5, inside the shown range, so a drawn line
    // must change pixels.
    d->cbExpression->setEditText(QStringLiteral("x-3.5"));
    QTest::mouseClick(d->OK, Qt::LeftButton);
  });
  A("mmDraw")->trigger();
  QCOMPARE(wm.StoredSeriesCount(), 5);
  QCOMPARE(shown, QStringLiteral("Solid"));
  QCOMPARE(wm.LineStyle[5], 1);
  QCOMPARE(wm.MarkStyle[5], 0);
  WaitForRedraw();
  const QImage& after = w_->View()->Image();
  int changed = 0;
  // Only the area the two images share is compared. More than 50 changed pixels count as a drawn
  // curve.
  for (int y = 0; y < after.height() && y < before.height(); ++y)
    for (int x = 0; x < after.width() && x < before.width(); ++x) changed += after.pixel(x, y) != before.pixel(x, y);
  QVERIFY2(changed > 50, qPrintable(QString::number(changed)));
}

void ToolCommandsTest::IntegralPaintsItsRegion() {
  Start();
  FigureModel& wm = w_->Model();
  // The series is the triangle (0,0), (1,1), (2,0). From 0.5 to 1.5 the area is 0.375 on each side
  // of the peak, which gives the expected 0.75.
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
    // For this plain series the paint box starts checked and the y limit field is disabled, unlike
    // the contour case below.
    QVERIFY(d->chkPaint->isChecked());
    QVERIFY(!d->edLBY->isEnabled());
    d->edLB->setText(QStringLiteral("0.5"));
    d->edUB->setText(QStringLiteral("1.5"));
    QTest::mouseClick(d->CalcButton, Qt::LeftButton);
    result = d->edResult->text();
    pointsAfter = w_->Model().NumData[1];
    // The redraw the calculation asked for paints the region.
    const int before = w_->RedrawCount();
    // The test waits for the redraw counter to rise, then compares every pixel the two images
    // share with the plain figure.
    QTRY_VERIFY(w_->RedrawCount() > before);
    const QImage& now = w_->View()->Image();
    for (int y = 0; y < now.height() && y < plain.height(); ++y)
      for (int x = 0; x < now.width() && x < plain.width(); ++x) painted += now.pixel(x, y) != plain.pixel(x, y);
    QTest::mouseClick(d->OK, Qt::LeftButton);
  });
  A("mmIntegral")->trigger();
  QCOMPARE(result, QStringLiteral("0.75"));
  QCOMPARE(pointsAfter, 3);  // the limits add no point, and so no mark, to the series
  QVERIFY2(painted > 100, qPrintable(QString::number(painted)));
  // Painting leaves the integral aimed at series 1. The second run, with painting unchecked, sets
  // it back to 0.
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
    // The dialog opens again with the lower limit from the first run.
    QCOMPARE(d->edLB->text(), QStringLiteral("0.5"));
    d->chkPaint->setChecked(false);
    QTest::mouseClick(d->OK, Qt::LeftButton);
  });
  A("mmIntegral")->trigger();
  QCOMPARE(wm.Target_of_integral, 0);
}

void ToolCommandsTest::IntegralLimitThatIsNoNumberIsToldAndChangesNothing() {
  DataSeries(m, {{0, 0}, {1, 1}, {2, 0}});
  m.Target_of_integral = 1;
  int changes = 0;
  // The dialog is built directly on the fixture's model and questions. The callback counts each
  // change it reports, and that count must stay zero.
  TIntegralDialog d(m, ui, [&] { ++changes; });
  d.FormShow();
  const double lower = m.Int_ax, upper = m.Int_bx;
  const struct {
    QLineEdit* field;
    const char* text;
  } cases[] = {{d.edLB, "zero"}, {d.edUB, "1,5"}, {d.edUB, ""}};
  for (const auto& c : cases) {
    // A fresh ScriptedQuestions for each case, so Count and Log see only the message from that
    // case.
    ui = ScriptedQuestions();
    d.edLB->setText(QStringLiteral("0.5"));
    d.edUB->setText(QStringLiteral("1.5"));
    c.field->setText(QString::fromUtf8(c.text));
    QTest::mouseClick(d.CalcButton, Qt::LeftButton);
    QCOMPARE(ui.Count("tell"), 1);
    QCOMPARE(QString::fromStdString(ui.Log().back().text),
             QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromUtf8(c.text)));
    QCOMPARE(m.Int_ax, lower);
    QCOMPARE(m.Int_bx, upper);
    QCOMPARE(m.NumData[1], 3);
    QVERIFY(d.edResult->text().isEmpty());
    QCOMPARE(changes, 0);
  }
}

void ToolCommandsTest::ContourIntegralOverARectangle() {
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
    // With this sample's contour data the paint box is disabled and both y limit fields are
    // enabled. The result only has to parse as a number.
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

void ToolCommandsTest::MissingDataFileKeepsTheSeriesDialog() {
  Start();
  FigureModel& wm = w_->Model();
  wm.NumDataSeries = 1;
  wm.DataSeries[1] = (dir + QStringLiteral("/gone.txt")).toStdString();
  wm.DS = 1;
  QString kind;
  // The handler records the class of the modal window it closes. A missing file must still lead to
  // the data series dialog.
  WhenModal([&](QWidget* w) {
    kind = QString::fromLatin1(w->metaObject()->className());
    w->close();
  });
  w_->EditDataSeries();
  QCOMPARE(kind, QStringLiteral("TDataSeriesDialog"));
}

void ToolCommandsTest::LookUpAddsLegendAndTwoArrows() {
  Start();
  FigureModel& wm = w_->Model();
  // The series lies on y = 2x, so x = 0.5 gives y = 1, the value shown by the report and by the
  // new legend text.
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
    // The inner handler is installed before OK is clicked, with dlg passed along. It is then in
    // place for the message box the click opens, and it answers Yes.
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
  // The new legend goes at index max(old count, 5) + 1, so at least 6.
  QCOMPARE(wm.NumLegend, std::max(legends, 5) + 1);
  QCOMPARE(wm.Legend[wm.NumLegend], std::string("1\\n"));
  QCOMPARE(int(wm.NumArrow), arrows + 2);
  const int first = wm.NumArrow - 1, second = wm.NumArrow;
  QVERIFY(wm.ActiveArrow[first] && wm.ActiveArrow[second]);
  // The first of the two new arrows has style 2 and no head; the second has a head of length 3.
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

void ToolCommandsTest::CommonParameterDrivesACurve() {
  Start();
  FigureModel& wm = w_->Model();
  // The curve y = k*x is given a first parameter of 1 and a precision of 50, which the test
  // expects to yield 51 points.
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
      // Row 0 holds the header. Row 2 is edited, and its name lands in gvName[2] with the spaces
      // around k removed.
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
  // Setting the same name again changes only its value. The last point follows, going from 25 to
  // 30 as k goes from 2.5 to 3.
  setCommon(QStringLiteral("k"), QStringLiteral("3"));
  QCOMPARE(wm.GY[ds][51], 30.0);
}

QTEST_MAIN(ToolCommandsTest)
#include "ToolCommandsTest.moc"
