#pragma once
// The line through the points of one series, cut at the edges of the plot
// frame, with the optional painted area below each segment (PaintBelow).
// The region of the definite integral is painted apart (IntegralRegion.h).
//
// Point positions are frame-relative (GXs/GYs: x from the left edge, y up
// from the bottom edge); the device point of (x, y) is
// (GSlmargin + x, GStmargin + GSheight - y).
#include <string>

#include "Components/StyleLine.h"
#include "model/FigureModel.h"
#include "canvas/Canvas.h"

struct SeriesLineOptions {
  // The screen image's canvas (dash patterns follow the zoom there).
  bool onScreen = true;
  bool grayScale = false;
  // Raster surfaces only: a solid line whose points fall many to one pixel
  // column draws just each column's first, lowest, highest and last point,
  // which covers the same pixels. Vector output keeps every point.
  bool thinColumns = false;
};

enum class SeriesLineOutcome {
  Drawn,
  // A value <= 0 at the first point on a logarithmic axis: no line and no
  // marks for this series; the pass goes on and pending redraws are dropped.
  SeriesLeftOut,
  // A value <= 0 at a later point on a logarithmic axis: the pass ends here.
  PassEnded,
};

struct SeriesLineResult {
  SeriesLineOutcome outcome = SeriesLineOutcome::Drawn;
  // For the two failures, the message the caller shows.
  std::string message;
};

// Draws the line of series i with the style line at scale a. Sets the
// mapping limits of the series and stores the positions of its points in
// GXs/GYs (the true positions; the cuts at the frame edges are not written
// back, so no mark appears at a place where there is no point).
SeriesLineResult DrawSeriesLine(Canvas& TargetCanvas, TStyleLine& StyleLine, double a, int i,
                                FigureModel& m, const SeriesLineOptions& options = {});

// "<file> has invalid data (<0) for logarithmic scale. Please remove the data."
std::string LogScaleMessage(const FigureModel& m, int i);
