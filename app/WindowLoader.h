#pragma once
// Starting the window, which lives in a module loaded on demand.

// Loads the window module from beside the executable (the build tree) or
// from the installed library folder and runs the window until it closes;
// returns its exit status, or 1 with a line on standard error when the
// module cannot be loaded.
int RunWindowModule(int& argc, char** argv);
