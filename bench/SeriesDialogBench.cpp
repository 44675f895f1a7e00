// Opening the data series dialog on a data file of 100000 lines: the
// dialog built, loaded from the model and painted once on the offscreen
// platform, with the preview grid showing its first rows. Beside it, the
// preview's own share (indexing the file's lines) and, for scale, the whole
// file split into cells as an eager grid would fill it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "model/DataPreview.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "ui/DataSeriesDialog.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 100000;

// A file of "x y z label" lines in a temporary folder, removed at exit.
class LongFile {
 public:
  LongFile() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("qp_seriesdialog_" + std::to_string(rd()));
    fs::create_directories(dir_);
    path_ = (dir_ / "long.txt").string();
    std::ofstream out(path_, std::ios::binary);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    char buf[96];
    for (int k = 1; k <= kLines; ++k) {
      const int n = std::snprintf(buf, sizeof buf, "%d  %.6g  %.6g  p%d\n", k, value(rng), value(rng), k);
      out.write(buf, n);
    }
  }
  ~LongFile() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  fs::path dir_;
  std::string path_;
};

const LongFile& File() {
  static const LongFile file;
  return file;
}

void BM_OpenSeriesDialog(benchmark::State& state) {
  FigureModel m;
  m.SetInitialParameters();
  m.NumDataSeries = 1;
  m.DS = 1;
  m.DataSeries[1] = File().Path();
  ScriptedQuestions ui;
  MessageTable msg;
  for (auto _ : state) {
    TDataSeriesDialog dialog(m, ui, msg);
    dialog.FormShow();
    dialog.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(dialog.StringGrid->model()->rowCount());
    dialog.hide();
  }
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_OpenSeriesDialog)->Unit(benchmark::kMillisecond);

void BM_PreviewIndexLines(benchmark::State& state) {
  for (auto _ : state) {
    DataPreview preview;
    preview.Open(File().Path());
    benchmark::DoNotOptimize(preview.LineCount());
  }
}
BENCHMARK(BM_PreviewIndexLines)->Unit(benchmark::kMillisecond);

void BM_PreviewSplitEveryLine(benchmark::State& state) {
  DataPreview preview;
  preview.Open(File().Path());
  for (auto _ : state) {
    std::size_t cells = 0;
    for (int r = 1; r <= preview.LineCount(); ++r) cells += preview.Row(r).size();
    benchmark::DoNotOptimize(cells);
  }
}
BENCHMARK(BM_PreviewSplitEveryLine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
