// The window of the program, built as a module of its own: the widget and
// printing libraries it needs are loaded only by a run that opens a window,
// so that the headless commands (an export, a fit) start without them.
#include <clocale>

#include "model/TextFields.h"
#include "ui/RunWindow.h"

extern "C" __attribute__((visibility("default"))) int QuillplotRunWindow(int* argc, char** argv) {
  // The module holds its own copy of the settings the program reads at
  // start: the decimal separator of the user's locale.
  std::setlocale(LC_ALL, "");
  ReadDecimalSeparatorFromLocale();
  return RunWindow(*argc, argv);
}
