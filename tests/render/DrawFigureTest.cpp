#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/DrawFigure.h"
#include "render/Geometry.h"
#include "canvas/RecordingCanvas.h"
#include "tests/render/MillimetreFrame.h"
#include "tests/support/FigureSetup.h"

namespace {

// The millimetre frame, with numerals on the bottom axis.
class DrawFigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMillimetreFrame(m);
    m.FLine_Width = 0.5;
    m.NumVisible[AxisXb] = true;
  }

  // Series i with the points (x, y), linear axes Xb and Yl, round marks.
  void AddSeries(const std::vector<std::pair<double, double>>& points) {
    const int i = ++m.NumDataSeries;
    m.Xb[i] = 1;
    m.Yl[i] = 2;
    m.MarkStyle[i] = 1;
    m.MarkSize[i] = 2;
    m.MarkColor[i] = 0x0000FF;
    SetSeriesPoints(m, i, points);
  }

  PassSummary Draw(double a) {
    DrawContext context{ui, msg, hyperText};
    return DrawFigure(m, canvas, a, context);
  }

  // Index of the first recorded line that starts with `prefix` (size() when none).
  std::size_t First(const std::string& prefix) const {
    const auto& lines = canvas.Lines();
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
           lines.begin();
  }
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(canvas.Lines().begin(), canvas.Lines().end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }

  std::unique_ptr<FigureModel> owner = std::make_unique<FigureModel>();
  FigureModel& m = *owner;
  ScriptedQuestions ui;
  MessageTable msg;
  THyperText hyperText;
  RecordingCanvas canvas;
};

TEST_F(DrawFigureTest, StepsRunInTheirFixedOrder) {
  AddSeries({{5, 5}});
  m.BMP.width = 2;
  m.BMP.height = 2;
  m.BMP.rgba.assign(16, 0x80);
  m.BIwidth = 20;
  m.BIheight = 10;
  m.ShowValue = 1;
  m.SelectedDS = 1;
  m.SelectedDataNumber = 1;
  Draw(4);

  const std::size_t picture = First("image "), numeral = First("text "), mark = First("ellipse ");
  const std::size_t frame = First("rect 120,80 322,242 ");
  const std::size_t crossHair = First("line 220,80 220,240 pen=0xC0C0C0");
  ASSERT_LT(crossHair, canvas.Lines().size()) << canvas.Text();
  EXPECT_LT(picture, numeral);
  EXPECT_LT(numeral, mark);
  EXPECT_LT(mark, frame);
  EXPECT_LT(frame, crossHair);
}

// Error bars lie under the marks: they are drawn before every series.
TEST_F(DrawFigureTest, ErrorBarsComeBeforeTheMarks) {
  AddSeries({{5, 5}});
  m.Xerlow[1] = 3;
  m.Xerhigh[1] = 4;
  m.Erxlow[1].resize(1);
  m.Erxhigh[1].resize(1);
  m.Erxlow[1][1] = 1;
  m.Erxhigh[1][1] = 1;
  Draw(4);
  std::size_t bar = canvas.Lines().size();
  for (std::size_t k = 0; k < canvas.Lines().size(); ++k) {
    int x1, y1, x2, y2;
    if (std::sscanf(canvas.Lines()[k].c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4 && y1 == 160 &&
        y2 == 160 && x1 != x2) {
      bar = k;
      break;
    }
  }
  ASSERT_LT(bar, canvas.Lines().size()) << canvas.Text();
  EXPECT_LT(bar, First("ellipse "));
}

TEST_F(DrawFigureTest, MarkSitsAtThePointAndTheFrameWhereTheGeometryPutsIt) {
  AddSeries({{5, 5}, {10, 0}});
  Draw(4);
  EXPECT_EQ(m.GXs[1][1], 100);
  EXPECT_EQ(m.GYs[1][1], 80);
  EXPECT_EQ(m.GXs[1][2], 200);
  EXPECT_EQ(m.GYs[1][2], 0);
  EXPECT_LT(First("ellipse 216,156 224,164 "), canvas.Lines().size()) << canvas.Text();
  EXPECT_LT(First("ellipse 316,236 324,244 "), canvas.Lines().size()) << canvas.Text();
  EXPECT_LT(First("rect 120,80 322,242 pen=0x000000 w=2"), canvas.Lines().size()) << canvas.Text();
}

// A fit is computed in its target's data units: it is drawn against the
// target's axes, here the top and right ones (0..20 and 0..100), whatever
// axes the curve slot itself names.
TEST_F(DrawFigureTest, FittedCurveIsDrawnAgainstItsTargetsAxes) {
  m.Gmax[AxisXt] = 20;
  m.Gmax[AxisYr] = 100;
  AddSeries({{10, 50}});
  m.Xb[1] = 0;
  m.Xt[1] = 1;
  m.Yl[1] = 0;
  m.Yr[1] = 2;
  const int curve = ++m.NumDataSeries;
  m.CurveMode[curve] = 1;
  m.ObjDataSeries[curve] = 1;
  m.DataSeries[curve] = "a * x + b";
  m.Xb[curve] = 1;
  m.Yl[curve] = 1;
  m.LineStyle[curve] = 1;
  m.LineColor[curve] = 0x00FF00;
  m.MarkStyle[curve] = 0;
  SetSeriesPoints(m, curve, {{0, 0}, {20, 100}});
  Draw(4);
  // The frame's corners: the curve runs from bottom left to top right.
  EXPECT_EQ(XAxisOf(m, curve), AxisXt);
  EXPECT_EQ(YAxisOf(m, curve), AxisYr);
  bool found = false;
  for (const std::string& l : canvas.Lines()) {
    if (l.find("pen=0x00FF00") == std::string::npos) continue;
    int x1, y1, x2, y2;
    if (std::sscanf(l.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4)
      found = found || (x1 == 120 && y1 == 240 && x2 == 320 && y2 == 80);
  }
  EXPECT_TRUE(found) << canvas.Text();
}

TEST_F(DrawFigureTest, MissingPointsGetNoMarkAndKeepTheirPositions) {
  AddSeries({{2, 2}, {MissingValue, MissingValue}, {8, 8}});
  m.GXs[1].resize(3);
  m.GYs[1].resize(3);
  m.GXs[1][2] = -7;
  m.GYs[1][2] = -7;
  Draw(4);
  EXPECT_EQ(Count("ellipse "), 2);
  EXPECT_EQ(m.GXs[1][2], -7);
  EXPECT_EQ(m.GYs[1][2], -7);
}

TEST_F(DrawFigureTest, PointsNotPositiveOnALogarithmicAxisLieOutsideTheFrame) {
  m.logarithm[AxisXb] = 1;
  m.Gmin[AxisXb] = 1;
  m.Gmax[AxisXb] = 100;
  AddSeries({{0, 5}, {-3, 5}, {10, 5}});
  Draw(4);
  for (int j : {1, 2}) {
    EXPECT_EQ(m.GXs[1][j], 400) << j;
    EXPECT_EQ(m.GYs[1][j], 320) << j;
  }
  EXPECT_EQ(m.GXs[1][3], 100);
  EXPECT_EQ(Count("ellipse "), 1);
  EXPECT_TRUE(ui.Log().empty());
}

TEST_F(DrawFigureTest, BackgroundPictureKeepsItsPixelSizeTimesTheZoomCentredOnTheFrame) {
  m.mags = 2;
  m.asc = 8;
  ResetScreenGeometry(m);  // frame 400 x 320 at (240, 160)
  m.BMP.width = 4;
  m.BMP.height = 3;
  m.BMP.rgba.assign(48, 0);
  m.BIwidth = 400;
  m.BIheight = 300;
  Draw(8);
  EXPECT_EQ(canvas.Lines()[First("image ")], "image 40,20 840,620 size=4x3");

  canvas.Clear();
  m.BIxshift = 10;
  m.BIyshift = -5;
  Draw(8);
  EXPECT_EQ(canvas.Lines()[First("image ")], "image 60,10 860,610 size=4x3");
}

TEST_F(DrawFigureTest, PassOnAnotherScaleLeavesTheScreenGeometry) {
  m.NumVisible[AxisYr] = true;
  AddSeries({{5, 5}});
  m.GSlmargin = 400;  // as the printer sets it
  Draw(14.2);
  EXPECT_EQ(m.GXs[1][1], TruncPixels(TruncPixels(50 * 14.2f) * 0.98 * 0.5));
  EXPECT_EQ(m.GSwidth, 196);  // the frame as the screen draws it, 2 % off for the numerals
  EXPECT_EQ(m.GSheight, 160);
  EXPECT_EQ(m.GSlmargin, 120);
  EXPECT_EQ(m.GStmargin, 80);
}

TEST_F(DrawFigureTest, OnlyTheFirstPassAfterStartUpSizesTheWindow) {
  m.Executed = true;
  EXPECT_TRUE(Draw(4).sizeWindowToFigure);
  EXPECT_FALSE(Draw(4).sizeWindowToFigure);
}

TEST_F(DrawFigureTest, SplineSlotsAreRebuiltNotAddedOnEveryPass) {
  AddSeries({{1, 1}, {2, 4}, {3, 9}});
  AddSeries({{1, 2}, {2, 3}});
  AddSeries({{1, 5}, {4, 6}});
  m.Spline[2] = true;
  Draw(4);
  EXPECT_EQ(m.NumDataSeries, 4);
  EXPECT_EQ(m.NumSplineCurve, 1);
  Draw(4);
  EXPECT_EQ(m.NumDataSeries, 4);
  EXPECT_EQ(m.NumSplineCurve, 1);
}

TEST_F(DrawFigureTest, ContourModeDrawsTheAxesButNoMarks) {
  AddSeries({{2, 2}, {8, 8}});
  m.Scatter = false;
  Draw(4);
  EXPECT_EQ(Count("ellipse "), 0);
  EXPECT_LT(First("rect 120,80 322,242 "), canvas.Lines().size());
  EXPECT_GT(Count("text "), 0);
}

TEST_F(DrawFigureTest, SelectedPointFillsTheStatusAndClearsTheModifiedFlag) {
  AddSeries({{2.5, 7.25}});
  m.DataSeries[1] = "/no/such/folder/data.txt";
  m.Modified[0] = 1;
  PassSummary plain = Draw(4);
  EXPECT_FALSE(plain.crossHairDrawn);
  EXPECT_EQ(plain.status, (std::array<std::string, 3>{}));
  EXPECT_EQ(m.Modified[0], 1);

  m.ShowValue = 1;
  m.SelectedDS = 1;
  m.SelectedDataNumber = 1;
  const PassSummary selected = Draw(4);
  EXPECT_TRUE(selected.crossHairDrawn);
  EXPECT_EQ(selected.status[0], "x = 2.5");
  EXPECT_EQ(selected.status[1], "y = 7.25");
  EXPECT_EQ(selected.status[2], "data.txt: ");
  EXPECT_EQ(m.Modified[0], 0);
  // ceil(2.5 * 200 / 10) = 50 right of the frame, ceil(7.25 * 160 / 10) = 116 up.
  EXPECT_LT(First("line 170,80 170,240 pen=0xC0C0C0"), canvas.Lines().size()) << canvas.Text();
  EXPECT_LT(First("line 120,124 320,124 pen=0xC0C0C0"), canvas.Lines().size()) << canvas.Text();

  m.DataLabels[1].resize(1);
  m.DataLabels[1][1] = "peak";
  EXPECT_EQ(Draw(4).status[2], "peak");
}

TEST_F(DrawFigureTest, SelectedValuesShowAsGeneralDecimalText) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{2.5, "x = 2.5"}, {-0.125, "x = -0.125"}, {1e-5, "x = 1E-5"}, {2.5e20, "x = 2.5E20"},
               {1.0 / 3, "x = 0.333333333333333"}, {1e15, "x = 1E15"}, {123456789012345, "x = 123456789012345"}};
  AddSeries({{0, 1}});
  m.ShowValue = 1;
  m.SelectedDS = 1;
  m.SelectedDataNumber = 1;
  for (const auto& c : cases) {
    m.GX[1][1] = c.v;
    EXPECT_EQ(Draw(4).status[0], c.text) << c.v;
  }
}

// A point far beyond both axes: each cross-hair line stays on the side of the
// frame the value lies on, instead of wrapping round to the other side.
TEST_F(DrawFigureTest, CrossHairOfAFarPointStaysBeyondTheFrame) {
  AddSeries({{0, 1}});
  m.ShowValue = 1;
  m.SelectedDS = 1;
  m.SelectedDataNumber = 1;
  m.GX[1][1] = 2.5e20;
  m.GY[1][1] = -2.5e20;
  ASSERT_TRUE(Draw(4).crossHairDrawn);
  std::vector<std::array<long, 4>> crossHair;
  for (const std::string& l : canvas.Lines()) {
    std::array<long, 4> p{};
    if (l.find("pen=0xC0C0C0") != std::string::npos &&
        std::sscanf(l.c_str(), "line %ld,%ld %ld,%ld", &p[0], &p[1], &p[2], &p[3]) == 4)
      crossHair.push_back(p);
  }
  ASSERT_EQ(crossHair.size(), 2u) << canvas.Text();
  const auto& vertical = crossHair[0];
  const auto& horizontal = crossHair[1];
  EXPECT_EQ(vertical[0], vertical[2]);
  EXPECT_GT(vertical[0], m.GSlmargin + m.GSwidth);
  EXPECT_EQ(horizontal[1], horizontal[3]);
  EXPECT_GT(horizontal[1], m.GStmargin + m.GSheight);
}

TEST_F(DrawFigureTest, SelectionBeyondTheSeriesDrawsNoCrossHair) {
  AddSeries({{1, 1}});
  m.ShowValue = 1;
  m.SelectedDS = 1;
  m.SelectedDataNumber = 5;
  EXPECT_FALSE(Draw(4).crossHairDrawn);
  m.SelectedDS = 9;
  m.SelectedDataNumber = 1;
  EXPECT_FALSE(Draw(4).crossHairDrawn);
}

// A line on a logarithmic axis through a value that is not positive: at the
// first point the series is left out, at a later one the pass ends there.
TEST_F(DrawFigureTest, LogValueAtTheFirstPointLeavesOnlyThatSeriesOut) {
  m.logarithm[AxisXb] = 1;
  m.Gmin[AxisXb] = 1;
  m.Gmax[AxisXb] = 100;
  AddSeries({{0, 5}, {10, 5}});
  m.LineStyle[1] = 1;
  m.Line_Width[1] = 0.3;
  AddSeries({{10, 2}});
  const PassSummary pass = Draw(4);
  EXPECT_TRUE(pass.completed);
  EXPECT_TRUE(pass.dropRedraws);
  ASSERT_EQ(ui.Log().size(), 1u);
  EXPECT_NE(ui.Log()[0].text.find("has invalid data (<0) for a logarithmic scale"), std::string::npos);
  EXPECT_EQ(Count("ellipse "), 1);
  EXPECT_LT(First("rect 120,80 322,242 "), canvas.Lines().size());
}

TEST_F(DrawFigureTest, LogValueAtALaterPointEndsThePassButKeepsTheScreenGeometry) {
  m.logarithm[AxisXb] = 1;
  m.Gmin[AxisXb] = 1;
  m.Gmax[AxisXb] = 100;
  AddSeries({{10, 5}, {0, 5}});
  m.LineStyle[1] = 1;
  m.Line_Width[1] = 0.3;
  const PassSummary pass = Draw(8);
  EXPECT_FALSE(pass.completed);
  EXPECT_EQ(ui.Log().size(), 1u);
  EXPECT_EQ(Count("rect "), 0) << "the frame comes after the series";
  EXPECT_EQ(m.GSwidth, 200);
  EXPECT_EQ(m.GSlmargin, 120);
}

// The painted region is the integrated one: from the lower to the upper
// limit exactly, under a series stored from right to left as under one stored
// from left to right, under a curve as under data, with or without a line;
// and the limits add no mark of their own.
TEST_F(DrawFigureTest, IntegratedRegionLiesExactlyBetweenTheLimits) {
  const std::vector<std::pair<double, double>> rising = {{0, 0}, {2, 2}, {4, 4}, {6, 6}, {8, 8}, {10, 10}};
  const std::vector<std::pair<double, double>> falling(rising.rbegin(), rising.rend());
  const struct {
    const char* series;
    std::vector<std::pair<double, double>> points;
    int lineStyle;
  } cases[] = {
      {"/nowhere/data.txt", falling, 1},
      {" y = x  <>  ?falling", falling, 1},
      {"/nowhere/data.txt", rising, 1},
      {"/nowhere/data.txt", falling, 0},  // marks only
      {" y = x  <>  ?rising", rising, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.series << " line " << c.lineStyle);
    m.NumDataSeries = 0;
    AddSeries(c.points);
    m.DataSeries[1] = c.series;
    m.LineStyle[1] = c.lineStyle;
    m.Line_Width[1] = 0.3;
    m.Target_of_integral = 1;
    m.Int_ax = 3;
    m.Int_bx = 7;
    m.f_Int_a = m.f_Int_b = -9999;
    canvas.Clear();
    Draw(4);
    ASSERT_EQ(Count("polygon "), 1) << canvas.Text();
    // x = 3, 4, 6, 7 at 180, 200, 240, 260; y = 0 on row 240, 16 pixels a unit.
    const std::string& region = canvas.Lines()[First("polygon ")];
    EXPECT_EQ(region.substr(0, region.find("pen=")), "polygon 180,240 180,192 200,176 240,144 260,128 260,240 ");
    EXPECT_EQ(Count("ellipse "), 6);
    EXPECT_LT(First("polygon "), First("ellipse "));
    EXPECT_TRUE(ui.Log().empty());
  }
}

TEST_F(DrawFigureTest, TitlesAndArrowsAreDrawnOverTheFrame) {
  AddSeries({{5, 5}});
  m.NumLegend = 1;
  m.Legend[1] = "Heading\\n";
  m.NumArrow = 1;
  m.ActiveArrow[1] = true;
  m.ArrowStart[1] = {0, 0.25f, 0.25f};
  m.ArrowDestination[1] = {0, 0.75f, 0.75f};
  m.ALwidth[1] = 0.3f;
  m.ALstyle[1] = 1;
  m.AHlength[1] = 3;
  m.AHangle[1] = 30;
  Draw(4);
  const std::size_t frame = First("rect 120,80 322,242 ");
  const auto& lines = canvas.Lines();
  const auto title = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.rfind("text ", 0) == 0 && l.find("Heading") != std::string::npos; });
  ASSERT_NE(title, lines.end()) << canvas.Text();
  EXPECT_GT(static_cast<std::size_t>(title - lines.begin()), frame);
  // The arrow's shaft starts a quarter into the frame from its bottom-left corner.
  EXPECT_GT(static_cast<std::size_t>(title - lines.begin()), First("ellipse "));
  EXPECT_EQ(m.P1[1].X, 120 + 50);
  EXPECT_GT(m.GTwidth[0], 0) << "the figure extent was recorded";
}

// With series only on Xb and Yl, the titles of Xt and Yr are neither written
// nor given a box, and the figure extent (the cut of an image) is the one
// of the figure without them.
TEST_F(DrawFigureTest, TitlesOfUnusedAxesAreNeitherWrittenNorMeasured) {
  AddSeries({{5, 5}});
  m.NumLegend = 5;
  const char* const titles[] = {"", "Heading\\n", "Bottom\\n", "Top\\n", "Left\\n", "Right\\n"};
  const auto written = [&](const std::string& word) {
    const auto& lines = canvas.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.rfind("text ", 0) == 0 && l.find(word) != std::string::npos;
    });
  };
  m.Legend[1] = titles[1], m.Legend[2] = titles[2], m.Legend[4] = titles[4];
  Draw(4);
  const std::array<std::int32_t, 4> without{m.GTlmargin[0], m.GTtmargin[0], m.GTwidth[0], m.GTheight[0]};

  // A box left from a layout while the axes were in use counts no more.
  m.lblLeft[5] = 400, m.lblTop[5] = 10, m.lblWidth[5] = 30, m.lblHeight[5] = 300;
  for (int k = 1; k <= 5; ++k) m.Legend[k] = titles[k];
  canvas.Clear();
  Draw(4);
  EXPECT_TRUE(written("Bottom"));
  EXPECT_TRUE(written("Left"));
  EXPECT_FALSE(written("Top"));
  EXPECT_FALSE(written("Right"));
  for (int k : {3, 5}) {
    EXPECT_EQ(m.lblWidth[k], 0) << k;
    EXPECT_EQ(m.lblHeight[k], 0) << k;
  }
  EXPECT_EQ((std::array<std::int32_t, 4>{m.GTlmargin[0], m.GTtmargin[0], m.GTwidth[0], m.GTheight[0]}), without);

  // Once a series uses the right axis its title is written and measured.
  m.Yr[1] = 2;
  canvas.Clear();
  Draw(4);
  EXPECT_TRUE(written("Right"));
  EXPECT_FALSE(written("Top"));
  EXPECT_GT(m.lblHeight[5], 0);
}

}  // namespace
