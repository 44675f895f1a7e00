#pragma once
// How wide an axis range the drawing can map. A value lands on the frame at
// width * (v - min) / (max - min) pixels: a span beyond the double range
// (max - min of -1.7E308 .. 1.7E308 is infinite) puts every point at the
// frame's corner and prints "INF" and "NAN" numerals, and the product with
// the frame width overflows long before that.
#include <string>

struct FigureModel;
class UserQuestions;

// The widest span (max - min) of a linear axis: room for a frame of 1E8
// pixels before the mapping leaves the double range.
inline constexpr double kWidestAxisSpan = 1e300;

// Whether a linear axis from lo to hi (finite bounds) can be drawn.
bool LinearSpanDrawable(double lo, double hi);

// lo .. hi divided by the smallest power of ten that brings its span within
// kWidestAxisSpan: the frame then looks the same, with numerals that many
// decades smaller (-1.7E308 .. 1.7E308 becomes -1.7E299 .. 1.7E299).
struct ReducedSpan {
  double lo = 0, hi = 0;
};
ReducedSpan ReduceToDrawableSpan(double lo, double hi);

// A figure as read from its file: every linear axis whose range cannot be
// drawn is reduced, and one message tells which (nothing is told when all
// can be drawn).
void ReduceUndrawableAxisRanges(FigureModel& m, UserQuestions& ui);
