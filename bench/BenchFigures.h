#pragma once
// The large and small figures the benchmarks draw: series of evenly spaced
// x with a sine in y and a little noise (fixed seed), drawn with a solid
// line and a small circle each, with axes, ticks and titles.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace bench_figures {

namespace fs = std::filesystem;

// Line and mark colours of the series in turn (0x00BBGGRR).
inline constexpr long kColours[] = {0x000000, 0xFF0000, 0x0080FF, 0x00FF00, 0x0000FF};

// x from 0 to 100 evenly, y = sin(x (k + 1)) + 2.5 k with a little noise.
inline void WriteSeries(const fs::path& path, int rows, int k, std::mt19937& random) {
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
inline void WriteFigure(const fs::path& path, const std::vector<std::string>& names) {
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

inline fs::path MakeFigure(const fs::path& folder, int series, int rows, std::mt19937& random) {
  fs::create_directories(folder);
  std::vector<std::string> names;
  for (int k = 0; k < series; ++k) {
    names.push_back(std::string("s").append(std::to_string(k)).append(".txt"));
    WriteSeries(folder / names.back(), rows, k, random);
  }
  WriteFigure(folder / "figure.qpf", names);
  return folder / "figure.qpf";
}

// A figure without series whose 20 titles and legends are each about a
// megabyte of mark-up, tags and plain words mixed: the mark-up renderer's
// worst case short of a hostile file.
inline fs::path MakeMarkupFigure(const fs::path& folder) {
  fs::create_directories(folder);
  const std::string unit = "[b]x[/b][^]2[-] plain words [i]y[/i][_]k[-] ";
  std::string text;
  while (text.size() < 1000000) text += unit;
  text.resize(1000000);
  const fs::path path = folder / "figure.qpf";
  std::ofstream out(path);
  out << "Figure property file for Quillplot ver.2.90\n\n-1\n\n0\n"
      << "\n[Frame]\n70 100 30 20 0.3 10 16777215 0 1\nArial\n\n"
      << "[X-axis]\n10  0  5  2  0  0  0  0  0  0\n[U-axis]\n10  0  5  2  0  0  0  0  0  0\n"
      << "[Y-axis]\n10  0  5  2  0  0  0  0  0\n[R-axis]\n10  0  5  2  0  0  0  0  0\n\n"
      << "[Titles & legends]\n20\n\n";
  for (int k = 0; k < 20; ++k) out << text << "\n5  0.0  0.0  0  2.0\n";
  out << "\n[Arrow]\n0\n\n[Definite Integral]\n0  -9999  -9999  -9999  -9999\n\n"
      << "[Global Variables]\n          \n0  0  0  0  0  0\n\n[Background Image]\n\n0  0\n";
  return path;
}

}  // namespace bench_figures
