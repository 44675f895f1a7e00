#pragma once
// Formula curves held in series slots: the range of the independent variable,
// the generation of points, and the regeneration of every curve when a
// figure's series are loaded (with the figure's common parameters).
#include <stdexcept>
#include <string>

#include "maths/MathsParser.h"

struct FigureModel;
class UserQuestions;

// Rounds to `sigFig` significant digits, ties to even; 0 stays 0.
double RoundToDecimalSF(double value, int sigFig);

// The curve dialog's working state that the point generator and the fits share.
class CurveGenerator {
 public:
  CurveGenerator();

  TMathsParser Parser;       // the curve formula, V8 named "x"
  TMathsParser LimitParser;  // formula range limits
  std::string UsersEquation;  // the formula as typed (may contain "#")
  std::string Settler;        // replacement for "#", wrapped as "(" + text + ")"
  std::string Caption = " y =";  // " y =" or " x ="
  double C_Xmin = 0, C_Xmax = 0;
  // The question asked when a formula does not compile: the curve dialog's
  // message 21, in the language the program has loaded.
  std::string ReferSyntaxQuestion;
  // What the last MakeDots found wrong with its formula (the parser's
  // message); empty when the formula compiled.
  std::string FormulaError;

  // Sets Caption from the formula: " x =" when it holds "y" (letter case
  // ignored) and the curve is drawn from a formula (mode 0), else " y =".
  // A whole definition text may be given: only the formula after "=" and
  // before "<" or "?" counts.
  void GetDependentVariable(const std::string& expression, int curveMode = 0);
  // C_Xmin and C_Xmax from CXmin[i], CXmax[i]; "0" and "0" take the range of
  // axis 1 (axis 3 for x = f(y)) and write it back as text. A plain number
  // takes either decimal mark, whatever the locale. A limit that is neither a
  // number nor a formula throws CurveLimitError naming the limit.
  void GetLimitValue(FigureModel& m, int i);
  // Generates the points of slot i from `equation`, with the range C_Xmin ..
  // C_Xmax. A formula that does not compile asks whether to show the syntax
  // help and changes nothing; false then. Mode 0 gives ceil(Precision) + 1
  // points (Precision 0, negative or not a number counts as 50), never more
  // than ND; modes 1 and 2 give 100.
  bool MakeDots(FigureModel& m, const std::string& equation, int i, UserQuestions& ui);
  // The regeneration on load of curve slot i: definition text → formula,
  // common parameters, range, points. False when nothing was generated: the
  // formula does not compile (asked as in MakeDots) or a range limit is bad
  // (told to the user); the slot's points are then left as they were.
  bool RegenerateCurve(FigureModel& m, int i, UserQuestions& ui);
};

class CurveLimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parameters of curve slot i whose names (the parser's V1..V6 names) equal a
// common parameter's name take its value.
void ApplyCommonParameters(FigureModel& m, int i, const TMathsParser& parser);

// True when series i is a formula curve: its text names no existing file
// (neither as written nor as a file of that name in FigDir) and holds "<", "+" or "*".
bool IsFormulaCurve(const FigureModel& m, int i);
