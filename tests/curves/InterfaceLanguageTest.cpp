// Loading the interface language gives every message table its texts: the
// main window's, the expression parser's and the curve dialog's, also in
// parsers, curve generators and tables made afterwards.
#include "maths/InterfaceLanguage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "maths/CurveDialogMessages.h"
#include "maths/CurvePoints.h"
#include "maths/MathsParser.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "tests/support/TempFolder.h"

namespace {

// The error text of compiling `formula` in a parser made now.
std::string CompileError(const std::string& formula) {
  // A new parser is made on each call, so its error text is the one that parsers built after the
  // latest load receive. Variable 8 is named "x" so that the x in the test formulas is known, and
  // "((x" and "x*q" fail on their brackets and on the other symbol.
  TMathsParser p;
  p.VName[8] = "x";
  try {
    p.SetExpression(formula);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(compiled)";
}

// The message of a curve whose upper range limit is `limit`.
std::string CurveLimitText(const std::string& limit) {
  FigureModel m;
  m.CXmin[1] = "0";
  m.CXmax[1] = limit;
  try {
    // Only CurveLimitError is caught, so any other exception leaves the helper and fails the test.
    // "(no error)" marks a limit that was accepted.
    CurveGenerator().GetLimitValue(m, 1);
  } catch (const CurveLimitError& e) {
    return e.what();
  }
  return "(no error)";
}

// TearDown's empty path brings back the built-in texts. `main` is the table that each load fills
// and whose LANG the test checks.
class InterfaceLanguage : public testing::Test {
 protected:
  // Later tests of this program see the built-in texts again.
  void TearDown() override { LoadInterfaceLanguage("", main); }

  TempFolder folder{"qp_interface_language_"};
  MessageTable main;
};

// Only the "main table" case reads the table it is given. The others build their parser, dialog
// table or generator afresh after the load.
struct TextCase {
  const char* what;
  std::function<std::string(const MessageTable&)> text;
  const char* english;
  const char* translated;
};

TEST_F(InterfaceLanguage, EveryTableTakesItsSection) {
  folder.Write(
      "quillplot.lng",
      "[Main]\nMsg21=Welche Reihe integrieren?\n"
      "[MathsParser]\nMsg1=Klammern passen nicht.\nMsg2=Der Ausdruck<br>ist falsch.\n"
      "[CurveDialog]\nMsg8=Ein x ist nicht positiv.\nMsg21=Syntax zeigen?\n"
      "Msg26=Grenze %1 falsch.\nMsg29=Reihe %1: nichts zwischen %2 und %3.\nMsg31=%2 von %1 Punkten.\n");
  // The translation's "<br>" comes back as "\r\n". Placeholders take the call's values by number,
  // not by argument order: "%2 von %1" with FitTooFewPointsMessage(1, 3) gives "1 von 3". HelpText
  // and BuiltIn() stay English in both runs.
  const TextCase cases[] = {
      {"main table", [](const MessageTable& t) { return t[21]; },
       "Please select the data series you want to integrate.", "Welche Reihe integrieren?"},
      {"parser, brackets", [](const MessageTable&) { return CompileError("((x"); },
       "Mismatched brackets. Please review your expression.", "Klammern passen nicht."},
      {"parser, improper", [](const MessageTable&) { return CompileError("x*q"); },
       "The expression is improper. Please check it.", "Der Ausdruck\r\nist falsch."},
      {"parser, untranslated help", [](const MessageTable&) { return TMathsParser().HelpText().substr(0, 20); },
       "Three types of brack", "Three types of brack"},
      {"curve dialog", [](const MessageTable&) { return CurveDialogMessages()[8]; },
       "Because at least one x-value of the data series is negative, this equation cannot be used. Please try "
       "another one.",
       "Ein x ist nicht positiv."},
      {"curve generator", [](const MessageTable&) { return CurveGenerator().ReferSyntaxQuestion; },
       "Would you like to see the syntax of expressions?", "Syntax zeigen?"},
      {"bad range limit", [](const MessageTable&) { return CurveLimitText("1+"); },
       "The range limit \"1+\" is neither a number nor a valid formula.", "Grenze 1+ falsch."},
      {"fit range", [](const MessageTable&) { return FitNoPointInRangeMessage(2, 0.5, 10); },
       "No point of data series 2 lies between 0.5 and 10. Nothing was fitted.", "Reihe 2: nichts zwischen 0.5 und 10."},
      {"one point found", [](const MessageTable&) { return FitTooFewPointsMessage(1, 3); },
       "The fit needs at least 3 points in the range, but only 1 was found. Nothing was fitted.", "1 von 3 Punkten."},
      {"built-in curve dialog", [](const MessageTable&) { return CurveDialogMessages::BuiltIn()[21]; },
       "Would you like to see the syntax of expressions?", "Would you like to see the syntax of expressions?"},
  };
  // Loading the translation after English, and then English after it, checks both directions. An
  // absent file also gives the English texts and LANG 0, not the German ones left from the run
  // before.
  for (const char* file : {"", "quillplot.lng", "absent.lng", ""}) {
    const bool translated = std::string(file) == "quillplot.lng";
    LoadInterfaceLanguage(*file ? folder.Path(file) : "", main);
    EXPECT_EQ(main.LANG, translated ? 1 : 0);
    for (const TextCase& c : cases)
      EXPECT_EQ(c.text(main), translated ? c.translated : c.english) << c.what << " with '" << file << "'";
  }
}

}  // namespace
