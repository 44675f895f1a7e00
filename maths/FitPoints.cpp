/*
 * Decides which series a curve may be fitted to, and gathers that series' usable points within an
 * x range into plain vectors, in series order.
 */
#include "maths/FitPoints.h"

#include <algorithm>
#include <cmath>

#include "model/FigureModel.h"

bool IsFitTarget(const FigureModel& m, int i, int o) { return o >= 1 && o <= m.NumDataSeries && o <= NDS && o != i; }

FitPoints CollectFitPoints(const FigureModel& m, int o, double xmin, double xmax) {
  FitPoints pts;
  const auto& gx = m.GX[o];
  const auto& gy = m.GY[o];
  // The count is bounded by both arrays as well as by NumData, so a short array is never read past
  // its end.
  const int n = std::min({m.NumData[o], gx.size(), gy.size()});
  pts.x.reserve(std::max(n, 0));
  pts.y.reserve(std::max(n, 0));
  for (int j = 1; j <= n; ++j) {
    const double x = gx[j], y = gy[j];
    if (FigureModel::IsMissing(x) || FigureModel::IsMissing(y)) continue;
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (x < xmin || x > xmax) continue;
    pts.x.push_back(x);
    pts.y.push_back(y);
  }
  return pts;
}
