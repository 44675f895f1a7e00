#pragma once
// The figure property file: every setting of a figure and the paths of its
// data files, read line by line (by counting lines, never by section names)
// and upgraded from every older version on the way.
#include <stdexcept>
#include <string>

struct FigureModel;
class UserQuestions;
class MessageTable;

inline constexpr const char* kFigureFileHeader = "Figure property file for Quillplot ver.2.90";

// A line of the file that could not be read; `line` counts from 1, as a
// text editor does (the header is line 1).
class FigureFileError : public std::runtime_error {
 public:
  FigureFileError(int line, const std::string& detail);
  int line;
  std::string detail;
};

// "An error was found at " + line + "th line in the figure property file."
std::string FigureErrorMessage(int line);

// Reads figure text into the model: SetInitialParameters, then every line.
// Paths resolve against `figDir` (folder of the figure file, no trailing "/").
// Throws FigureFileError; what was read before the error stays in the model.
// `fontNameA` is the face standing in for "Arial" in the mark-up renderer.
void ReadFigureText(FigureModel& m, const std::string& text, const std::string& figDir,
                    const std::string& fontNameA = "Arial");
// Writes the model as figure text (the model is not changed); paths are made
// relative to `figDir`.
std::string WriteFigureText(const FigureModel& m, const std::string& figDir);

// Reads figure NF from FigFileName[NF] (or VirtualFigFile[NF]), then shares the
// limits of unused axes, reads the data series, the background picture and
// compacts the legends. On an error shows FigureErrorMessage, resets
// FigFileName[0] to the default figure and returns false.
bool LoadFigFile(FigureModel& m, int NF, bool loadFromVirtualFile, UserQuestions& ui, const MessageTable& msg);
// Writes the current figure (after offering to write back trimmed series) to
// FigFileName[NumFigure] atomically, or into VirtualFigFile[NumFigure].
// False with a reason in `error` when the file cannot be written.
bool SaveFigFile(FigureModel& m, bool saveToVirtualFile, UserQuestions& ui, const MessageTable& msg,
                 std::string* error = nullptr);
// Loads BackgroundImage into BMP (PNG) or JPG (".jpg"); sets BIwidth, BIheight.
void LoadBackgroundImage(FigureModel& m);
// The part of the axis-menu update that changes the model: an unused axis
// takes the range, divisions and scale of its used partner.
void ShareAxisLimits(FigureModel& m);
// Compacts legend slots 6..20 and sets NumLegend (at least 5).
void CompactLegends(FigureModel& m);
