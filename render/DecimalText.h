#pragma once
// Numbers written into vector pages: device pixels, mostly whole or halves,
// go out to the thousandth without the general conversion, which would
// dominate the writing of a dense page. The separator is a point in every
// locale. Fixed words between the numbers are copied with WriteText.
#include <charconv>
#include <cmath>

// Writes v at `at` (room for 40 characters) and returns the end.
inline char* WriteDecimal(char* at, double v) {
  const double thousandths = v * 1000;
  const double whole = std::round(thousandths);
  if (!(std::abs(thousandths - whole) < 1e-6 && std::abs(whole) < 1e15)) return std::to_chars(at, at + 40, v).ptr;
  auto n = static_cast<long long>(whole);
  if (n < 0) *at++ = '-', n = -n;
  at = std::to_chars(at, at + 24, n / 1000).ptr;
  if (int frac = static_cast<int>(n % 1000); frac != 0) {
    *at++ = '.';
    for (int digit = 100; frac != 0; digit /= 10) {
      *at++ = static_cast<char>('0' + frac / digit);
      frac %= digit;
    }
  }
  return at;
}

// Copies `text` (without its terminating zero) to `at` and returns the end.
inline char* WriteText(char* at, const char* text) {
  while (*text) *at++ = *text++;
  return at;
}
