#pragma once
// The Symbol font encoding: text set in the "Symbol" font names its Greek
// letters and mathematical signs by plain character codes (a for alpha, D for
// Delta, 0xB1 for plus-minus). Systems without that font draw such text with
// an ordinary face, so it is translated to the Unicode characters it stands for.
#include <cstddef>
#include <string>

// The Unicode character that code `c` of the Symbol encoding stands for; codes
// the encoding leaves empty come back unchanged.
char32_t SymbolToUnicode(unsigned char c);

// The faces text of the "Symbol" font is drawn in, in order of preference:
// serif faces that the set-up installs and that hold the Greek letters and
// the signs of the encoding. Liberation Serif has the metrics of Times New
// Roman, so the letters keep the size of the text around them; the generic
// "serif" face catches a system without either.
inline constexpr const char* SymbolFaces[] = {"Liberation Serif", "DejaVu Serif"};
inline constexpr const char* SymbolFallbackFace = "serif";

// Translates UTF-8 text written in the Symbol encoding: characters up to
// U+00FF are taken as Symbol codes, all others are kept. Returns UTF-8.
std::string SymbolTextToUnicode(const std::string& text);

// Length in bytes of the character starting at text[k], and its code point:
// a well-formed UTF-8 sequence, or 1 for a byte that does not start one (read
// as Latin-1).
std::size_t DecodeUtf8(const std::string& text, std::size_t k, char32_t& c);
