// Speed of formula evaluation against a hand-written expression and, where
// it is installed, muparser; and speed of compilation, including long texts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "BenchFormula.h"

namespace {

using namespace bench_formula;

// x runs over a small range so that no call can be folded or hoisted.
inline double NextX(double x) { return x < 10.0 ? x + 0.001 : 0.0; }

void BM_Evaluate(benchmark::State& state) {
  TMathsParser p;
  CompileFormula(p);
  double x = 0.0;
  for (auto _ : state) {
    p.V[8] = x;
    double y;
    bool ok = p.TryGetValue(y);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(y);
    x = NextX(x);
  }
}
BENCHMARK(BM_Evaluate);

void BM_GetDoubleValue(benchmark::State& state) {
  TMathsParser p;
  CompileFormula(p);
  double x = 0.0;
  for (auto _ : state) {
    p.V[8] = x;
    benchmark::DoNotOptimize(p.GetDoubleValue());
    x = NextX(x);
  }
}
BENCHMARK(BM_GetDoubleValue);

// A curve over a range where half the points have no value: each of those
// is evaluated again step by step to find the operation that failed.
void BM_EvaluateHalfFailing(benchmark::State& state) {
  TMathsParser p;
  p.VName[8] = "x";
  p.SetExpression("sqrt(x)*exp(-x)+1");
  double x = -5.0;
  for (auto _ : state) {
    p.V[8] = x;
    double y;
    bool ok = p.TryGetValue(y);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(y);
    x = NextX(x + 5.0) - 5.0;
  }
}
BENCHMARK(BM_EvaluateHalfFailing);

void BM_HandWritten(benchmark::State& state) {
  double a = kA, b = kB, c = kC, x = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(c);
    double s = std::sin(x);
    double y = a * std::exp(-b * x) + c * s * s;
    benchmark::DoNotOptimize(y);
    x = NextX(x);
  }
}
BENCHMARK(BM_HandWritten);

#ifdef QP_HAVE_MUPARSER
void BM_Muparser(benchmark::State& state) {
  double a = kA, b = kB, c = kC, x = 0.0;
  mu::Parser parser;
  CompileMuparser(parser, a, b, c, x);
  for (auto _ : state) {
    benchmark::DoNotOptimize(parser.Eval());
    x = NextX(x);
  }
}
BENCHMARK(BM_Muparser);
#endif

void BM_Compile(benchmark::State& state) {
  TMathsParser p;
  for (int v = 1; v <= 3; ++v) p.VName[v] = std::string(1, char('a' + v - 1));
  p.VName[8] = "x";
  for (auto _ : state) {
    p.SetExpression(kFormula);
    benchmark::DoNotOptimize(p.NumOperation);
  }
}
BENCHMARK(BM_Compile);

// Texts users will not type but must not freeze the program: deep brackets
// and long formulas that end in an error.
void BM_CompileDeepBrackets(benchmark::State& state) {
  const int depth = int(state.range(0));
  const std::string text = std::string(depth, '(') + "x+1" + std::string(depth, ')');
  TMathsParser p;
  p.VName[1] = "x";
  for (auto _ : state) {
    p.SetExpression(text);
    benchmark::DoNotOptimize(p.ResultSlot);
  }
}
BENCHMARK(BM_CompileDeepBrackets)->Arg(1000)->Arg(5000);

void BM_CompileLongRejected(benchmark::State& state) {
  std::string text = "x";
  while (text.size() < std::size_t(state.range(0))) text += "+x";
  TMathsParser p;
  p.VName[1] = "x";
  for (auto _ : state) {
    try {
      p.SetExpression(text);
    } catch (const ETooComplex&) {
    }
  }
}
BENCHMARK(BM_CompileLongRejected)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
