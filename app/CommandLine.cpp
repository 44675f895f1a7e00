/*
 * Sorts the program's words into a single Command. When the first word is an option, --fit takes
 * the remaining words as they stand, and the other options are checked against a table of operand
 * counts. Any other word list is an Open request: ParseStartupArguments decides the file kind and
 * whether the trailing "print" asks for printing. Option words found after the first position make
 * the whole line an error.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "model/FigureModel.h"
#include "model/StartupCommandLine.h"

namespace {

// Builds the Error command that carries the message. Every refusal in this file ends here.
Command Fail(std::string why) {
  Command c;
  c.kind = CommandKind::Error;
  c.error = std::move(why);
  return c;
}

// Builds a command of the given kind with its operands, leaving fileKind, print and error at their
// defaults.
Command Make(CommandKind kind, std::vector<std::string> operands = {}) {
  Command c;
  c.kind = kind;
  c.operands = std::move(operands);
  return c;
}

// "-ns" at the start of the first word is the window's own: the window
// starts as with a file (650 x 450, fitted to the figure) and drops it.
bool IsWindowFlag(const std::string& word) { return word.rfind("-ns", 0) == 0; }

// A bare "-" is not counted as an option, so it stays a file operand. Words starting with "-ns"
// also count as file words here.
bool IsOption(const std::string& word) { return word.size() > 1 && word[0] == '-' && !IsWindowFlag(word); }

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// StartupFileKind::DataFile, and any value the switch does not list, end at the return below as
// FileKind::Data.
FileKind KindOf(StartupFileKind kind) {
  switch (kind) {
    case StartupFileKind::None: return FileKind::None;
    case StartupFileKind::Figure: return FileKind::Figure;
    case StartupFileKind::SlideShow: return FileKind::SlideShow;
    case StartupFileKind::BackUp: return FileKind::BackUp;
    case StartupFileKind::DataFile: break;
  }
  return FileKind::Data;
}

// Options that take a fixed number of operands: --help, --version, --dump, --resave, --export.
Command FixedOption(const std::string& option, std::vector<std::string> operands) {
  // Each rule pairs an option name with its command, the exact number of operands it needs, and
  // the text used when that number is wrong.
  struct Rule {
    const char* name;
    CommandKind kind;
    std::size_t count;
    const char* wants;
  };
  static const Rule rules[] = {
      {"--help", CommandKind::Help, 0, "takes no operands"},
      {"--version", CommandKind::Version, 0, "takes no operands"},
      {"--dump", CommandKind::Dump, 1, "takes one figure file"},
      {"--resave", CommandKind::Resave, 2, "takes an input and an output figure file"},
      {"--export", CommandKind::Export, 2, "takes an output file (.png, .pdf or .svg) and a figure file"},
  };
  for (const Rule& r : rules) {
    if (option != r.name) continue;
    // For example, "--dump a b" fails with "--dump takes one figure file". The operand count must
    // match exactly; it is not a minimum.
    if (operands.size() != r.count) return Fail(option + " " + r.wants);
    return Make(r.kind, std::move(operands));
  }
  // An option that is not in the table ends here, and so does "--fit" when it is reached this way.
  return Fail("unknown option " + Quoted(option));
}

}  // namespace

// The extension test is done by FileKindByExtension; this only converts its answer to FileKind.
FileKind FileKindOf(const std::string& path) { return KindOf(FileKindByExtension(path)); }

Command ParseCommandLine(const std::vector<std::string>& args) {
  // Only the first word can select an option command. An option anywhere else is caught by the
  // loop further down.
  if (!args.empty() && IsOption(args[0])) {
    const std::string& option = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // The fit command reads its own options.
    if (option == "--fit") return Make(CommandKind::Fit, std::move(rest));
    return FixedOption(option, std::move(rest));
  }

  // FILE [print], read as the window reads them: "print" alone prints the
  // figure the window would show anyway, and a path with blanks that the
  // shell split into several words is one file.
  Command c = Make(CommandKind::Open, args);
  // With no words at all this is still an Open command with no operands. Its file kind is taken
  // from the startup parser.
  const StartupRequest startup = ParseStartupArguments(args);
  c.print = startup.autoPrint;
  // "print" is taken to be the last word, so it is removed before the remaining words are checked
  // and used as the file path.
  if (c.print) c.operands.pop_back();
  // For example, ["a.qpf", "--dump"] fails with "options come first: '--dump'". A "-ns" word is
  // accepted only as the very first word.
  for (std::size_t k = 0; k < c.operands.size(); ++k)
    if (IsOption(c.operands[k]) || (k > 0 && IsWindowFlag(c.operands[k])))
      return Fail("options come first: " + Quoted(c.operands[k]));
  c.fileKind = KindOf(startup.kind);
  return c;
}

std::string VersionText() {
  char number[16];
  // Version is written with exactly two decimals and a point that does not depend on the locale,
  // so 3.1 appears as "3.10".
  const auto end = std::to_chars(number, number + sizeof number, Version, std::chars_format::fixed, 2).ptr;
  return "Quillplot " + std::string(number, end);
}

std::string UsageText() {
  return "Usage: quillplot [FILE] [print]\n"
         "       quillplot --dump FIGURE.qpf\n"
         "       quillplot --resave IN.qpf OUT.qpf\n"
         "       quillplot --export OUT.png|OUT.pdf|OUT.svg FIGURE.qpf\n"
         "       quillplot --fit FORMULA DATAFILE [--columns X,Y] [--start a=1,b=0.5] [--fix c]\n"
         "                 [--from X] [--to X] [--iterations N] [--linear K]\n"
         "       quillplot --help | --version\n"
         "\n"
         "Draws two-dimensional scientific graphs from plain-text data files.\n"
         "\n"
         "  FILE [print]         open the window on FILE: a figure (.qpf or .fig), a\n"
         "                       slide-show program (.fgs, shown full screen), a back-up\n"
         "                       package (.fgb, unpacked into a folder you choose, then\n"
         "                       its figure opens) or a data file (added to the default\n"
         "                       figure); with no file, the last figure. 'print' prints\n"
         "                       the figure on the default printer and ends\n"
         "  --dump FIGURE.qpf    the figure and its data as one JSON object\n"
         "  --resave IN OUT      read a figure and write it again as OUT, in the current\n"
         "                       format, with its paths relative to the folder of OUT\n"
         "  --export OUT FIGURE  draw a figure into a PNG image (at 200 % zoom or more), or\n"
         "                       a PDF or SVG page at the printer scale, without a window\n"
         "  --fit FORMULA FILE   fit a formula to the columns of a data file and print the\n"
         "                       result as JSON (parameters start at 1 unless --start\n"
         "                       gives them; 'quillplot --fit --help' says more)\n"
         "  --help               show this text\n"
         "  --version            show the program version\n"
         "\n"
         "Exit status: 0 done, 1 a file could not be read or written, 2 bad arguments.\n";
}
