/*
 * Brings a data file's text to UTF-8 or 8-bit bytes with "\n" line ends, all through
 * NormaliseDataText. It detects a leading byte-order mark, drops it, decodes UTF-16 or UTF-32 text
 * to UTF-8, and finally turns lone carriage returns into line ends; text without a mark keeps its
 * bytes.
 */
#include "model/DataFileText.h"

#include <cstring>

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Encodes one code point in one to four bytes by its range; for example U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

TextEncoding EncodingOfText(std::string_view bytes) {
  using namespace std::string_view_literals;
  // The UTF-32 marks first: the little-endian one begins like UTF-16's.
  if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return TextEncoding::Utf32LE;
  if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return TextEncoding::Utf32BE;
  if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return TextEncoding::Utf8WithMark;
  if (StartsWith(bytes, "\xFF\xFE"sv)) return TextEncoding::Utf16LE;
  if (StartsWith(bytes, "\xFE\xFF"sv)) return TextEncoding::Utf16BE;
  return TextEncoding::Bytes;
}

std::size_t ByteOrderMarkLength(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Bytes: return 0;
    case TextEncoding::Utf8WithMark: return 3;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: return 2;
    case TextEncoding::Utf32LE:
    case TextEncoding::Utf32BE: return 4;
  }
  return 0;
}

std::string WideTextToUtf8(std::string_view units, TextEncoding encoding) {
  const bool wide32 = encoding == TextEncoding::Utf32LE || encoding == TextEncoding::Utf32BE;
  const bool big = encoding == TextEncoding::Utf16BE || encoding == TextEncoding::Utf32BE;
  const std::size_t width = wide32 ? 4 : 2;
  const std::size_t count = units.size() / width;
  // Builds unit k from its bytes, taking them in file order for big-endian text and in reverse for
  // little-endian; for example the UTF-16LE bytes 0x41 0x00 give 0x0041.
  const auto unit = [&](std::size_t k) {
    char32_t u = 0;
    for (std::size_t b = 0; b < width; ++b) {
      const auto byte = static_cast<unsigned char>(units[k * width + (big ? b : width - 1 - b)]);
      u = (u << 8) | byte;
    }
    return u;
  };
  std::string out;
  out.reserve(units.size());
  for (std::size_t k = 0; k < count; ++k) {
    char32_t c = unit(k);
    // A high surrogate followed by a low one makes one code point: 0xD83D, 0xDE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, and both units are used up. UTF-32 never pairs, so a
    // surrogate value there becomes U+FFFD.
    if (!wide32 && IsHighSurrogate(c) && k + 1 < count && IsLowSurrogate(unit(k + 1))) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
      ++k;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  // Bytes left over that make no whole unit, such as the fifth byte of five UTF-16 bytes, add a
  // single U+FFFD.
  if (units.size() % width != 0) AppendUtf8(out, kReplacement);
  return out;
}

void EndLinesAtLoneCarriageReturns(char* text, std::size_t size) {
  // Files with "\n" line ends hold no "\r" at all, and those with "\r\n" one
  // per line: looking from one "\r" to the next stays quick for both.
  char* p = text;
  char* const end = text + size;
  while (p < end) {
    p = static_cast<char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
    if (p == nullptr) return;
    // A "\r" that is the last byte also becomes "\n"; the "\r" of "\r\n" is left for the line
    // reader to strip.
    if (p + 1 == end || p[1] != '\n') *p = '\n';
    ++p;
  }
}

void NormaliseDataText(std::string& text) {
  const TextEncoding encoding = EncodingOfText(text);
  const std::size_t mark = ByteOrderMarkLength(encoding);
  // UTF-8 text only loses its mark, while UTF-16 and UTF-32 text is decoded from just past it.
  if (encoding == TextEncoding::Utf8WithMark) {
    text.erase(0, mark);
  } else if (encoding != TextEncoding::Bytes) {
    text = WideTextToUtf8(std::string_view(text).substr(mark), encoding);
  }
  // Runs after decoding, so lone carriage returns in UTF-16 or UTF-32 text are found too.
  EndLinesAtLoneCarriageReturns(text.data(), text.size());
}
