// Triangulation time for 100000 points: uniform, clustered and a regular
// grid (the grid is all cocircular quads, so every in-circle test on it
// takes the exact path).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Components/Delaunay.h"

namespace {

// Every point set holds this many points; the grid's 400 x 250 reaches it exactly.
constexpr int kCount = 100000;

std::vector<DelaunayPoint> Uniform() {
  // Fixed seeds give the same points on every run, so timings compare across runs.
  std::mt19937 random(1);
  std::uniform_real_distribution<double> u(0, 1000);
  std::vector<DelaunayPoint> p(kCount);
  for (auto& q : p) q = {u(random), u(random)};
  return p;
}

std::vector<DelaunayPoint> Clustered() {
  std::mt19937 random(2);
  std::uniform_real_distribution<double> centre(0, 1000);
  // Each centre gets up to 100 points with standard deviation 0.5, giving 1000 tight clusters.
  std::normal_distribution<double> spread(0, 0.5);
  std::vector<DelaunayPoint> p;
  p.reserve(kCount);
  while (p.size() < kCount) {
    const double cx = centre(random), cy = centre(random);
    // The size check inside the loop stops at kCount even partway through a cluster.
    for (int i = 0; i < 100 && p.size() < kCount; ++i)
      p.push_back({cx + spread(random), cy + spread(random)});
  }
  return p;
}

std::vector<DelaunayPoint> Grid() {
  std::vector<DelaunayPoint> p;
  p.reserve(kCount);
  for (int j = 0; j < 250; ++j)
    for (int i = 0; i < 400; ++i) p.push_back({i * 0.5, j * 0.5});
  return p;
}

void Run(benchmark::State& state, const std::vector<DelaunayPoint>& points) {
  std::size_t triangles = 0;
  for (auto _ : state) {
    // Each iteration times a whole triangulation, building the mesh included; DoNotOptimize keeps
    // the result from being discarded.
    const DelaunayMesh mesh = Triangulate(points);
    triangles = mesh.triangles.size();
    benchmark::DoNotOptimize(mesh.triangles.data());
  }
  // The last run's triangle count is shown beside the time, so a changed result is visible.
  state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_TriangulateUniform(benchmark::State& state) { Run(state, Uniform()); }
void BM_TriangulateClustered(benchmark::State& state) { Run(state, Clustered()); }
void BM_TriangulateGrid(benchmark::State& state) { Run(state, Grid()); }

}  // namespace

BENCHMARK(BM_TriangulateUniform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateClustered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateGrid)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
