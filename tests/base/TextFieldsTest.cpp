/*
 * Covers text-field parsing: NextInt, NextFloat and NextString consume fields from the front of a
 * cursor string. StrToInt and StrToFloat convert strictly and throw ConversionError, while
 * StrToFloatU and ConvertDecimalSeparator accept either mark between digits. Also covered are the
 * splitters CommaTextSplit and BlankSplit, DecodeFileText, and SplitDataLine. The decimal
 * separator is process-wide state: each fixture sets it in SetUp and restores the point in
 * TearDown, and the parameterized suites run every body once under the point and once under the
 * comma. SplitDataLine is checked against the plain splits followed by StrToFloatU, on fixed lines
 * and on seeded random ones.
 */
#include "model/TextFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <random>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// Runs a test body under one decimal separator and restores the point.
class SeparatorTest : public testing::TestWithParam<char> {
 protected:
  // GetParam is '.' or ',' as listed in the instantiation below.
  void SetUp() override { SetDecimalSeparator(GetParam()); }
  void TearDown() override { SetDecimalSeparator('.'); }
};

// Single-run fixture for tests that need only the comma.
class WithComma : public testing::Test {
 protected:
  void SetUp() override { SetDecimalSeparator(','); }
  void TearDown() override { SetDecimalSeparator('.'); }
};

TEST(FieldCursor, TakesBlankSeparatedFieldsInOrder) {
  // Leading blanks are skipped, and each call removes its field, so the cursor is empty after the
  // last one.
  std::string cursor = "  12  0.2  255 1";
  EXPECT_EQ(NextInt(cursor), 12);
  EXPECT_DOUBLE_EQ(NextFloat(cursor), 0.2);
  EXPECT_EQ(NextInt(cursor), 255);
  EXPECT_EQ(NextInt(cursor), 1);
  EXPECT_EQ(cursor, "");
}

TEST(FieldCursor, FormulaWithBlanksGivesOnlyItsFirstWord) {
  // The field ends at the first blank, and that blank stays at the front of the cursor.
  std::string cursor = "1 * X + 0";
  EXPECT_EQ(NextString(cursor), "1");
  EXPECT_EQ(cursor, " * X + 0");
}

TEST(FieldCursor, TabWinsOverAnEarlierBlank) {
  // When the text holds a tab, the field ends at the tab rather than the earlier blank, so "3 4"
  // is one field.
  std::string cursor = "3 4\t5";
  std::string copy = cursor;
  EXPECT_EQ(NextString(copy), "3 4");
  EXPECT_THROW(NextInt(cursor), ConversionError);
  // The cursor moves past the field even though its conversion threw.
  EXPECT_EQ(cursor, "\t5");
  EXPECT_EQ(NextInt(cursor), 5);
}

TEST(FieldCursor, LastFieldIsCutAt99Characters) {
  // A word longer than 99 characters yields its first 99, and the remainder becomes the next
  // field; exactly 99 consumes everything.
  const std::string word(150, 'a');
  std::string cursor = word;
  EXPECT_EQ(NextString(cursor), word.substr(0, 99));
  EXPECT_EQ(cursor, word.substr(99));

  std::string exact(99, 'b');
  cursor = exact;
  EXPECT_EQ(NextString(cursor), exact);
  EXPECT_EQ(cursor, "");
}

TEST(FieldCursor, ReadingPastTheEndGivesAnEmptyField) {
  std::string cursor = "  7  ";
  EXPECT_EQ(NextInt(cursor), 7);
  // Once only blanks remain, a string read gives "" and numeric reads throw.
  EXPECT_EQ(NextString(cursor), "");
  EXPECT_THROW(NextFloat(cursor), ConversionError);
  EXPECT_THROW(NextInt(cursor), ConversionError);
}

TEST(FieldCursor, FloatFieldUsesTheLocaleSeparatorOnly) {
  // Under the point "1,5" is rejected, but the cursor still advances, so 2.5 is read next.
  std::string cursor = "1,5 2.5";
  EXPECT_THROW(NextFloat(cursor), ConversionError);  // point locale: '1,5' is not a number
  EXPECT_DOUBLE_EQ(NextFloat(cursor), 2.5);
}

TEST_F(WithComma, FloatFieldReadsTheDecimalComma) {
  std::string cursor = "1,5 2.5";
  EXPECT_DOUBLE_EQ(NextFloat(cursor), 1.5);
  EXPECT_THROW(NextFloat(cursor), ConversionError);
}

TEST(StrToInt, AcceptsSignedDigitsOnly) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // By these cases only an optional sign plus decimal digits within the 32-bit range pass;
  // overflow, fractions, exponents, hex, inner blanks, an empty text and a lone sign all throw.
  const Case cases[] = {
      {"0", true, 0},           {"-17", true, -17},       {"+42", true, 42},
      {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0}, {"99999999999999", false, 0}, {"2.0", false, 0},
      {"", false, 0},           {"-", false, 0},          {"1e3", false, 0},
      {"12a", false, 0},        {"0x10", false, 0},       {"1 2", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.ok) {
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      EXPECT_THROW(StrToInt(c.text), ConversionError);
    }
  }
}

// The same text may parse under one separator and fail under the other, so each case carries both
// results.
struct FloatCase {
  const char* text;
  bool pointOk;  // with the point separator
  bool commaOk;  // with the comma separator
  double value;
};

TEST_P(SeparatorTest, StrToFloatAcceptsSignedDecimalsWithTheLocaleMark) {
  // Texts with no mark, such as "1e3" and "+7", pass either way; a bare mark or exponent, inf,
  // nan, hex and overflow fail, while underflow such as 1e-400 gives 0.
  const FloatCase cases[] = {
      {"1.5", true, false, 1.5},        {"1,5", false, true, 1.5},       {"-2.5E-3", true, false, -2.5e-3},
      {"-2,5E-3", false, true, -2.5e-3}, {"1e3", true, true, 1000.0},     {"+7", true, true, 7.0},
      {".5", true, false, 0.5},         {"5.", true, false, 5.0},        {",5", false, true, 0.5},
      {"", false, false, 0},            {"-", false, false, 0},          {".", false, false, 0},
      {"1e", false, false, 0},          {"1e+", false, false, 0},        {"e5", false, false, 0},
      {"1.2.3", false, false, 0},       {"1,2,3", false, false, 0},      {"inf", false, false, 0},
      {"nan", false, false, 0},         {"0x1p3", false, false, 0},      {"12abc", false, false, 0},
      {"1e400", false, false, 0},       {"1e-400", true, true, 0.0},     {"0001e-330", true, true, 0.0},
  };
  const bool comma = GetParam() == ',';
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.text);
    double v = -1;
    const bool ok = comma ? c.commaOk : c.pointOk;
    EXPECT_EQ(TryStrToFloat(c.text, v), ok);
    if (ok) {
      EXPECT_DOUBLE_EQ(v, c.value);
      // StrToFloat must agree with TryStrToFloat: the same value on success, and a throw where Try
      // returns false.
      EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value);
    } else {
      EXPECT_THROW(StrToFloat(c.text), ConversionError);
    }
  }
}

TEST_P(SeparatorTest, StrToFloatUAcceptsEitherMarkBetweenDigits) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const bool comma = GetParam() == ',';
  // Either mark between two digits counts as the decimal mark, so "1,234.5" holds two marks and
  // fails. A mark at either end is left as written and must match the current separator.
  const Case cases[] = {
      {"1.5", true, 1.5},
      {"1,5", true, 1.5},
      {"1e3", true, 1000.0},
      {"-2.5E-3", true, -2.5e-3},
      {"-2,5E-3", true, -2.5e-3},
      {"1,234.5", false, 0},  // the thousands comma becomes a second mark
      {"1.234,5", false, 0},
      {".5", !comma, 0.5},    // a mark that is not between digits stays
      {",5", comma, 0.5},
      {"5,", comma, 5.0},
      {"abc", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = -1;
    EXPECT_EQ(TryStrToFloatU(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value);
      EXPECT_DOUBLE_EQ(StrToFloatU(c.text), c.value);
    } else {
      EXPECT_THROW(StrToFloatU(c.text), ConversionError);
    }
  }
}

TEST_P(SeparatorTest, StrToFloatUMatchesConvertingFirst) {
  for (const char* text : {"1.5", "1,5", "12,34,56", "1.2,3", "3,", ",3", "-0,25e2", "7"}) {
    SCOPED_TRACE(text);
    double direct = 0, viaText = 0;
    const bool a = TryStrToFloatU(text, direct);
    // TryStrToFloatU must equal converting the separator first and then parsing strictly, failures
    // included.
    const bool b = TryStrToFloat(ConvertDecimalSeparator(text), viaText);
    EXPECT_EQ(a, b);
    if (a && b) {
      EXPECT_DOUBLE_EQ(direct, viaText);
    }
  }
}

TEST_P(SeparatorTest, ConvertDecimalSeparatorChangesOnlyMarksBetweenDigits) {
  const bool comma = GetParam() == ',';
  EXPECT_EQ(ConvertDecimalSeparator(".5"), ".5");
  EXPECT_EQ(ConvertDecimalSeparator("5,"), "5,");
  EXPECT_EQ(ConvertDecimalSeparator("5."), "5.");
  EXPECT_EQ(ConvertDecimalSeparator(",5"), ",5");
  EXPECT_EQ(ConvertDecimalSeparator("a,b"), "a,b");
  EXPECT_EQ(ConvertDecimalSeparator("1,2,3"), comma ? "1,2,3" : "1.2.3");
  EXPECT_EQ(ConvertDecimalSeparator("1.2.3"), comma ? "1,2,3" : "1.2.3");
  // Under the point, "0.5" stays, the comma after 5 is kept because a blank follows it, and "1,5"
  // becomes "1.5".
  EXPECT_EQ(ConvertDecimalSeparator("x=0.5, y=1,5"), comma ? "x=0,5, y=1,5" : "x=0.5, y=1.5");
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, SeparatorTest, testing::Values('.', ','),
                         [](const testing::TestParamInfo<char>& info) {
                           // Appends Point or Comma to each generated test name.
                           return std::string(info.param == ',' ? "Comma" : "Point");
                         });

TEST(DecimalSeparator, FollowsTheProcessLocaleUntilSet) {
  // Which comma locales are installed varies by machine, so the comma check runs only if one of
  // them can be set.
  const char* const commaLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
  const char* found = nullptr;
  for (const char* name : commaLocales) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      found = name;
      break;
    }
  }
  if (found != nullptr) {
    ReadDecimalSeparatorFromLocale();
    EXPECT_EQ(DecimalSeparator(), ',');
  }
  std::setlocale(LC_NUMERIC, "C");
  ReadDecimalSeparatorFromLocale();
  EXPECT_EQ(DecimalSeparator(), '.');
  // The stored separator is only ever a comma or a point.
  SetDecimalSeparator(';');  // anything but a comma counts as the point
  EXPECT_EQ(DecimalSeparator(), '.');
  SetDecimalSeparator('.');
}

TEST(CommaTextSplit, SplitsOnCommasBlankRunsAndQuotes) {
  struct Case {
    const char* line;
    Fields fields;
  };
  // Commas separate fields and absorb blanks next to them, runs of blanks or tabs separate as
  // well, and a trailing comma adds an empty field. Quotes group blanks, a doubled quote inside
  // them gives one quote, and an unclosed quote runs to the end. A control byte separates like a
  // blank, and UTF-8 bytes stay inside their field. "1,5 2" gives three fields.
  const Case cases[] = {
      {"1, 2,,3", {"1", "2", "", "3"}},
      {"a b", {"a", "b"}},
      {"\"a b\",c", {"a b", "c"}},
      {"  \t1\t2  ", {"1", "2"}},
      {"1,", {"1", ""}},
      {"1 ,  ", {"1", ""}},
      {"1 , 2", {"1", "2"}},
      {",1", {"", "1"}},
      {"", {}},
      {"   ", {}},
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"\"open quote", {"open quote"}},
      {"\"\"", {""}},
      {"1,5 2", {"1", "5", "2"}},
      {"x\x01y", {"x", "y"}},
      {"\xc3\xa9t\xc3\xa9,2", {"\xc3\xa9t\xc3\xa9", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CommaTextSplit(c.line), c.fields);
  }
}

// Each of the 200 fields holds a doubled quote and must be unescaped into scratch, so scratch
// grows while views to earlier fields are still held; it starts non-empty so old content must not
// appear in any field.
TEST(CommaTextSplit, ViewsSurviveManyUnescapedFields) {
  std::string line;
  Fields expected;
  for (int k = 0; k < 200; ++k) {
    line += "\"q\"\"" + std::to_string(k) + "\",";
    expected.push_back("q\"" + std::to_string(k));
  }
  line += "end";
  expected.push_back("end");
  std::vector<std::string_view> views;
  std::string scratch = "left over";
  CommaTextSplit(line, views, scratch);
  EXPECT_EQ(Fields(views.begin(), views.end()), expected);
}

TEST(BlankSplit, SplitsOnBlanksAndTabsKeepingCommas) {
  struct Case {
    const char* line;
    Fields fields;
  };
  // Only blanks, tabs and control bytes separate, so commas stay inside fields and decimal-comma
  // numbers survive.
  const Case cases[] = {
      {"  1,5\t2,25  x", {"1,5", "2,25", "x"}},
      {"1,5 2", {"1,5", "2"}},
      {"a,b,c", {"a,b,c"}},
      {"", {}},
      {" \t ", {}},
      {"1 \t 2", {"1", "2"}},
      {"\x01" "7", {"7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(BlankSplit(c.line), c.fields);
  }
}

TEST(BlankSplit, CutsLongWordsEvery99Characters) {
  const std::string word(250, 'z');
  // The 250 characters split as 99, 99 and 52.
  EXPECT_EQ(BlankSplit(word + " 1"), (Fields{word.substr(0, 99), word.substr(99, 99), word.substr(198), "1"}));
}

}  // namespace

namespace {

TEST(DecodeFileText, KeepsUtf8AndWidensOtherBytesAsLatin1) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  // Valid UTF-8 sequences are kept, and every other byte, including cut, overlong or surrogate
  // sequences, is taken as Latin-1 and re-encoded as two bytes.
  const Case cases[] = {
      {"plain", "plain"},
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},     // UTF-8 stays
      {"\xe9t\xe9", "\xc3\xa9t\xc3\xa9"},             // Latin-1 é
      {"\xb5m", "\xc2\xb5m"},                         // Latin-1 µ
      {"\xc3", "\xc3\x83"},                           // cut sequence
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},               // overlong form
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},   // surrogate
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},       // four-byte character
      {"\xc3\xa9 \xb0" "C", "\xc3\xa9 \xc2\xb0" "C"},       // mixed: UTF-8 kept, Latin-1 widened
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(DecodeFileText(c.bytes), c.text);
  }
}

}  // namespace

namespace {

// The data line splitter converts as it splits; it must give exactly the
// fields and numbers of the plain splits followed by StrToFloatU.
class SplitDataLineTest : public testing::TestWithParam<char> {
 protected:
  void SetUp() override { SetDecimalSeparator(GetParam()); }
  void TearDown() override { SetDecimalSeparator('.'); }

  void ExpectSameAsPlainSplit(const std::string& line, std::size_t maxFields) {
    SCOPED_TRACE("line '" + line + "' max " + std::to_string(maxFields));
    // With the comma as separator commas belong to numbers, so the reference split is BlankSplit;
    // with the point it is CommaTextSplit.
    const Fields plain = GetParam() == ',' ? BlankSplit(line) : CommaTextSplit(line);
    const std::size_t want = std::min(plain.size(), maxFields);
    std::string scratch;
    // fields_ is reused across calls, so only the first count entries are compared and anything
    // left over from a longer earlier line is ignored.
    const std::size_t count = SplitDataLine(line, maxFields, fields_, scratch);
    ASSERT_EQ(count, want);
    for (std::size_t k = 0; k < count; ++k) {
      EXPECT_EQ(fields_[k].text, plain[k]);
      double v = 0;
      const bool number = TryStrToFloatU(plain[k], v);
      EXPECT_EQ(fields_[k].number, number) << plain[k];
      // The value is compared only when both sides call the field a number, and it must match
      // exactly.
      if (number && fields_[k].number) {
        EXPECT_EQ(fields_[k].value, v) << plain[k];
      }
    }
  }

  std::vector<DataField> fields_;
};

TEST_P(SplitDataLineTest, AgreesWithThePlainSplits) {
  const char* const lines[] = {
      "1.5, 2.5",     "1,5 2",          "  -3e2\t4.5E-1  ", "\"1.5\",\"2\"", "1,,3",     "1, ",
      "x y",          "1.5e 2",         "1.2.3 4",          "0x10 5",       "+7 -8",    "-inf nan",
      "1e400 1e-400", ".5 5. - .",      "1\x01" "2",        "\"a\"\"b\" 3", "1,234.5",  "12abc 3",
      "",             "   ",            "7",                "1 2 3 4 5 6 7 8 9 10",
  };
  for (const char* line : lines) {
    // A maxFields of 1 or 2 checks truncation, and 79 lets every line split fully.
    for (std::size_t maxFields : {std::size_t(1), std::size_t(2), std::size_t(79)}) {
      ExpectSameAsPlainSplit(line, maxFields);
    }
  }
}

TEST_P(SplitDataLineTest, AgreesOnRandomLines) {
  const char alphabet[] = "0123456789.,-+eE \t\"x";
  // The fixed seed gives the same 3000 lines on every run, so a failure can be reproduced; the
  // pick range stops before the string's terminating zero.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> length(0, 24), pick(0, sizeof alphabet - 2);
  for (int k = 0; k < 3000; ++k) {
    std::string line;
    for (int n = length(rng); n > 0; --n) line += alphabet[pick(rng)];
    ExpectSameAsPlainSplit(line, 79);
  }
}

// Same Point and Comma naming as the suite above.
INSTANTIATE_TEST_SUITE_P(BothSeparators, SplitDataLineTest, testing::Values('.', ','),
                         [](const testing::TestParamInfo<char>& info) {
                           return std::string(info.param == ',' ? "Comma" : "Point");
                         });

}  // namespace
