// Peak memory of `quillplot --dump` on a large and on a small figure.
//
// Writes both figures with their data files into a temporary folder, runs the
// program on each with its output thrown away, and reports the child's peak
// resident size from wait4. Exits 1 when a run fails or exceeds its target.
//
//   bench_memory [PATH_TO_QUILLPLOT]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildRun.h"

namespace fs = std::filesystem;

namespace {

struct Figure {
  const char* title;
  int series;
  int rows;
  double targetMB;
};

// One data file of `rows` lines "x, y".
void WriteData(const fs::path& path, int rows, int seriesNumber) {
  std::ofstream out(path);
  char line[64];
  for (int r = 0; r < rows; ++r) {
    const double x = r * 0.001;
    const double y = seriesNumber + 0.5 * (r % 997) / 997.0 + 1e-7 * r;
    const int n = std::snprintf(line, sizeof line, "%.3f, %.9g\n", x, y);
    out.write(line, n);
  }
}

// A figure property file in the current layout naming `names` as its series.
void WriteFigure(const fs::path& path, const std::vector<std::string>& names) {
  std::ofstream out(path);
  out << "Figure property file for Quillplot ver.2.90\n\n-1\n\n" << names.size() << "\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    out << "\n" << names[i] << "\n1 0 2 0 1 0 0\n1  0.2  " << (i * 40) % 0xFFFFFF << " 0  1.5  0\n"
        << "0   1*X+0    0   1*Y+0\n0  8  0  0  0  0\n";
  }
  out << "\n[Frame]\n70 100 30 20 0.3 10 16777215 0 1\nArial\n\n"
      << "[X-axis]\n100  0  5  2  0  0  0  0  0  0\n[U-axis]\n100  0  5  2  0  0  0  0  0  0\n"
      << "[Y-axis]\n25  0  5  2  0  0  0  0  0\n[R-axis]\n25  0  5  2  0  0  0  0  0\n\n"
      << "[Titles & legends]\n5\n\n\n5  0.0  0.0  0  2.0\n[3]x\\n\n5  0.0  0.0  0  0.0\n\n"
      << "5  0.0  0.0  0  0.0\n[3]y\\n\n5  0.0  0.0  0  0.0\n\n5  0.0  0.0  0  0.0\n\n"
      << "[Arrow]\n0\n\n[Definite Integral]\n0  -9999  -9999  -9999  -9999\n\n"
      << "[Global Variables]\n          \n0  0  0  0  0  0\n\n[Background Image]\n\n0  0\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : QP_BINARY;
  // The data use the decimal point; the program reads them in the C locale.
  setenv("LC_ALL", "C", 1);

  const fs::path dir = fs::temp_directory_path() / ("qp_bench_memory_" + std::to_string(getpid()));
  fs::create_directories(dir);

  const Figure figures[] = {
      {"20 series x 100000 rows", 20, 100000, 150.0},
      {"3 series x 1000 rows", 3, 1000, 30.0},
  };
  bool allWithin = true;
  for (const Figure& f : figures) {
    const fs::path folder = dir / (std::to_string(f.series) + "x" + std::to_string(f.rows));
    fs::create_directories(folder);
    std::vector<std::string> names;
    for (int i = 1; i <= f.series; ++i) {
      names.push_back("series" + std::to_string(i) + ".txt");
      WriteData(folder / names.back(), f.rows, i);
    }
    WriteFigure(folder / "Figure.qpf", names);

    const ChildRun r = RunChild(program, {"--dump", (folder / "Figure.qpf").string()}, folder / "messages.txt");
    const bool within = r.ok && r.peakMB < f.targetMB;
    allWithin = allWithin && within;
    std::printf("%-26s peak %7.1f MB (target < %5.1f MB)  %6.2f s  %s\n", f.title, r.peakMB, f.targetMB, r.seconds,
                !r.ok ? "RUN FAILED" : within ? "ok" : "OVER TARGET");
    if (!r.ok) {
      std::ifstream messages(folder / "messages.txt");
      std::string first;
      if (std::getline(messages, first)) std::printf("  %s\n", first.c_str());
    }
    std::fflush(stdout);
  }
  fs::remove_all(dir);
  return allWithin ? 0 : 1;
}
