#include "app/ExportCommand.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/Platform.h"
#include "model/UserQuestions.h"
#include "render/FigureExport.h"

namespace fs = std::filesystem;

namespace {

void Report(std::string line) {
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::cerr << "quillplot: " << line << '\n';
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The toolkit's notes about its headless set-up are not the user's concern:
// a failed export says one line of its own. Serious toolkit errors still show.
void ToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "quillplot: " << text.toStdString() << '\n';
}

// Reads the figure and its data as the window would, every question
// answered Cancel or No and echoed; false after one line on standard error.
bool ReadFigure(FigureModel& m, ScriptedQuestions& ui, const MessageTable& msg, const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec).lexically_normal();
  if (ec || !fs::is_regular_file(absolute, ec)) {
    Report("cannot open the figure file " + Quoted(path) + ": no such file");
    return false;
  }
  m.NumFigure = 0;
  m.FigFileName[0] = absolute.string();
  const std::size_t questionsBefore = ui.Log().size();
  if (LoadFigFile(m, 0, false, ui, msg)) return true;
  // The reader's own message, already on standard error, says why.
  if (ui.Log().size() == questionsBefore) Report("cannot read the figure file " + Quoted(path));
  return false;
}

}  // namespace

int RunExportCommand(int& argc, char** argv, const std::string& outPath, const std::string& figurePath) {
  if (ExportFormatOf(outPath) == ExportFormat::Unknown) {
    Report("the output file " + Quoted(outPath) + " must end in .png, .pdf or .svg");
    return 2;
  }
  // Drawing text needs the toolkit's font database, not a display.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || *platform == '\0') setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(ToolkitMessage);
  QGuiApplication app(argc, argv);

  auto model = std::make_unique<FigureModel>();  // large: kept off the stack
  FigureModel& m = *model;
  m.AppPath = FindAppPath();
  m.MyDocDir = DocumentsFolder();
  MessageTable msg;
  msg.SetLanguage(LanguageFilePath(m.AppPath));
  ScriptedQuestions ui(true);

  if (!ReadFigure(m, ui, msg, figurePath)) return 1;
  std::string error;
  if (!ExportFigure(m, outPath, ui, msg, error)) {
    Report(error);
    return 1;
  }
  return 0;
}
