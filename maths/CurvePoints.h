#pragma once
// Formula curves held in series slots: the range of the independent variable,
// the generation of points, and the regeneration of every curve when a
// figure's series are loaded (with the figure's common parameters).
#include <string>

#include "maths/MathsParser.h"

struct FigureModel;
class UserQuestions;

// "Would you like to refer syntax of expression?"
extern const char* const kReferSyntaxQuestion;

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

  // Sets Caption from the formula text (" x =" when it holds "x = ").
  void GetDependentVariable(const std::string& expression);
  // C_Xmin and C_Xmax from CXmin[i], CXmax[i]; "0" and "0" take the range of
  // axis 1 (axis 3 for x = f(y)) and write it back as text. A limit that is
  // neither a number nor a formula throws CurveLimitError naming the limit.
  void GetLimitValue(FigureModel& m, int i);
  // Generates the points of slot i from `equation`. A formula that does not
  // compile asks whether to show the syntax help and changes nothing; false then.
  bool MakeDots(FigureModel& m, const std::string& equation, int i, UserQuestions& ui);
  // The regeneration on load of curve slot i: definition text → formula,
  // common parameters, range, points. False when nothing was generated.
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
