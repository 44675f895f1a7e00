#pragma once
// The list of recently used figure files, RecentFile[1..15] of the model,
// newest first, empty texts for empty places. The "&Recent Files" submenu
// and the slide-show pop-up items show it.
#include <array>
#include <string>

class MessageTable;
class IniFile;

using RecentFileList = std::array<std::string, 16>;  // 1..15
inline constexpr int kRecentFileCount = 15;
inline constexpr int kSampleFigureCount = 11;

// The eleven sample figures: AppPath + "Samples/" + Msg[29..39] + ".qpf"
// in places 1..11, empty texts in 12..15 (a first run's list).
RecentFileList SampleRecentFiles(const std::string& appPath, const MessageTable& msg);
// Reads "RecentFile1".."RecentFile15" of "Options" with `list`'s entries as
// defaults, keeps those whose file exists, in order, at the top; the places
// after the last kept one keep what `list` held (the samples top it up).
void ReadRecentFiles(const IniFile& ini, RecentFileList& list);
// SortRecentFile: puts `fileName` at the top; any entry with the same bare
// file name (letter case counts) goes, the 16th falls off.
void SortRecentFile(RecentFileList& list, const std::string& fileName);
// The menu caption of item k: "&1  Spline" for 1..9, "   Spline"
// (three blanks) for 10..15; the bare file name without its extension,
// with each "&" of it doubled so that the menu shows it.
std::string RecentFileCaption(int k, const std::string& path);
// Item k is shown when its entry is not empty (the pop-up items only in
// slide-show mode).
bool RecentFileVisible(const RecentFileList& list, int k, bool popupItem, bool slideShow);
