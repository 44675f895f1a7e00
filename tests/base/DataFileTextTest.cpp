#include "model/DataFileText.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Utf16Text.h"

namespace {

using namespace std::string_literals;

TEST(DataFileText, MarksTellTheEncoding) {
  struct Case {
    std::string bytes;
    TextEncoding encoding;
    std::size_t mark;
  };
  const Case cases[] = {
      {"1 2\n", TextEncoding::Bytes, 0},
      {"", TextEncoding::Bytes, 0},
      {"\xEF\xBB", TextEncoding::Bytes, 0},  // a mark cut short is no mark
      {"\xEF\xBB\xBF" "1", TextEncoding::Utf8WithMark, 3},
      {"\xFF\xFE" "1\0"s, TextEncoding::Utf16LE, 2},
      {"\xFE\xFF\0" "1"s, TextEncoding::Utf16BE, 2},
      {"\xFF\xFE\0\0"s, TextEncoding::Utf32LE, 4},
      {"\0\0\xFE\xFF"s, TextEncoding::Utf32BE, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodingOfText(c.bytes), c.encoding) << c.bytes.size();
    EXPECT_EQ(ByteOrderMarkLength(EncodingOfText(c.bytes)), c.mark) << c.bytes.size();
  }
}

TEST(DataFileText, NormalisedTextEndsItsLinesWithLineFeeds) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"1 2\n3 4\n", "1 2\n3 4\n"},
      {"1 2\r\n3 4\r\n", "1 2\r\n3 4\r\n"},  // CR LF is left for the line readers
      {"1 2\r3 4\r", "1 2\n3 4\n"},
      {"1\r\r\n2\n\r3\r", "1\n\r\n2\n\n3\n"},
      {"\xEF\xBB\xBF" "1 2\r", "1 2\n"},
      {Utf16("1 2\r3 \xC3\xA9\r\n"), "1 2\n3 \xC3\xA9\r\n"},
      {Utf16("x \xF0\x9D\x9B\xBD", true), "x \xF0\x9D\x9B\xBD"},
      {"\xFF\xFE\0\0" "1\0\0\0\r\0\0\0"s, "1\n"},
      {"\0\0\xFE\xFF\0\0\0" "2"s, "2"},
      // Not in UTF-8 and without a mark: kept byte for byte.
      {"1 \xE9\r", "1 \xE9\n"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    NormaliseDataText(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// What names no character becomes U+FFFD; the text around it stays.
TEST(DataFileText, BrokenUtf16GivesReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string units;  // little-endian, without the mark
    std::string utf8;
  };
  const Case cases[] = {
      {"1\0\x00\xD8" "2\0"s, "1" + fffd + "2"},          // a high surrogate without its pair
      {"\x00\xDC" "3\0"s, fffd + "3"},                    // a low surrogate alone
      {"4\0" "5"s, "4" + fffd},                           // a last byte short of a unit
      {"\x00\xD8"s, fffd},                                // a pair cut at the end
  };
  for (const Case& c : cases) EXPECT_EQ(WideTextToUtf8(c.units, TextEncoding::Utf16LE), c.utf8) << c.units.size();
  EXPECT_EQ(WideTextToUtf8("\0\x11\0\0"s, TextEncoding::Utf32BE), fffd);  // beyond U+10FFFF
}

}  // namespace
