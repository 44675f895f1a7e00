#pragma once
// Reading a value off a series: y at a given x, or x at a given y, with the
// result optionally written onto the figure as a legend and two arrows.
#include <optional>

struct FigureModel;
class UserQuestions;
class MessageTable;

enum class LookupKind {
  YAtX,  // "Get &y-value at given x"
  XAtY,  // "Get &x-value at given y"
};

// Interpolates series s between the first two neighbouring points whose keys
// (x for YAtX, y for XAtY) enclose `v`, logarithmically when the result's axis
// is logarithmic. Nothing when no such pair exists.
std::optional<double> LookUpValue(const FigureModel& m, int s, LookupKind kind, double v);

// The look-up command: picks the series (when there is more than one), asks
// for the value (kept in QueryValue as a 32-bit float, which is the value
// used), reports the result and, when the user answers Yes, adds a legend and
// two dashed arrows. Returns true when the figure changed and wants a redraw.
bool RunValueLookup(FigureModel& m, LookupKind kind, UserQuestions& ui, const MessageTable& msg);
