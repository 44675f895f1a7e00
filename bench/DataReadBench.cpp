// Reading data files: LoadDataSeries against the practical limit, a plain loop
// that reads each file whole and parses its two numbers per line.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/DataFileReader.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 20;
constexpr int kRows = 100000;

// Twenty files of "x, y" rows in a temporary folder, removed at exit.
class DataFolder {
 public:
  DataFolder() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("qp_dataread_" + std::to_string(rd()));
    fs::create_directories(dir_);
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    char buf[64];
    for (int f = 0; f < kFiles; ++f) {
      std::string text;
      text.reserve(static_cast<std::size_t>(kRows) * 24);
      for (int r = 0; r < kRows; ++r) {
        const int n = std::snprintf(buf, sizeof buf, "%.6g, %.6g\n", r * 0.001, value(rng));
        text.append(buf, static_cast<std::size_t>(n));
      }
      const fs::path p = dir_ / ("data" + std::to_string(f) + ".txt");
      std::ofstream(p, std::ios::binary) << text;
      paths_.push_back(p.string());
    }
  }
  ~DataFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  fs::path dir_;
  std::vector<std::string> paths_;
};

const DataFolder& Folder() {
  static const DataFolder folder;
  return folder;
}

// Reads a file whole and parses "x, y" per line with std::from_chars.
void PlainLoop(benchmark::State& state) {
  const auto& paths = Folder().Paths();
  std::vector<double> xs(kRows), ys(kRows);
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& path : paths) {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      std::string buf(static_cast<std::size_t>(fs::file_size(path)), '\0');
      const std::size_t got = std::fread(buf.data(), 1, buf.size(), f);
      std::fclose(f);
      const char* p = buf.data();
      const char* end = p + got;
      std::size_t n = 0;
      while (p < end && n < xs.size()) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (nl == nullptr) nl = end;
        auto r = std::from_chars(p, nl, xs[n]);
        const char* q = r.ptr;
        while (q < nl && (*q == ',' || *q == ' ')) ++q;
        std::from_chars(q, nl, ys[n]);
        ++n;
        p = nl + 1;
      }
      sum += xs[n - 1] + ys[n - 1];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kFiles * kRows);
}
BENCHMARK(PlainLoop)->Unit(benchmark::kMillisecond);

// Every file parsed (the reload command's way), or, with arg 1, files
// unchanged since their last read taken from the data-file cache.
void LoadTwentySeries(benchmark::State& state) {
  const DataFreshness freshness = state.range(0) == 1 ? DataFreshness::Cached : DataFreshness::FromDisk;
  SetDecimalSeparator('.');
  const auto& paths = Folder().Paths();
  FigureModel m;
  m.SetInitialParameters();
  m.NumDataSeries = kFiles;
  for (int i = 1; i <= kFiles; ++i) m.DataSeries[i] = paths[static_cast<std::size_t>(i - 1)];
  ScriptedQuestions ui;
  MessageTable msg;
  LoadDataSeries(m, ui, msg, DataFreshness::FromDisk);
  for (auto _ : state) {
    LoadDataSeries(m, ui, msg, freshness);
    benchmark::DoNotOptimize(m.GY[kFiles][kRows]);
  }
  if (m.NumData[kFiles] != kRows) state.SkipWithError("not every row was read");
  state.SetItemsProcessed(state.iterations() * kFiles * kRows);
}
BENCHMARK(LoadTwentySeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
