#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Components/HyperText.h"
#include "Components/MarkupInsertion.h"
#include "canvas/RecordingCanvas.h"

namespace {

// The text after an edit, with the caret shown as "|".
std::string Apply(const std::string& text, const TextReplacement& r) {
  std::string out = text;
  out.replace(r.start, r.length, r.text);
  return out.insert(r.caret, "|");
}

struct RangeCase {
  std::string text;
  TextRange selection, expected;
};

TEST(KeepOutOfTags, StartsMoveBehindAndEndsInFrontOfTags) {
  const std::vector<RangeCase> cases = {
      // Between the b and the closing bracket of a leading [b].
      {"[b]abc", {2, 0}, {3, 0}},
      // Just after the opening bracket.
      {"[b]abc", {1, 0}, {3, 0}},
      {"[b]abc", {0, 0}, {0, 0}},
      {"[b]abc", {3, 0}, {3, 0}},
      // A closing tag is four characters.
      {"x[/b]y", {3, 0}, {5, 0}},
      {"x[/b]y", {4, 0}, {5, 0}},
      // An end inside a tag goes in front of it.
      {"ab[i]cd", {0, 3}, {0, 2}},
      {"ab[i]cd", {0, 4}, {0, 2}},
      {"ab[i]cd", {0, 5}, {0, 5}},
      // Start and end inside one tag: the caret behind it.
      {"ab[i]cd", {3, 1}, {5, 0}},
      // A literal bracket is no tag.
      {"a@[b]c", {3, 0}, {3, 0}},
      // A tag character of several bytes.
      {"x[\u03B1]y", {2, 0}, {5, 0}},
      // Past the end: clipped to the text.
      {"abc", {7, 4}, {3, 0}},
      {"abc", {1, 40}, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " @" + std::to_string(c.selection.start) + "+" + std::to_string(c.selection.length));
    EXPECT_EQ(KeepOutOfTags(c.text, c.selection), c.expected);
  }
}

struct EditCase {
  std::string text;
  TextRange selection;
  std::string open, close, expected;
};

TEST(InsertTag, InsertsAtTheCaretOrWrapsTheSelection) {
  const std::vector<EditCase> cases = {
      {"abc", {0, 3}, "b", "/b", "[b]abc[/b]|"},
      // Wrapping all of a wrapped text again gives one pair.
      {"[b]abc[/b]", {0, 10}, "b", "/b", "[b]abc[/b]|"},
      {"abc", {1, 0}, "i", "/i", "a[i]|bc"},
      {"x2", {1, 1}, "^", "-", "x[^]2[-]|"},
      {"H2O", {1, 1}, "_", "-", "H[_]2[-]|O"},
      {"abc", {3, 0}, "#", "/#", "abc[#]|"},
      // The caret inside a leading [b] moves behind it first.
      {"[b]abc", {2, 0}, "i", "/i", "[b][i]|abc"},
      // A selection ending inside a tag stops in front of it.
      {"ab[i]cd", {0, 4}, "b", "/b", "[b]ab[/b]|[i]cd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Apply(c.text, InsertTag(c.text, c.selection, c.open, c.close)), c.expected);
  }
}

TEST(SizeTags, ItemsReturnTagsAndInsertion) {
  const std::vector<std::pair<int, std::string>> returns = {
      {7, "[0]"}, {10, "[3]"}, {13, "[6]"}, {14, "[6]"}, {16, "[7]"}, {20, "[8]"}, {24, "[9]"}, {30, "[9]"},
      // Sizes without a tag of their own, below the smallest tag too.
      {6, ""}, {15, ""}, {18, ""}, {22, ""}};
  for (const auto& [points, tag] : returns) EXPECT_EQ(SizeReturnTag(points), tag) << points;

  const std::vector<std::pair<int, int>> items = {{7, 0}, {10, 3}, {12, 5}, {13, 4}, {14, 6}, {16, 7},
                                                  {20, 8}, {24, 9}, {40, 9}, {15, 4}, {5, 0}};
  for (const auto& [points, item] : items) EXPECT_EQ(SizeItemOfPoints(points), item) << points;

  // Nothing selected: only the chosen tag, "16" being item 7.
  EXPECT_EQ(Apply("ab", InsertSizeTag("ab", {1, 0}, 7, SizeReturnTag(10))), "a[7]|b");
  // "20" for a selected x with a 10-point default font.
  EXPECT_EQ(Apply("x", InsertSizeTag("x", {0, 1}, 8, SizeReturnTag(10))), "[8]x[3]|");
  // Size tags already in the selection are taken out, each digit once.
  EXPECT_EQ(Apply("[2]a[5]b[2]", InsertSizeTag("[2]a[5]b[2]", {0, 11}, 9, "")), "[9]ab[2]|");
}

TEST(FontTags, ReturnTagsAndInsertion) {
  EXPECT_EQ(FontReturnTag("Arial", "", ""), "[a]");
  EXPECT_EQ(FontReturnTag("DejaVu Sans", "", ""), "[a]");
  EXPECT_EQ(FontReturnTag("Symbol", "", ""), "[s]");
  EXPECT_EQ(FontReturnTag("Times New Roman", "", ""), "[r]");
  EXPECT_EQ(FontReturnTag("Verdana", "", ""), "[v]");
  EXPECT_EQ(FontReturnTag("MS Mincho", "MS Mincho", "MS Gothic"), "[m]");
  EXPECT_EQ(FontReturnTag("MS Gothic", "MS Mincho", "MS Gothic"), "[g]");

  EXPECT_EQ(Apply("ab", InsertFontTag("ab", {2, 0}, 1, "[a]")), "ab[s]|");
  EXPECT_EQ(Apply("a[r]b", InsertFontTag("a[r]b", {0, 5}, 2, "[a]")), "[r]ab[a]|");
}

TEST(ColorTags, OnlyTheFifteenTagColoursAreOffered) {
  const std::string letters = "KAMBDFGLNOPRSTY";
  ASSERT_EQ(TagColors().size(), 15u);
  std::string seen;
  for (const TagColor& c : TagColors()) {
    seen += c.letter;
    EXPECT_EQ(ColorTagLetter(c.color), c.letter);
  }
  std::sort(seen.begin(), seen.end());
  std::string sorted = letters;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(seen, sorted);
  // The renderer draws each offered tag in the colour it is offered as.
  for (const TagColor& c : TagColors()) {
    NullCanvas canvas;
    THyperText ht;
    ht.TargetCanvas = &canvas;
    ht.Write(std::string("[") + c.letter + "]a", 0, 0, 0);
    EXPECT_EQ(canvas.Font().color, c.color) << c.name;
  }
  for (std::int32_t other : {0xFFFFFF, 0x123456, 0x0000FE}) EXPECT_FALSE(ColorTagLetter(other).has_value());

  EXPECT_EQ(Apply("y", InsertColorTag("y", {0, 1}, 'R', 'K')), "[R]y[K]|");
  EXPECT_EQ(Apply("ab", InsertColorTag("ab", {1, 0}, 'B', 'K')), "a[B]|b");
}

}  // namespace
