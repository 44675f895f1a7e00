#include "Components/ContourMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "canvas/RecordingCanvas.h"

namespace {

// A recording canvas that also keeps the pictures it is given.
class PictureCanvas : public RecordingCanvas {
 public:
  struct Drawn {
    int x1, y1, x2, y2;
    RasterImage picture;
  };
  std::vector<Drawn> pictures;
  void StretchDraw(int x1, int y1, int x2, int y2, const RasterImage& picture) override {
    pictures.push_back({x1, y1, x2, y2, picture});
    RecordingCanvas::StretchDraw(x1, y1, x2, y2, picture);
  }
};

// Nodes of a grid given row by row: node (i, j) at (i * dx, j * dy).
TContourMap GridMap(int nx, int ny, double dx, double dy, const std::function<double(double, double)>& value) {
  TContourMap m;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) m.AddNode(i * dx, j * dy, value(i * dx, j * dy));
  return m;
}

long long Cross(long long ax, long long ay, long long bx, long long by, long long cx, long long cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

using IntPoints = std::vector<std::pair<long long, long long>>;

// The convex hull of integer points, counter-clockwise (monotone chain).
IntPoints ConvexHull(IntPoints p) {
  std::sort(p.begin(), p.end());
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return {};
  IntPoints h(2 * p.size());
  std::size_t k = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t start = k;
    for (const auto& q : p) {
      while (k >= start + 2 && Cross(h[k - 2].first, h[k - 2].second, h[k - 1].first, h[k - 1].second, q.first,
                                     q.second) <= 0)
        --k;
      h[k++] = q;
    }
    --k;
    std::reverse(p.begin(), p.end());
  }
  h.resize(k);
  return h;
}

// Twice the area of the convex hull.
long long HullArea2(const IntPoints& points) {
  const IntPoints h = ConvexHull(points);
  long long area = 0;
  for (std::size_t i = 0; i < h.size(); ++i) {
    const auto& a = h[i];
    const auto& b = h[(i + 1) % h.size()];
    area += a.first * b.second - b.first * a.second;
  }
  return std::llabs(area);
}

long long MeshArea2(const TContourMap& m) {
  long long area = 0;
  for (int k = 1; k <= m.NumElement(); ++k) {
    const auto& t = m.Vertex[k];
    area += std::llabs(Cross(std::llround(m.x[t[0]]), std::llround(m.y[t[0]]), std::llround(m.x[t[1]]),
                             std::llround(m.y[t[1]]), std::llround(m.x[t[2]]), std::llround(m.y[t[2]])));
  }
  return area;
}

// `count` nodes at random whole-pixel places in 0..`extent` on both axes
// (the same places for the same seed), each with the value `value` gives it;
// returns the places.
IntPoints AddScatteredNodes(TContourMap& m, unsigned seed, int count, int extent,
                            const std::function<double(int, int)>& value) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> coord(0, extent);
  IntPoints points;
  for (int k = 0; k < count; ++k) {
    const int px = coord(rng), py = coord(rng);
    m.AddNode(px, py, value(px, py));
    points.push_back({px, py});
  }
  return points;
}

int LinearNearest(const TContourMap& m, double qx, double qy) {
  double best = 1e18;
  int result = 0;
  for (int k = 1; k <= m.NumElement(); ++k) {
    const double d2 = (qx - m.Xcenter[k]) * (qx - m.Xcenter[k]) + (qy - m.Ycenter[k]) * (qy - m.Ycenter[k]);
    if (d2 < best) best = d2, result = k;
  }
  return result;
}

}  // namespace

// --- Mesh -------------------------------------------------------------------

TEST(ContourMesh, GridGivenRowByRow) {
  TContourMap m = GridMap(3, 3, 10, 10, [](double, double) { return 0.0; });
  m.GenerateMesh();
  EXPECT_EQ(m.NX, 3);
  EXPECT_EQ(m.NY, 3);
  ASSERT_EQ(m.NumElement(), 8);
  // First triangles of the cells, then the second ones, split along the
  // diagonal from (i + 1, j) to (i, j + 1).
  EXPECT_EQ(m.Vertex[1], (std::array<int, 3>{1, 2, 4}));
  EXPECT_EQ(m.Vertex[2], (std::array<int, 3>{2, 3, 5}));
  EXPECT_EQ(m.Vertex[5], (std::array<int, 3>{2, 4, 5}));
  EXPECT_EQ(m.Vertex[8], (std::array<int, 3>{6, 8, 9}));
  // No centroids for a grid until they are asked for, but room for them.
  EXPECT_EQ(m.Xcenter.size(), 9u);
  EXPECT_EQ(m.Xcenter[1], 0.0);
}

TEST(ContourMesh, RunsOfRisingXAreRowsToo) {
  // Rows whose y drifts along the row: found by the runs of rising x.
  TContourMap m;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) m.AddNode(10.0 * i, 20.0 * j + i, 0);
  m.GenerateMesh();
  EXPECT_EQ(m.NX, 3);
  EXPECT_EQ(m.NY, 4);
  EXPECT_EQ(m.NumElement(), 12);
  EXPECT_EQ(m.Vertex[1], (std::array<int, 3>{1, 2, 4}));
}

TEST(ContourMesh, GenerateGridDropsExtraNodesAndRefusesMissingOnes) {
  TContourMap m = GridMap(5, 1, 10, 10, [](double, double) { return 1.0; });
  m.GenerateGrid(2, 2);
  EXPECT_EQ(m.NumNode(), 4);
  EXPECT_EQ(m.NumElement(), 2);
  m.GenerateGrid(3, 3);  // nine nodes wanted, four there
  EXPECT_EQ(m.NumElement(), 0);
  EXPECT_EQ(m.NumNode(), 4);
}

TEST(ContourMesh, SingleRowAndTooFewNodesGiveNoTriangles) {
  TContourMap row = GridMap(5, 1, 10, 10, [](double, double) { return 1.0; });
  row.GenerateMesh();
  EXPECT_EQ(row.NX, 5);
  EXPECT_EQ(row.NY, 1);
  EXPECT_EQ(row.NumElement(), 0);

  const std::vector<std::vector<std::pair<double, double>>> cases = {
      {},
      {{3, 4}},
      {{0, 0}, {5, 5}},
      {{0, 0}, {5, 5}, {5, 5}, {0, 0}},       // two distinct nodes
      {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {5, 10}},  // one slanted line
  };
  for (const auto& nodes : cases) {
    TContourMap m;
    for (const auto& [px, py] : nodes) m.AddNode(px, py, 1);
    m.GenerateMesh();
    EXPECT_EQ(m.NumElement(), 0) << nodes.size() << " nodes";
    EXPECT_EQ(m.NearestTriangle(1, 1), 0);
  }
}

TEST(ContourMesh, ScatteredNodesCoverTheirHullOnce) {
  TContourMap m;
  const IntPoints points = AddScatteredNodes(m, 7, 300, 400, [](int px, int py) { return px + py; });
  // Copies of earlier nodes and a node that cannot be placed.
  for (int k = 1; k <= 20; ++k) m.AddNode(m.x[k], m.y[k], -1);
  m.AddNode(std::numeric_limits<double>::quiet_NaN(), 5, 0);
  m.GenerateMesh();

  EXPECT_EQ(m.NX, 0);
  ASSERT_GT(m.NumElement(), 0);
  EXPECT_EQ(MeshArea2(m), HullArea2(points));
  for (int k = 1; k <= m.NumElement(); ++k) {
    for (int node : m.Vertex[k]) {
      ASSERT_GE(node, 1);
      ASSERT_LE(node, 300) << "a copy or the unplaceable node is in triangle " << k;
    }
    const auto& t = m.Vertex[k];
    EXPECT_DOUBLE_EQ(m.Xcenter[k], (m.x[t[0]] + m.x[t[1]] + m.x[t[2]]) / 3);
    EXPECT_DOUBLE_EQ(m.Ycenter[k], (m.y[t[0]] + m.y[t[1]] + m.y[t[2]]) / 3);
  }
}

TEST(ContourMesh, NodesThatOnlyLookLikeAGridAreTriangulated) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> nodes;
  };
  const std::vector<Case> cases = {
      // First and last node share x: a grid of one column would have no triangles.
      {"first and last x equal", {{0, 0}, {30, 10}, {10, 40}, {50, 30}, {60, 50}, {0, 60}}},
      // x falls at once, so the first run has one node.
      {"falling x", {{50, 0}, {40, 30}, {0, 10}, {20, 50}, {60, 60}}},
      // A 3 x 3 grid by rows with its middle node missing.
      {"grid with a gap", {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {20, 10}, {0, 20}, {10, 20}, {20, 20}}},
      // Two runs of three rising x, but the third run falls.
      {"third run falls", {{0, 0}, {10, 5}, {20, 0}, {0, 10}, {10, 15}, {20, 10}, {15, 20}, {5, 25}, {0, 22}}},
  };
  for (const Case& c : cases) {
    TContourMap m;
    IntPoints points;
    for (const auto& [px, py] : c.nodes) {
      m.AddNode(px, py, 0);
      points.push_back({std::llround(px), std::llround(py)});
    }
    m.GenerateMesh();
    EXPECT_EQ(m.NX, 0) << c.what;
    EXPECT_EQ(MeshArea2(m), HullArea2(points)) << c.what;
  }
}

// --- Outline and contour lines ------------------------------------------------

TEST(ContourDrawing, ElementOutlinesAtDrawnPoints) {
  TContourMap m = GridMap(2, 2, 10.7, 20.4, [](double, double) { return 0.0; });
  m.GenerateMesh();
  RecordingCanvas canvas;
  canvas.SetPen(0, 3, PenStyle::Dot);
  m.TargetCanvas = &canvas;
  m.Left = 100;
  m.Top = 50;
  m.MagScreen = 2;
  canvas.Clear();
  m.DrawElement(0x00FF00);
  // trunc(2 * 10.7) = 21, trunc(2 * 20.4) = 40.
  EXPECT_EQ(canvas.DrawingLines(), (std::vector<std::string>{
                                       "polygon 100,50 121,50 100,90 pen=0x00FF00 w=3 dot brush=0xFFFFFF clear",
                                       "polygon 121,50 100,90 121,90 pen=0x00FF00 w=3 dot brush=0xFFFFFF clear",
                                   }));
}

TEST(ContourDrawing, LevelsFromMaxDownInSteps) {
  // v = x / 100 on a 1200 x 120 rectangle of two triangles: level L crosses
  // at x = 100 L, and the diagonal at y = 10 (12 - L).
  TContourMap m = GridMap(2, 2, 1200, 120, [](double px, double) { return px / 100; });
  m.GenerateMesh();
  RecordingCanvas canvas;
  canvas.SetPen(0, 1, PenStyle::Dash);
  m.TargetCanvas = &canvas;
  m.Left = 10;
  m.Top = 20;
  canvas.Clear();
  m.DrawContour(0x0000FF, 10, 0, 2.5f, 2);
  EXPECT_EQ(canvas.Lines(), (std::vector<std::string>{
                                "pen 0x0000FF w=2 dash",
                                "polyline 1010,20 1010,39 1010,140 pen=0x0000FF w=2 dash",  // 10.001
                                "polyline 760,20 760,64 760,140 pen=0x0000FF w=2 dash",     // 7.501
                                "polyline 510,20 510,89 510,140 pen=0x0000FF w=2 dash",     // 5.001
                                "polyline 260,20 260,114 260,140 pen=0x0000FF w=2 dash",    // 2.501
                                "polyline 10,20 10,139 10,140 pen=0x0000FF w=2 dash",       // 0.001
                                "pen 0x0000FF w=1 dash",
                            }));
}

TEST(ContourDrawing, SidesOfOneTriangle) {
  // Nodes (0,0), (100,0), (0,100) with the values below; one level,
  // Max * 1.0001. Sides (1,2) and (1,3) first; (2,3) only after a single
  // crossing or two at the same x; a line only for exactly two crossings.
  struct Case {
    std::array<double, 3> values;
    float max;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{0, 10, 10}, 5, {"polyline 50,0 0,50"}},   // both first sides
      {{10, 0, 10}, 5, {"polyline 49,0 49,50"}},  // one first side, then (2,3)
      // The level 0 passes through node 2: the side (2,3) starting there crosses.
      {{-1, 0, 1}, 0, {"polyline 0,50 100,0"}},
      // Through node 1: both first sides cross there (same x), so (2,3) is
      // walked too, and three crossings draw nothing.
      {{0, -1, 1}, 0, {}},
  };
  for (const Case& c : cases) {
    TContourMap m;
    m.AddNode(0, 0, c.values[0]);
    m.AddNode(100, 0, c.values[1]);
    m.AddNode(0, 100, c.values[2]);
    m.Vertex = {{0, 0, 0}, {1, 2, 3}};
    RecordingCanvas canvas;
    m.TargetCanvas = &canvas;
    m.DrawContour(0, c.max, c.max, 1, 1);
    std::vector<std::string> lines;
    for (const std::string& line : canvas.DrawingLines()) lines.push_back(line.substr(0, line.find(" pen=")));
    EXPECT_EQ(lines, c.lines) << c.values[0] << " " << c.values[1] << " " << c.values[2];
  }
}

TEST(ContourDrawing, LevelsJoinAcrossAGrid) {
  // A cone sampled on a grid: each level is a closed ring, drawn as few runs.
  TContourMap m = GridMap(21, 21, 10, 10, [](double px, double py) { return std::hypot(px - 100, py - 100); });
  m.GenerateMesh();
  RecordingCanvas canvas;
  m.TargetCanvas = &canvas;
  canvas.Clear();
  m.DrawContour(0, 80, 20, 20, 1);  // 80.008, 60.008, 40.008, 20.008
  const auto lines = canvas.DrawingLines();
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines) {
    ASSERT_EQ(line.rfind("polyline ", 0), 0u) << line;
    // The ring closes: its first point comes again at the end.
    const std::string points = line.substr(9, line.find(" pen=") - 9);
    const std::string first = points.substr(0, points.find(' '));
    EXPECT_EQ(points.substr(points.rfind(' ') + 1), first) << line;
  }
}

TEST(ContourDrawing, StepsThatWouldNeverEndAreCut) {
  TContourMap m = GridMap(2, 2, 1200, 120, [](double px, double) { return px / 100; });
  m.GenerateMesh();
  RecordingCanvas canvas;
  m.TargetCanvas = &canvas;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float step;
    std::size_t levels;
  };
  for (const Case c : {Case{0, 1}, Case{-2, 1}, Case{nan, 1}, Case{1e-7f, TContourMap::MaxContourLevels}}) {
    canvas.Clear();
    m.DrawContour(0, 10, 0, c.step, 1);
    EXPECT_EQ(canvas.DrawingLines().size(), c.levels) << c.step;
  }
}

// --- Shading ------------------------------------------------------------------

TEST(ContourShading, ColourOfAverages) {
  const std::int32_t color = 0x204080;  // blue 0x20, green 0x40, red 0x80
  struct Case {
    float max, min, average;
    std::int32_t expected;
  };
  const Case cases[] = {
      {10, 0, -1, 0xFFFFFF},
      {10, 0, 0, 0xFFFFFF},
      {10, 0, 5, 0x90A0C0},  // halfway: 255 - trunc((255 - c) * 0.5) per component
      {10, 0, 10, color},
      {10, 0, 12, color},
      {3, 3, 2, 0xFFFFFF},  // an empty range: white below it, else the colour
      {3, 3, 3, color},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TContourMap::ShadingColor(color, c.max, c.min, c.average), c.expected)
        << c.average << " over " << c.min << ".." << c.max;
}

TEST(ContourShading, PixelsFollowTheSurfaceValue) {
  // v = x / 4 over a 40 x 30 rectangle: the value at pixel centre i + 0.5.
  TContourMap m = GridMap(2, 2, 40, 30, [](double px, double) { return px / 4; });
  m.GenerateMesh();
  PictureCanvas canvas;
  m.TargetCanvas = &canvas;
  m.Left = 5;
  m.Top = 7;
  const std::int32_t color = 0x204080;
  m.DrawShadingMap(color, 10, 0);
  ASSERT_EQ(canvas.pictures.size(), 1u);
  const auto& d = canvas.pictures[0];
  EXPECT_EQ(canvas.DrawingLines(), std::vector<std::string>{"image 5,7 45,37 size=40x30"});
  const int components[3] = {0x80, 0x40, 0x20};  // red, green, blue
  for (int j = 0; j < 30; ++j)
    for (int i = 0; i < 40; ++i) {
      const std::uint8_t* px = &d.picture.rgba[(j * 40 + i) * 4];
      ASSERT_EQ(px[3], 255) << i << "," << j;
      const double ratio = 0.99 * (i + 0.5) / 4 / 10;
      for (int c = 0; c < 3; ++c) {
        const int expected = 255 - static_cast<int>((255 - components[c]) * ratio);
        ASSERT_NEAR(px[c], expected, 1) << i << "," << j << " component " << c;
      }
    }
}

TEST(ContourShading, EmptyRangeIsWhiteBelowAndColourFromIt) {
  // v = x / 4: 0.99 v reaches 5 between pixel 19 and pixel 20.
  TContourMap m = GridMap(2, 2, 40, 30, [](double px, double) { return px / 4; });
  m.GenerateMesh();
  PictureCanvas canvas;
  m.TargetCanvas = &canvas;
  m.DrawShadingMap(0x204080, 5, 5);
  ASSERT_EQ(canvas.pictures.size(), 1u);
  const RasterImage& pic = canvas.pictures[0].picture;
  for (int j = 0; j < 30; ++j)
    for (int i = 0; i < 40; ++i) {
      const std::uint8_t* px = &pic.rgba[(j * 40 + i) * 4];
      const std::vector<int> expected = i < 20 ? std::vector<int>{255, 255, 255, 255} : std::vector<int>{0x80, 0x40, 0x20, 255};
      ASSERT_EQ(std::vector<int>(px, px + 4), expected) << i << "," << j;
    }
}

TEST(ContourShading, TransparentOutsideTheTriangles) {
  TContourMap m;
  m.AddNode(0, 0, 10);
  m.AddNode(20, 0, 10);
  m.AddNode(0, 20, 10);
  m.GenerateMesh();
  ASSERT_EQ(m.NumElement(), 1);
  PictureCanvas canvas;
  m.TargetCanvas = &canvas;
  m.DrawShadingMap(0x0000FF, 10, 0);
  ASSERT_EQ(canvas.pictures.size(), 1u);
  const RasterImage& pic = canvas.pictures[0].picture;
  ASSERT_EQ(pic.width, 20);
  ASSERT_EQ(pic.height, 20);
  for (int j = 0; j < 20; ++j)
    for (int i = 0; i < 20; ++i) {
      // Centre (i + 0.5, j + 0.5) inside when i + j + 1 < 20; on the
      // hypotenuse (i + j + 1 = 20) the pixel goes to one side only.
      const std::uint8_t alpha = pic.rgba[(j * 20 + i) * 4 + 3];
      if (i + j + 1 < 20) {
        ASSERT_EQ(alpha, 255) << i << "," << j;
      } else if (i + j + 1 > 20) {
        ASSERT_EQ(alpha, 0) << i << "," << j;
      }
    }
}

TEST(ContourShading, NeighbouringTrianglesShareEdgesWithoutSeamOrOverlap) {
  // Each triangle of a scattered mesh shaded on its own: every picture
  // pixel whose centre lies inside the hull is painted by exactly one of
  // them, also on shared edges and (with even steps, whose centres fall on
  // whole pixels) on corners where many triangles meet.
  TContourMap m;
  const IntPoints points = AddScatteredNodes(m, 3, 40, 60, [](int, int) { return 5.0; });
  m.GenerateMesh();
  ASSERT_EQ(MeshArea2(m), HullArea2(points));
  // A small triangle up and left of the mesh, shaded with each one, puts
  // every picture's corner at (-10, -10), so all share one pixel grid.
  const int anchor = m.NumNode() + 1;
  m.AddNode(-10, -10, 5);
  m.AddNode(-9, -10, 5);
  m.AddNode(-10, -9, 5);

  // Strictly inside the hull: a pixel centre on the hull's own edge may go
  // either way.
  const IntPoints hull = ConvexHull(points);
  auto insideHull = [&](double px, double py) {
    for (std::size_t e = 0; e < hull.size(); ++e) {
      const auto& a = hull[e];
      const auto& b = hull[(e + 1) % hull.size()];
      if ((b.first - a.first) * (py - a.second) - (b.second - a.second) * (px - a.first) <= 0) return false;
    }
    return true;
  };
  for (int step : {1, 2, 3}) {
    const int n = 72 / step;  // picture pixels each way from (-10, -10)
    std::vector<int> count(n * n, 0);
    for (int k = 1; k <= m.NumElement(); ++k) {
      TContourMap single = m;
      single.Vertex = {{0, 0, 0}, m.Vertex[k], {anchor, anchor + 1, anchor + 2}};
      single.ShadingPixelStep = step;
      PictureCanvas canvas;
      single.TargetCanvas = &canvas;
      single.DrawShadingMap(0x0000FF, 10, 0);
      ASSERT_EQ(canvas.pictures.size(), 1u);
      const auto& d = canvas.pictures[0];
      ASSERT_EQ(d.x1, -10);
      ASSERT_EQ(d.y1, -10);
      for (int j = 0; j < std::min(n, d.picture.height); ++j)
        for (int i = 0; i < std::min(n, d.picture.width); ++i)
          if (d.picture.rgba[(j * d.picture.width + i) * 4 + 3]) ++count[j * n + i];
    }
    int inside = 0;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double cx = -10 + (i + 0.5) * step, cy = -10 + (j + 0.5) * step;
        if (cx < 0 && cy < 0) continue;  // the anchor
        const int painted = count[j * n + i];
        ASSERT_LE(painted, 1) << "step " << step << ": painted twice at " << cx << "," << cy;
        if (insideHull(cx, cy)) {
          ASSERT_EQ(painted, 1) << "step " << step << ": gap at " << cx << "," << cy;
          ++inside;
        }
      }
    EXPECT_GT(inside * step * step, 1000) << step;
  }
}

TEST(ContourShading, CoarserPictureOnTheSameRectangle) {
  TContourMap m = GridMap(2, 2, 40, 30, [](double px, double) { return px / 4; });
  m.GenerateMesh();
  PictureCanvas canvas;
  m.TargetCanvas = &canvas;
  m.ShadingPixelStep = 2;
  m.DrawShadingMap(0x0000FF, 10, 0);
  EXPECT_EQ(canvas.DrawingLines(), std::vector<std::string>{"image 0,0 40,30 size=20x15"});
  ASSERT_EQ(canvas.pictures.size(), 1u);
  for (std::size_t p = 3; p < canvas.pictures[0].picture.rgba.size(); p += 4)
    ASSERT_EQ(canvas.pictures[0].picture.rgba[p], 255) << "gap at picture pixel " << p / 4;
}

TEST(ContourShading, NothingForAMapWithoutArea) {
  PictureCanvas canvas;
  TContourMap line;  // three nodes on one line, joined by hand
  line.AddNode(0, 0, 1);
  line.AddNode(10, 10, 2);
  line.AddNode(20, 20, 3);
  line.Vertex = {{0, 0, 0}, {1, 2, 3}};
  TContourMap empty;
  for (TContourMap* m : {&line, &empty}) {
    m->TargetCanvas = &canvas;
    m->DrawShadingMap(0x0000FF, 10, 0);
  }
  EXPECT_TRUE(canvas.Lines().empty());
}

TEST(ContourShading, PictureKeptToTheClipAndToASaneSize) {
  TContourMap m = GridMap(2, 2, 400, 300, [](double px, double) { return px; });
  m.GenerateMesh();
  PictureCanvas canvas;
  m.TargetCanvas = &canvas;
  m.Clip = {100, 50, 200, 400};
  m.DrawShadingMap(0x0000FF, 400, 0);
  EXPECT_EQ(canvas.DrawingLines(), std::vector<std::string>{"image 100,50 200,300 size=100x250"});

  // A node far outside any page: the picture is coarser, not enormous.
  TContourMap far = GridMap(2, 2, 1e8, 1e8, [](double px, double) { return px; });
  far.GenerateMesh();
  far.TargetCanvas = &canvas;
  canvas.pictures.clear();
  far.DrawShadingMap(0x0000FF, 10, 0);
  ASSERT_EQ(canvas.pictures.size(), 1u);
  const RasterImage& pic = canvas.pictures[0].picture;
  EXPECT_LE(static_cast<long long>(pic.width) * pic.height, TContourMap::MaxShadingPixels);
  EXPECT_EQ(canvas.pictures[0].x2, 100000000);
}

// --- Queries --------------------------------------------------------------------

TEST(ContourQueries, NearestTriangleComputesGridCentroidsOnFirstCall) {
  TContourMap m = GridMap(3, 3, 30, 30, [](double, double) { return 0.0; });
  m.GenerateMesh();
  ASSERT_EQ(m.Xcenter[1], 0.0);
  // Triangle 1 (0,0) (30,0) (0,30): centroid (10, 10).
  EXPECT_EQ(m.NearestTriangle(11, 9), 1);
  EXPECT_DOUBLE_EQ(m.Xcenter[1], 10);
  EXPECT_DOUBLE_EQ(m.Ycenter[5], 20);
  // The middle of a cell is as near to both its triangles: the first wins.
  EXPECT_EQ(m.NearestTriangle(15, 15), 1);
  EXPECT_EQ(m.NearestTriangle(45, 45), 4);
}

TEST(ContourQueries, NearestTriangleAgreesWithAScanOfAllCentroids) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(0, 1000);
  TContourMap m;
  for (int k = 0; k < 3000; ++k) m.AddNode(coord(rng), coord(rng) / 4, 0);
  m.GenerateMesh();
  ASSERT_GT(m.NumElement(), 0);
  std::uniform_real_distribution<double> query(-300, 1300);
  for (int q = 0; q < 3000; ++q) {
    // Half the queries on whole and half pixels, where ties are likely.
    double qx = query(rng), qy = query(rng) / 2;
    if (q % 2) qx = std::round(qx * 2) / 2, qy = std::round(qy * 2) / 2;
    ASSERT_EQ(m.NearestTriangle(qx, qy), LinearNearest(m, qx, qy)) << qx << "," << qy;
  }
  // So far away that no centroid is nearer than the starting distance.
  EXPECT_EQ(m.NearestTriangle(2e9, 0), 0);
  EXPECT_EQ(m.NearestTriangle(std::nan(""), 5), 0);
}

TEST(ContourQueries, NearestTriangleOverExtremeExtents) {
  // Extents whose area underflows or overflows once asked for the largest
  // grid of cells for a handful of centroids, and a query far from them all
  // then walked through every cell.
  struct Extent {
    const char* name;
    double w, h;
  };
  const std::vector<Extent> extents = {
      {"area below the doubles", 1e-200, 1e-200},
      {"area beyond the doubles", 1e200, 1e200},
      {"flat and tall", 1e-40, 1e10},
  };
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> unit(0, 1);
  for (const Extent& e : extents) {
    SCOPED_TRACE(e.name);
    TContourMap m;
    for (int k = 0; k < 12; ++k) m.AddNode(unit(rng) * e.w, unit(rng) * e.h, 0);
    m.GenerateMesh();
    ASSERT_GT(m.NumElement(), 0);
    for (int q = 0; q < 50; ++q) {
      const double qx = (unit(rng) * 3 - 1) * e.w, qy = (unit(rng) * 3 - 1) * e.h;
      ASSERT_EQ(m.NearestTriangle(qx, qy), LinearNearest(m, qx, qy)) << qx << "," << qy;
    }
  }
}

TEST(ContourQueries, EstimatedValueOnThePlane) {
  TContourMap m;
  auto plane = [](double px, double py) { return 2 * px - 3 * py + 1; };
  for (auto [px, py] : std::vector<std::pair<double, double>>{{0, 0}, {10, 2}, {3, 9}, {4, 4}, {8, 8}, {16, 16}})
    m.AddNode(px, py, plane(px, py));
  m.Vertex = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}};
  for (auto [px, py] : std::vector<std::pair<double, double>>{{1, 1}, {5, 3}, {-20, 40}}) {
    const auto value = m.EstimatedValue(px, py, 1);
    ASSERT_TRUE(value.has_value());
    EXPECT_NEAR(*value, plane(px, py), 1e-9);
  }
  EXPECT_FALSE(m.EstimatedValue(1, 1, 2).has_value());  // nodes 4, 5, 6 on one line
  EXPECT_FALSE(m.EstimatedValue(1, 1, 0).has_value());
  EXPECT_FALSE(m.EstimatedValue(1, 1, 3).has_value());
}

TEST(ContourQueries, HostileNodesNeitherCrashNorHang) {
  // Values that are not numbers or infinite, coordinates far off any page,
  // on a grid and scattered: everything draws and answers without fault.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> odd = {nan, inf, -inf, 1e300, -1e300, 0};
  for (bool grid : {true, false}) {
    TContourMap m;
    for (int k = 0; k < 36; ++k) {
      const double px = grid ? (k % 6) * 3e8 : (k * 7919 % 101) * 1e7;
      const double py = grid ? (k / 6) * 3e8 : (k * 104729 % 97) * 1e7;
      m.AddNode(px, py, odd[k % odd.size()]);
    }
    m.GenerateMesh();
    ASSERT_GT(m.NumElement(), 0) << grid;
    NullCanvas canvas;
    m.TargetCanvas = &canvas;
    m.Clip = {0, 0, 1000, 1000};  // the page
    m.DrawShadingMap(0x0000FF, 10, 0);
    m.DrawContour(0x0000FF, 10, 0, 1, 1);
    m.DrawElement(0);
    for (double q : {0.0, 5e8, -1e12, inf, nan}) {
      const int t = m.NearestTriangle(q, q);
      if (t != 0) {
        const auto value = m.EstimatedValue(q, q, t);
        if (value) {
          EXPECT_TRUE(std::isfinite(*value));
        }
      }
    }
  }
}
