// Figure files that cannot be read: each is refused with the line at fault,
// without a crash and without a write beyond the model's arrays.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <random>

#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "tests/figfile/FigureFolder.h"

namespace {

using FigureFileRobustness = FigureFolder;

// The line at which reading `text` stops with an error, as LineOf and
// FindLine count (from 0), or -1 when it reads. The error counts from 1.
int ErrorIndex(const std::string& text, const std::string& figDir) {
  FigureModel m;
  try {
    ReadFigureText(m, text, figDir);
  } catch (const FigureFileError& e) {
    return e.line - 1;
  }
  return -1;
}

// The resident memory of this process now and at its peak, in kB (VmRSS
// and VmHWM); -1 where there is no /proc.
long long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::string(key).size()));
  return -1;
}

// Starts the peak anew at the present use.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

std::string ReplaceLine(std::string text, int k, const std::string& line) {
  const std::string old = LineOf(text, k);
  std::size_t start = 0;
  for (int n = 0; n < k; ++n) start = text.find('\n', start) + 1;
  return text.replace(start, old.size(), line);
}

TEST(FigureFileError, NamesTheLine) {
  EXPECT_EQ(FigureErrorMessage(5), "An error was found at 5th line in the figure property file.");
  const FigureFileError e(12, "a field is missing");
  EXPECT_EQ(e.line, 12);
  EXPECT_EQ(e.detail, "a field is missing");
  EXPECT_NE(std::string(e.what()).find("12th line"), std::string::npos);
}

// Lines count from 1, as in any text editor: the header is line 1, and no
// message names a "0th line".
TEST(FigureFileError, LinesCountFromOne) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"", 1},
      {"x,y\n1,2\n", 1},
      {"Figure property file for Quillplot ver.2.90\n\nyes\n\n0\n", 3},
      {"Figure property file for Quillplot ver.2.90\n\n-1\n\nthree\n", 5},
      // Cut short before the series count, line 5.
      {"Figure property file for Quillplot ver.2.90\n\n-1\n", 5},
  };
  for (const Case& c : cases) {
    FigureModel m;
    try {
      ReadFigureText(m, c.text, "/fig");
      ADD_FAILURE() << c.text << " was read";
    } catch (const FigureFileError& e) {
      EXPECT_EQ(e.line, c.line) << c.text;
      EXPECT_EQ(FigureErrorMessage(e.line),
                "An error was found at " + std::to_string(c.line) + "th line in the figure property file.");
    }
  }
}

TEST_F(FigureFileRobustness, CountsBeyondTheModelAreRefusedAtTheirLine) {
  const std::string text = WriteFigureText(*RichFigure(), FigDir());
  const int legends = FindLine(text, "[Titles & legends]") + 1;
  const int arrows = FindLine(text, "[Arrow]") + 1;
  struct Case {
    int line;
    const char* value;
  };
  const Case cases[] = {{4, "21"},         {4, "-1"},          {4, "300"},          {4, "99999999999"},
                        {legends, "21"},   {legends, "-3"},    {arrows, "20"},      {arrows, "-1"},
                        {arrows, "128"}};
  for (const Case& c : cases) EXPECT_EQ(ErrorIndex(ReplaceLine(text, c.line, c.value), FigDir()), c.line) << c.value;
}

TEST_F(FigureFileRobustness, FullestFigureTheModelHolds) {
  auto m = RichFigure();
  m->NumDataSeries = NDS;
  for (int i = 4; i <= NDS; ++i) m->DataSeries[i] = m->DataSeries[1];
  m->NumLegend = NL;
  for (int k = 1; k <= NL; ++k) m->Legend[k] = "L" + std::to_string(k);
  m->NumArrow = MaxUserArrows;
  auto back = Read(WriteFigureText(*m, FigDir()));
  EXPECT_EQ(back->NumDataSeries, NDS);
  EXPECT_EQ(back->DataSeries[NDS], m->DataSeries[1]);
  EXPECT_EQ(back->Legend[NL], "L20");
  EXPECT_EQ(back->NumArrow, MaxUserArrows);
  EXPECT_TRUE(back->ActiveArrow[MaxUserArrows]);
}

// Counts that the file cannot hold are written as far as it can, so that the
// file stays readable.
TEST_F(FigureFileRobustness, CountsBeyondTheFileAreWrittenAsFarAsItHolds) {
  auto m = RichFigure();
  m->NumArrow = MaxNA;  // slot 20 is not a user arrow
  m->NumLegend = 40;
  auto back = Read(WriteFigureText(*m, FigDir()));
  EXPECT_EQ(back->NumArrow, MaxUserArrows);
  EXPECT_EQ(back->NumLegend, NL);
}

TEST_F(FigureFileRobustness, NotAFigureFile) {
  const std::string cases[] = {
      "",
      "\n\n\n",
      "Figure property file for Quillplot\n\n-1\n\n0\n",
      "Figure property file for Quillplot ver.x.yz\n\n-1\n\n0\n",
      "x,y\n1,2\n3,4\n",
      std::string("\0\0\0\0", 4),
  };
  for (const std::string& text : cases) EXPECT_EQ(ErrorIndex(text, FigDir()), 0) << text;
  EXPECT_EQ(ErrorIndex("Figure property file for Quillplot ver.2.90\n\nyes\n\n0\n", FigDir()), 2);
  EXPECT_EQ(ErrorIndex("Figure property file for Quillplot ver.2.90\n\n-1\n\nthree\n", FigDir()), 4);
}

// Every file cut short at a line ends is refused at a line of its own; a cut
// inside a line never crashes and never reports anything but a line.
TEST_F(FigureFileRobustness, TruncatedAnywhere) {
  for (bool scatter : {true, false}) {
    auto m = RichFigure();
    m->Scatter = scatter;
    const std::string text = WriteFigureText(*m, FigDir());
    ASSERT_EQ(ErrorIndex(text, FigDir()), -1);
    int lines = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text[at] != '\n' || at + 1 == text.size()) continue;
      ++lines;
      const int line = ErrorIndex(text.substr(0, at + 1), FigDir());
      EXPECT_GE(line, lines) << "cut after line " << lines - 1;
    }
    EXPECT_GT(lines, 70);
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
      FigureModel back;
      try {
        ReadFigureText(back, text.substr(0, cut), FigDir());
      } catch (const FigureFileError&) {
      }
    }
  }
}

TEST_F(FigureFileRobustness, BinaryGarbage) {
  std::mt19937 random(20240601);
  const std::string header = "Figure property file for Quillplot ver.2.90\n";
  for (int round = 0; round < 300; ++round) {
    std::string garbage(1 + random() % 3000, '\0');
    for (char& c : garbage) c = static_cast<char>(random() % 256);
    EXPECT_EQ(ErrorIndex(garbage.find("ver.") == std::string::npos ? garbage : "", FigDir()), 0);
    EXPECT_GT(ErrorIndex(header + garbage, FigDir()), 0);
  }
}

// Lines with garbage in place of fields, taken from a valid file one at a time.
TEST_F(FigureFileRobustness, GarbageInAnyFieldLine) {
  const std::string text = WriteFigureText(*RichFigure(), FigDir());
  for (int k = 2;; ++k) {
    const std::string line = LineOf(text, k);
    if (line == "<no line>" || (line.empty() && LineOf(text, k + 1) == "<no line>")) break;
    const bool fieldLine = line.find_first_of("0123456789") == 0 || line[0] == '-';
    if (!fieldLine) continue;
    const int at = ErrorIndex(ReplaceLine(text, k, "\x01\xff garbage \xfe"), FigDir());
    // A label line that does not read is taken for the first of the four lines
    // of a formula curve, and the block's last three lines are passed over; the
    // range line takes any text.
    const bool passedOver = line == "5  9  3  4  6  7" || line == "0  8  0  0  0  0" || line == "-1.5  pi*2";
    if (!passedOver) {
      EXPECT_EQ(at, k) << line;
    }
  }
}

TEST_F(FigureFileRobustness, TenMegabyteLines) {
  const std::string huge(10 * 1024 * 1024, '7');
  const std::string text = WriteFigureText(*RichFigure(), FigDir());
  EXPECT_EQ(ErrorIndex(huge, FigDir()), 0);
  EXPECT_EQ(ErrorIndex(ReplaceLine(text, 4, huge), FigDir()), 4);
  const int title = FindLine(text, "[b]Title\\n");
  EXPECT_EQ(ErrorIndex(ReplaceLine(text, title, huge), FigDir()), title);
  const int path = FindLine(text, "data/one.txt");
  EXPECT_EQ(ErrorIndex(ReplaceLine(text, path, huge), FigDir()), path);
}

// Whatever follows the figure is never split into lines: 20 million empty
// lines once took a table of 320 MB (and a gigabyte for 50 MB of them).
TEST_F(FigureFileRobustness, EmptyLinesAfterTheFigureTakeNoMemory) {
  const std::string text = WriteFigureText(*RichFigure(), FigDir()) + std::string(20'000'000, '\n');
  if (!ResetPeak() || StatusKb("VmRSS:") < 0) GTEST_SKIP() << "no peak memory to read here";
  const long long before = StatusKb("VmRSS:");
  FigureModel m;
  ReadFigureText(m, text, FigDir());
  EXPECT_EQ(m.Legend[1], "[b]Title\\n");
  EXPECT_LT(StatusKb("VmHWM:") - before, 32 * 1024);
}

// A 32-bit float field beyond the float range would turn infinite and write
// a file that no longer reads; the largest float itself survives.
TEST_F(FigureFileRobustness, SingleFieldsBeyondTheFloatRange) {
  const std::string text = WriteFigureText(*RichFigure(), FigDir());
  const int legend = FindLine(text, "[b]Title\\n") + 1;
  const int arrow = FindLine(text, "[Arrow]") + 3;
  EXPECT_EQ(ErrorIndex(ReplaceLine(text, legend, "4.5  1.5  -1E39  1  1.5"), FigDir()), legend);
  EXPECT_EQ(ErrorIndex(ReplaceLine(text, arrow, "0  1E300  0  0"), FigDir()), arrow);

  auto m = RichFigure();
  m->LegendXshift[1] = std::numeric_limits<float>::max();
  m->ArrowStart[1][1] = -std::numeric_limits<float>::max();
  auto back = Read(WriteFigureText(*m, FigDir()));
  EXPECT_EQ(back->LegendXshift[1], std::numeric_limits<float>::max());
  EXPECT_EQ(back->ArrowStart[1][1], -std::numeric_limits<float>::max());
}

// A failed read keeps what was read before the fault.
TEST_F(FigureFileRobustness, WhatWasReadBeforeTheFaultStays) {
  const std::string text = WriteFigureText(*RichFigure(), FigDir());
  const int frame = FindLine(text, "[Frame]") + 1;
  FigureModel m;
  EXPECT_THROW(ReadFigureText(m, ReplaceLine(text, frame, "x"), FigDir()), FigureFileError);
  EXPECT_EQ(m.NumDataSeries, 3);
  EXPECT_EQ(m.p[3][7], 42);
  EXPECT_EQ(m.Gheight, 0);
}

}  // namespace
