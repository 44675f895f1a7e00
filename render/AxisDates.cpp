// Date numerals: a date serial written in a date pattern.
#include <cmath>
#include <cstdint>
#include <string>

#include "render/Axes.h"

namespace {

// The parts of one date serial, with month 1..12 and day 1..31.
struct DateParts {
  int year = 0, month = 0, day = 0, weekday = 0;  // weekday 0 = Sunday
  int hour = 0, minute = 0, second = 0;
};

constexpr const char* kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kMonthLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kDayLong[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Serial 0 is 1899-12-30; the whole part counts days, the fraction (taken
// without sign, so -1.25 is 1899-12-29 06:00) the time of day.
DateParts SplitSerial(double serial) {
  DateParts p;
  const double whole = std::trunc(serial);
  const double fraction = std::fabs(serial - whole);
  // Days from 1970-01-01, then the civil date (proleptic Gregorian).
  std::int64_t z = static_cast<std::int64_t>(whole) - 25569 + 719468;
  // Floors the division for negative day counts, which C++ division would otherwise truncate
  // toward zero.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  p.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  p.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Example: serial 25569 gives z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, so day 1,
  // month 1 and year 369 + 1600 + 1 = 1970.
  p.year = static_cast<int>(yoe + era * 400 + (p.month <= 2 ? 1 : 0));
  const std::int64_t daysFrom1970 = static_cast<std::int64_t>(whole) - 25569;
  // The added 7 keeps the remainder of negative day counts from going negative; serial 25569 gives
  // 4, a Thursday.
  p.weekday = static_cast<int>(((daysFrom1970 % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  const auto seconds = static_cast<std::int64_t>(std::llround(fraction * 86400.0));
  // A fraction that rounds to a full day is held at 23:59:59 instead of rolling into the next day,
  // which the date above would not follow.
  const std::int64_t inDay = seconds >= 86400 ? 86399 : seconds;
  p.hour = static_cast<int>(inDay / 3600);
  p.minute = static_cast<int>(inDay / 60 % 60);
  p.second = static_cast<int>(inDay % 60);
  return p;
}

std::string Padded(int v, std::size_t width) {
  std::string s = std::to_string(v);
  while (s.size() < width) s.insert(s.begin(), '0');
  return s;
}

std::size_t RunLength(const std::string& s, std::size_t at, char lower) {
  std::size_t n = 0;
  while (at + n < s.size() && (s[at + n] | 0x20) == lower) ++n;
  return n;
}

}  // namespace

std::string FormatDateSerial(double serial, const std::string& pattern) {
  if (!std::isfinite(serial) || std::fabs(serial) > 2.9e6) return "";  // beyond year 9999
  const DateParts p = SplitSerial(serial);
  std::string out;
  // Every letter run sets this, while literals and quoted text leave it alone, so in "hh:mm" the m
  // run follows an hour and gives minutes.
  bool lastWasHour = false;
  for (std::size_t at = 0; at < pattern.size();) {
    const char ch = pattern[at];
    const char lower = static_cast<char>(ch | 0x20);
    if (ch == '"' || ch == '\'') {
      const std::size_t close = pattern.find(ch, at + 1);
      const std::size_t end = close == std::string::npos ? pattern.size() : close;
      // An unclosed quote takes the rest of the pattern as text, and the next step ends the loop.
      out.append(pattern, at + 1, end - at - 1);
      at = end + 1;
      continue;
    }
    if (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 'n' || lower == 's') {
      const std::size_t n = RunLength(pattern, at, lower);
      if (lower == 'd') {
        // A run of four or more d gives the full weekday name.
        if (n == 1) out += std::to_string(p.day);
        else if (n == 2) out += Padded(p.day, 2);
        else if (n == 3) out += kDayShort[p.weekday];
        else out += kDayLong[p.weekday];
      } else if (lower == 'm' && lastWasHour) {
        out += n == 1 ? std::to_string(p.minute) : Padded(p.minute, 2);
      } else if (lower == 'm') {
        if (n == 1) out += std::to_string(p.month);
        else if (n == 2) out += Padded(p.month, 2);
        else if (n == 3) out += kMonthShort[p.month - 1];
        else out += kMonthLong[p.month - 1];
      } else if (lower == 'y') {
        // One or two y give the two-digit year and three or more give four digits, so 1970 prints
        // as "70" or "1970".
        out += n <= 2 ? Padded(p.year % 100, 2) : Padded(p.year, 4);
      } else if (lower == 'h') {
        out += n == 1 ? std::to_string(p.hour) : Padded(p.hour, 2);
      } else if (lower == 'n') {
        out += n == 1 ? std::to_string(p.minute) : Padded(p.minute, 2);
      } else {
        out += n == 1 ? std::to_string(p.second) : Padded(p.second, 2);
      }
      // A run of any other letter clears it, so in "h d m" the m gives the month.
      lastWasHour = lower == 'h';
      at += n;
      continue;
    }
    // Every other character, such as spaces and separators, is copied as it stands.
    out += ch;
    ++at;
  }
  return out;
}
