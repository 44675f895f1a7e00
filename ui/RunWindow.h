#pragma once
// Starting the program with its window: `quillplot [FILE] [print]`.

// Runs the window until it closes; returns the exit status. Without a
// display to show the window on, says so in one line and returns 1.
int RunWindow(int& argc, char** argv);
