/*
 * Gives the commands that run without a window their shared helpers. Report prints one line to
 * standard error, and Quoted and AbsolutePath shape the paths it shows. HeadlessRun prepares a
 * model with its folders and interface language. LoadFigure checks that the path is an existing
 * regular file, then hands it to LoadFigFile as figure 0. It uses the question log to tell whether
 * the reader already reported its failure.
 */
#include "app/HeadlessFigure.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "maths/InterfaceLanguage.h"
#include "model/DataFileCache.h"
#include "model/FigureFile.h"
#include "model/Platform.h"

namespace fs = std::filesystem;

void Report(std::string line) {
  // Line breaks become spaces so a report never spans lines; "bad\nfile" prints as "bad file".
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "quillplot: " << line << '\n';
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  if (ec) return path;
  return p.lexically_normal().string();
}

HeadlessRun::HeadlessRun() : model(std::make_unique<FigureModel>()), ui(true) {
  // Each data file is read once and never again: a cached copy of its
  // points would only double the memory they take.
  DataFileCache::Shared().SetCapacity(0);
  model->AppPath = FindAppPath();
  model->MyDocDir = DocumentsFolder();
  LoadInterfaceLanguage(LanguageFilePath(model->AppPath), msg);
}

bool LoadFigure(HeadlessRun& s, const std::string& path) {
  const std::string absolute = AbsolutePath(path);
  std::error_code ec;
  const fs::file_status status = fs::status(absolute, ec);
  // A failed status call leaves the status as not found, so an unreadable path is reported as
  // missing.
  if (!fs::exists(status)) {
    Report("cannot open the figure file " + Quoted(path) + ": no such file");
    return false;
  }
  if (!fs::is_regular_file(status)) {
    Report("cannot open the figure file " + Quoted(path) + ": not a file");
    return false;
  }
  FigureModel& m = *s.model;
  m.NumFigure = 0;
  m.FigFileName[0] = absolute;
  // If the reader fails without logging a question, it gave no message of its own, so ours is
  // printed instead.
  const std::size_t questionsBefore = s.ui.Log().size();
  if (LoadFigFile(m, 0, false, s.ui, s.msg)) return true;
  if (s.ui.Log().size() == questionsBefore) Report("cannot read the figure file " + Quoted(path));
  return false;
}
