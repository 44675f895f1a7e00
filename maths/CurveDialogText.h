#pragma once
// The texts the curve dialog takes apart and puts together: the items of its
// formula list, the definition text it stores in a series slot, the names of
// a formula's parameters and which of them a formula leaves unused.
#include <array>
#include <optional>
#include <string>

struct FigureModel;

// One item of the formula list: formula + "  <" + replacement + ">  ?" + name.
struct CurveItem {
  std::string formula, replacement, name;
};

// Splits an item at its first "<" (or, without one, its first "?"): the part
// before is the formula (trailing blanks removed), the text between "<" and
// the next ">" the replacement, the text after "?" the name. An item with
// neither is all formula.
CurveItem SplitCurveItem(const std::string& item);
// The item as the list holds it.
std::string CurveItemText(const CurveItem& item);
// The definition text of a slot: caption (" y =" or " x =") + " " + item.
std::string CurveDefinitionText(const std::string& caption, const CurveItem& item);
// The trimmed text after the first "=" of a definition, at most `maxLength`
// characters; the whole text when it has no "=".
std::string TextAfterEquals(const std::string& definition, std::size_t maxLength);

// Parameter names 1..7 (index 0 unused, "" for none) of `formula` with every
// "#" standing for "(" + replacement + ")", in order of first occurrence; the
// variables x and y are not parameters.
using ParameterNames = std::array<std::string, 8>;
ParameterNames CurveParameterNames(const std::string& formula, const std::string& replacement);

// The formula in numbered form: the names of parameters 1..7 (longest first,
// letter case ignored) become "$1".."$7". The names of exp, log10, cos, tan,
// abs, erfc, erf, arctan, arccos and arcsin are kept out of the replacement;
// those of sin, sqrt, ln and pi are not, so a parameter name inside them
// counts as used.
std::string ConvertToAXstyle(const std::string& eq, const ParameterNames& names);
// unused[k] for k = 1..7: "$k" occurs in neither the numbered formula nor the
// numbered replacement (always so for a parameter without a name).
std::array<bool, 8> UnusedParameters(const std::string& formula, const std::string& replacement,
                                     const ParameterNames& names);

// The value of the common parameter named `name` (compared exactly, after
// removing any "=" and trimming); nothing when no common parameter has it.
std::optional<double> CommonParameterValue(const FigureModel& m, const std::string& name);
