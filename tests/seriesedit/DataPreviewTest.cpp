/*
 * Checks DataPreview, which splits text or the head of a file into lines and 1-based cells.
 * SetText and Open both replace the lines held, and a failed Open leaves none. Open reads only
 * regular files, up to kMostLines lines and kMostBytes bytes; it passes over a UTF-8 mark and
 * decodes UTF-16 and every line-end form. The file tests run under a 1 GiB address-space cap, so
 * reading a huge file whole would fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/DataPreview.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/FifoWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf16Text.h"

namespace {

TEST(DataPreview, FieldsGoToTheirColumns) {
  DataPreview p;
  // Space, comma and tab separate fields, double quotes keep "a b" as one field, and both CRLF and
  // LF end lines. Cells past a row's end or past the last line read as empty.
  p.SetText("1 2,3\r\n\"a b\" 4\n4.5\t6");
  ASSERT_EQ(p.LineCount(), 3);
  EXPECT_EQ(p.Row(1), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(p.Row(2), (std::vector<std::string>{"a b", "4"}));
  EXPECT_EQ(p.Cell(3, 2), "6");
  EXPECT_EQ(p.Cell(3, 3), "");
  EXPECT_EQ(p.Cell(4, 1), "");
}

TEST(DataPreview, FreeTextKeepsNumbersInTheirColumns) {
  DataPreview p;
  p.SetText("            Title   1 2\n"
            "name              and 7\n"
            "12          3             4");
  EXPECT_EQ(p.Cell(1, 1), "");
  EXPECT_EQ(p.Cell(1, 2), "Title");
  EXPECT_EQ(p.Cell(2, 1), "name");
  EXPECT_EQ(p.Cell(2, 2), "");
  EXPECT_EQ(p.Cell(2, 4), "and");
  EXPECT_EQ(p.Cell(2, 5), "7");
  // A line that starts with a number is never moved.
  EXPECT_EQ(p.Cell(3, 1), "12");
  EXPECT_EQ(p.Cell(3, 3), "4");
}

TEST(DataPreview, ALastLineWithoutBreakCountsAndAnEmptyFileHasNone) {
  DataPreview p;
  // A final line break adds no empty line, and a failed Open clears what was held before.
  p.SetText("1\n2\n");
  EXPECT_EQ(p.LineCount(), 2);
  p.SetText("1\n2");
  EXPECT_EQ(p.LineCount(), 2);
  p.SetText("");
  EXPECT_EQ(p.LineCount(), 0);
  EXPECT_FALSE(p.Open("/nonexistent/file.txt"));
  EXPECT_EQ(p.LineCount(), 0);
}

// The preview shows the lines the data reader reads: lone carriage returns
// end lines, a byte-order mark is passed over and UTF-16 is decoded.
TEST(DataPreview, ShowsTheLinesTheReaderReads) {
  // Every encoding must give these four rows, the third one empty, with the last field's non-ASCII
  // bytes returned as the same UTF-8.
  const std::vector<std::vector<std::string>> lines = {{"x", "y"}, {"1", "2"}, {}, {"3.5", "\xC3\xA9t\xC3\xA9"}};
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"LF", "x y\n1 2\n\n3.5 \xC3\xA9t\xC3\xA9\n"},
      {"CR only", "x y\r1 2\r\r3.5 \xC3\xA9t\xC3\xA9\r"},
      {"mixed", "x y\r\n1 2\r\r\n3.5 \xC3\xA9t\xC3\xA9"},
      {"UTF-8 mark", "\xEF\xBB\xBFx y\n1 2\n\n3.5 \xC3\xA9t\xC3\xA9\n"},
      {"UTF-16 LE", Utf16("x y\r\n1 2\r\n\r\n3.5 \xC3\xA9t\xC3\xA9\r\n")},
      {"UTF-16 BE, CR only", Utf16("x y\r1 2\r\r3.5 \xC3\xA9t\xC3\xA9", true)},
  };
  TempFolder folder("qp_preview_");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataPreview p;
    ASSERT_TRUE(p.Open(folder.Write("data.txt", c.text)));
    ASSERT_EQ(p.LineCount(), 4);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(p.Row(row), lines[static_cast<std::size_t>(row - 1)]) << row;
  }
}

TEST(DataPreview, WideTextWidensTheFirstColumns) {
  DataPreview p;
  p.SetText("1 a-rather-long-label\n");
  // With 10 as the argument, the 19-character label's column is 10 × 19 / 2 + 50 = 145 wide, while
  // the one-character column and the empty one after it stay at 30.
  const std::vector<int> w = p.ColumnWidths(10);
  EXPECT_EQ(w[0], 30);
  EXPECT_EQ(w[1], 10 * 19 / 2 + 50);  // 19 characters
  EXPECT_EQ(w[2], 30);
}

TEST(DataPreview, NumeralsAcceptADecimalPoint) {
  EXPECT_TRUE(DataPreview::IsNumeral("1.5e3"));
  EXPECT_TRUE(DataPreview::IsNumeral("-2"));
  EXPECT_FALSE(DataPreview::IsNumeral("abc"));
  EXPECT_FALSE(DataPreview::IsNumeral(""));
}

// ---- Reading the file ----

constexpr std::uintmax_t kTwentyGigabytes = std::uintmax_t{20} << 30;

TEST(DataPreviewFile, ReadsOnlyTheLinesItShows) {
  namespace fs = std::filesystem;
  TempFolder folder{"qp_preview_"};
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    int lines;
    std::size_t bytes;
    const char* lastFirstCell;  // column A of the last line shown
  };
  // Each line is 2^20 sevens plus a newline, 1,048,577 bytes in all.
  const std::string megabyteLine = std::string(1 << 20, '7') + "\n";
  // A byte count of 0 skips the exact byte check, and nullptr skips the cell check. The sparse
  // file has no line break, so its single line is cut at kMostBytes. The 150000-line file ends at
  // a last first cell of "100000". The 31 whole megabyte lines, 32,505,887 bytes, are held with no
  // partial 32nd line.
  const Case cases[] = {
      {"a short file, whole", [](const std::string& p) { std::ofstream(p) << "1 2\n3 4"; }, 2, 7, "3"},
      {"twenty gigabytes of zeros (sparse), one line",
       [](const std::string& p) {
         // Creates an empty file, which resize_file then extends to 20 GiB of zeros.
         std::ofstream(p).close();
         fs::resize_file(p, kTwentyGigabytes);
       },
       1, DataPreview::kMostBytes, nullptr},
      {"150000 lines before twenty gigabytes of zeros",
       [](const std::string& p) {
         {
           std::ofstream out(p);
           for (int k = 1; k <= 150000; ++k) out << k << " 1\n";
         }
         fs::resize_file(p, kTwentyGigabytes);
       },
       DataPreview::kMostLines, 0, "100000"},
      {"lines of a megabyte: whole lines up to the byte limit",
       [&](const std::string& p) {
         std::ofstream out(p);
         for (int k = 0; k < 40; ++k) out << megabyteLine;
       },
       31, 31 * megabyteLine.size(), nullptr},
  };
  // Reading any of these files whole would not fit.
  AddressSpaceLimit guard(std::uint64_t{1} << 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Path("data.txt");
    c.make(path);
    DataPreview p;
    ASSERT_TRUE(p.Open(path));
    EXPECT_EQ(p.LineCount(), c.lines);
    EXPECT_LE(p.BytesHeld(), DataPreview::kMostBytes);
    if (c.bytes > 0) {
      EXPECT_EQ(p.BytesHeld(), c.bytes);
    }
    if (c.lastFirstCell != nullptr) {
      EXPECT_EQ(p.Cell(c.lines, 1), c.lastFirstCell);
    }
    // Removing the file means the next case builds its own from nothing.
    fs::remove(path);
  }
}

TEST(DataPreviewFile, WhatIsNotARegularFileShowsNothingAtOnce) {
  namespace fs = std::filesystem;
  TempFolder folder{"qp_preview_"};
  // A FIFO whose writer would hand over two lines to a reader that waited.
  FifoWriter fifo(folder.Path("fifo.txt"), "1 2\n3 4\n");
  ASSERT_TRUE(fifo.Made());
  fs::create_symlink("/dev/zero", folder.Path("zero.txt"));
  fs::create_directory(folder.Path("folder.txt"));
  AddressSpaceLimit guard(std::uint64_t{1} << 30);
  // Each of these must fail Open without reading and clear the "9 9" loaded just before: the FIFO,
  // the link to the endless /dev/zero, the directory and the missing path.
  for (const char* name : {"fifo.txt", "zero.txt", "folder.txt", "missing.txt"}) {
    SCOPED_TRACE(name);
    DataPreview p;
    p.SetText("9 9\n");
    EXPECT_FALSE(p.Open(folder.Path(name)));
    EXPECT_EQ(p.LineCount(), 0);
  }
}

}  // namespace
