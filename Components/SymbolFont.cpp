/*
 * Translates text written for the Symbol font into UTF-8 Unicode text. Each input character is
 * read with DecodeUtf8, which falls back to a single Latin-1 byte when the bytes do not form a
 * UTF-8 sequence. Every code up to 0xFF is then replaced by its kSymbolTable entry through
 * SymbolToUnicode, and AppendUtf8 writes the result back out as UTF-8. The table and the functions
 * share no state beyond the constant table.
 */
#include "Components/SymbolFont.h"

#include <array>
#include <cstdint>

namespace {

// Codes 0x20..0xFF; 0 marks a code the encoding leaves empty. Greek capitals
// and mu use the Greek letters rather than the look-alike Ohm, increment and
// micro signs, since these texts are Greek in scientific figures.
constexpr std::array<char32_t, 0xE0> kSymbolTable = {
    // 0x20
    U' ', U'!', U'\u2200', U'#', U'\u2203', U'%', U'&', U'\u220B',
    U'(', U')', U'\u2217', U'+', U',', U'\u2212', U'.', U'/',
    // 0x30
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    // 0x40
    U'\u2245', U'\u0391', U'\u0392', U'\u03A7', U'\u0394', U'\u0395', U'\u03A6', U'\u0393',
    U'\u0397', U'\u0399', U'\u03D1', U'\u039A', U'\u039B', U'\u039C', U'\u039D', U'\u039F',
    // 0x50
    U'\u03A0', U'\u0398', U'\u03A1', U'\u03A3', U'\u03A4', U'\u03A5', U'\u03C2', U'\u03A9',
    U'\u039E', U'\u03A8', U'\u0396', U'[', U'\u2234', U']', U'\u22A5', U'_',
    // 0x60
    U'\u203E', U'\u03B1', U'\u03B2', U'\u03C7', U'\u03B4', U'\u03B5', U'\u03C6', U'\u03B3',
    U'\u03B7', U'\u03B9', U'\u03D5', U'\u03BA', U'\u03BB', U'\u03BC', U'\u03BD', U'\u03BF',
    // 0x70
    U'\u03C0', U'\u03B8', U'\u03C1', U'\u03C3', U'\u03C4', U'\u03C5', U'\u03D6', U'\u03C9',
    U'\u03BE', U'\u03C8', U'\u03B6', U'{', U'|', U'}', U'\u223C', 0,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    U'\u20AC', U'\u03D2', U'\u2032', U'\u2264', U'\u2044', U'\u221E', U'\u0192', U'\u2663',
    U'\u2666', U'\u2665', U'\u2660', U'\u2194', U'\u2190', U'\u2191', U'\u2192', U'\u2193',
    // 0xB0
    U'\u00B0', U'\u00B1', U'\u2033', U'\u2265', U'\u00D7', U'\u221D', U'\u2202', U'\u2022',
    U'\u00F7', U'\u2260', U'\u2261', U'\u2248', U'\u2026', U'\u23D0', U'\u23AF', U'\u21B5',
    // 0xC0
    U'\u2135', U'\u2111', U'\u211C', U'\u2118', U'\u2297', U'\u2295', U'\u2205', U'\u2229',
    U'\u222A', U'\u2283', U'\u2287', U'\u2284', U'\u2282', U'\u2286', U'\u2208', U'\u2209',
    // 0xD0
    U'\u2220', U'\u2207', U'\u00AE', U'\u00A9', U'\u2122', U'\u220F', U'\u221A', U'\u22C5',
    U'\u00AC', U'\u2227', U'\u2228', U'\u21D4', U'\u21D0', U'\u21D1', U'\u21D2', U'\u21D3',
    // 0xE0
    U'\u25CA', U'\u2329', U'\u00AE', U'\u00A9', U'\u2122', U'\u2211', U'\u239B', U'\u239C',
    U'\u239D', U'\u23A1', U'\u23A2', U'\u23A3', U'\u23A7', U'\u23A8', U'\u23A9', U'\u23AA',
    // 0xF0
    0, U'\u232A', U'\u222B', U'\u2320', U'\u23AE', U'\u2321', U'\u239E', U'\u239F',
    U'\u23A0', U'\u23A4', U'\u23A5', U'\u23A6', U'\u23AB', U'\u23AC', U'\u23AD', 0,
};

// Writes one code point as one to four UTF-8 bytes. The cut-offs 0x80, 0x800 and 0x10000 are the
// largest values that 7, 11 and 16 payload bits can hold. For example, 0x100 is below 0x800, so it
// takes the two-byte branch: 0xC0 | (0x100 >> 6) = 0xC4, then 0x80 | (0x100 & 0x3F) = 0x80, giving
// C4 80.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// The caller must pass k < text.size(). Lead bytes 0xC0, 0xC1 and 0xF5 and above are excluded, as
// are lone continuation bytes 0x80..0xBF; all of these leave length at 0 and are returned as
// single Latin-1 bytes. For example, the bytes C4 80 give length 2 and value 0xC4 & 0x1F = 4, then
// (4 << 6) | 0 = 0x100.
std::size_t DecodeUtf8(const std::string& text, std::size_t k, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(k);
  std::size_t length = 0;
  char32_t value = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, value = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, value = b0 & 0x07;
  }
  // A sequence cut off by the end of the text is not an error. Its first byte is simply read as
  // Latin-1 and decoding moves on by one byte.
  if (length == 0 || k + length > text.size()) {
    c = b0;
    return 1;
  }
  for (std::size_t i = 1; i < length; ++i) {
    // Every following byte must have the form 10xxxxxx. If one does not, only the lead byte is
    // used, and the next call starts again at the offending byte.
    if ((byte(k + i) & 0xC0) != 0x80) {
      c = b0;
      return 1;
    }
    value = (value << 6) | (byte(k + i) & 0x3F);
  }
  c = value;
  return length;
}

// Control codes below 0x20 have no table entry and pass through unchanged. The table covers
// 0x20..0xFF, so c - 0x20 stays within its 0xE0 entries.
char32_t SymbolToUnicode(unsigned char c) {
  if (c < 0x20) return c;
  const char32_t mapped = kSymbolTable[c - 0x20];
  return mapped != 0 ? mapped : c;
}

// A lone byte 0xB1 and the UTF-8 pair C2 B1 both decode to 0xB1. Text saved either way therefore
// maps to the same Symbol character.
std::string SymbolTextToUnicode(const std::string& text) {
  std::string out;
  // Table entries can need up to three UTF-8 bytes, so doubling the size is only a first guess and
  // the string may still grow.
  out.reserve(text.size() * 2);
  for (std::size_t k = 0; k < text.size();) {
    char32_t c = 0;
    k += DecodeUtf8(text, k, c);
    // Code points above 0xFF lie outside the Symbol encoding and are copied through unchanged.
    AppendUtf8(out, c <= 0xFF ? SymbolToUnicode(static_cast<unsigned char>(c)) : c);
  }
  return out;
}
