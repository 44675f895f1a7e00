#pragma once
// The file a start-up command line names. The shell splits a path that holds
// blanks into several arguments when it is not quoted; they are joined back
// into one path. A last argument "print" prints the figure and ends; the
// single argument "-ns" counts as none, and a "-ns" stuck to the front of
// the first argument is dropped.
#include <string>
#include <vector>

enum class StartupFileKind {
  None,       // no file: the last figure ("LastFile") opens
  Figure,     // ".qpf" or ".fig"
  SlideShow,  // ".fgs"
  BackUp,     // ".fgb"
  DataFile,   // anything else: the default figure opens and the file is added as a series
};

struct StartupRequest {
  // There was at least one argument: the window starts 650 x 450 and fits
  // itself to the figure at the first drawing (Executed).
  bool executed = false;
  bool autoPrint = false;  // last argument "print": print, then end
  StartupFileKind kind = StartupFileKind::None;
  std::string path;  // the joined path, blanks trimmed
};

// The kind of a file by its extension, in any letter case (never None).
StartupFileKind FileKindByExtension(const std::string& path);

// `args` without the program name (argv[1..]). The window's own options
// (those starting "--", and Qt's "-platform" and the like) are removed by the caller.
StartupRequest ParseStartupArguments(const std::vector<std::string>& args);
