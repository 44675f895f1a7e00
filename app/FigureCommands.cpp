#include "app/FigureCommands.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "model/FigureFile.h"
#include "model/FigureJson.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/Platform.h"
#include "model/UserQuestions.h"

namespace fs = std::filesystem;

namespace {

// One line on standard error, whatever characters a path holds.
void Report(std::string line) {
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

// One headless run: the model, the message table of the interface language,
// and questions answered Cancel or No with one line on standard error each.
struct HeadlessRun {
  HeadlessRun() : model(std::make_unique<FigureModel>()), ui(true) {
    model->AppPath = FindAppPath();
    model->MyDocDir = DocumentsFolder();
    msg.SetLanguage(LanguageFilePath(model->AppPath));
  }

  std::unique_ptr<FigureModel> model;  // large: kept off the stack
  MessageTable msg;
  ScriptedQuestions ui;
};

// Reads figure 0 from `path`. Every failure leaves one line on standard
// error: the reader's own message when it gave one, else ours.
bool LoadFigure(HeadlessRun& s, const std::string& path) {
  const std::string absolute = AbsolutePath(path);
  std::error_code ec;
  const fs::file_status status = fs::status(absolute, ec);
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
  const std::size_t questionsBefore = s.ui.Log().size();
  if (LoadFigFile(m, 0, false, s.ui, s.msg)) return true;
  if (s.ui.Log().size() == questionsBefore) Report("cannot read the figure file " + Quoted(path));
  return false;
}

int PrintJson(const FigureModel& m) {
  WriteFigureJson(m, std::cout);
  std::cout << '\n';
  std::cout.flush();
  if (!std::cout) {
    Report("cannot write the output");
    return 1;
  }
  return 0;
}

int Dump(const std::string& figure) {
  HeadlessRun s;
  if (!LoadFigure(s, figure)) return 1;
  return PrintJson(*s.model);
}

bool IsDefaultFigure(const std::string& appPath, const std::string& path) {
  std::error_code ec;
  return fs::equivalent(appPath + "Default.qpf", path, ec);
}

int Resave(const std::string& in, const std::string& out) {
  HeadlessRun s;
  FigureModel& m = *s.model;
  // The default figure is the template of every new figure.
  if (IsDefaultFigure(m.AppPath, out)) {
    Report("the default figure " + Quoted(out) + " is never overwritten");
    return 1;
  }
  if (!LoadFigure(s, in)) return 1;
  m.FigFileName[0] = AbsolutePath(out);
  std::string error;
  const std::size_t questionsBefore = s.ui.Log().size();
  if (SaveFigFile(m, false, s.ui, s.msg, &error)) return 0;
  // The writer may have said why already; one line is enough.
  if (s.ui.Log().size() == questionsBefore)
    Report("cannot write the figure file " + Quoted(out) + (error.empty() ? "" : ": " + error));
  return 1;
}

int Open(const Command& c) {
  if (c.fileKind == FileKind::None) {
    HeadlessRun s;
    if (!LoadFigure(s, s.model->AppPath + "Default.qpf")) return 1;
    return PrintJson(*s.model);
  }
  if (c.fileKind != FileKind::Figure) {
    Report(Quoted(c.operands[0]) + ": only figure files (.qpf, .fig) are opened from the command line");
    return 2;
  }
  return Dump(c.operands[0]);
}

}  // namespace

int RunFigureCommand(const Command& command) {
  switch (command.kind) {
    case CommandKind::Dump: return Dump(command.operands.at(0));
    case CommandKind::Resave: return Resave(command.operands.at(0), command.operands.at(1));
    case CommandKind::Open: return Open(command);
    default: return 2;
  }
}
