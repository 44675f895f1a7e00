/*
 * Holds the curve dialog's texts and builds the fit refusal messages from them. A function-local
 * default table starts as the English texts, and each default-constructed table copies it.
 * SetDefaults replaces the default texts, and SetLanguage overwrites a table's entries from a
 * language file. The fit message functions make a fresh table on each call, so they follow the
 * current defaults, and they fill its %1, %2 and %3 placeholders.
 */
#include "maths/CurveDialogMessages.h"

#include <tuple>

#include "model/MessageTable.h"
#include "model/NumberFormat.h"
#include "model/UserQuestions.h"

namespace {

// The last entry of the table (Msg[0] is unused).
constexpr int kLastEntry = static_cast<int>(std::tuple_size_v<decltype(CurveDialogMessages::Msg)>) - 1;

// Initialised once, on first use; SetDefaults overwrites its texts in place.
CurveDialogMessages& Defaults() {
  static CurveDialogMessages table = CurveDialogMessages::BuiltIn();
  return table;
}

}  // namespace

// This is a copy, so a later SetDefaults leaves tables that already exist unchanged.
CurveDialogMessages::CurveDialogMessages() : Msg(Defaults().Msg) {}

// Uses the tagged constructor because the default one reads Defaults(), which is itself built by
// this call, so it would recurse during that first initialisation.
CurveDialogMessages CurveDialogMessages::BuiltIn() { return CurveDialogMessages(BuiltInTexts{}); }

void CurveDialogMessages::SetDefaults(const CurveDialogMessages& table) { Defaults().Msg = table.Msg; }

// Entry 0 stays empty, and operator[] never returns it.
CurveDialogMessages::CurveDialogMessages(BuiltInTexts) {
  Msg[1] = "Drawing a curve described as follows:";
  Msg[2] = "Target data series is ";
  Msg[3] = "&Execute";
  Msg[4] = "Iteration";
  Msg[5] = "&View";
  Msg[6] = "&O K";
  Msg[7] = "&Cancel";
  Msg[8] =
      "Because at least one x-value of the data series is negative, this equation cannot be used. Please try "
      "another one.";
  Msg[9] = "Because at least one x-value of the data series is 0, this equation cannot be used. Please try another one.";
  Msg[10] =
      "Because at least one y-value of the data series is negative, this equation cannot be used. Please try "
      "another one.";
  Msg[11] = "You cannot edit linear equations.";
  Msg[12] =
      "You are moving to another item of this list.\n\nWould you like to copy the edited equation to "
      "the clipboard?";
  Msg[13] = "Are you sure you would like to register this equation?";
  Msg[14] = "Iterated ";
  Msg[15] = " times.";
  Msg[16] = "Would you like to copy this information to the clipboard?";
  Msg[17] = "Do you want to replace the initial values with the optimized values?";
  Msg[18] = "You cannot use variable(s) which contain \"y\" when y is the independent variable.";
  Msg[19] = "&Paste";
  Msg[20] = "Co&py";
  Msg[21] = "Would you like to see the syntax of expressions?";
  Msg[22] = "undefined (all y-values are equal)";
  Msg[23] = "You cannot change the value of a common parameter here.";
  Msg[24] = "The curve has been copied.";
  Msg[25] = "The range limit \"%1\" is out of range.";
  Msg[26] = "The range limit \"%1\" is neither a number nor a valid formula.";
  Msg[27] = "The range limit \"%1\" has no value with the present parameters.";
  Msg[28] = "The data series %1 to be fitted does not exist. Nothing was fitted.";
  Msg[29] = "No point of data series %1 lies between %2 and %3. Nothing was fitted.";
  // 30 is the plural and 31 the singular text, picked by FitTooFewPointsMessage.
  Msg[30] = "The fit needs at least %1 points in the range, but only %2 were found. Nothing was fitted.";
  Msg[31] = "The fit needs at least %1 points in the range, but only %2 was found. Nothing was fitted.";
  Msg[32] =
      "All x-values of the data series in the range are equal, so they cannot decide the parameters. "
      "Nothing was fitted.";
  Msg[33] = "Every parameter is fixed, so there is nothing to fit.";
  Msg[34] =
      "The formula cannot be evaluated at x = %1 with the parameter values the fit reached (for example a "
      "logarithm of a negative number, a division by zero or an overflow). The fit was stopped and no parameter "
      "was changed.";
}

void CurveDialogMessages::SetLanguage(const IniFile& lng) {
  for (int k = 1; k <= kLastEntry; ++k) {
    auto& text = Msg[static_cast<std::size_t>(k)];
    // The current text is the fallback, so a key missing from the file keeps what the table held.
    text = ReadLanguageText(lng, "CurveDialog", "Msg" + std::to_string(k), text, true);
  }
}

const std::string& CurveDialogMessages::operator[](int k) const {
  // Returned by reference for k outside 1..34, so out-of-range callers still get a valid empty
  // string.
  static const std::string empty;
  if (k < 1 || k > kLastEntry) return empty;
  return Msg[static_cast<std::size_t>(k)];
}

std::string FitTargetMissingMessage(int target) {
  return FillPlaceHolders(CurveDialogMessages()[28], {std::to_string(target)});
}

std::string FitNoPointInRangeMessage(int target, double xmin, double xmax) {
  return FillPlaceHolders(CurveDialogMessages()[29], {std::to_string(target), FormatGeneral(xmin), FormatGeneral(xmax)});
}

std::string FitTooFewPointsMessage(int found, int needed) {
  // %1 is the count needed and %2 the count found: found 1, needed 3 picks entry 31 and reads
  // "only 1 was found".
  return FillPlaceHolders(CurveDialogMessages()[found == 1 ? 31 : 30], {std::to_string(needed), std::to_string(found)});
}

std::string FitAllXEqualMessage() { return CurveDialogMessages()[32]; }

std::string FitNoFreeParameterMessage() { return CurveDialogMessages()[33]; }

std::string FitEvaluationFailedMessage(double x) {
  return FillPlaceHolders(CurveDialogMessages()[34], {FormatGeneral(x)});
}

void TellFitRefused(UserQuestions& ui, const std::string& text, std::string* whyNot) {
  ui.Tell(text, "Quillplot", MessageKind::Warning);
  // whyNot may be null; the warning is shown first either way.
  if (whyNot) *whyNot = text;
}

void OfferReportCopy(UserQuestions& ui, const std::string& report, const CurveDialogMessages& msg) {
  // Only the report is copied, without the question joined after the CRLF.
  if (ui.Ask(report + "\r\n" + msg[16], "Confirm", Buttons::YesNo, MessageKind::Confirmation) == Answer::Yes)
    ui.SetClipboardText(report);
}
