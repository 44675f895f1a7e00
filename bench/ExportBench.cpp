// Whole runs of `quillplot --export` on a large and a small figure, to PNG,
// PDF and SVG: loading, drawing and writing together, as a user waits for them.
// A third figure carries 20 titles of a megabyte of mark-up each (markup).
//
// Writes both figures with their data (fixed seed) into a temporary folder,
// runs the program several times per case, and prints the best and median
// wall time, the child's peak resident size (from wait4) and the size of the
// file written. Start-up is measured apart: `--version`, and a figure
// without data exported to PNG. Where gnuplot is installed (Debian's
// gnuplot-nox: `scripts/setup.sh gnuplot-nox`), it draws the small figure's data
// with lines and circles to a pngcairo picture of the same pixel size, timed
// the same way, turn about with our small PNG, and the ratio of the medians
// is printed.
//
//   bench_export [PATH_TO_QUILLPLOT [RUNS]]
//
// Besides the table, every case prints one line for scripts:
//   SUMMARY <case> <format> <best s> <median s> <peak MB> <file KB>
// Exits 1 when a run fails.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchFigures.h"
#include "ChildRun.h"

namespace fs = std::filesystem;

namespace {

using namespace bench_figures;

struct Case {
  std::string name;    // figure
  std::string format;  // output extension, or "version"
  fs::path figure;
  int runs;
  double targetSeconds;  // 0: no target
};

// Runs `program` with `words` `runs` times; false when a run fails.
bool TimeRuns(const std::string& program, const std::vector<std::string>& words, const fs::path& dir, int runs,
              std::vector<double>& times, double& peak) {
  for (int r = 0; r < runs; ++r) {
    const ChildRun run = RunChild(program, words, dir / "messages.txt");
    if (!run.ok) return false;
    times.push_back(run.seconds);
    peak = std::max(peak, run.peakMB);
  }
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The width and height of a PNG file, from its header; 0 when unreadable.
std::pair<int, int> PngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {0, 0};
  const auto word = [&head](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
  return {word(16), word(20)};
}

// gnuplot against our small PNG, taken in turns so that both meet the same
// load; nothing is printed when gnuplot is not installed.
void CompareWithGnuplot(const std::string& program, const fs::path& small, const fs::path& dir, int runs) {
  const std::string gnuplot = "/usr/bin/gnuplot";
  if (!fs::exists(gnuplot)) return;
  const fs::path ours = dir / "small_turns.png";
  const std::vector<std::string> ourWords = {"--export", ours.string(), small.string()};
  if (!RunChild(program, ourWords, dir / "messages.txt").ok) return;
  const auto [width, height] = PngSize(ours);
  const fs::path script = dir / "small.gp";
  {
    std::ofstream gp(script);
    gp << "set terminal pngcairo size " << width << "," << height << "\n"
       << "set output '" << (dir / "gnuplot.png").string() << "'\n"
       << "set title 'Damped oscillation'\nset xlabel 'Time t / s'\nset ylabel 'Signal V / mV'\nplot ";
    for (int k = 0; k < 3; ++k)
      gp << (k ? ", " : "") << "'" << (small.parent_path() / ("s" + std::to_string(k) + ".txt")).string()
         << "' with linespoints pointtype 6 pointsize 0.5";
    gp << "\n";
  }
  std::vector<double> a, b;
  double peakA = 0, peakB = 0;
  for (int r = 0; r < runs; ++r) {
    if (!TimeRuns(program, ourWords, dir, 1, a, peakA) || !TimeRuns(gnuplot, {script.string()}, dir, 1, b, peakB)) {
      std::printf("small    gnuplot RUN FAILED\n");
      return;
    }
  }
  std::printf("%-8s %-7s %8.3f %8.3f %9.1f   (pngcairo %d x %d)\n", "small", "gnuplot", *std::min_element(b.begin(), b.end()),
              Median(b), peakB, width, height);
  std::printf("small png against gnuplot, taken in turns: median %.3f s / %.3f s = %.2f\n", Median(a), Median(b),
              Median(a) / Median(b));
}

bool Measure(const std::string& program, const Case& c, const fs::path& dir) {
  const fs::path output = dir / (c.name + "." + c.format);
  const std::vector<std::string> words =
      c.format == "version" ? std::vector<std::string>{"--version"}
                            : std::vector<std::string>{"--export", output.string(), c.figure.string()};
  std::vector<double> times;
  double peak = 0;
  if (!TimeRuns(program, words, dir, c.runs, times, peak)) {
    std::ifstream messages(dir / "messages.txt");
    std::string line, last;
    while (std::getline(messages, line)) last = line;
    std::printf("%-8s %-7s RUN FAILED  %s\n", c.name.c_str(), c.format.c_str(), last.c_str());
    return false;
  }
  const double best = *std::min_element(times.begin(), times.end()), median = Median(times);
  std::error_code ec;
  const double sizeKB = c.format == "version" ? 0.0 : static_cast<double>(fs::file_size(output, ec)) / 1024.0;
  char target[32] = "";
  if (c.targetSeconds > 0)
    std::snprintf(target, sizeof target, "<= %.3f s %s", c.targetSeconds, median <= c.targetSeconds ? "ok" : "OVER");
  std::printf("%-8s %-7s %8.3f %8.3f %9.1f %10.0f   %s\n", c.name.c_str(), c.format.c_str(), best, median, peak,
              sizeKB, target);
  std::printf("SUMMARY %s %s %.4f %.4f %.1f %.0f\n", c.name.c_str(), c.format.c_str(), best, median, peak, sizeKB);
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : QP_BINARY;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  // The data use the decimal point; the program reads them in the C locale.
  setenv("LC_ALL", "C", 1);

  const fs::path dir = fs::temp_directory_path() / ("qp_bench_export_" + std::to_string(getpid()));
  std::mt19937 random(20261213);
  const fs::path big = MakeFigure(dir / "big", 20, 100000, random);
  const fs::path small = MakeFigure(dir / "small", 3, 1000, random);
  const fs::path empty = MakeFigure(dir / "empty", 0, 0, random);
  const fs::path markup = MakeMarkupFigure(dir / "markup");

  std::printf("quillplot --export, %d runs each: 20 x 100000 points (big), 3 x 1000 (small), 20 x 1 MB of mark-up (markup)\n",
              runs);
  std::printf("%-8s %-7s %8s %8s %9s %10s   %s\n", "figure", "output", "best s", "median s", "peak MB", "file KB",
              "target (median)");
  const std::vector<Case> cases = {
      {"start", "version", {}, runs * 2, 0},
      {"empty", "png", empty, runs * 2, 0},
      {"small", "png", small, runs * 2, 0.105},
      {"small", "pdf", small, runs * 2, 0},
      {"small", "svg", small, runs * 2, 0},
      {"big", "png", big, runs, 0.65},
      {"big", "pdf", big, runs, 2.0},
      {"big", "svg", big, runs, 2.0},
      {"markup", "png", markup, runs, 2.0},
      {"markup", "pdf", markup, runs, 2.0},
      {"markup", "svg", markup, runs, 2.0},
  };
  bool allRan = true;
  for (const Case& c : cases) allRan = Measure(program, c, dir) && allRan;
  CompareWithGnuplot(program, small, dir, runs * 2);
  fs::remove_all(dir);
  return allRan ? 0 : 1;
}
