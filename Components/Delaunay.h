#pragma once
// Delaunay triangulation of scattered points, the mesh that contour maps of
// XYZ data are drawn over.
//
// Points are inserted in the order of a slightly tilted sweep line, so each
// new point lies strictly outside the hull built so far and is joined to the
// hull edges it sees; edges are then flipped until every triangle is Delaunay.
// The orientation and in-circle tests are exact (a floating-point filter
// with an expansion-arithmetic fallback), so collinear runs, regular grids
// and cocircular points never produce inverted or missing triangles.
#include <array>
#include <initializer_list>
#include <vector>

struct DelaunayPoint {
  double x = 0;
  double y = 0;
};

struct DelaunayMesh {
  // Counter-clockwise triangles, as indices into the input points.
  std::vector<std::array<int, 3>> triangles;
  // For every input point, the input index of the node it became: itself,
  // the first earlier point placed at the same coordinates, or -1 for a
  // point with a non-finite coordinate, which cannot be placed.
  std::vector<int> nodeOf;
};

// The points as the triangulation places them: scaled by a power of two so
// that the largest finite coordinate lies below 1, and a coordinate below
// 2^-200 of it taken as 0, which keeps the exact tests exact for coordinates
// of any size. Points of ordinary spread keep their shape exactly; triangles
// are counter-clockwise and Delaunay for these points.
std::vector<DelaunayPoint> TriangulationPoints(const std::vector<DelaunayPoint>& points);

// Fewer than three distinct points, or all of them on one line, give no
// triangles.
DelaunayMesh Triangulate(const std::vector<DelaunayPoint>& points);

// Sign (+1, 0, -1) of the exact orientation of a, b, c: +1 when they turn
// counter-clockwise.
int Orient2d(const DelaunayPoint& a, const DelaunayPoint& b, const DelaunayPoint& c);
// Sign of the exact in-circle test: +1 when d lies strictly inside the
// circle through the counter-clockwise triangle a, b, c, 0 when on it.
int InCircle(const DelaunayPoint& a, const DelaunayPoint& b, const DelaunayPoint& c,
             const DelaunayPoint& d);
// Sign of the exact sum of the terms, free of rounding.
int SignOfExactSum(std::initializer_list<double> terms);
