#include "app/ExportCommand.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <cstdlib>
#include <iostream>

#include "app/HeadlessFigure.h"
#include "render/FigureExport.h"

namespace {

// The toolkit's notes about its headless set-up are not the user's concern:
// a failed export says one line of its own. Serious toolkit errors still show.
void ToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "quillplot: " << text.toStdString() << '\n';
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

  HeadlessRun s;
  if (!LoadFigure(s, figurePath)) return 1;
  std::string error;
  if (!ExportFigure(*s.model, outPath, s.ui, s.msg, error)) {
    Report(error);
    return 1;
  }
  return 0;
}
