// Formula evaluation over 10^6 points as a whole program, for bench/run:
// a*exp(-b*x)+c*sin(x)^2 for x from 0 to 10, by our parser and evaluator, by
// muparser, or written out in C++ (the limit). Prints the sum of the values,
// which the three ways must agree on.
//
//   bench_formula ours|muparser|hand [POINTS]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchFormula.h"

namespace {

using namespace bench_formula;

double X(long i, long points) { return 10.0 * static_cast<double>(i) / static_cast<double>(points); }

double Ours(long points) {
  TMathsParser p;
  CompileFormula(p);
  double sum = 0;
  for (long i = 0; i < points; ++i) {
    p.V[8] = X(i, points);
    double y = 0;
    if (p.TryGetValue(y)) sum += y;
  }
  return sum;
}

double Hand(long points) {
  // Read from a volatile so that the compiler cannot fold the constants in.
  volatile double va = kA, vb = kB, vc = kC;
  const double a = va, b = vb, c = vc;
  double sum = 0;
  for (long i = 0; i < points; ++i) {
    const double x = X(i, points), s = std::sin(x);
    sum += a * std::exp(-b * x) + c * s * s;
  }
  return sum;
}

#ifdef QP_HAVE_MUPARSER
double Muparser(long points) {
  double a = kA, b = kB, c = kC, x = 0;
  mu::Parser parser;
  CompileMuparser(parser, a, b, c, x);
  double sum = 0;
  for (long i = 0; i < points; ++i) {
    x = X(i, points);
    sum += parser.Eval();
  }
  return sum;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::string way = argc > 1 ? argv[1] : "";
  const long points = argc > 2 ? std::atol(argv[2]) : 1000000;
  double sum = 0;
  if (way == "ours") sum = Ours(points);
  else if (way == "hand") sum = Hand(points);
#ifdef QP_HAVE_MUPARSER
  else if (way == "muparser") sum = Muparser(points);
#endif
  else {
    std::fprintf(stderr, "usage: bench_formula ours|muparser|hand [POINTS]\n");
    return 2;
  }
  std::printf("%.9g\n", sum);
  return 0;
}
