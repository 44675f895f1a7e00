#pragma once
// quillplot --export OUT FIGURE: draws a figure into a PNG, PDF or SVG file
// without a window and without needing a display.
#include <string>

// Returns the exit status: 0 written, 1 the figure could not be read or the
// output not written (one line on standard error), 2 an output type that
// cannot be made. argc and argv are the program's own, for the toolkit.
int RunExportCommand(int& argc, char** argv, const std::string& outPath, const std::string& figurePath);
