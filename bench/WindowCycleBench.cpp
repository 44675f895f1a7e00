// The window's work without the window: the redraw cycle of a 20 x 100000
// figure at 100 % zoom on a screen image with unchanged data files, the auto
// refresh round (a rewritten 10000-point file and a deleted flag, reloaded
// and redrawn until the flag is back), and one poll of unchanged files.
//
// Besides the in-process timings, the same big figure is exported to PNG by
// a whole run of the program (`--export`), the figure the redraw is held
// against: the redraw must take under half of it.
//
//   bench_window_cycle [--benchmark_...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "BenchFigures.h"
#include "ChildRun.h"
#include "model/DataFileCache.h"
#include "model/DocumentHost.h"
#include "model/FigureDocuments.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/QtCanvas.h"
#include "render/RedrawCycle.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenHeight = 1080;
constexpr int kPollMs = 100, kRedrawTimerMs = 50;  // the window's Timer3 and Timer1

class QuietHost : public DocumentHost {
 public:
  void RequestRedraw() override { ++requests; }
  void RedrawNow() override {}
  void UpdateDrawingArea() override {}
  void SetCaption(const std::string&) override {}
  void RecentFilesChanged() override {}
  void AutoRefreshChanged(bool) override {}
  void ModeChanged(bool) override {}
  void SetHelpContext(int) override {}
  void RestartDisplay() override {}
  int requests = 0;
};

fs::path Folder() {
  static const fs::path dir = fs::temp_directory_path() / ("qp_bench_window_" + std::to_string(getpid()));
  return dir;
}

// The window's state around one figure: model, documents, screen image.
struct Window {
  explicit Window(const fs::path& figure) {
    m->AppPath = Folder().string() + "/";
    InitScaleFactors(*m, kScreenHeight);
    m->FigFileName[0] = figure.string();
    docs.ShowStart(nullptr);
    const ScreenImageSize size = ChangePanelSize(*m, false, 0, 0);
    image = QImage(std::max(size.width, 1), std::max(size.height, 1), QImage::Format_RGB32);
    options.imageWidth = image.width();
    options.imageHeight = image.height();
    context.textContext.ScreenHeightPixels = kScreenHeight;
  }

  RedrawResult Redraw() {
    options.autoRefresh = docs.AutoRefresh();
    QPainter painter(&image);
    QtCanvas canvas(painter, 96);
    return RunRedrawCycle(*m, canvas, context, options);
  }

  std::unique_ptr<FigureModel> m = std::make_unique<FigureModel>();
  ScriptedQuestions ui;
  MessageTable msg;
  QuietHost host;
  FigureDocuments docs{*m, ui, msg, host};
  THyperText hyperText;
  DrawContext context{ui, msg, hyperText};
  RedrawOptions options;
  QImage image;
};

fs::path BigFigure() {
  static const fs::path figure = [] {
    std::mt19937 random(20261213);
    return bench_figures::MakeFigure(Folder() / "big", 20, 100000, random);
  }();
  return figure;
}

// Files read within a moment of their last change are read again; the
// benchmark's files are older than that before the clock starts.
void LetFilesSettle() {
  std::this_thread::sleep_for(std::chrono::nanoseconds(DataFileCache::kRacyMarginNs) + std::chrono::milliseconds(50));
}

// The redraw a zoom or any command asks for: one figure, files unchanged.
void BM_RedrawBigFigure(benchmark::State& state) {
  Window w(BigFigure());
  w.Redraw();
  DataFileCache::Shared().ResetCounters();
  for (auto _ : state) benchmark::DoNotOptimize(w.Redraw());
  state.counters["parses"] = static_cast<double>(DataFileCache::Shared().Parses());
  state.counters["points"] = 20 * 100000;
}
BENCHMARK(BM_RedrawBigFigure)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two figures side by side: every redraw reads both back from their texts,
// their data from the cache (arg 1) or, with the cache held empty, from disk (arg 0).
void BM_RedrawTwoFiguresSideBySide(benchmark::State& state) {
  const bool cached = state.range(0) == 1;
  Window w(BigFigure());
  std::mt19937 random(7);
  const fs::path second = bench_figures::MakeFigure(Folder() / "second", 3, 1000, random);
  LetFilesSettle();
  w.ui.QueueAnswer(Answer::No);  // keep the first figure on the screen
  w.docs.OpenFigure(second.string());
  DataFileCache::Shared().SetCapacity(cached ? std::size_t{512} << 20 : 0);
  w.Redraw();
  DataFileCache::Shared().ResetCounters();
  for (auto _ : state) benchmark::DoNotOptimize(w.Redraw());
  state.counters["parses/redraw"] =
      benchmark::Counter(static_cast<double>(DataFileCache::Shared().Parses()), benchmark::Counter::kAvgIterations);
  DataFileCache::Shared().SetCapacity(std::size_t{512} << 20);
}
BENCHMARK(BM_RedrawTwoFiguresSideBySide)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Auto refresh: the producer rewrites a 10000-point file and deletes the
// flag; timed from there to the redrawn figure with the flag back, without
// the waits of the poll and redraw timers (reported as the worst case).
void BM_AutoRefreshRound(benchmark::State& state) {
  std::mt19937 random(11);
  const fs::path figure = bench_figures::MakeFigure(Folder() / "driven", 1, 10000, random);
  Window w(figure);
  w.docs.ToggleAutoRefresh();
  w.docs.Poll();
  w.Redraw();
  const fs::path data = figure.parent_path() / "s0.txt";
  const fs::path flag = figure.parent_path() / kReadyFlagName;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench_figures::WriteSeries(data, 10000, ++round % 5, random);
    fs::remove(flag);
    state.ResumeTiming();
    if (!w.docs.Poll()) state.SkipWithError("the poll saw no change");
    w.Redraw();
    if (!fs::exists(flag)) state.SkipWithError("the flag is not back");
  }
  // The round's own time plus, at worst, a whole poll interval and the redraw timer.
  state.counters["timer_waits_ms_at_worst"] = kPollMs + kRedrawTimerMs;
}
BENCHMARK(BM_AutoRefreshRound)->Unit(benchmark::kMillisecond)->UseRealTime();

// One poll of the 20 unchanged files of the big figure, flag in place.
void BM_PollUnchanged(benchmark::State& state) {
  Window w(BigFigure());
  w.docs.ToggleAutoRefresh();
  w.docs.Poll();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (w.docs.Poll()) state.SkipWithError("an unchanged file was taken as changed");
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Ten polls a second: the share of one core they take, in percent.
  if (state.iterations() > 0) state.counters["core_percent_at_10_per_s"] = seconds / state.iterations() * 10 * 100;
}
BENCHMARK(BM_PollUnchanged)->Unit(benchmark::kMicrosecond);

// `quillplot --export big.png big.qpf`, a whole run: reading, drawing at
// 200 %, writing. Median of five runs, printed before the in-process cases.
void ExportReference() {
  const fs::path out = Folder() / "big.png";
  std::vector<double> times;
  for (int r = 0; r < 5; ++r) {
    const ChildRun run = RunChild(QP_BINARY, {"--export", out.string(), BigFigure().string()}, Folder() / "err.txt");
    if (!run.ok) {
      std::printf("quillplot --export of the big figure failed\n");
      return;
    }
    times.push_back(run.seconds);
  }
  std::sort(times.begin(), times.end());
  std::printf("quillplot --export big.png (20 x 100000), whole run: median %.1f ms, best %.1f ms\n",
              times[2] * 1000, times[0] * 1000);
  std::printf("redraw target: under %.1f ms (half the median)\n\n", times[2] * 500);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LC_ALL", "C", 1);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  BigFigure();
  LetFilesSettle();
  ExportReference();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
