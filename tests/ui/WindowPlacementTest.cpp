// Where the program's boxes and dialogs open, through the real windows: a
// box opens centred over the window it belongs to (the modal box that is
// up, else the main window) whatever parent its code gave it, belongs to
// that window, stays on the screen and, when it is a notice that holds
// nothing up, takes the focus. And the status panels show their whole text.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "tests/ui/WindowFixture.h"
#include "ui/HelpSearch.h"
#include "ui/HelpTreeView.h"
#include "ui/PointerWindowHost.h"

namespace {

// The centres of two windows (no frames on this platform) within a pixel or two.
bool CentredOver(const QWidget* box, const QWidget* owner) {
  const QPoint d = box->geometry().center() - owner->geometry().center();
  return std::abs(d.x()) <= 2 && std::abs(d.y()) <= 2;
}

QString Where(const QWidget* box, const QWidget* owner) {
  return QStringLiteral("box %1,%2 %3x%4 over %5,%6 %7x%8")
      .arg(box->x()).arg(box->y()).arg(box->width()).arg(box->height())
      .arg(owner->x()).arg(owner->y()).arg(owner->width()).arg(owner->height());
}

// The visible top-level window named `name`.
QWidget* Shown(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

class WindowPlacementTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init() {
    Init();
    Start(CopySample(home_->path(), QStringLiteral("Legend")));
    // Not in the middle of the screen, so that "centred on the screen"
    // and "centred over the main window" differ.
    w_->move(20, 10);
    QTRY_COMPARE(w_->pos(), QPoint(20, 10));
  }
  void cleanup() { Cleanup(); }

  void BoxesWithoutAParentOpenOverTheMainWindow_data();
  void BoxesWithoutAParentOpenOverTheMainWindow();
  void NoticesOfAModalBoxStandOverItAndTakeTheFocus_data();
  void NoticesOfAModalBoxStandOverItAndTakeTheFocus();
  void F1NoticeOnTheFigureOpensOverTheMainWindow();
  void StatusPanelsShowTheirWholeText_data();
  void StatusPanelsShowTheirWholeText();
};

void WindowPlacementTest::BoxesWithoutAParentOpenOverTheMainWindow_data() {
  QTest::addColumn<bool>("nearTheCorner");
  // Centred over the main window; or, when that would put it off the
  // screen, moved onto it.
  QTest::newRow("main window on the screen") << false;
  QTest::newRow("main window half off the screen's bottom-right corner") << true;
}

void WindowPlacementTest::BoxesWithoutAParentOpenOverTheMainWindow() {
  QFETCH(bool, nearTheCorner);
  const QRect screen = w_->screen()->availableGeometry();
  if (nearTheCorner) {
    w_->move(screen.bottomRight() - QPoint(w_->width() / 2, w_->height() / 2));
    QApplication::processEvents();
  }
  QDialog box;  // no parent, as a toolkit's own box may have
  box.resize(300, 120);
  QRect shown;
  QWindow* transient = nullptr;
  QTimer::singleShot(0, &box, [&] {
    shown = box.geometry();
    transient = box.windowHandle()->transientParent();
    box.reject();
  });
  box.exec();
  QCOMPARE(transient, w_->windowHandle());
  QVERIFY2(screen.contains(shown), qPrintable(Where(&box, w_.get())));
  if (!nearTheCorner) QVERIFY2(CentredOver(&box, w_.get()), qPrintable(Where(&box, w_.get())));
  // (Against the screen's corner, give or take the frame.)
  else QVERIFY((screen.bottomRight() - shown.bottomRight()).manhattanLength() <= 8);
}

void WindowPlacementTest::NoticesOfAModalBoxStandOverItAndTakeTheFocus_data() {
  QTest::addColumn<bool>("byF1");
  QTest::newRow("F1 in the box (the help reader)") << true;
  QTest::newRow("the box's Help button") << false;
}

void WindowPlacementTest::NoticesOfAModalBoxStandOverItAndTakeTheFocus() {
  QFETCH(bool, byF1);
  TMyMessageDlg* box = nullptr;
  QRect boxAt, noticeAt;
  QWindow *noticeBelongsTo = nullptr, *boxWindow = nullptr;
  bool noticeActive = false, boxActiveAgain = false;
  // The notice, whichever way it came: a window shown over the box.
  const auto inspect = [&](QWidget* notice) {
    noticeAt = notice->geometry();
    noticeBelongsTo = notice->windowHandle()->transientParent();
    boxWindow = box->windowHandle();
    noticeActive = QTest::qWaitFor([&] { return QApplication::activeWindow() == notice; }, 2000);
    notice->close();
    boxActiveAgain = QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, 2000);
  };
  WhenModal([&](QWidget* w) {
    box = qobject_cast<TMyMessageDlg*>(w);
    if (box == nullptr) {
      w->close();
      return;
    }
    boxAt = box->geometry();
    if (byF1) {
      // The box's page in the help reader, which holds nothing up.
      QTest::keyClick(box, Qt::Key_F1);
      QWidget* notice = nullptr;
      if (QTest::qWaitFor([&] { return (notice = Shown(QStringLiteral("HelpReader"))) != nullptr; }, 2000))
        inspect(notice);
    } else {
      WhenModal([&](QWidget* notice) { inspect(notice); }, box);
      QTest::mouseClick(box->btnHelp(), Qt::LeftButton);
    }
    box->close();
  });
  // File > Open Slide Program asks first, with OK and Help.
  A("mmOpenSlide")->trigger();
  QVERIFY(box != nullptr);
  QVERIFY2(!noticeAt.isNull(), "no notice was shown");
  QCOMPARE(noticeBelongsTo, boxWindow);
  const QPoint d = noticeAt.center() - boxAt.center();
  QVERIFY2(std::abs(d.x()) <= 2 && std::abs(d.y()) <= 2,
           qPrintable(QStringLiteral("notice centre %1,%2 off the box's").arg(d.x()).arg(d.y())));
  QVERIFY(noticeActive);
  QVERIFY(boxActiveAgain);
  // The box itself stood over the main window.
  const QPoint b = boxAt.center() - w_->geometry().center();
  QVERIFY2(std::abs(b.x()) <= 2 && std::abs(b.y()) <= 2, "the box is not centred over the main window");
}

void WindowPlacementTest::F1NoticeOnTheFigureOpensOverTheMainWindow() {
  w_->activateWindow();
  w_->View()->setFocus();
  QTRY_VERIFY(QApplication::activeWindow() == w_.get());
  QTest::keyClick(w_->View(), Qt::Key_F1);
  QWidget* notice = nullptr;
  QTRY_VERIFY((notice = Shown(QStringLiteral("HelpReader"))) != nullptr);
  QVERIFY2(CentredOver(notice, w_.get()), qPrintable(Where(notice, w_.get())));
  QCOMPARE(notice->windowHandle()->transientParent(), w_->windowHandle());
  QTRY_VERIFY(QApplication::activeWindow() == notice);
  notice->close();
}

void WindowPlacementTest::StatusPanelsShowTheirWholeText_data() {
  QTest::addColumn<int>("windowWidth");
  QTest::newRow("a wide window") << 1000;
  // The empty panels give up their room to those with text.
  QTest::newRow("a narrower window") << 860;
}

void WindowPlacementTest::StatusPanelsShowTheirWholeText() {
  QFETCH(int, windowWidth);
  w_->resize(windowWidth, w_->height());
  // The frame's size while it is dragged, through the pointer editing's host.
  PointerWindowHost host(*w_);
  host.SetStatus(1, "Height = 60mm, Width = 87mm");
  // The first point of the series shown with its values: panel 4 names the
  // data file with its date.
  FigureModel& m = w_->Model();
  m.SelectedDS = 1;
  m.SelectedDataNumber = 1;
  m.ShowValue = 1;
  w_->RequestRedraw();
  QTRY_VERIFY_WITH_TIMEOUT(w_->StatusPanel(4)->text().startsWith(QLatin1String("Legend.txt: ")), 3000);
  host.SetStatus(1, "Height = 60mm, Width = 87mm");
  QApplication::processEvents();
  const QWidget* strip = w_->StatusPanel(0)->parentWidget();
  for (int k : {1, 4}) {
    const QLabel* panel = w_->StatusPanel(k);
    const int text = panel->fontMetrics().horizontalAdvance(panel->text());
    QVERIFY2(text <= panel->contentsRect().width(),
             qPrintable(QStringLiteral("panel %1: '%2' needs %3 px, has %4").arg(k).arg(panel->text()).arg(text)
                            .arg(panel->contentsRect().width())));
    QVERIFY2(panel->geometry().right() < strip->width(),
             qPrintable(QStringLiteral("panel %1 ends at %2, the bar at %3").arg(k).arg(panel->geometry().right())
                            .arg(strip->width())));
  }
}

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
