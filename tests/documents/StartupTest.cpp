// The start-up command line and the first showing of the window.
#include "model/StartupCommandLine.h"

#include <gtest/gtest.h>

#include "tests/documents/DocumentsFixture.h"

namespace {

// One command line: its words, then the executed, autoPrint, kind and path that
// ParseStartupArguments should give.
struct CommandLineCase {
  std::vector<std::string> args;
  bool executed, autoPrint;
  StartupFileKind kind;
  std::string path;
};

// Words other than "print" are joined with single blanks into one path. A separate "print" sets
// autoPrint and is never taken for a path. A leading "-ns" is stripped, but not one inside the
// path. The kind follows the extension whatever its case.
TEST(StartupArguments, JoinsSplitPathsAndReadsPrint) {
  const std::vector<CommandLineCase> cases = {
      {{}, false, false, StartupFileKind::None, ""},
      {{"-ns"}, true, false, StartupFileKind::None, ""},
      {{"print"}, true, true, StartupFileKind::None, ""},
      {{"/home/u/a.qpf"}, true, false, StartupFileKind::Figure, "/home/u/a.qpf"},
      {{"/home/u/My", "Figures/a.qpf", "print"}, true, true, StartupFileKind::Figure, "/home/u/My Figures/a.qpf"},
      {{"/home/u/My", "Figures/a.qpf"}, true, false, StartupFileKind::Figure, "/home/u/My Figures/a.qpf"},
      {{"/a/b", "c", "d.FIG"}, true, false, StartupFileKind::Figure, "/a/b c d.FIG"},
      {{"show.fgs"}, true, false, StartupFileKind::SlideShow, "show.fgs"},
      {{"pack.FGB", "print"}, true, true, StartupFileKind::BackUp, "pack.FGB"},
      {{"data.csv"}, true, false, StartupFileKind::DataFile, "data.csv"},
      {{"-ns/home/u/a.qpf"}, true, false, StartupFileKind::Figure, "/home/u/a.qpf"},
      {{"/home/u/run-ns/a.qpf"}, true, false, StartupFileKind::Figure, "/home/u/run-ns/a.qpf"},
      {{"print", "print"}, true, true, StartupFileKind::None, ""},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const StartupRequest r = ParseStartupArguments(c.args);
    EXPECT_EQ(r.executed, c.executed);
    EXPECT_EQ(r.autoPrint, c.autoPrint);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.path, c.path);
  }
}

TEST_F(DocumentsTest, AnUnquotedPathWithBlanksOpensAndPrints) {
  const std::string figure = WriteFigure("My Figures/a b.qpf", "spaced");
  std::vector<std::string> args;
  std::string word;
  // Splits at each blank, as an unquoted argument would arrive, so the path comes in pieces
  // followed by a separate "print".
  for (char c : figure + " print") {
    if (c == ' ') {
      args.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  args.push_back(word);
  const StartupRequest request = ParseStartupArguments(args);
  // Slot 0 is set to the default first, so the check below sees ShowStart replace it.
  m.FigFileName[0] = m.AppPath + "Default.qpf";
  EXPECT_TRUE(docs.ShowStart(&request));  // print, then end
  EXPECT_EQ(m.FigFileName[0], figure);
  EXPECT_EQ(m.Legend[1], "spaced");
  EXPECT_TRUE(m.AutoPrint);
  EXPECT_EQ(m.RecentFile[1], figure);
  EXPECT_EQ(host.redrawRequests, 0);
}

// The missing file is named once, then Default.qpf opens instead of the last figure in slot 0, and
// one redraw is requested.
TEST_F(DocumentsTest, AFigureThatDoesNotExistIsReportedThenTheDefaultOpens) {
  const StartupRequest request = ParseStartupArguments({Path("nowhere/missing.qpf")});
  m.FigFileName[0] = WriteFigure("last/L.qpf", "last");
  EXPECT_FALSE(docs.ShowStart(&request));
  ASSERT_EQ(ui.Count("tell"), 1);
  EXPECT_NE(ui.Log()[0].text.find("missing.qpf"), std::string::npos);
  EXPECT_EQ(m.FigFileName[0], m.AppPath + "Default.qpf");
  EXPECT_EQ(m.Legend[1], "Default");
  EXPECT_EQ(host.redrawRequests, 1);
}

// "print" alone takes the figure already named in slot 0.
TEST_F(DocumentsTest, PrintAloneTakesTheLastFigure) {
  const StartupRequest request = ParseStartupArguments({"print"});
  const std::string last = WriteFigure("last/L.qpf", "last");
  m.FigFileName[0] = last;
  EXPECT_TRUE(docs.ShowStart(&request));
  EXPECT_EQ(m.Legend[1], "last");
}

// A data file opens the default figure and is held in DroppedDataFile; ShowStart returns false.
TEST_F(DocumentsTest, ADataFileOpensTheDefaultFigureAndWaitsToBeAdded) {
  const std::string data = Write("d/points.csv", "1, 2\n");
  const StartupRequest request = ParseStartupArguments({data});
  EXPECT_FALSE(docs.ShowStart(&request));
  EXPECT_EQ(m.FigFileName[0], m.AppPath + "Default.qpf");
  EXPECT_EQ(m.DroppedDataFile, data);
}

// With nothing modified, New restarts without a question and resets slot 0 to the default;
// ShowStart(nullptr) then loads it.
TEST_F(DocumentsTest, NewRestartsOnTheDefaultFigure) {
  StartOnDefault();
  docs.OpenFigure(WriteFigure("a/A.qpf", "A"));
  docs.New();  // not modified: no question
  EXPECT_EQ(ui.Count("ask"), 0);
  EXPECT_EQ(host.restarts, 1);
  EXPECT_EQ(m.FigFileName[0], m.AppPath + "Default.qpf");
  docs.ShowStart(nullptr);  // what the window's restart does
  EXPECT_EQ(m.Legend[1], "Default");
}

}  // namespace
