// Generation of a formula curve's points: one compiled formula, one
// evaluation per point, up to the largest curve a series can hold.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "maths/CurvePoints.h"
#include "model/FigureModel.h"
#include "model/UserQuestions.h"

namespace {

const std::string kDefinition = " y = a*exp(-b*#)*sin(c*x)+d  <x-1>  ?decay";

void BM_RegenerateCurve(benchmark::State& state) {
  auto m = std::make_unique<FigureModel>();
  m->SetInitialParameters();
  m->NumDataSeries = 1;
  m->DataSeries[1] = kDefinition;
  m->CXmax[1] = std::string("10");  // from 0, as reset
  m->Precision[1] = static_cast<double>(state.range(0) - 1);
  for (int k = 1; k <= 4; ++k) m->p[1][k] = 0.5 * k;
  CurveGenerator gen;
  ScriptedQuestions ui;
  for (auto _ : state) {
    bool ok = gen.RegenerateCurve(*m, 1, ui);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(m->GY[1][m->NumData[1]]);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegenerateCurve)->Arg(51)->Arg(1000)->Arg(ND);

}  // namespace

BENCHMARK_MAIN();
