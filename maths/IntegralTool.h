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

#include "model/OneBased.h"

struct FigureModel;
class UserQuestions;
class MessageTable;

// Reads the data series of the figure again (the data file reader's
// LoadDataSeries), which drops the limit points an earlier calculation inserted.
using ReloadDataSeries = std::function<void(FigureModel&)>;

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

class IntegralCalculation {
 public:
  // `reload` may be empty when the region is never painted.
  IntegralCalculation(FigureModel& m, UserQuestions& ui, ReloadDataSeries reload = {});

  // "Paint integrated region": insert the limit points into the target series.
  bool chkPaint = false;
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
  // a spline) from Int_ax to Int_bx by the trapezoid rule; sets f_Int_a and
  // f_Int_b and moves limits outside the data to the first or last point.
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
  ReloadDataSeries reload_;
};

// The drawing pass's step: when Target_of_integral names a series and f_Int_a
// and f_Int_b both still hold -9999, compute them without showing anything (no
// points inserted). Contour figures are left alone.
void CalculateIntegralAfterLoad(FigureModel& m, UserQuestions& ui);

// The integral command's choice of target: series 1 when the figure has fewer
// than two series, otherwise the user picks one after Msg[21]. Nothing when
// no series is picked.
std::optional<int> ChooseIntegralTarget(const FigureModel& m, UserQuestions& ui, const MessageTable& msg);
