/*
 * Checks the dialogs' text conversions: stored texts whose line ends are a literal backslash and
 * n, turned into editor lines and back; one-line axis titles; numbers with a set number of
 * decimals under either separator; date serials, separators and field formats; and the signed
 * eight-bit arrow head angle. Only NumberTexts changes the shared decimal separator, and it puts
 * back the point at its end.
 */
#include "maths/DialogFields.h"

#include <gtest/gtest.h>

#include "model/TextFields.h"

namespace {

using Lines = std::vector<std::string>;

TEST(DialogFields, StoredTextsAsEditorLines) {
  // Stored line ends are backslash and n; a line feed is no line end there.
  EXPECT_EQ(TextToLines(R"(A\n\nB\n)"), (Lines{"A", "", "B"}));
  EXPECT_EQ(TextToLines("Title"), (Lines{"Title"}));  // saved without a line end
  EXPECT_EQ(TextToLines(R"(A\nB)"), (Lines{"A", "B"}));
  EXPECT_EQ(TextToLines(""), Lines{});
  // A single 800-character line comes back whole.
  EXPECT_EQ(TextToLines(std::string(800, 'x') + R"(\n)").front().size(), 800u);  // nothing cut
  EXPECT_EQ(TextToLines(R"([3]Time  [i]t[ ] / s\n)"), (Lines{"[3]Time  [i]t[ ] / s"}));
}

TEST(DialogFields, TitleStopsAtTheFirstEmptyLineLegendKeepsIt) {
  // The title ends at the first empty line and an empty first line gives an empty title; the
  // legend keeps inner empty lines but drops trailing ones.
  EXPECT_EQ(FrameTitleFromLines({"First", "", "Third"}), R"(First\n)");
  EXPECT_EQ(FrameTitleFromLines({"", "Second"}), "");
  EXPECT_EQ(FrameTitleFromLines({"A", "B"}), R"(A\nB\n)");
  EXPECT_EQ(LegendFromLines({"A", "", "B"}), R"(A\n\nB\n)");
  EXPECT_EQ(LegendFromLines({"A", "B", ""}), R"(A\nB\n)");
  EXPECT_EQ(LegendFromLines({""}), "");
  EXPECT_EQ(LegendFromLines({}), "");
  // No line feed ever reaches a stored text.
  EXPECT_EQ(LegendFromLines({"A", "B"}).find('\n'), std::string::npos);
}

TEST(DialogFields, AxisTitleIsOneLine) {
  EXPECT_EQ(AxisTitleShown(R"(Time (s)\n)"), "Time (s)");
  EXPECT_EQ(AxisTitleShown("Time (s)"), "Time (s)");
  // An empty axis title is stored as three spaces and a line end.
  EXPECT_EQ(AxisTitleStored(""), R"(   \n)");
  EXPECT_EQ(AxisTitleStored("x\ny"), R"(x\n)");  // the editor's text has line feeds
}

TEST(DialogFields, NumberTexts) {
  SetDecimalSeparator('.');
  const struct {
    double v;
    const char* three;
    const char* one;
  } cases[] = {{0.33333, "0.333", "0.3"}, {0.5, "0.5", "0.5"}, {1, "1", "1.0"},
               {-0.0001, "0", "0.0"},     {12.3456, "12.346", "12.3"}, {-2.25, "-2.25", "-2.3"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatUpToDecimals(c.v, 3), c.three) << c.v;
    EXPECT_EQ(FormatOneDecimal(c.v), c.one) << c.v;
  }
  SetDecimalSeparator(',');
  EXPECT_EQ(FormatUpToDecimals(0.25, 3), "0,25");
  EXPECT_EQ(FormatUpToDecimals(2, 3), "2");
  SetDecimalSeparator('.');
}

TEST(DialogFields, DateSerials) {
  // Serial 0 is 30 Dec 1899, so 1 Jan 1900 is 2 and 15 Mar 2023 is 45000.
  EXPECT_EQ(DateSerial({1899, 12, 30}), 0);
  EXPECT_EQ(DateSerial({1900, 1, 1}), 2);
  EXPECT_EQ(DateSerial({2023, 3, 15}), 45000);
  const CalendarDate d = DateOfSerial(45001);
  EXPECT_EQ(d.year, 2023);
  EXPECT_EQ(d.month, 3);
  EXPECT_EQ(d.day, 16);
  EXPECT_GT(TodaySerial(), 45000);
}

TEST(DialogFields, DateSeparatorAndFieldFormat) {
  // A pattern holding '/', '-' or '.' gives that character; "mmmm d" holds none and the passed
  // separator comes back.
  EXPECT_EQ(DateSeparatorFor("m/d", '-'), '/');
  EXPECT_EQ(DateSeparatorFor("yyyy-mm-dd", '/'), '-');
  EXPECT_EQ(DateSeparatorFor("d.m.yy", '/'), '.');
  EXPECT_EQ(DateSeparatorFor("mmmm d", '-'), '-');  // left as it was
  // Month letters become upper case and a pattern without a year gains "yyyy".
  EXPECT_EQ(DateFieldFormat("m/d"), "M/d/yyyy");
  EXPECT_EQ(DateFieldFormat("yyyy-mm-dd"), "yyyy-MM-dd");
  EXPECT_EQ(DateFieldFormat("d.m.yy"), "d.M.yy");
}

TEST(DialogFields, HeadAngleWithinSignedEightBits) {
  // -127..127 are accepted, larger magnitudes give an empty optional, and text that is not a whole
  // number throws.
  EXPECT_EQ(HeadAngleFrom("12"), 12);
  EXPECT_EQ(HeadAngleFrom("-127"), -127);
  EXPECT_EQ(HeadAngleFrom("127"), 127);
  EXPECT_FALSE(HeadAngleFrom("128").has_value());
  EXPECT_FALSE(HeadAngleFrom("-200").has_value());
  EXPECT_THROW(HeadAngleFrom("12.5"), ConversionError);
  EXPECT_THROW(HeadAngleFrom(""), ConversionError);
}

}  // namespace
