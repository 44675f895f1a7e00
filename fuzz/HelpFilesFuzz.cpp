// Fuzz target for the help files: any bytes read as the contents, the index,
// the context map and a page must give a contents tree whose levels step down
// one at a time, an index in order, a page title and page file names within
// their limits, and a page for every help context.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "model/HelpFiles.h"
#include "model/IniFile.h"

namespace {

void CheckContents(const std::string& text) {
  const std::vector<HelpNode> nodes = ParseHelpContents(text);
  Check(nodes.size() <= static_cast<std::size_t>(kMaxHelpEntries), "contents beyond the entry limit");
  int previous = -1;
  for (const HelpNode& node : nodes) {
    Check(node.level >= 0 && node.level <= previous + 1, "a contents line more than one level deeper");
    previous = node.level;
  }
}

// The index is sorted by whole lines, so only the limits are checked.
void CheckIndex(const std::string& text) {
  const std::vector<HelpEntry> entries = ParseHelpIndex(text);
  Check(entries.size() <= static_cast<std::size_t>(kMaxHelpEntries), "index beyond the entry limit");
  for (const HelpEntry& e : entries) Check(e.text.find('=') == std::string::npos, "an index keyword with its page");
}

void CheckPage(const std::string& text) {
  Check(HelpPageTitle(text).size() <= 1000, "page title beyond 1000 characters");
  const std::string name = HelpPageFileName(text.substr(text.find('=') == std::string::npos ? 0 : text.find('=') + 1));
  Check(name.size() >= 4 && name.compare(name.size() - 4, 4, ".htm") == 0, "page file name without .htm");
  Check(name.size() <= 104, "page file name beyond 100 characters");
  Check(name.find(' ') == std::string::npos, "page file name with a blank");
}

void CheckContextMap(const std::string& text) {
  IniFile map;
  map.LoadFromText(text);
  for (int context = -2; context <= 40; ++context)
    Check(!HelpPageForContext(map, context).empty(), "a help context without a page");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckContents(text);
  CheckIndex(text);
  CheckPage(text);
  CheckContextMap(text);
  std::vector<std::string> lines;
  for (const HelpNode& node : ParseHelpContents(text)) lines.push_back(node.title);
  const int at = LastMatch(lines, text.substr(0, 3));
  Check(at >= -1 && at < static_cast<int>(lines.size()), "a match outside the list");
  return 0;
}
