#pragma once
// The rules of the data series dialogs that need no window: column codes
// and their names, what choosing a column does to the other choices, the
// styles a new series starts with, the colours of the chosen columns and
// the colours that follow each other.
#include <cstdint>
#include <string>

struct FigureModel;

// Column codes: 0 = not used, 1..78 = "A".."BZ", 79 = the row number ("12..").
inline constexpr int kLastLetterColumn = 78;
inline constexpr int kRowNumberColumn = 79;

// "" for 0, "A".."Z", "AA".."AZ", "BA".."BZ", "12.." for 79.
std::string ColumnName(int code);
// The code of a column name (any letter case); -1 for a name that is none.
int ColumnCode(const std::string& name);

// The x and y columns of a series; a series uses one x axis and one y axis.
struct AxisColumns {
  int Xb = 0, Xt = 0, Yl = 0, Yr = 0;
  int X() const { return Xt != 0 ? Xt : Xb; }
  int Y() const { return Yr != 0 ? Yr : Yl; }
};
// Chooses `code` for axis 1..4 (Xb, Xt, Yl, Yr): a column on one x (y) axis
// clears the other x (y) axis, and an x column equal to the y column moves
// the y column to the next one (to A when the x column is B), and the reverse.
void ChooseAxisColumn(AxisColumns& c, int axis, int code);
// The column that gives way to `taken`: the next one, A after B, A after the last.
int ColumnAfter(int taken);

// A low or high error-bar column: the other end, when empty, takes the same
// column, so bars are symmetric until both ends are chosen.
void ChooseErrorColumn(int& low, int& high, bool isLow, int code);

// Lines of a data file up to which a new series shows marks without a line;
// longer files give a line without marks.
inline constexpr int kMarksOnlyLines = 11;
// The line style item a series shows: its own style (0..5), or for a new
// series from a short file none.
int ShownLineStyle(int stored, bool newSeries, int fileLines);
// The mark style item (0..5) and 3-D check a series shows; a new series
// from a long file shows none.
struct ShownMark {
  int item = 0;
  bool threeD = false;
};
ShownMark ShownMarkStyle(int stored, bool newSeries, int fileLines);
int StoredMarkStyle(int item, bool threeD);

// Background colours (0x00BBGGRR) of a chosen column's combo box and
// preview cells; white when nothing is chosen.
inline constexpr std::int32_t kWhite = 0xFFFFFF;
inline constexpr std::int32_t kXColumnColor = 0xB0FFB0;
inline constexpr std::int32_t kYColumnColor = 0xFFFFAA;
inline constexpr std::int32_t kXErrorColor = 0xB0CAFF;
inline constexpr std::int32_t kYErrorColor = 0xFFCEF7;
inline constexpr std::int32_t kLabelColor = 0xEAEAEA;
inline constexpr std::int32_t kZColumnColor = 0x00FFFF;

// Every column a dialog has chosen (0 = none).
struct ColumnChoices {
  AxisColumns axes;
  int Z = 0;
  int Xerlow = 0, Xerhigh = 0, Yerlow = 0, Yerhigh = 0;
  int DLcol = 0;
};
// The colour of the preview cells of `column` (1..78): the x and y columns
// first, then z, the error bars and the labels.
std::int32_t ColumnColor(const ColumnChoices& c, int column);

// A colour chosen for the line (or the mark, or the contour gradation) of
// series i: the other colour follows while it is still the series' default.
void ChooseLineColor(FigureModel& m, int i, std::int32_t color);
void ChooseMarkColor(FigureModel& m, int i, std::int32_t color);
// A white mark has no 3-D look.
inline bool ThreeDAllowed(std::int32_t markColor) { return markColor != kWhite; }

// A converter formula is taken only when it names its variable (any case).
bool NamesVariable(const std::string& formula, char variable);
// A converter typed into a series dialog that cannot be taken: it does not
// name its variable and is either switched on or typed anew (not blank and
// not the stored one). A blank or unchanged formula that is switched off
// keeps the stored one without a word.
bool ConverterRefused(const std::string& typed, char variable, const std::string& stored, bool on);
// Said when a converter is refused: %1 the variable, %2 the formula.
inline constexpr const char* kConverterVariableMessage = "The converter for %1 must contain %1; '%2' does not.";

// The read end of a text: the integer it holds, or 0 (to the end of the file).
int ReadEndOf(const std::string& text);
