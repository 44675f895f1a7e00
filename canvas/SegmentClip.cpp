#include "canvas/SegmentClip.h"

#include <algorithm>

ParameterRange RangeInBox(double px, double py, double dx, double dy, double t0, double t1, const ClipBox& box) {
  ParameterRange r{t0, t1};
  // Keeps the part on the inner side of one edge: p * t <= q.
  const auto edge = [&r](double p, double q) {
    if (p == 0) {
      if (q < 0) r = {1, 0};  // parallel to the edge and outside it
      return;
    }
    const double t = q / p;
    if (p < 0)
      r.t0 = std::max(r.t0, t);
    else
      r.t1 = std::min(r.t1, t);
  };
  edge(-dx, px - box.xmin);
  edge(dx, box.xmax - px);
  edge(-dy, py - box.ymin);
  edge(dy, box.ymax - py);
  return r;
}
