#pragma once
// A contour map: XYZ nodes joined into triangles and drawn as a graded
// shading, as contour lines at equal value steps, or as the outline of the
// triangles. It also answers which triangle lies nearest a point and what
// value the surface has there, for the pointer read-out and the integral.
//
// Coordinates are device pixels from the frame's top-left corner, y downward;
// the map adds Left and Top when it draws. Node and triangle tables are
// 1-based and sized to the data.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "canvas/Canvas.h"

class TContourMap {
 public:
  Canvas* TargetCanvas = nullptr;  // not owned
  double MagPrint = 1.0;
  double MagScreen = 1.0;
  double DisplaySize = 14.0;
  int Top = 0;
  int Left = 0;
  // Columns and rows when the nodes form a regular grid.
  int NX = 0;
  int NY = 0;
  // Shading is painted as a picture with one picture pixel per this many
  // device pixels each way (1 on the screen image; larger on a vector page,
  // where a full-resolution picture would make the file needlessly big).
  // The picture covers whole steps, so it may reach past the map by less
  // than one step; that margin is transparent.
  int ShadingPixelStep = 1;
  // The device area the map is cut to, right and bottom edges excluded: the
  // shading and the contour lines stay inside it (the drawing pass gives the
  // frame, as series lines are cut at the frame). Empty (the default) means
  // the whole map, which is still painted coarser rather than as a picture
  // beyond MaxShadingPixels.
  struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
  };
  PixelRect Clip;
  static constexpr long long MaxShadingPixels = 16'000'000;
  // Contour levels drawn by one DrawContour at most: a step that is tiny
  // against the range would otherwise keep the drawing busy for ever.
  static constexpr int MaxContourLevels = 10000;

  // Nodes 1 .. NumNode(); entry 0 is unused.
  std::vector<double> x{0.0}, y{0.0}, v{0.0};
  // Triangles 1 .. NumElement(): three node numbers each; entry 0 unused.
  std::vector<std::array<int, 3>> Vertex{{0, 0, 0}};
  // Centroids by triangle number, filled by the scattered-node mesh or on the
  // first NearestTriangle.
  std::vector<double> Xcenter{0.0}, Ycenter{0.0};

  int NumNode() const { return static_cast<int>(x.size()) - 1; }
  int NumElement() const { return static_cast<int>(Vertex.size()) - 1; }
  void AddNode(double x_, double y_, double v_);

  // Triangles from the nodes: a grid of rows or of columns when the nodes
  // form one, otherwise the Delaunay triangulation of the distinct nodes.
  void GenerateMesh();
  // Triangles of a regular grid of NumX by NumY nodes; extra nodes dropped.
  void GenerateGrid(int NumX, int NumY);

  // Outlines of all triangles in Color_ with the canvas's pen width and style.
  double DrawElement(std::int32_t Color_);
  // Graded fill, from white at Min to Color at Max, clamped at both ends:
  // one picture (transparent outside the triangles) drawn with StretchDraw.
  // Nothing is drawn when the triangles have no area.
  void DrawShadingMap(std::int32_t Color, float Max, float Min);
  // Contour lines at Max * 1.0001, then Step apart downward while >= Min,
  // each level's segments cut to Clip and joined into polylines; pen colour Color and width
  // LineWidth in the canvas's pen style, width 1 afterwards. The levels end
  // when they stop falling (a Step that is 0, negative or not a number gives
  // the first level only) and after MaxContourLevels in any case.
  void DrawContour(std::int32_t Color, float Max, float Min, float Step, int LineWidth);

  // The triangle whose centroid is nearest (x_, y_); 0 when the map has no
  // triangles, meaning there is no surface to ask.
  int NearestTriangle(double x_, double y_);
  // The value at (x_, y_) of the plane through triangle i's nodes; none when
  // i names no triangle, its nodes lie on one line or the value is not finite.
  std::optional<double> EstimatedValue(double x_, double y_, int i) const;

  // The colour of a shading piece whose values average AVG.
  static std::int32_t ShadingColor(std::int32_t Color, float Max, float Min, float AVG);
  // The map's lighter colour: ratio 0 gives white, ratio 1 the colour itself.
  static std::int32_t LighterColor(std::int32_t Color, float ratio);

 private:
  float mag_ = 1.0f;
  void SetAdjuster() { mag_ = static_cast<float>(MagScreen); }
  // Device position of a map coordinate: Left or Top + trunc(mag * c).
  int DrawnX(double c) const;
  int DrawnY(double c) const;
  PixelPoint DrawnNode(int k) const { return {DrawnX(x[k]), DrawnY(y[k])}; }
  void ComputeCentroids();
  void ClearMesh();
  bool IsGridOfRows(int n) const;
  bool IsGridOfRuns(int n) const;
  void TriangulateScattered();

  // Centroids sorted into a uniform grid of cells, so the nearest one is
  // found by looking at a few cells around the point. Built on the first
  // NearestTriangle after the mesh changes.
  struct CentroidBuckets {
    int elements = -1;  // NumElement() it was built for; -1 = not built
    double x0 = 0, y0 = 0, cellW = 1, cellH = 1;
    int cols = 0, rows = 0;
    std::vector<int> cellStart;  // cols * rows + 1 offsets into triangles
    std::vector<int> triangles;  // triangle numbers, rising within a cell
  };
  CentroidBuckets buckets_;
  void BuildBuckets();
};
