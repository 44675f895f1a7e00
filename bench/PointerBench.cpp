// The figure as its own editor on the largest figure (20 series of 100000
// points, lines and marks), in the real main window on the offscreen
// platform: recorded press, move and release events replayed on its figure
// view, timed per move event (target under 5 ms), and the data point under
// a press found through the grid of point positions (target under 1 ms),
// against the plain scan and with the grid built afresh after a redraw.
//
//   bench_pointer [--benchmark_...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "BenchFigures.h"
#include "model/FigureModel.h"
#include "render/PointHitIndex.h"
#include "render/PointerEditing.h"
#include "ui/FigureView.h"
#include "ui/MainWindow.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder() {
  static const fs::path dir = fs::temp_directory_path() / ("qp_bench_pointer_" + std::to_string(getpid()));
  return dir;
}

// One recorded pointer event on the figure view.
struct Recorded {
  QEvent::Type type;
  QPoint at;
  Qt::MouseButtons buttons;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

class OpenWindow {
 public:
  OpenWindow() {
    std::mt19937 random(20261213);
    const fs::path figure = bench_figures::MakeFigure(Folder() / "big", 20, 100000, random);
    // A home of its own with a settings file: no first-run greeting.
    const fs::path home = Folder() / "home";
    fs::create_directories(home / "config" / "Quillplot");
    std::ofstream(home / "config" / "Quillplot" / "Quillplot.ini") << "[Options]\nHeight=700\nWidth=1000\n";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    StartupRequest startup;
    startup.executed = true;
    startup.kind = StartupFileKind::Figure;
    startup.path = figure.string();
    // A message the reading shows (a full series is reported as too long)
    // would wait for a person: it is closed, and each text told once.
    auto* closer = new QTimer(qApp);
    QObject::connect(closer, &QTimer::timeout, [] {
      static QString last;
      if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->text() != last) {
          last = box->text();
          std::fprintf(stderr, "message closed: %s\n", qPrintable(last));
        }
        modal->close();
      }
    });
    closer->start(100);
    window = std::make_unique<TMain>(startup);
    window->show();
    while (window->RedrawCount() == 0) QApplication::processEvents(QEventLoop::AllEvents, 50);
    // The first drawing may size the image anew and ask for one more.
    for (int k = 0; k < 40; ++k) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  ~OpenWindow() {
    window->Model().Modified.fill(0);
    window->close();
    window.reset();
    std::error_code ec;
    fs::remove_all(Folder(), ec);
  }

  FigureModel& M() { return window->Model(); }
  void Send(const Recorded& r) {
    const Qt::MouseButton button = r.type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(r.type, QPointF(r.at), QPointF(window->View()->mapToGlobal(r.at)), button, r.buttons,
                  r.modifiers);
    e.setTimestamp(clock += 16);
    QApplication::sendEvent(window->View(), &e);
  }
  // A press, `moves` moves along a path and the release back at the press
  // point (so the figure ends where it started and no redraw runs).
  std::vector<Recorded> DragAndBack(QPoint from, QPoint by, int moves, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    std::vector<Recorded> events{{QEvent::MouseButtonPress, from, Qt::LeftButton, mods}};
    for (int k = 1; k <= moves; ++k) {
      const double t = static_cast<double>(k) / moves;
      const double u = t < 0.5 ? 2 * t : 2 - 2 * t;  // out and back
      events.push_back({QEvent::MouseMove, from + QPoint(static_cast<int>(by.x() * u), static_cast<int>(by.y() * u)),
                        Qt::LeftButton, mods});
    }
    events.push_back({QEvent::MouseButtonRelease, from, Qt::NoButton, mods});
    return events;
  }

  std::unique_ptr<TMain> window;
  ulong clock = 1000000;
};

OpenWindow* window_under_test = nullptr;

// Replays the events; the time of the moves alone, per move, is the counter.
// With `painted`, each move also waits for the view to be painted on the
// screen, as the window's event loop does between two moves.
void Replay(benchmark::State& state, const std::vector<Recorded>& events, bool painted = false) {
  OpenWindow& s = *window_under_test;
  double moveSeconds = 0;
  long moves = 0;
  for (auto _ : state) {
    for (const Recorded& r : events) {
      const auto t0 = std::chrono::steady_clock::now();
      s.Send(r);
      if (painted) QApplication::processEvents();
      if (r.type == QEvent::MouseMove) {
        moveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++moves;
      }
    }
    // The redraw a release asks for is not what is measured here.
    s.window->Timer(1)->stop();
  }
  // Microseconds, so the figure reads without a metric prefix.
  state.counters["us_per_move"] = moves > 0 ? 1e6 * moveSeconds / moves : 0;
  state.counters["moves"] = static_cast<double>(moves);
}

// The frame dragged by its bottom edge: a dashed outline follows the pointer.
void BM_ReplayFrameDrag(benchmark::State& state) {
  FigureModel& m = window_under_test->M();
  const QPoint edge(m.GSlmargin + m.GSwidth * 4 / 5, m.GStmargin + m.GSheight);
  Replay(state, window_under_test->DragAndBack(edge, QPoint(120, 60), 100));
}
BENCHMARK(BM_ReplayFrameDrag)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the view painted after every move.
void BM_ReplayFrameDragPainted(benchmark::State& state) {
  FigureModel& m = window_under_test->M();
  const QPoint edge(m.GSlmargin + m.GSwidth * 4 / 5, m.GStmargin + m.GSheight);
  Replay(state, window_under_test->DragAndBack(edge, QPoint(120, 60), 100), true);
}
BENCHMARK(BM_ReplayFrameDragPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// A legend dragged by its box.
void BM_ReplayLegendDrag(benchmark::State& state) {
  FigureModel& m = window_under_test->M();
  const QPoint box(m.lblLeft[6] + m.lblWidth[6] / 2, m.lblTop[6] + m.lblHeight[6] / 2);
  Replay(state, window_under_test->DragAndBack(box, QPoint(-80, 50), 100));
}
BENCHMARK(BM_ReplayLegendDrag)->Unit(benchmark::kMillisecond)->UseRealTime();

// Measuring with Shift: the rubber band and the difference read-out.
void BM_ReplayMeasure(benchmark::State& state) {
  FigureModel& m = window_under_test->M();
  const QPoint p0(m.GSlmargin + m.GSwidth / 3, m.GStmargin + m.GSheight / 5);
  Replay(state, window_under_test->DragAndBack(p0, QPoint(0, m.GSheight / 2), 100, Qt::ShiftModifier));
}
BENCHMARK(BM_ReplayMeasure)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pointer passing over the frame with no button: coordinates read out.
void BM_ReplayHover(benchmark::State& state) {
  FigureModel& m = window_under_test->M();
  std::vector<Recorded> events;
  for (int k = 0; k < 100; ++k)
    events.push_back({QEvent::MouseMove, QPoint(m.GSlmargin + 5 + k * (m.GSwidth - 10) / 100, m.GStmargin + m.GSheight / 2),
                      Qt::NoButton});
  Replay(state, events);
}
BENCHMARK(BM_ReplayHover)->Unit(benchmark::kMillisecond)->UseRealTime();

// Presses strictly inside the frame, many of them on drawn points.
std::vector<QPoint> PressPoints(const FigureModel& m, int n) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> x(m.GSlmargin + 1, m.GSlmargin + m.GSwidth - 1);
  std::uniform_int_distribution<int> y(m.GStmargin + 1, m.GStmargin + m.GSheight - 1);
  std::vector<QPoint> points;
  for (int k = 0; k < n; ++k) points.emplace_back(x(random), y(random));
  return points;
}

// The point under a press from the grid of the last drawing.
void BM_HitTestGrid(benchmark::State& state) {
  PointerEditing& editor = window_under_test->window->Pointer();
  const std::vector<QPoint> presses = PressPoints(window_under_test->M(), 1000);
  editor.PointAt(presses[0].x(), presses[0].y());  // built once per drawing
  std::size_t k = 0, hits = 0;
  for (auto _ : state) {
    const QPoint& p = presses[k++ % presses.size()];
    hits += editor.PointAt(p.x(), p.y()).series != 0;
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(k);
}
BENCHMARK(BM_HitTestGrid)->Unit(benchmark::kMicrosecond);

// The same presses answered by the plain scan in series and point order.
void BM_HitTestScan(benchmark::State& state) {
  const FigureModel& m = window_under_test->M();
  const std::vector<QPoint> presses = PressPoints(m, 1000);
  std::size_t k = 0;
  for (auto _ : state) {
    const QPoint& p = presses[k++ % presses.size()];
    benchmark::DoNotOptimize(ScanForPoint(m, p.x(), p.y()));
  }
}
BENCHMARK(BM_HitTestScan)->Unit(benchmark::kMillisecond);

// The first press after a redraw: the grid is built from the 2 000 000 positions.
void BM_HitTestFirstAfterRedraw(benchmark::State& state) {
  PointerEditing& editor = window_under_test->window->Pointer();
  const FigureModel& m = window_under_test->M();
  for (auto _ : state) {
    editor.PassDrawn();
    benchmark::DoNotOptimize(editor.PointAt(m.GSlmargin + m.GSwidth / 2, m.GStmargin + m.GSheight / 2));
  }
}
BENCHMARK(BM_HitTestFirstAfterRedraw)->Unit(benchmark::kMillisecond);

// A press and release on a drawn point of the real view (the hit test
// inside), away from the frame edges and the boxes.
void BM_PressAndReleaseOnAPoint(benchmark::State& state) {
  OpenWindow& s = *window_under_test;
  const FigureModel& m = s.M();
  auto inBox = [&](QPoint p) {
    for (int k = 1; k <= m.NumLegend; ++k)
      if (p.x() >= m.lblLeft[k] - 2 && p.x() <= m.lblLeft[k] + m.lblWidth[k] + 2 && p.y() >= m.lblTop[k] - 2 &&
          p.y() <= m.lblTop[k] + m.lblHeight[k] + 2)
        return true;
    return false;
  };
  QPoint p;
  for (int j = 50000; j < m.NumData[3]; j += 7) {
    p = QPoint(m.GSlmargin + m.GXs[3][j], m.GStmargin + m.GSheight - m.GYs[3][j]);
    if (m.GXs[3][j] > 20 && m.GXs[3][j] < m.GSwidth - 20 && m.GYs[3][j] > 20 && m.GYs[3][j] < m.GSheight - 20 &&
        !inBox(p))
      break;
  }
  long hits = 0, presses = 0;
  for (auto _ : state) {
    s.Send({QEvent::MouseButtonPress, p, Qt::LeftButton});
    hits += m.DS != 0;
    ++presses;
    s.Send({QEvent::MouseButtonRelease, p, Qt::NoButton});
    s.window->Timer(1)->stop();
    // Pressed again, the selected point opens its series' dialog: keep it a first press.
    s.M().SelectedDS = 0;
  }
  state.counters["hit_share"] = presses > 0 ? static_cast<double>(hits) / presses : 0;
}
BENCHMARK(BM_PressAndReleaseOnAPoint)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("LC_ALL", "C", 1);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  window_under_test = new OpenWindow;
  std::printf("figure: %d series of %d points; frame %d x %d pixels\n\n", int(window_under_test->M().NumDataSeries),
              window_under_test->M().NumData[1], window_under_test->M().GSwidth, window_under_test->M().GSheight);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete window_under_test;
  return 0;
}
