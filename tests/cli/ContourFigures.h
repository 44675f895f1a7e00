#pragma once
// Contour figures written for the program to draw: one XYZ series in a data
// file beside a figure file, over axes 0..10 on both sides of a 90 mm frame.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using ContourPoints = std::vector<std::array<double, 3>>;

struct ContourGrading {
  double zmax = 1, zmin = 0;
  int divisions = 10;                // negative: logarithmic grading
  std::int32_t gradation = 0x0000FF;  // red
  std::int32_t line = 0x000000;
};

// n x n nodes over 0..10 on both axes, row by row, z = f(x, y).
template <typename F>
ContourPoints GridPoints(int n, F f) {
  ContourPoints points;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const double x = 10.0 * c / (n - 1), y = 10.0 * r / (n - 1);
      points.push_back({x, y, f(x, y)});
    }
  return points;
}

// n points spread at random (always the same ones) over 0..10, z = f(x, y).
template <typename F>
ContourPoints ScatteredPoints(int n, F f) {
  std::mt19937 gen(20261213);
  std::uniform_real_distribution<double> at(0.0, 10.0);
  ContourPoints points;
  for (int k = 0; k < n; ++k) {
    const double x = at(gen), y = at(gen);
    points.push_back({x, y, f(x, y)});
  }
  return points;
}

// Writes `name`.txt and `name`.qpf into `folder`; returns the figure's path.
inline std::string WriteContourFigure(const std::filesystem::path& folder, const std::string& name,
                                      const ContourPoints& points, const ContourGrading& g) {
  {
    std::ofstream data(folder / (name + ".txt"));
    char line[96];
    for (const auto& p : points) {
      std::snprintf(line, sizeof line, "%.6g  %.6g  %.6g\n", p[0], p[1], p[2]);
      data << line;
    }
  }
  const std::filesystem::path figure = folder / (name + ".qpf");
  std::ofstream out(figure);
  out << "Figure property file for Quillplot ver.2.90\n\n0\n\n1\n\n"
      << name << ".txt\n"
      << "1 2 3 1 0\n"
      << "1  0.2  " << g.line << " " << g.gradation << "\n"
      << "0   1*X+0    0   1*Y+0    0   1*Z+0\n"
      << g.zmax << "  " << g.zmin << "  " << g.divisions << "\n\n"
      << "[Frame]\n90 90 30 20 0.3 10 16777215 0 1\nArial\n\n"
      << "[X-axis]\n10  0  5  2  0  0  0  0  0  0\n"
      << "[U-axis]\n10  0  5  2  0  0  0  0  0  0\n"
      << "[Y-axis]\n10  0  5  2  0  0  0  0  0\n"
      << "[R-axis]\n10  0  5  2  0  0  0  0  0\n\n"
      << "[Titles & legends]\n1\n\n[3]Contour map\\n\n5  0.0  0.0  0  2.0\n\n"
      << "[Arrow]\n0\n\n"
      << "[Definite Integral]\n0  -9999  -9999  -9999  -9999\n\n"
      << "[Global Variables]\n          \n0  0  0  0  0  0\n\n"
      << "[Background Image]\n\n0  0\n";
  return figure.string();
}
