/*
 * Provides case folding that changes ASCII letters only, replacement that builds a new string and
 * can ignore case, and trimming of bytes up to the space code.
 */
#include "maths/FormulaText.h"

#include <algorithm>

namespace {

// Only A to Z change, so bytes outside ASCII pass through whatever the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string LowerCase(std::string s) {
  for (char& c : s) c = Lower(c);
  return s;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to, bool ignoreCase) {
  if (from.empty()) return;
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    std::string_view rest(s.data() + i, s.size() - i);
    // A match skips its whole length, so overlapping matches are not all taken: replacing "aa" in
    // "aaa" gives one replacement followed by "a".
    bool match = rest.size() >= from.size() &&
                 (ignoreCase ? EqualNoCase(rest.substr(0, from.size()), from) : rest.substr(0, from.size()) == from);
    if (match) {
      out += to;
      i += from.size();
    } else {
      out += s[i++];
    }
  }
  s.swap(out);
}

std::string TrimBlanksAndControls(const std::string& s) {
  std::size_t first = 0, last = s.size();
  while (first < last && static_cast<unsigned char>(s[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ') --last;
  return s.substr(first, last - first);
}
