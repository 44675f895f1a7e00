/*
 * Implements --fit. The command parses its own options into FitOptions, loads the user's message
 * language, reads the data file into a new figure, and runs either a regression form or a
 * nonlinear fit on curve slot 2. The result is printed as one JSON object. Every problem with the
 * options, formula or data is thrown as UsageError and becomes exit 2, while a fit that fails to
 * run gives exit 1.
 */
#include "app/FitCommand.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>

#include "app/HeadlessFigure.h"
#include "maths/CurveDialogMessages.h"
#include "maths/FitPoints.h"
#include "maths/FormulaText.h"
#include "maths/InterfaceLanguage.h"
#include "maths/LinearFitting.h"
#include "maths/MathsParser.h"
#include "maths/NonLinearFitting.h"
#include "model/DataFileReader.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/MessageTable.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"

namespace {

constexpr int kExitFailed = 1;  // the fit could not be done
constexpr int kExitUsage = 2;   // bad formula, bad file, bad option

// The data series and the curve slot of the one-series figure the fit works on.
constexpr int kDataSlot = 1;
constexpr int kCurveSlot = 2;

// The defaults are columns 1 and 2 with an unbounded x range, so every point is used. When
// iterations is empty the nonlinear fit uses 1000, and a linearForm that has a value selects the
// regression path.
struct FitOptions {
  bool help = false;
  std::vector<std::string> operands;
  int xColumn = 1, yColumn = 2;
  std::vector<std::pair<std::string, double>> start;
  std::vector<std::string> fixed;
  double from = -std::numeric_limits<double>::infinity();
  double to = std::numeric_limits<double>::infinity();
  std::optional<double> iterations;
  std::optional<int> linearForm;
};

// Thrown from parsing and data loading alike, and caught only in RunFitCommand.
struct UsageError {
  std::string text;
};

std::string FitUsageText() {
  return "Usage: quillplot --fit FORMULA DATAFILE [options]\n"
         "       quillplot --fit [FORMULA] DATAFILE --linear K [--columns X,Y] [--from X] [--to X]\n"
         "\n"
         "Fits FORMULA (in the parameters a, b, ... and the variable x) to the points of\n"
         "DATAFILE by nonlinear least squares and prints the result as one JSON object:\n"
         "\"parameters\" (name: value), \"errors\" (name: asymptotic standard error of each\n"
         "parameter that is not fixed, null where it cannot be had), \"rmse\", \"converged\"\n"
         "(false when the limit of passes ended the fit), \"passes\" (passes of the model\n"
         "over the data), \"points\" (points used) and \"report\".\n"
         "\n"
         "  --columns X,Y      columns of x and y in the data file (default 1,2)\n"
         "  --start a=1,b=0.5  initial values; every parameter not given starts at 1\n"
         "  --fix c            keep parameters at their initial values (names separated\n"
         "                     by commas, or the option repeated)\n"
         "  --from X, --to X   use only the points with X <= x <= X (default: all)\n"
         "  --iterations N     stop after about N passes of the model (default 1000)\n"
         "  --linear K         fit regression form K instead and print \"a\", \"b\", \"r\"\n"
         "                     and \"report\": 0 a * x + b, 1 exp(a * x + b), 2 a * ln(x) + b,\n"
         "                     3 a * x^b, 4 a / x + b, 5 a * Sqrt(x) + b; FORMULA may then\n"
         "                     be left out, or must be that form; \"r\" is null when all\n"
         "                     y-values are equal\n"
         "\n"
         "Numbers on the command line are written with a decimal point.\n"
         "Exit status: 0 fitted, 1 the fit could not be done, 2 bad formula, data file or option.\n";
}

// Removes all whitespace, including spaces between characters, so " 1 .5" becomes "1.5".
std::string WithoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

// getline drops a trailing empty field, so one is added back: "a," gives ["a", ""], and "a,,b"
// gives ["a", "", "b"]. Empty text gives no parts.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) parts.push_back(WithoutBlanks(part));
  if (!text.empty() && text.back() == ',') parts.emplace_back();
  return parts;
}

// from_chars does not accept a leading '+', so it is skipped first. Parsing ignores the locale, so
// a decimal point is always expected. A number out of range, trailing characters or NaN are all
// refused, while an infinity is accepted.
double ParseNumber(const std::string& option, std::string text) {
  text = WithoutBlanks(text);
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, v);
  if (begin == end || ec != std::errc() || ptr != end || std::isnan(v))
    throw UsageError{option + " wants a number, not " + Quoted(text)};
  return v;
}

// The limits are inclusive. The error message quotes the text as the user typed it, blanks
// included.
int ParseInteger(const std::string& option, const std::string& text, int low, int high) {
  const std::string t = WithoutBlanks(text);
  int v = 0;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || v < low || v > high)
    throw UsageError{option + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", not " + Quoted(text)};
  return v;
}

void ApplyOption(FitOptions& o, const std::string& option, const std::string& value) {
  if (option == "--columns") {
    const auto parts = SplitCommas(value);
    if (parts.size() != 2) throw UsageError{"--columns wants two column numbers X,Y, not " + Quoted(value)};
    // Both column numbers must lie between 1 and 79. A repeated --columns option overrides the
    // earlier one, and so do repeated --from, --to, --iterations and --linear.
    o.xColumn = ParseInteger(option, parts[0], 1, 79);
    o.yColumn = ParseInteger(option, parts[1], 1, 79);
  } else if (option == "--start") {
    for (const std::string& item : SplitCommas(value)) {
      const std::size_t eq = item.find('=');
      if (eq == std::string::npos || eq == 0)
        throw UsageError{"--start wants name=value pairs, not " + Quoted(item)};
      // Parameter names are not checked here; RunNonLinear checks them against the formula. "a="
      // fails as an empty number, and "=1" fails here.
      o.start.emplace_back(item.substr(0, eq), ParseNumber(option, item.substr(eq + 1)));
    }
  } else if (option == "--fix") {
    for (const std::string& name : SplitCommas(value)) {
      if (name.empty()) throw UsageError{"--fix wants parameter names, not " + Quoted(value)};
      o.fixed.push_back(name);
    }
  } else if (option == "--from") {
    o.from = ParseNumber(option, value);
  } else if (option == "--to") {
    o.to = ParseNumber(option, value);
  } else if (option == "--iterations") {
    o.iterations = ParseInteger(option, value, 1, std::numeric_limits<int>::max());
  } else if (option == "--linear") {
    o.linearForm = ParseInteger(option, value, 0, kLinearFormCount - 1);
  } else {
    throw UsageError{"unknown option " + Quoted(option)};
  }
}

// Words that start with "--" are options ("--name value" or "--name=value");
// the others are the formula and the data file, so a formula may start with "-".
FitOptions ParseFitOptions(const std::vector<std::string>& args) {
  FitOptions o;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& word = args[k];
    // Only words starting with two dashes are options, so "-x" or "-a*x" is taken as an operand.
    if (word.rfind("--", 0) != 0) {
      o.operands.push_back(word);
      continue;
    }
    if (word == "--help") {
      o.help = true;
      continue;
    }
    // For example, "--from=-3" splits into "--from" and "-3". Without an '=', the next word is
    // always taken as the value, even if it starts with "--".
    const std::size_t eq = word.find('=');
    std::string option = word.substr(0, eq), value;
    if (eq != std::string::npos) {
      value = word.substr(eq + 1);
    } else {
      if (k + 1 >= args.size()) throw UsageError{option + " wants a value"};
      value = args[++k];
    }
    ApplyOption(o, option, value);
  }
  // Help skips the operand checks, so "--fit --help" works alone. Options before it are still
  // parsed and can still fail.
  if (o.help) return o;
  if (o.linearForm) {
    if (!o.start.empty() || !o.fixed.empty() || o.iterations)
      throw UsageError{"--start, --fix and --iterations do not apply to --linear"};
    if (o.operands.empty() || o.operands.size() > 2) throw UsageError{"--fit --linear wants [FORMULA] DATAFILE"};
    // The formula is compared with the form's text ignoring case and blanks, so "A*X+B" matches "a
    // * x + b".
    if (o.operands.size() == 2 &&
        !EqualNoCase(WithoutBlanks(o.operands[0]), WithoutBlanks(LinearFormText(*o.linearForm))))
      throw UsageError{"the formula " + Quoted(o.operands[0]) + " is not regression form " +
                       std::to_string(*o.linearForm) + " (" + LinearFormText(*o.linearForm) + ")"};
  } else if (o.operands.size() != 2) {
    throw UsageError{"--fit wants a formula and a data file"};
  }
  return o;
}

void AppendJsonString(std::string& out, const std::string& text) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  for (char c : DecodeFileText(text)) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out += hex[u >> 4];
          out += hex[u & 15];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// JSON has no infinity or NaN, so any non-finite value is written as null.
std::string JsonNumber(double v) { return std::isfinite(v) ? FormatExact(v) : "null"; }

// {"name": value, ...} over the named parameters k = 1..7 that `take` accepts.
template <class Take>
void AppendNamedNumbers(std::string& out, const std::array<std::string, 8>& names, const FitVector& values,
                        Take take) {
  out += '{';
  bool first = true;
  // Entry 0 of names and values is never read. Parameters the formula does not use have empty
  // names and are skipped, and each entry after the first is preceded by ", ".
  for (int k = 1; k <= TMarquadt::ma; ++k) {
    if (names[k].empty() || !take(k)) continue;
    out += first ? "" : ", ";
    first = false;
    AppendJsonString(out, names[k]);
    out += ": " + JsonNumber(values[k]);
  }
  out += '}';
}

// Reads the data file into series 1 of a fresh figure whose slot 2 is the curve.
void LoadData(FigureModel& m, const FitOptions& o, UserQuestions& ui, const MessageTable& messages) {
  // The data file is always the last operand. This holds for both "DATAFILE" and "FORMULA
  // DATAFILE" in the linear form.
  const std::string& path = o.operands.back();
  m.SetInitialParameters();
  // Two series are declared because slot 2 also has to exist, as the curve that is bound to the
  // data in slot 1.
  m.NumDataSeries = 2;
  m.DataSeries[kDataSlot] = path;
  m.Xb[kDataSlot] = o.xColumn;
  m.Yl[kDataSlot] = o.yColumn;
  m.ObjDataSeries[kCurveSlot] = kDataSlot;
  if (!FileExists(path) || !ReadDataFile(m, kDataSlot, path, ui, messages))
    throw UsageError{"cannot read the data file " + Quoted(path)};
  const double inf = std::numeric_limits<double>::infinity();
  // The range is unbounded, so this only catches a file with no usable point at all. A --from/--to
  // window that happens to be empty is left for the fit to report.
  if (CollectFitPoints(m, kDataSlot, -inf, inf).size() == 0)
    throw UsageError{"the data file " + Quoted(path) + " has no point with numbers in columns " +
                     std::to_string(o.xColumn) + " and " + std::to_string(o.yColumn)};
}

int RunLinear(const FitOptions& o, const MessageTable& messages) {
  FigureModel m;
  ScriptedQuestions ui;
  LoadData(m, o, ui, messages);
  // Curve mode 1 marks the slot as a regression curve; RunNonLinear uses mode 2.
  m.CurveMode[kCurveSlot] = 1;
  const CurveDialogMessages msg;
  std::string why;
  // A local copy of the lower bound is handed to LinearFitting, which keeps the options const.
  double from = o.from;
  const auto res = LinearFitting(m, kCurveSlot, *o.linearForm, from, o.to, ui, msg, &why);
  if (!res) {
    std::cerr << "quillplot: " << why << '\n';
    return kExitFailed;
  }
  std::string out = "{\n  \"a\": " + JsonNumber(res->a) + ",\n  \"b\": " + JsonNumber(res->b) +
                    ",\n  \"r\": " + JsonNumber(res->r) + ",\n  \"report\": ";
  AppendJsonString(out, res->report);
  out += "\n}\n";
  std::cout << out;
  // flush returns the stream itself, which is false when a write failed, and that gives exit 1.
  return std::cout.flush() ? 0 : kExitFailed;
}

int RunNonLinear(const FitOptions& o, const MessageTable& messages) {
  const std::string& formula = o.operands[0];
  // The names the fit will see, and whether the formula compiles at all.
  TMathsParser probe;
  // DetectVariables fills VName with the parameter names the formula uses. Slot 8 is then set to
  // "x" as the variable before compiling.
  probe.DetectVariables(formula, "x, y");
  probe.VName[8] = "x";
  try {
    // A formula that does not compile is a usage error (exit 2) and not a failed fit.
    probe.SetExpression(formula);
  } catch (const std::exception& e) {
    throw UsageError{"the formula " + Quoted(formula) + " cannot be read: " + e.what()};
  }
  // Names are matched without regard to case. A name that is not among the formula's parameters
  // stops the command with exit 2.
  auto indexOf = [&](const std::string& name) {
    for (int k = 1; k <= TMarquadt::ma; ++k)
      if (!probe.VName[k].empty() && EqualNoCase(probe.VName[k], name)) return k;
    throw UsageError{"the formula has no parameter " + Quoted(name)};
  };

  FigureModel m;
  ScriptedQuestions ui;
  LoadData(m, o, ui, messages);
  m.CurveMode[kCurveSlot] = 2;
  // Precision carries the limit on passes for the nonlinear fit.
  m.Precision[kCurveSlot] = o.iterations.value_or(1000);
  // Parameters the formula uses start at 1 and unused slots start at 0. The --start values below
  // are applied afterwards and so override these; when a name is given twice, the last value wins.
  for (int k = 1; k <= TMarquadt::ma; ++k) m.p[kCurveSlot][k] = probe.VName[k].empty() ? 0 : 1;
  for (const auto& [name, value] : o.start) m.p[kCurveSlot][indexOf(name)] = value;
  for (const std::string& name : o.fixed) m.Pfix[kCurveSlot][indexOf(name)] = true;

  const CurveDialogMessages msg;
  std::string why;
  const auto res = NonLinearFitting(m, kCurveSlot, formula, "", o.from, o.to, ui, msg, &why);
  if (!res) {
    std::cerr << "quillplot: " << why << '\n';
    return kExitFailed;
  }
  std::string out = "{\n  \"parameters\": ";
  AppendNamedNumbers(out, res->names, res->a, [](int) { return true; });
  // The errors of the free parameters: a fixed one has none.
  out += ",\n  \"errors\": ";
  // Errors are printed only for parameters that are not fixed.
  AppendNamedNumbers(out, res->names, res->errors, [&](int k) { return !m.Pfix[kCurveSlot][k]; });
  out += ",\n  \"rmse\": " + JsonNumber(res->rmse) + ",\n  \"converged\": " + (res->converged ? "true" : "false") +
         ",\n  \"passes\": " + std::to_string(res->passes) + ",\n  \"points\": " + std::to_string(res->points) +
         ",\n  \"report\": ";
  AppendJsonString(out, res->report);
  out += "\n}\n";
  std::cout << out;
  return std::cout.flush() ? 0 : kExitFailed;
}

}  // namespace

// The help text is printed before the language file is loaded. Only UsageError is caught, so any
// other exception is passed on to the caller.
int RunFitCommand(const std::vector<std::string>& args) {
  try {
    const FitOptions o = ParseFitOptions(args);
    if (o.help) {
      std::cout << FitUsageText();
      return std::cout.flush() ? 0 : kExitFailed;
    }
    // The parser's and the fits' messages in the user's language.
    MessageTable messages;
    // The language is loaded after parsing, so bad options are reported without reading the
    // language file.
    LoadInterfaceLanguage(LanguageFilePath(FindAppPath()), messages);
    return o.linearForm ? RunLinear(o, messages) : RunNonLinear(o, messages);
  } catch (const UsageError& e) {
    std::cerr << "quillplot: " << e.text << " (see 'quillplot --fit --help')\n";
    return kExitUsage;
  }
}
