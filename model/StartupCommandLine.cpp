#include "model/StartupCommandLine.h"

#include <algorithm>
#include <cctype>

#include "model/FilePaths.h"

namespace {

std::string TrimBlanks(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

StartupRequest ParseStartupArguments(const std::vector<std::string>& args) {
  StartupRequest r;
  if (args.empty()) return r;
  r.executed = true;
  if (args.size() == 1 && args[0] == "-ns") return r;

  std::string s = args[0];
  // The flag stuck to the front of the path ("-ns/home/u/a.qpf") goes; a
  // "-ns" inside a folder or file name is part of the path and stays.
  if (s.compare(0, 3, "-ns") == 0) s.erase(0, 3);
  for (std::size_t k = 1; k + 1 < args.size(); ++k) s += " " + args[k];
  if (args.back() == "print") {
    r.autoPrint = true;
  } else if (args.size() >= 2) {
    s += " " + args.back();
  }
  s = TrimBlanks(s);
  // "print" alone prints the last figure; a lone "print" as the only
  // argument was taken as the print request above and left s empty.
  if (s.empty() || s == "print") return r;

  r.path = s;
  const std::string ext = Lower(ExtensionOf(s));
  if (ext == ".qpf" || ext == ".fig") {
    r.kind = StartupFileKind::Figure;
  } else if (ext == ".fgs") {
    r.kind = StartupFileKind::SlideShow;
  } else if (ext == ".fgb") {
    r.kind = StartupFileKind::BackUp;
  } else {
    r.kind = StartupFileKind::DataFile;
  }
  return r;
}
