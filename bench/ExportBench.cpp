// Whole runs of `quillplot --export` on a large and a small figure, to PNG,
// PDF and SVG: loading, drawing and writing together, as a user waits for them.
//
// Writes both figures with their data (fixed seed) into a temporary folder,
// runs the program several times per case, and prints the best and median
// wall time, the child's peak resident size (from wait4) and the size of the
// file written. Start-up is measured apart: `--version`, and a figure
// without data exported to PNG.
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
#include <vector>

#include "ChildRun.h"

namespace fs = std::filesystem;

namespace {

// Line and mark colours of the series in turn (0x00BBGGRR).
constexpr long kColours[] = {0x000000, 0xFF0000, 0x0080FF, 0x00FF00, 0x0000FF};

// x from 0 to 100 evenly, y = sin(x (k + 1)) + 2.5 k with a little noise.
void WriteSeries(const fs::path& path, int rows, int k, std::mt19937& random) {
  std::normal_distribution<double> noise(0.0, 0.02);
  std::ofstream out(path);
  char line[64];
  for (int r = 0; r < rows; ++r) {
    const double x = rows > 1 ? 100.0 * r / (rows - 1) : 0.0;
    const double y = std::sin(x * (k + 1)) + 2.5 * k + noise(random);
    const int n = std::snprintf(line, sizeof line, "%.6g %.6g\n", x, y);
    out.write(line, n);
  }
}

// A figure of `names` drawn with a solid line and a small circle each, with
// axes, ticks and titles.
void WriteFigure(const fs::path& path, const std::vector<std::string>& names) {
  std::ofstream out(path);
  out << "Figure property file for Quillplot ver.2.90\n\n-1\n\n" << names.size() << "\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const long colour = kColours[i % std::size(kColours)];
    out << "\n" << names[i] << "\n1 0 2 0 1 0 0\n1  0.2  " << colour << " 1  1  " << colour << "\n"
        << "0   1*X+0    0   1*Y+0\n0  8  0  0  0  0\n";
  }
  out << "\n[Frame]\n70 100 30 20 0.3 10 16777215 0 1\nArial\n\n"
      << "[X-axis]\n100  0  5  2  0  0  0  0  0  0\n[U-axis]\n100  0  5  2  0  0  0  0  0  0\n"
      << "[Y-axis]\n50  -5  5  2  0  0  0  0  0\n[R-axis]\n50  -5  5  2  0  0  0  0  0\n\n"
      << "[Titles & legends]\n6\n\n[3]Damped oscillation\\n\n5  0.0  0.0  0  2.0\n"
      << "[3]Time  [i]t[ ] / s\\n\n5  0.0  0.0  0  0.0\n\n5  0.0  0.0  0  0.0\n"
      << "[3]Signal  [i]V[ ] / mV\\n\n5  0.0  0.0  0  0.0\n\n5  0.0  0.0  0  0.0\n"
      << "%01 measured\\n\n5  22.0  -25.0  1  2.0\n\n"
      << "[Arrow]\n0\n\n[Definite Integral]\n0  -9999  -9999  -9999  -9999\n\n"
      << "[Global Variables]\n          \n0  0  0  0  0  0\n\n[Background Image]\n\n0  0\n";
}

fs::path MakeFigure(const fs::path& folder, int series, int rows, std::mt19937& random) {
  fs::create_directories(folder);
  std::vector<std::string> names;
  for (int k = 0; k < series; ++k) {
    names.push_back(std::string("s").append(std::to_string(k)).append(".txt"));
    WriteSeries(folder / names.back(), rows, k, random);
  }
  WriteFigure(folder / "figure.qpf", names);
  return folder / "figure.qpf";
}

struct Case {
  std::string name;    // figure
  std::string format;  // output extension, or "version"
  fs::path figure;
  int runs;
  double targetSeconds;  // 0: no target
};

bool Measure(const std::string& program, const Case& c, const fs::path& dir) {
  const fs::path output = dir / (c.name + "." + c.format);
  const std::vector<std::string> words =
      c.format == "version" ? std::vector<std::string>{"--version"}
                            : std::vector<std::string>{"--export", output.string(), c.figure.string()};
  std::vector<double> times;
  double peak = 0;
  for (int r = 0; r < c.runs; ++r) {
    const ChildRun run = RunChild(program, words, dir / "messages.txt");
    if (!run.ok) {
      std::ifstream messages(dir / "messages.txt");
      std::string line, last;
      while (std::getline(messages, line)) last = line;
      std::printf("%-8s %-7s RUN FAILED  %s\n", c.name.c_str(), c.format.c_str(), last.c_str());
      return false;
    }
    times.push_back(run.seconds);
    peak = std::max(peak, run.peakMB);
  }
  std::sort(times.begin(), times.end());
  const double best = times.front(), median = times[times.size() / 2];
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

  std::printf("quillplot --export, %d runs each: 20 x 100000 points (big), 3 x 1000 (small)\n", runs);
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
  };
  bool allRan = true;
  for (const Case& c : cases) allRan = Measure(program, c, dir) && allRan;
  fs::remove_all(dir);
  return allRan ? 0 : 1;
}
