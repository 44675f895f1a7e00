// Fuzz target for the formula compiler and evaluator: any text must end in
// one of the compiler's errors or in a sound operation list whose evaluation
// gives a finite value or a failure, never a crash or an endless loop.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "maths/MathsParser.h"

namespace {

void CheckList(const TMathsParser& p) {
  Check(p.Ready, "compiled but not ready");
  Check(p.NumParam >= 10 && p.NumParam + p.NumOperation <= 99, "slots beyond 99");
  for (int k = 1; k <= p.NumOperation; ++k) {
    Check(p.Operation[k] >= 1 && p.Operation[k] <= 18, "unknown operation");
    Check(p.Former[k] >= 0 && p.Former[k] < p.NumParam + k, "operand not yet computed");
    Check(p.Latter[k] >= 0 && p.Latter[k] < p.NumParam + k, "operand not yet computed");
    Check(p.Sign[k] == 1 || p.Sign[k] == -1, "sign other than +1 or -1");
  }
  Check(p.ResultSlot >= 0 && p.ResultSlot <= p.NumParam + p.NumOperation, "result slot out of range");
}

void CheckEvaluation(TMathsParser& p) {
  for (double x : {-2.0, -0.5, 0.0, 0.5, 3.0}) {
    for (int v = 1; v <= 8; ++v) p.V[v] = x * v;
    double value = 0;
    bool ok = p.TryGetValue(value);
    Check(!ok || std::isfinite(value), "non-finite value reported as success");
    try {
      double again = p.GetDoubleValue();
      Check(ok && (again == value || (std::isnan(again) && std::isnan(value))), "the two evaluations disagree");
    } catch (const EMathError&) {
      Check(!ok, "the two evaluations disagree");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TMathsParser p;
  p.DetectVariables(text, "x");
  p.VName[8].assign(1, 'x');  // (a plain assignment trips a false warning of g++ 12)
  try {
    p.SetExpression(text);
  } catch (const EMissMatchingBracket&) {
    return 0;
  } catch (const ESyntaxError&) {
    return 0;
  } catch (const EConvertError&) {
    return 0;
  } catch (const ETooComplex&) {
    return 0;
  }
  CheckList(p);
  CheckEvaluation(p);
  return 0;
}
