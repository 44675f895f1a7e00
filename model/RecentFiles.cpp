/*
 * Builds, reads and reorders the fixed list of recent figure paths in places 1..15, and makes the
 * menu captions for it.
 */
#include "model/RecentFiles.h"

#include "model/FilePaths.h"
#include "model/IniFile.h"
#include "model/MessageTable.h"

RecentFileList SampleRecentFiles(const std::string& appPath, const MessageTable& msg) {
  RecentFileList list;
  for (int k = 1; k <= kSampleFigureCount; ++k) list[k] = appPath + "Samples/" + msg[28 + k] + ".qpf";
  return list;
}

void ReadRecentFiles(const IniFile& ini, RecentFileList& list) {
  int kept = 0;
  for (int k = 1; k <= kRecentFileCount; ++k) {
    const std::string value = ini.ReadString("Options", "RecentFile" + std::to_string(k), list[k]);
    // Kept entries close up toward place 1: if only RecentFile2 and RecentFile5 exist, they land
    // in places 1 and 2, and places 3..15 keep their earlier values.
    if (!value.empty() && FileExists(value)) list[++kept] = value;
  }
}

void SortRecentFile(RecentFileList& list, const std::string& fileName) {
  std::array<std::string, 17> w;  // w[1] is the new name's place
  int j = 1;
  const std::string name = FileNameOf(fileName);
  for (int k = 1; k <= kRecentFileCount; ++k) {
    // Matching is by bare file name, so /a/fig.qpf replaces /b/fig.qpf. From [a, b, c], sorting b
    // gives [b, a, c], and a 15th survivor in w[16] is never copied back.
    if (FileNameOf(list[k]) != name) w[++j] = list[k];
  }
  for (int k = 2; k <= kRecentFileCount; ++k) list[k] = w[k];
  list[1] = fileName;
}

std::string RecentFileCaption(int k, const std::string& path) {
  // An ampersand of the name is shown as it is, not taken for the item's key.
  std::string name;
  for (char c : WithoutExtension(FileNameOf(path))) {
    name += c;
    if (c == '&') name += '&';
  }
  if (k >= 1 && k <= 9) return "&" + std::to_string(k) + "  " + name;
  return "   " + name;
}

bool RecentFileVisible(const RecentFileList& list, int k, bool popupItem, bool slideShow) {
  if (k < 1 || k > kRecentFileCount || list[k].empty()) return false;
  return !popupItem || slideShow;
}
