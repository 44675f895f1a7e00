// The numerical tools on the largest series they meet: the spline rebuilt at
// every redraw, the integral over a full series read from a file (sorted
// first), and the value look-up searching to the far end of a series.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "maths/IntegralTool.h"
#include "maths/Interpolation.h"
#include "maths/ValueLookup.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"

namespace {

std::unique_ptr<FigureModel> SeriesOf(int n, bool descending) {
  auto m = std::make_unique<FigureModel>();
  m->SetInitialParameters();
  m->NumDataSeries = 1;
  m->DataSeries[1] = "/data/series.txt";
  m->ResizePoints(1, n);
  m->NumData[1] = n;
  for (int j = 1; j <= n; ++j) {
    const double x = descending ? n - j : j;
    m->GX[1][j] = x;
    m->GY[1][j] = std::sin(x * 0.01);
  }
  return m;
}

void BM_SplineCurves(benchmark::State& state) {
  auto m = SeriesOf(static_cast<int>(state.range(0)), false);
  m->Spline[1] = true;
  ScriptedQuestions ui;
  MessageTable msg;
  for (auto _ : state) {
    SetSplineCurves(*m, ui, msg);
    benchmark::DoNotOptimize(m->GY[2][SplinePointCount]);
  }
  state.SetItemsProcessed(state.iterations() * SplinePointCount);
}
BENCHMARK(BM_SplineCurves)->Arg(10)->Arg(MaxSplineKnots);

void BM_IntegralOfDescendingFileSeries(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto m = SeriesOf(n, true);
  m->Target_of_integral = 1;
  ScriptedQuestions ui;
  IntegralCalculation calc(*m, ui);
  for (auto _ : state) {
    m->Int_ax = 0.5;
    m->Int_bx = n - 1.5;
    benchmark::DoNotOptimize(calc.Calculate());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IntegralOfDescendingFileSeries)->Arg(3000)->Arg(ND);

void BM_LookUpAtTheFarEnd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto m = SeriesOf(n, false);
  for (auto _ : state) benchmark::DoNotOptimize(LookUpValue(*m, 1, LookupKind::YAtX, n - 0.5));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LookUpAtTheFarEnd)->Arg(ND);

}  // namespace

BENCHMARK_MAIN();
