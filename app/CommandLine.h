#pragma once
// The words given to the program, sorted into one command before anything runs.
#include <string>
#include <vector>

enum class CommandKind {
  Help,     // --help: the usage text
  Version,  // --version
  Dump,     // --dump FIGURE: the figure model as JSON
  Resave,   // --resave IN OUT: read a figure and write it again
  Export,   // --export OUT FIGURE: draw a figure into a PNG, PDF or SVG file
  Fit,      // --fit ...: handed on word for word
  Open,     // [FILE] [print]: a file as the window would open it
  Error,    // words that make no command; `error` says why
};

// What a file named without an option is, by its extension.
enum class FileKind { None, Figure, SlideShow, BackUp, Data };

struct Command {
  CommandKind kind = CommandKind::Error;
  std::vector<std::string> operands;  // file paths, or the words after --fit
  FileKind fileKind = FileKind::None;  // Open: the kind of the file the words name
  bool print = false;                  // Open: the last word was "print"
  std::string error;                   // Error: one line, without the program name
};

// `args` are the words after the program name.
Command ParseCommandLine(const std::vector<std::string>& args);

// ".qpf" and ".fig" (any letter case) are figures, ".fgs" slide shows,
// ".fgb" back-up packages; anything else is a data file.
FileKind FileKindOf(const std::string& path);

// The text printed by --help.
std::string UsageText();
// "Quillplot 3.12".
std::string VersionText();
