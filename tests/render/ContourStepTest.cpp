#include "render/ContourStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/DrawFigure.h"
#include "render/Geometry.h"
#include "canvas/RecordingCanvas.h"
#include "tests/render/MillimetreFrame.h"
#include "tests/render/RecordedLines.h"

namespace {

struct XYZ {
  double x, y, z;
};

// The millimetre frame in contour mode.
class ContourStep : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMillimetreFrame(m);
    m.Scatter = false;
  }

  // A contour series: Xb and Yl, solid lines in red over a blue gradation 0..10.
  int AddSeries(const std::vector<XYZ>& points) {
    const int i = ++m.NumDataSeries;
    m.Xb[i] = 1;
    m.Yl[i] = 2;
    m.Z[i] = 3;
    m.LineStyle[i] = 1;
    m.LineColor[i] = 0x0000FF;
    m.MarkColor[i] = 0xFF0000;
    m.Zmax[i] = 10;
    m.Zmin[i] = 0;
    m.Zdivision[i] = 5;
    const int n = static_cast<int>(points.size());
    m.ResizePoints(i, n);
    m.NumData[i] = n;
    for (int j = 1; j <= n; ++j) {
      m.GX[i][j] = points[j - 1].x;
      m.GY[i][j] = points[j - 1].y;
      m.GZ[i][j] = points[j - 1].z;
    }
    return i;
  }

  // n x n nodes over the whole axis range, row by row, z = f(x, y).
  template <typename F>
  int AddGrid(int n, F f) {
    std::vector<XYZ> points;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        const double x = 10.0 * c / (n - 1), y = 10.0 * r / (n - 1);
        points.push_back({x, y, f(x, y)});
      }
    return AddSeries(points);
  }

  // The contour step of series i alone, at the screen scale, as a pass runs it.
  void DrawMap(int i) {
    SetPassGeometry(m, m.asc);
    SetPointPositions(m, i);
    DrawContourMap(m, canvas, i, context);
  }

  // The x pixel of each vertical contour line (segments with equal x ends).
  std::set<int> VerticalLineXs() const {
    std::set<int> xs;
    for (const auto& l : LinesStartingWith(canvas, "polyline ")) {
      std::istringstream in(l.substr(9));
      std::string first, second;
      in >> first >> second;
      const int x1 = std::stoi(first), x2 = std::stoi(second);
      if (x1 == x2) xs.insert(x1);
    }
    return xs;
  }

  std::unique_ptr<FigureModel> owner = std::make_unique<FigureModel>();
  FigureModel& m = *owner;
  ScriptedQuestions ui;
  MessageTable msg;
  THyperText hyperText;
  RecordingCanvas canvas;
  DrawContext context{ui, msg, hyperText};
};

TEST_F(ContourStep, NodesComeFromThePointPositions) {
  // Scattered (not in rows), so the mesh keeps every node.
  const int i = AddSeries({{0, 0, 1}, {10, 0, 2}, {2.5, 7.5, 5}, {5, 5, MissingValue}, {0, 10, 3}, {10, 10, 4}});
  DrawMap(i);
  ASSERT_TRUE(context.Map);
  const TContourMap& map = *context.Map;
  EXPECT_EQ(map.TargetCanvas, &canvas);
  EXPECT_EQ(map.Left, 120);
  EXPECT_EQ(map.Top, 80);
  // The point without a value gives no node; y runs down from the frame's top.
  ASSERT_EQ(map.NumNode(), 5);
  const double expected[][3] = {{0, 160, 1}, {200, 160, 2}, {50, 40, 5}, {0, 0, 3}, {200, 0, 4}};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(map.x[k], expected[k - 1][0]) << k;
    EXPECT_EQ(map.y[k], expected[k - 1][1]) << k;
    EXPECT_EQ(map.v[k], expected[k - 1][2]) << k;
  }
  EXPECT_GT(map.NumElement(), 0);
}

TEST_F(ContourStep, LogarithmicGradingHoldsDecimalLogarithms) {
  const int i = AddSeries({{0, 0, 1000}, {10, 0, 0.01}, {0, 10, 0}, {10, 10, -5}});
  m.Zdivision[i] = -4;
  DrawMap(i);
  const TContourMap& map = *context.Map;
  ASSERT_EQ(map.NumNode(), 4);
  EXPECT_DOUBLE_EQ(map.v[1], 3);
  EXPECT_DOUBLE_EQ(map.v[2], -2);
  EXPECT_EQ(map.v[3], -3.0);  // zero and below have no logarithm
  EXPECT_EQ(map.v[4], -3.0);
}

TEST_F(ContourStep, PointsWithNoPlaceOnALogarithmicAxisGiveNoNode) {
  m.logarithm[AxisXb] = 1;
  m.Gmin[AxisXb] = 1;
  m.Gmax[AxisXb] = 100;
  const int i = AddSeries({{1, 0, 1}, {100, 0, 2}, {0, 5, 9}, {1, 10, 3}, {100, 10, 4}});
  DrawMap(i);
  ASSERT_EQ(context.Map->NumNode(), 4);
  for (int k = 1; k <= 4; ++k) EXPECT_NE(context.Map->v[k], 9) << k;
  EXPECT_TRUE(context.MapFrame.logX);
  EXPECT_DOUBLE_EQ(context.MapFrame.xmax, 2);
}

TEST_F(ContourStep, ShadingOnlyWhenTheGradationColourIsNotTheBackground) {
  const int i = AddGrid(3, [](double x, double) { return x; });
  DrawMap(i);
  EXPECT_EQ(LinesStartingWith(canvas, "image ").size(), 1u);

  canvas.Clear();
  m.MarkColor[i] = m.BGcolor;
  DrawMap(i);
  EXPECT_TRUE(LinesStartingWith(canvas, "image ").empty());
  EXPECT_FALSE(LinesStartingWith(canvas, "polyline ").empty());  // the contour lines still come
}

TEST_F(ContourStep, PenStyleOfTheContourLines) {
  const struct {
    int lineStyle;
    const char* style;
  } cases[] = {{1, "solid"}, {2, "dash"}, {3, "dot"}, {4, "dashdot"}, {5, "dashdotdot"}, {0, "dot"}};
  const int i = AddGrid(3, [](double x, double) { return x; });
  for (const auto& c : cases) {
    canvas.Clear();
    canvas.SetPen(0, 1, PenStyle::Dot);  // what code 0 keeps
    m.LineStyle[i] = c.lineStyle;
    DrawMap(i);
    const auto lines = LinesStartingWith(canvas, "polyline ");
    ASSERT_FALSE(lines.empty()) << c.lineStyle;
    // The pen is the last field of a recorded line, its style last of all.
    const std::string pen = std::string("pen=0x0000FF w=1 ").append(c.style);
    for (const auto& l : lines) EXPECT_TRUE(l.ends_with(pen)) << l;
  }
}

TEST_F(ContourStep, LevelsAreStepsOfTheRangeOnEitherGrading) {
  // Values rising from 0 to 10 left to right: the levels 7.501, 5.001, 2.501
  // and 0.001 cross at three quarters, half, a quarter and the left edge.
  const int linear = AddGrid(5, [](double x, double) { return x; });
  m.Zdivision[linear] = 4;
  DrawMap(linear);
  EXPECT_EQ(VerticalLineXs(), (std::set<int>{120, 170, 220, 270}));

  // Zdivision -4 over 1 .. 1000: the step is 0.75 on the logarithms 0 .. 3.
  canvas.Clear();
  m.NumDataSeries = 0;
  const int logarithmic = AddGrid(5, [](double x, double) { return std::pow(10.0, 0.3 * x); });
  m.Zdivision[logarithmic] = -4;
  m.Zmax[logarithmic] = 1000;
  m.Zmin[logarithmic] = 1;
  DrawMap(logarithmic);
  EXPECT_EQ(VerticalLineXs(), (std::set<int>{120, 170, 220, 270}));
}

TEST_F(ContourStep, NoDivisionsGiveShadingWithoutLevels) {
  const int i = AddGrid(3, [](double x, double) { return x; });
  m.Zdivision[i] = 0;
  DrawMap(i);
  EXPECT_EQ(context.Map->v[2], 5);  // graded linearly, as the dialog shows it
  EXPECT_EQ(LinesStartingWith(canvas, "image ").size(), 1u);
  EXPECT_TRUE(LinesStartingWith(canvas, "polyline ").empty());
  EXPECT_TRUE(LinesStartingWith(canvas, "line ").empty());

  // A range that gives no downward step draws no levels either.
  canvas.Clear();
  m.Zdivision[i] = 3;
  m.Zmax[i] = m.Zmin[i] = 4;
  DrawMap(i);
  EXPECT_TRUE(LinesStartingWith(canvas, "polyline ").empty());
}

TEST_F(ContourStep, PassKeepsTheLastMapAndShowsTheMesh) {
  AddGrid(3, [](double x, double) { return x; });
  const int last = AddGrid(4, [](double, double y) { return y; });
  PassSummary summary = DrawFigure(m, canvas, m.asc, context);
  EXPECT_TRUE(summary.showMesh);
  ASSERT_TRUE(context.Map);
  EXPECT_EQ(context.Map->NumNode(), m.NumData[last]);
  EXPECT_EQ(context.MapFrame.width, 200);
  EXPECT_EQ(context.MapFrame.height, 160);

  canvas.Clear();
  DrawMesh(context);
  const auto polygons = LinesStartingWith(canvas, "polygon ");
  EXPECT_EQ(static_cast<int>(polygons.size()), context.Map->NumElement());
  for (const auto& p : polygons) EXPECT_NE(p.find("pen=0x00FFFF"), std::string::npos) << p;

  // A pass without contour maps drops the map, and the mesh with it.
  m.Scatter = true;
  summary = DrawFigure(m, canvas, m.asc, context);
  EXPECT_FALSE(summary.showMesh);
  EXPECT_FALSE(context.Map);
  canvas.Clear();
  DrawMesh(context);
  EXPECT_TRUE(canvas.Lines().empty());
}

// A figure switched to contour mode with a splined series: the spline flag
// is ignored there (a contour series has no spline), so the series gives one
// map and no second, flat map of its spline; back in scatter mode the
// spline curve is drawn again.
TEST_F(ContourStep, SplineFlagIsIgnoredInContourMode) {
  const int i = AddSeries({{0, 0, 1}, {2, 7, 9}, {4, 3, 2}, {6, 9, 8}, {8, 1, 3}, {10, 5, 6}});
  m.Spline[i] = true;
  m.Scatter = true;
  DrawFigure(m, canvas, m.asc, context);
  ASSERT_EQ(m.NumDataSeries, 2);
  ASSERT_GT(m.NumData[2], 0) << "the spline curve of the series";

  m.Scatter = false;
  canvas.Clear();
  const PassSummary summary = DrawFigure(m, canvas, m.asc, context);
  EXPECT_TRUE(summary.showMesh);
  EXPECT_EQ(m.NumDataSeries, 1);
  EXPECT_EQ(m.NumSplineCurve, 0);
  EXPECT_EQ(LinesStartingWith(canvas, "image ").size(), 1u) << "one map, the series' own";
  ASSERT_TRUE(context.Map);
  EXPECT_EQ(context.Map->NumNode(), 6);
  EXPECT_FALSE(LinesStartingWith(canvas, "polyline ", " pen=").empty()) << "its contour lines";
  EXPECT_TRUE(m.Spline[i]) << "the flag is kept for scatter mode";

  m.Scatter = true;
  DrawFigure(m, canvas, m.asc, context);
  EXPECT_EQ(m.NumDataSeries, 2);
  EXPECT_EQ(m.NumSplineCurve, 1);
  EXPECT_GT(m.NumData[2], 0);
}

TEST_F(ContourStep, MapIsDrawnBetweenTheSeriesAndTheFrame) {
  AddGrid(3, [](double x, double) { return x; });
  DrawFigure(m, canvas, m.asc, context);
  const auto& lines = canvas.Lines();
  const auto image = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.rfind("image ", 0) == 0; });
  ASSERT_NE(image, lines.end());
  // The frame is drawn over the shading.
  const auto frame = std::find_if(image, lines.end(), [](const auto& l) { return l.rfind("rect ", 0) == 0 || l.rfind("line ", 0) == 0; });
  EXPECT_NE(frame, lines.end());
}

TEST_F(ContourStep, PageShadingStaysWithinTwoThousandPicturePixels) {
  // 60 pixels per mm: the frame is 3000 x 2400 pixels, the map 5 / 3 of that.
  m.Gmin[AxisXb] = m.Gmin[AxisYl] = 0;
  m.Gmax[AxisXb] = m.Gmax[AxisYl] = 6;
  const int i = AddGrid(3, [](double x, double) { return x; });
  for (bool screen : {true, false}) {
    canvas.Clear();
    context.onScreenImage = screen;
    SetPassGeometry(m, 60);
    SetPointPositions(m, i);
    DrawContourMap(m, canvas, i, context);
    const auto images = LinesStartingWith(canvas, "image ");
    ASSERT_EQ(images.size(), 1u);
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(images[0].c_str() + images[0].find("size="), "size=%dx%d", &w, &h), 2) << images[0];
    if (screen) {
      // One picture pixel per device pixel, cut at the frame; the map's
      // bottom edge is the frame's.
      EXPECT_EQ(w, 3001);
      EXPECT_EQ(h, 2400);
    } else {
      EXPECT_LE(std::max(w, h), MaxPageShadingSide);
      EXPECT_GE(std::max(w, h), MaxPageShadingSide / 2);
    }
  }
}

// A map whose nodes lie far beyond the axis range (axes zoomed into the
// middle tenth of the data) is cut at the frame, shading and contour lines
// alike, as series lines are: nothing of it covers the numerals or the page.
TEST_F(ContourStep, MapIsCutAtTheFrame) {
  m.Gmin[AxisXb] = m.Gmin[AxisYl] = 4.5;
  m.Gmax[AxisXb] = m.Gmax[AxisYl] = 5.5;
  const int i = AddGrid(11, [](double x, double y) { return x + y; });
  m.Zmax[i] = 20;
  m.Zdivision[i] = 100;  // a level every 0.2: lines cross the frame and run on far beyond it
  for (bool screen : {true, false}) {
    SCOPED_TRACE(screen ? "screen" : "page");
    canvas.Clear();
    context.onScreenImage = screen;
    DrawMap(i);
    // The frame is 200 x 160 pixels at (120, 80); its right and bottom
    // edges are at 320 and 240.
    const auto images = LinesStartingWith(canvas, "image ");
    ASSERT_EQ(images.size(), 1u);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(std::sscanf(images[0].c_str(), "image %d,%d %d,%d", &x1, &y1, &x2, &y2), 4) << images[0];
    EXPECT_EQ(x1, 120);
    EXPECT_EQ(y1, 80);
    EXPECT_EQ(x2, 321);
    EXPECT_EQ(y2, 241);

    const auto lines = LinesStartingWith(canvas, "polyline ", " pen=");
    ASSERT_GE(lines.size(), 8u);
    int onEdge = 0;
    for (const auto& l : lines) {
      std::istringstream in(l.substr(9));
      for (std::string point; in >> point;) {
        const int x = std::stoi(point), y = std::stoi(point.substr(point.find(',') + 1));
        EXPECT_TRUE(x >= 120 && x <= 320 && y >= 80 && y <= 240) << l;
        onEdge += x == 120 || x == 320 || y == 80 || y == 240;
      }
    }
    EXPECT_GT(onEdge, 0) << "lines run up to the frame";
  }
}

TEST_F(ContourStep, IntegralOverTheMapOfAFlatGrid) {
  // Value 2 everywhere over 0..10 x 0..10; the integral over 0..1 x 0..3 is 6.
  const int i = AddGrid(11, [](double, double) { return 2.0; });
  DrawFigure(m, canvas, m.asc, context);
  ASSERT_TRUE(context.Map);
  m.Target_of_integral = i;
  m.Int_ax = 0;
  m.Int_bx = 1;
  m.Int_ay = 0;
  m.Int_by = 3;
  IntegralCalculation calc(m, ui);
  ConnectSurface(calc, context);
  ASSERT_TRUE(calc.Calculate());
  EXPECT_EQ(calc.edResult, "6");

  // A sloping surface z = x + y over the same grid: the mean over 0..4 x 0..6 is 5.
  m.NumDataSeries = 0;
  AddGrid(11, [](double x, double y) { return x + y; });
  DrawFigure(m, canvas, m.asc, context);
  m.Int_bx = 4;
  m.Int_by = 6;
  IntegralCalculation sloped(m, ui);
  ConnectSurface(sloped, context);
  ASSERT_TRUE(sloped.Calculate());
  // Limits truncated to whole pixels read the surface up to a pixel low and left.
  EXPECT_NEAR(std::stod(sloped.edResult), 5 * 24, 1.5);
}

TEST_F(ContourStep, SurfaceWithoutTrianglesHasNoValue) {
  EXPECT_EQ(SurfaceOf(nullptr)(10, 10), std::nullopt);
  TContourMap empty;
  EXPECT_EQ(SurfaceOf(&empty)(10, 10), std::nullopt);
  // Three nodes on one line: no triangle to ask.
  const int i = AddSeries({{0, 0, 1}, {5, 5, 2}, {10, 10, 3}});
  DrawMap(i);
  EXPECT_EQ(SurfaceOf(context.Map.get())(50, 50), std::nullopt);
  m.Int_ax = m.Int_ay = 0;
  m.Int_bx = m.Int_by = 1;
  IntegralCalculation calc(m, ui);
  calc.Silent = true;
  ConnectSurface(calc, context);
  EXPECT_FALSE(calc.Calculate());
  EXPECT_EQ(calc.edResult, "");
}

}  // namespace
