#pragma once
// Small text edits that the formula compiler, the curve generator and the
// fits all make on formulas and the cells they are typed in.
#include <string>
#include <string_view>

// Letter case ignored (ASCII letters only).
bool EqualNoCase(std::string_view a, std::string_view b);
// `s` with its ASCII capitals made small, whatever the locale.
std::string LowerCase(std::string s);

// Replaces every `from` in `s` by `to`, left to right; an inserted `to` is
// never searched again. Nothing happens when `from` is empty.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to, bool ignoreCase = false);

// `s` without the blanks and control characters at either end.
std::string TrimBlanksAndControls(const std::string& s);
