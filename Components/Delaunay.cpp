// Sweep construction: distinct points are taken in increasing order of
// x + kShear * y (ties by y), so every new point is strictly outside the
// current hull and sees the hull edges next to the previously inserted point.
// The slight tilt keeps rows and columns of gridded data off the sweep front,
// where a whole column would otherwise be fanned from one point and then
// flipped back. Triangles are stored as
// half-edges: edge e of triangle e / 3 runs from corner e to the next corner,
// and twin[e] is the opposite half-edge, -1 on the hull.
#include "Delaunay.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kShear = 633.0 / 1024.0;

// Sweep key of each point, with a bound on its rounding error; keys closer
// than their bounds are compared exactly.
struct SweepKey {
  double value;
  double error;
};

SweepKey KeyOf(const DelaunayPoint& p) {
  const double value = p.x + kShear * p.y;
  return {value, 0x1p-51 * (std::fabs(p.x) + std::fabs(kShear * p.y))};
}

// Exact sign of (a.x + kShear a.y) - (b.x + kShear b.y): each product is
// split into its rounded value and its rounding error.
int CompareKeysExactly(const DelaunayPoint& a, const DelaunayPoint& b) {
  const double ay = kShear * a.y, by = kShear * b.y;
  return SignOfExactSum({a.x, -b.x, ay, std::fma(kShear, a.y, -ay), -by, -std::fma(kShear, b.y, -by)});
}

int NextEdge(int e) { return e % 3 == 2 ? e - 2 : e + 1; }
int PrevEdge(int e) { return e % 3 == 0 ? e + 2 : e - 1; }

class Builder {
 public:
  Builder(const std::vector<DelaunayPoint>& points, std::size_t nodeCount)
      : points_(points),
        hullNext_(points.size(), -1),
        hullPrev_(points.size(), -1),
        hullEdge_(points.size(), -1) {
    corner_.reserve(6 * nodeCount);
    twin_.reserve(6 * nodeCount);
  }

  // `order` holds distinct point indices in sweep order.
  void Run(const std::vector<int>& order) {
    if (order.size() < 3) return;
    std::size_t k = 2;
    while (k < order.size() && Orient(order[0], order[1], order[k]) == 0) ++k;
    if (k == order.size()) return;  // all on one line
    StartFan(order, k);
    int last = order[k];
    for (std::size_t i = k + 1; i < order.size(); ++i) {
      Insert(order[i], last);
      last = order[i];
    }
  }

  std::vector<std::array<int, 3>> Triangles() const {
    std::vector<std::array<int, 3>> out(corner_.size() / 3);
    for (std::size_t t = 0; t < out.size(); ++t)
      out[t] = {corner_[3 * t], corner_[3 * t + 1], corner_[3 * t + 2]};
    return out;
  }

 private:
  int Orient(int a, int b, int c) const { return Orient2d(points_[a], points_[b], points_[c]); }

  // Sets the twins of two half-edges; -1 marks e as a hull edge.
  void Link(int e, int other) {
    twin_[e] = other;
    if (other >= 0)
      twin_[other] = e;
    else
      hullEdge_[corner_[e]] = e;
  }

  int AddTriangle(int a, int b, int c) {
    const int t = static_cast<int>(corner_.size());
    corner_.insert(corner_.end(), {a, b, c});
    twin_.insert(twin_.end(), {-1, -1, -1});
    return t;
  }

  // The first points up to order[k] lie on one line except order[k]: the only
  // triangulation is the fan from order[k] to the run.
  void StartFan(const std::vector<int>& order, std::size_t k) {
    const int apex = order[k];
    const bool leftTurn = Orient(order[0], order[1], apex) > 0;
    int previous = -1;  // the edge of the previous triangle shared with the next
    for (std::size_t i = 0; i + 1 < k; ++i) {
      const int a = order[i], b = order[i + 1];
      if (leftTurn) {
        const int t = AddTriangle(a, b, apex);  // a->b hull, b->apex, apex->a
        Link(t, -1);
        Link(t + 2, previous);
        Link(t + 1, -1);
        previous = t + 1;
      } else {
        const int t = AddTriangle(b, a, apex);  // b->a hull, a->apex, apex->b
        Link(t, -1);
        Link(t + 1, previous);
        Link(t + 2, -1);
        previous = t + 2;
      }
    }
    // Counter-clockwise hull: the run in one direction, then the apex.
    std::vector<int> ring(order.begin(), order.begin() + static_cast<long>(k));
    if (!leftTurn) std::reverse(ring.begin(), ring.end());
    ring.push_back(apex);
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const int v = ring[i], w = ring[(i + 1) % ring.size()];
      hullNext_[v] = w;
      hullPrev_[w] = v;
    }
  }

  // `last` was inserted just before q and is the hull's extreme point.
  void Insert(int q, int last) {
    int start = last;
    while (Orient(hullPrev_[start], start, q) < 0) start = hullPrev_[start];
    int end = last;
    while (Orient(end, hullNext_[end], q) < 0) end = hullNext_[end];

    std::vector<int>& opposite = pending_;
    opposite.clear();
    int previous = -1;
    for (int v = start; v != end; v = hullNext_[v]) {
      const int n = hullNext_[v];
      const int hull = hullEdge_[v];
      const int t = AddTriangle(v, q, n);  // v->q, q->n, n->v
      Link(t + 2, hull);
      Link(t, previous);
      Link(t + 1, -1);
      previous = t + 1;
      opposite.push_back(t + 2);
    }
    // The hull edge into q starts at `start`, the one out of q ends at `end`.
    for (int v = hullNext_[start]; v != end;) {
      const int n = hullNext_[v];
      hullNext_[v] = hullPrev_[v] = -1;
      hullEdge_[v] = -1;
      v = n;
    }
    hullNext_[start] = q;
    hullPrev_[q] = start;
    hullNext_[q] = end;
    hullPrev_[end] = q;
    for (int e : opposite) Legalize(e);
  }

  // Flips edge a (opposite the new point) and the edges it exposes until
  // each is locally Delaunay. Cocircular quads are left as they are.
  void Legalize(int first) {
    stack_.clear();
    stack_.push_back(first);
    while (!stack_.empty()) {
      const int a = stack_.back();
      stack_.pop_back();
      const int b = twin_[a];
      if (b < 0) continue;
      const int al = NextEdge(a), ar = PrevEdge(a);
      const int bl = PrevEdge(b), br = NextEdge(b);
      const int p0 = corner_[ar], pr = corner_[a], pl = corner_[al], p1 = corner_[bl];
      if (InCircle(points_[pr], points_[pl], points_[p0], points_[p1]) <= 0) continue;
      corner_[a] = p1;
      corner_[b] = p0;
      const int outerB = twin_[bl];
      const int outerA = twin_[ar];
      Link(a, outerB);
      Link(b, outerA);
      Link(ar, bl);
      stack_.push_back(a);
      stack_.push_back(br);
    }
  }

  const std::vector<DelaunayPoint>& points_;
  std::vector<int> corner_;
  std::vector<int> twin_;
  std::vector<int> hullNext_;
  std::vector<int> hullPrev_;
  std::vector<int> hullEdge_;  // hull half-edge leaving each hull point
  std::vector<int> pending_;
  std::vector<int> stack_;
};

}  // namespace

std::vector<DelaunayPoint> TriangulationPoints(const std::vector<DelaunayPoint>& input) {
  // The predicates stay exact only while no partial product overflows or
  // falls below the smallest normal double, which coordinates near 1e300 or
  // near 1e-300 would make happen. Scaling by a power of two is exact; a
  // coordinate below 2^-200 of the largest one then moves by a part of the
  // extent no drawing can show, and with every coordinate either 0 or at
  // least 2^-200 the in-circle test's partial products stay above 2^-1008.
  double largest = 0;
  for (const DelaunayPoint& p : input)
    if (std::isfinite(p.x) && std::isfinite(p.y)) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
  std::vector<DelaunayPoint> points = input;
  if (largest == 0) return points;
  const int shift = -(std::ilogb(largest) + 1);
  const auto place = [shift](double c) {
    const double scaled = std::ldexp(c, shift);
    return std::fabs(scaled) < 0x1p-200 ? 0.0 : scaled;
  };
  for (DelaunayPoint& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    p = {place(p.x), place(p.y)};
  }
  return points;
}

DelaunayMesh Triangulate(const std::vector<DelaunayPoint>& input) {
  const std::vector<DelaunayPoint> points = TriangulationPoints(input);
  DelaunayMesh mesh;
  mesh.nodeOf.assign(points.size(), -1);
  std::vector<int> order;
  order.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    if (std::isfinite(points[i].x) && std::isfinite(points[i].y))
      order.push_back(static_cast<int>(i));
  std::vector<SweepKey> key(points.size());
  for (int i : order) key[i] = KeyOf(points[i]);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const double gap = key[a].value - key[b].value;
    if (std::fabs(gap) > key[a].error + key[b].error) return gap < 0;
    const int sign = CompareKeysExactly(points[a], points[b]);
    return sign < 0 || (sign == 0 && points[a].y < points[b].y);
  });
  // Points placed alike collapse onto the earliest input index of their group.
  std::vector<int> distinct;
  distinct.reserve(order.size());
  for (int i : order) {
    if (!distinct.empty() && points[distinct.back()].x == points[i].x &&
        points[distinct.back()].y == points[i].y) {
      mesh.nodeOf[i] = distinct.back();
      continue;
    }
    mesh.nodeOf[i] = i;
    distinct.push_back(i);
  }
  Builder builder(points, distinct.size());
  builder.Run(distinct);
  mesh.triangles = builder.Triangles();
  return mesh;
}
