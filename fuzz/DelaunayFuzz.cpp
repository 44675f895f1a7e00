// Fuzz target for the contour mesh of hostile nodes: coincident, collinear,
// cocircular, huge, tiny and non-finite coordinates must give a Delaunay
// triangulation (counter-clockwise triangles over placed nodes, no node inside
// a triangle's circle, every node in some triangle when any exist), and the
// contour map must draw, shade and answer over it without a fault.
//
// Input: one byte of mode, then the nodes.
//   mode bit 0: nodes as three raw doubles each (x, y, value), else as three
//               signed bytes each (small grids, runs and repeats)
//   mode bit 1: draw the map's lines, shading and outline
//   mode bit 2: mirror each node of a byte input at a scale from the next byte
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "Components/ContourMap.h"
#include "Components/Delaunay.h"
#include "canvas/RecordingCanvas.h"

namespace {

constexpr std::size_t kMaxNodes = 600;
// The full in-circle check costs nodes times triangles.
constexpr std::size_t kCheckedNodes = 120;

struct Node {
  double x, y, v;
};

std::vector<Node> ReadNodes(const std::uint8_t* data, std::size_t size, std::uint8_t mode) {
  std::vector<Node> nodes;
  if ((mode & 1) != 0) {
    for (std::size_t at = 0; at + 24 <= size && nodes.size() < kMaxNodes; at += 24) {
      Node n;
      std::memcpy(&n.x, data + at, 8);
      std::memcpy(&n.y, data + at + 8, 8);
      std::memcpy(&n.v, data + at + 16, 8);
      nodes.push_back(n);
    }
    return nodes;
  }
  const double scale = (mode & 4) != 0 && size > 0 ? std::ldexp(1.0, static_cast<int>(data[0] % 64) - 32) : 1.0;
  for (std::size_t at = 0; at + 3 <= size && nodes.size() < kMaxNodes; at += 3) {
    const auto x = static_cast<std::int8_t>(data[at]), y = static_cast<std::int8_t>(data[at + 1]),
               v = static_cast<std::int8_t>(data[at + 2]);
    nodes.push_back({x * scale, y * scale, static_cast<double>(v)});
  }
  return nodes;
}

void CheckMesh(const std::vector<DelaunayPoint>& input) {
  const DelaunayMesh mesh = Triangulate(input);
  const std::vector<DelaunayPoint> points = TriangulationPoints(input);
  const int n = static_cast<int>(points.size());
  Check(mesh.nodeOf.size() == points.size(), "a node map of another size");
  for (int i = 0; i < n; ++i) {
    const int of = mesh.nodeOf[i];
    const bool finite = std::isfinite(input[i].x) && std::isfinite(input[i].y);
    Check(finite ? of >= 0 && of <= i : of == -1, "a node mapped to a wrong point");
    if (of >= 0) {
      Check(mesh.nodeOf[of] == of, "a node mapped to a point that is not a node");
      Check(points[of].x == points[i].x && points[of].y == points[i].y, "a node mapped to another place");
    }
  }
  std::vector<bool> used(points.size(), false);
  for (const auto& t : mesh.triangles) {
    for (int c : t) {
      Check(c >= 0 && c < n && mesh.nodeOf[c] == c, "a triangle corner that is no node");
      used[c] = true;
    }
    Check(Orient2d(points[t[0]], points[t[1]], points[t[2]]) > 0, "a triangle not counter-clockwise");
  }
  if (mesh.triangles.empty()) return;
  for (int i = 0; i < n; ++i) Check(mesh.nodeOf[i] != i || used[i], "a node left out of the mesh");
  if (points.size() > kCheckedNodes) return;
  for (const auto& t : mesh.triangles)
    for (int i = 0; i < n; ++i)
      if (mesh.nodeOf[i] == i)
        Check(InCircle(points[t[0]], points[t[1]], points[t[2]], points[i]) <= 0, "a node inside a triangle's circle");
}

void DrawMap(const std::vector<Node>& nodes) {
  RecordingCanvas canvas;
  TContourMap map;
  map.TargetCanvas = &canvas;
  map.Left = 10;
  map.Top = 10;
  map.Clip = {0, 0, 300, 200};
  double lo = INFINITY, hi = -INFINITY;
  for (const Node& n : nodes) {
    map.AddNode(n.x, n.y, n.v);
    if (std::isfinite(n.v)) {
      lo = std::min(lo, n.v);
      hi = std::max(hi, n.v);
    }
  }
  map.GenerateMesh();
  // A grid keeps its full rows only.
  Check(map.NumNode() <= static_cast<int>(nodes.size()), "nodes added by the mesh");
  for (int e = 1; e <= map.NumElement(); ++e)
    for (int c : map.Vertex[e]) Check(c >= 1 && c <= map.NumNode(), "a triangle corner beyond the nodes");
  if (!(lo <= hi)) lo = hi = 0;
  // The range as the figure keeps it: floats (a double beyond them would not convert).
  const auto asFloat = [](double v) { return static_cast<float>(std::clamp(v, -3e38, 3e38)); };
  const float top = asFloat(hi), bottom = asFloat(lo);
  map.DrawContour(0x0000FF, top, bottom, (top - bottom) / 7, 1);
  map.DrawShadingMap(0xFF0000, top, bottom);
  map.DrawElement(0x808080);
  for (const Node& n : nodes) {
    const int t = map.NearestTriangle(n.x, n.y);
    Check(t >= 0 && t <= map.NumElement(), "a nearest triangle beyond the mesh");
    const std::optional<double> value = map.EstimatedValue(n.x, n.y, t);
    Check(!value || std::isfinite(*value), "a surface value that is not finite");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  const std::vector<Node> nodes = ReadNodes(data + 1, size - 1, mode);
  std::vector<DelaunayPoint> points;
  for (const Node& n : nodes) points.push_back({n.x, n.y});
  CheckMesh(points);
  if ((mode & 2) != 0) DrawMap(nodes);
  return 0;
}
