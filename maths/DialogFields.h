#pragma once
// The texts the editing dialogs show and take back: mark-up titles and
// legends as editor lines, number formats of the fields, date serials of
// the date field, and the arrow head's angle.
#include <optional>
#include <string>
#include <vector>

// ---- Titles and legends ----
// Stored texts end their lines with the two characters backslash and n;
// editor texts and lines use line-feed characters.
// A stored text as editor lines: one line per "\n"-ended line; a last part
// without "\n" is a line of its own, so a title saved without a line end
// shows as one line. The empty text gives no line.
std::vector<std::string> TextToLines(const std::string& text);
// The figure title from the editor: the lines up to the first empty one,
// each followed by "\n"; the lines after an empty line are dropped.
std::string FrameTitleFromLines(const std::vector<std::string>& lines);
// A legend from the editor: every line followed by "\n", empty lines kept,
// except a last line that is empty.
std::string LegendFromLines(const std::vector<std::string>& lines);
// An axis title as its one-line editor shows it: the text before the first
// "\n" (the whole text when it has none).
std::string AxisTitleShown(const std::string& stored);
// The axis title stored from the editor's text (line feeds): its first line followed by
// "\n"; an empty title is three blanks, so that its box keeps a size.
std::string AxisTitleStored(const std::string& edited);

// ---- Number texts (locale separator) ----
// v with at most `decimals` decimals and no trailing zeros ("0.###").
std::string FormatUpToDecimals(double v, int decimals);
// Line spacing "#0.0", shifts "##0.0", widths "0.0": one decimal.
std::string FormatOneDecimal(double v);

// ---- Dates (serial: days since 1899-12-30) ----
struct CalendarDate {
  int year = 1899, month = 12, day = 30;
};
int DateSerial(const CalendarDate& d);
CalendarDate DateOfSerial(int serial);
// Today's whole-day serial in local time.
int TodaySerial();
// The date separator a date pattern uses: '/', '-' or '.' in that order of
// preference; `current` when the pattern has none of them.
char DateSeparatorFor(const std::string& pattern, char current);
// A date pattern of the figure ("m/d", "yyyy-mm-dd") as a date field's
// display format ("M/d/yyyy", "yyyy-MM-dd"). The field always shows a year
// so that the origin day can be set in any year.
std::string DateFieldFormat(const std::string& pattern);

// ---- Arrows ----
// The head angle in whole degrees from its field: throws ConversionError
// when the text is not an integer; nothing when it lies outside -127 .. 127.
std::optional<int> HeadAngleFrom(const std::string& text);
inline constexpr const char* kHeadAngleMessage = "The angle of the head must lie between -127 and 127 degrees.";

// ---- Frame ----
// A frame narrower or lower than a millimetre collapses the plot, and a
// negative size turns it over.
inline constexpr int kSmallestFrameSize = 1;
inline constexpr const char* kFrameSizeMessage = "The width and the height of the frame must be at least 1 mm.";
