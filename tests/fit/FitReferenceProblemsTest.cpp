// The nonlinear fit against least-squares problems whose optimum is known
// independently: each optimum is found here in long double by Gauss-Newton
// steps on the exact Jacobian (solved by Householder QR, so the condition of
// the problem is not squared) and is checked to make the gradient of the sum
// of squares vanish. The fit must agree with it in every parameter, from a
// start near the optimum and from one about a factor of 10 away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "maths/CurveDialogMessages.h"
#include "maths/NonLinearFitting.h"
#include "model/UserQuestions.h"

namespace {

using Real = long double;
using Params = std::vector<Real>;
// The model and its derivatives in each parameter at x.
using Model = std::function<Real(Real x, const Params& p, Real* slopes)>;

struct Problem {
  std::string name;
  std::string formula;  // the parameters in order of first occurrence
  Model model;
  Params truth;         // the parameters that make the data, before the noise
  double from, to;
  int points;
  double noise;         // amplitude of the deterministic noise added to y
  std::vector<double> nearStart, farStart;
  std::vector<double> xs = {}, ys = {};  // measured data instead, where given
};

Real Square(Real v) { return v * v; }

// a (x^2 + b x) / (x^2 + c x + d)
Real Rational(Real x, const Params& p, Real* d) {
  const Real num = x * x + p[1] * x, den = x * x + p[2] * x + p[3];
  if (d) d[0] = num / den, d[1] = p[0] * x / den, d[2] = -p[0] * num * x / Square(den), d[3] = -p[0] * num / Square(den);
  return p[0] * num / den;
}

const std::vector<Problem>& Problems() {
  static const std::vector<Problem> problems = {
      {"exponential decay with offset", "a*exp(-b*x)+c",
       [](Real x, const Params& p, Real* d) {
         const Real e = std::exp(-p[1] * x);
         if (d) d[0] = e, d[1] = -p[0] * x * e, d[2] = 1;
         return p[0] * e + p[2];
       },
       {2.5, 0.35, 0.4}, 0, 15, 40, 0.01, {2.2, 0.4, 0.45}, {25, 3.5, 0.04}},
      {"sum of two exponentials", "a*exp(-b*x)+c*exp(-d*x)",
       [](Real x, const Params& p, Real* d) {
         const Real e1 = std::exp(-p[1] * x), e2 = std::exp(-p[3] * x);
         if (d) d[0] = e1, d[1] = -p[0] * x * e1, d[2] = e2, d[3] = -p[2] * x * e2;
         return p[0] * e1 + p[2] * e2;
       },
       {1.6, 1.3, 0.7, 0.18}, 0, 12, 60, 0.003, {1.5, 1.2, 0.8, 0.2}, {16, 13, 0.07, 0.018}},
      {"ratio of two quadratics", "(a+b*x+c*x^2)/(1+d*x+e*x^2)",
       [](Real x, const Params& p, Real* d) {
         const Real num = p[0] + p[1] * x + p[2] * x * x, den = 1 + p[3] * x + p[4] * x * x;
         if (d) d[0] = 1 / den, d[1] = x / den, d[2] = x * x / den, d[3] = -num * x / Square(den),
                d[4] = -num * x * x / Square(den);
         return num / den;
       },
       {1.2, 0.9, 0.35, 0.15, 0.07}, 0, 10, 50, 0.005, {1.1, 1.0, 0.3, 0.17, 0.06}, {12, 0.09, 3.5, 1.5, 0.7}},
      {"Gaussian peak on a sloping background", "a*exp(-((x-b)/c)^2/2)+d+e*x",
       [](Real x, const Params& p, Real* d) {
         const Real u = (x - p[1]) / p[2], g = std::exp(-u * u / 2);
         if (d) d[0] = g, d[1] = p[0] * g * u / p[2], d[2] = p[0] * g * u * u / p[2], d[3] = 1, d[4] = x;
         return p[0] * g + p[3] + p[4] * x;
       },
       {3, 6, 1.2, 0.5, 0.08}, 0, 15, 120, 0.02, {2.7, 6.3, 1.1, 0.55, 0.07}, {30, 0.6, 12, 0.05, 0.8}},
      {"power law with offset", "a*x^b+c",
       [](Real x, const Params& p, Real* d) {
         const Real v = std::pow(x, p[1]);
         if (d) d[0] = v, d[1] = p[0] * v * std::log(x), d[2] = 1;
         return p[0] * v + p[2];
       },
       {4, -0.7, 0.5}, 1, 50, 45, 0.002, {3.6, -0.77, 0.45}, {40, -0.07, 5}},
      {"logistic step, 400 points", "a/(1+exp(-b*(x-c)))+d",
       [](Real x, const Params& p, Real* d) {
         const Real e = std::exp(-p[1] * (x - p[2])), s = 1 / (1 + e);
         if (d) d[0] = s, d[1] = p[0] * s * s * e * (x - p[2]), d[2] = -p[0] * s * s * e * p[1], d[3] = 1;
         return p[0] * s + p[3];
       },
       {5, 1.5, 4, 0.5}, 0, 10, 400, 0.05, {5.5, 1.35, 4.4, 0.45}, {50, 0.15, 0.4, 5}},
      {"rational with correlated parameters, few noisy points", "a*(x^2+b*x)/(x^2+c*x+d)",
       Rational,
       {0.19, 0.2, 0.12, 0.14}, 0.0625, 4, 11, 0.005, {0.2, 0.18, 0.13, 0.15}, {1.9, 2, 1.2, 1.4}},
      // The same model on the enzyme-kinetics data of Kowalik and Osborne,
      // which it fits loosely: a long narrow valley, where a fit that stops
      // at seven refused steps ends near 7 digits. The far start is about a
      // factor of 100 away, as the other local minimum lies near a factor of 10.
      {"rational, Kowalik-Osborne data", "a*(x^2+b*x)/(x^2+c*x+d)",
       Rational,
       {0.19, 0.19, 0.12, 0.14}, 0, 0, 11, 0, {0.25, 0.39, 0.415, 0.39}, {25, 39, 41.5, 39},
       {4, 2, 1, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714, 0.0625},
       {0.1957, 0.1947, 0.1735, 0.16, 0.0844, 0.0627, 0.0456, 0.0342, 0.0323, 0.0235, 0.0246}},
  };
  return problems;
}

// Noise that is the same on every machine: a linear congruential sequence
// mapped to -1..1 and summed three times, so it looks roughly normal.
std::vector<double> Noise(int n, double amplitude) {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  std::vector<double> out;
  for (int j = 0; j < n; ++j) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      sum += static_cast<double>(state >> 11) / 9007199254740992.0 * 2 - 1;
    }
    out.push_back(amplitude * sum / 3);
  }
  return out;
}

FitPoints MakeData(const Problem& pr) {
  FitPoints pts;
  if (!pr.xs.empty()) {
    pts.x = pr.xs;
    pts.y = pr.ys;
    return pts;
  }
  const auto noise = Noise(pr.points, pr.noise);
  for (int j = 0; j < pr.points; ++j) {
    const double x = pr.from + (pr.to - pr.from) * j / (pr.points - 1);
    pts.x.push_back(x);
    pts.y.push_back(static_cast<double>(pr.model(x, pr.truth, nullptr)) + noise[j]);
  }
  return pts;
}

// Least squares min |J d - r| by Householder QR, in long double.
Params SolveLeastSquares(std::vector<Params> J, Params r) {
  const int m = static_cast<int>(J.size()), n = static_cast<int>(J[0].size());
  for (int k = 0; k < n; ++k) {
    Real norm = 0;
    for (int i = k; i < m; ++i) norm += J[i][k] * J[i][k];
    norm = std::sqrt(norm);
    const Real alpha = J[k][k] > 0 ? -norm : norm;
    Params v(m, 0);
    for (int i = k; i < m; ++i) v[i] = J[i][k];
    v[k] -= alpha;
    Real vv = 0;
    for (int i = k; i < m; ++i) vv += v[i] * v[i];
    if (vv == 0) continue;
    for (int c = k; c < n; ++c) {
      Real s = 0;
      for (int i = k; i < m; ++i) s += v[i] * J[i][c];
      for (int i = k; i < m; ++i) J[i][c] -= 2 * s / vv * v[i];
    }
    Real s = 0;
    for (int i = k; i < m; ++i) s += v[i] * r[i];
    for (int i = k; i < m; ++i) r[i] -= 2 * s / vv * v[i];
  }
  Params d(n);
  for (int k = n - 1; k >= 0; --k) {
    Real s = r[k];
    for (int c = k + 1; c < n; ++c) s -= J[k][c] * d[c];
    d[k] = s / J[k][k];
  }
  return d;
}

// The largest cosine between the residuals and a column of the Jacobian:
// 0 at a stationary point of the sum of squares, whatever the scales.
Real GradientCosine(const Problem& pr, const FitPoints& pts, const Params& p) {
  const int n = static_cast<int>(p.size());
  Params g(n, 0), col(n, 0);
  Real rr = 0;
  std::vector<Real> d(n);
  for (int j = 0; j < pts.size(); ++j) {
    const Real r = pts.y[j] - pr.model(pts.x[j], p, d.data());
    rr += r * r;
    for (int k = 0; k < n; ++k) g[k] += d[k] * r, col[k] += d[k] * d[k];
  }
  Real worst = 0;
  for (int k = 0; k < n; ++k) worst = std::max(worst, std::fabs(g[k]) / std::sqrt(col[k] * rr));
  return worst;
}

Params ExactOptimum(const Problem& pr, const FitPoints& pts) {
  Params p = pr.truth;
  const int n = static_cast<int>(p.size());
  for (int it = 0; it < 200; ++it) {
    std::vector<Params> J(pts.size(), Params(n));
    Params r(pts.size());
    for (int j = 0; j < pts.size(); ++j) r[j] = pts.y[j] - pr.model(pts.x[j], p, J[j].data());
    const Params d = SolveLeastSquares(J, r);
    Real change = 0;
    for (int k = 0; k < n; ++k) {
      p[k] += d[k];
      change = std::max(change, std::fabs(d[k] / p[k]));
    }
    if (change < 1e-18L) break;
  }
  return p;
}

// sqrt(diag((J'J)^-1) * SSR / (n - p)) at p: the inverse by Gauss-Jordan
// elimination with partial pivoting, in long double.
Params StandardErrors(const Problem& pr, const FitPoints& pts, const Params& p) {
  const int n = static_cast<int>(p.size());
  std::vector<Params> m(n, Params(2 * n, 0));
  Real ssr = 0;
  std::vector<Real> d(n);
  for (int j = 0; j < pts.size(); ++j) {
    const Real r = pts.y[j] - pr.model(pts.x[j], p, d.data());
    ssr += r * r;
    for (int k = 0; k < n; ++k)
      for (int l = 0; l < n; ++l) m[k][l] += d[k] * d[l];
  }
  for (int k = 0; k < n; ++k) m[k][n + k] = 1;
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    std::swap(m[c], m[pivot]);
    const Real inv = 1 / m[c][c];
    for (Real& v : m[c]) v *= inv;
    for (int r = 0; r < n; ++r) {
      if (r == c) continue;
      const Real f = m[r][c];
      for (int k = 0; k < 2 * n; ++k) m[r][k] -= f * m[c][k];
    }
  }
  Params errors(n);
  for (int k = 0; k < n; ++k) errors[k] = std::sqrt(m[k][n + k] * ssr / (pts.size() - n));
  return errors;
}

struct FitOutcome {
  FitVector a{}, errors{};
  bool converged = false;
};

FitOutcome RunFit(const Problem& pr, const FitPoints& pts, const std::vector<double>& start) {
  ScriptedQuestions ui;
  const CurveDialogMessages msg;
  TMarquadt fit(pr.formula, "()", ui, msg);
  EXPECT_TRUE(fit.IsValid) << fit.CompileError;
  fit.SetFixed({});
  fit.SetData(pts);
  FitOutcome out;
  for (std::size_t k = 0; k < start.size(); ++k) out.a[k + 1] = start[k];
  fit.Optimize(out.a, 100000);
  out.converged = fit.Converged;
  out.errors = fit.StandardErrors();
  EXPECT_EQ(ui.Count("tell"), 0) << pr.name;  // no singular matrix on the way
  return out;
}

TEST(FitReferenceProblems, EveryParameterAgreesWithTheExactOptimumToEightDigitsAndHasItsStandardError) {
  for (const Problem& pr : Problems()) {
    SCOPED_TRACE(pr.name);
    const FitPoints pts = MakeData(pr);
    const Params best = ExactOptimum(pr, pts);
    ASSERT_LT(GradientCosine(pr, pts, best), 1e-15L) << "the reference is no optimum";
    const Params errors = StandardErrors(pr, pts, best);
    for (const auto* start : {&pr.nearStart, &pr.farStart}) {
      SCOPED_TRACE(start == &pr.nearStart ? "near start" : "far start");
      const FitOutcome fit = RunFit(pr, pts, *start);
      EXPECT_TRUE(fit.converged);
      for (std::size_t k = 0; k < best.size(); ++k) {
        const double rel = std::fabs(fit.a[k + 1] / static_cast<double>(best[k]) - 1);
        EXPECT_LT(rel, 1e-8) << "parameter " << k + 1 << ": " << fit.a[k + 1] << " against "
                             << static_cast<double>(best[k]);
        EXPECT_NEAR(fit.errors[k + 1] / static_cast<double>(errors[k]), 1, 1e-6) << "error of parameter " << k + 1;
      }
    }
  }
}

}  // namespace
