#pragma once
// The range of one axis as the axis dialog finds, proposes and confirms it:
// the range found from the data of a new series, the division count and
// exponential numerals proposed while the user types the bounds, and the
// bounds taken on OK.
#include <optional>
#include <string>

#include "model/FigureModel.h"

// Range of axis n (1 Xb, 2 Xt, 3 Yl, 4 Yr) from the series drawn against it,
// rounded outward to one significant digit of its spread, with the
// divisions on those digits and 2 subdivisions:
//   x data 0.13 .. 8.7  ->  0 .. 9,   9 divisions
//   x data 0 .. 95      ->  0 .. 100, 5 divisions (10 halved)
// Points whose x is the missing-value marker count on neither axis. An
// axis without a value keeps the range it had. The y axes clear NewDS; the
// x axes leave it set so that the y axes of the same series still run.
void FindAxisMaxMin(FigureModel& m, int n);

// What the proposal pass changes on the dialog. It is only a proposal: the
// dialog shows it in its controls, and the model takes it with OK, so that
// Cancel leaves the axis as it was.
struct AxisProposal {
  // False: the bounds are not complete yet; the pass is tried again later.
  bool done = false;
  // The logarithmic box may be ticked (both bounds above 0); when not, it
  // is cleared.
  bool logAllowed = true;
  // A logarithmic axis shows its bounds widened to whole decades.
  std::optional<std::string> loText, hiText;
  int divisions = 1;
  // A logarithmic axis of twice as many decades as divisions keeps its
  // divisions and drops the decade ticks.
  bool clearDecadeTicks = false;
  // Exponential numerals proposed; unset when the range gives no advice.
  std::optional<bool> exponential;
};

// The pass over the typed bounds of an axis: `divisions` is the division
// box's value, `logarithmic` the logarithmic box.
//   linear 0 .. 50, 7 divisions   ->  5 (the largest count <= 7 that divides 50)
//   log 0.5 .. 2000               ->  0.1 .. 10000, 5 decades
//   0 .. 100000                   ->  exponential numerals
// A bound that is empty, "-" or an exponent still being typed ("1E",
// "2e-") ends the pass without a change, as do equal bounds.
AxisProposal ProposeAxis(const std::string& loText, const std::string& hiText, int divisions, bool logarithmic);

// Why confirmed bounds were refused.
enum class RangeRefusal {
  None,
  LogarithmicBound,   // a bound of 0 or less on a logarithmic axis
  TooWide,            // a linear span wider than kWidestAxisSpan (model/AxisSpan.h)
  BeyondDecades,      // whole decades beyond the double range (1E309, 1E-324)
};

// The bounds confirmed by OK. Equal bounds become 0 .. the bound (0 .. 100
// for 0). A logarithmic axis widens them to whole decades. A range that
// cannot be drawn keeps the previous one, `refused` set and `why` telling
// the reason: a logarithmic axis with a bound of 0 or less, or whose decades
// leave the double range; a linear axis whose span the drawing cannot map.
struct ConfirmedRange {
  double min = 0, max = 0;
  bool refused = false;
  RangeRefusal why = RangeRefusal::None;
};
ConfirmedRange ConfirmAxisRange(double lo, double hi, bool logarithmic, double previousMin, double previousMax);

// The messages shown when an axis keeps its previous range.
inline constexpr const char* kLogarithmicBoundMessage =
    "A logarithmic scale needs both bounds above 0. The previous range is kept.";
inline constexpr const char* kAxisTooWideMessage =
    "The range is too wide to be drawn: its bounds may lie at most 1E300 apart. The previous range is kept.";
inline constexpr const char* kBeyondDecadesMessage =
    "A logarithmic scale shows whole decades from 1E-323 to 1E308 only. The previous range is kept.";
