#pragma once
// The curve dialog's message table, and the texts the fits show when they
// cannot run. The table is filled from built-in English texts and, when a
// language file exists, from its section "CurveDialog".
#include <array>
#include <string>

class IniFile;
class UserQuestions;

class CurveDialogMessages {
 public:
  // The texts the program shows: the built-in English ones, or those of the
  // language file once the program has loaded it (SetDefaults).
  CurveDialogMessages();
  static CurveDialogMessages BuiltIn();
  // Reads keys "Msg1".."Msg34" of section "CurveDialog"; "<br>" becomes a line
  // break. A key missing from the file keeps its built-in text.
  void SetLanguage(const IniFile& lng);
  // Makes `table` the texts every table made afterwards starts with. Set at
  // start-up, before other threads make tables.
  static void SetDefaults(const CurveDialogMessages& table);
  // Text of entry k ("" outside 1..34).
  const std::string& operator[](int k) const;

  // 1..21 as the dialog has always had them; 22 is the linear fit's r line
  // for data whose y-values are all equal; 23 refuses to change a common
  // parameter in the grid and 24 tells that Copy has kept the curve; 25..27
  // name a bad range limit and 28..34 say why a fit cannot run (with %1, %2,
  // %3 standing for the numbers).
  std::array<std::string, 35> Msg;

 private:
  struct BuiltInTexts {};
  explicit CurveDialogMessages(BuiltInTexts);
};

// Why a fit could not be run, in the language of the curve dialog's table. The fits show these through UserQuestions::Tell
// and change nothing in the figure.
std::string FitTargetMissingMessage(int target);
std::string FitNoPointInRangeMessage(int target, double xmin, double xmax);
std::string FitTooFewPointsMessage(int found, int needed);
std::string FitAllXEqualMessage();
std::string FitNoFreeParameterMessage();
std::string FitEvaluationFailedMessage(double x);

// Shows why a fit could not run (a warning) and hands the same text to
// `whyNot` when given.
void TellFitRefused(UserQuestions& ui, const std::string& text, std::string* whyNot);
// Shows a fit's report with msg[16] and copies the report to the clipboard
// when the user answers Yes.
void OfferReportCopy(UserQuestions& ui, const std::string& report, const CurveDialogMessages& msg);
