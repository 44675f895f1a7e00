/*
 * Tests how data files are read into a FigureModel's series. LoadDataSeries and ReadDataFile fill
 * GX and GY, and also the error bars, labels and GZ, from the lines and columns that the model
 * names. Questions and notices go through a ScriptedQuestions, whose log and queued answers the
 * tests check. The DataReader fixture gives each test a fresh folder holding the figure and one
 * series; Load writes a file, points series i at it and calls LoadDataSeries for the whole model.
 * Later groups cover files changed during a read, the point limit ND, huge files under an
 * address-space cap, searching for moved files, ReloadData and SaveTrimmedDataSeries.
 */
#include "model/DataFileReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/MessageTable.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/FifoWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf16Text.h"

namespace fs = std::filesystem;

namespace {

// A missing point has both its x and its y equal to this value, so the expectations compare
// against it like any other number.
constexpr double M = MissingValue;

struct XY {
  double x, y;
};

// A figure of one series in a fresh folder, answered by a script.
class DataReader : public testing::Test {
 protected:
  // SetInitialParameters runs first so that it does not overwrite the settings made after it.
  // FigFileName[0] and FigDir put the figure in the temporary folder, which is where a moved data
  // file is looked for beside the figure.
  void SetUp() override {
    m.SetInitialParameters();
    m.NumDataSeries = 1;
    m.FigFileName[0] = Path("figure.qpf");
    m.FigDir = dir_.string();
  }
  // The decimal separator is state shared with later tests, and the parameterized cases set it to
  // ','.
  void TearDown() override { SetDecimalSeparator('.'); }

  std::string Path(const std::string& name) const { return folder_.Path(name); }
  std::string Write(const std::string& name, const std::string& bytes) { return folder_.Write(name, bytes); }

  // Points the series at a new file holding `bytes` and loads the figure.
  void Load(const std::string& bytes, int i = 1) {
    // Each series index has its own file name, series<i>.txt, so a second Load for the same i
    // overwrites the file and reloads it.
    m.DataSeries[i] = Write("series" + std::to_string(i) + ".txt", bytes);
    LoadDataSeries(m, ui, msg);
  }

  // Points are stored from index 1 to NumData[i]; index 0 holds no point.
  std::vector<XY> Points(int i = 1) const {
    std::vector<XY> v;
    for (int k = 1; k <= m.NumData[i]; ++k) v.push_back({m.GX[i][k], m.GY[i][k]});
    return v;
  }

  void ExpectPoints(const std::vector<XY>& want, int i = 1) const {
    const std::vector<XY> got = Points(i);
    // ASSERT stops the helper on a size mismatch before it indexes past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE("point " + std::to_string(k + 1));
      EXPECT_DOUBLE_EQ(got[k].x, want[k].x);
      EXPECT_DOUBLE_EQ(got[k].y, want[k].y);
    }
  }

  TempFolder folder_{"qp_data_"};
  // Members are initialized in declaration order, so folder_ must come before dir_ for Root() to
  // be called on a built folder.
  fs::path dir_ = folder_.Root();
  FigureModel m;
  // Records each question and notice. Answers are taken from its queue in the order the reader
  // asks for them.
  ScriptedQuestions ui;
  MessageTable msg;
};

// ---- Lines, fields and the reading window ----

struct ReadCase {
  const char* name;
  // readStart and readEnd are line numbers counted from 1; a 0 in readStart means the first line
  // and a 0 in readEnd means the end of the file. skip goes to Skip and xColumn to Xb.
  std::string text;
  int readStart, readEnd, skip, xColumn;
  std::vector<XY> pointLocale;  // expected with the point separator
  std::vector<XY> commaLocale;  // expected with the comma separator
};

std::string Rows(int count) {
  std::string s;
  // Line l is "l 10*l", so x equals the line number. For example, Rows(2) is "1 10\n2 20\n".
  for (int l = 1; l <= count; ++l) s += std::to_string(l) + " " + std::to_string(10 * l) + "\n";
  return s;
}

// `text` with every "\n" made a lone "\r".
std::string CrOnly(std::string text) {
  for (char& c : text)
    if (c == '\n') c = '\r';
  return text;
}

std::vector<ReadCase> ReadCases() {
  const std::vector<XY> rows3_6_9 = {{3, 30}, {6, 60}, {9, 90}};
  std::vector<XY> all120;
  for (int l = 1; l <= 120; ++l) all120.push_back({double(l), 10.0 * l});
  return {
      {"HeaderLineIsAMissingPoint", "x y\n1 2\n3 4\n", 1, 0, 0, 1, {{M, M}, {1, 2}, {3, 4}}, {{M, M}, {1, 2}, {3, 4}}},
      {"CommaSplitsOnlyInAPointLocale", "1,5 2\n", 1, 0, 0, 1, {{1, 5}}, {{1.5, 2}}},
      {"PointDecimalsReadEverywhere", "1.5\t2.25\n-3e2 4.5E-1\n", 1, 0, 0, 1, {{1.5, 2.25}, {-300, 0.45}},
       {{1.5, 2.25}, {-300, 0.45}}},
      {"CommaSeparatedColumnsNeedAPointLocale", "1.5, 2.5\n", 1, 0, 0, 1, {{1.5, 2.5}}, {{M, M}}},
      {"CrLfAndNoFinalLineEnd", "1 2\r\n3 4\r\n5 6", 1, 0, 0, 1, {{1, 2}, {3, 4}, {5, 6}}, {{1, 2}, {3, 4}, {5, 6}}},
      {"EmptyAndBlankLinesAreMissing", "1 2\n\n   \n7 8\n", 1, 0, 0, 1, {{1, 2}, {M, M}, {M, M}, {7, 8}},
       {{1, 2}, {M, M}, {M, M}, {7, 8}}},
      {"TooFewFieldsIsMissing", "1\n2 3\n", 1, 0, 0, 1, {{M, M}, {2, 3}}, {{M, M}, {2, 3}}},
      {"QuotedFields", "\"1.5\",\"2\"\n", 1, 0, 0, 1, {{1.5, 2}}, {{M, M}}},
      {"SkipTwoReadsEveryThirdLine", Rows(10), 1, 0, 2, 1, rows3_6_9, rows3_6_9},
      {"ReadStartAndReadEnd", Rows(10), 3, 5, 0, 1, {{3, 30}, {4, 40}, {5, 50}}, {{3, 30}, {4, 40}, {5, 50}}},
      {"ReadStartZeroMeansTheFirstLine", Rows(2), 0, 0, 0, 1, {{1, 10}, {2, 20}}, {{1, 10}, {2, 20}}},
      {"ReadStartBeyondTheFileReadsNothing", Rows(3), 7, 0, 0, 1, {}, {}},
      {"ReadEndBeyondTheFileStopsAtItsEnd", Rows(120), 1, 500, 0, 1, all120, all120},
      {"RowNumberColumn", "h e\n5 7\n5 8\n", 1, 0, 0, 79, {{M, M}, {1, 7}, {2, 8}}, {{M, M}, {1, 7}, {2, 8}}},
      {"ColumnZeroIsUnreadable", "1 2\n", 1, 0, 0, 0, {{M, M}}, {{M, M}}},
      // Old Mac files end their lines with a lone carriage return.
      {"CrOnlyLineEnds", "x y\r1 2\r3 4\r", 1, 0, 0, 1, {{M, M}, {1, 2}, {3, 4}}, {{M, M}, {1, 2}, {3, 4}}},
      {"MixedLineEnds", "1 2\r3 4\r\n5 6\n\r7 8", 1, 0, 0, 1, {{1, 2}, {3, 4}, {5, 6}, {M, M}, {7, 8}},
       {{1, 2}, {3, 4}, {5, 6}, {M, M}, {7, 8}}},
      {"CrOnlyLinesAreCountedForTheWindow", CrOnly(Rows(10)), 3, 5, 0, 1,
       {{3, 30}, {4, 40}, {5, 50}}, {{3, 30}, {4, 40}, {5, 50}}},
      // A byte-order mark before the first number.
      {"Utf8Mark", "\xEF\xBB\xBF" "1 2\n3 4\n", 1, 0, 0, 1, {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}},
      {"Utf16LittleEndian", Utf16("x y\r\n1 2\r\n3.5 4\r\n"), 1, 0, 0, 1, {{M, M}, {1, 2}, {3.5, 4}},
       {{M, M}, {1, 2}, {3.5, 4}}},
      {"Utf16BigEndian", Utf16("1\t2\n-3e2\t4\n", true), 1, 0, 0, 1, {{1, 2}, {-300, 4}}, {{1, 2}, {-300, 4}}},
      {"Utf16WithCrOnlyLineEnds", Utf16("1 2\r3 4"), 1, 0, 0, 1, {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}},
  };
}

// Each parameter pairs a ReadCase with the decimal separator it is read under.
class DataReaderCases : public DataReader, public testing::WithParamInterface<std::tuple<ReadCase, char>> {};

TEST_P(DataReaderCases, ReadsTheSelectedLines) {
  const auto& [c, separator] = GetParam();
  SetDecimalSeparator(separator);
  m.ReadStart[1] = c.readStart;
  m.ReadEnd[1] = c.readEnd;
  m.Skip[1] = c.skip;
  m.Xb[1] = c.xColumn;
  Load(c.text);
  ExpectPoints(separator == ',' ? c.commaLocale : c.pointLocale);
  // Reading these files alone neither asks nor tells anything.
  EXPECT_EQ(ui.Log().size(), 0u);
}

// Combine runs each case once for each separator. The _Comma and _Point suffixes keep the
// generated test names unique.
INSTANTIATE_TEST_SUITE_P(BothSeparators, DataReaderCases,
                         testing::Combine(testing::ValuesIn(ReadCases()), testing::Values('.', ',')),
                         [](const testing::TestParamInfo<std::tuple<ReadCase, char>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == ',' ? "_Comma" : "_Point");
                         });

// A window of 0 to 500 over a 120-line file is written back as 1 to 120, the lines actually read.
TEST_F(DataReader, WindowValuesAreWrittenBack) {
  m.ReadStart[1] = 0;
  m.ReadEnd[1] = 500;
  Load(Rows(120));
  EXPECT_EQ(m.ReadStart[1], 1);
  EXPECT_EQ(m.ReadEnd[1], 120);
  EXPECT_EQ(m.NumData[1], 120);
}

// With both bottom and top x columns set, and both left and right y columns, the top and right
// columns are used: "1 2 3 4" gives (3, 4).
TEST_F(DataReader, TopAndRightColumnsWinOverBottomAndLeft) {
  m.Xb[1] = 1;
  m.Xt[1] = 3;
  m.Yl[1] = 2;
  m.Yr[1] = 4;
  Load("1 2 3 4\n");
  ExpectPoints({{3, 4}});
}

TEST_F(DataReader, NulBytesSpoilOnlyTheirLine) {
  // The length is passed because the literal holds NUL bytes, which would otherwise end the string
  // at the first one. The 19 bytes are 4 + 5 + 4 + 2 + 4 across the five lines.
  Load(std::string("1 2\n3\0 4\n5 6\n\0\n7 8\n", 19));
  ExpectPoints({{1, 2}, {M, M}, {5, 6}, {M, M}, {7, 8}});
}

TEST_F(DataReader, MegabyteLineIsJustALongLine) {
  const std::string longWord(1 << 20, 'q');
  std::string numbers;
  for (int k = 0; k < 100000; ++k) numbers += std::to_string(k) + ", ";
  // The 1 MiB word is one line that gives a missing point. The 100000-number line splits on its
  // commas and gives its first two fields, (0, 1).
  Load("1 2\n" + longWord + "\n" + numbers + "\n3 4\n");
  ExpectPoints({{1, 2}, {M, M}, {0, 1}, {3, 4}});
}

// Lines without numbers still count as points, each of them missing.
TEST_F(DataReader, FileWithNoReadableLineGivesOnlyMissingPoints) {
  Load("alpha beta\ngamma\n\n");
  ExpectPoints({{M, M}, {M, M}, {M, M}});
}

TEST_F(DataReader, EmptyFileKeepsThePreviousPoints) {
  Load("1 2\n3 4\n");
  // An empty file, a UTF-8 mark alone, and an empty UTF-16 text in either byte order all leave the
  // two points from before in place.
  for (const std::string& empty : {std::string(), std::string("\xEF\xBB\xBF"), Utf16(""), Utf16("", true)}) {
    SCOPED_TRACE(empty.size());
    m.DataSeries[1] = Write("empty.txt", empty);
    LoadDataSeries(m, ui, msg);
    ExpectPoints({{1, 2}, {3, 4}});
  }
}

// Labels of a UTF-16 file keep their letters, also those beyond U+FFFF.
TEST_F(DataReader, Utf16LabelsKeepTheirLetters) {
  // Column 3 holds the labels, and the loop loads the same text in both byte orders into the same
  // series file.
  m.DLcol[1] = 3;
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian);
    Load(Utf16("1 2 \xC3\xA9t\xC3\xA9\n3 4 \xCE\xB1\xF0\x9D\x9B\xBD\n", bigEndian));
    ExpectPoints({{1, 2}, {3, 4}});
    EXPECT_EQ(m.DataLabels[1][1], "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(m.DataLabels[1][2], "\xCE\xB1\xF0\x9D\x9B\xBD");
  }
  EXPECT_TRUE(ui.Log().empty());
}

TEST_F(DataReader, ReloadingASmallerFileDropsStaleValues) {
  m.Xerlow[1] = 3;
  Load("1 2 0.5\n3 4 0.7\n5 6 0.9\n");
  // The second file has two lines, and its second line is missing. Its error value must be 0.0,
  // not the 0.7 left from the first load. size() counts points, and indexing runs from 1.
  Load("1 2 0.25\nx y z\n");
  ExpectPoints({{1, 2}, {M, M}});
  ASSERT_EQ(m.Erxlow[1].size(), 2);
  EXPECT_DOUBLE_EQ(m.Erxlow[1][1], 0.25);
  EXPECT_DOUBLE_EQ(m.Erxlow[1][2], 0.0);
}

// ---- Files that change while they are read ----

// What an outside program does to the file between the reader's size check
// and its read.
struct ChangeCase {
  const char* name;
  void (*change)(const std::string& path);
  // Only lambdas without captures convert to this function pointer.
  bool read;                // the read gave points (else the series keeps the ones it had)
  std::vector<XY> points;
};

// The file starts as 20 bytes. Cutting it to 12 leaves "1 10\n2 20\n3 ", whose third line has one
// field and so is missing. A deleted or replaced file still yields the four original points, a
// file cut to nothing keeps the earlier (7, 70), and appended lines are read too.
std::vector<ChangeCase> ChangeCases() {
  return {
      {"CutInsideALine", [](const std::string& p) { fs::resize_file(p, 12); }, true, {{1, 10}, {2, 20}, {M, M}}},
      {"CutToNothing", [](const std::string& p) { fs::resize_file(p, 0); }, false, {{7, 70}}},
      {"Deleted", [](const std::string& p) { fs::remove(p); }, true, {{1, 10}, {2, 20}, {3, 30}, {4, 40}}},
      {"ReplacedByAnother",
       [](const std::string& p) {
         // The new file is written beside it and renamed over it.
         const std::string next = p + ".new";
         std::ofstream(next) << "9 90\n";
         fs::rename(next, p);
       },
       true, {{1, 10}, {2, 20}, {3, 30}, {4, 40}}},
      {"Grown", [](const std::string& p) { std::ofstream(p, std::ios::app) << "5 50\n6 60\n"; }, true,
       {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60}}},
  };
}

TEST_F(DataReader, AFileChangedDuringTheReadGivesWhatCouldBeReadOrKeepsThePoints) {
  for (const ChangeCase& c : ChangeCases()) {
    SCOPED_TRACE(c.name);
    // The series gets a point first, so that a failed read visibly keeps it.
    Load("7 70\n");
    const std::string path = Write("changing.txt", "1 10\n2 20\n3 30\n4 40\n");
    m.DataSeries[1] = path;
    int changes = 0;
    // The hook runs between the reader's size check and its read. The counter applies the change
    // only on the first call for this path and later proves there was exactly one call.
    SetDataFileReadHook([&](const std::string& p) {
      if (p == path && changes++ == 0) c.change(p);
    });
    const bool read = ReadDataFile(m, 1, path, ui, msg, DataFreshness::FromDisk);
    SetDataFileReadHook(nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(read, c.read);
    ExpectPoints(c.points);
    // None of these changes is told to the user.
    EXPECT_EQ(ui.Count("tell"), 0);

    // The next read sees the file as it is now, not what the cut read kept.
    if (FileExists(path) && FileSize(path) > 0) {
      std::string now;
      ASSERT_TRUE(ReadWholeFile(path, now));
      FigureModel fresh;
      fresh.SetInitialParameters();
      fresh.NumDataSeries = 1;
      fresh.DataSeries[1] = path;
      ASSERT_TRUE(ReadDataFile(fresh, 1, path, ui, msg));
      EXPECT_EQ(fresh.NumData[1], static_cast<int>(SplitTextLines(now).size()));
    }
  }
}

// ---- Error bars, labels, contour values and converters ----

TEST_F(DataReader, ErrorBarsAndLabelsComeFromTheirColumns) {
  m.Xerlow[1] = 3;
  m.Yerlow[1] = 4;
  m.Xerhigh[1] = 5;
  m.Yerhigh[1] = 6;
  m.DLcol[1] = 7;
  // The third line's "x" in an error column makes the whole point missing and drops its label
  // "lost". The fourth line lacks a label field but keeps its point, with an empty label.
  Load("1 2 0.1 0.2 0.3 0.4 first\n3 4 0.5 0.6 0.7 0.8 \xe9t\xe9\n5 6 0.1 x 0.3 0.4 lost\n7 8 1 2 3 4\n");
  ExpectPoints({{1, 2}, {3, 4}, {M, M}, {7, 8}});
  EXPECT_DOUBLE_EQ(m.Erxlow[1][2], 0.5);
  EXPECT_DOUBLE_EQ(m.Erylow[1][2], 0.6);
  EXPECT_DOUBLE_EQ(m.Erxhigh[1][2], 0.7);
  EXPECT_DOUBLE_EQ(m.Eryhigh[1][2], 0.8);
  EXPECT_EQ(m.DataLabels[1][1], "first");
  EXPECT_EQ(m.DataLabels[1][2], "\xc3\xa9t\xc3\xa9");  // Latin-1 read as text
  EXPECT_EQ(m.DataLabels[1][3], "");
  EXPECT_EQ(m.DataLabels[1][4], "");  // no label field: the point stays
}

TEST_F(DataReader, UnusedArraysAreNotKept) {
  m.Xerlow[1] = 3;
  m.DLcol[1] = 3;
  Load("1 2 3\n");
  EXPECT_EQ(m.Erxlow[1].size(), 1);
  // Setting the columns back to 0 and reloading without a new file must empty the error-bar, label
  // and GZ arrays.
  m.Xerlow[1] = 0;
  m.DLcol[1] = 0;
  LoadDataSeries(m, ui, msg);
  EXPECT_EQ(m.Erxlow[1].size(), 0);
  EXPECT_EQ(m.Erylow[1].size(), 0);
  EXPECT_EQ(m.DataLabels[1].size(), 0);
  EXPECT_EQ(m.GZ[1].size(), 0);
}

TEST_F(DataReader, ConvertersSeeRawAndConvertedValues) {
  m.XConvert[1] = 1;
  m.XConverter[1] = "2 * x + Y";  // raw x doubled plus raw y
  m.YConvert[1] = 1;
  m.YConverter[1] = "Y * 10 + X";  // x here is already converted
  m.Xerlow[1] = 3;
  m.Xerhigh[1] = 4;
  m.Yerlow[1] = 5;
  m.Yerhigh[1] = 6;
  // For x=1 and y=2, the x converter gives 2*1+2 = 4. The y converter then uses the raw y and the
  // converted x: 2*10+4 = 24.
  Load("1 2 0.5 1.5 0.25 0.75\n");
  ExpectPoints({{4, 24}});
  EXPECT_DOUBLE_EQ(m.Erxlow[1][1], 2 * 0.5 + 2);  // variable 1 keeps the raw y
  EXPECT_DOUBLE_EQ(m.Erxhigh[1][1], 2 * 1.5 + 2);
  EXPECT_DOUBLE_EQ(m.Erylow[1][1], 0.25 * 10 + 4);  // variable 8 keeps the converted x
  EXPECT_DOUBLE_EQ(m.Eryhigh[1][1], 0.75 * 10 + 4);
}

TEST_F(DataReader, EvaluationErrorsMakeMissingPoints) {
  m.YConvert[1] = 1;
  m.YConverter[1] = "Y / x";
  // Y / x fails for x=0, which leaves that point missing. The other lines give 4/2 = 2 and 2/4 =
  // 0.5.
  Load("2 4\n0 4\n4 2\n");
  ExpectPoints({{2, 2}, {M, M}, {4, 0.5}});
}

// The faulty converter of series 1 is told once. Both of its lines become missing points, while
// series 2, read from its own file, is unaffected.
TEST_F(DataReader, ConverterThatDoesNotCompileIsToldAndItsSeriesIsMissing) {
  m.NumDataSeries = 2;
  m.DataSeries[2] = Write("other.txt", "5 6\n");
  m.XConvert[1] = 1;
  m.XConverter[1] = "((x+1)";
  Load("1 2\n3 4\n");
  EXPECT_EQ(ui.Count("tell"), 1);
  ExpectPoints({{M, M}, {M, M}}, 1);
  ExpectPoints({{5, 6}}, 2);
}

// Files are read side by side; what they tell still comes in series order.
TEST_F(DataReader, MessagesOfManySeriesComeInSeriesOrder) {
  // Each series has its own faulty formula, so the i-th notice can be matched to series i by the
  // text it quotes. NumData stays 1 even though the point is missing.
  m.NumDataSeries = 12;
  for (int i = 1; i <= 12; ++i) {
    m.DataSeries[i] = Write("s" + std::to_string(i) + ".txt", std::to_string(i) + " 1\n");
    m.XConvert[i] = 1;
    m.XConverter[i] = "((x+" + std::to_string(i) + ")";
  }
  LoadDataSeries(m, ui, msg);
  ASSERT_EQ(ui.Count("tell"), 12);
  for (int i = 1; i <= 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(ui.Log()[i - 1].text.find("((x+" + std::to_string(i) + ")"), std::string::npos);
    EXPECT_EQ(m.NumData[i], 1);
  }
}

TEST_F(DataReader, ContourModeReadsAndConvertsZ) {
  // With Scatter off, Z is read from column 3 and converted. The first line gives 3*2+1 = 7. The
  // second line lacks column 3, so both its point and its Z are missing.
  m.Scatter = false;
  m.Z[1] = 3;
  m.ZConvert[1] = 1;
  m.ZConverter[1] = "Z * 2 + x";
  Load("1 2 3\n4 5\n");
  ExpectPoints({{1, 2}, {M, M}});
  ASSERT_EQ(m.GZ[1].size(), 2);
  EXPECT_DOUBLE_EQ(m.GZ[1][1], 7);
  EXPECT_DOUBLE_EQ(m.GZ[1][2], M);
}

// ---- The point limit ----

TEST_F(DataReader, PointLimitIsToldOnceAndKeepsTheFirstPoints) {
  struct Case {
    int lines;
    int kept;
    int told;
  };
  // Exactly ND lines all fit: nothing is left out and nothing is told.
  for (const Case c : {Case{200000, ND, 1}, Case{ND + 1, ND, 1}, Case{ND, ND, 0}, Case{ND - 1, ND - 1, 0}}) {
    SCOPED_TRACE(c.lines);
    ScriptedQuestions fresh;
    std::string text;
    // About 14 bytes a line is reserved so the text is not regrown while it is built.
    text.reserve(static_cast<std::size_t>(c.lines) * 14);
    for (int l = 1; l <= c.lines; ++l) text += std::to_string(l) + " 1\n";
    m.DataSeries[1] = Write("many.txt", text);
    LoadDataSeries(m, fresh, msg);
    EXPECT_EQ(m.NumData[1], c.kept);
    EXPECT_DOUBLE_EQ(m.GX[1][c.kept], c.kept);
    EXPECT_EQ(fresh.Count("tell"), c.told);
    if (c.told > 0) {
      EXPECT_EQ(fresh.Log().back().text, TooManyPointsMessage());
    }
  }
  EXPECT_EQ(TooManyPointsMessage(),
            "The number of data points must be less than 100000 for each data series. Please shorten the data.");
}

// Many series read from one file: the point limit is the file's, told once
// for it whatever the number of series, and once for each other file.
TEST_F(DataReader, PointLimitIsToldOncePerFile) {
  // Each line is "l 1 2 3 4", so column 1 is x and columns 2 to 5 are y values.
  const auto file = [&](const std::string& name, int lines) {
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 20);
    for (int l = 1; l <= lines; ++l) text += std::to_string(l) + " 1 2 3 4\n";
    return Write(name, text);
  };
  const std::string exact = file("exact.txt", ND);
  const std::string longer = file("longer.txt", ND + 5);
  const std::string other = file("other.txt", ND + 1);
  struct Case {
    std::vector<std::string> files;  // one per series
    int told;
  };
  // In the third case, "longer" and "other" each go over the limit and are told once apiece, which
  // gives 2; "exact" tells nothing.
  const Case cases[] = {
      {{exact, exact, exact, exact, exact}, 0},
      {{longer, longer, longer, longer, longer}, 1},
      {{longer, exact, longer, other, other}, 2},
  };
  for (const Case& c : cases) {
    ScriptedQuestions fresh;
    m.NumDataSeries = static_cast<int>(c.files.size());
    for (int i = 1; i <= m.NumDataSeries; ++i) {
      m.DataSeries[i] = c.files[static_cast<std::size_t>(i - 1)];
      m.Xb[i] = 1;
      // The y column cycles through 2, 3, 4, 5 and back to 2 for series 5.
      m.Yl[i] = 2 + (i - 1) % 4;
    }
    // From the disk: a read given by the cache tells nothing again.
    LoadDataSeries(m, fresh, msg, DataFreshness::FromDisk);
    EXPECT_EQ(fresh.Count("tell"), c.told);
    for (const ScriptedQuestions::Record& r : fresh.Log()) EXPECT_EQ(r.text, TooManyPointsMessage());
    for (int i = 1; i <= m.NumDataSeries; ++i) EXPECT_EQ(m.NumData[i], ND);
  }
}

// ---- Files far larger than their points ----

constexpr std::uintmax_t kTwentyGigabytes = std::uintmax_t{20} << 30;

// `lines` lines "k 1", then zeros (a hole, taking no disk) up to `size` bytes.
std::string LinesThenZeros(const std::string& path, int lines, std::uintmax_t size) {
  {
    // The block closes the stream, so the lines are flushed before resize_file extends the file
    // with zeros.
    std::ofstream out(path, std::ios::binary);
    for (int l = 1; l <= lines; ++l) out << l << " 1\n";
  }
  if (size > 0) fs::resize_file(path, size);
  return path;
}

// The points are kept, not the file: reading stops at the point limit, and
// a line too long to be data (a file of zeros is one) ends the read with a
// message. Reading any of these files whole would not fit under the limit.
TEST_F(DataReader, AHugeFileIsReadOnlyAsFarAsItsPointsGo) {
  struct Case {
    const char* name;
    std::function<std::string()> make;
    int readEnd;
    int points;
    double lastX;
    std::vector<std::string> told;  // "lines" stands for the too-many-points message
    int readEndAfter;
  };
  // A 17 MiB line is longer than the 16 MB a data line may have.
  const std::string longLine(17 << 20, 'q');
  const std::vector<Case> cases = {
      {"150000 lines before twenty gigabytes of zeros",
       [&] { return LinesThenZeros(Path("a.txt"), 150000, kTwentyGigabytes); }, 0, ND, ND, {"points"}, 0},
      // Stopped at the point limit, the file's length is not known, so a
      // ReadEnd beyond it stays as it is.
      {"the same with ReadEnd beyond the point limit",
       [&] { return LinesThenZeros(Path("b.txt"), 150000, kTwentyGigabytes); }, 130000, ND, ND, {"points"}, 130000},
      // A file that ends at the point limit is known to end there.
      {"exactly the point limit with ReadEnd beyond", [&] { return LinesThenZeros(Path("c.txt"), ND, 0); }, 500000, ND,
       ND, {}, ND},
      {"twenty gigabytes of zeros", [&] { return LinesThenZeros(Path("d.txt"), 0, kTwentyGigabytes); }, 0, 0, 0,
       {"line 1"}, 0},
      {"a line of 17 MB after two points", [&] { return Write("e.txt", "1 1\n2 1\n" + longLine + "\n3 1\n"); }, 0, 2, 2,
       {"line 3"}, 0},
  };
  // Caps the address space at 1 GiB, so reading any of these files whole would fail.
  AddressSpaceLimit guard(std::uint64_t{1} << 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedQuestions fresh;
    m.DataSeries[1] = c.make();
    m.ReadEnd[1] = c.readEnd;
    LoadDataSeries(m, fresh, msg);
    EXPECT_EQ(m.NumData[1], c.points);
    // The guard skips index 0 when no point was read.
    if (c.points > 0) {
      EXPECT_DOUBLE_EQ(m.GX[1][c.points], c.lastX);
    }
    EXPECT_EQ(m.ReadEnd[1], c.readEndAfter);
    ASSERT_EQ(fresh.Count("tell"), static_cast<int>(c.told.size()));
    for (std::size_t k = 0; k < c.told.size(); ++k) {
      const std::string& text = fresh.Log()[k].text;
      if (c.told[k] == "points") {
        EXPECT_EQ(text, TooManyPointsMessage());
      } else {
        const long long line = std::stoll(c.told[k].substr(5));
        EXPECT_EQ(text, LineTooLongMessage(m.DataSeries[1], line));
      }
    }
    // Removes the large file, and resets ReadEnd so that the next case starts from its own value.
    fs::remove(m.DataSeries[1]);
    m.ReadEnd[1] = 0;
  }
  EXPECT_EQ(LineTooLongMessage("/d/x.txt", 3),
            "The data file \"/d/x.txt\" is read only up to its line 3, which is longer than 16 MB: a file with such "
            "a line is too large to be a data file.");
}

TEST_F(DataReader, AFifoAsDataFileIsRefusedAtOnceAndKeepsThePoints) {
  Load("1 2\n3 4\n");
  // A writer at the other end would hand over a line to a reader that waited.
  FifoWriter fifo(Path("fifo.txt"), "5 6\n");
  ASSERT_TRUE(fifo.Made());
  // The FIFO is refused without waiting for the writer. The read fails, and the series keeps its
  // two points.
  EXPECT_FALSE(ReadDataFile(m, 1, fifo.Path(), ui, msg, DataFreshness::FromDisk));
  ExpectPoints({{1, 2}, {3, 4}});
  ASSERT_EQ(ui.Count("tell"), 1);
  EXPECT_EQ(ui.Log().back().text, "\"" + fifo.Path() + "\": not a regular file but a FIFO");
}

// ---- Finding files that moved ----

// Keeps every file dialog request, answering from the script.
class RecordingQuestions : public ScriptedQuestions {
 public:
  // Each request is stored before the script answers it, so the tests can check its title, folder,
  // filter and file name.
  std::optional<std::string> ChooseOpenFile(const FileDialogRequest& r) override {
    requests.push_back(r);
    return ScriptedQuestions::ChooseOpenFile(r);
  }
  std::vector<FileDialogRequest> requests;
};

TEST_F(DataReader, FileBesideTheFigureIsFoundWithoutAsking) {
  Write("data.txt", "1 2\n");
  m.DataSeries[1] = "/no/such/folder/data.txt";
  LoadDataSeries(m, ui, msg);
  // The missing path's file name is found beside the figure. Nothing is asked, and the figure is
  // not marked as changed.
  EXPECT_EQ(m.DataSeries[1], Path("data.txt"));
  ExpectPoints({{1, 2}});
  EXPECT_EQ(ui.Log().size(), 0u);
  EXPECT_EQ(m.Modified[0], 0);
}

TEST_F(DataReader, OldDocumentsFolderMovesToTheCurrentOne) {
  m.MyDocDir = Path("docs");
  const std::string moved = Write("docs/results/run.txt", "7 8\n");
  // The part after the old "My Documents" folder, results\run.txt, is found under MyDocDir.
  m.DataSeries[1] = "C:\\Users\\old\\My Documents\\results\\run.txt";
  LoadDataSeries(m, ui, msg);
  EXPECT_EQ(m.DataSeries[1], moved);
  ExpectPoints({{7, 8}});
}

TEST_F(DataReader, UserFindsTheFileWithTheSameName) {
  RecordingQuestions rec;
  const std::string elsewhere = Write("moved/data.txt", "1 2\n3 4\n");
  // The queue holds the answer to the notice first, then the file picked in the dialog.
  rec.QueueAnswer(Answer::Cancel);  // either answer to the notice goes on to the dialog
  rec.QueueFile(elsewhere);
  m.DataSeries[1] = "/no/such/folder/data.txt";
  LoadDataSeries(m, rec, msg);
  EXPECT_EQ(m.DataSeries[1], elsewhere);
  ExpectPoints({{1, 2}, {3, 4}});
  // Unlike a file found without asking, a file picked by the user marks the figure as changed.
  EXPECT_EQ(m.Modified[0], 1);
  ASSERT_EQ(rec.Count("ask"), 1);
  EXPECT_EQ(rec.Log()[0].text, "\"data.txt\" does not exist in \"" + dir_.string() +
                                   "\". Please find the file and double-click it.");
  ASSERT_EQ(rec.requests.size(), 1u);
  EXPECT_EQ(rec.requests[0].title, "Searching \"data.txt\"");
  // The dialog opens in the folder of the missing path, not in the figure's folder.
  EXPECT_EQ(rec.requests[0].folder, "/no/such/folder");
  EXPECT_EQ(rec.requests[0].filter, "Text File | *.txt");
  EXPECT_EQ(rec.requests[0].fileName, "data.txt");
}

TEST_F(DataReader, WrongNameIsToldThenCancelLeavesTheSeriesEmpty) {
  Load("1 2\n");
  RecordingQuestions rec;
  rec.QueueAnswer(Answer::OK);
  // A name that differs only in letter case is refused with a notice. The second dialog is then
  // cancelled.
  rec.QueueFile(Write("moved/Data.txt", "9 9\n"));  // letter case differs
  rec.QueueFile(std::nullopt);
  m.DataSeries[1] = "/no/such/folder/data.txt";
  LoadDataSeries(m, rec, msg);
  EXPECT_EQ(rec.requests.size(), 2u);
  ASSERT_EQ(rec.Count("tell"), 1);
  EXPECT_EQ(rec.Log()[2].text, "The file name is not the same as the original. Please try again.");
  // After the cancel, the series is emptied rather than keeping the points from the earlier Load,
  // and its path stays the missing one.
  EXPECT_EQ(m.NumData[1], 0);
  EXPECT_EQ(m.GX[1].size(), 0);
  EXPECT_EQ(m.Modified[0], 1);
  EXPECT_EQ(m.DataSeries[1], "/no/such/folder/data.txt");
}

TEST_F(DataReader, HeadlessSearchPrintsOneLineAndLeavesTheSeriesEmpty) {
  // A headless script shows no dialog. The search prints one line naming the file to stderr and
  // empties the series.
  ScriptedQuestions headless(true);
  m.DataSeries[1] = "/no/such/folder/data.txt";
  testing::internal::CaptureStderr();
  LoadDataSeries(m, headless, msg);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("data.txt"), std::string::npos);
  EXPECT_EQ(m.NumData[1], 0);
  EXPECT_EQ(m.Modified[0], 1);
}

TEST_F(DataReader, FormulaCurveIsNotSearchedFor) {
  m.NumDataSeries = 2;
  // Series 1 holds a formula text with a range, so it is neither searched for nor asked about
  // while series 2 loads.
  m.DataSeries[1] = " y = 2 * x  <>  ?";
  m.CXmin[1] = "0";
  m.CXmax[1] = "1";
  Load("1 2\n", 2);
  EXPECT_EQ(ui.Count("ask"), 0);
  EXPECT_EQ(ui.Count("open"), 0);
  ExpectPoints({{1, 2}}, 2);
}

TEST_F(DataReader, DefaultDataFolderFollowsTheEditedSeries) {
  m.NumDataSeries = 2;
  m.DataSeries[2] = Write("sub/two.txt", "1 2\n");
  // DS = 2 makes series 2 the edited one, so the default data folder becomes its folder "sub".
  m.DS = 2;
  Load("1 2\n");
  EXPECT_EQ(m.DefDataDir, Path("sub"));
}

// ---- The reload command ----

TEST_F(DataReader, ReloadReadsTenMessageValues) {
  std::string lines;
  // The twelve lines alternate between "\r\n" and "\n". Only the first ten go into Gval[1] to
  // Gval[10], without their line ends.
  for (int k = 1; k <= 12; ++k) lines += "value " + std::to_string(k) + (k % 2 ? "\r\n" : "\n");
  Write("Quillplot.msg", lines);
  m.DataSeries[1] = Write("series.txt", "1 2\n");
  m.Gval[1] = "old";
  ReloadData(m, ui, msg);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(m.Gval[k], "value " + std::to_string(k));
  ExpectPoints({{1, 2}});
}

TEST_F(DataReader, ReloadDoesNothingWithSeveralFigures) {
  Write("Quillplot.msg", "new\n");
  m.DataSeries[1] = Write("series.txt", "1 2\n");
  // With NumFigure at 1, ReloadData reads neither the message file nor the series.
  m.NumFigure = 1;
  ReloadData(m, ui, msg);
  EXPECT_EQ(m.Gval[1], "");
  EXPECT_EQ(m.NumData[1], 0);
}

// ---- Writing trimmed series back ----

class TrimmedSeries : public DataReader {
 protected:
  void SetUp() override {
    DataReader::SetUp();
    // The header line becomes a missing point ahead of the three points. Marking the series as
    // trimmed is what leads to the question.
    Load("x y\n1 2\n3 4\n5 6\n");
    m.TrimmedDataSeries[1] = 1;
  }
  std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(path, text));
    return text;
  }
};

TEST_F(TrimmedSeries, WritesKeptPointsAndPointsTheSeriesAtThem) {
  m.Xt[1] = 3;  // the top axis had column 3; now column 1
  m.Yr[1] = 0;
  m.ReadStart[1] = 2;
  m.Skip[1] = 1;
  m.Xerlow[1] = 5;
  m.XConvert[1] = 1;
  m.XConverter[1] = "1 * X + 0";
  const std::string target = Path("Trimmed series1.txt");
  ui.QueueAnswer(Answer::Yes);
  ui.QueueFile(target);
  SaveTrimmedDataSeries(m, ui, msg);
  EXPECT_EQ(ui.Log()[0].text, "You deleted data point(s) in series1.txt. Do you want to save the changed data series?");
  EXPECT_EQ(Read(target), "1      2\n3      4\n5      6\n");
  EXPECT_EQ(m.DataSeries[1], target);
  EXPECT_EQ(m.Xb[1], 1);
  EXPECT_EQ(m.Xt[1], 0);
  EXPECT_EQ(m.Yl[1], 2);
  EXPECT_EQ(m.TrimmedDataSeries[1], 1);
  EXPECT_EQ(m.ReadStart[1], 1);
  EXPECT_EQ(m.Skip[1], 0);
  EXPECT_EQ(m.Xerlow[1], 0);
  EXPECT_EQ(m.XConvert[1], 0);

  // Reading the new file gives the same points.
  const std::vector<XY> before = {{1, 2}, {3, 4}, {5, 6}};
  // Reloading from the written file gives the same three points.
  LoadDataSeries(m, ui, msg);
  ExpectPoints(before);
}

TEST_F(TrimmedSeries, UndoesTheLinearConversionOfOldFigures) {
  // These settings are made after the points were loaded. Writing divides out the old linear
  // conversion: x (1, 3, 5) becomes (x-1)/2 = 0, 1, 2, and y (2, 4, 6) becomes y/0.5 = 4, 8, 12.
  // The columns and XConvert are kept, so reading the file converts the values back.
  m.Xb[1] = 0;
  m.Xt[1] = 1;
  m.Yr[1] = 2;
  m.Xmult[1] = 2;
  m.Xoffset[1] = 1;
  m.Ymult[1] = 0.5;
  m.XConvert[1] = 1;
  ui.QueueAnswer(Answer::Yes);
  ui.QueueFile(Path("out.txt"));
  SaveTrimmedDataSeries(m, ui, msg);
  EXPECT_EQ(Read(Path("out.txt")), "0      4\n1      8\n2      12\n");
  EXPECT_EQ(m.Xt[1], 1);
  EXPECT_EQ(m.Yr[1], 2);
  EXPECT_EQ(m.Yl[1], 0);
  EXPECT_EQ(m.XConvert[1], 1);  // the converter undoes what was written
}

TEST_F(TrimmedSeries, CancelSkipsOneSeriesAndNoStopsAll) {
  m.NumDataSeries = 3;
  for (int i = 2; i <= 3; ++i) {
    Load("1 2\n", i);
    m.TrimmedDataSeries[i] = 1;
  }
  const std::string first = m.DataSeries[1];
  // The answers are taken in series order. Yes with a cancelled dialog leaves series 1 unchanged,
  // Yes with a file moves series 2, and No stops before series 3's dialog. That makes three
  // questions and two save dialogs.
  ui.QueueAnswer(Answer::Yes);
  ui.QueueFile(std::nullopt);  // series 1: cancelled
  ui.QueueAnswer(Answer::Yes);
  ui.QueueFile(Path("two.txt"));
  ui.QueueAnswer(Answer::No);  // series 3: no more questions
  SaveTrimmedDataSeries(m, ui, msg);
  EXPECT_EQ(m.DataSeries[1], first);
  EXPECT_EQ(m.DataSeries[2], Path("two.txt"));
  EXPECT_EQ(m.DataSeries[3], Path("series3.txt"));
  EXPECT_EQ(ui.Count("ask"), 3);
  EXPECT_EQ(ui.Count("save"), 2);
}

TEST_F(TrimmedSeries, UnwritableTargetIsToldAndNothingChanges) {
  const std::string before = m.DataSeries[1];
  ui.QueueAnswer(Answer::Yes);
  // Writing into a folder that does not exist is told once, and the path and columns of the series
  // stay as they were.
  ui.QueueFile(Path("no/such/folder/out.txt"));
  SaveTrimmedDataSeries(m, ui, msg);
  EXPECT_EQ(ui.Count("tell"), 1);
  EXPECT_EQ(m.DataSeries[1], before);
  EXPECT_EQ(m.Xb[1], 1);
}

}  // namespace
