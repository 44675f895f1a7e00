// The language file beside the program, or the user's own, speaks for every
// message the program shows, not only for the main window's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/cli/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

// A figure whose data series has a y converter naming an unknown variable
// and whose curve has a formula with unmatched brackets.
const char* const kFaultyFigure =
    "Figure property file for Quillplot ver.2.90\n\n-1\n\n2\n\n"
    "data.txt\n1 0 2 0 1 0 0\n1  0.2  255 3  1.5  255\n0   X    1   Y+q\n0  8  0  0  0  0\n\n"
    " y = a*x+((b  <>  ?bad\n1 0 2 0 0 0 0\n1  0.2  0 0  1.5  0\n0   X    0   Y\n0  0  50\n0  10\n"
    "1  2  0  0  0  0  0  0  \n0  0  0  0  0  0  0  0  \n"
    "\n[Frame]\n100 150 20 20 0.2 10 16777215 0 0\nArial\n"
    "\n[X-axis]\n10  0  5  2  0  0  0  0  0  0\n[U-axis]\n10  0  5  2  0  0  0  0  0  0\n"
    "[Y-axis]\n20  0  4  2  0  0  0  0  0\n[R-axis]\n20  0  4  2  0  0  0  0  0\n"
    "\n[Titles & legends]\n0\n\n\n[Arrow]\n0\n\n[Definite Integral]\n0  0  0\n"
    "\n[Global Variables]\n\n\n\n[Background Image]\n\n0  0\n";

const char* const kLanguageFile =
    "[Main]\nMsg1=Willkommen\n"
    "[MathsParser]\nMsg1=Klammern passen nicht.\nMsg2=Der Ausdruck ist falsch.\n"
    "[CurveDialog]\nMsg8=Ein x ist nicht positiv.\nMsg21=Syntax zeigen?\n";

class LanguageFileRun : public testing::Test {
 protected:
  void SetUp() override {
    folder.Write("data.txt", "0 1\n1 2\n2 3\n");
    folder.Write("faulty.qpf", kFaultyFigure);
  }
  // The program with its folder (and so its language file) in "home".
  ProgramRun Run(const std::vector<std::string>& args) const {
    const std::map<std::string, std::string> env = {{"LC_ALL", "C.UTF-8"},
                                                    {"QUILLPLOT_HOME", folder.Path("home")},
                                                    {"HOME", folder.Path("")},
                                                    {"XDG_CONFIG_HOME", folder.Path("config")},
                                                    {"XDG_DATA_HOME", folder.Path("data")}};
    return RunProgram(QP_BINARY, args, env);
  }

  TempFolder folder{"qp_language_"};
};

TEST_F(LanguageFileRun, ParserAndCurveDialogMessagesComeFromTheLanguageFile) {
  struct Case {
    std::vector<std::string> args;
    std::string english, translated;  // one line of standard error
  };
  const std::vector<Case> cases = {
      {{"--dump", folder.Path("faulty.qpf")},
       "quillplot: The expression is improper. Please check it. (Y+q)",
       "quillplot: Der Ausdruck ist falsch. (Y+q)"},
      {{"--dump", folder.Path("faulty.qpf")},
       "quillplot: Would you like to see the syntax of expressions?",
       "quillplot: Syntax zeigen?"},
      {{"--fit", folder.Path("data.txt"), "--linear", "2"},
       "quillplot: Because at least one x-value of the data series is negative, this equation cannot be used. "
       "Please try another one.",
       "quillplot: Ein x ist nicht positiv."},
  };
  for (const bool withFile : {false, true}) {
    if (withFile) folder.Write("home/quillplot.lng", kLanguageFile);
    for (const Case& c : cases) {
      const ProgramRun run = Run(c.args);
      const std::vector<std::string> lines = run.ErrLines();
      const std::string& expected = withFile ? c.translated : c.english;
      EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
          << "expected: " << expected << "\nstandard error:\n" << run.err;
    }
  }
}

// A user's language file in the data folder ($XDG_DATA_HOME/quillplot)
// speaks in place of the one beside the program.
TEST_F(LanguageFileRun, TheUsersLanguageFileWinsOverTheProgramFolders) {
  const std::vector<std::string> args = {"--dump", folder.Path("faulty.qpf")};
  struct Step {
    const char* file;  // written before the run
    const char* text;
    std::string expected;
  } steps[] = {
      {"home/quillplot.lng", "[MathsParser]\nMsg2=Der Ausdruck ist falsch.\n", "quillplot: Der Ausdruck ist falsch. (Y+q)"},
      {"data/quillplot/quillplot.lng", "[MathsParser]\nMsg2=L'expression est fausse.\n",
       "quillplot: L'expression est fausse. (Y+q)"},
  };
  for (const Step& s : steps) {
    folder.Write(s.file, s.text);
    const ProgramRun run = Run(args);
    const std::vector<std::string> lines = run.ErrLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), s.expected), lines.end())
        << "expected: " << s.expected << "\nstandard error:\n" << run.err;
  }
}

}  // namespace
