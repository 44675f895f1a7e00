#include "ui/RunWindow.h"

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "model/StartupCommandLine.h"
#include "ui/MainWindow.h"
#include "ui/ToolIcons.h"

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

int RunWindow(int& argc, char** argv) {
  // Without any display the toolkit would abort with a page of advice; one
  // line says what to do instead.
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
    std::cerr << "quillplot: no display to open the window on (--export and --dump work without one)\n";
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillplot"));
  QApplication::setDesktopFileName(QStringLiteral("quillplot"));
  // Every window of the program, the boxes too, shows the program icon.
  QApplication::setWindowIcon(ProgramIcon());

  // The toolkit has taken its own options out of argv by now.
  std::vector<std::string> args;
  for (int k = 1; k < argc; ++k) args.emplace_back(argv[k]);
  const StartupRequest startup = ParseStartupArguments(args);

  TMain Main(startup);
  Main.show();
  const int status = app.exec();
  return status != 0 ? status : Main.ExitCode();
}
