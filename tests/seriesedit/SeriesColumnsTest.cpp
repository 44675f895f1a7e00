/*
 * Checks the series editor's column helpers: the two-way mapping between column codes and letter
 * names, and the rules for picking axis and error-bar columns. It also covers the line and mark
 * styles shown for a new or existing series, the colour marking each chosen column, line and mark
 * colour pairing, and the text checks on converters and the read end.
 */
#include <gtest/gtest.h>

#include "model/FigureModel.h"
#include "model/SeriesColumns.h"

namespace {

TEST(ColumnNames, CodesAndNamesGoBothWays) {
  // Codes 1 to 26 are A to Z, and 27 to 78 are AA to BZ, 26 per first letter, so 53 is BA. Code 79
  // is "12..", and 0 has the empty name.
  const std::pair<int, const char*> cases[] = {{0, ""},    {1, "A"},   {26, "Z"},  {27, "AA"},
                                               {52, "AZ"}, {53, "BA"}, {78, "BZ"}, {79, "12.."}};
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(ColumnName(code), name) << code;
    EXPECT_EQ(ColumnCode(name), code) << name;
  }
  // Names are read case-insensitively; "CA", past BZ, gives -1, and code 80 has no name.
  EXPECT_EQ(ColumnCode("bz"), 78);
  EXPECT_EQ(ColumnCode("CA"), -1);
  EXPECT_EQ(ColumnName(80), "");
}

struct ChoiceCase {
  const char* what;
  AxisColumns before;
  int axis, code;
  AxisColumns after;
};

class AxisChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AxisChoice, FollowsTheRules) {
  const ChoiceCase& c = GetParam();
  AxisColumns cols = c.before;
  ChooseAxisColumn(cols, c.axis, c.code);
  EXPECT_EQ(cols.Xb, c.after.Xb) << c.what;
  EXPECT_EQ(cols.Xt, c.after.Xt) << c.what;
  EXPECT_EQ(cols.Yl, c.after.Yl) << c.what;
  EXPECT_EQ(cols.Yr, c.after.Yr) << c.what;
}

// Each case lists Xb, Xt, Yl and Yr before and after; axis 1 is Xb, 2 is Xt and 4 is Yr. Choosing
// Xt clears Xb, and choosing Yr clears Yl.
INSTANTIATE_TEST_SUITE_P(
    Rules, AxisChoice,
    ::testing::Values(ChoiceCase{"Xb B over Yl B moves Yl to A", {1, 0, 2, 0}, 1, 2, {2, 0, 1, 0}},
                      ChoiceCase{"Xb C over Yl C moves Yl to D", {1, 0, 3, 0}, 1, 3, {3, 0, 4, 0}},
                      ChoiceCase{"Yr A over Xb A moves Xb to B", {1, 0, 2, 0}, 4, 1, {2, 0, 0, 1}},
                      ChoiceCase{"Xt clears Xb", {1, 0, 2, 0}, 2, 3, {0, 3, 2, 0}},
                      ChoiceCase{"clearing Xt leaves Xb as it is", {0, 3, 2, 0}, 2, 0, {0, 0, 2, 0}},
                      ChoiceCase{"the row number over itself moves y to A", {1, 0, 79, 0}, 1, 79, {79, 0, 1, 0}},
                      ChoiceCase{"BZ over BZ wraps to A", {1, 0, 78, 0}, 1, 78, {78, 0, 1, 0}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ErrorColumns, TheEmptyEndTakesTheSameColumn) {
  // Both ends start at 0, meaning no column; the calls trace how choosing one end fills the other.
  int low = 0, high = 0;
  ChooseErrorColumn(low, high, true, 3);
  EXPECT_EQ(high, 3);
  ChooseErrorColumn(low, high, false, 4);
  EXPECT_EQ(low, 3);
  EXPECT_EQ(high, 4);
  ChooseErrorColumn(low, high, true, 0);
  EXPECT_EQ(high, 4);
}

TEST(NewSeriesStyles, ShortFilesGetMarksLongFilesGetLines) {
  // Stored line 4 and mark 13 (3-D triangle).
  EXPECT_EQ(ShownLineStyle(4, true, 5), 0);
  EXPECT_EQ(ShownMarkStyle(13, true, 5).item, 3);
  EXPECT_TRUE(ShownMarkStyle(13, true, 5).threeD);
  EXPECT_EQ(ShownLineStyle(4, true, 500), 4);
  EXPECT_EQ(ShownMarkStyle(13, true, 500).item, 0);
  // Eleven lines are still a short file: marks, not an invisible series.
  EXPECT_EQ(ShownLineStyle(4, true, 11), 0);
  EXPECT_EQ(ShownMarkStyle(13, true, 11).item, 3);
  // An existing series shows what it has, style 5 included.
  EXPECT_EQ(ShownLineStyle(5, false, 5), 5);
  EXPECT_EQ(ShownMarkStyle(2, false, 500).item, 2);
  EXPECT_FALSE(ShownMarkStyle(2, false, 500).threeD);
}

TEST(NewSeriesStyles, MarkStylesRoundTrip) {
  // Turning a stored mark style into an item and a 3-D flag, then storing it back, must give the
  // same number.
  for (int stored : {0, 1, 5, 10, 11, 15}) {
    const ShownMark shown = ShownMarkStyle(stored, false, 0);
    EXPECT_EQ(StoredMarkStyle(shown.item, shown.threeD), stored) << stored;
  }
}

TEST(ColumnColors, EachChoiceHasItsColour) {
  ColumnChoices c;
  c.axes = {1, 0, 2, 0};
  c.Z = 3;
  c.Xerlow = 4;
  c.Yerhigh = 5;
  c.DLcol = 6;
  EXPECT_EQ(ColumnColor(c, 1), kXColumnColor);
  EXPECT_EQ(ColumnColor(c, 2), kYColumnColor);
  EXPECT_EQ(ColumnColor(c, 3), kZColumnColor);
  EXPECT_EQ(ColumnColor(c, 4), kXErrorColor);
  EXPECT_EQ(ColumnColor(c, 5), kYErrorColor);
  EXPECT_EQ(ColumnColor(c, 6), kLabelColor);
  // Column 7 is chosen by nothing and stays white.
  EXPECT_EQ(ColumnColor(c, 7), kWhite);
  // Xt and Yr take the X and Y colours just as Xb and Yl do, and column 6 is both Yr and DLcol.
  c.axes = {0, 7, 0, 6};
  EXPECT_EQ(ColumnColor(c, 7), kXColumnColor);
  EXPECT_EQ(ColumnColor(c, 6), kYColumnColor);  // y wins over the labels
}

TEST(SeriesColors, TheOtherColourFollowsWhileItIsTheDefault) {
  FigureModel m;
  m.SetInitialParameters();
  ASSERT_EQ(m.MarkColor[3], 0x0080FF);
  // A line colour chosen while the mark colour still holds its initial value is copied to the mark
  // colour too.
  ChooseLineColor(m, 3, 0x123456);
  EXPECT_EQ(m.MarkColor[3], 0x123456);
  ChooseLineColor(m, 3, 0x654321);
  EXPECT_EQ(m.MarkColor[3], 0x123456);  // no longer the default: stays
  // Choosing a mark colour likewise sets series 1's line colour, and white rules out 3-D marks.
  ChooseMarkColor(m, 1, kWhite);
  EXPECT_EQ(m.LineColor[1], kWhite);
  EXPECT_FALSE(ThreeDAllowed(m.MarkColor[1]));
}

TEST(TextRules, ConvertersAndReadEnd) {
  EXPECT_TRUE(NamesVariable("2 * X + 1", 'x'));
  EXPECT_TRUE(NamesVariable("exp(x)", 'x'));
  EXPECT_FALSE(NamesVariable("2 * t + 1", 'x'));
  // ReadEndOf gives 0 for "end", for empty text and for digits followed by other characters, and
  // it ignores surrounding spaces.
  EXPECT_EQ(ReadEndOf("end"), 0);
  EXPECT_EQ(ReadEndOf(" 250 "), 250);
  EXPECT_EQ(ReadEndOf("25x"), 0);
  EXPECT_EQ(ReadEndOf(""), 0);
}

TEST(TextRules, AConverterWithoutItsVariableIsRefusedWhenItWouldMatter) {
  const struct {
    const char *typed, *stored;
    bool on, refused;
  } cases[] = {
      {"t*2", "1*X+0", false, true},    // typed anew
      {"t*2", "1*X+0", true, true},     // switched on
      {"", "1*X+0", true, true},        // switched on with nothing to convert by
      {"", "1*X+0", false, false},      // blank and off: the stored one stays
      {"  ", "1*X+0", false, false},
      {"5", "5", false, false},         // unchanged and off
      {"x*2", "1*X+0", true, false},
  };
  // A converter lacking its variable is refused when it was typed anew or the converter is
  // switched on. A blank entry with the converter off keeps the stored one.
  for (const auto& c : cases)
    EXPECT_EQ(ConverterRefused(c.typed, 'x', c.stored, c.on), c.refused) << "'" << c.typed << "' " << c.on;
}

}  // namespace
