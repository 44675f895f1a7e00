#pragma once
// The text of a data file brought to the one form its readers split: lines
// that end in "\n" (or "\r\n") and UTF-8 or 8-bit bytes.
//
// Data files come from many programs and systems. Old Mac files end their
// lines with a lone "\r"; spreadsheet and Windows editors write UTF-16 with
// a byte-order mark, or put a UTF-8 mark before the first number. Read as
// they stand, the first is one long line (one point) and the second has a
// NUL byte in every line (only missing points), with nothing said. The data
// reader and the preview of the data series dialogs both take the text
// through here, so they see the same lines.
#include <cstddef>
#include <string>
#include <string_view>

// What the first bytes of a text say it is written in.
enum class TextEncoding { Bytes, Utf8WithMark, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

TextEncoding EncodingOfText(std::string_view bytes);
// Bytes of the byte-order mark of `encoding` (0 for Bytes).
std::size_t ByteOrderMarkLength(TextEncoding encoding);

// The UTF-16 or UTF-32 text `units` (without its mark) in UTF-8. A unit that
// names no character (a lone surrogate, a value beyond U+10FFFF) and bytes
// that make no whole unit at the end become U+FFFD.
std::string WideTextToUtf8(std::string_view units, TextEncoding encoding);

// Every "\r" that is not followed by "\n" becomes "\n", in place, so that a
// lone carriage return ends its line as it did on the system that wrote it.
void EndLinesAtLoneCarriageReturns(char* text, std::size_t size);

// All of the above on a whole text: the mark dropped, UTF-16 and UTF-32
// decoded, lone carriage returns made line ends. Other text is kept byte
// for byte.
void NormaliseDataText(std::string& text);
