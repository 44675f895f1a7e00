// quillplot: draws two-dimensional scientific graphs from plain-text data files.
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExportCommand.h"
#include "app/FigureCommands.h"
#include "app/FitCommand.h"
#include "app/WindowLoader.h"
#include "model/TextFields.h"

int main(int argc, char** argv) {
  // Figure files are written with the decimal separator of the user's locale.
  std::setlocale(LC_ALL, "");
  // Must follow setlocale: before that call the process still uses the C locale.
  ReadDecimalSeparatorFromLocale();

  // The operands skip argv[0], the program's own name.
  const Command command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.kind) {
    case CommandKind::Help:
      std::cout << UsageText();
      // Exits 1 when standard output could not be written, such as a closed pipe.
      return std::cout.flush() ? 0 : 1;
    case CommandKind::Version:
      std::cout << VersionText() << '\n';
      return std::cout.flush() ? 0 : 1;
    case CommandKind::Export:
      // The parser's Export operands are taken as output then figure; at throws if fewer than two
      // were given.
      return RunExportCommand(argc, argv, command.operands.at(0), command.operands.at(1));
    case CommandKind::Fit:
      return RunFitCommand(command.operands);
    case CommandKind::Open:
      // Only this branch loads the window module, so every other command starts without it.
      return RunWindowModule(argc, argv);
    case CommandKind::Error:
      std::cerr << "quillplot: " << command.error << " (see 'quillplot --help')\n";
      // Status 2 marks a bad command line, apart from the 1 of a failed run.
      return 2;
    default:
      return RunFigureCommand(command);
  }
}
