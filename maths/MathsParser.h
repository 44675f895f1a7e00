#pragma once
// Compiles a formula typed by the user into a flat list of operations over a
// table of slots, then evaluates it as often as needed with new variable values.
//
// Names of variables and functions ignore letter case, blanks are ignored,
// three kinds of brackets may be used. Evaluation does no text work.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

class IniFile;

// Unequal numbers of opening and closing brackets.
class EMissMatchingBracket : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Characters left over, operands side by side, and other improper text.
class ESyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// Malformed numbers or operators without operands ('1.2.3', 'x+', 'sin()').
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// More constants and operations than the 90 addressable slots.
class ETooComplex : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// An operation without a finite real result (ln 0, sqrt(-1), 1/0, overflow).
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The operations of a compiled formula, as TMathsParser::Operation holds
// them (codes 1..18, read so by tests and tools).
enum class OperationCode : std::int32_t {
  Power = 1,  // Former ^ (Sign * Latter)
  Multiply,   // Sign * Former * Latter
  Divide,     // Sign * Former / Latter
  Add,        // Former + Sign * Latter
  Subtract,   // Former - Sign * Latter
  Exp,
  Ln,
  Log10,
  Sin,
  Cos,
  Tan,
  Abs,
  ArcSin,
  ArcCos,
  ArcTan,
  Erf,
  Erfc,
  Sqrt,
};

class TMathsParser {
 public:
  TMathsParser();

  // Compiles `text`; throws one of the errors above and sets ErrMsg to its
  // text. On success Ready is true. Duplicate variable names are cleared.
  void SetExpression(const std::string& text);
  // Evaluates with the current V1..V8; throws EMathError, also when no
  // formula is compiled.
  double GetDoubleValue();
  // The same without throwing: false when an operation has no finite result.
  bool TryGetValue(double& out);
  // Names V1Name.. after the names in `expression` except those in
  // `exception` (comma-separated, letter case ignored).
  void DetectVariables(const std::string& expression, const std::string& exception);
  // The syntax summary (Msg[4]).
  std::string HelpText() const { return Msg[4]; }
  // Reloads Msg[1..4] from section "MathsParser" of the language file at each
  // compilation; "" = no language file.
  void SetLanguageFile(const std::string& path) { languageFile_ = path; }
  // The texts Msg[1..4] that every parser made afterwards starts with: those
  // of section "MathsParser" of `lng`, or the built-in English ones when
  // `lng` is null. Set at start-up, before other threads make parsers.
  static void SetDefaultMessages(const IniFile* lng);

  static double Erfc(double x);
  // The derivative of Erfc (of the same approximation).
  static double ErfcSlope(double x);

  // Slopes: the derivatives of the result with respect to some of the
  // variables, carried along the compiled list by the chain rule with the
  // value, so they are exact up to rounding and cost one pass.
  static constexpr int kMaxSlopes = 7;
  enum class SlopeResult { Ok, ValueFailed, SlopeNotFinite };
  // Chooses the variables (numbers 1..8, at most kMaxSlopes of them) whose
  // slopes TryGetValueAndSlopes computes, in that order.
  void SetSlopeVariables(const int* variables, int count);
  // Evaluates with the current V1..V8 into `value` and the slopes into
  // slopes[0..count-1]. ValueFailed as TryGetValue fails; SlopeNotFinite when
  // the value is finite but a slope is not (a square root at 0, a kink of a
  // power): slopes[l] is then not finite for those variables only.
  SlopeResult TryGetValueAndSlopes(double& value, double* slopes);

  // Variables: V[1]..V[8] with names VName[1]..VName[8] ("" = unused).
  // The variables V1..V8 are V[1]..V[8].
  std::array<double, 9> V{};
  std::array<std::string, 9> VName;
  std::array<std::string, 11> Msg;  // 1..10; 1, 2 and 4 are used
  std::string ErrMsg;
  bool Ready = false;

  // The compiled list (read-only for callers; public for tests and tools).
  // After a successful evaluation P holds the result of every operation;
  // slots 1..8 hold the variables only as the step-by-step loop last copied
  // them, since the fast form reads V itself.
  std::array<double, 200> P{};
  std::array<std::int32_t, 200> Operation{}, Former{}, Latter{}, Sign{};
  std::int32_t NumOperation = 0;
  std::int32_t NumParam = 0;
  std::int32_t ResultSlot = 0;
  // RankingOfLength[r] is the variable matched r-th (1..8): longest name
  // first, the higher variable number first among names of equal length.
  std::array<std::int32_t, 9> RankingOfLength{};

 private:
  // Compilation steps over the working text.
  void ReloadMessages();
  void RemoveDuplicateNames();
  void SortLengthOfVariable();
  std::string ReplaceNames(std::string text) const;
  std::string StoreConstants(const std::string& text);
  std::string ReplaceVariableCodes(const std::string& text) const;
  void CheckLeftOver(const std::string& text);
  int ReduceGroups(std::string text);
  int ReduceGroup(std::string group);
  void GetReducedExpression(std::size_t i, std::string& x);
  int AddOperation(OperationCode code, int former, int latter, int sign);

  // Evaluation, step by step as the list reads: 0 on success, else the
  // number of the failing operation (NumOperation + 1 when the result itself
  // is not finite, -1 when nothing is compiled).
  int Evaluate(double& out);
  std::string DescribeFailure(int failed) const;
  // Builds the fast form once the list is compiled.
  void PrepareFastEvaluation();

  template <class E>
  [[noreturn]] void Fail(const std::string& message);

  // The compiled list packed for the evaluation loop: one record per
  // operation, the sign already a float, the result slot precomputed.
  struct Step {
    OperationCode operation;
    std::int32_t former, latter, result;
    double sign;
  };
  std::array<Step, 100> steps_{};
  // The variables the list reads: only these are copied into their slots.
  std::array<std::int32_t, 8> usedVariables_{};
  int numUsedVariables_ = 0;

  // The fast form of the list (MathsEvaluate.cpp), which TryGetValue runs:
  // operations on numbers alone computed once, each other operation turned
  // into a more special kernel (the sign folded in, squares by a constant
  // exponent, an operand computed just before taken from a register), and
  // finiteness checked only where a value that is not finite could vanish
  // from the result. Operands and results are byte offsets into this object,
  // so that a variable is read from V where the caller stored it and a copy
  // of the parser evaluates its own slots.
  enum class Kernel : std::uint8_t;
  struct FastStep {
    Kernel kernel;
    std::uint16_t former, latter, result;
    std::int32_t exponent;  // of a power by a constant whole number
  };
  std::uint16_t OffsetOf(int slot) const;
  std::array<FastStep, 101> fast_{};  // the operations and End
  int numFast_ = 0;
  int failed_ = 0;  // what Evaluate returned when it last ran for TryGetValue

  // Slopes of every slot with respect to the chosen variables; the rows of
  // numbers and variables are set by SetSlopeVariables and stay.
  std::array<std::array<double, kMaxSlopes>, 100> slopeOf_{};
  int numSlopes_ = 0;

  std::string languageFile_;
  int k_ = 0;  // running operation counter during compilation
};
