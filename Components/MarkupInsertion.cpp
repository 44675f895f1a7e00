/*
 * Edits UTF-8 mark-up text for the title editor's tag buttons and choosers. Each insert first
 * passes the selection through KeepOutOfTags, which snaps it to character starts and pushes its
 * ends out of the tag spans that TagSpans finds. InsertTag, InsertSizeTag and InsertFontTag then
 * strip earlier tags of their kind from the selected text with RemoveFirst before wrapping it.
 * Replace turns the result into a TextReplacement with the caret behind the new text.
 */
#include "Components/MarkupInsertion.h"

#include <algorithm>
#include <vector>

namespace {

// Bytes of the UTF-8 character that starts at text[k] (1 for a stray byte).
std::size_t CharBytes(const std::string& text, std::size_t k) {
  const auto lead = static_cast<unsigned char>(text[k]);
  // n is the length the lead byte announces, 1 for an ASCII or stray byte; a lead 0xC3 announces
  // 2. The count stops early at the text end or at a byte that is not a continuation (10xxxxxx),
  // so the result is 1 to 4.
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  std::size_t taken = 1;
  while (taken < n && k + taken < text.size() && (static_cast<unsigned char>(text[k + taken]) & 0xC0) == 0x80)
    ++taken;
  return taken;
}

// A position moved back onto the start of the character it falls in.
std::size_t CharStart(const std::string& text, std::size_t pos) {
  // A position past the end becomes the end; 0 and the end itself are never moved back.
  pos = std::min(pos, text.size());
  while (pos > 0 && pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
  return pos;
}

struct Span {
  std::size_t begin, end;
};

// The tags of the text as the renderer reads them: an opening bracket, the
// tag character and one more character; [/b], [/i] and [/#] take four.
std::vector<Span> TagSpans(const std::string& text) {
  std::vector<Span> spans;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // '@[' is a literal bracket: both bytes are skipped, so it starts no tag.
    if (text[pos] == '@' && pos + 1 < text.size() && text[pos + 1] == '[') {
      pos += 2;
      continue;
    }
    if (text[pos] != '[') {
      pos += CharBytes(text, pos);
      continue;
    }
    // The third character is taken whatever it is, so '[bx' still spans 3 bytes. Near the end the
    // span is cut at the text end, and a final '[' spans just itself.
    const std::size_t begin = pos++;
    if (pos < text.size()) {
      const bool slash = text[pos] == '/';
      pos += CharBytes(text, pos);
      if (slash && pos < text.size() && (text[pos] == 'b' || text[pos] == 'i' || text[pos] == '#')) ++pos;
    }
    if (pos < text.size()) pos += CharBytes(text, pos);
    spans.push_back({begin, pos});
  }
  return spans;
}

std::string Tag(const std::string& inside) { return "[" + inside + "]"; }

std::string Selected(const std::string& text, TextRange r) { return text.substr(r.start, r.length); }

// Replaces the selection by `replacement`; the caret goes behind it.
TextReplacement Replace(TextRange r, std::string replacement) {
  TextReplacement out{r.start, r.length, std::move(replacement), 0};
  out.caret = r.start + out.text.size();
  return out;
}

}  // namespace

// Take text 'ab[b]cd', whose tag spans [2, 5). Selection {3, 3} ('b]c') starts inside the tag, so
// its start moves to 5 while its end 6 stays, giving {5, 1}, just 'c'. A boundary exactly on a tag
// edge is not inside and stays; when the two ends move past each other the length is 0.
TextRange KeepOutOfTags(const std::string& text, TextRange selection) {
  std::size_t start = CharStart(text, selection.start);
  std::size_t end = CharStart(text, std::min(text.size(), selection.start + std::min(selection.length, text.size())));
  end = std::max(end, start);
  for (const Span& tag : TagSpans(text)) {
    if (start > tag.begin && start < tag.end) start = tag.end;
    if (end > tag.begin && end < tag.end) end = tag.begin;
  }
  return {start, end > start ? end - start : 0};
}

std::string RemoveFirst(const std::string& text, const std::string& tag) {
  std::string out = text;
  const std::size_t at = out.find(tag);
  // An empty tag is never removed.
  if (!tag.empty() && at != std::string::npos) out.erase(at, tag.size());
  return out;
}

TextReplacement InsertTag(const std::string& text, TextRange selection, const std::string& open,
                          const std::string& close) {
  const TextRange r = KeepOutOfTags(text, selection);
  const std::string S = Tag(open), E = Tag(close);
  if (r.length == 0) return Replace(r, S);
  // Selecting 'x[/b]' with open 'b' and close '/b' gives '[b]x[/b]': the old closing tag is taken
  // out before the new pair goes on.
  return Replace(r, S + RemoveFirst(RemoveFirst(Selected(text, r), S), E) + E);
}

// Sizes 13, 15, 17 to 19 and 21 to 23 have no item and fall through to 4.
int SizeItemOfPoints(int points) {
  if (points < 7) return 0;
  if (points < 13) return points - 7;
  if (points == 14) return 6;
  if (points == 16) return 7;
  if (points == 20) return 8;
  if (points > 23) return 9;
  return 4;
}

std::string SizeReturnTag(int points) {
  // A size below the smallest tag has no tag to return to: "[-1]" would
  // read as the position tag [-] followed by the text "1]".
  if (points >= 7 && points < 14) return Tag(std::to_string(points - 7));
  if (points == 14) return "[6]";
  if (points == 16) return "[7]";
  if (points == 20) return "[8]";
  if (points > 23) return "[9]";
  return "";
}

TextReplacement InsertSizeTag(const std::string& text, TextRange selection, int item, const std::string& returnTag) {
  const TextRange r = KeepOutOfTags(text, selection);
  std::string T = Selected(text, r);
  for (char digit = '0'; digit <= '9'; ++digit) T = RemoveFirst(T, Tag(std::string(1, digit)));
  // An item of 12 is clamped to '[9]'.
  const std::string tag = Tag(std::to_string(std::clamp(item, 0, 9)));
  // With nothing selected no return tag follows: the new size runs on from the caret.
  return Replace(r, r.length == 0 ? tag : tag + T + returnTag);
}

std::string FontReturnTag(const std::string& fontName, const std::string& minchoName, const std::string& gothicName) {
  std::string tag = "[a]";
  // Empty mincho or gothic names never match; when both equal fontName, the later test, [g], wins.
  if (!minchoName.empty() && fontName == minchoName) tag = "[m]";
  if (!gothicName.empty() && fontName == gothicName) tag = "[g]";
  if (fontName == "Symbol") tag = "[s]";
  if (fontName == "Times New Roman") tag = "[r]";
  if (fontName == "Verdana") tag = "[v]";
  return tag;
}

TextReplacement InsertFontTag(const std::string& text, TextRange selection, int item, const std::string& returnTag) {
  const TextRange r = KeepOutOfTags(text, selection);
  std::string T = Selected(text, r);
  for (const char* tag : {"[a]", "[g]", "[m]", "[s]", "[r]", "[v]"}) T = RemoveFirst(T, tag);
  const std::string tag = Tag(std::string(1, kFontItemTags[static_cast<std::size_t>(std::clamp(item, 0, 5))]));
  return Replace(r, r.length == 0 ? tag : tag + T + returnTag);
}

const std::array<TagColor, 15>& TagColors() {
  static const std::array<TagColor, 15> colors{{
      {0x000000, 'K', "Black"},
      {0x000080, 'M', "Maroon"},
      {0x008000, 'G', "Green"},
      {0x008080, 'O', "Olive"},
      {0x800000, 'N', "Navy"},
      {0x800080, 'P', "Purple"},
      {0x808000, 'T', "Teal"},
      {0x808080, 'D', "Gray"},
      {0xC0C0C0, 'S', "Silver"},
      {0x0000FF, 'R', "Red"},
      {0x00FF00, 'L', "Lime"},
      {0x00FFFF, 'Y', "Yellow"},
      {0xFF0000, 'B', "Blue"},
      {0xFF00FF, 'F', "Fuchsia"},
      {0xFFFF00, 'A', "Aqua"},
  }};
  return colors;
}

std::optional<char> ColorTagLetter(std::int32_t color) {
  for (const TagColor& c : TagColors())
    if (c.color == color) return c.letter;
  return std::nullopt;
}

TextReplacement InsertColorTag(const std::string& text, TextRange selection, char letter, char returnLetter) {
  const TextRange r = KeepOutOfTags(text, selection);
  const std::string tag = Tag(std::string(1, letter));
  // Unlike the size and font inserts, the selection keeps any colour tags it already holds.
  if (r.length == 0) return Replace(r, tag);
  return Replace(r, tag + Selected(text, r) + Tag(std::string(1, returnLetter)));
}
