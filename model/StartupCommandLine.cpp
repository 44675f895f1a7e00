#include "model/StartupCommandLine.h"

#include "maths/FormulaText.h"
#include "model/FilePaths.h"

namespace {

std::string TrimBlanks(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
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
  r.kind = FileKindByExtension(s);
  return r;
}

StartupFileKind FileKindByExtension(const std::string& path) {
  const std::string ext = ExtensionOf(path);
  if (EqualNoCase(ext, ".qpf") || EqualNoCase(ext, ".fig")) return StartupFileKind::Figure;
  if (EqualNoCase(ext, ".fgs")) return StartupFileKind::SlideShow;
  if (EqualNoCase(ext, ".fgb")) return StartupFileKind::BackUp;
  return StartupFileKind::DataFile;
}
