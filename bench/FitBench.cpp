// Speed and accuracy of the nonlinear fit on a large noisy series:
// y = a*exp(-b*x) + c with a = 2, b = 0.5, c = 0.3 at 100000 points over
// 0..10, Gaussian noise of 0.01, fitted from a = 1, b = 1, c = 0. Timed in
// process and as a whole run of "quillplot --fit" (best of five). Each run is
// checked against the exact least-squares optimum of the same data, found
// here independently by variable projection in long double.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "maths/CurveDialogMessages.h"
#include "maths/NonLinearFitting.h"
#include "model/UserQuestions.h"

extern char** environ;

namespace {

constexpr int kPoints = 100000;
constexpr const char* kFormula = "a*exp(-b*x)+c";

struct Problem {
  FitPoints points;
  std::string dataFile;
  double a = 0, b = 0, c = 0;  // the exact least-squares optimum
};

// Best a and c for a fixed b (a linear least-squares problem), and the sum of squares.
long double Projected(const FitPoints& p, long double b, long double& a, long double& c) {
  long double se = 0, see = 0, sy = 0, sye = 0;
  const long double n = p.size();
  for (int j = 0; j < p.size(); ++j) {
    const long double e = std::exp(-b * p.x[j]);
    se += e;
    see += e * e;
    sy += p.y[j];
    sye += p.y[j] * e;
  }
  a = (n * sye - se * sy) / (n * see - se * se);
  c = (sy - a * se) / n;
  long double s = 0;
  for (int j = 0; j < p.size(); ++j) {
    const long double r = p.y[j] - a * std::exp(-b * p.x[j]) - c;
    s += r * r;
  }
  return s;
}

// d/db of the projected sum of squares (the partial derivatives in a and c vanish).
long double ProjectedSlope(const FitPoints& p, long double b) {
  long double a, c;
  Projected(p, b, a, c);
  long double g = 0;
  for (int j = 0; j < p.size(); ++j) {
    const long double e = std::exp(-b * p.x[j]);
    g += (p.y[j] - a * e - c) * a * p.x[j] * e;
  }
  return 2 * g;
}

void SolveExactly(Problem& pr) {
  // Golden section narrows b, then secant steps on the slope polish it.
  const long double phi = (std::sqrt(5.0L) - 1) / 2;
  long double lo = 0.05, hi = 2.0, a, c;
  long double m1 = hi - phi * (hi - lo), m2 = lo + phi * (hi - lo);
  long double s1 = Projected(pr.points, m1, a, c), s2 = Projected(pr.points, m2, a, c);
  for (int k = 0; k < 60; ++k) {
    if (s1 < s2) {
      hi = m2, m2 = m1, s2 = s1;
      m1 = hi - phi * (hi - lo);
      s1 = Projected(pr.points, m1, a, c);
    } else {
      lo = m1, m1 = m2, s1 = s2;
      m2 = lo + phi * (hi - lo);
      s2 = Projected(pr.points, m2, a, c);
    }
  }
  long double b0 = lo, b1 = hi, g0 = ProjectedSlope(pr.points, b0), g1 = ProjectedSlope(pr.points, b1);
  for (int k = 0; k < 20 && g1 != g0 && b1 != b0; ++k) {
    const long double b2 = b1 - g1 * (b1 - b0) / (g1 - g0);
    b0 = b1, g0 = g1;
    b1 = b2, g1 = ProjectedSlope(pr.points, b1);
  }
  Projected(pr.points, b1, a, c);
  pr.a = static_cast<double>(a);
  pr.b = static_cast<double>(b1);
  pr.c = static_cast<double>(c);
}

const Problem& TheProblem() {
  static const Problem pr = [] {
    Problem p;
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::ostringstream text;
    text.precision(17);
    for (int j = 0; j < kPoints; ++j) {
      // Box-Muller, so the noise is the same with every standard library.
      const double u1 = 1.0 - unit(rng), u2 = unit(rng);
      const double noise = 0.01 * std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
      const double x = 10.0 * j / (kPoints - 1);
      const double y = 2 * std::exp(-0.5 * x) + 0.3 + noise;
      p.points.x.push_back(x);
      p.points.y.push_back(y);
      text << x << ' ' << y << '\n';
    }
    p.dataFile = (std::filesystem::temp_directory_path() / ("qp_fitbench_" + std::to_string(getpid()) + ".txt")).string();
    std::ofstream(p.dataFile) << text.str();
    SolveExactly(p);
    std::atexit([] { std::filesystem::remove(TheProblem().dataFile); });
    return p;
  }();
  return pr;
}

// Largest relative difference from the exact optimum.
double Disagreement(const Problem& pr, double a, double b, double c) {
  return std::max({std::fabs(a / pr.a - 1), std::fabs(b / pr.b - 1), std::fabs(c / pr.c - 1)});
}

void Report(benchmark::State& state, const Problem& pr, double a, double b, double c, int passes) {
  const double off = Disagreement(pr, a, b, c);
  state.counters["passes"] = passes;
  // Significant digits that agree with the optimum.
  state.counters["digits"] = -std::log10(std::max(off, 1e-17));
  // Six significant digits: within half a unit of the sixth digit.
  if (!(off < 5e-7)) state.SkipWithError(("differs from the least-squares optimum by " + std::to_string(off)).c_str());
}

void BM_FitInProcess(benchmark::State& state) {
  const Problem& pr = TheProblem();
  ScriptedQuestions ui;
  const CurveDialogMessages msg;
  FitVector a{};
  int passes = 0;
  for (auto _ : state) {
    TMarquadt fit(kFormula, "()", ui, msg);
    fit.SetFixed({});
    fit.SetData(pr.points);
    a = FitVector{};
    a[1] = 1, a[2] = 1, a[3] = 0;
    fit.Optimize(a, 1000);
    passes = fit.numRMSEcall;
  }
  Report(state, pr, a[1], a[2], a[3], passes);
}
BENCHMARK(BM_FitInProcess)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ComputeStatistics(
    "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

// The number after `"name": ` in the program's output.
double Member(const std::string& out, const std::string& name) {
  const std::size_t k = out.find("\"" + name + "\": ");
  return k == std::string::npos ? NAN : std::strtod(out.c_str() + k + name.size() + 4, nullptr);
}

void BM_FitWholeProcess(benchmark::State& state) {
  const Problem& pr = TheProblem();
  const std::string outFile = pr.dataFile + ".json";
  std::vector<std::string> words = {QP_BINARY, "--fit", kFormula, pr.dataFile, "--start", "a=1,b=1,c=0"};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("quillplot --fit failed");
      return;
    }
  }
  std::ifstream in(outFile);
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(outFile);
  Report(state, pr, Member(out, "a"), Member(out, "b"), Member(out, "c"), static_cast<int>(Member(out, "passes")));
}
BENCHMARK(BM_FitWholeProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
