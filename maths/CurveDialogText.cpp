/*
 * Splits and rebuilds the text of a curve list item, formula <replacement> ?name, and finds which
 * parameters it uses. CurveParameterNames has the maths parser detect names 1..7 in the formula
 * with '#' expanded. ConvertToAXstyle turns those names into $1..$7 while shielding function
 * names, and UnusedParameters looks for each code in both rewritten texts. CommonParameterValue
 * finds a name among the figure's six common parameters.
 */
#include "maths/CurveDialogText.h"

#include <algorithm>
#include <numeric>

#include "maths/FormulaText.h"
#include "maths/MathsParser.h"
#include "model/FigureModel.h"

namespace {

std::string WithoutTrailingBlanks(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Function names kept out of the parameter replacement, the longer ones
// first so that "arctan" is not taken for "arc" and "tan" (which would leave
// "arc" to a parameter named "a"). The markers are control characters.
constexpr const char* kProtectedFunctions[] = {"arctan", "arccos", "arcsin", "log10", "erfc",
                                               "exp",    "cos",    "tan",    "abs",   "erf"};

// A control character and a digit: no parameter name (which begins with a
// letter) can match any part of it.
std::string Marker(std::size_t k) { return std::string(1, '\x01') + static_cast<char>('0' + k); }

}  // namespace

// Without '<' the formula ends at '?', and without either it is the whole item. A replacement
// lacking '>' runs to the end, and the name is kept untrimmed. "a*x+b  <x^2>  ?quad" gives a*x+b,
// x^2 and quad.
CurveItem SplitCurveItem(const std::string& item) {
  CurveItem out;
  const std::size_t lt = item.find('<');
  const std::size_t q = item.find('?');
  const std::size_t cut = lt != std::string::npos ? lt : q;
  out.formula = WithoutTrailingBlanks(item.substr(0, cut));
  if (lt != std::string::npos) {
    const std::size_t gt = item.find('>', lt + 1);
    out.replacement = item.substr(lt + 1, gt == std::string::npos ? std::string::npos : gt - lt - 1);
  }
  if (q != std::string::npos) out.name = item.substr(q + 1);
  return out;
}

std::string CurveItemText(const CurveItem& item) {
  // SplitCurveItem drops the blanks before '<' again, so a formula without trailing blanks and
  // parts without '<', '>' or '?' come back unchanged.
  return item.formula + "  <" + item.replacement + ">  ?" + item.name;
}

std::string CurveDefinitionText(const std::string& caption, const CurveItem& item) {
  return caption + " " + CurveItemText(item);
}

std::string TextAfterEquals(const std::string& definition, std::size_t maxLength) {
  const std::size_t eq = definition.find('=');
  // Cut to maxLength before trimming, so blanks after '=' count towards the length.
  const std::string after = eq == std::string::npos ? definition : definition.substr(eq + 1);
  return TrimBlanksAndControls(after.substr(0, maxLength));
}

ParameterNames CurveParameterNames(const std::string& formula, const std::string& replacement) {
  std::string text = formula;
  // The brackets keep the replacement one operand: 2*# with x+1 reads 2*(x+1).
  ReplaceAll(text, "#", "(" + replacement + ")");
  TMathsParser parser;
  parser.DetectVariables(text, "x,y");
  ParameterNames names;
  for (int k = 1; k <= 7; ++k) names[k] = parser.VName[k];
  return names;
}

std::string ConvertToAXstyle(const std::string& eq, const ParameterNames& names) {
  std::string s = eq;
  const std::size_t count = std::size(kProtectedFunctions);
  // The ten functions use marker digits 0..9.
  for (std::size_t k = 0; k < count; ++k) ReplaceAll(s, kProtectedFunctions[k], Marker(k), true);
  std::array<int, 7> order;
  std::iota(order.begin(), order.end(), 1);
  // Longest names first; the sort is stable, so names of equal length keep slot order.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return names[a].size() > names[b].size(); });
  for (int k : order)
    if (!names[k].empty()) ReplaceAll(s, names[k], "$" + std::to_string(k), true);
  // Names a (slot 1) and ab (slot 2) turn ab*x+a*exp(x) into $2*x+$1*exp(x).
  for (std::size_t k = 0; k < count; ++k) ReplaceAll(s, Marker(k), kProtectedFunctions[k]);
  return s;
}

std::array<bool, 8> UnusedParameters(const std::string& formula, const std::string& replacement,
                                     const ParameterNames& names) {
  const std::string f = ConvertToAXstyle(formula, names);
  const std::string r = ConvertToAXstyle(replacement, names);
  std::array<bool, 8> unused{};
  for (int k = 1; k <= 7; ++k) {
    const std::string code = "$" + std::to_string(k);
    unused[k] = f.find(code) == std::string::npos && r.find(code) == std::string::npos;
  }
  return unused;
}

std::optional<double> CommonParameterValue(const FigureModel& m, const std::string& name) {
  std::string bare = name;
  // Every '=' is removed and the rest trimmed, so "k =" looks up k. The first slot with exactly
  // that name wins, and empty slots never match.
  bare.erase(std::remove(bare.begin(), bare.end(), '='), bare.end());
  bare = TrimBlanksAndControls(bare);
  if (bare.empty()) return std::nullopt;
  for (int g = 1; g <= 6; ++g)
    if (!m.gvName[g].empty() && m.gvName[g] == bare) return m.gvValue[g];
  return std::nullopt;
}
