// The figure as its own editor in the real main window: mouse events and
// keys sent to its figure view move and resize the frame, drop legends where
// the next drawing puts them, draw, move and delete arrows, step the shown
// point, measure, switch figures and ask for the editing dialogs.
#include <QCheckBox>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>

#include "render/PointerEditing.h"
#include "tests/ui/WindowFixture.h"
#include "tests/ui/DialogWatcher.h"
#include "ui/ArrowDialog.h"

class PointerWindowTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init() {
    dialogs_->Clear();
    Init();
    Start(CopySample(home_->path(), QStringLiteral("Legend")));
  }
  void cleanup() { Cleanup(); }

  void FrameDragMovesTheMargins();
  void FrameResizeFromTheCornerShowsTheSize();
  void LegendDropRoundTripAtOneAndTwoHundredPercent();
  void ClickWithinOnePixelDoesNotMoveALegend();
  void DoubleClickTimeDecidesTheTitleDialog();
  void ArrowDrawnWithTheToolButtonThenMovedThenDeleted();
  void ArrowEndIsGrabbedAtFourPixelsNotFive();
  void InsertArrowAsksItsDialogAndEditArrowSelectsForTheKeys();
  void PointStepsFasterWhileTheKeyIsHeld();
  void FreshPressesStepOnePointTheKeyboardsRepeatsKeepTheSpeed();
  void DataPointHitAndDeletedAfterTheQuestion();
  void MeasuringOnLinearAndLogarithmicAxes();
  void ClickIntoASecondFigureMakesItCurrent();
  void BoxOverAnEdgeMissingPointsAndTheMiddleArrowDeleted();
  void PointerWorksOnTheFrameAsDrawn();
  void SelectedArrowTurnsRedInPlace();

 private:
  FigureModel& M() { return w_->Model(); }
  QWidget* View() { return w_->View(); }
  // A mouse event on the figure view at a time of our own (milliseconds).
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(p), QPointF(View()->mapToGlobal(p)), button, buttons, mods);
    e.setTimestamp(clock_ += 10);
    QApplication::sendEvent(View(), &e);
  }
  void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
  }
  void Drag(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
  }
  void Hover(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
  void Release(QPoint p) { Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
  void Click(QPoint p) {
    Press(p);
    Release(p);
  }
  // Press, move in steps, release.
  void DragFromTo(QPoint from, QPoint to) {
    Press(from);
    Drag((from + to) / 2);
    Drag(to);
    Release(to);
  }
  QPoint BoxCentre(int k) {
    return {M().lblLeft[k] + M().lblWidth[k] / 2, M().lblTop[k] + M().lblHeight[k] / 2};
  }
  QPoint FrameBottomMiddle() { return {M().GSlmargin + M().GSwidth / 2, M().GStmargin + M().GSheight}; }
  QPoint PointPixel(int i, int j) {
    return {M().GSlmargin + M().GXs[i][j], M().GStmargin + M().GSheight - M().GYs[i][j]};
  }
  // The dialogs the figure opened, by their names.
  const std::vector<std::string>& Requests() { return dialogs_->Opened(); }
  void Key(Qt::Key key) {
    QTest::keyPress(View(), key);
    QTest::keyRelease(View(), key);
  }
  bool Dark(const QImage& image, int x, int y) {
    const qreal ratio = image.devicePixelRatio();
    return qGray(image.pixel(QPoint(x, y) * ratio)) < 128;
  }
  // The first column of the frame's right line on row y, found in the
  // picture from the right: the axis numerals lie beside their ticks only.
  int DrawnRightEdge(int y) {
    const QImage& image = w_->View()->Image();
    int x = static_cast<int>(image.width() / image.devicePixelRatio()) - 1;
    while (x > 0 && !Dark(image, x, y)) --x;
    while (x > 0 && Dark(image, x - 1, y)) --x;
    return x;
  }
  // Row y of the picture where the right frame line meets no numeral, tick,
  // grid line or legend: within the first division of the right axis, off
  // its middle, where a minor tick would be.
  int ClearRow() { return M().GStmargin + static_cast<int>(M().GSheight * 0.45 / M().Gdivision[AxisYr]); }
  ulong clock_ = 1000000;
  std::unique_ptr<DialogWatcher> dialogs_ = std::make_unique<DialogWatcher>();
};

void PointerWindowTest::FrameDragMovesTheMargins() {
  const int left = M().GSlmargin, top = M().GStmargin;
  const double asc = M().asc;
  const QPoint from = FrameBottomMiddle();
  Press(from);
  QCOMPARE(M().target, -1);
  Drag(from + QPoint(20, 10));
  Drag(from + QPoint(40, 24));
  QCOMPARE(M().GSlmargin, left + 40);
  const int redraws = w_->RedrawCount();
  QCOMPARE(w_->RedrawCount(), redraws);
  Release(from + QPoint(40, 24));
  WaitForRedraw();
  QCOMPARE(M().Glmargin, static_cast<int>((left + 40) / asc));
  QCOMPARE(M().Gtmargin, static_cast<int>((top + 24) / asc));
  QCOMPARE(int(M().Modified[M().NumFigure]), 1);
}

void PointerWindowTest::FrameResizeFromTheCornerShowsTheSize() {
  const QPoint corner(M().GSlmargin + M().GSwidth, M().GStmargin + M().GSheight);
  Hover(corner - QPoint(3, 3));
  QCOMPARE(View()->cursor().shape(), Qt::SizeFDiagCursor);
  Press(corner - QPoint(3, 3));
  QVERIFY(M().ResizingFrame);
  const int width = M().GSwidth;
  Drag(corner + QPoint(30, 20));
  QCOMPARE(M().GSwidth, width + 30);
  QVERIFY2(w_->StatusPanel(1)->text().startsWith(QStringLiteral("Height = ")), qPrintable(w_->StatusPanel(1)->text()));
  QVERIFY(w_->StatusPanel(1)->text().endsWith(QStringLiteral("Width = %1mm").arg(M().Gwidth)));
  Release(corner + QPoint(30, 20));
  QVERIFY(!M().ResizingFrame);
  WaitForRedraw();
  // The redrawn frame ends at the release, short of it by less than a millimetre.
  const int right = M().GSlmargin + M().GSwidth;
  QVERIFY2(corner.x() + 30 - right >= 0 && corner.x() + 30 - right < M().asc, qPrintable(QString::number(right)));
  Hover(QPoint(5, 5));
  QCOMPARE(View()->cursor().shape(), Qt::ArrowCursor);
}

void PointerWindowTest::LegendDropRoundTripAtOneAndTwoHundredPercent() {
  for (int zoom = 0; zoom < 2; ++zoom) {
    // The legend with indicators, then the turned title of the Yl axis.
    for (int k : {6, 4}) {
      const int left = M().lblLeft[k], top = M().lblTop[k];
      DragFromTo(BoxCentre(k), BoxCentre(k) + QPoint(25, -15));
      QCOMPARE(M().target, k);
      WaitForRedraw();
      QVERIFY2(std::abs(M().lblLeft[k] - (left + 25)) <= 1, qPrintable(QStringLiteral("slot %1 zoom step %2: %3 for %4")
                                                                           .arg(k).arg(zoom).arg(M().lblLeft[k]).arg(left + 25)));
      QVERIFY2(std::abs(M().lblTop[k] - (top - 15)) <= 1, qPrintable(QStringLiteral("slot %1: %2").arg(k).arg(M().lblTop[k])));
    }
    A("tbZoomIn")->trigger();
    WaitForRedraw();
    if (M().mags < 1.9) {
      M().mags = 2;
      w_->ChangeZoom();
      WaitForRedraw();
    }
  }
}

void PointerWindowTest::ClickWithinOnePixelDoesNotMoveALegend() {
  const float x = M().LegendXshift[7];
  DragFromTo(BoxCentre(7), BoxCentre(7) + QPoint(1, 1));
  QCOMPARE(M().LegendXshift[7], x);
  clock_ += 2000;
  DragFromTo(BoxCentre(7), BoxCentre(7) + QPoint(2, 0));
  QVERIFY(M().LegendXshift[7] != x);
}

void PointerWindowTest::DoubleClickTimeDecidesTheTitleDialog() {
  const QPoint title = BoxCentre(1);
  Click(title);
  clock_ += 900 - 20;  // the next release comes 0.9 s after this one
  Click(title);
  QVERIFY(Requests().empty());
  clock_ += 2000;
  Click(title);
  clock_ += 800 - 20;
  Click(title);
  QCOMPARE(Requests(), std::vector<std::string>{"FrameDialog"});
  // The toolkit's own double-click: its second press counts as a press.
  clock_ += 2000;
  Click(title);
  Send(QEvent::MouseButtonDblClick, title, Qt::LeftButton, Qt::LeftButton);
  Release(title);
  QCOMPARE(Requests().size(), std::size_t{2});
}

void PointerWindowTest::ArrowDrawnWithTheToolButtonThenMovedThenDeleted() {
  QCOMPARE(int(M().NumArrow), 1);
  A("tbNewArrow")->trigger();
  QVERIFY(A("tbNewArrow")->isChecked());
  QCOMPARE(int(M().NumArrow), 2);
  const QPoint start(M().GSlmargin + 40, M().GStmargin + 30), head(M().GSlmargin + 140, M().GStmargin + 90);
  Press(start);
  Drag(head);
  // The rubber band is drawn green on the screen image itself.
  const QPoint middle = (start + head) / 2;
  const qreal ratio = w_->View()->Image().devicePixelRatio();
  QCOMPARE(QColor(w_->View()->Image().pixel(middle * ratio)), QColor(0, 255, 0));
  Release(head);
  QVERIFY(!A("tbNewArrow")->isChecked());
  WaitForRedraw();
  QCOMPARE(M().P1[2].X, start.x());
  QCOMPARE(M().P2[2].Y, head.y());
  QVERIFY(QColor(w_->View()->Image().pixel(middle * ratio)) != QColor(0, 255, 0));

  // Taken by its shaft and moved.
  const Point p1 = M().P1[2];
  Hover(middle);
  QCOMPARE(int(M().MoveArrow), 3);
  QCOMPARE(int(M().NA), 2);
  QCOMPARE(View()->cursor().shape(), Qt::SizeAllCursor);
  DragFromTo(middle, middle + QPoint(20, 10));
  QCOMPARE(int(M().EditArrow), 1);
  // Kept as fractions of the frame, the ends come back within a pixel.
  QVERIFY(std::abs(M().P1[2].X - (p1.X + 20)) <= 1);
  QVERIFY(std::abs(M().P1[2].Y - (p1.Y + 10)) <= 1);
  const auto moved = M().ArrowStart[2];

  // Delete removes it; arrow 1 is left as it was.
  const auto first = M().ArrowStart[1];
  Key(Qt::Key_Delete);
  QCOMPARE(int(M().NumArrow), 1);
  QCOMPARE(M().ArrowStart[1], first);
  QVERIFY(M().ArrowStart[1] != moved);
}

void PointerWindowTest::ArrowEndIsGrabbedAtFourPixelsNotFive() {
  const Point p1 = M().P1[1];
  Press(QPoint(p1.X + 5, p1.Y));
  QCOMPARE(int(M().MoveArrow), 0);
  Release(QPoint(p1.X + 5, p1.Y));
  WaitForRedraw();
  Press(QPoint(p1.X, p1.Y + 4));
  QCOMPARE(int(M().MoveArrow), 1);
  Drag(QPoint(p1.X + 30, p1.Y + 4));
  Release(QPoint(p1.X + 30, p1.Y + 4));
  QCOMPARE(M().P1[1].X, p1.X + 30);
}

void PointerWindowTest::InsertArrowAsksItsDialogAndEditArrowSelectsForTheKeys() {
  // Confirmed as it shows: a new arrow is placed with the pointer.
  dialogs_->Answer([](QDialog* d) {
    auto* arrow = qobject_cast<TArrowProperties*>(d);
    QVERIFY(arrow != nullptr && arrow->chkUseMouse->isChecked());
    arrow->OKButton->click();
  });
  A("mmDrawNewArrow")->trigger();
  QCOMPARE(Requests(), std::vector<std::string>{"ArrowProperties"});
  dialogs_->Answer(nullptr);
  QCOMPARE(int(M().NumArrow), 2);
  // Placed with the pointer, as the dialog's "use mouse" asks.
  QVERIFY(A("tbNewArrow")->isChecked());
  Key(Qt::Key_Escape);
  QVERIFY(!A("tbNewArrow")->isChecked());
  QCOMPARE(int(M().NumArrow), 1);

  // The offscreen platform does not hand the focus back when the dialog closes.
  w_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w_.get()));
  View()->setFocus();
  A("mmEdit_or_Delete")->trigger();
  QCOMPARE(int(M().EditArrow), 1);
  QCOMPARE(w_->HelpContext(), 30);
  const float x = M().ArrowStart[1][1];
  Key(Qt::Key_Right);
  QCOMPARE(M().ArrowStart[1][1], x + 0.005f);
  // Tab stays with the figure: it passes the selection on (here back to arrow 1).
  Key(Qt::Key_Tab);
  QVERIFY(View()->hasFocus());
  QCOMPARE(int(M().NA), 1);
  Key(Qt::Key_Return);
  QCOMPARE(Requests().back(), std::string("ArrowProperties"));
  QCOMPARE(int(M().EditArrow), 0);
  QCOMPARE(w_->HelpContext(), 3);
}

void PointerWindowTest::PointStepsFasterWhileTheKeyIsHeld() {
  Click(PointPixel(1, 1));
  QCOMPARE(int(M().SelectedDS), 1);
  QCOMPARE(M().SelectedDataNumber, 1);
  QCOMPARE(M().ShowValue, 1);
  WaitForRedraw();
  QVERIFY2(w_->StatusPanel(2)->text().startsWith(QStringLiteral("x = ")), qPrintable(w_->StatusPanel(2)->text()));

  std::vector<int> steps;
  QTimer* timer2 = w_->Timer(2);
  const auto watch = connect(timer2, &QTimer::timeout, this, [&] {
    steps.push_back(M().SelectedDataNumber);
    if (steps.size() == 5) timer2->stop();
  });
  QTest::keyPress(View(), Qt::Key_Right);
  QVERIFY(timer2->isActive());
  QTRY_COMPARE_WITH_TIMEOUT(steps.size(), std::size_t{5}, 5000);
  disconnect(watch);
  QCOMPARE(steps, (std::vector<int>{2, 4, 6, 8, 11}));
  // Released at 11 of 12 points: the last step stops at the end and resets.
  QTest::keyRelease(View(), Qt::Key_Right);
  QVERIFY(!timer2->isActive());
  QCOMPARE(M().SelectedDataNumber, 12);
  QCOMPARE(M().DSstep, 0.0f);
  Key(Qt::Key_Escape);
  QCOMPARE(M().ShowValue, 0);
}

// Taps step one point each. A held key sends the keyboard's repeats (a
// release and a press marked as repeats) between the timer's ticks: they
// are no fresh presses and the steps still grow.
void PointerWindowTest::FreshPressesStepOnePointTheKeyboardsRepeatsKeepTheSpeed() {
  Click(PointPixel(1, 1));
  QCOMPARE(M().SelectedDataNumber, 1);
  QCOMPARE(M().ShowValue, 1);
  std::vector<int> taps;
  for (int k = 0; k < 3; ++k) {
    Key(Qt::Key_Right);
    taps.push_back(M().SelectedDataNumber);
  }
  QCOMPARE(taps, (std::vector<int>{2, 3, 4}));
  QVERIFY(!w_->Timer(2)->isActive());

  std::vector<int> held;
  QTimer* timer2 = w_->Timer(2);
  const auto repeat = [this](QEvent::Type type) {
    QKeyEvent e(type, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(View(), &e);
  };
  const auto watch = connect(timer2, &QTimer::timeout, this, [&] {
    held.push_back(M().SelectedDataNumber);
    if (held.size() == 3) timer2->stop();
    repeat(QEvent::KeyRelease);
    repeat(QEvent::KeyPress);
  });
  QTest::keyPress(View(), Qt::Key_Right);
  QTRY_COMPARE_WITH_TIMEOUT(held.size(), std::size_t{3}, 5000);
  disconnect(watch);
  QCOMPARE(held, (std::vector<int>{5, 7, 9}));
  QTest::keyRelease(View(), Qt::Key_Right);
  QCOMPARE(M().SelectedDataNumber, 11);
  // The next tap after the held key is one point again.
  Key(Qt::Key_Left);
  QCOMPARE(M().SelectedDataNumber, 10);
}

void PointerWindowTest::DataPointHitAndDeletedAfterTheQuestion() {
  // The last point (December) lies on the frame's right edge, where a press
  // takes the frame: the one before it is picked and the key steps on.
  const QPoint before = PointPixel(1, 11);
  Click(before + QPoint(3, 3));
  QCOMPARE(int(M().SelectedDS), 0);
  clock_ += 2000;
  Click(before + QPoint(2, 2));
  QCOMPARE(int(M().SelectedDS), 1);
  QCOMPARE(M().SelectedDataNumber, 11);
  WaitForRedraw();
  Key(Qt::Key_Right);
  QCOMPARE(M().SelectedDataNumber, 12);
  const double x11 = M().GX[1][11];
  PressInMessageBox(QMessageBox::No);
  Key(Qt::Key_Delete);
  QCOMPARE(M().NumData[1], 12);
  PressInMessageBox(QMessageBox::Yes);
  Key(Qt::Key_Delete);
  QCOMPARE(M().NumData[1], 11);
  QCOMPARE(M().GX[1][11], x11);
  QCOMPARE(M().TrimmedDataSeries[1], 1);
}

void PointerWindowTest::MeasuringOnLinearAndLogarithmicAxes() {
  const QPoint p0(M().GSlmargin + 50, M().GStmargin + 20);
  const int dy = M().GSheight / 4, dx = M().GSwidth / 4;
  Press(p0, Qt::ShiftModifier);
  Drag(p0 + QPoint(0, dy), Qt::ShiftModifier);
  const double linear = (M().Gmin[3] - M().Gmax[3]) * dy / M().GSheight;
  QCOMPARE(w_->StatusPanel(3)->text(), QString::fromStdString("y - y0 = " + ReadOutText(linear)));
  Release(p0 + QPoint(0, dy));
  WaitForRedraw();

  // Marks only: a line through values a logarithmic axis cannot show would stop the drawing with a message.
  for (int i = 1; i <= M().NumDataSeries; ++i) M().LineStyle[i] = 0;
  M().logarithm[3] = 1;
  M().Gmin[3] = 1;
  M().Gmax[3] = 1000;
  M().logarithm[1] = 1;
  M().Gmin[1] = 1;
  M().Gmax[1] = 100;
  w_->RequestRedraw();
  WaitForRedraw();
  clock_ += 2000;
  Press(p0, Qt::ShiftModifier);
  Drag(p0 + QPoint(0, dy), Qt::ShiftModifier);
  QCOMPARE(w_->StatusPanel(3)->text(), QString::fromStdString("y/y0 = " + ReadOutText(std::pow(10.0, -3.0 * dy / M().GSheight))));
  Release(p0 + QPoint(0, dy));
  clock_ += 2000;
  Press(p0, Qt::ControlModifier);
  Drag(p0 + QPoint(dx, 0), Qt::ControlModifier);
  QCOMPARE(w_->StatusPanel(2)->text(), QString::fromStdString("x/x0 =" + ReadOutText(std::pow(10.0, 2.0 * dx / M().GSwidth))));
  Release(p0 + QPoint(dx, 0));
}

void PointerWindowTest::ClickIntoASecondFigureMakesItCurrent() {
  const QString first = QString::fromStdString(M().FigFileName[0]);
  // The second figure stands to the right of the first.
  const QString second = home_->path() + QStringLiteral("/Second.qpf");
  QString text = ReadText(first);
  text.replace(QStringLiteral("70 100 30 20 0.3"), QStringLiteral("70 100 170 20 0.3"));
  QFile out(second);
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write(text.toUtf8());
  out.close();
  PressInMessageBox(QMessageBox::No);
  w_->Documents().OpenFigure(second.toStdString());
  WaitForRedraw();
  QCOMPARE(int(M().NumFigure), 1);
  QCOMPARE(QString::fromStdString(M().FigFileName[1]), second);
  const QPoint inFirst(M().GTlmargin[0] + 10, M().GTtmargin[0] + 10);
  Click(inFirst);
  WaitForRedraw();
  QCOMPARE(QString::fromStdString(M().FigFileName[1]), first);
  QCOMPARE(QString::fromStdString(M().FigFileName[0]), second);
}

void PointerWindowTest::BoxOverAnEdgeMissingPointsAndTheMiddleArrowDeleted() {
  // A legend box lying over the frame's bottom edge is taken, not the edge.
  const QPoint edge = FrameBottomMiddle();
  M().lblLeft[7] = edge.x() - 30;
  M().lblTop[7] = edge.y() - 10;
  M().lblWidth[7] = 60;
  M().lblHeight[7] = 20;
  Press(edge);
  QCOMPARE(M().target, 7);
  Release(edge);

  // A missing point is never selected.
  const QPoint fifth = PointPixel(1, 5);
  M().GX[1][5] = MissingValue;
  w_->RequestRedraw();
  WaitForRedraw();
  clock_ += 2000;
  Click(fifth);
  QVERIFY(!(M().SelectedDS == 1 && M().SelectedDataNumber == 5));

  // Arrow 2 of 3 deleted: arrow 3 moves down with its geometry, styles, width and heads.
  for (int k = 2; k <= 3; ++k) {
    M().ArrowStart[k] = {0, 0.1f * k, 0.5f};
    M().ArrowDestination[k] = {0, 0.1f * k + 0.05f, 0.8f};
    M().ALstyle[k] = static_cast<std::int8_t>(k);
    M().ALwidth[k] = 0.1f * k;
    M().AHangle[k] = static_cast<std::int8_t>(10 * k);
    M().AHlength[k] = 2.0f * k;
    M().AHpaint[k] = 1;
    M().ActiveArrow[k] = true;
    M().DrawBothHead[k] = k == 2;
  }
  M().NumArrow = 3;
  w_->RequestRedraw();
  WaitForRedraw();
  A("mmEdit_or_Delete")->trigger();
  Key(Qt::Key_Tab);
  QCOMPARE(int(M().NA), 2);
  Key(Qt::Key_Delete);
  QCOMPARE(int(M().NumArrow), 2);
  QCOMPARE(M().ArrowStart[2][1], 0.3f);
  QCOMPARE(int(M().ALstyle[2]), 3);
  QCOMPARE(M().ALwidth[2], 0.3f);
  QCOMPARE(int(M().AHangle[2]), 30);
  QVERIFY(!M().DrawBothHead[2]);
}

// Beside right-axis numerals the frame is drawn 2 % narrower than its
// millimetres: the pointer must hit, read and resize that drawn frame, with
// the numerals and without, at 100 and 200 %.
void PointerWindowTest::PointerWorksOnTheFrameAsDrawn() {
  for (const bool numerals : {true, false}) {
    for (const double zoom : {1.0, 2.0}) {
      const QString name = QStringLiteral("numerals %1, zoom %2").arg(numerals).arg(zoom);
      M().NumVisible[AxisYr] = numerals;
      M().mags = zoom;
      w_->ChangeZoom();
      WaitForRedraw();
      const int y = ClearRow();
      // A new zoom resizes the picture, which is drawn again at its new size.
      QTRY_VERIFY_WITH_TIMEOUT(DrawnRightEdge(y) > M().GSlmargin, 3000);
      const int edge = DrawnRightEdge(y);
      Hover(QPoint(edge, y));
      const QString read = w_->StatusPanel(2)->text();
      QVERIFY2(read.startsWith(QStringLiteral("x = ")), qPrintable(name + QStringLiteral(": ") + read));
      const double x = read.mid(4).toDouble();
      QVERIFY2(std::abs(x - M().Gmax[AxisXb]) <= 0.001 * M().Gmax[AxisXb], qPrintable(name + QStringLiteral(": ") + read));

      clock_ += 2000;
      Press(QPoint(edge, y));
      QCOMPARE(M().target, -1);
      QCOMPARE(M().targetAxis, 5);
      Release(QPoint(edge, y));
      WaitForRedraw();

      // Resized from the corner: the drawn edge ends where the pointer was
      // released, short of it by less than the millimetre the figure keeps.
      const QPoint corner(edge, M().GStmargin + M().GSheight);
      Hover(corner - QPoint(2, 2));
      QCOMPARE(View()->cursor().shape(), Qt::SizeFDiagCursor);
      clock_ += 2000;
      Press(corner - QPoint(2, 2));
      QVERIFY(M().ResizingFrame);
      const QPoint drop = corner + QPoint(43, 17);
      Drag(corner + QPoint(20, 8));
      Drag(drop);
      Release(drop);
      WaitForRedraw();
      QTRY_VERIFY_WITH_TIMEOUT(DrawnRightEdge(ClearRow()) > M().GSlmargin, 3000);
      const int after = DrawnRightEdge(ClearRow());
      QVERIFY2(drop.x() - after >= 0 && drop.x() - after < M().asc,
               qPrintable(name + QStringLiteral(": released at %1, drawn to %2").arg(drop.x()).arg(after)));
    }
  }
}

// The selected arrow is drawn red exactly over the black one: every pixel
// that changes was black and turns red, and nothing else changes.
void PointerWindowTest::SelectedArrowTurnsRedInPlace() {
  QVERIFY(M().NumVisible[AxisYr]);
  const QImage before = w_->View()->Image().copy();
  const Point p1 = M().P1[1], p2 = M().P2[1];
  const QPoint middle((p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2);
  Hover(middle);
  QCOMPARE(int(M().MoveArrow), 3);
  Click(middle);
  QCOMPARE(int(M().EditArrow), 1);
  const QImage& after = w_->View()->Image();
  QCOMPARE(after.size(), before.size());
  int changed = 0;
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x) {
      if (before.pixel(x, y) == after.pixel(x, y)) continue;
      ++changed;
      QVERIFY2(QColor(before.pixel(x, y)) == QColor(Qt::black) && QColor(after.pixel(x, y)) == QColor(Qt::red),
               qPrintable(QStringLiteral("pixel %1,%2 from %3 to %4")
                              .arg(x)
                              .arg(y)
                              .arg(QColor(before.pixel(x, y)).name())
                              .arg(QColor(after.pixel(x, y)).name())));
    }
  }
  QVERIFY(changed > 20);
}

QTEST_MAIN(PointerWindowTest)
#include "PointerWindowTest.moc"
