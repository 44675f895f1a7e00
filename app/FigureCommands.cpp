/*
 * Runs the --dump and --resave commands on a figure loaded without a window through HeadlessRun
 * and LoadFigure. Dump prints the loaded model as JSON on standard output. Resave first refuses to
 * write over the default figure, then loads the input, points the model's file name at the output
 * and saves it. RunFigureCommand dispatches on the command kind.
 */
#include "app/FigureCommands.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/HeadlessFigure.h"
#include "model/FigureFile.h"
#include "model/FigureJson.h"

namespace fs = std::filesystem;

namespace {

int PrintJson(const FigureModel& m) {
  WriteFigureJson(m, std::cout);
  std::cout << '\n';
  std::cout.flush();
  // Flushing before the check makes a failed write, such as a closed pipe, show in the stream
  // state. That failure gives exit 1 instead of 0.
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
  // AppPath and the file name are joined without adding a separator. With an error_code, a path
  // that does not exist yet gives false instead of throwing.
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
  // Saving writes to FigFileName[0], so the output path has to be set only after loading has
  // filled in the input's name.
  m.FigFileName[0] = AbsolutePath(out);
  std::string error;
  // Comparing the size of the question log before and after saving shows whether the writer
  // already told the user something, so the failure is not reported twice.
  const std::size_t questionsBefore = s.ui.Log().size();
  if (SaveFigFile(m, false, s.ui, s.msg, &error)) return 0;
  // The writer may have said why already; one line is enough.
  if (s.ui.Log().size() == questionsBefore)
    Report("cannot write the figure file " + Quoted(out) + (error.empty() ? "" : ": " + error));
  return 1;
}

}  // namespace

int RunFigureCommand(const Command& command) {
  switch (command.kind) {
    // at() would throw on missing operands. ParseCommandLine only builds Dump and Resave commands
    // with their exact operand counts.
    case CommandKind::Dump: return Dump(command.operands.at(0));
    case CommandKind::Resave: return Resave(command.operands.at(0), command.operands.at(1));
    default: return 2;
  }
}
