#pragma once
// The curve dialog's formula list as the settings file keeps it: section
// "Expressions", keys "0" to "9", the most recent formula first.
#include <string>
#include <vector>

inline constexpr const char* kExpressionsSection = "Expressions";
inline constexpr int kExpressionHistorySize = 10;

// The items of keys "0".."9" in that order, empty values skipped; the single
// item "a * x + b" when there is none (or no file).
std::vector<std::string> LoadExpressionHistory(const std::string& settingsPath);
// Writes the first ten items whose formula is not blank, each only once, to
// keys "0".."9" (the rest of the keys cleared); the file's other sections
// stay. False when the file cannot be written.
bool SaveExpressionHistory(const std::string& settingsPath, const std::vector<std::string>& items);
