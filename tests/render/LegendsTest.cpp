#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/FigureFile.h"
#include "render/Legends.h"
#include "canvas/RecordingCanvas.h"
#include "tests/render/RecordedLines.h"
#include "tests/support/FigureSetup.h"

namespace {

struct Written {
  std::string text;
  int x, y;
  bool operator==(const Written&) const = default;
};

// The texts the canvas received, with their top-left corners.
std::vector<Written> Texts(const RecordingCanvas& c) {
  std::vector<Written> out;
  for (const std::string& line : c.Lines()) {
    int x = 0, y = 0, used = 0;
    if (std::sscanf(line.c_str(), "text %d,%d '%n", &x, &y, &used) != 2) continue;
    const std::size_t close = line.find('\'', static_cast<std::size_t>(used));
    out.push_back({line.substr(static_cast<std::size_t>(used), close - static_cast<std::size_t>(used)), x, y});
  }
  return out;
}

// A frame of 400 x 300 pixels at (100, 50) drawn at 4 pixels per mm, with
// 5 mm line spacing (20 pixels) in every slot. The recording canvas makes
// a one-letter text 7 pixels wide and 15 high; the mark-up renderer puts a
// plain line 2 pixels below the point it is given.
class LegendsTest : public ::testing::Test {
 protected:
  LegendsTest() {
    SetPixelFrame(m, 400, 300, 100, 50);
    m.FontName = "Arial";
    m.FontSize = 10;
    m.BGcolor = 0xFFFFFF;
    m.a0 = 4;
    m.mags = 1;
    m.magp = 1;
    m.ScreenHeight = 213.37;
    m.FLine_Width = 0.5;
    m.NumLegend = 5;
    m.Fig = 0;
    for (int k = 1; k <= NL; ++k) m.LegendLspacing[k] = 5;
  }

  void Draw() { DrawLegends(m, surface); }

  FigureModel m;
  RecordingCanvas canvas;
  THyperText hyperText;
  TStyleLine styleLine;
  AxisSurface axisSurface{canvas, 4.0, 1.0, true, 0, &hyperText};
  HyperTextContext context;
  LegendSurface surface{axisSurface, context, styleLine};
};

struct SlotCase {
  int slot;
  float xshift, yshift, margin;
  int xo, yo;
  int left, top, width, height;
};

TEST_F(LegendsTest, SlotAnchorsShiftsAndBoxes) {
  const SlotCase cases[] = {
      // Title: centred on its own width 7 (ceil(300 - 3.5)), 4 spacings under the frame.
      {1, 0, 0, 0, 297, 430, 297, 430, 7, 15},
      {2, 0, 0, 0, 297, 386, 297, 386, 7, 15},
      {3, 0, 0, 0, 297, 6, 297, 6, 7, 15},
      // Turned titles: the box runs upward from the start point of the text.
      {4, 0, 0, 0, 24, 204, 24, 197, 15, 7},
      {5, 0, 0, 0, 550, 204, 550, 197, 15, 7},
      {6, 0, 0, 0, 300, 200, 300, 200, 7, 15},
      // 2.5 mm right, 1 mm up, a 1 mm margin around the text.
      {6, 2.5f, -1, 1, 314, 200, 310, 196, 15, 23},
      {1, 0, 2, 0, 297, 438, 297, 438, 7, 15},
  };
  const FigureModel blank = m;
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.slot);
    m = blank;
    m.Legend[c.slot] = "T\\n";
    m.NumLegend = std::max(5, c.slot);
    m.LegendXshift[c.slot] = c.xshift;
    m.LegendYshift[c.slot] = c.yshift;
    m.lblMargin[c.slot] = c.margin;
    Draw();
    EXPECT_EQ(m.xo[c.slot], c.xo);
    EXPECT_EQ(m.yo[c.slot], c.yo);
    EXPECT_EQ(m.lblLeft[c.slot], c.left);
    EXPECT_EQ(m.lblTop[c.slot], c.top);
    EXPECT_EQ(m.lblWidth[c.slot], c.width);
    EXPECT_EQ(m.lblHeight[c.slot], c.height);
  }
}

TEST_F(LegendsTest, TitlesAndLegendsFollowTheFrame) {
  m.Legend[1] = "T\\n";
  m.Legend[4] = "Y\\n";
  m.Legend[6] = "L\\n";
  m.NumLegend = 6;
  Draw();
  const std::vector<Written> before = Texts(canvas);
  canvas.Clear();
  m.GSlmargin += 30;
  m.GStmargin += 10;
  Draw();
  const std::vector<Written> after = Texts(canvas);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t n = 0; n < after.size(); ++n) {
    EXPECT_EQ(after[n].x, before[n].x + 30) << after[n].text;
    EXPECT_EQ(after[n].y, before[n].y + 10) << after[n].text;
  }
}

TEST_F(LegendsTest, LinesStepDownByTheLineSpacing) {
  m.Legend[6] = "A\\nB\\n";
  m.Legend[7] = "C\\nD";  // a last line without its line break is still written
  m.LegendLspacing[6] = 6;  // 24 pixels
  m.NumLegend = 7;
  Draw();
  EXPECT_EQ(Texts(canvas), (std::vector<Written>{{"A", 300, 202}, {"B", 300, 226}, {"C", 300, 202}, {"D", 300, 222}}));
}

TEST_F(LegendsTest, ABlankFollowsALineEndingInATag) {
  m.Legend[6] = "x[b]\\n";
  m.NumLegend = 6;
  Draw();
  EXPECT_EQ(Texts(canvas), (std::vector<Written>{{"x", 300, 202}, {" ", 307, 202}}));
}

TEST_F(LegendsTest, CommonValuesReplaceQuestionMarksInLegendsOnly) {
  m.Gval[1] = "3.5";
  m.Gval[2] = "kg";
  m.Legend[1] = "?1\\n";
  m.Legend[6] = "m=?1?2\\n";
  m.NumLegend = 6;
  Draw();
  const std::vector<Written> texts = Texts(canvas);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "?1");
  EXPECT_EQ(texts[1].text, "m=3.5kg");
}

TEST(CommonValues, ReplacedInOrderOneToTen) {
  std::array<std::string, 11> g;
  for (int n = 1; n <= 10; ++n) g[n] = std::string("<").append(std::to_string(n)).append(">");
  const std::pair<std::string, std::string> cases[] = {
      {"?1 ?1", "<1> <1>"},
      {"?10", "<1>0"},  // "?1" is taken first
      {"?9?3", "<9><3>"},
      {"? ?x ?0", "? ?x ?0"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(SubstituteCommonValues(text, g), expected) << text;
}

TEST(Indicator, NamesTheSeriesAndLeavesTheText) {
  struct Case {
    std::string line;
    int series;
    std::string rest;
  };
  const Case cases[] = {
      {"%01Temp", 1, "Temp"}, {"%1Temp", 1, "Temp"}, {"%12", 12, ""}, {"%5", 5, ""},
      {"%3 5", 3, " 5"},      {"%xyz", 0, "xyz"},    {"%", 0, ""},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(TakeIndicator(line), c.series) << c.line;
    EXPECT_EQ(line, c.rest) << c.line;
  }
}

TEST_F(LegendsTest, IndicatorDrawsTheSeriesSampleLeftOfTheText) {
  m.LineStyle[2] = 1;
  m.LineColor[2] = 0x0000FF;
  m.Line_Width[2] = 0.25;
  m.MarkStyle[2] = 1;
  m.MarkColor[2] = 0x00FF00;
  m.MarkSize[2] = 3;
  m.Scatter = true;
  m.Legend[6] = "%02Fit\\n";
  m.NumLegend = 6;
  Draw();
  // The indicator width (GSwidth / 10 = 40) moves the text right and widens the box.
  EXPECT_TRUE(m.LegendWithIndicator[6]);
  EXPECT_EQ(m.xo[6], 340);
  EXPECT_EQ(m.lblLeft[6], 300);
  EXPECT_EQ(m.lblWidth[6], 40 + 22);
  EXPECT_EQ(Texts(canvas), (std::vector<Written>{{"Fit", 340, 202}}));
  // The sample line ends at the text, centred on the first line (15 / 2 below it).
  const std::vector<std::string> lines = LinesStartingWith(canvas, "line ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 20), "line 300,207 340,207");
  EXPECT_NE(lines[0].find("pen=0x0000FF"), std::string::npos);
  // The mark (a circle, half-size 6) sits halfway along it.
  const std::vector<std::string> marks = LinesStartingWith(canvas, "ellipse ");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].substr(0, 24), "ellipse 314,201 326,213 ");
  EXPECT_NE(marks[0].find("brush=0x00FF00 solid"), std::string::npos);
  EXPECT_EQ(canvas.BrushColor(), m.BGcolor);
}

TEST_F(LegendsTest, IndicatorWithoutASeriesDrawsNothingAndTheRestIsWritten) {
  m.Legend[6] = "%xy\\n%25z\\nnext\\n";
  m.NumLegend = 6;
  Draw();
  EXPECT_TRUE(LinesStartingWith(canvas, "line ").empty());
  EXPECT_EQ(Texts(canvas), (std::vector<Written>{{"xy", 340, 202}, {"z", 340, 222}, {"next", 340, 242}}));
}

TEST_F(LegendsTest, UnusedAxisTitleIsNeitherWrittenNorGivenAWidth) {
  m.Legend[5] = "Yr\\n";
  m.lblWidth[5] = 50;
  context.AxisMenuEnabled[AxisYr] = false;
  Draw();
  EXPECT_TRUE(Texts(canvas).empty());
  EXPECT_EQ(m.lblWidth[5], 0);
}

TEST_F(LegendsTest, MathematicsStyleSkipsTheAxisTitles) {
  m.For_Math = true;
  m.Legend[1] = "T\\n";
  m.Legend[2] = "X\\n";
  m.Legend[4] = "Y\\n";
  Draw();
  EXPECT_EQ(Texts(canvas), (std::vector<Written>{{"T", 297, 432}}));
}

TEST_F(LegendsTest, SlotsBeyondTheTableAreIgnored) {
  m.Legend[20] = "L\\n";
  m.NumLegend = 21;
  Draw();
  EXPECT_EQ(Texts(canvas), (std::vector<Written>{{"L", 300, 202}}));
}

struct BorderCase {
  int type;
  std::int32_t background;
  std::vector<std::string> rects;
};

TEST_F(LegendsTest, BorderStyles) {
  // The box of "T" in slot 6 with a 1 mm margin: (300, 200) to (315, 223);
  // the shadow and the double line sit GSwidth / 150 = 2 pixels off it.
  const BorderCase cases[] = {
      {0, 0xFFFFFF, {}},
      {1, 0xFFFFFF, {"rect 300,200 315,223 pen=0x000000 w=1 solid brush=0xFFFFFF clear"}},
      {2, 0xFFFFFF,
       {"rect 302,202 317,225 pen=0x808080 w=1 solid brush=0x808080 solid",
        "rect 300,200 315,223 pen=0x000000 w=1 solid brush=0xFFFFFF solid"}},
      // No shadow on a coloured background, and the box stays hollow.
      {2, 0x800000, {"rect 300,200 315,223 pen=0xFFFFFF w=1 solid brush=0x800000 clear"}},
      {3, 0xFFFFFF,
       {"rect 298,198 317,225 pen=0x000000 w=1 solid brush=0xFFFFFF clear",
        "rect 300,200 315,223 pen=0x000000 w=1 solid brush=0xFFFFFF clear"}},
  };
  for (const BorderCase& c : cases) {
    SCOPED_TRACE(c.type);
    canvas.Clear();
    m.BGcolor = c.background;
    m.Legend[6] = "T\\n";
    m.lblMargin[6] = 1;
    m.lblBorderType[6] = c.type;
    m.NumLegend = 6;
    Draw();
    EXPECT_EQ(LinesStartingWith(canvas, "rect "), c.rects);
  }
}

TEST_F(LegendsTest, DoubleBorderThinsThePenOfLaterBoxes) {
  m.FLine_Width = 2;  // 4 pixels, 2 after a double border
  m.Legend[6] = "A\\n";
  m.Legend[7] = "B\\n";
  m.lblBorderType[6] = 3;
  m.lblBorderType[7] = 1;
  m.NumLegend = 7;
  Draw();
  const std::vector<std::string> rects = LinesStartingWith(canvas, "rect ");
  ASSERT_EQ(rects.size(), 3u);
  for (const std::string& r : rects) EXPECT_NE(r.find(" w=2 "), std::string::npos) << r;
}

TEST_F(LegendsTest, FigureExtentCoversFrameAndTitles) {
  m.Fig = 2;
  Draw();
  // Only the frame: 6 mm left, 4 mm above, 5 mm beyond right and bottom.
  EXPECT_EQ(m.GTlmargin[2], 100 - 24);
  EXPECT_EQ(m.GTtmargin[2], 50 - 16);
  EXPECT_EQ(m.GTwidth[2], 100 + 400 + 20 - 76);
  EXPECT_EQ(m.GTheight[2], 50 + 300 + 20 - 34);

  // A title far to the left and under the frame widens the extent.
  m.Legend[1] = "T\\n";
  m.LegendXshift[1] = -80;  // 320 pixels: the box starts at x = -23
  Draw();
  EXPECT_EQ(m.GTlmargin[2], -23 - 6);
  EXPECT_EQ(m.GTtmargin[2], 34);
  EXPECT_EQ(m.GTheight[2], 430 + 15 - 34 + 4);
  EXPECT_EQ(m.GTwidth[2], 520 + 29);
}

TEST(LegendCaption, ExtractTextDropsTagsAndTheLineBreak) {
  const std::pair<std::string, std::string> cases[] = {
      {"[b]Temperature\\n", "Temperature"},
      {"[b]Temperature [^]2[n] of the sample\\n", "Temperature "},
      {"A\\nB\\n", "AB\\n"},
      {"a]b[c", "a]b[c"},  // no tag: nothing removed, and no endless loop
      {"x[open\\n", "x[open"},
      {"[R][b]", ""},
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ExtractText(text), expected) << text;
}

TEST(LegendMenu, ItemsShowTheFirstFiveLegends) {
  FigureModel m;
  m.NumLegend = 7;
  m.Legend[6] = "[b]Temperature\\n";
  m.Legend[7] = "Pressure\\n";
  const auto items = LegendMenuItems(m);
  EXPECT_TRUE(items[1].visible);
  EXPECT_EQ(items[1].caption, "&1  Temperature..");
  EXPECT_EQ(items[2].caption, "&2  Pressure..");
  for (int n = 3; n <= 5; ++n) {
    EXPECT_FALSE(items[n].visible);
    EXPECT_TRUE(items[n].caption.empty());
  }
  m.NumLegend = 5;
  for (const LegendMenuItem& item : LegendMenuItems(m)) EXPECT_FALSE(item.visible);
}

}  // namespace
