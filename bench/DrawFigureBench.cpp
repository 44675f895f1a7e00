// The drawing pass on the largest figure it meets: 20 series of 100000
// points each, with marks only and with lines and marks, on a canvas that
// only measures (so the figure is the pass's own work, not the painting).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/DrawFigure.h"
#include "render/Geometry.h"
#include "canvas/RecordingCanvas.h"

namespace {

std::unique_ptr<FigureModel> LargeFigure(int series, int points, bool lines) {
  auto m = std::make_unique<FigureModel>();
  m->SetInitialParameters();
  m->a0 = 5;
  m->mags = 1;
  m->asc = 5;
  m->Gwidth = 100;
  m->Gheight = 70;
  m->Glmargin = 30;
  m->Gtmargin = 20;
  for (int k = AxisXb; k <= AxisYr; ++k) {
    m->Gmin[k] = 0;
    m->Gmax[k] = k <= AxisXt ? points : series + 1;
    m->Gdivision[k] = 5;
  }
  ResetScreenGeometry(*m);
  m->NumDataSeries = static_cast<std::int8_t>(series);
  for (int i = 1; i <= series; ++i) {
    m->Xb[i] = 1;
    m->Yl[i] = 2;
    m->MarkStyle[i] = 2;
    m->MarkSize[i] = 1.5;
    m->LineStyle[i] = lines ? 1 : 0;
    m->Line_Width[i] = 0.3;
    m->ResizePoints(i, points);
    m->NumData[i] = points;
    for (int j = 1; j <= points; ++j) {
      m->GX[i][j] = j;
      m->GY[i][j] = i + 0.4 * std::sin(j * 0.001);
    }
  }
  return m;
}

void BM_DrawFigure(benchmark::State& state) {
  const bool lines = state.range(0) != 0;
  auto m = LargeFigure(20, 100000, lines);
  ScriptedQuestions ui;
  MessageTable msg;
  THyperText hyperText;
  NullCanvas canvas;
  DrawContext context(ui, msg, hyperText);
  for (auto _ : state) {
    const PassSummary pass = DrawFigure(*m, canvas, m->asc, context);
    benchmark::DoNotOptimize(pass.completed);
  }
  state.SetItemsProcessed(state.iterations() * 20 * 100000);
}
BENCHMARK(BM_DrawFigure)->Arg(0)->Arg(1)->ArgNames({"lines"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
