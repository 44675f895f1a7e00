/*
 * Checks the Delaunay component in two stages. First, its Orient2d and InCircle predicates are
 * compared with the exact signs of the same determinants computed in __int128 arithmetic. Second,
 * Triangulate is run on seeded uniform, clustered, lattice, circular, collinear, duplicated,
 * non-finite and extreme-magnitude point sets. CheckMesh verifies the mesh structure (the nodeOf
 * mapping, counter-clockwise triangles, each directed edge once, a hull with nothing outside, the
 * triangle count and the covered area) and returns the distinct nodes. Both empty-circle checks
 * call it first, then test each circumcircle against all nodes or against nearby grid buckets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "Components/Delaunay.h"

namespace {

using Points = std::vector<DelaunayPoint>;

// --- Exact predicates against integer arithmetic ---------------------------

// Coordinates base + n * step are exact doubles for |n| < 2^28, and both
// signs are translation- and scale-invariant, so integer n give the true
// answer.
constexpr double kBase = 0x1p24;
constexpr double kStep = 0x1p-28;

// Maps integer lattice coordinates to doubles exactly; for example Lattice(3, -1) is (2^24 +
// 3·2^-28, 2^24 - 2^-28), so predicate signs on the results match those on the integers.
DelaunayPoint Lattice(long long nx, long long ny) {
  return {kBase + static_cast<double>(nx) * kStep, kBase + static_cast<double>(ny) * kStep};
}

int SignOf(__int128 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// c holds a, b, c, d as consecutive (x, y) pairs; after translating by d this is the lifted 3x3
// incircle determinant, positive when d lies inside the circle through counter-clockwise a, b, c
// and zero when the four are cocircular. With the test's coordinates at most 5·2^22 + 1 in size,
// differences stay under 2^26, so every product stays far inside the __int128 range.
int InCircleInt(const std::array<long long, 8>& c) {
  const __int128 adx = c[0] - c[6], ady = c[1] - c[7], bdx = c[2] - c[6], bdy = c[3] - c[7];
  const __int128 cdx = c[4] - c[6], cdy = c[5] - c[7];
  return SignOf((adx * adx + ady * ady) * (bdx * cdy - bdy * cdx) +
                (bdx * bdx + bdy * bdy) * (cdx * ady - cdy * adx) +
                (cdx * cdx + cdy * cdy) * (adx * bdy - ady * bdx));
}

TEST(DelaunayPredicates, OrientationNearTheDiagonal) {
  // Points a few units in the last place from (0.5, 0.5), against (12, 12)
  // and (24, 24): plain floating point gets many of these signs wrong. In
  // units of 2^-53 every coordinate is an integer.
  const __int128 unit = static_cast<__int128>(1) << 53;
  const DelaunayPoint b{12, 12}, c{24, 24};
  for (int i = 0; i < 128; ++i)
    for (int j = 0; j < 128; ++j) {
      const DelaunayPoint a{0.5 + i * 0x1p-53, 0.5 + j * 0x1p-53};
      // Near 0.5 doubles are spaced 2^-53 apart, so a's coordinates are exactly unit/2 + i and
      // unit/2 + j in these units.
      const __int128 ax = unit / 2 + i, ay = unit / 2 + j, b0 = 12 * unit, c0 = 24 * unit;
      // With b − c equal in both components the determinant reduces to −12·2^53·(ax − ay), so the
      // expected sign is that of j − i: i = 3, j = 5 puts a just above the diagonal and expects 1,
      // and i = j expects 0.
      const int expected = SignOf((ax - c0) * (b0 - c0) - (ay - c0) * (b0 - c0));
      ASSERT_EQ(Orient2d(a, b, c), expected) << i << " " << j;
    }
}

TEST(DelaunayPredicates, InCircleOfCocircularAndNudgedLatticePoints) {
  // Integer points on the circle of radius 5 * 2^22 around the origin, large
  // enough that the products round in plain floating point.
  const long long s = 1LL << 22;
  const std::vector<std::pair<long long, long long>> circle = {
      {5, 0}, {4, 3}, {3, 4}, {0, 5}, {-3, 4}, {-4, 3}, {-5, 0}, {-4, -3}, {-3, -4}, {0, -5},
      {3, -4}, {4, -3}};
  // A fixed seed keeps the 2000 drawn quadruples the same on every run.
  std::mt19937 random(3);
  std::uniform_int_distribution<std::size_t> pick(0, circle.size() - 1);
  std::uniform_int_distribution<int> nudge(-1, 1);
  for (int i = 0; i < 2000; ++i) {
    std::size_t idx[4];
    for (auto& k : idx) k = pick(random);
    // Only the first three indices are sorted; the fourth, the query point, may equal one of them
    // or any other circle point, giving a cocircular case whose exact answer is zero.
    std::sort(idx, idx + 3);  // counter-clockwise order around the circle
    // A repeated index among the first three would give a degenerate triangle, so such draws are
    // skipped and fewer than 2000 cases are checked.
    if (idx[0] == idx[1] || idx[1] == idx[2]) continue;
    std::array<long long, 8> c{};
    for (int k = 0; k < 4; ++k) {
      c[2 * k] = circle[idx[k]].first * s;
      c[2 * k + 1] = circle[idx[k]].second * s;
    }
    // Moving the query point by at most one lattice unit per axis turns many cocircular cases into
    // points just inside or outside, where rounding is most likely to flip the sign.
    c[6] += nudge(random);
    c[7] += nudge(random);
    const int expected = InCircleInt(c);
    ASSERT_EQ(InCircle(Lattice(c[0], c[1]), Lattice(c[2], c[3]), Lattice(c[4], c[5]),
                       Lattice(c[6], c[7])),
              expected)
        << i;
  }
}

// --- Properties of a triangulation -----------------------------------------

double Area2(const DelaunayPoint& a, const DelaunayPoint& b, const DelaunayPoint& c) {
  // Twice the signed area, positive for counter-clockwise a, b, c; used only for sums where
  // rounding is tolerated.
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Twice the area of the convex hull (monotone chain, exact turns).
double HullArea2(Points p) {
  // Lexicographic order by x then y, as the monotone chain needs.
  std::sort(p.begin(), p.end(), [](auto& a, auto& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return 0;
  Points hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Orient2d(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  // Starting t at k + 1 keeps the finished lower chain from being popped by the upper pass.
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Orient2d(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
    hull[k++] = p[i - 1];
  }
  double area = 0;
  // The upper pass ends by repeating the first point, which this fan leaves out; for the unit
  // square k is 5 and the fan adds two triangles of 1 each, giving 2.
  for (std::size_t i = 1; i + 2 < k; ++i) area += Area2(hull[0], hull[i], hull[i + 1]);
  return area;
}

// Checks everything except the empty-circle property; returns the distinct nodes.
std::vector<int> CheckMesh(const Points& points, const DelaunayMesh& mesh) {
  std::vector<int> nodes;
  EXPECT_EQ(mesh.nodeOf.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int n = mesh.nodeOf[i];
    // A point that maps to itself is a node of the mesh and is recorded once.
    if (n == static_cast<int>(i)) {
      nodes.push_back(n);
    } else if (n < 0) {
      // Only points with a non-finite coordinate may be left out with a negative entry.
      EXPECT_FALSE(std::isfinite(points[i].x) && std::isfinite(points[i].y));
    } else {
      // Only an exact duplicate may be merged, and onto an earlier point.
      EXPECT_LT(n, static_cast<int>(i));
      EXPECT_EQ(points[n].x, points[i].x);
      EXPECT_EQ(points[n].y, points[i].y);
      EXPECT_EQ(mesh.nodeOf[n], n);
    }
  }
  std::map<std::pair<int, int>, int> directed;
  std::set<int> used;
  double area = 0;
  for (const auto& t : mesh.triangles) {
    for (int v : t) {
      // Triangle corners must be nodes, never merged or dropped points.
      EXPECT_TRUE(v >= 0 && v < static_cast<int>(points.size()) && mesh.nodeOf[v] == v);
      used.insert(v);
    }
    // Orient2d is exact, so requiring exactly 1 rejects both clockwise and zero-area triangles.
    EXPECT_EQ(Orient2d(points[t[0]], points[t[1]], points[t[2]]), 1);
    area += Area2(points[t[0]], points[t[1]], points[t[2]]);
    for (int k = 0; k < 3; ++k) ++directed[{t[k], t[(k + 1) % 3]}];
  }
  // Degenerate inputs give no triangles, and the hull checks below need at least one.
  if (mesh.triangles.empty()) return nodes;
  EXPECT_EQ(used.size(), nodes.size()) << "a node is missing from the mesh";
  // Each directed edge once; an edge without its reverse is on the hull, with
  // every node on its left or on its line.
  std::set<int> hullNodes;
  std::size_t hullEdges = 0;
  for (const auto& [edge, count] : directed) {
    // A directed edge seen twice means two triangles overlap on the same side of it.
    EXPECT_EQ(count, 1);
    // An edge whose reverse also appears is shared by two triangles and so is interior.
    if (directed.count({edge.second, edge.first})) continue;
    ++hullEdges;
    hullNodes.insert(edge.first);
    const auto outside = std::count_if(nodes.begin(), nodes.end(), [&](int n) {
      return Orient2d(points[edge.first], points[edge.second], points[n]) < 0;
    });
    EXPECT_EQ(outside, 0) << "hull edge " << edge.first << "-" << edge.second;
  }
  // Each hull edge records its start node, so equal counts mean no node starts two boundary edges.
  EXPECT_EQ(hullEdges, hullNodes.size());
  // A triangulation of n nodes with h of them on the hull has 2n - 2 - h triangles.
  EXPECT_EQ(mesh.triangles.size(), 2 * nodes.size() - 2 - hullNodes.size());
  Points distinct;
  for (int n : nodes) distinct.push_back(points[n]);
  const double hull = HullArea2(distinct);
  // The triangles' areas must sum to the hull's within a relative 1e-9, so they cover it without
  // gaps or overlaps.
  EXPECT_NEAR(area, hull, 1e-9 * hull);
  return nodes;
}

// Every triangle is tested against every node, so this is used only for sets of a few hundred
// points; the first node found inside a circle stops the check.
void CheckEmptyCirclesExactly(const Points& points, const DelaunayMesh& mesh) {
  const std::vector<int> nodes = CheckMesh(points, mesh);
  for (const auto& t : mesh.triangles)
    for (int n : nodes)
      ASSERT_LE(InCircle(points[t[0]], points[t[1]], points[t[2]], points[n]), 0);
}

// For larger sets: nodes are bucketed in a grid and each circumcircle only
// tests the buckets its bounding box meets.
void CheckEmptyCirclesIndexed(const Points& points, const DelaunayMesh& mesh) {
  const std::vector<int> nodes = CheckMesh(points, mesh);
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int n : nodes) {
    x0 = std::min(x0, points[n].x), x1 = std::max(x1, points[n].x);
    y0 = std::min(y0, points[n].y), y1 = std::max(y1, points[n].y);
  }
  // About one node per cell: 5000 nodes give a 70 × 70 grid.
  const int cells = std::max(1, static_cast<int>(std::sqrt(nodes.size())));
  const double w = (x1 - x0) / cells, h = (y1 - y0) / cells;
  const auto cellOf = [&](double v, double lo, double size) {
    // Clamping puts the maximum coordinate, and circle extents beyond the nodes' box, into the
    // edge cells.
    return std::clamp(static_cast<int>((v - lo) / size), 0, cells - 1);
  };
  std::vector<std::vector<int>> bucket(static_cast<std::size_t>(cells) * cells);
  for (int n : nodes) bucket[cellOf(points[n].y, y0, h) * cells + cellOf(points[n].x, x0, w)].push_back(n);
  for (const auto& t : mesh.triangles) {
    const DelaunayPoint &a = points[t[0]], &b = points[t[1]], &c = points[t[2]];
    // d is four times the triangle's signed area, the denominator of the circumcentre formula
    // taken relative to a.
    const double d = 2 * Area2(a, b, c);
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double ux = a.x + (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d;
    const double uy = a.y + (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d;
    // The floating-point circumcentre and radius are approximate, so the radius is widened by a
    // relative 1e-6 and by 1e-9 of the extent; buckets only need to include every candidate, and
    // InCircle decides exactly.
    const double r = std::hypot(a.x - ux, a.y - uy) * (1 + 1e-6) + 1e-9 * (x1 - x0 + y1 - y0);
    // Only buckets meeting the circle's bounding box can hold a node inside it.
    for (int j = cellOf(uy - r, y0, h); j <= cellOf(uy + r, y0, h); ++j)
      for (int i = cellOf(ux - r, x0, w); i <= cellOf(ux + r, x0, w); ++i)
        for (int n : bucket[j * cells + i]) ASSERT_LE(InCircle(a, b, c, points[n]), 0);
  }
}

Points Uniform(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  Points p(count);
  for (auto& q : p) q = {u(random), u(random)};
  return p;
}

Points Clustered(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> centre(-100, 100);
  // Clusters of up to 50 points with standard deviation 0.01 around centres spread over [−100,
  // 100), mixing tiny and large distances in one set.
  std::normal_distribution<double> spread(0, 0.01);
  Points p;
  while (static_cast<int>(p.size()) < count) {
    const double cx = centre(random), cy = centre(random);
    for (int i = 0; i < 50 && static_cast<int>(p.size()) < count; ++i)
      p.push_back({cx + spread(random), cy + spread(random)});
  }
  return p;
}

Points Grid(int nx, int ny, double step, double offset) {
  Points p;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) p.push_back({offset + i * step, offset + j * step});
  return p;
}

// Lines of equal x + 633/1024 y: many points tie on the sweep order.
Points SkewedLattice() {
  Points p;
  for (int a = 0; a < 12; ++a)
    for (int b = 0; b < 12; ++b) p.push_back({a * (633.0 / 1024.0), static_cast<double>(b)});
  return p;
}

Points Circle(int count, double radius, double offset) {
  Points p;
  for (int i = 0; i < count; ++i) {
    // Rounded cosines and sines leave the points only nearly cocircular, so the predicates meet
    // determinants close to zero.
    const double a = 2 * M_PI * i / count;
    p.push_back({offset + radius * std::cos(a), offset + radius * std::sin(a)});
  }
  return p;
}

TEST(Delaunay, SmallSetsAreDelaunayExactly) {
  const std::vector<std::pair<const char*, Points>> cases = {
      {"uniform", Uniform(300, 1)},
      {"clustered", Clustered(300, 2)},
      {"grid", Grid(25, 20, 0.1, 0)},
      {"grid far from the origin", Grid(12, 12, 0x1p-20, 1e6)},
      {"skewed lattice", SkewedLattice()},
      {"circle", Circle(64, 1, 0)},
      {"circle far from the origin", Circle(40, 1e-3, 1e5)},
  };
  for (const auto& [name, points] : cases) {
    SCOPED_TRACE(name);
    const DelaunayMesh mesh = Triangulate(points);
    EXPECT_FALSE(mesh.triangles.empty());
    CheckEmptyCirclesExactly(points, mesh);
  }
}

TEST(Delaunay, CrowdedSmallIntegerPointsAreDelaunay) {
  // Few distinct values: many duplicates, collinear runs and cocircular sets.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Each axis takes 3 to 11 values spaced 0.1; seed 40 gives 7 values per axis, so 210 points
    // fall on 49 positions.
    std::uniform_int_distribution<int> value(0, 2 + seed % 9);
    Points points(10 + seed * 5);
    for (auto& p : points) p = {value(random) * 0.1, value(random) * 0.1};
    CheckEmptyCirclesExactly(points, Triangulate(points));
  }
}

TEST(Delaunay, LargeSetsAreDelaunay) {
  const std::vector<std::pair<const char*, Points>> cases = {
      {"uniform", Uniform(5000, 4)},
      {"clustered", Clustered(4000, 5)},
      {"grid", Grid(70, 60, 1, 0)},
  };
  for (const auto& [name, points] : cases) {
    SCOPED_TRACE(name);
    CheckEmptyCirclesIndexed(points, Triangulate(points));
  }
}

TEST(Delaunay, DegenerateInputGivesNoTriangles) {
  const std::vector<std::pair<const char*, Points>> cases = {
      {"empty", {}},
      {"one point", {{1, 2}}},
      {"two distinct points repeated", {{0, 0}, {1, 1}, {0, 0}, {1, 1}}},
      {"collinear run", {{0, 0}, {3, 3}, {1, 1}, {2, 2}, {0.5, 0.5}}},
      {"vertical run", {{2, 0}, {2, 5}, {2, -1}, {2, 3}}},
      {"not a number", {{0, 0}, {1, 0}, {NAN, 1}}},
  };
  for (const auto& [name, points] : cases) {
    SCOPED_TRACE(name);
    // Each case has fewer than three distinct finite points off one line, so the mesh is empty,
    // yet CheckMesh still checks nodeOf for every point.
    const DelaunayMesh mesh = Triangulate(points);
    EXPECT_TRUE(mesh.triangles.empty());
    CheckMesh(points, mesh);
  }
}

TEST(Delaunay, CollinearRunsAroundOtherPoints) {
  const std::vector<std::pair<const char*, Points>> cases = {
      {"run and one point", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 1}}},
      {"run and one point below", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, -1}}},
      {"vertical run first", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 1.5}, {2, 0}}},
      {"runs on every side", Grid(2, 2, 1, 0)},
  };
  for (const auto& [name, points] : cases) {
    SCOPED_TRACE(name);
    const DelaunayMesh mesh = Triangulate(points);
    EXPECT_FALSE(mesh.triangles.empty());
    CheckEmptyCirclesExactly(points, mesh);
  }
  // A long run on the hull keeps every one of its nodes.
  Points line;
  // 101 points along the x-axis with one point just above them; every run point must remain a node
  // on the hull.
  for (int i = 0; i <= 100; ++i) line.push_back({i * 0.1, 0});
  line.push_back({5, 0.01});
  const DelaunayMesh mesh = Triangulate(line);
  EXPECT_EQ(mesh.triangles.size(), 100u);
  CheckEmptyCirclesExactly(line, mesh);
}

TEST(Delaunay, DuplicatesMergeOntoTheirFirstOccurrence) {
  Points points = Grid(8, 8, 1, 0);
  const Points original = points;
  std::mt19937 random(9);
  // 40 draws from the 64 grid points add repeats; shuffling can place a repeat before its grid
  // copy, so merges go onto whichever copy comes first.
  for (int i = 0; i < 40; ++i) points.push_back(original[random() % original.size()]);
  std::shuffle(points.begin(), points.end(), random);
  const DelaunayMesh mesh = Triangulate(points);
  const std::vector<int> nodes = CheckMesh(points, mesh);
  // Duplicates are merged, so exactly the 64 grid positions remain as nodes.
  EXPECT_EQ(nodes.size(), original.size());
  CheckEmptyCirclesExactly(points, mesh);
}

Points Scaled(Points points, double factor) {
  for (auto& p : points) p = {p.x * factor, p.y * factor};
  return points;
}

// Products of coordinates near 1e300 overflow and those near 1e-300 fall
// below the doubles, which once gave inverted and overlapping triangles.
TEST(Delaunay, CoordinatesOfAnySizeAreTriangulated) {
  Points mixed = Scaled(Uniform(60, 6), 1e300);
  mixed.push_back({5e-324, 5e-324});
  mixed.push_back({0, 0});
  mixed.push_back({-1e-300, 1e-310});
  const std::vector<std::pair<const char*, Points>> cases = {
      {"near the largest double", Scaled(Circle(40, 1, 0), 1e300)},
      {"grid near the largest double", Scaled(Grid(10, 10, 1, -4.5), 1e307)},
      {"near the smallest double", Scaled(Uniform(80, 7), 1e-305)},
      {"huge and tiny together", mixed},
  };
  for (const auto& [name, points] : cases) {
    SCOPED_TRACE(name);
    const DelaunayMesh mesh = Triangulate(points);
    EXPECT_FALSE(mesh.triangles.empty());
    // The empty-circle check runs on the coordinates returned by TriangulationPoints, since
    // products of the raw ones overflow or underflow.
    CheckEmptyCirclesExactly(TriangulationPoints(points), mesh);
  }
  // Ordinary coordinates are placed without changing their shape.
  const Points uniform = Uniform(50, 8);
  const Points placed = TriangulationPoints(uniform);
  for (std::size_t i = 0; i < uniform.size(); ++i)
    EXPECT_EQ(placed[i].x / uniform[i].x, placed[0].x / uniform[0].x);
}

TEST(Delaunay, NonFinitePointsAreLeftOut) {
  const Points points = {{0, 0}, {1, 0}, {INFINITY, 0}, {0, 1}, {NAN, NAN}, {1, 1}};
  const DelaunayMesh mesh = Triangulate(points);
  // The infinite and NaN points get −1, and no triangle may use them.
  EXPECT_EQ(mesh.nodeOf[2], -1);
  EXPECT_EQ(mesh.nodeOf[4], -1);
  // The four finite points form a unit square, which splits into 2 triangles.
  EXPECT_EQ(mesh.triangles.size(), 2u);
  for (const auto& t : mesh.triangles)
    for (int v : t) EXPECT_TRUE(v != 2 && v != 4);
}

}  // namespace
