// Small hostile figures and settings in the real window: a title placed far
// out, long titles, a huge frame, a huge zoom or window size must not make the
// window's pictures huge. The window stays within the screen, the screen
// image within its bound, and the process's peak memory well below what such
// pictures would take.
#include <QScreen>
#include <QScrollArea>
#include <QtTest>
#include <fstream>
#include <string>

#include "tests/ui/WindowFixture.h"

namespace {

// What any figure file under a megabyte may take in the window, at most.
constexpr long long kPeakLimitKb = 300 * 1024;

// The peak resident memory of this process, in kB (VmHWM), -1 when unknown.
long long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

// Starts the peak anew at the present use, so each case counts alone.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

std::string Repeat(const std::string& unit, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  return text;
}

// A figure without series: frame line, the five titles with their legend lines.
QByteArray Figure(const std::string& frame, const std::string& title, const std::string& titleLine,
                  const std::string& axisTitle) {
  std::string s =
      "Figure property file for Quillplot ver.2.90\n\n-1\n\n0\n\n[Frame]\n" + frame +
      "\nArial\n\n[X-axis]\n10  0  5  2  0  0  0  0  0  0\n[U-axis]\n10  0  5  2  0  0  0  0  0  0\n"
      "[Y-axis]\n10  0  5  2  0  0  0  0  0\n[R-axis]\n10  0  5  2  0  0  0  0  0\n\n"
      "[Titles & legends]\n5\n\n" +
      title + "\n" + titleLine + "\n" + axisTitle + "\n5  0.0  0.0  0  0.0\n\n5  0.0  0.0  0  0.0\n" + axisTitle +
      "\n5  0.0  0.0  0  0.0\n\n5  0.0  0.0  0  0.0\n\n"
      "[Arrow]\n0\n\n[Definite Integral]\n0  -9999  -9999  -9999  -9999\n\n"
      "[Global Variables]\n          \n0  0  0  0  0  0\n\n[Background Image]\n\n0  0\n";
  return QByteArray::fromStdString(s);
}

const std::string kFrame = "70 100 30 20 0.3 10 16777215 0 1";
const std::string kTitleLine = "5  0.0  0.0  0  2.0";

}  // namespace

class LargeFigureWindowTest : public QObject, public WindowFixture {
  Q_OBJECT
 private slots:
  void init() { Init(); }
  void cleanup() { Cleanup(); }
  void HostileFiguresStayWithinTheScreenAndTheirMemory_data();
  void HostileFiguresStayWithinTheScreenAndTheirMemory();
};

void LargeFigureWindowTest::HostileFiguresStayWithinTheScreenAndTheirMemory_data() {
  QTest::addColumn<QByteArray>("figure");  // empty: the window starts without a file
  QTest::addColumn<QString>("settings");
  const QString plain = QStringLiteral("[Options]\nHeight=500\nWidth=700\n");
  const std::string markup = "[b]x[/b][^]2[-] plain words [R]red[K] ";
  QTest::newRow("title 100000 mm right and down")
      << Figure(kFrame, "Title", "5  100000.0  100000.0  0  2.0", "[3]x") << plain;
  QTest::newRow("long title and axis titles")
      << Figure(kFrame, Repeat(markup, 300000), kTitleLine, Repeat("Wide axis title ", 200000)) << plain;
  QTest::newRow("frame of 100000 mm without paper")
      << Figure("100000 100000 30 20 0.3 10 16777215 0 1", "Title", kTitleLine, "[3]x")
      << plain + QStringLiteral("Pwidth=0\nPheight=0\n");
  QTest::newRow("zoom of 10000 percent") << Figure(kFrame, "Title", kTitleLine, "[3]x")
                                   << plain + QStringLiteral("MagScreen=100\n");
  // (Both sides that large would maximise the window instead.)
  QTest::newRow("window 100000 pixels high in the settings")
      << QByteArray() << QStringLiteral("[Options]\nHeight=100000\nWidth=700\n");
  QTest::newRow("window 100000 pixels wide in the settings")
      << QByteArray() << QStringLiteral("[Options]\nHeight=500\nWidth=100000\n");
}

void LargeFigureWindowTest::HostileFiguresStayWithinTheScreenAndTheirMemory() {
  QFETCH(QByteArray, figure);
  QFETCH(QString, settings);
  QVERIFY(figure.size() < 1024 * 1024);
  QString path;
  if (!figure.isEmpty()) {
    path = home_->path() + QStringLiteral("/Hostile.qpf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(figure);
  }
  const bool peakReset = ResetPeak();

  Start(path, false, settings);
  QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
  // Every redraw the first one asked for (the window fitted to the figure,
  // the image resized) has run, and the window has painted what it shows.
  QTRY_VERIFY_WITH_TIMEOUT(!w_->Timer(1)->isActive(), 20000);
  w_->repaint();
  QCoreApplication::processEvents();

  const QSize screen = w_->screen()->availableGeometry().size();
  QVERIFY2(w_->width() <= screen.width() && w_->height() <= screen.height(),
           qPrintable(QStringLiteral("window %1 x %2 on a screen of %3 x %4")
                          .arg(w_->width()).arg(w_->height()).arg(screen.width()).arg(screen.height())));
  const QImage& image = w_->findChild<FigureView*>()->Image();
  QVERIFY2(static_cast<double>(image.width()) * image.height() <= 24e6,
           qPrintable(QStringLiteral("screen image %1 x %2").arg(image.width()).arg(image.height())));

#ifndef QUILLPLOT_SANITIZE
  // (Under AddressSanitizer freed memory waits in a quarantine and every
  // allocation has its shadow: resident memory says little there.)
  const long long peak = PeakResidentKb();
  if (peak < 0) QSKIP("no /proc/self/status here");
  qInfo("peak resident memory %lld MB, window %d x %d, image %d x %d", peak / 1024, w_->width(), w_->height(),
        image.width(), image.height());
  if (!peakReset) qWarning("the peak could not be reset: it counts the earlier cases as well");
  QVERIFY2(peak < kPeakLimitKb, qPrintable(QStringLiteral("peak resident memory %1 MB").arg(peak / 1024)));
#endif
}

QTEST_MAIN(LargeFigureWindowTest)
#include "LargeFigureWindowTest.moc"
