#pragma once
// The part of a straight walk that lies in a box: the points p + t d for t
// in [t0, t1], cut to the closed box [xmin, xmax] x [ymin, ymax]. Lines are
// cut this way where they would run beyond what is drawn (the frame of a
// contour map, the reach of a dash pattern).

struct ClipBox {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

struct ParameterRange {
  double t0 = 0, t1 = 0;
  // No part of the walk lies in the box.
  bool empty() const { return !(t0 <= t1); }
};

ParameterRange RangeInBox(double px, double py, double dx, double dy, double t0, double t1, const ClipBox& box);
