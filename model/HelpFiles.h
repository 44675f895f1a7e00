#pragma once
// The help folder: the table of contents ("Contents.txt"), the keyword
// index ("Index.txt"), the map from help context numbers to pages
// ("HelpContextID.txt", an INI file with section "ID") and the pages
// ("*.htm"). Reading and searching them needs no window.
#include <string>
#include <vector>

class IniFile;

inline constexpr const char* kHelpContentsFile = "Contents.txt";
inline constexpr const char* kHelpIndexFile = "Index.txt";
inline constexpr const char* kHelpContextFile = "HelpContextID.txt";
inline constexpr const char* kHelpDefaultPage = "introduction";
// A tree, index or search result holds at most this many entries.
inline constexpr int kMaxHelpEntries = 301;

// One line of the contents: its depth (0 at the top), the text shown and
// the page file ("" for a heading without a page).
struct HelpNode {
  int level = 0;
  std::string title;
  std::string page;
  bool operator==(const HelpNode&) const = default;
};

// One keyword of the index or one page found by a search.
struct HelpEntry {
  std::string text;
  std::string page;
  bool operator==(const HelpEntry&) const = default;
};

// The help folder of the program folder `appPath`, ending in "/".
std::string HelpFolder(const std::string& appPath);
// The page file named by the text after "=": at most 100 characters,
// every blank removed, ".htm" added ('plot types' gives 'plottypes.htm').
std::string HelpPageFileName(const std::string& afterEquals);
// The contents tree in order. Each leading tab or blank puts a line one
// level deeper (never more than one below the line before it); blank lines
// are skipped; a line with "=" is a topic.
std::vector<HelpNode> ParseHelpContents(const std::string& text);
// The index sorted without regard to letter case; lines without "=" are left out.
std::vector<HelpEntry> ParseHelpIndex(const std::string& text);
// The text between the first "<title>" and the "</title>" after it (both
// in any letter case, at most 1000 characters); "" without them.
std::string HelpPageTitle(const std::string& page);
// The pages of `folder` whose text (mark-up included) contains `text` in
// any letter case, as their titles, in the order of their file names.
std::vector<HelpEntry> SearchHelpPages(const std::string& folder, const std::string& text);
// The position of the last of `texts` containing `part` in any letter
// case; -1 when none does or `part` is empty.
int LastMatch(const std::vector<std::string>& texts, const std::string& part);
// The page (without ".htm") for help context `context` (0 counts as 1);
// "introduction" when the map has no such number or no page for it.
std::string HelpPageForContext(const IniFile& contextMap, int context);
