/*
 * Reads and writes the curve dialog's formula list in the settings file. Loading falls back to one
 * starting formula, so the list is never empty. Saving touches only the "Expressions" section of a
 * file that already loads.
 */
#include "model/ExpressionHistory.h"

#include <algorithm>

#include "model/IniFile.h"

namespace {

const char* const kFirstFormula = "a * x + b";

// The formula of an item: the text before its first "<" or "?".
bool HasFormula(const std::string& item) {
  // With no "<" or "?", npos makes the formula the whole item; "2*x <fit>" gives "2*x ".
  const std::string formula = item.substr(0, item.find_first_of("<?"));
  return formula.find_first_not_of(" \t") != std::string::npos;
}

}  // namespace

std::vector<std::string> LoadExpressionHistory(const std::string& settingsPath) {
  IniFile ini;
  std::vector<std::string> items;
  if (!settingsPath.empty() && ini.Load(settingsPath)) {
    for (int k = 0; k < kExpressionHistorySize; ++k) {
      const std::string item = ini.ReadString(kExpressionsSection, std::to_string(k), "");
      if (!item.empty()) items.push_back(item);
    }
  }
  if (items.empty()) items.emplace_back(kFirstFormula);
  return items;
}

bool SaveExpressionHistory(const std::string& settingsPath, const std::vector<std::string>& items) {
  if (settingsPath.empty()) return false;
  IniFile ini;
  // A file that cannot be read is not overwritten: it holds the user's settings.
  if (!ini.Load(settingsPath)) return false;
  std::vector<std::string> kept;
  for (const std::string& item : items) {
    if (static_cast<int>(kept.size()) == kExpressionHistorySize) break;
    // Duplicates are compared on the whole item, so two items that share a formula but differ
    // after "<" are both kept.
    if (!HasFormula(item) || std::find(kept.begin(), kept.end(), item) != kept.end()) continue;
    kept.push_back(item);
  }
  // Erasing first drops stale keys beyond kept.size() from an earlier, longer list.
  ini.EraseSection(kExpressionsSection);
  for (std::size_t k = 0; k < kept.size(); ++k) ini.WriteString(kExpressionsSection, std::to_string(k), kept[k]);
  return ini.Save(settingsPath);
}
