/*
 * Answers which data point lies under a screen press. It gives the same point as a plain scan in
 * series and point order. Build sorts the pickable points' frame-relative positions into a grid of
 * small cells: it counts per cell, takes prefix sums into start_, then fills keys_, xs_ and ys_.
 * Search looks only at the cells within reach of the press. Find builds the grid lazily, then
 * checks the hit against the model through the position Search recorded.
 */
#include "render/PointHitIndex.h"

#include <algorithm>

#include "model/FigureModel.h"

namespace {

// A press hits a point closer than this squared distance in pixels.
constexpr int HitDistanceSquared = 10;
// So no offset farther than this in either direction can hit.
constexpr int HitReach = 3;
// Keys are series << PointBits | point, so key order is series order, then point order.
constexpr int PointBits = 20;

// Bounded by the shortest of the point count and the three position lists, so j up to it indexes
// each of them.
int UsablePoints(const FigureModel& m, int i) {
  return std::min({m.NumData[i], m.GX[i].size(), m.GXs[i].size(), m.GYs[i].size()});
}

int PickableSeriesCount(const FigureModel& m) { return std::clamp(m.StoredSeriesCount(), 0, int{NDS}); }

// Strict: (3, 0) gives 9 and hits, (3, 1) gives 10 and misses, and any offset of 4 gives at least
// 16. That is why HitReach is 3.
bool Hits(int dx, int dy) { return dx * dx + dy * dy < HitDistanceSquared; }

// Rounds toward minus infinity, so offsets left of or below the origin land in negative cells:
// FloorDiv(-1, 4) is -1, where -1 / 4 is 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

bool PickableSeries(const FigureModel& m, int i) {
  const bool line = m.LineStyle[i] > 0;
  const bool mark = m.MarkStyle[i] != 0 && m.MarkStyle[i] != 10;
  return (line || mark) && m.NumData[i] > 0;
}

PointRef ScanForPoint(const FigureModel& m, int x, int y) {
  const int n = PickableSeriesCount(m);
  // Screen y of a point is bottom minus its upward offset.
  const int bottom = m.GStmargin + m.GSheight;
  for (int i = 1; i <= n; ++i) {
    if (!PickableSeries(m, i)) continue;
    const int points = UsablePoints(m, i);
    for (int j = 1; j <= points; ++j) {
      if (FigureModel::IsMissing(m.GX[i][j])) continue;
      if (Hits(x - (m.GSlmargin + m.GXs[i][j]), y - (bottom - m.GYs[i][j]))) return {i, j};
    }
  }
  return {};
}

void PointHitIndex::Build(const FigureModel& m) {
  built_ = true;
  originX_ = -Margin;
  originY_ = -Margin;
  // Width 100 gives (100 + 8) / 4 + 1 = 28 columns, covering offsets -4 to 107; a negative width
  // counts as 0.
  columns_ = std::max(1, (std::max(m.GSwidth, 0) + 2 * Margin) / CellSize + 1);
  rows_ = std::max(1, (std::max(m.GSheight, 0) + 2 * Margin) / CellSize + 1);
  const std::size_t cells = static_cast<std::size_t>(columns_) * rows_;
  start_.assign(cells + 1, 0);
  keys_.clear();
  xs_.clear();
  ys_.clear();

  const int n = PickableSeriesCount(m);
  auto cellOf = [&](int i, int j) -> long {
    if (FigureModel::IsMissing(m.GX[i][j])) return -1;
    const int cx = FloorDiv(m.GXs[i][j] - originX_, CellSize);
    const int cy = FloorDiv(m.GYs[i][j] - originY_, CellSize);
    // Points off the grid are dropped. A press strictly inside the frame reaches only offsets from
    // -2 to width + 2, all inside the grid.
    if (cx < 0 || cy < 0 || cx >= columns_ || cy >= rows_) return -1;
    return static_cast<long>(cy) * columns_ + cx;
  };
  // Two passes: count per cell, then place in series and point order, so
  // each cell lists its points in key order.
  for (int i = 1; i <= n; ++i) {
    if (!PickableSeries(m, i)) continue;
    const int points = UsablePoints(m, i);
    for (int j = 1; j <= points; ++j)
      if (const long c = cellOf(i, j); c >= 0) ++start_[c + 1];
  }
  // Prefix sums turn the per-cell counts at c + 1 into each cell's first slot.
  for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
  keys_.resize(start_[cells]);
  xs_.resize(start_[cells]);
  ys_.resize(start_[cells]);
  // Per-cell write cursors, starting at each cell's first slot.
  std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
  for (int i = 1; i <= n; ++i) {
    if (!PickableSeries(m, i)) continue;
    const int points = UsablePoints(m, i);
    for (int j = 1; j <= points; ++j) {
      const long c = cellOf(i, j);
      if (c < 0) continue;
      const std::uint32_t at = next[c]++;
      keys_[at] = (static_cast<std::uint32_t>(i) << PointBits) | static_cast<std::uint32_t>(j);
      xs_[at] = m.GXs[i][j];
      ys_[at] = m.GYs[i][j];
    }
  }
}

PointRef PointHitIndex::Find(const FigureModel& m, int x, int y) {
  if (!built_) Build(m);
  PointRef hit = Search(m, x, y);
  // Positions changed since the grid was built (another figure made current,
  // a point deleted) before the next drawing: the grid is built again.
  if (hit.series != 0 && !StillThere(m, hit)) {
    Build(m);
    hit = Search(m, x, y);
  }
  return hit;
}

bool PointHitIndex::StillThere(const FigureModel& m, PointRef p) const {
  // Bounds are checked first, so the indexing below stays within the lists.
  if (p.series > PickableSeriesCount(m) || !PickableSeries(m, p.series) || p.point > UsablePoints(m, p.series))
    return false;
  if (FigureModel::IsMissing(m.GX[p.series][p.point])) return false;
  const std::uint32_t key = (static_cast<std::uint32_t>(p.series) << PointBits) | static_cast<std::uint32_t>(p.point);
  return m.GXs[p.series][p.point] == foundX_ && m.GYs[p.series][p.point] == foundY_ && key == foundKey_;
}

PointRef PointHitIndex::Search(const FigureModel& m, int x, int y) {
  // Frame-relative offsets, y upward, as the positions are kept.
  const int fx = x - m.GSlmargin;
  const int fy = m.GStmargin + m.GSheight - y;
  // Press at fx 10, fy 5 with origin -4: columns 2..4, rows 1..3, nine cells.
  const int c0 = std::max(0, FloorDiv(fx - HitReach - originX_, CellSize));
  const int c1 = std::min(columns_ - 1, FloorDiv(fx + HitReach - originX_, CellSize));
  const int r0 = std::max(0, FloorDiv(fy - HitReach - originY_, CellSize));
  const int r1 = std::min(rows_ - 1, FloorDiv(fy + HitReach - originY_, CellSize));
  // UINT32_MAX marks no hit; the lowest key across all cells wins.
  std::uint32_t best = UINT32_MAX;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
      for (std::uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) {
        // Cells are in key order: the first hit in a cell is its best.
        if (keys_[k] >= best) break;
        if (Hits(fx - xs_[k], fy - ys_[k])) {
          best = keys_[k];
          foundX_ = xs_[k];
          foundY_ = ys_[k];
          break;
        }
      }
    }
  }
  if (best == UINT32_MAX) return {};
  foundKey_ = best;
  // The top bits give the series and the low 20 bits the point.
  return {static_cast<int>(best >> PointBits), static_cast<int>(best & ((1u << PointBits) - 1))};
}
