/*
 * Turns the help folder's plain-text contents and index into lists, searches the page files for a
 * text, and maps help context numbers to page names. The functions share no state. Contents and
 * index parsing both build page file names through HelpPageFileName, and each list they or the
 * search return stops at kMaxHelpEntries. Letter case is ignored by comparing Lower copies, which
 * keep the original's length, so a position found in one is valid in the other.
 */
#include "model/HelpFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "model/FilePaths.h"
#include "model/IniFile.h"

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsIndent(char c) { return c == '\t' || c == ' '; }

// Whether `text` holds `part` in any letter case: a user who types "zip"
// looks for "ZIP" as well.
bool ContainsAnyCase(const std::string& text, const std::string& part) {
  return Lower(text).find(Lower(part)) != std::string::npos;
}

}  // namespace

std::string HelpFolder(const std::string& appPath) { return JoinPath(appPath, "Help") + "/"; }

std::string HelpPageFileName(const std::string& afterEquals) {
  std::string name;
  // The 100-character limit applies before blanks are dropped, so blanks count toward it; an empty
  // text gives just ".htm".
  for (char c : afterEquals.substr(0, 100))
    if (c != ' ' && c != '\t') name += c;
  return name + ".htm";
}

std::vector<HelpNode> ParseHelpContents(const std::string& text) {
  std::vector<HelpNode> nodes;
  for (const std::string& line : SplitTextLines(text)) {
    std::size_t depth = 0;
    while (depth < line.size() && IsIndent(line[depth])) ++depth;
    // A line of only tabs and blanks is skipped here, before the limit check, so it never uses up
    // an entry.
    if (depth == line.size()) continue;
    if (nodes.size() >= static_cast<std::size_t>(kMaxHelpEntries)) break;
    HelpNode node;
    // A line cannot hang more than one level below the line before it.
    const int deepest = nodes.empty() ? 0 : nodes.back().level + 1;
    // For example, a line with three tabs after a level-0 line gets level 1, and a following line
    // with three tabs then gets level 2.
    node.level = std::min(static_cast<int>(depth), deepest);
    const std::string body = line.substr(depth);
    const std::size_t eq = body.find('=');
    if (eq == std::string::npos) {
      node.title = body;
    } else {
      node.title = body.substr(0, eq);
      node.page = HelpPageFileName(body.substr(eq + 1));
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}

std::vector<HelpEntry> ParseHelpIndex(const std::string& text) {
  std::vector<std::string> lines = SplitTextLines(text);
  // Sorting comes before lines without "=" are dropped; because the sort is stable, lines that
  // differ only in letter case keep their file order.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
  std::vector<HelpEntry> entries;
  for (const std::string& line : lines) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (entries.size() >= static_cast<std::size_t>(kMaxHelpEntries)) break;
    entries.push_back({line.substr(0, eq), HelpPageFileName(line.substr(eq + 1))});
  }
  return entries;
}

std::string HelpPageTitle(const std::string& page) {
  const std::string lower = Lower(page);
  const std::size_t open = lower.find("<title>");
  if (open == std::string::npos) return {};
  // 7 is the length of "<title>"; the closing tag is looked for only in the next 1000 characters,
  // and its offset in that window is the title's length in `page`.
  const std::size_t start = open + 7;
  const std::string window = lower.substr(start, 1000);
  const std::size_t close = window.find("</title>");
  if (close == std::string::npos) return {};
  return page.substr(start, close);
}

std::vector<HelpEntry> SearchHelpPages(const std::string& folder, const std::string& text) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overloads make a missing or unreadable folder end the loop with no pages
  // instead of throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (Lower(p.extension().string()) == ".htm" && it->is_regular_file(ec)) names.push_back(p.filename().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<HelpEntry> found;
  for (const std::string& name : names) {
    std::string page;
    // Unreadable files are skipped; an empty `text` is found in every page.
    if (!ReadWholeFile(JoinPath(folder, name), page) || !ContainsAnyCase(page, text)) continue;
    if (found.size() >= static_cast<std::size_t>(kMaxHelpEntries)) break;
    found.push_back({HelpPageTitle(page), name});
  }
  return found;
}

int LastMatch(const std::vector<std::string>& texts, const std::string& part) {
  if (part.empty()) return -1;
  // Walks from the end, so with texts {"Zip", "zip files"} and part "ZIP" the result is 1.
  for (int k = static_cast<int>(texts.size()) - 1; k >= 0; --k)
    if (ContainsAnyCase(texts[k], part)) return k;
  return -1;
}

std::string HelpPageForContext(const IniFile& contextMap, int context) {
  if (context == 0) context = 1;
  // An entry without a page would open no page at all.
  const std::string page = contextMap.ReadString("ID", std::to_string(context), "");
  return page.find_first_not_of(" \t") == std::string::npos ? kHelpDefaultPage : page;
}
