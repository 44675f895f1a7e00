#pragma once
// The edits the title editor makes to mark-up text: where a tag may go (never
// inside another tag), wrapping a selection in an opening and a closing tag,
// and the size, font and colour tags of its three choosers with the tag that
// returns to the font in use after a selection. Positions and lengths count
// bytes of UTF-8 text and always fall on character boundaries.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct TextRange {
  std::size_t start = 0;
  std::size_t length = 0;
  bool operator==(const TextRange&) const = default;
};

// One edit: the bytes [start, start + length) become `text`; the caret then
// stands at `caret`.
struct TextReplacement {
  std::size_t start = 0;
  std::size_t length = 0;
  std::string text;
  std::size_t caret = 0;
  bool operator==(const TextReplacement&) const = default;
};

// The selection moved off any tag it starts or ends in: a start inside a tag
// goes behind the tag, an end inside a tag goes in front of it. Tags are
// found as the renderer reads them (three characters, [/b] [/i] [/#] four,
// @[ a literal bracket). The range is first clipped to the text.
TextRange KeepOutOfTags(const std::string& text, TextRange selection);

// `text` without the first occurrence of `tag` (unchanged when it has none).
std::string RemoveFirst(const std::string& text, const std::string& tag);

// The tag buttons: with nothing selected "[open]" goes in at the caret; a
// selection is wrapped as "[open]" + selection + "[close]", after taking the
// first "[open]" and then the first "[close]" out of it, so that wrapping
// twice gives one pair. The caret ends behind the inserted text.
TextReplacement InsertTag(const std::string& text, TextRange selection, const std::string& open,
                          const std::string& close);

// ---- Size chooser ----
// Point sizes of the chooser items and of the size tags [0] .. [9].
inline constexpr std::array<int, 10> kSizeItemPoints{7, 8, 9, 10, 11, 12, 14, 16, 20, 24};
// The chooser item shown for a font of `points` (item 4, "11", for sizes
// without an item of their own; sizes below 7 show item 0).
int SizeItemOfPoints(int points);
// The size tag that returns to a default font of `points` after a selection:
// "[0]" .. "[6]" for 7 .. 13, "[6]" for 14, "[7]" 16, "[8]" 20, "[9]" above
// 23, and none ("") for the other sizes.
std::string SizeReturnTag(int points);
// "[item]" in front of the selection, whose first [0] .. [9] (each digit
// once) are taken out; `returnTag` behind it when there was a selection.
TextReplacement InsertSizeTag(const std::string& text, TextRange selection, int item, const std::string& returnTag);

// ---- Font chooser ----
// The tag letters of the font chooser's items in order: the renderer's
// FontNameA, FontNameS, FontNameR, FontNameV, FontNameG, FontNameM.
inline constexpr std::array<char, 6> kFontItemTags{'a', 's', 'r', 'v', 'g', 'm'};
// The font tag that returns to the font `fontName`: "[m]" for the mincho-style
// name, "[g]" for the gothic-style one, "[s]" Symbol, "[r]" Times New Roman,
// "[v]" Verdana, "[a]" for any other (later tests win).
std::string FontReturnTag(const std::string& fontName, const std::string& minchoName, const std::string& gothicName);
// The item's font tag in front of the selection, whose first [a], [g], [m],
// [s], [r] and [v] are taken out; `returnTag` behind it when there was a
// selection.
TextReplacement InsertFontTag(const std::string& text, TextRange selection, int item, const std::string& returnTag);

// ---- Colour chooser ----
struct TagColor {
  std::int32_t color;  // 0x00BBGGRR
  char letter;
  const char* name;
};
// The fifteen colours that have a tag, in the chooser's order. No other
// colour is offered: the renderer knows no tag for it.
const std::array<TagColor, 15>& TagColors();
// The tag letter of `color`; none for a colour without a tag.
std::optional<char> ColorTagLetter(std::int32_t color);
// "[letter]" at the caret, or "[letter]" + selection + "[returnLetter]".
TextReplacement InsertColorTag(const std::string& text, TextRange selection, char letter, char returnLetter);
