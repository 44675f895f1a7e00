#pragma once
// The definite integral of one series between two x limits (scatter mode),
// or of the contour map's surface over a rectangle of x and y limits
// (contour mode).
//
// The integral dialog holds one IntegralCalculation; the drawing pass runs one
// silently after a figure is read, to find the values at the limits that the
// painted region starts and ends with.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/OneBased.h"

struct FigureModel;
class UserQuestions;
class MessageTable;

// The value of the contour map's surface at a point given in the map's
// pixels (from the frame's top-left corner, y downward); none where the map
// has no value (no triangles, or a triangle whose nodes lie on one line).
using SurfaceValueAt = std::function<std::optional<double>(double px, double py)>;

// The frame the contour map was drawn in: its size in the map's pixels and the
// axis range it spans, x and y as the drawing pass mapped them (the decimal
// logarithms of the limits on a logarithmic axis).
struct SurfaceFrame {
  int width = 0, height = 0;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool logX = false, logY = false;
};

// Sorts ra[1..n] ascending and moves rb[1..n] along with it (heapsort).
void SortTwo(int n, OneBased<double>& ra, OneBased<double>& rb);

// The region a definite integral covers: the target series between the two
// limits, linearly interpolated at them, walked from left to right (points
// of a data file sorted by x; a formula or spline curve in the order it was
// generated, reversed when it runs from right to left). The integral is the
// area between this outline and y = 0 by the trapezoid rule, and the drawing
// paints exactly that area.
struct IntegratedRegion {
  int series = 0;         // the series integrated: the spline curve of a splined series
  double a = 0, b = 0;    // the limits, moved to the first or last point when outside the data
  double fa = 0, fb = 0;  // the values at the limits (0 at a limit that was moved)
  // The outline, x ascending: (a, fa), the points between the limits, (b, fb).
  // A limit moved onto the first or last point adds no point of its own.
  std::vector<double> x, y;
  double value = 0;  // the trapezoid rule over the outline
};

// The region of series `target` from a to b; nothing, and the reason in
// `whyNot`, when the series or the limits leave nothing to integrate.
std::optional<IntegratedRegion> FindIntegratedRegion(const FigureModel& m, int target, double a, double b,
                                                     std::string* whyNot = nullptr);

class IntegralCalculation {
 public:
  IntegralCalculation(FigureModel& m, UserQuestions& ui);

  // No message is shown (the drawing pass's calculation); a calculation that
  // cannot be made then changes nothing and says nothing.
  bool Silent = false;

  // The last integral and its text, rounded to nine significant digits.
  double TheValue = 0;
  std::string edResult;

  // Contour mode: the map of the last drawing and the frame it was drawn in,
  // set by whoever holds the map. Without them there is nothing to integrate.
  SurfaceValueAt SurfaceValue;
  SurfaceFrame Frame;

  // Integrates series Target_of_integral (its spline curve when it is drawn as
  // a spline) from Int_ax to Int_bx (FindIntegratedRegion); sets f_Int_a and
  // f_Int_b and moves limits outside the data to the first or last point. The
  // series itself is not changed: the drawing paints the region from the limits.
  // Returns false, with a message and the figure unchanged, when the series
  // or the limits leave nothing to integrate.
  // In contour mode (Scatter false) integrates the surface over Int_ax..Int_bx
  // by Int_ay..Int_by instead, by the trapezoid rule on 101 x 101 points, and
  // changes no figure value; where the surface has no value at one of those
  // points the result stays empty and false is returned.
  bool Calculate();

 private:
  bool Refuse(const std::string& text);
  bool CalculateSurface();
  FigureModel& m_;
  UserQuestions& ui_;
};

// The drawing pass's step: when Target_of_integral names a series and f_Int_a
// and f_Int_b both still hold -9999, compute them without showing anything.
// Contour figures are left alone.
void CalculateIntegralAfterLoad(FigureModel& m, UserQuestions& ui);

// The integral command's choice of target: series 1 when the figure has fewer
// than two series, otherwise the user picks one after Msg[21]. Nothing when
// no series is picked.
std::optional<int> ChooseIntegralTarget(const FigureModel& m, UserQuestions& ui, const MessageTable& msg);
