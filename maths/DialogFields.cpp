/*
 * Converts between the texts a figure stores and what the editing dialogs show: titles and legends
 * are split at the two-character line end and joined back with it, numbers lose trailing zeros or
 * a lone minus sign, dates are counted in days from a fixed zero day with std::chrono, and date
 * patterns become field formats.
 */
#include "maths/DialogFields.h"

#include <chrono>
#include <cmath>
#include <cctype>
#include <ctime>
#include <string_view>

#include "model/NumberFormat.h"
#include "model/TextFields.h"

namespace {

// Stored titles and legends end each line with the two characters
// backslash and n, never with a line-feed character, which would break the
// figure file's one-value-per-line layout.
constexpr std::string_view kLineEnd = "\\n";

}  // namespace

std::vector<std::string> TextToLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // The loop stops once `from` reaches the end, so a text ending in "\n" adds no empty last line:
  // "a\nb\n" gives a and b, while "a\n\n" gives a and one empty line.
  while (from < text.size()) {
    const std::size_t end = text.find(kLineEnd, from);
    if (end == std::string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + kLineEnd.size();
  }
  return lines;
}

std::string FrameTitleFromLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // An empty line ends the title: lines a, b, empty, c give "a\nb\n", and c is lost.
    if (line.empty()) break;
    text += line;
    text += kLineEnd;
  }
  return text;
}

std::string LegendFromLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Only a final empty line is dropped: lines a, empty, b, empty give "a\n\nb\n".
    if (k + 1 == lines.size() && lines[k].empty()) break;
    text += lines[k];
    text += kLineEnd;
  }
  return text;
}

std::string AxisTitleShown(const std::string& stored) { return stored.substr(0, stored.find(kLineEnd)); }

std::string AxisTitleStored(const std::string& edited) {
  std::string title = edited.substr(0, edited.find('\n'));
  if (title.empty()) title = "   ";
  return title + std::string(kLineEnd);
}

std::string FormatUpToDecimals(double v, int decimals) {
  std::string s = FormatFixed(v, decimals);
  const std::size_t sep = s.find_first_of(".,");
  // Trailing zeros are cut back to the separator, and the separator goes too when every decimal
  // was zero: with 3 decimals, 2.500 gives 2.5 and 3.000 gives 3.
  if (sep != std::string::npos) {
    std::size_t last = s.find_last_not_of('0');
    if (last == sep) --last;
    s.erase(last + 1);
  }
  // A negative value that rounds to zero, such as -0.0004 with 3 decimals, is cut to "-0" above
  // and here loses its sign.
  if (s == "-0") s = "0";
  return s;
}

std::string FormatOneDecimal(double v) {
  std::string s = FormatFixed(v, 1);
  // A value that rounds to zero has no sign.
  if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.,") == std::string::npos) s.erase(0, 1);
  return s;
}

namespace {
// Serial 0 is this day, so 1899-12-31 is 1 and 1900-01-01 is 2; earlier days are negative.
constexpr std::chrono::sys_days kSerialZero = std::chrono::year{1899} / 12 / 30;
}

int DateSerial(const CalendarDate& d) {
  namespace c = std::chrono;
  const c::sys_days date =
      c::year{d.year} / c::month{static_cast<unsigned>(d.month)} / c::day{static_cast<unsigned>(d.day)};
  return static_cast<int>((date - kSerialZero).count());
}

CalendarDate DateOfSerial(int serial) {
  using namespace std::chrono;
  const year_month_day ymd{kSerialZero + days{serial}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int TodaySerial() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  return DateSerial({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

char DateSeparatorFor(const std::string& pattern, char current) {
  for (const char c : {'/', '-', '.'})
    if (pattern.find(c) != std::string::npos) return c;
  return current;
}

std::string DateFieldFormat(const std::string& pattern) {
  std::string out;
  bool year = false;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    const char c = pattern[k];
    // Letter case of m, d and y is folded to the field's M, d and y, so "m/d" becomes "M/d".
    if (c == 'm' || c == 'M') out += 'M';
    else if (c == 'd' || c == 'D') out += 'd';
    else if (c == 'y' || c == 'Y') {
      out += 'y';
      year = true;
    } else if (c == '"' || c == '\'') {
      // Quoted text stays text.
      const std::size_t end = pattern.find(c, k + 1);
      // An unclosed quote takes the rest of the pattern as text and ends the loop.
      const std::string quoted = pattern.substr(k + 1, end == std::string::npos ? std::string::npos : end - k - 1);
      out += "'" + quoted + "'";
      k = end == std::string::npos ? pattern.size() : end;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      // Times and other letters mean nothing to a date field.
      continue;
    } else {
      out += c;
    }
  }
  if (out.empty()) out = "M/d";
  // A missing year is added with the pattern's own separator: "m/d" gives "M/d/yyyy", and "d.m"
  // gives "d.M.yyyy".
  if (!year) out += std::string(1, DateSeparatorFor(pattern, '/')) + "yyyy";
  return out;
}

std::optional<int> HeadAngleFrom(const std::string& text) {
  const int angle = StrToInt(text);
  if (angle < -127 || angle > 127) return std::nullopt;
  return angle;
}
