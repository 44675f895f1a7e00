#include "Components/ContourMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Components/Delaunay.h"
#include "canvas/SegmentClip.h"

namespace {

// Drawn coordinates are kept well inside the int range, so sums and
// differences of them never overflow, whatever the nodes hold.
constexpr double kPixelLimit = 536870912.0;  // 2^29

int TruncPixel(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::trunc(std::clamp(v, -kPixelLimit, kPixelLimit)));
}

std::uint64_t PointKey(const PixelPoint& p) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
         static_cast<std::uint32_t>(p.y);
}

// The part of segment a-b inside the clip (right and bottom edges excluded);
// false when none of it is. A segment wholly inside keeps its points; the
// ends of a cut one are rounded to the nearest pixel, which stays inside.
bool CutToRect(const TContourMap::PixelRect& clip, PixelPoint& a, PixelPoint& b) {
  if (clip.empty()) return true;
  const ClipBox box{static_cast<double>(clip.left), static_cast<double>(clip.top), clip.right - 1.0, clip.bottom - 1.0};
  const auto inside = [&](const PixelPoint& p) {
    return p.x >= box.xmin && p.x <= box.xmax && p.y >= box.ymin && p.y <= box.ymax;
  };
  if (inside(a) && inside(b)) return true;
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  const ParameterRange r = RangeInBox(a.x, a.y, dx, dy, 0, 1, box);
  if (r.empty()) return false;
  const auto at = [&](double t) {
    return PixelPoint{static_cast<int>(std::clamp(std::round(a.x + t * dx), box.xmin, box.xmax)),
                      static_cast<int>(std::clamp(std::round(a.y + t * dy), box.ymin, box.ymax))};
  };
  const PixelPoint from = at(r.t0), to = at(r.t1);
  a = from;
  b = to;
  return true;
}

// Joins the segments of one contour level into runs through shared end
// points, so a level is drawn with a few polylines instead of one line per
// triangle. Segments are taken in their order; a run grows at both ends.
std::vector<std::vector<PixelPoint>> JoinSegments(const std::vector<std::array<PixelPoint, 2>>& segs) {
  const int n = static_cast<int>(segs.size());
  // Both ends of every segment, sorted by point: ends at one point are adjacent.
  std::vector<std::pair<std::uint64_t, int>> ends;
  ends.reserve(2 * n);
  for (int s = 0; s < n; ++s) {
    ends.push_back({PointKey(segs[s][0]), 2 * s});
    ends.push_back({PointKey(segs[s][1]), 2 * s + 1});
  }
  std::sort(ends.begin(), ends.end());
  std::vector<int> posOfEnd(2 * n);
  for (int k = 0; k < 2 * n; ++k) posOfEnd[ends[k].second] = k;
  std::vector<char> used(n, 0);

  // The end (2 * segment + side) of an unused segment at the point of end e.
  auto partnerAt = [&](int e) {
    const std::uint64_t key = ends[posOfEnd[e]].first;
    auto first = std::lower_bound(ends.begin(), ends.end(), std::pair<std::uint64_t, int>{key, -1});
    for (auto it = first; it != ends.end() && it->first == key; ++it)
      if (!used[it->second / 2]) return it->second;
    return -1;
  };
  // Follows the run from end e outward, adding the far end of each segment.
  auto extend = [&](int e, std::vector<PixelPoint>& out) {
    for (int p = partnerAt(e); p >= 0; p = partnerAt(e)) {
      used[p / 2] = 1;
      e = p ^ 1;
      out.push_back(segs[e / 2][e % 2]);
    }
  };

  std::vector<std::vector<PixelPoint>> runs;
  for (int s = 0; s < n; ++s) {
    if (used[s]) continue;
    used[s] = 1;
    std::vector<PixelPoint> back, forward;
    extend(2 * s, back);
    extend(2 * s + 1, forward);
    std::vector<PixelPoint> run(back.rbegin(), back.rend());
    run.push_back(segs[s][0]);
    run.push_back(segs[s][1]);
    run.insert(run.end(), forward.begin(), forward.end());
    runs.push_back(std::move(run));
  }
  return runs;
}

}  // namespace

void TContourMap::AddNode(double x_, double y_, double v_) {
  x.push_back(x_);
  y.push_back(y_);
  v.push_back(v_);
}

int TContourMap::DrawnX(double c) const { return Left + TruncPixel(static_cast<double>(mag_) * c); }
int TContourMap::DrawnY(double c) const { return Top + TruncPixel(static_cast<double>(mag_) * c); }

void TContourMap::ClearMesh() {
  NX = NY = 0;
  Vertex.assign(1, {0, 0, 0});
  Xcenter.assign(1, 0.0);
  Ycenter.assign(1, 0.0);
  buckets_.elements = -1;
}

// Every full row of n nodes shares one y, so the rows really are rows.
bool TContourMap::IsGridOfRows(int n) const {
  const int rows = NumNode() / n;
  for (int j = 0; j < rows; ++j)
    for (int i = 2; i <= n; ++i)
      if (y[j * n + i] != y[j * n + 1]) return false;
  return true;
}

// Every full run of n nodes has non-decreasing x, so the runs really are rows.
bool TContourMap::IsGridOfRuns(int n) const {
  const int rows = NumNode() / n;
  for (int j = 0; j < rows; ++j)
    for (int i = 2; i <= n; ++i)
      if (x[j * n + i] < x[j * n + i - 1]) return false;
  return true;
}

void TContourMap::GenerateMesh() {
  ClearMesh();
  const int N = NumNode();
  if (N < 1) return;

  // Rows of equal y. A one-node "row" would make a grid of a single column,
  // which has no triangles, so scattered nodes whose first and last x happen
  // to agree go to the triangulation instead; so do nodes that pass the
  // quick test but are not rows throughout (a point left out of a grid).
  int n = 1;
  while (n < N && y[n + 1] == y[n]) ++n;
  if (y[N - n + 1] == y[N] && x[N] == x[n] && (n == N || (n >= 2 && IsGridOfRows(n)))) {
    GenerateGrid(n, N / n);
    return;
  }

  // Rows of rising x: the first two runs of non-decreasing x are as long.
  n = 1;
  while (n < N && x[n + 1] >= x[n]) ++n;
  int m = n + 1;
  while (m < N && x[m + 1] >= x[m]) ++m;
  if (n < N && m - n == n && n >= 2 && IsGridOfRuns(n)) {
    GenerateGrid(n, N / n);
    return;
  }

  TriangulateScattered();
}

void TContourMap::GenerateGrid(int NumX, int NumY) {
  ClearMesh();
  if (NumX < 1 || NumY < 1 || static_cast<long long>(NumX) * NumY > NumNode()) return;
  NX = NumX;
  NY = NumY;
  const int nodes = NX * NY;
  x.resize(nodes + 1);
  y.resize(nodes + 1);
  v.resize(nodes + 1);

  const int cells = (NX - 1) * (NY - 1);
  Vertex.assign(2 * cells + 1, {0, 0, 0});
  auto node = [this](int i, int j) { return (j - 1) * NX + i; };
  for (int j = 1; j <= NY - 1; ++j) {
    for (int i = 1; i <= NX - 1; ++i) {
      const int k = (NX - 1) * (j - 1) + i;
      Vertex[k] = {node(i, j), node(i + 1, j), node(i, j + 1)};
      Vertex[cells + k] = {node(i + 1, j), node(i, j + 1), node(i + 1, j + 1)};
    }
  }
  // No centroids here: NearestTriangle computes them when first asked.
  Xcenter.assign(Vertex.size(), 0.0);
  Ycenter.assign(Vertex.size(), 0.0);
}

void TContourMap::TriangulateScattered() {
  const int N = NumNode();
  std::vector<DelaunayPoint> points(N);
  for (int k = 1; k <= N; ++k) points[k - 1] = {x[k], y[k]};
  const DelaunayMesh mesh = Triangulate(points);
  Vertex.resize(mesh.triangles.size() + 1);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    Vertex[t + 1] = {mesh.triangles[t][0] + 1, mesh.triangles[t][1] + 1, mesh.triangles[t][2] + 1};
  ComputeCentroids();
}

void TContourMap::ComputeCentroids() {
  const int ne = NumElement();
  Xcenter.assign(ne + 1, 0.0);
  Ycenter.assign(ne + 1, 0.0);
  for (int k = 1; k <= ne; ++k) {
    const auto& t = Vertex[k];
    Xcenter[k] = (x[t[0]] + x[t[1]] + x[t[2]]) / 3.0;
    Ycenter[k] = (y[t[0]] + y[t[1]] + y[t[2]]) / 3.0;
  }
  buckets_.elements = -1;
}

double TContourMap::DrawElement(std::int32_t Color_) {
  SetAdjuster();
  if (!TargetCanvas) return 0.0;
  Canvas& cv = *TargetCanvas;
  cv.SetPen(Color_, cv.PenWidth(), cv.GetPenStyle());
  cv.SetBrush(cv.BrushColor(), BrushStyle::Clear);
  std::vector<PixelPoint> corners(3);
  for (int k = 1; k <= NumElement(); ++k) {
    for (int c = 0; c < 3; ++c) corners[c] = DrawnNode(Vertex[k][c]);
    cv.Polygon(corners);
  }
  return 0.0;
}

void TContourMap::DrawContour(std::int32_t Color, float Max, float Min, float Step, int LineWidth) {
  SetAdjuster();
  if (!TargetCanvas) return;
  Canvas& cv = *TargetCanvas;
  const PenStyle style = cv.GetPenStyle();
  cv.SetPen(Color, LineWidth, style);

  std::vector<std::array<PixelPoint, 2>> segs;
  double Val = static_cast<double>(Max) * 1.0001;
  // A step that is zero, negative, not a number or lost against the level
  // would repeat a level for ever: the levels stop when they stop falling,
  // and after MaxContourLevels in any case.
  for (int level = 0; level < MaxContourLevels && Val >= Min; ++level) {
    segs.clear();
    for (int k = 1; k <= NumElement(); ++k) {
      const auto& t = Vertex[k];
      double cx[3], cy[3];
      int found = 0;
      auto side = [&](int P, int Q) {
        const double vp = v[P], vq = v[Q];
        if (!((vp >= Val && Val > vq) || (vp <= Val && Val < vq))) return;
        cx[found] = x[Q] == x[P] ? x[P] : x[P] + (x[Q] - x[P]) * (Val - vp) / (vq - vp);
        cy[found] = y[Q] == y[P] ? y[P] : y[P] + (y[Q] - y[P]) * (Val - vp) / (vq - vp);
        ++found;
      };
      side(t[0], t[1]);
      side(t[0], t[2]);
      if (found == 1 || (found == 2 && cx[0] == cx[1])) side(t[1], t[2]);
      if (found != 2) continue;
      PixelPoint a{DrawnX(cx[0]), DrawnY(cy[0])}, b{DrawnX(cx[1]), DrawnY(cy[1])};
      if (!CutToRect(Clip, a, b)) continue;
      // A line to its own start point puts nothing on the surface.
      if (a != b) segs.push_back({a, b});
    }
    for (const auto& run : JoinSegments(segs)) cv.Polyline(run);

    const double next = Val - static_cast<double>(Step);
    if (!(next < Val)) break;
    Val = next;
  }
  cv.SetPen(Color, 1, style);
}

void TContourMap::BuildBuckets() {
  CentroidBuckets& b = buckets_;
  const int ne = NumElement();
  b.elements = ne;
  b.cols = b.rows = 0;
  b.cellStart.clear();
  b.triangles.clear();

  // A centroid that is not finite is never nearer than any distance.
  double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
  int count = 0;
  for (int k = 1; k <= ne; ++k) {
    if (!std::isfinite(Xcenter[k]) || !std::isfinite(Ycenter[k])) continue;
    minX = std::min(minX, Xcenter[k]);
    maxX = std::max(maxX, Xcenter[k]);
    minY = std::min(minY, Ycenter[k]);
    maxY = std::max(maxY, Ycenter[k]);
    ++count;
  }
  if (count == 0) return;

  // About two centroids per cell.
  const double w = maxX - minX, h = maxY - minY, cells = std::max(1.0, count / 2.0);
  double cols = 1, rows = 1;
  if (w > 0 && h > 0) {
    // In logarithms: w * h underflows or overflows for extreme extents, and
    // a side of 0 would ask for the largest grid for a handful of centroids.
    const double side = std::exp((std::log(w) + std::log(h) - std::log(cells)) / 2);
    cols = std::ceil(w / side);
    rows = std::ceil(h / side);
  } else if (w > 0) {
    cols = cells;
  } else if (h > 0) {
    rows = cells;
  }
  // A very flat extent still gets no more cells than about two per centroid
  // allow: every query may have to look at all of them.
  cols = std::clamp(cols, 1.0, std::min(2048.0, std::ceil(cells)));
  rows = std::clamp(rows, 1.0, std::min(2048.0, std::ceil(2 * cells / cols)));
  b.cols = static_cast<int>(cols);
  b.rows = static_cast<int>(rows);
  b.x0 = minX;
  b.y0 = minY;
  b.cellW = w > 0 ? w / b.cols : 1.0;
  b.cellH = h > 0 ? h / b.rows : 1.0;

  auto cellOf = [&b](double cx, double cy) {
    const double i = std::clamp(std::floor((cx - b.x0) / b.cellW), 0.0, b.cols - 1.0);
    const double j = std::clamp(std::floor((cy - b.y0) / b.cellH), 0.0, b.rows - 1.0);
    return static_cast<int>(j) * b.cols + static_cast<int>(i);
  };
  b.cellStart.assign(static_cast<std::size_t>(b.cols) * b.rows + 1, 0);
  std::vector<int> cellOfTriangle(ne + 1, -1);
  for (int k = 1; k <= ne; ++k) {
    if (!std::isfinite(Xcenter[k]) || !std::isfinite(Ycenter[k])) continue;
    cellOfTriangle[k] = cellOf(Xcenter[k], Ycenter[k]);
    ++b.cellStart[cellOfTriangle[k] + 1];
  }
  for (std::size_t c = 1; c < b.cellStart.size(); ++c) b.cellStart[c] += b.cellStart[c - 1];
  b.triangles.resize(count);
  std::vector<int> fill(b.cellStart.begin(), b.cellStart.end() - 1);
  for (int k = 1; k <= ne; ++k)
    if (cellOfTriangle[k] >= 0) b.triangles[fill[cellOfTriangle[k]]++] = k;
}

int TContourMap::NearestTriangle(double x_, double y_) {
  const int ne = NumElement();
  if (ne < 1) return 0;
  const bool sized = static_cast<int>(Xcenter.size()) == ne + 1 && static_cast<int>(Ycenter.size()) == ne + 1;
  if (!sized || (Xcenter[1] == 0 && (ne < 2 || Xcenter[2] == 0))) ComputeCentroids();
  if (buckets_.elements != ne) BuildBuckets();
  const CentroidBuckets& b = buckets_;
  if (b.cols == 0 || std::isnan(x_) || std::isnan(y_)) return 0;

  // The same answer as a scan of all centroids from a distance of 1e18 in
  // which the first of equally near ones wins: rings of cells around the
  // point are searched until no nearer centroid can lie further out.
  const int ci = static_cast<int>(std::clamp(std::floor((x_ - b.x0) / b.cellW), 0.0, b.cols - 1.0));
  const int cj = static_cast<int>(std::clamp(std::floor((y_ - b.y0) / b.cellH), 0.0, b.rows - 1.0));
  double best = 1e18;
  int bestK = 0;
  auto visit = [&](int i, int j) {
    const int cell = j * b.cols + i;
    for (int p = b.cellStart[cell]; p < b.cellStart[cell + 1]; ++p) {
      const int k = b.triangles[p];
      const double dx = x_ - Xcenter[k], dy = y_ - Ycenter[k];
      const double d2 = dx * dx + dy * dy;
      if (d2 < best || (d2 == best && k < bestK)) {
        best = d2;
        bestK = k;
      }
    }
  };
  // Distance from the point to a column or row of cells, a little short so
  // rounding in the cell boundaries never cuts the search too early.
  auto gap = [](double q, double lo, double hi) {
    const double g = std::max({0.0, lo - q, q - hi});
    return std::max(0.0, g - 1e-9 * (std::fabs(lo) + std::fabs(hi) + std::fabs(q)));
  };
  for (int r = 0;; ++r) {
    for (int j = std::max(0, cj - r); j <= std::min(b.rows - 1, cj + r); ++j) {
      if (j == cj - r || j == cj + r) {
        for (int i = std::max(0, ci - r); i <= std::min(b.cols - 1, ci + r); ++i) visit(i, j);
      } else {
        if (ci - r >= 0) visit(ci - r, j);
        if (r > 0 && ci + r < b.cols) visit(ci + r, j);
      }
    }
    // Every cell of the next ring lies in one of its two outer columns or
    // rows; none of them exists once the rings have passed the whole grid.
    double bound = HUGE_VAL;
    const int n = r + 1;
    for (const int i : {ci - n, ci + n})
      if (i >= 0 && i < b.cols) bound = std::min(bound, gap(x_, b.x0 + i * b.cellW, b.x0 + (i + 1) * b.cellW));
    for (const int j : {cj - n, cj + n})
      if (j >= 0 && j < b.rows) bound = std::min(bound, gap(y_, b.y0 + j * b.cellH, b.y0 + (j + 1) * b.cellH));
    if (bound == HUGE_VAL || bound * bound > best) break;
  }
  return bestK;
}

std::optional<double> TContourMap::EstimatedValue(double x_, double y_, int i) const {
  if (i < 1 || i > NumElement()) return std::nullopt;
  const auto& t = Vertex[i];
  for (int c = 0; c < 3; ++c)
    if (t[c] < 1 || t[c] > NumNode()) return std::nullopt;
  const double x1 = x[t[0]], y1 = y[t[0]], z1 = v[t[0]];
  const double x2 = x[t[1]], y2 = y[t[1]], z2 = v[t[1]];
  const double x3 = x[t[2]], y3 = y[t[2]], z3 = v[t[2]];
  const double D = x1 * y2 + y1 * x3 + x2 * y3 - y2 * x3 - y1 * x2 - x1 * y3;
  if (D == 0 || !std::isfinite(D)) return std::nullopt;
  const double value = (-(y2 * z3 + y1 * z2 + z1 * y3 - z1 * y2 - y1 * z3 - z2 * y3) * x_ -
                        (x1 * z3 + z2 * x3 + z1 * x2 - z1 * x3 - x2 * z3 - x1 * z2) * y_ +
                        (x1 * y2 * z3 + y1 * z2 * x3 + z1 * x2 * y3 - z1 * y2 * x3 - y1 * x2 * z3 - x1 * z2 * y3)) /
                       D;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}
