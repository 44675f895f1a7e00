#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Components/ColorHelpers.h"
#include "Components/Marks.h"
#include "model/FigureModel.h"
#include "render/QtCanvas.h"
#include "canvas/RecordingCanvas.h"
#include "render/SeriesLines.h"
#include "tests/render/OffscreenToolkit.h"
#include "tests/support/FigureSetup.h"

namespace {

using Lines = std::vector<std::string>;
using Points = std::vector<std::pair<double, double>>;
constexpr double Missing = MissingValue;

// Frame 100 x 100 at (10, 20), axes 0..100: a value v lies at offset v, and
// the device point of (x, y) is (10 + x, 120 - y).
class SeriesLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.NumDataSeries = 1;
    m.Xb[1] = 1;
    m.Yl[1] = 2;
    m.Gmin[AxisXb] = 0;
    m.Gmax[AxisXb] = 100;
    m.Gmin[AxisYl] = 0;
    m.Gmax[AxisYl] = 100;
    SetPixelFrame(m, 100, 100, 10, 20);
    m.LineStyle[1] = 1;
    m.Line_Width[1] = 1;
    m.LineColor[1] = 0x0000FF;
    m.DataSeries[1] = "/data/run1.txt";
  }

  void SetPoints(const Points& points) {
    m.NumData[1] = static_cast<int>(points.size());
    m.GX[1].clear();
    m.GY[1].clear();
    for (const auto& [x, y] : points) {
      m.GX[1].raw().push_back(x);
      m.GY[1].raw().push_back(y);
    }
  }

  SeriesLineResult Draw(const SeriesLineOptions& options = {}) {
    canvas.Clear();
    return DrawSeriesLine(canvas, line, 1.0, 1, m, options);
  }

  // Moves, lines and polygons without their pen and brush.
  Lines Geometry() const {
    Lines out;
    for (const std::string& l : canvas.Lines()) {
      if (l.rfind("move ", 0) != 0 && l.rfind("line ", 0) != 0 && l.rfind("polygon ", 0) != 0) continue;
      const auto pen = l.find(" pen=");
      out.push_back(pen == std::string::npos ? l : l.substr(0, pen));
    }
    return out;
  }

  FigureModel m;
  RecordingCanvas canvas;
  TStyleLine line;
};

struct EdgeCase {
  const char* name;
  Points points;
  Lines geometry;
};

TEST_F(SeriesLineTest, SegmentsAreCutAtEveryEdge) {
  const EdgeCase cases[] = {
      {"inside", {{10, 10}, {50, 50}}, {"move 20,110", "line 20,110 60,70"}},
      {"left entry", {{-20, 0}, {20, 40}}, {"move -10,120", "move 11,100", "line 11,100 30,80"}},
      {"left entry, integer division", {{-10, 0}, {20, 10}}, {"move 0,120", "move 11,117", "line 11,117 30,110"}},
      {"left exit", {{20, 40}, {-20, 0}}, {"move 30,80", "line 30,80 11,100"}},
      {"right exit", {{80, 0}, {120, 40}}, {"move 90,120", "line 90,120 109,100"}},
      {"right entry", {{120, 40}, {80, 0}}, {"move 130,80", "move 109,100", "line 109,100 90,120"}},
      {"bottom exit", {{50, 20}, {70, -20}}, {"move 60,100", "line 60,100 70,121"}},
      {"bottom entry", {{70, -20}, {50, 20}}, {"move 80,140", "move 70,121", "line 70,121 60,100"}},
      {"top exit", {{50, 80}, {70, 120}}, {"move 60,40", "line 60,40 70,19"}},
      {"top entry", {{70, 120}, {50, 80}}, {"move 80,0", "move 70,19", "line 70,19 60,40"}},
      {"left to right across", {{-50, 50}, {150, 50}}, {"move -40,70", "move 11,70", "line 11,70 109,70"}},
      {"right to left across", {{150, 50}, {-50, 50}}, {"move 160,70", "move 109,70", "line 109,70 11,70"}},
      {"above to below", {{50, 120}, {60, -20}}, {"move 60,0"}},
      {"both left", {{-10, 50}, {-5, 60}}, {"move 0,70"}},
      {"both right", {{110, 50}, {105, 60}}, {"move 120,70"}},
  };
  for (const EdgeCase& c : cases) {
    SetPoints(c.points);
    EXPECT_EQ(Draw().outcome, SeriesLineOutcome::Drawn) << c.name;
    EXPECT_EQ(Geometry(), c.geometry) << c.name;
  }
}

TEST_F(SeriesLineTest, SeriesInsideTheFrameIsOneUnbrokenPolyline) {
  SetPoints({{10, 10}, {20, 30}, {30, 20}, {40, 40}});
  Draw();
  EXPECT_EQ(Geometry(), (Lines{"move 20,110", "line 20,110 30,90", "line 30,90 40,100", "line 40,100 50,80"}));
}

TEST_F(SeriesLineTest, LeavingAndComingBackDrawsNothingOutside) {
  SetPoints({{10, 50}, {20, 150}, {30, 150}, {40, 50}});
  Draw();
  EXPECT_EQ(Geometry(), (Lines{"move 20,70", "line 20,70 25,19", "move 45,19", "line 45,19 50,70"}));

  // One point beyond the right edge: cut on the way out and on the way back.
  SetPoints({{80, 50}, {120, 50}, {80, 60}});
  Draw();
  EXPECT_EQ(Geometry(), (Lines{"move 90,70", "line 90,70 109,70", "move 109,65", "line 109,65 90,60"}));
}

TEST_F(SeriesLineTest, CutsAreNotWrittenBackIntoThePointPositions) {
  SetPoints({{-20, 0}, {20, 40}, {120, 40}});
  Draw();
  EXPECT_EQ(m.GXs[1].raw(), (std::vector<std::int32_t>{-20, 20, 120}));
  EXPECT_EQ(m.GYs[1].raw(), (std::vector<std::int32_t>{0, 40, 40}));
}

TEST_F(SeriesLineTest, MissingPointBreaksTheLine) {
  SetPoints({{10, 10}, {20, 20}, {Missing, 0}, {40, 40}, {50, 50}});
  Draw();
  EXPECT_EQ(Geometry(), (Lines{"move 20,110", "line 20,110 30,100", "move 50,80", "line 50,80 60,70"}));

  SetPoints({{Missing, 0}, {20, 20}, {30, 30}});
  Draw();
  const Lines g = Geometry();
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[1], "move 30,100");
  EXPECT_EQ(g[2], "line 30,100 40,90");
}

TEST_F(SeriesLineTest, PaintBelowFillsDownToTheZeroRowBeyondTheFrame) {
  m.Gmin[AxisYl] = 10;
  m.Gmax[AxisYl] = 20;
  m.PaintBelow[1] = true;
  SetPoints({{10, 12}, {20, 14}});
  Draw();
  // y = 0 lies 100 pixels below the frame's bottom edge (row 120).
  EXPECT_EQ(Geometry(), (Lines{"move 20,100", "polygon 20,220 30,220 30,80 20,100", "line 20,100 30,80"}));
  char shade[16];
  std::snprintf(shade, sizeof shade, "0x%06X", static_cast<unsigned>(GetLighterColor(0x0000FF, 0.5f)));
  bool sawPolygon = false;
  for (const std::string& l : canvas.Lines()) {
    if (l.rfind("polygon", 0) == 0) {
      sawPolygon = true;
      EXPECT_NE(l.find(std::string("pen=") + shade), std::string::npos) << l;
      EXPECT_NE(l.find(std::string("brush=") + shade + " solid"), std::string::npos) << l;
    }
    // The line itself keeps its own colour.
    if (l.rfind("line", 0) == 0) {
      EXPECT_NE(l.find("pen=0x0000FF"), std::string::npos) << l;
    }
  }
  EXPECT_TRUE(sawPolygon);
}

TEST_F(SeriesLineTest, GrayScaleGraysTheLineAndItsArea) {
  m.PaintBelow[1] = true;
  SetPoints({{10, 20}, {20, 40}});
  Draw({.grayScale = true});
  char expected[96];
  std::snprintf(expected, sizeof expected, "polygon 20,120 30,120 30,80 20,100 pen=0x%06X",
                static_cast<unsigned>(GetLighterColor(0x0000FF, 0.5f, true)));
  char pen[32];
  std::snprintf(pen, sizeof pen, "pen=0x%06X", static_cast<unsigned>(GetGrayColor(0x0000FF)));
  int checked = 0;
  for (const std::string& l : canvas.Lines()) {
    if (l.rfind("polygon", 0) == 0) {
      EXPECT_EQ(l.rfind(expected, 0), 0u) << l;
      ++checked;
    }
    if (l.rfind("line", 0) == 0) {
      EXPECT_NE(l.find(pen), std::string::npos) << l;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 2);
}

TEST_F(SeriesLineTest, CurveOfXAgainstYIsFilledTowardTheLeftEdge) {
  m.PaintBelow[1] = true;
  m.DataSeries[1] = "x = sin(y)";
  SetPoints({{10, 20}, {20, 40}});
  Draw();
  EXPECT_EQ(Geometry(), (Lines{"move 20,100", "polygon 10,100 10,80 30,80 20,100", "line 20,100 30,80"}));
}

TEST_F(SeriesLineTest, ContourModeFillsButDrawsNoLine) {
  m.Scatter = false;
  m.PaintBelow[1] = true;
  SetPoints({{10, 20}, {20, 40}, {30, 30}});
  Draw();
  EXPECT_EQ(Geometry(), (Lines{"move 20,100", "polygon 20,120 30,120 30,80 20,100",
                               "polygon 30,120 40,120 40,90 30,80"}));
}

// The integrated region is painted apart, from limit to limit; the line
// paints only what PaintBelow asks for.
TEST_F(SeriesLineTest, IntegralRangeIsNotPaintedByTheLine) {
  m.Gmax[AxisXb] = 10;  // 10 pixels per unit
  m.Target_of_integral = 1;
  m.Int_ax = 1;
  m.Int_bx = 2;
  SetPoints({{0, 10}, {1, 10}, {1.5, 10}, {2, 10}, {3, 10}});
  Draw();
  for (const std::string& g : Geometry()) EXPECT_NE(g.rfind("polygon", 0), 0u) << g;
}

TEST_F(SeriesLineTest, NonPositiveValuesOnALogarithmicAxis) {
  m.logarithm[AxisYl] = 1;
  m.Gmin[AxisYl] = 1;
  m.Gmax[AxisYl] = 100;
  const std::string message = "run1.txt has invalid data (<0) for a logarithmic scale. Please remove the data.";

  SetPoints({{10, 0}, {20, 10}});
  SeriesLineResult r = Draw();
  EXPECT_EQ(r.outcome, SeriesLineOutcome::SeriesLeftOut);
  EXPECT_EQ(r.message, message);
  EXPECT_TRUE(Geometry().empty());

  SetPoints({{10, 10}, {20, 10}, {30, -1}, {40, 10}});
  r = Draw();
  EXPECT_EQ(r.outcome, SeriesLineOutcome::PassEnded);
  EXPECT_EQ(r.message, message);
  EXPECT_EQ(Geometry(), (Lines{"move 20,70", "line 20,70 30,70"}));

  // A missing point carries no value to check.
  SetPoints({{10, 10}, {Missing, 0}, {30, 10}});
  EXPECT_EQ(Draw().outcome, SeriesLineOutcome::Drawn);
}

// Pixels of the recorded lines, each rasterised from end to end.
std::set<std::pair<int, int>> Pixels(const Lines& recorded) {
  std::set<std::pair<int, int>> pixels;
  for (const std::string& l : recorded) {
    if (l.rfind("line ", 0) != 0) continue;
    int x0, y0, x1, y1;
    char comma;
    std::istringstream in(l.substr(5));
    in >> x0 >> comma >> y0 >> x1 >> comma >> y1;
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      pixels.insert({x0, y0});
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  return pixels;
}

TEST_F(SeriesLineTest, ThinningPerPixelColumnKeepsThePicture) {
  Points points;
  for (int k = 0; k < 2000; ++k) points.push_back({k * 0.05, 50 + ((k * 37) % 41) - 20});
  SetPoints(points);

  Draw();
  const Lines full = canvas.Lines();
  Draw({.thinColumns = true});
  const Lines thinned = canvas.Lines();
  EXPECT_LT(thinned.size() * 4, full.size());
  EXPECT_EQ(Pixels(thinned), Pixels(full));

  // Dashes keep their rhythm only over the full path: no thinning there.
  m.LineStyle[1] = 2;
  Draw();
  const Lines dashed = canvas.Lines();
  Draw({.thinColumns = true});
  EXPECT_EQ(canvas.Lines(), dashed);
}

// A raster picture of recorded lines and rectangles painted in order: the
// pixels and their final colours, as an opaque surface keeps them.
using Picture = std::map<std::pair<int, int>, unsigned>;

Picture Paint(const Lines& recorded) {
  Picture picture;
  for (const std::string& l : recorded) {
    int x1, y1, x2, y2;
    unsigned pen = 0, brush = 0;
    if (std::sscanf(l.c_str(), "line %d,%d %d,%d pen=%x", &x1, &y1, &x2, &y2, &pen) == 5) {
      for (const auto& p : Pixels({l})) picture[p] = pen;
    } else if (std::sscanf(l.c_str(), "rect %d,%d %d,%d pen=%x w=%*d %*s brush=%x", &x1, &y1, &x2, &y2, &pen,
                           &brush) == 6) {
      for (int x = x1; x < x2; ++x)
        for (int y = y1; y < y2; ++y)
          picture[{x, y}] = (x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1) ? pen : brush;
    }
  }
  return picture;
}

TEST_F(SeriesLineTest, RasterShortcutsKeepEveryPixelOfLineAndMarks) {
  // Many points to a pixel column, many repeating the previous pixel, and
  // some returning to an earlier one.
  Points points;
  for (int k = 0; k < 3000; ++k) points.push_back({k * 0.03, 50 + ((k / 7 * 37) % 41) / 4 - 5});
  SetPoints(points);
  m.MarkStyle[1] = 2;
  m.MarkColor[1] = 0x00FF00;
  m.MarkSize[1] = 1.0;

  Draw({.thinColumns = true});
  PlotSeriesMarks(canvas, 3.78, 1, m, false);
  const Lines quick = canvas.DrawingLines();

  // The long way: every segment, and every mark drawn one by one.
  Draw();
  canvas.SetBrush(m.MarkColor[1], BrushStyle::Solid);
  canvas.SetPen(canvas.PenColor(), 1, PenStyle::Solid);
  for (int j = 1; j <= m.NumData[1]; ++j)
    PlotMark(canvas, m.GSlmargin + m.GXs[1][j], m.GStmargin + m.GSheight - m.GYs[1][j], 2, 1, m, false);
  const Lines full = canvas.DrawingLines();

  EXPECT_LT(quick.size() * 3, full.size());
  EXPECT_EQ(Paint(quick), Paint(full));
}

// The real raster surface: a dense series with a 2-pixel line and circle
// marks, drawn with the image shortcuts (column thinning, stamped and
// covered marks left out) and the long way (every segment, every ellipse
// drawn by the painter, which a clip region forces), pixel for pixel.
TEST_F(SeriesLineTest, ImageShortcutsGiveTheSamePixelsOnADenseSeries) {
  StartOffscreenToolkit("test_series");
  Points points;
  unsigned noise = 7;
  for (int k = 0; k < 30000; ++k) {
    noise = noise * 1103515245u + 12345u;
    const double x = k * (100.0 / 30000);
    points.push_back({x, 50 + 40 * std::sin(x * 0.3) + ((noise >> 16) % 100) * 0.03});
  }
  SetPoints(points);
  m.MarkStyle[1] = 1;
  m.MarkColor[1] = 0x00C000;
  m.MarkSize[1] = 4;
  const double a = 2.0;  // a 2-pixel line; marks of half-size 4 with a 1-pixel outline

  const auto draw = [&](bool shortcuts) {
    QImage image(140, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!shortcuts) painter.setClipRect(image.rect());
    {
      QtCanvas qt(painter, 96);
      TStyleLine styleLine;
      DrawSeriesLine(qt, styleLine, a, 1, m, {.onScreen = true, .thinColumns = shortcuts});
      PlotSeriesMarks(qt, a, 1, m, false);
    }
    painter.end();
    return image;
  };
  // The marks hide most of the line: it is compared on its own as well.
  const QImage quick = draw(true), full = draw(false);
  EXPECT_EQ(quick, full);
  m.MarkStyle[1] = 0;
  const QImage quickLine = draw(true), fullLine = draw(false);
  EXPECT_EQ(quickLine, fullLine);
  EXPECT_NE(quickLine, quick);
}

TEST_F(SeriesLineTest, RepeatedPointsDrawNoZeroLengthSegments) {
  SetPoints({{10, 10}, {10, 10}, {20, 20}, {20, 20}, {20, 20}, {30, 10}});
  Draw();
  // The first segment after a move is kept even without length: it may be a
  // lone point's dot.
  EXPECT_EQ(Geometry(), (Lines{"move 20,110", "line 20,110 20,110", "line 20,110 30,100", "line 30,100 40,110"}));

  SetPoints({{10, 10}, {10, 10}});
  Draw();
  EXPECT_EQ(Geometry(), (Lines{"move 20,110", "line 20,110 20,110"}));
}

}  // namespace
