#pragma once
// Reading a value off a series: y at a given x, or x at a given y, with the
// result optionally written onto the figure as a legend and two arrows.
#include <optional>
#include <string>

struct FigureModel;
class UserQuestions;
class MessageTable;

enum class LookupKind {
  YAtX,  // "Get &y-value at a given x"
  XAtY,  // "Get &x-value at a given y"
};

// Interpolates series s between the first two neighbouring points whose keys
// (x for YAtX, y for XAtY) enclose `v`, logarithmically when the result's axis
// is logarithmic. Nothing when no such pair exists.
std::optional<double> LookUpValue(const FigureModel& m, int s, LookupKind kind, double v);

// What the command says, in English unless the language file has its own
// texts; "%1" stands for the value typed.
struct LookupTexts {
  std::string question = "   Do you want the legend and arrow?";  // after "y = 1"
  std::string questionTitle = "You can select the number with mouse and can copy it.";
  std::string outOfRange = "The value %1 is out of range.";
  std::string tooFewPoints = "The data series has fewer than two points: no value can be read off it.";
  std::string legendsFull = "The result cannot be added to the figure: all 15 legends are in use.";
};

// The look-up command: picks the series (when there is more than one), asks
// for the value (kept in QueryValue as a 32-bit float, which is the value
// used), reports the result and, when the user answers Yes, adds a legend and
// two dashed arrows. Returns true when the figure changed and wants a redraw.
bool RunValueLookup(FigureModel& m, LookupKind kind, UserQuestions& ui, const MessageTable& msg,
                    const LookupTexts& texts = {});
