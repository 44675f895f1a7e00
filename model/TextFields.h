#pragma once
// Readers of numbers and words in the text lines of figure files, data files
// and spline point lists.
//
// The decimal separator is the one of the process locale (LC_NUMERIC): a comma,
// or a point for any other character. Tests switch it with SetDecimalSeparator.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The standard conversion error: a field that is empty or not a number.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The decimal separator in use: ',' or '.'.
char DecimalSeparator();
// Reads LC_NUMERIC of the process once more (call after setlocale).
void ReadDecimalSeparatorFromLocale();
// Overrides the separator (tests, and headless runs that want a fixed one).
void SetDecimalSeparator(char c);

// The field cursor: each call takes the next field from the front of `cursor`.
double NextFloat(std::string& cursor);
int NextInt(std::string& cursor);
std::string NextString(std::string& cursor);

// Standard conversions of the locale (no decimal-mark conversion).
// Accept an optional sign, digits with the locale's separator, an optional exponent.
double StrToFloat(std::string_view s);
int StrToInt(std::string_view s);
// Returns false instead of throwing.
bool TryStrToFloat(std::string_view s, double& out);

// The decimal mark between two digits becomes the locale's separator.
std::string ConvertDecimalSeparator(std::string_view s);
// StrToFloat(ConvertDecimalSeparator(s)).
double StrToFloatU(std::string_view s);
bool TryStrToFloatU(std::string_view s, double& out);

// Comma-text splitting of a whole line (quotes, commas, runs of blanks).
std::vector<std::string> CommaTextSplit(std::string_view line);
// Blank splitting of a data line (comma locale: commas stay inside numbers).
std::vector<std::string> BlankSplit(std::string_view line);

// The same two splits without allocating: the fields are views into `line`
// (quoted fields with doubled quotes are unescaped into `scratch`).
void CommaTextSplit(std::string_view line, std::vector<std::string_view>& fields, std::string& scratch);
void BlankSplit(std::string_view line, std::vector<std::string_view>& fields);

// One field of a data line and its number, when StrToFloatU converts it.
struct DataField {
  std::string_view text;
  double value = 0;
  bool number = false;
};
// Splits a data line as the locale asks (comma-text splitting with the point
// separator, blank splitting with the comma) into at most `maxFields` fields
// and converts each with StrToFloatU. Returns the number of fields, which are
// fields[0..count); the list only grows. Views point into `line` or `scratch`.
std::size_t SplitDataLine(std::string_view line, std::size_t maxFields, std::vector<DataField>& fields,
                          std::string& scratch);

// Text read from a file as UTF-8: well-formed UTF-8 sequences are kept and
// every other byte is taken as a Latin-1 character.
std::string DecodeFileText(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// Length of the well-formed UTF-8 sequence starting at bytes[i] (no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i);
