// Whole runs of `quillplot --export out.png` on two contour figures: a 100 x
// 100 grid (shaded, ten levels) and 5000 scattered points (triangulated,
// shaded, contoured). Each figure is exported several times; the best and the
// median wall time of the whole process are printed against their targets.
// Exits 1 when a run fails or the best time misses its target.
//
//   bench_contour_export [PATH_TO_QUILLPLOT] [RUNS]
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "tests/cli/ContourFigures.h"

namespace fs = std::filesystem;

namespace {

// A peak and a valley over 0..10 x 0..10, between -1.5 and 2.
double PeakAndValley(double x, double y) {
  return 2 * std::exp(-((x - 3) * (x - 3) + (y - 6.5) * (y - 6.5)) / 3) -
         1.5 * std::exp(-((x - 7) * (x - 7) + (y - 3) * (y - 3)) / 4);
}

struct Case {
  const char* title;
  std::string figure;
  double targetSeconds;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : QP_BINARY;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
  // No display: the export manages alone, as it does in a script.
  setenv("LC_ALL", "C", 1);
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");

  const fs::path dir = fs::temp_directory_path() / ("qp_bench_contour_export_" + std::to_string(getpid()));
  fs::create_directories(dir);
  ContourGrading grading;
  grading.zmax = 2;
  grading.zmin = -2;
  grading.divisions = 10;
  const Case cases[] = {
      {"100 x 100 grid", WriteContourFigure(dir, "grid", GridPoints(100, PeakAndValley), grading), 0.16},
      {"5000 scattered points", WriteContourFigure(dir, "scattered", ScatteredPoints(5000, PeakAndValley), grading),
       0.29},
  };

  bool allWithin = true;
  for (const Case& c : cases) {
    std::vector<double> times;
    bool ok = true;
    for (int r = 0; r < runs && ok; ++r) {
      const ChildRun run =
          RunChild(program, {"--export", (dir / "out.png").string(), c.figure}, dir / "messages.txt");
      ok = run.ok;
      if (ok) times.push_back(run.seconds);
    }
    if (!ok) {
      allWithin = false;
      std::ifstream messages(dir / "messages.txt");
      std::string first;
      std::getline(messages, first);
      std::printf("%-24s RUN FAILED  %s\n", c.title, first.c_str());
      continue;
    }
    std::sort(times.begin(), times.end());
    const double best = times.front(), median = times[times.size() / 2];
    const bool within = best <= c.targetSeconds;
    allWithin = allWithin && within;
    std::printf("%-24s best %6.3f s  median %6.3f s  (target <= %.2f s, %d runs)  %s\n", c.title, best, median,
                c.targetSeconds, runs, within ? "ok" : "OVER TARGET");
    std::fflush(stdout);
  }
  fs::remove_all(dir);
  return allWithin ? 0 : 1;
}
