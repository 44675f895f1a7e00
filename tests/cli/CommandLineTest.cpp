/*
 * Tests the command line in two layers. First, ParseCommandLine and FileKindOf are called directly
 * on word lists. Then the built program is run as a child process through RunProgram, and its exit
 * status, standard output and standard error are checked. Most runs go through the ProgramTest
 * fixture, which pins the locale and program folder and points home and config into a fresh
 * TempFolder, so each test starts from its own empty folder. Figures are inspected through the
 * JSON of --dump, checked by ExpectFigureShape and per-sample checks; --resave and --export are
 * checked by dumping their output or looking for the file. Failures must show as exactly one line
 * on standard error.
 */
#include <gtest/gtest.h>

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "tests/cli/MiniJson.h"
#include "tests/cli/ProgramRun.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/AwkwardPaths.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

// ---- The argument parser ----

TEST(ParseCommandLine, SortsTheWordsIntoOneCommand) {
  // Each case pairs the words after the program name with the command they must parse into. For an
  // open command, a trailing print word is taken out of operands and sets print.
  struct Case {
    std::vector<std::string> args;
    CommandKind kind;
    std::vector<std::string> operands;
    bool print;
    FileKind fileKind;
  };
  // Operands are never joined: a path split at a blank stays as separate words, yet the file kind
  // still follows the extension at its end. --fit passes every later word through untouched, print
  // included.
  const std::vector<Case> cases = {
      {{}, CommandKind::Open, {}, false, FileKind::None},
      {{"print"}, CommandKind::Open, {}, true, FileKind::None},
      {{"My Figure.QPF"}, CommandKind::Open, {"My Figure.QPF"}, false, FileKind::Figure},
      {{"old.fig", "print"}, CommandKind::Open, {"old.fig"}, true, FileKind::Figure},
      {{"show.fgs"}, CommandKind::Open, {"show.fgs"}, false, FileKind::SlideShow},
      {{"data.csv"}, CommandKind::Open, {"data.csv"}, false, FileKind::Data},
      // A path with a blank, not quoted: the words are one file.
      {{"My", "Figure.qpf"}, CommandKind::Open, {"My", "Figure.qpf"}, false, FileKind::Figure},
      {{"My", "Figure.qpf", "print"}, CommandKind::Open, {"My", "Figure.qpf"}, true, FileKind::Figure},
      // "-ns" belongs to the window: alone it names no file.
      {{"-ns"}, CommandKind::Open, {"-ns"}, false, FileKind::None},
      {{"-nsa.qpf"}, CommandKind::Open, {"-nsa.qpf"}, false, FileKind::Figure},
      {{"--help"}, CommandKind::Help, {}, false, FileKind::None},
      {{"--version"}, CommandKind::Version, {}, false, FileKind::None},
      {{"--dump", "a.qpf"}, CommandKind::Dump, {"a.qpf"}, false, FileKind::None},
      {{"--resave", "in.qpf", "out.qpf"}, CommandKind::Resave, {"in.qpf", "out.qpf"}, false, FileKind::None},
      {{"--fit"}, CommandKind::Fit, {}, false, FileKind::None},
      {{"--fit", "a*x+b", "d.txt", "--start", "a=1", "print"},
       CommandKind::Fit, {"a*x+b", "d.txt", "--start", "a=1", "print"}, false, FileKind::None},
  };
  for (const Case& c : cases) {
    // Prints the words with any failure, since all cases share one test name.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Command cmd = ParseCommandLine(c.args);
    // The parser's error text is streamed with a wrong kind, to show its reason.
    EXPECT_EQ(cmd.kind, c.kind) << cmd.error;
    EXPECT_EQ(cmd.operands, c.operands);
    EXPECT_EQ(cmd.print, c.print);
    EXPECT_EQ(cmd.fileKind, c.fileKind);
  }
}

TEST(ParseCommandLine, WordsThatMakeNoCommandGiveOneLineSayingWhy) {
  // Unknown options, too few or too many operands, extra words after --help or --version, and an
  // option after a file must each give Error.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"-x"}, {"--dump"}, {"--dump", "a.qpf", "b.qpf"}, {"--resave", "a.qpf"},
      {"--resave", "a.qpf", "b.qpf", "c.qpf"}, {"--help", "x"}, {"--version", "1"},
      {"a.qpf", "--dump"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const Command cmd = ParseCommandLine(args);
    EXPECT_EQ(cmd.kind, CommandKind::Error);
    EXPECT_FALSE(cmd.error.empty());
    // The message must fit on one line, matching the single line that the program runs below check
    // for.
    EXPECT_EQ(cmd.error.find('\n'), std::string::npos);
  }
}

TEST(ParseCommandLine, FileKindComesFromTheExtensionInAnyLetterCase) {
  // Only the extension of the last path component counts, and letter case is ignored. A folder
  // named .qpf, a backslash path whose earlier part ends in .fgs, and a name with no extension all
  // give Data.
  const std::vector<std::pair<std::string, FileKind>> cases = {
      {"a.qpf", FileKind::Figure},      {"A.QpF", FileKind::Figure},   {"/x/old.FIG", FileKind::Figure},
      {"s.fgs", FileKind::SlideShow},   {"b.FGB", FileKind::BackUp},   {"data.csv", FileKind::Data},
      {"noextension", FileKind::Data},  {"dir.qpf/data", FileKind::Data}, {"C:\\f.fgs\\file", FileKind::Data},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(FileKindOf(path), kind) << path;
}

TEST(ParseCommandLine, VersionTextUsesThePointWhateverTheLocale) { EXPECT_EQ(VersionText(), "Quillplot 3.12"); }

// ---- Runs of the program ----

namespace {

// Each name is a .qpf in Samples and must have an entry in the checks map of
// EverySampleDumpsItsFigureAndData, since checks.at throws for a missing one.
const std::vector<std::string> kSampleNames = {
    "Spline", "Error Bar", "Painted Curves", "Log Scale", "Extremely large or small values", "Data Labels",
    "Regression line", "ContourMap", "Legend", "Date", "Fitting"};

std::string ReadText(const fs::path& p) { return TempFolder::Read(p); }

fs::path SamplesDir() { return fs::path(QP_SOURCE_DIR) / "Samples"; }

// The shape every dump has: all keys, and point lists as long as NumData.
void ExpectFigureShape(const Json& d) {
  for (const char* key : {"version", "scatter", "NumDataSeries", "NumSplineCurve", "series", "frame", "axes",
                          "NumLegend", "legends", "NumArrow", "arrows", "Target_of_integral", "Int_ax", "Int_bx",
                          "Int_ay", "Int_by", "gvName", "gvValue", "BackgroundImage", "BIxshift", "BIyshift"})
    EXPECT_TRUE(d.Has(key)) << key;
  const bool scatter = d["scatter"].boolean;
  // series holds NumDataSeries minus NumSplineCurve entries; for example, 3 series with 1 spline
  // curve give 2 entries.
  ASSERT_EQ(d["series"].size(), static_cast<std::size_t>(d["NumDataSeries"].number - d["NumSplineCurve"].number));
  for (const Json& s : d["series"].items) {
    const std::size_t n = static_cast<std::size_t>(s["NumData"].number);
    SCOPED_TRACE(s["DataSeries"].text);
    EXPECT_EQ(s["GX"].size(), n);
    EXPECT_EQ(s["GY"].size(), n);
    // p and Pfix hold eight entries whatever the series.
    EXPECT_EQ(s["p"].size(), 8u);
    EXPECT_EQ(s["Pfix"].size(), 8u);
    // GZ is written only when the figure is not scatter, and then it is as long as GX and GY.
    EXPECT_EQ(s.Has("GZ"), !scatter);
    if (!scatter) {
      EXPECT_EQ(s["GZ"].size(), n);
    }
    // Optional lists appear exactly when their column number is positive: DLcol for the labels,
    // and each error column for its error list.
    EXPECT_EQ(s.Has("DataLabels"), s["DLcol"].number > 0);
    const std::pair<const char*, const char*> errorLists[] = {
        {"Erxlow", "Xerlow"}, {"Erxhigh", "Xerhigh"}, {"Erylow", "Yerlow"}, {"Eryhigh", "Yerhigh"}};
    for (const auto& [list, column] : errorLists) {
      EXPECT_EQ(s.Has(list), s[column].number > 0) << list;
      if (s.Has(list)) {
        EXPECT_EQ(s[list].size(), n) << list;
      }
    }
  }
  ASSERT_EQ(d["axes"].size(), 4u);
  // Only the first two axes carry OriginDay.
  for (std::size_t a = 0; a < 4; ++a) EXPECT_EQ(d["axes"][a].Has("OriginDay"), a < 2);
  EXPECT_EQ(d["legends"].size(), static_cast<std::size_t>(d["NumLegend"].number));
  EXPECT_EQ(d["arrows"].size(), static_cast<std::size_t>(d["NumArrow"].number));
  // gvName and gvValue are fixed at six entries each.
  EXPECT_EQ(d["gvName"].size(), 6u);
  EXPECT_EQ(d["gvValue"].size(), 6u);
}

// Each test gets its own temporary folder when the fixture is built. dir_ must stay declared after
// folder_, because members are initialised in declaration order and dir_ is taken from folder_.
class ProgramTest : public ::testing::Test {
 protected:
  // The program with a fixed locale and program folder, and a home of its own.
  ProgramRun Run(const std::vector<std::string>& args, std::map<std::string, std::string> env = {},
                 const std::string& stdoutPath = "") const {
    // try_emplace keeps any value the caller passed, so a test can override just one of these
    // four, as ResaveFailuresAreReported does with QUILLPLOT_HOME.
    env.try_emplace("LC_ALL", "C.UTF-8");
    env.try_emplace("QUILLPLOT_HOME", QP_SOURCE_DIR);
    // HOME and XDG_CONFIG_HOME point into the test folder, so anything the program keeps under
    // them stays there.
    env.try_emplace("HOME", dir_.string());
    env.try_emplace("XDG_CONFIG_HOME", (dir_ / "config").string());
    return RunProgram(QP_BINARY, args, env, stdoutPath);
  }

  // --dump of `figure`, which must succeed quietly.
  Json Dump(const fs::path& figure, const std::map<std::string, std::string>& env = {}) const {
    const ProgramRun run = Run({"--dump", figure.string()}, env);
    // EXPECT is used rather than ASSERT because ASSERT cannot be used in a function that returns a
    // value. A failed parse returns an empty Json, so the caller's own checks fail.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::optional<Json> d = JsonReader::Parse(run.out);
    EXPECT_TRUE(d.has_value()) << "not JSON: " << run.out.substr(0, 300);
    return d.value_or(Json());
  }

  // Copies the samples (figures and data) into `to`.
  void CopySamples(const fs::path& to) const {
    // copy_file throws if a target name already exists, so each call needs a fresh target folder.
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(SamplesDir())) fs::copy_file(e.path(), to / e.path().filename());
  }

  TempFolder folder_{"qp_cli_"};
  fs::path dir_ = folder_.Root();
};

void ExpectOneLine(const ProgramRun& run) {
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  // rfind(x, 0) == 0 is a prefix test, because it looks for x only at position 0.
  EXPECT_EQ(run.ErrLines()[0].rfind("quillplot: ", 0), 0u) << run.err;
}

}  // namespace

TEST_F(ProgramTest, HelpAndVersionSucceed) {
  const ProgramRun help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: quillplot", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--dump"), std::string::npos);
  // Every kind of file the window opens from the command line is named.
  for (const char* kind : {"figure (.qpf or .fig)", "slide-show program (.fgs", "package (.fgb", "data file"})
    EXPECT_NE(help.out.find(kind), std::string::npos) << kind << "\n" << help.out;
  EXPECT_EQ(help.err, "");

  const ProgramRun version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // Output is VersionText's string plus one newline.
  EXPECT_EQ(version.out, "Quillplot 3.12\n");
  EXPECT_EQ(version.err, "");
}

TEST_F(ProgramTest, BadArgumentsExitTwoWithOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"--dump"}, {"--resave", "a.qpf"}, {"a.qpf", "--dump"}, {"--version", "x"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ProgramRun run = Run(args);
    // Status 2 marks words that make no command, distinct from status 1 for a valid command that
    // fails.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    ExpectOneLine(run);
  }
}

TEST_F(ProgramTest, EverySampleDumpsItsFigureAndData) {
  using Check = std::function<void(const Json&)>;
  // One check per sample, for values particular to that figure; ExpectFigureShape covers what all
  // dumps share.
  const std::map<std::string, Check> checks = {
      {"Spline", [](const Json& d) {
         EXPECT_TRUE(d["series"][0]["Spline"].boolean);
         EXPECT_EQ(d["series"][0]["LineStyle"].number, 1);
         EXPECT_EQ(d["series"][0]["NumData"].number, 11);  // the header line is not read
       }},
      {"Error Bar", [](const Json& d) {
         EXPECT_EQ(d["series"][0]["Erylow"][0].number, 1.3);
         EXPECT_EQ(d["series"][0]["Eryhigh"][0].number, 1.9);
         EXPECT_EQ(d["series"][0]["Erxlow"][0].number, 0.25);
       }},
      {"Painted Curves", [](const Json& d) {
         for (const Json& s : d["series"].items) {
           EXPECT_TRUE(s["PaintBelow"].boolean);
           EXPECT_EQ(s["Line_Width"].number, 0.3);
         }
       }},
      {"Log Scale", [](const Json& d) {
         EXPECT_EQ(d["axes"][0]["logarithm"].number, 1);
         EXPECT_EQ(d["axes"][2]["Gminordivision"].number, -1);
         EXPECT_EQ(d["axes"][2]["Gmin"].number, 0.01);
       }},
      {"Extremely large or small values", [](const Json& d) {
         EXPECT_EQ(d["axes"][0]["Gmax"].number, 1e-8);
         EXPECT_EQ(d["axes"][2]["Exponential"].number, 1);
         EXPECT_EQ(d["series"][0]["GX"][1].number, 5e-10);
       }},
      {"Data Labels", [](const Json& d) {
         EXPECT_EQ(d["series"][0]["DataLabels"][0].text, "H");
         EXPECT_EQ(d["series"][0]["DataLabels"][11].text, "Mg");
       }},
      {"Regression line", [](const Json& d) {
         const Json& curve = d["series"][1];
         EXPECT_EQ(curve["CurveMode"].number, 1);
         EXPECT_EQ(curve["ObjDataSeries"].number, 1);
         ASSERT_EQ(curve["NumData"].number, 100);
         const double a = curve["p"][0].number, b = curve["p"][1].number;
         // The regression curve must lie on a*x+b with its own fitted p, checked at its middle
         // point.
         EXPECT_NEAR(curve["GY"][50].number, a * curve["GX"][50].number + b, 1e-12);
       }},
      {"ContourMap", [](const Json& d) {
         EXPECT_FALSE(d["scatter"].boolean);
         EXPECT_EQ(d["series"][0]["NumData"].number, 441);
       }},
      {"Legend", [](const Json& d) {
         EXPECT_EQ(d["legends"][5]["Legend"].text.rfind("%01", 0), 0u);
         EXPECT_EQ(d["legends"][3]["Legend"].text, "[3]Temperature  [i]T[ ] / \u00B0C\\n");
         // 32-bit floats are written as the shortest text of the float.
         EXPECT_EQ(static_cast<float>(d["arrows"][0]["ArrowDestination"][1].number), 0.56f);
       }},
      {"Date", [](const Json& d) { EXPECT_EQ(d["axes"][0]["OriginDay"].number, 45292); }},
      {"Fitting", [](const Json& d) {
         const Json& curve = d["series"][1];
         EXPECT_EQ(curve["CurveMode"].number, 2);
         EXPECT_EQ(curve["Precision"].number, 1000);
         ASSERT_EQ(curve["NumData"].number, 100);
         EXPECT_NEAR(curve["GY"][0].number, curve["p"][0].number + curve["p"][2].number, 1e-9);
       }},
  };
  for (const std::string& name : kSampleNames) {
    SCOPED_TRACE(name);
    const Json d = Dump(SamplesDir() / (name + ".qpf"));
    ExpectFigureShape(d);
    // Every sample is stored in the same file version.
    EXPECT_EQ(d["version"].number, 2.9);
    for (const Json& s : d["series"].items) {
      EXPECT_GT(s["NumData"].number, 0);
      // Series with a nonzero CurveMode, such as the regression and fit curves checked above, are
      // not required to name an existing file.
      if (s["CurveMode"].number == 0) {
        EXPECT_TRUE(fs::exists(s["DataSeries"].text)) << s["DataSeries"].text;
      }
    }
    // at throws for a sample without a check, so kSampleNames and this map must stay in step.
    checks.at(name)(d);
  }
}

TEST_F(ProgramTest, WindowWithoutADisplaySaysSoInOneLine) {
  const std::string figure = (SamplesDir() / "Spline.qpf").string();
  // Opening nothing, opening a figure and printing a figure all need the window, so each fails the
  // same way.
  const std::vector<std::vector<std::string>> forms = {{}, {figure}, {figure, "print"}};
  for (const auto& args : forms) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ProgramRun run = Run(args, NoDisplayEnvironment);
    // Status 1, not 2: the words are a valid command that cannot run.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    // The newline is counted directly rather than through ExpectOneLine, so this message need not
    // start with the program prefix.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// A program whose window module is missing (a partial install) still
// exports, and a window run says in one line that it cannot start.
TEST_F(ProgramTest, WithoutItsWindowModuleTheProgramExportsAndSaysWhyNoWindow) {
  // The lone copy in a fresh bin folder is the partial install: nothing else sits beside it.
  const fs::path alone = dir_ / "bin" / "quillplot";
  fs::create_directories(alone.parent_path());
  fs::copy_file(QP_BINARY, alone);
  // The environment is built in full because Run would start QP_BINARY, not the copy.
  // QT_QPA_PLATFORM set to offscreen gives the window a platform, so a missing display is not what
  // stops it.
  const std::map<std::string, std::string> env = {{"LC_ALL", "C.UTF-8"}, {"QUILLPLOT_HOME", QP_SOURCE_DIR},
                                                  {"HOME", dir_.string()}, {"QT_QPA_PLATFORM", "offscreen"}};
  const ProgramRun window = RunProgram(alone.string(), {(SamplesDir() / "Spline.qpf").string()}, env);
  EXPECT_EQ(window.status, 1);
  ExpectOneLine(window);
  EXPECT_NE(window.err.find("cannot load the window"), std::string::npos) << window.err;

  const fs::path svg = dir_ / "Spline.svg";
  // --export takes the output path, then the figure, and must work without the window module.
  const ProgramRun run = RunProgram(alone.string(), {"--export", svg.string(), (SamplesDir() / "Spline.qpf").string()}, env);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(svg));
}

TEST_F(ProgramTest, UnreadableFigureGivesTheLineOfTheError) {
  CopySamples(dir_);
  std::string spline = ReadText(dir_ / "Spline.qpf");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"garbage", "this is\nnot a figure\n"},
      {"empty", ""},
      {"cut short", spline.substr(0, spline.find("[X-axis]"))},
      {"word for a number", std::regex_replace(spline, std::regex("\n70 100 30 20"), "\n70 wide 30 20")},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    folder_.Write("bad.qpf", text);
    const ProgramRun run = Run({"--dump", (dir_ / "bad.qpf").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    ExpectOneLine(run);
    // The line number is any run of digits followed by th.
    EXPECT_TRUE(std::regex_search(
        run.err, std::regex("An error was found at [0-9]+th line in the figure property file\\.")))
        << run.err;
  }
}

TEST_F(ProgramTest, MissingFigureIsOneLineNamingIt) {
  // A path that does not exist and a path that is a folder must both be reported with that path in
  // the message.
  for (const fs::path& p : {dir_ / "none.qpf", dir_}) {
    const ProgramRun run = Run({"--dump", p.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    ExpectOneLine(run);
    EXPECT_NE(run.err.find(p.string()), std::string::npos) << run.err;
  }
}

TEST_F(ProgramTest, MissingDataFileLeavesAnEmptySeries) {
  // Only the figure is copied, so the Spline.txt it reads is missing.
  fs::copy_file(SamplesDir() / "Spline.qpf", dir_ / "Spline.qpf");
  const ProgramRun run = Run({"--dump", (dir_ / "Spline.qpf").string()});
  // The missing data file is a warning, not a failure: status stays 0, one line names the file,
  // and the series dumps with no points.
  EXPECT_EQ(run.status, 0);
  ExpectOneLine(run);
  EXPECT_NE(run.err.find("Spline.txt"), std::string::npos) << run.err;
  const std::optional<Json> d = JsonReader::Parse(run.out);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ((*d)["series"][0]["NumData"].number, 0);
  EXPECT_EQ((*d)["series"][0]["GX"].size(), 0u);
}

// A figure whose data file is a sparse file of twenty gigabytes, drawn by
// the real program allowed 2 GB of address space: it reads the points, not
// the file, and ends normally with a message.
TEST_F(ProgramTest, TwentyGigabyteDataFilesEndNormallyWithAMessageUnderTwoGigabytes) {
#ifdef QP_SANITIZED_BUILD
  GTEST_SKIP() << "the sanitizers reserve terabytes of address space";
#endif
  const std::string prlimit = "/usr/bin/prlimit";
  // prlimit runs the program under an address-space limit; without the tool the test is skipped.
  if (!fs::exists(prlimit)) GTEST_SKIP() << "no prlimit";
  fs::copy_file(SamplesDir() / "Spline.qpf", dir_ / "Spline.qpf");
  const fs::path data = dir_ / "Spline.txt";
  struct Case {
    const char* name;
    int lines;  // of "k 1" before the zeros
    double points;
    // The piece of the one-line message that must appear.
    const char* told;
  } cases[] = {
      {"zeros only: one line too long to be data", 0, 0, "is read only up to its line 1, which is longer than"},
      {"150000 lines before the zeros", 150000, ND, "number of data points must be less than 100000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream out(data, std::ios::binary);
      for (int l = 1; l <= c.lines; ++l) out << l << " 1\n";
    }
    // 20 << 30 is 21474836480 bytes. resize_file pads after the written lines with zero bytes and
    // adds no newline, so with no lines the whole file is one line.
    fs::resize_file(data, std::uintmax_t{20} << 30);
    // Built in full because the run goes through prlimit, not Run.
    std::map<std::string, std::string> env = {{"LC_ALL", "C.UTF-8"},
                                              {"QUILLPLOT_HOME", QP_SOURCE_DIR},
                                              {"HOME", dir_.string()},
                                              {"XDG_CONFIG_HOME", (dir_ / "config").string()}};
    const auto limited = [&](const std::vector<std::string>& args) {
      // -- ends prlimit's own options, so the program's arguments pass through unchanged.
      std::vector<std::string> all = {"--as=2147483648", "--", QP_BINARY};
      all.insert(all.end(), args.begin(), args.end());
      return RunProgram(prlimit, all, env);
    };
    const ProgramRun dump = limited({"--dump", (dir_ / "Spline.qpf").string()});
    EXPECT_EQ(dump.status, 0) << dump.err;
    ExpectOneLine(dump);
    EXPECT_NE(dump.err.find(c.told), std::string::npos) << dump.err;
    const std::optional<Json> d = JsonReader::Parse(dump.out);
    ASSERT_TRUE(d.has_value()) << dump.out.substr(0, 300);
    EXPECT_EQ((*d)["series"][0]["NumData"].number, c.points);

    // Export must come through the same data file with the same message and still write its image.
    const ProgramRun png = limited({"--export", (dir_ / "out.png").string(), (dir_ / "Spline.qpf").string()});
    EXPECT_EQ(png.status, 0) << png.err;
    EXPECT_NE(png.err.find(c.told), std::string::npos) << png.err;
    EXPECT_TRUE(fs::exists(dir_ / "out.png"));
    // Removed so that the next case's existence check cannot pass on this file.
    fs::remove(dir_ / "out.png");
  }
}

TEST_F(ProgramTest, AwkwardNamesExportDumpAndResave) {
  for (const AwkwardPathCase& c : AwkwardPathCases()) {
    SCOPED_TRACE(c.name);
    const fs::path figure = dir_ / c.figure;
    // Write returns the full path of the data file, which the figure stores and the dump must give
    // back unchanged.
    const std::string data = folder_.Write(c.data, "1 10\n2 20\n3 30\n");
    FigureModel m;
    m.SetInitialParameters();
    // Series are indexed from 1 here, so DataSeries[1] belongs to the one series.
    m.NumDataSeries = 1;
    m.DataSeries[1] = data;
    m.Xb[1] = 1, m.Yl[1] = 2;
    // The figure's own folder is passed so that paths can be written relative to where the figure
    // will live.
    folder_.Write(c.figure, WriteFigureText(m, figure.parent_path().string()));

    const Json d = Dump(figure);
    ASSERT_EQ(d["series"].size(), 1u);
    EXPECT_EQ(d["series"][0]["DataSeries"].text, data);
    EXPECT_EQ(d["series"][0]["NumData"].number, 3);

    // The output goes beside the figure, under a name as awkward as its own.
    const fs::path png = figure.parent_path() / ("out '" + fs::path(c.data).stem().string() + "\".png");
    ProgramRun run = Run({"--export", png.string(), figure.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // file_size is only called when the file exists, since it throws otherwise; a missing file
    // counts as size 0 and fails.
    EXPECT_GT(fs::exists(png) ? fs::file_size(png) : 0, 0u);

    const fs::path copy = dir_ / "copies" / fs::path(c.figure).filename();
    fs::create_directories(copy.parent_path());
    run = Run({"--resave", figure.string(), copy.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Resaving into another folder must keep the dump identical, including the absolute data path.
    EXPECT_EQ(Dump(copy), d);
  }
}

TEST_F(ProgramTest, ResavedSamplesReadBackTheSame) {
  CopySamples(dir_ / "src");
  for (const std::string& name : kSampleNames) {
    SCOPED_TRACE(name);
    const fs::path in = dir_ / "src" / (name + ".qpf");
    // From out/deeper, the samples in src are reached as ../../src/, which the check below
    // expects.
    const fs::path out = dir_ / "out" / "deeper" / (name + ".qpf");
    fs::create_directories(out.parent_path());
    const ProgramRun run = Run({"--resave", in.string(), out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Paths are written relative to the new folder ...
    const std::string text = ReadText(out);
    EXPECT_EQ(text.find(dir_.string()), std::string::npos);
    EXPECT_NE(text.find("../../src/"), std::string::npos);
    // ... and read back to the same files, so the dumps agree in full.
    EXPECT_EQ(Dump(in), Dump(out));
  }
}

TEST_F(ProgramTest, ResaveFailuresAreReported) {
  CopySamples(dir_ / "src");
  const std::string in = (dir_ / "src" / "Spline.qpf").string();

  // The target's folder does not exist, so the resave must fail.
  const ProgramRun noFolder = Run({"--resave", in, (dir_ / "no" / "such" / "x.qpf").string()});
  EXPECT_EQ(noFolder.status, 1);
  ExpectOneLine(noFolder);

  // The default figure of the program folder is the template of new figures.
  fs::create_directories(dir_ / "home");
  fs::copy_file(fs::path(QP_SOURCE_DIR) / "Default.qpf", dir_ / "home" / "Default.qpf");
  const std::string before = ReadText(dir_ / "home" / "Default.qpf");
  const ProgramRun onDefault =
      Run({"--resave", in, (dir_ / "home" / "Default.qpf").string()}, {{"QUILLPLOT_HOME", (dir_ / "home").string()}});
  EXPECT_EQ(onDefault.status, 1);
  ExpectOneLine(onDefault);
  EXPECT_EQ(ReadText(dir_ / "home" / "Default.qpf"), before);

  const ProgramRun missingInput = Run({"--resave", (dir_ / "none.qpf").string(), (dir_ / "x.qpf").string()});
  EXPECT_EQ(missingInput.status, 1);
  ExpectOneLine(missingInput);
  // A failed read must write no output file.
  EXPECT_FALSE(fs::exists(dir_ / "x.qpf"));
}

TEST_F(ProgramTest, OutputThatCannotBeWrittenIsAFailure) {
  // Every write to /dev/full fails with no space, so output that cannot be written must end with
  // status 1.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const ProgramRun run = Run({"--dump", (SamplesDir() / "ContourMap.qpf").string()}, {}, "/dev/full");
  EXPECT_EQ(run.status, 1);
  ExpectOneLine(run);
}

// Well-formed UTF-8 throughout (no overlong forms, no surrogates).
static bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte sets the sequence length. Continuation bytes as lead, C0, C1 and F5 upward
    // give 0 and are refused.
    const std::size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                                                                   : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    // Second-byte limits after E0, ED, F0 and F4 reject overlong forms, UTF-16 surrogates and
    // values past U+10FFFF. For example, E0 80 80 is refused since 80 is below A0.
    if ((c == 0xE0 && static_cast<unsigned char>(s[i + 1]) < 0xA0) ||
        (c == 0xED && static_cast<unsigned char>(s[i + 1]) > 0x9F) ||
        (c == 0xF0 && static_cast<unsigned char>(s[i + 1]) < 0x90) ||
        (c == 0xF4 && static_cast<unsigned char>(s[i + 1]) > 0x8F))
      return false;
    i += n;
  }
  return true;
}

TEST_F(ProgramTest, TextIsEscapedAndLatin1BytesBecomeUnicode) {
  CopySamples(dir_);
  // A title with quotes, a backslash, a control character, a Latin-1 byte and
  // UTF-8; data labels in Latin-1, as older files hold them.
  std::string figure = ReadText(dir_ / "Data Labels.qpf");
  const std::string oldTitle = "[3]First ionisation energies of the light elements\\n";
  // The literal is split before C because \xB0C would otherwise be read as one hex escape.
  const std::string title = "Caf\xE9 \"q\" back\\slash\x01 \xC2\xB0" "C";
  const std::size_t at = figure.find(oldTitle);
  ASSERT_NE(at, std::string::npos);
  figure.replace(at, oldTitle.size(), title);
  folder_.Write("t.qpf", figure);
  // The data file the figure reads, overwritten with the Latin-1 bytes C5 and F6 in its first
  // label.
  folder_.Write("Data Labels.txt", "1  13.598  \xC5ngstr\xF6m\n2  24.587  \"He\"\n");

  const ProgramRun run = Run({"--dump", (dir_ / "t.qpf").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(IsUtf8(run.out));
  EXPECT_NE(run.out.find(R"(\"q\" back\\slash\u0001)"), std::string::npos);  // never a raw control character
  const std::optional<Json> d = JsonReader::Parse(run.out);
  ASSERT_TRUE(d.has_value()) << run.out.substr(0, 400);
  // Here the lone E9 becomes U+00E9 while the valid pair C2 B0 stays U+00B0, so both encodings are
  // decoded within one line.
  EXPECT_EQ((*d)["legends"][0]["Legend"].text, "Caf\u00E9 \"q\" back\\slash\x01 \u00B0C");
  EXPECT_EQ((*d)["series"][0]["DataLabels"][0].text, "\u00C5ngstr\u00F6m");
}

namespace {

// Environment for a run in a German locale (decimal comma): the system's
// own, or one built with localedef into `scratch`; nothing when neither works.
std::optional<std::map<std::string, std::string>> GermanLocale(const fs::path& scratch) {
  // newlocale asks the C library for the locale without touching the process's global locale, and
  // the locale counts only if its radix character is a comma.
  const auto usable = []() {
    locale_t l = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
    if (!l) return false;
    const bool comma = std::string(nl_langinfo_l(RADIXCHAR, l)) == ",";
    freelocale(l);
    return comma;
  };
  if (usable()) return std::map<std::string, std::string>{{"LC_ALL", "de_DE.UTF-8"}};
  if (!fs::exists("/usr/bin/localedef")) return std::nullopt;
  // The result of localedef is not checked, because usable below tests whether a locale came out.
  RunProgram("/usr/bin/localedef", {"-i", "de_DE", "-f", "UTF-8", (scratch / "de_DE.UTF-8").string()});
  const char* old = std::getenv("LOCPATH");
  const std::string saved = old ? old : "";
  // LOCPATH makes glibc look for locales in scratch. It is set only for this check and then
  // restored; the child gets it through the returned map instead.
  setenv("LOCPATH", scratch.c_str(), 1);
  const bool built = usable();
  if (old)
    setenv("LOCPATH", saved.c_str(), 1);
  else
    unsetenv("LOCPATH");
  if (!built) return std::nullopt;
  return std::map<std::string, std::string>{{"LC_ALL", "de_DE.UTF-8"}, {"LOCPATH", scratch.string()}};
}

}  // namespace

TEST_F(ProgramTest, CommaLocaleReadsAndWritesItsOwnFigures) {
  const std::optional<std::map<std::string, std::string>> german = GermanLocale(dir_);
  if (!german) GTEST_SKIP() << "no German locale on this system";
  CopySamples(dir_ / "src");
  const Json expected = Dump(dir_ / "src" / "Spline.qpf");

  // The sample as a user in that locale would have saved it.
  const std::string comma =
      std::regex_replace(ReadText(dir_ / "src" / "Spline.qpf"), std::regex("([0-9])\\.([0-9])"), "$1,$2");
  // Makes sure the replacement took effect on a value the sample holds.
  ASSERT_NE(comma.find("0,3"), std::string::npos);
  folder_.Write("src/Comma.qpf", comma);
  // The comma file, read in the German locale, must dump exactly like the original read in
  // C.UTF-8.
  EXPECT_EQ(Dump(dir_ / "src" / "Comma.qpf", *german), expected);

  const ProgramRun resave =
      Run({"--resave", (dir_ / "src" / "Comma.qpf").string(), (dir_ / "src" / "Again.qpf").string()}, *german);
  ASSERT_EQ(resave.status, 0) << resave.err;
  // The resave writes 0,3 back with a comma, with two blanks on each side.
  EXPECT_NE(ReadText(dir_ / "src" / "Again.qpf").find("  0,3  "), std::string::npos);
  EXPECT_EQ(Dump(dir_ / "src" / "Again.qpf", *german), expected);
}
