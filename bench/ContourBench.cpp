// Contour maps on a 1400 x 1000 pixel frame: a 100 x 100 grid and 5000
// scattered points meshed, shaded and contoured at 10 levels on a canvas
// that keeps nothing, each stage alone and all together; and a 101 x 101
// raster of surface read-outs (nearest triangle, then its plane value) over
// 100000 scattered points, and the first read-out that prepares them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "Components/ContourMap.h"
#include "canvas/RecordingCanvas.h"

namespace {

constexpr double kWidth = 1400, kHeight = 1000;

double Surface(double x, double y) {
  return 5 + 4 * std::sin(x / 180) * std::cos(y / 130) + x / 700;
}

// Pixel positions are whole numbers, as the drawing pass makes them.
TContourMap GridNodes() {
  TContourMap m;
  for (int j = 0; j < 100; ++j)
    for (int i = 0; i < 100; ++i) {
      const double x = std::trunc(i * (kWidth - 1) / 99), y = std::trunc(j * (kHeight - 1) / 99);
      m.AddNode(x, y, Surface(x, y));
    }
  return m;
}

TContourMap ScatteredNodes(int count) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> ux(0, static_cast<int>(kWidth) - 1), uy(0, static_cast<int>(kHeight) - 1);
  TContourMap m;
  for (int k = 0; k < count; ++k) {
    const double x = ux(random), y = uy(random);
    m.AddNode(x, y, Surface(x, y));
  }
  return m;
}

void Shade(TContourMap& m) { m.DrawShadingMap(0xFF0000, 11, 0); }
void Contour(TContourMap& m) { m.DrawContour(0x000000, 11, 0, 1.1f, 1); }

void BM_GridMesh(benchmark::State& state) {
  const TContourMap nodes = GridNodes();
  for (auto _ : state) {
    TContourMap m = nodes;
    m.GenerateMesh();
    benchmark::DoNotOptimize(m.NumElement());
  }
}

void BM_GridShading(benchmark::State& state) {
  TContourMap m = GridNodes();
  m.GenerateMesh();
  NullCanvas canvas;
  m.TargetCanvas = &canvas;
  for (auto _ : state) Shade(m);
}

void BM_GridContours(benchmark::State& state) {
  TContourMap m = GridNodes();
  m.GenerateMesh();
  NullCanvas canvas;
  m.TargetCanvas = &canvas;
  for (auto _ : state) Contour(m);
}

void WholeMap(benchmark::State& state, const TContourMap& nodes) {
  NullCanvas canvas;
  for (auto _ : state) {
    TContourMap m = nodes;
    m.TargetCanvas = &canvas;
    m.GenerateMesh();
    Shade(m);
    Contour(m);
  }
}

void BM_GridWholeMap(benchmark::State& state) { WholeMap(state, GridNodes()); }
void BM_ScatteredWholeMap(benchmark::State& state) { WholeMap(state, ScatteredNodes(5000)); }

void BM_ReadOutsOver100000Points(benchmark::State& state) {
  TContourMap m = ScatteredNodes(100000);
  m.GenerateMesh();
  m.NearestTriangle(0, 0);  // sorts the centroids into their cells once
  for (auto _ : state) {
    double sum = 0;
    for (int j = 0; j <= 100; ++j)
      for (int i = 0; i <= 100; ++i) {
        const double x = i * kWidth / 100, y = j * kHeight / 100;
        if (const auto value = m.EstimatedValue(x, y, m.NearestTriangle(x, y))) sum += *value;
      }
    benchmark::DoNotOptimize(sum);
  }
}

// The first read-out after a pass also computes the centroids and sorts
// them into cells; zero centroids make every iteration a first one.
void BM_FirstReadOutOver100000Points(benchmark::State& state) {
  TContourMap m = ScatteredNodes(100000);
  m.GenerateMesh();
  for (auto _ : state) {
    m.Xcenter[1] = m.Xcenter[2] = 0;
    benchmark::DoNotOptimize(m.NearestTriangle(kWidth / 2, kHeight / 2));
  }
}

}  // namespace

BENCHMARK(BM_GridMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridShading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridContours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridWholeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScatteredWholeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOutsOver100000Points)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstReadOutOver100000Points)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
