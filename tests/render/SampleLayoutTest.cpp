// The sample figures read as a figure in a paper should: no title or legend
// box straddles the frame, and none lies on a data line, a mark, an error
// bar, a contour line or a tick. Each sample is drawn as its PNG image is
// (200 % zoom on a headless 1080-pixel screen, fonts measured by the
// toolkit), and the boxes of that drawing are laid over a second drawing of
// the same figure without its texts and arrows.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/RecordingCanvas.h"
#include "canvas/SegmentClip.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/DrawFigure.h"
#include "render/Geometry.h"
#include "render/QtCanvas.h"
#include "tests/render/OffscreenToolkit.h"
#include "tests/render/SampleTestName.h"
#include "tests/render/ScreenPass.h"
#include "tests/support/SampleFigures.h"

namespace fs = std::filesystem;

namespace {

// Records every drawing call and measures text as the screen image does.
class MeasuredRecording : public RecordingCanvas {
 public:
  int TextWidth(const std::string& text) override {
    return QFontMetrics(QtFontOf(Font(), 96)).horizontalAdvance(QString::fromStdString(text));
  }
  int TextHeight(const std::string&) override { return QFontMetrics(QtFontOf(Font(), 96)).height(); }
};

struct Box {
  int slot;
  double left, top, right, bottom;
  bool filled;  // a shadowed box on white covers what lies under it
};

struct Segment {
  double x1, y1, x2, y2;
  std::string drawn;  // the recorded call it comes from
};

// Whether the segment meets the closed box.
bool Meets(const Segment& s, const Box& b) {
  return !RangeInBox(s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1, 0, 1, {b.left, b.top, b.right, b.bottom}).empty();
}

// The points of a recorded call, up to its first " pen=" or " brush=".
std::vector<std::pair<int, int>> PointsOf(const std::string& line) {
  std::vector<std::pair<int, int>> points;
  std::istringstream in(line.substr(line.find(' ') + 1));
  for (std::string word; in >> word;) {
    int x = 0, y = 0;
    if (word.find('=') != std::string::npos || std::sscanf(word.c_str(), "%d,%d", &x, &y) != 2) break;
    points.push_back({x, y});
  }
  return points;
}

// What is drawn as lines or outlines: lines, polylines, the edges of
// rectangles and the bounding boxes of ellipses and polygons (marks).
std::vector<Segment> DrawnSegments(const RecordingCanvas& c) {
  std::vector<Segment> out;
  const auto add = [&](double x1, double y1, double x2, double y2, const std::string& l) {
    out.push_back({x1, y1, x2, y2, l});
  };
  const auto outline = [&](double l, double t, double r, double b, const std::string& line) {
    add(l, t, r, t, line), add(r, t, r, b, line), add(r, b, l, b, line), add(l, b, l, t, line);
  };
  for (const std::string& line : c.Lines()) {
    const std::string kind = line.substr(0, line.find(' '));
    const auto p = PointsOf(line);
    if ((kind == "line" || kind == "polyline") && p.size() >= 2) {
      for (std::size_t k = 1; k < p.size(); ++k)
        add(p[k - 1].first, p[k - 1].second, p[k].first, p[k].second, line);
    } else if ((kind == "rect" || kind == "ellipse") && p.size() == 2) {
      outline(p[0].first, p[0].second, p[1].first - 1, p[1].second - 1, line);
    } else if (kind == "polygon" && !p.empty()) {
      double l = p[0].first, t = p[0].second, r = l, b = t;
      for (const auto& [x, y] : p) {
        l = std::min<double>(l, x), r = std::max<double>(r, x);
        t = std::min<double>(t, y), b = std::max<double>(b, y);
      }
      outline(l, t, r, b, line);
    }
  }
  return out;
}

class SampleLayoutTest : public ::testing::TestWithParam<fs::path> {
 protected:
  // Text is measured with the toolkit's fonts.
  static void SetUpTestSuite() { StartOffscreenToolkit("test_export"); }

  // The sample read, at the scale its PNG image is drawn at.
  void Load(FigureModel& m) {
    ASSERT_TRUE(LoadSample(m, GetParam().string(), ui, msg));
    InitScaleFactors(m, 1080);
    m.mags = 2;
    UpdateScreenScale(m);
    ResetScreenGeometry(m);
  }
  void Pass(FigureModel& m, Canvas& canvas) { ScreenPass(m, canvas, ui, msg); }

  MessageTable msg;
  ScriptedQuestions ui;
};

TEST_P(SampleLayoutTest, TitlesAndLegendsStayClearOfTheFrameAndTheData) {
  auto full = std::make_unique<FigureModel>();
  MeasuredRecording canvas;
  Load(*full);
  Pass(*full, canvas);
  const FigureModel& m = *full;
  // The boxes of the written slots, with their shadow or double border.
  std::vector<Box> boxes;
  const int d = m.GSwidth / 150;
  for (int k = 1; k <= m.NumLegend; ++k) {
    if (m.Legend[k].empty() || (m.lblWidth[k] == 0 && m.lblHeight[k] == 0)) continue;
    const int extra = m.lblBorderType[k] >= 2 ? d : 0;
    boxes.push_back({k, static_cast<double>(m.lblLeft[k] - (m.lblBorderType[k] == 3 ? d : 0)),
                     static_cast<double>(m.lblTop[k] - (m.lblBorderType[k] == 3 ? d : 0)),
                     static_cast<double>(m.lblLeft[k] + m.lblWidth[k] + extra),
                     static_cast<double>(m.lblTop[k] + m.lblHeight[k] + extra),
                     m.lblBorderType[k] == 2 && m.BGcolor == 0xFFFFFF});
  }
  ASSERT_FALSE(boxes.empty());

  // The same figure with no text and no arrow: the frame, ticks and data.
  auto bare = std::make_unique<FigureModel>();
  MeasuredRecording plain;
  Load(*bare);
  for (auto& text : bare->Legend) text.clear();
  bare->NumArrow = 0;
  Pass(*bare, plain);
  const std::vector<Segment> drawn = DrawnSegments(plain);
  ASSERT_FALSE(drawn.empty());

  for (const Box& b : boxes) {
    for (const Segment& s : drawn) {
      // Dotted grid lines may pass under a filled box.
      if (b.filled && s.drawn.find(" dot") != std::string::npos) continue;
      EXPECT_FALSE(Meets(s, b)) << "slot " << b.slot << " (" << m.Legend[b.slot] << ") at " << b.left << ","
                                << b.top << " " << b.right << "," << b.bottom << " meets " << s.drawn;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleLayoutTest, ::testing::ValuesIn(SampleFigures(QP_SOURCE_DIR)),
                         SampleTestName);

}  // namespace
