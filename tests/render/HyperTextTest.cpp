#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Components/HyperText.h"
#include "Components/SymbolFont.h"
#include "model/FigureModel.h"
#include "canvas/RecordingCanvas.h"
#include "tests/support/TempFolder.h"

namespace {

// An expected text-out line of the recording canvas.
std::string Line(int x, int y, const std::string& text, const std::string& font = "Arial 10",
                 std::int32_t color = 0, int orient = 0) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%06X", static_cast<unsigned>(color));
  return "text " + std::to_string(x) + "," + std::to_string(y) + " '" + text + "' font=" + font +
         " color=" + hex + " orient=" + std::to_string(orient) + " bg=clear";
}

// A 600-pixel screen makes the size tags scale by 1.1; with base size 10 the
// largest size is 11 points, so plain text sits 1 pixel above its cell top
// (2 pixels lift, 1 pixel lowered for the 11-point base line). At 72 pixels
// per inch a 10-point character is 6 pixels wide (5.5 rounded) and a line
// 12 high; 7 points give 4 and 8.
class HyperTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas.SetPixelsPerInch(72);
    canvas.SetFont(CanvasFont{});
    ht.TargetCanvas = &canvas;
    ht.ScreenHeightPixels = 600;
    ht.DefaultFontSize = 10;
  }
  void Restart() {
    canvas.Clear();
    canvas.SetFont(CanvasFont{});
  }
  RecordingCanvas canvas;
  THyperText ht;
};

struct MarkupCase {
  std::string markup;
  std::vector<std::string> drawn;
  int xEnd, yEnd;
};

TEST_F(HyperTextTest, DrawsSegmentsAtTheirPositionsAndFonts) {
  const std::vector<MarkupCase> cases = {
      {"abc", {Line(0, -1, "abc")}, 17, 12},
      {"x[^]2", {Line(0, -1, "x"), Line(6, -1, "2", "Arial 7")}, 10, 12},
      {"10[^]3", {Line(0, -1, "10"), Line(11, -1, "3", "Arial 7")}, 15, 12},
      {"10[^][^]3", {Line(0, -1, "10"), Line(11, -2, "3", "Arial 7")}, 15, 12},
      {"x[_]2", {Line(0, -1, "x"), Line(6, 4, "2", "Arial 7")}, 10, 12},
      {"x[_]2[_]3", {Line(0, -1, "x"), Line(6, 4, "2", "Arial 7"), Line(10, 5, "3", "Arial 7")}, 14, 12},
      {"x[^]2[-]y", {Line(0, -1, "x"), Line(6, -1, "2", "Arial 7"), Line(10, -1, "y")}, 16, 12},
      {"[b]x[/b]y", {Line(0, -1, "x", "Arial 10 bold"), Line(6, -1, "y")}, 12, 12},
      {"[i]x[/i]y", {Line(0, -1, "x", "Arial 10 italic"), Line(6, -1, "y")}, 12, 12},
      {"[b][i]x[ ]y", {Line(0, -1, "x", "Arial 10 bold italic"), Line(6, -1, "y")}, 12, 12},
      {"[bold]", {Line(0, -1, "ld] ", "Arial 10 bold")}, 22, 12},
      {"a@[b]c", {Line(0, -1, "a[b]c")}, 28, 12},
      {"abc[x]def", {Line(0, -1, "abc")}, 17, 12},
      {"ab[i]", {Line(0, -1, "ab"), Line(11, -1, " ", "Arial 10 italic")}, 17, 12},
      {"a[~]b[~]c[.]d", {Line(0, -1, "a"), Line(6, -3, "b"), Line(12, -5, "c"), Line(18, -3, "d")}, 24, 12},
      {"[R]red[K]k", {Line(0, -1, "red", "Arial 10", 0x0000FF), Line(17, -1, "k")}, 23, 12},
      {"[r]a[v]b", {Line(0, -1, "a", "Times New Roman 10"), Line(6, -1, "b", "Verdana 10")}, 12, 12},
      // Symbol text is raised by a tenth of its size and drawn as Unicode.
      {"[s]p", {Line(0, -2, "\u03C0", "Symbol 10")}, 6, 12},
      // [3] is 11 points here and so is the base line: nothing is lowered.
      {"a[3]b", {Line(0, -1, "a"), Line(6, -2, "b", "Arial 11")}, 12, 13},
      // An unknown tag only recomputes size and position.
      {"a[?]b", {Line(0, -1, "a"), Line(6, -1, "b")}, 12, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    Restart();
    ht.Write(c.markup, 0, 0, 0);
    EXPECT_EQ(canvas.DrawingLines(), c.drawn);
    EXPECT_EQ(ht.x_end, c.xEnd);
    EXPECT_EQ(ht.y_end, c.yEnd);
  }
}

TEST_F(HyperTextTest, ReportsTheFinalVerticalMode) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"a", 0}, {"a[^]2", -1}, {"a[_]2", 1}, {"a[_]2[-]b", 0}, {"a[^]2[_]3", -1}};
  for (const auto& [markup, mode] : cases) {
    ht.Write(markup, 0, 0, 0);
    EXPECT_EQ(ht.Subscript, mode) << markup;
    EXPECT_EQ(ht.LocaleShift, 0);
  }
}

TEST_F(HyperTextTest, SizeTagsFollowTheScreenHeight) {
  ht.ScreenHeightPixels = 1080;  // magqt = 1.4416
  ht.Write("[3]a", 0, 0, 0);
  // The base size 10 also scales to 14, so only the 2-pixel lift is left.
  EXPECT_EQ(canvas.DrawingLines(), std::vector<std::string>{Line(0, -2, "a", "Arial 14")});
}

TEST_F(HyperTextTest, LargestSizeTagLowersSmallerTextToOneBaseLine) {
  // [9] is trunc(24 x 1.1) = 26 points: the caller's 10-point text is
  // lowered by 26 - 10 pixels so that both stand on one base line.
  ht.Write("a[9]B", 0, 0, 0);
  EXPECT_EQ(canvas.DrawingLines(), (std::vector<std::string>{Line(0, 14, "a"), Line(6, -2, "B", "Arial 26")}));
  EXPECT_EQ(ht.y_end, 30);
  // An escaped tag takes no part in the pre-scan.
  Restart();
  ht.Write("a@[9]B", 0, 0, 0);
  EXPECT_EQ(canvas.DrawingLines(), std::vector<std::string>{Line(0, -1, "a[9]B")});
  // The pre-scan reads the text with its escaped brackets taken out, so a
  // tag may close over one; the largest tag counts wherever it stands. The
  // first segment, which begins with "a", stands lower by as much.
  const std::vector<std::pair<std::string, int>> firstLine = {
      {"a[@[9]b", 14}, {"a@@[9]b", -1}, {"a[9]b[1]c", 14}, {"a[1]b[9]c", 14}, {"a[10]b", -1}, {"a[9", -1}};
  for (const auto& [markup, y] : firstLine) {
    Restart();
    ht.Write(markup, 0, 0, 0);
    ASSERT_FALSE(canvas.DrawingLines().empty()) << markup;
    EXPECT_EQ(canvas.DrawingLines().front().rfind("text 0," + std::to_string(y) + " 'a", 0), 0u) << markup;
  }
}

TEST_F(HyperTextTest, ShadowIsDrawnFirstInGreyAndPersists) {
  canvas.SetFont(CanvasFont{.color = 0x0000FF});
  ht.Write("a[#]b", 0, 0, 0);
  // The first segment is never shadowed; the shadow is offset by 10 div 6.
  EXPECT_EQ(canvas.DrawingLines(),
            (std::vector<std::string>{Line(0, -1, "a", "Arial 10", 0x0000FF), Line(7, 0, "b", "Arial 10", 0x999999),
                                      Line(6, -1, "b", "Arial 10", 0x0000FF)}));
  EXPECT_TRUE(ht.Shadow);

  canvas.Clear();
  ht.Write("x[b]y", 0, 0, 0);
  ASSERT_EQ(canvas.DrawingLines().size(), 3u);
  EXPECT_EQ(canvas.DrawingLines()[1], Line(7, 0, "y", "Arial 10 bold", 0x999999));

  canvas.Clear();
  ht.Write("x[/#]y", 0, 0, 0);
  EXPECT_EQ(canvas.DrawingLines().size(), 2u);
  EXPECT_FALSE(ht.Shadow);
}

TEST_F(HyperTextTest, ColourTagsDependOnBackgroundAndMonochrome) {
  ht.BGcolor = 0x800000;
  ht.Write("[K]k", 0, 0, 0);
  EXPECT_EQ(canvas.Font().color, 0xFFFFFF);

  ht.Monochrome = true;
  canvas.SetFont(CanvasFont{.color = 0x123456});
  ht.Write("[R]red", 0, 0, 0);
  EXPECT_EQ(canvas.DrawingLines().back(), Line(0, -1, "red", "Arial 10", 0x123456));
}

TEST_F(HyperTextTest, DoubleByteFontTagsNeedTheirCharacterSet) {
  ht.FontNameG = "Gothic Face";
  ht.FontNameM = "Mincho Face";
  ht.Write("[g]a", 0, 0, 0);
  EXPECT_EQ(canvas.Font().name, "Arial");
  EXPECT_EQ(canvas.Font().charset, 1);
  ht.LANG = 128;
  ht.Write("[g]a", 0, 0, 0);
  EXPECT_EQ(canvas.Font().name, "Gothic Face");
  ht.Write("[m]b", 0, 0, 0);
  EXPECT_EQ(canvas.Font().name, "Mincho Face");
  EXPECT_EQ(canvas.Font().charset, 0);
}

TEST_F(HyperTextTest, TurnedTextRunsUpward) {
  ht.Write("ab[b]c", 100, 100, 90);
  // The downward offset of -1 moves text sideways; the advance goes up.
  EXPECT_EQ(canvas.DrawingLines(), (std::vector<std::string>{Line(99, 100, "ab", "Arial 10", 0, 900),
                                                             Line(99, 89, "c", "Arial 10 bold", 0, 900)}));
  EXPECT_EQ(ht.x_end, 112);
  EXPECT_EQ(ht.y_end, 83);
}

TEST_F(HyperTextTest, PrintingScalesSizesAndOffsets) {
  ht.Printing = true;
  ht.MagPrint = 2.0;
  ht.Write("a[b]b[^]c", 0, 0, 0);
  // Base 10 / mag 2 = 5 points unmagnified; lift 2 x 2 x 3 = 12 pixels; base
  // line (11 - 5) x 2 x 3 = 36 pixels; superscript trunc(trunc(5 x 0.7) x 2).
  EXPECT_EQ(canvas.DrawingLines(),
            (std::vector<std::string>{Line(0, 24, "a"), Line(6, 24, "b", "Arial 10 bold"),
                                      Line(12, 24, "c", "Arial 6 bold")}));
}

TEST_F(HyperTextTest, MeasuringGivesTheDrawnExtentWithoutDrawing) {
  const std::vector<std::string> texts = {"abc", "x[^]2[_]y", "[9]big[0]s", "[#]a", "ab[x]cd"};
  for (int angle : {0, 90}) {
    for (const auto& text : texts) {
      SCOPED_TRACE(text);
      Restart();
      ht.AllowWrite = true;
      ht.Write(text, 10, 20, angle);
      const int xEnd = ht.x_end, yEnd = ht.y_end;
      Restart();
      ht.AllowWrite = false;
      ht.Write(text, 10, 20, angle);
      EXPECT_TRUE(canvas.DrawingLines().empty());
      EXPECT_EQ(ht.x_end, xEnd);
      EXPECT_EQ(ht.y_end, yEnd);
    }
  }
}

TEST_F(HyperTextTest, MeasureLeavesCanvasAndShadowAlone) {
  canvas.SetFont(CanvasFont{.name = "Verdana", .size = 12});
  canvas.SetBrush(0x00FF00, BrushStyle::Solid);
  canvas.Clear();
  const auto extent = ht.Measure("[b][#]ab[3]c", 0);
  EXPECT_TRUE(canvas.DrawingLines().empty());
  // "ab" in 12 points is 13 wide, "c" in 11 points 6; 12 points are 14 high.
  EXPECT_EQ(extent, (THyperText::Extent{19, 14}));
  EXPECT_EQ(canvas.Font(), (CanvasFont{.name = "Verdana", .size = 12}));
  EXPECT_EQ(canvas.GetBrushStyle(), BrushStyle::Solid);
  EXPECT_FALSE(ht.Shadow);
  EXPECT_TRUE(ht.AllowWrite);
}

TEST_F(HyperTextTest, WriteLeavesLastFontAndClearBrush) {
  ht.Write("a[b][R]b", 0, 0, 0);
  EXPECT_TRUE(canvas.Font().bold);
  EXPECT_EQ(canvas.Font().color, 0x0000FF);
  EXPECT_EQ(canvas.GetBrushStyle(), BrushStyle::Clear);
}

TEST_F(HyperTextTest, MalformedMarkupEndsCleanly) {
  const std::vector<std::string> texts = {"",  "[",   "a[",    "[/",  "[/b", "[/z]q", "@",   "@[",
                                          "]", "[[[[", "]]]]", "[x",  "[@[", "[\xE2\x82\xAC]x",
                                          "a[\xC3", "\xFF[b]\xFE", std::string("a\0[b]c", 6)};
  for (const auto& text : texts) {
    Restart();
    ht.Write(text, 0, 0, 0);
    EXPECT_GE(ht.x_end, 0) << text;
  }
  // A tag character of several bytes is taken whole: the euro sign is the
  // tag, its closing bracket is skipped and only x is drawn.
  Restart();
  ht.Write("[\xE2\x82\xAC]x", 0, 0, 0);
  EXPECT_EQ(canvas.DrawingLines(), std::vector<std::string>{Line(0, -1, "x")});
  // [/z] is no closing tag: [/z opens a segment that draws "]q".
  Restart();
  ht.Write("[/z]q", 0, 0, 0);
  EXPECT_EQ(canvas.DrawingLines(), std::vector<std::string>{Line(0, -1, "]q")});
}

TEST_F(HyperTextTest, AbsurdMagnificationDoesNotBreakTheArithmetic) {
  for (double mag : {0.0, -1.0, 1e300}) {
    Restart();
    ht.MagScreen = mag;
    ht.Write("a[b]b[^]c", 0, 0, 0);
    EXPECT_GE(ht.x_end, 0) << mag;
  }
}

TEST_F(HyperTextTest, NoCanvasDrawsNothing) {
  ht.TargetCanvas = nullptr;
  ht.Write("abc", 3, 4, 0);
  EXPECT_EQ(ht.x_end, 3);
  EXPECT_EQ(ht.y_end, 4);
}

TEST(HyperTextLanguage, ReadsCharacterSetAndMessages) {
  TempFolder folder("qp_hypertext_");
  const std::string path =
      folder.Write("quillplot.lng", "[HyperText]\nLANG=128\nMsg1=first<br>second\nMsg4=four\n");
  THyperText ht(path);
  EXPECT_EQ(ht.LANG, 128);
  EXPECT_EQ(ht.Msg[1], "first\nsecond");
  EXPECT_EQ(ht.Msg[2], "");
  EXPECT_EQ(ht.Msg[4], "four");

  THyperText missing(folder.Path("none.lng"));
  EXPECT_EQ(missing.LANG, 0);
  EXPECT_EQ(missing.FontNameS, "Symbol");
  EXPECT_EQ(missing.DefaultFontSize, 9);
}

class WriteHyperTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.mags = 1.0;
    m.FontSize = 10;
    m.AllowWrite = true;
    m.GSwidth = 300;
    canvas.SetPixelsPerInch(72);
    ht.TargetCanvas = &canvas;
    context.ScreenHeightPixels = 600;
  }
  RecordingCanvas canvas;
  THyperText ht;
  FigureModel m;
  HyperTextContext context;
};

TEST_F(WriteHyperTextTest, GrowsTheBoxOfAHorizontalLegend) {
  context.LegendIndex = 6;
  m.Legend[6] = "abc";
  m.lblMargin[6] = 1.0f;
  m.xo[6] = 50;
  m.yo[6] = 40;
  m.LegendWithIndicator[6] = true;
  WriteHyperText(ht, m, context, "abc", 50, 40, 0, 3.0);
  // x_end = 67, y_end = 52; margin 3 px per side; indicator 300 div 10.
  EXPECT_EQ(m.lblWidth[6], 6 + 17 + 30);
  EXPECT_EQ(m.lblHeight[6], 12 + 6);
  EXPECT_EQ(m.lblLeft[6], 50 - 3 - 30);
  EXPECT_EQ(m.lblTop[6], 40 - 3);
  // A shorter line keeps the wider box.
  WriteHyperText(ht, m, context, "a", 50, 40, 0, 3.0);
  EXPECT_EQ(m.lblWidth[6], 53);
}

TEST_F(WriteHyperTextTest, SetsTheBoxOfATurnedTitle) {
  context.LegendIndex = 4;
  m.xo[4] = 20;
  m.yo[4] = 200;
  WriteHyperText(ht, m, context, "abc", 20, 200, 1, 3.0);
  EXPECT_EQ(m.lblHeight[4], 17);
  EXPECT_EQ(m.lblWidth[4], 12);
  EXPECT_EQ(m.lblLeft[4], 20);
  EXPECT_EQ(m.lblTop[4], 183);
}

TEST_F(WriteHyperTextTest, ConfiguresFromTheModelAndHidesDisabledAxisTitles) {
  m.AllowWrite = false;
  m.BGcolor = 0x800000;
  context.GrayScale = true;
  context.AxisMenuEnabled[AxisXt] = false;
  m.lblWidth[3] = 77;
  m.lblWidth[2] = 55;
  const auto mode = WriteHyperText(ht, m, context, "a[^]2", 0, 0, 0, 3.0);
  EXPECT_EQ(mode, -1);
  EXPECT_TRUE(canvas.DrawingLines().empty());
  EXPECT_TRUE(ht.Monochrome);
  EXPECT_EQ(ht.BGcolor, 0x800000);
  EXPECT_EQ(m.lblWidth[3], 0);
  EXPECT_EQ(m.lblWidth[2], 55);
}

struct SymbolCase {
  unsigned char code;
  char32_t unicode;
};

TEST(SymbolFont, MapsTheStandardTable) {
  const std::vector<SymbolCase> cases = {
      {'a', U'\u03B1'}, {'b', U'\u03B2'}, {'g', U'\u03B3'}, {'D', U'\u0394'}, {'W', U'\u03A9'},
      {'p', U'\u03C0'}, {'m', U'\u03BC'}, {'q', U'\u03B8'}, {'l', U'\u03BB'}, {'S', U'\u03A3'},
      {'F', U'\u03A6'}, {'Y', U'\u03A8'}, {'"', U'\u2200'}, {'-', U'\u2212'}, {0xB0, U'\u00B0'},
      {0xB1, U'\u00B1'}, {0xA5, U'\u221E'}, {0xB4, U'\u00D7'}, {0xB6, U'\u2202'}, {0xD6, U'\u221A'},
      {0xE5, U'\u2211'}, {0xF2, U'\u222B'}, {0xAE, U'\u2192'}, {'5', U'5'}, {'(', U'('}, {0x80, 0x80}};
  for (const auto& c : cases) EXPECT_EQ(SymbolToUnicode(c.code), c.unicode) << int(c.code);
}

TEST(SymbolFont, TranslatesUtf8Text) {
  EXPECT_EQ(SymbolTextToUnicode("Dx"), "\u0394\u03BE");
  EXPECT_EQ(SymbolTextToUnicode("\xC2\xB1"), "\u00B1");           // UTF-8 code 0xB1
  EXPECT_EQ(SymbolTextToUnicode("\xB1"), "\u00B1");               // a stray Latin-1 byte
  EXPECT_EQ(SymbolTextToUnicode("\xE2\x82\xAC"), "\xE2\x82\xAC");  // beyond the table: kept
}

}  // namespace
