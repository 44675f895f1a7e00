#pragma once
// Figure set-ups that many tests share, written once.
#include <utility>
#include <vector>

#include "model/FigureModel.h"

// Points 1..n of series i at the (x, y) pairs given, and NumData[i] = n.
inline void SetSeriesPoints(FigureModel& m, int i, const std::vector<std::pair<double, double>>& points) {
  const int n = static_cast<int>(points.size());
  m.ResizePoints(i, n);
  m.NumData[i] = n;
  for (int j = 1; j <= n; ++j) {
    m.GX[i][j] = points[static_cast<std::size_t>(j - 1)].first;
    m.GY[i][j] = points[static_cast<std::size_t>(j - 1)].second;
  }
}

// The frame in device pixels as a drawing pass leaves it: `width` x `height`
// with its top left corner at (left, top).
inline void SetPixelFrame(FigureModel& m, int width, int height, int left, int top) {
  m.GSwidth = width;
  m.GSheight = height;
  m.GSlmargin = left;
  m.GStmargin = top;
}
