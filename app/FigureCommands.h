#pragma once
// The commands that read a figure without opening a window.
#include "app/CommandLine.h"

// Runs a Dump or Resave command and returns the process exit status: 0 done,
// 1 a file could not be read or written. Problems are reported as single
// lines on standard error.
int RunFigureCommand(const Command& command);
