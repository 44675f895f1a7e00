// On a screen of device pixel ratio 2 the figure image holds twice the
// pixels each way, drawn at that resolution, while the figure's screen
// scale stays in logical pixels.
#include <QFile>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "model/FigureModel.h"
#include "ui/FigureView.h"
#include "ui/MainWindow.h"

class HighResolutionTest : public QObject {
  Q_OBJECT
 private slots:
  void FigureImageIsDrawnAtTheDeviceResolution();
};

void HighResolutionTest::FigureImageIsDrawnAtTheDeviceResolution() {
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
  QDir().mkpath(home.path() + QStringLiteral("/config/Quillplot"));
  QFile ini(home.path() + QStringLiteral("/config/Quillplot/Quillplot.ini"));
  QVERIFY(ini.open(QIODevice::WriteOnly));
  ini.write("[Options]\nHeight=500\nWidth=700\n");
  ini.close();

  StartupRequest startup;
  startup.kind = StartupFileKind::Figure;
  startup.path = QP_SOURCE_DIR "/Samples/Spline.qpf";
  TMain w(startup);
  w.show();
  QTRY_VERIFY_WITH_TIMEOUT(w.RedrawCount() > 0, 5000);
  QCOMPARE(w.devicePixelRatio(), 2.0);

  const FigureModel& m = w.Model();
  const QImage& image = w.View()->Image();
  QCOMPARE(image.devicePixelRatio(), 2.0);
  const QSize logical = w.View()->LogicalSize();
  QCOMPARE(w.View()->size(), logical);
  QCOMPARE(image.width(), 2 * logical.width());
  QCOMPARE(image.height(), 2 * logical.height());
  // The scale is the logical screen's: its height in logical pixels / ScreenHeight.
  QCOMPARE(m.a0, w.screen()->size().height() / m.ScreenHeight);
  QCOMPARE(m.asc, m.mags * m.a0);

  // The frame's left edge is a line two device pixels wide that meets twice
  // its logical place, with background right beside it: drawn at the
  // device's resolution, not a one-pixel line scaled up.
  const int y = 2 * (m.GStmargin + m.GSheight / 2);
  const int x = 2 * m.GSlmargin;
  auto dark = [&](int px) { return qGray(image.pixel(px, y)) < 128; };
  int first = x - 2;
  while (first <= x + 1 && !dark(first)) ++first;
  QVERIFY(first == x - 1 || first == x);
  QVERIFY(dark(first + 1));
  QVERIFY(!dark(first - 1) && !dark(first + 2));
}

QTEST_MAIN(HighResolutionTest)
#include "HighResolutionTest.moc"
