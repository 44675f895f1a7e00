#pragma once
// The formula the evaluation benchmarks compute, a*exp(-b*x)+c*sin(x)^2, set
// up alike for our parser and for muparser.
#include "maths/MathsParser.h"

#ifdef QP_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace bench_formula {

inline constexpr const char* kFormula = "a*exp(-b*x)+c*sin(x)^2";
inline constexpr double kA = 2.5, kB = 0.3, kC = 1.2;

// Compiles kFormula in x (slot 8), with its constants a, b and c set.
inline void CompileFormula(TMathsParser& p) {
  p.DetectVariables(kFormula, "x");
  p.VName[8] = "x";
  p.SetExpression(kFormula);
  p.V[1] = kA;
  p.V[2] = kB;
  p.V[3] = kC;
}

#ifdef QP_HAVE_MUPARSER
// kFormula in muparser over the caller's variables, compiled to byte code by
// a first call.
inline void CompileMuparser(mu::Parser& parser, double& a, double& b, double& c, double& x) {
  parser.DefineVar("a", &a);
  parser.DefineVar("b", &b);
  parser.DefineVar("c", &c);
  parser.DefineVar("x", &x);
  parser.SetExpr(kFormula);
  parser.Eval();
}
#endif

}  // namespace bench_formula
