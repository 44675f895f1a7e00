#pragma once
// Finds the data point under a press without scanning every point: the
// point positions of the last drawing pass sorted into a uniform grid of
// small pixel cells, so a press looks at the few cells around it. The
// answer is the one a scan in series and point order would give: the first
// point (lowest series, then lowest point number) within the tolerance.
#include <cstdint>
#include <vector>

struct FigureModel;

// A data point: series 1..20 and point 1..NumData; series 0 means none.
struct PointRef {
  int series = 0;
  int point = 0;
  bool operator==(const PointRef&) const = default;
};

// Whether series i can be picked with the pointer: it draws a line or a
// mark (mark styles 0 and 10 draw none) and has points.
bool PickableSeries(const FigureModel& m, int i);

// The first point of the data series (spline curves excluded) whose drawn
// position lies at dx² + dy² < 10 from (x, y), a screen pixel; the plain
// scan in series and point order. Missing points are never hit.
PointRef ScanForPoint(const FigureModel& m, int x, int y);

class PointHitIndex {
 public:
  // Forgets the positions: the next Find builds the grid again.
  void Invalidate() { built_ = false; }
  bool Built() const { return built_; }
  // The same answer as ScanForPoint for a press strictly inside the frame
  // (the only place points are looked for), from the grid (built on first
  // use after Invalidate, from the model's positions at that time).
  PointRef Find(const FigureModel& m, int x, int y);
  // Builds the grid now.
  void Build(const FigureModel& m);

 private:
  // Cells of CellSize pixels over the frame widened by the tolerance; each
  // entry is a point key (series << 20 | point), in key order within a cell.
  PointRef Search(const FigureModel& m, int x, int y);
  // The point found last still lies where the grid has it.
  bool StillThere(const FigureModel& m, PointRef p) const;

  static constexpr int CellSize = 4;
  static constexpr int Margin = 4;
  bool built_ = false;
  int originX_ = 0, originY_ = 0;  // frame-relative offsets of cell (0, 0), y upward
  int columns_ = 0, rows_ = 0;
  std::vector<std::uint32_t> start_;  // columns_ * rows_ + 1 offsets into keys_
  std::vector<std::uint32_t> keys_;
  std::vector<std::int32_t> xs_, ys_;  // positions beside keys_, for the distance test
  std::uint32_t foundKey_ = 0;
  std::int32_t foundX_ = 0, foundY_ = 0;
};
