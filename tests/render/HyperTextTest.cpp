#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/HyperText.h"
#include "Components/SymbolFont.h"
#include "model/FigureModel.h"
#include "tests/support/TempFolder.h"

namespace {

// A canvas that records text output with fixed metrics: every character is
// half the point size wide, a line is the point size plus 2 high.
class TextCanvas : public Canvas {
 public:
  struct Text {
    int x, y;
    std::string text;
    CanvasFont font;
  };
  std::vector<Text> texts;

  void SetPen(std::int32_t, int, PenStyle) override {}
  void SetBrush(std::int32_t color, BrushStyle style) override { brushColor_ = color, brushStyle_ = style; }
  void SetFont(const CanvasFont& font) override { font_ = font; }
  std::int32_t PenColor() const override { return 0; }
  int PenWidth() const override { return 1; }
  PenStyle GetPenStyle() const override { return PenStyle::Solid; }
  std::int32_t BrushColor() const override { return brushColor_; }
  BrushStyle GetBrushStyle() const override { return brushStyle_; }
  const CanvasFont& Font() const override { return font_; }
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void Rectangle(int, int, int, int) override {}
  void FillRect(int, int, int, int) override {}
  void FrameRect(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void Polygon(const std::vector<PixelPoint>&) override {}
  void TextOut(int x, int y, const std::string& text) override { texts.push_back({x, y, text, font_}); }
  int TextWidth(const std::string& text) override {
    int chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return chars * static_cast<int>(font_.size) / 2;
  }
  int TextHeight(const std::string&) override { return static_cast<int>(font_.size) + 2; }
  void StretchDraw(int, int, int, int, const RasterImage&) override {}

 private:
  std::int32_t brushColor_ = 0xFFFFFF;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  CanvasFont font_;
};

// A 600-pixel screen makes the size tags scale by 1.1; with base size 10 the
// largest size is 11 points, so plain text sits 1 pixel above its cell top
// (2 pixels lift, 1 pixel lowered for the 11-point base line).
class HyperTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas.SetFont(CanvasFont{});
    ht.TargetCanvas = &canvas;
    ht.ScreenHeightPixels = 600;
    ht.DefaultFontSize = 10;
  }
  TextCanvas canvas;
  THyperText ht;
};

struct Drawn {
  int x, y;
  std::string text;
  double size;
  bool bold = false, italic = false;
  std::int32_t color = 0;
  std::string font = "Arial";
};

struct MarkupCase {
  std::string markup;
  std::vector<Drawn> drawn;
  int xEnd, yEnd;
};

TEST_F(HyperTextTest, DrawsSegmentsAtTheirPositionsAndFonts) {
  const std::vector<MarkupCase> cases = {
      {"abc", {{0, -1, "abc", 10}}, 15, 12},
      {"x[^]2", {{0, -1, "x", 10}, {5, -1, "2", 7}}, 8, 12},
      {"10[^]3", {{0, -1, "10", 10}, {10, -1, "3", 7}}, 13, 12},
      {"10[^][^]3", {{0, -1, "10", 10}, {10, -2, "3", 7}}, 13, 12},
      {"x[_]2", {{0, -1, "x", 10}, {5, 4, "2", 7}}, 8, 12},
      {"x[_]2[_]3", {{0, -1, "x", 10}, {5, 4, "2", 7}, {8, 5, "3", 7}}, 11, 12},
      {"x[^]2[-]y", {{0, -1, "x", 10}, {5, -1, "2", 7}, {8, -1, "y", 10}}, 13, 12},
      {"[b]x[/b]y", {{0, -1, "x", 10, true}, {5, -1, "y", 10}}, 10, 12},
      {"[i]x[/i]y", {{0, -1, "x", 10, false, true}, {5, -1, "y", 10}}, 10, 12},
      {"[b][i]x[ ]y", {{0, -1, "x", 10, true, true}, {5, -1, "y", 10}}, 10, 12},
      {"[bold]", {{0, -1, "ld] ", 10, true}}, 20, 12},
      {"a@[b]c", {{0, -1, "a[b]c", 10}}, 25, 12},
      {"abc[x]def", {{0, -1, "abc", 10}}, 15, 12},
      {"ab[i]", {{0, -1, "ab", 10}, {10, -1, " ", 10, false, true}}, 15, 12},
      {"a[~]b[~]c[.]d",
       {{0, -1, "a", 10}, {5, -3, "b", 10}, {10, -5, "c", 10}, {15, -3, "d", 10}}, 20, 12},
      {"[R]red[K]k", {{0, -1, "red", 10, false, false, 0x0000FF}, {15, -1, "k", 10}}, 20, 12},
      {"[r]a[v]b", {{0, -1, "a", 10, false, false, 0, "Times New Roman"}, {5, -1, "b", 10, false, false, 0, "Verdana"}},
       10, 12},
      // Symbol text is raised by a tenth of its size and drawn as Unicode.
      {"[s]p", {{0, -2, "\u03C0", 10, false, false, 0, "Symbol"}}, 5, 12},
      // [3] is 11 points here and so is the base line: nothing is lowered.
      {"a[3]b", {{0, -1, "a", 10}, {5, -2, "b", 11}}, 10, 13},
      // An unknown tag only recomputes size and position.
      {"a[?]b", {{0, -1, "a", 10}, {5, -1, "b", 10}}, 10, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    canvas.texts.clear();
    canvas.SetFont(CanvasFont{});
    ht.Write(c.markup, 0, 0, 0);
    ASSERT_EQ(canvas.texts.size(), c.drawn.size());
    for (std::size_t k = 0; k < c.drawn.size(); ++k) {
      const auto& got = canvas.texts[k];
      const auto& want = c.drawn[k];
      SCOPED_TRACE(want.text);
      EXPECT_EQ(got.x, want.x);
      EXPECT_EQ(got.y, want.y);
      EXPECT_EQ(got.text, want.text);
      EXPECT_EQ(got.font.size, want.size);
      EXPECT_EQ(got.font.bold, want.bold);
      EXPECT_EQ(got.font.italic, want.italic);
      EXPECT_EQ(got.font.color, want.color);
      EXPECT_EQ(got.font.name, want.font);
    }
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
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(canvas.texts[0].font.size, 14);
  // The base size 10 also scales to 14, so only the 2-pixel lift is left.
  EXPECT_EQ(canvas.texts[0].y, -2);
}

TEST_F(HyperTextTest, LargestSizeTagLowersSmallerTextToOneBaseLine) {
  ht.Write("a[9]B", 0, 0, 0);  // [9]: trunc(24 x 1.1) = 26 points
  ASSERT_EQ(canvas.texts.size(), 2u);
  EXPECT_EQ(canvas.texts[0].y, -2 + 16);  // caller's 10 points, lowered by 26 - 10
  EXPECT_EQ(canvas.texts[1].font.size, 26);
  EXPECT_EQ(canvas.texts[1].y, -2);
  EXPECT_EQ(ht.y_end, 28);
  // An escaped tag takes no part in the pre-scan.
  canvas.texts.clear();
  canvas.SetFont(CanvasFont{});
  ht.Write("a@[9]B", 0, 0, 0);
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(canvas.texts[0].y, -1);
}

TEST_F(HyperTextTest, ShadowIsDrawnFirstInGreyAndPersists) {
  canvas.SetFont(CanvasFont{.color = 0x0000FF});
  ht.Write("a[#]b", 0, 0, 0);
  ASSERT_EQ(canvas.texts.size(), 3u);
  EXPECT_EQ(canvas.texts[0].text, "a");  // the first segment is never shadowed
  EXPECT_EQ(canvas.texts[1].font.color, 0x999999);
  EXPECT_EQ(canvas.texts[1].x, 5 + 1);  // s = 10 div 6 = 1
  EXPECT_EQ(canvas.texts[1].y, 1 - 1);
  EXPECT_EQ(canvas.texts[2].font.color, 0x0000FF);
  EXPECT_EQ(canvas.texts[2].x, 5);
  EXPECT_TRUE(ht.Shadow);

  canvas.texts.clear();
  ht.Write("x[b]y", 0, 0, 0);
  ASSERT_EQ(canvas.texts.size(), 3u);
  EXPECT_EQ(canvas.texts[1].font.color, 0x999999);

  canvas.texts.clear();
  ht.Write("x[/#]y", 0, 0, 0);
  EXPECT_EQ(canvas.texts.size(), 2u);
  EXPECT_FALSE(ht.Shadow);
}

TEST_F(HyperTextTest, ColourTagsDependOnBackgroundAndMonochrome) {
  ht.BGcolor = 0x800000;
  ht.Write("[K]k", 0, 0, 0);
  EXPECT_EQ(canvas.texts.back().font.color, 0xFFFFFF);

  ht.Monochrome = true;
  canvas.SetFont(CanvasFont{.color = 0x123456});
  ht.Write("[R]red", 0, 0, 0);
  EXPECT_EQ(canvas.texts.back().font.color, 0x123456);
}

TEST_F(HyperTextTest, DoubleByteFontTagsNeedTheirCharacterSet) {
  ht.FontNameG = "Gothic Face";
  ht.FontNameM = "Mincho Face";
  ht.Write("[g]a", 0, 0, 0);
  EXPECT_EQ(canvas.texts.back().font.name, "Arial");
  ht.LANG = 128;
  ht.Write("[g]a[m]b", 0, 0, 0);
  EXPECT_EQ(canvas.texts[canvas.texts.size() - 2].font.name, "Gothic Face");
  EXPECT_EQ(canvas.texts.back().font.name, "Mincho Face");
  EXPECT_EQ(canvas.texts.back().font.charset, 0);
}

TEST_F(HyperTextTest, TurnedTextRunsUpward) {
  ht.Write("ab[b]c", 100, 100, 90);
  ASSERT_EQ(canvas.texts.size(), 2u);
  EXPECT_EQ(canvas.texts[0].font.orientation, 900);
  // The downward offset of -1 moves text sideways, the advance goes up.
  EXPECT_EQ(canvas.texts[0].x, 99);
  EXPECT_EQ(canvas.texts[0].y, 100);
  EXPECT_EQ(canvas.texts[1].x, 99);
  EXPECT_EQ(canvas.texts[1].y, 90);
  EXPECT_EQ(ht.x_end, 112);
  EXPECT_EQ(ht.y_end, 85);
}

TEST_F(HyperTextTest, PrintingScalesSizesAndOffsets) {
  ht.Printing = true;
  ht.MagPrint = 2.0;
  ht.Write("a[b]b[^]c", 0, 0, 0);
  ASSERT_EQ(canvas.texts.size(), 3u);
  // Base 10 / mag 2 = 5; lift 2 x 2 x 3 = 12; base line (11 - 5) x 2 x 3 = 36.
  EXPECT_EQ(canvas.texts[0].y, 24);
  EXPECT_EQ(canvas.texts[1].font.size, 10);
  EXPECT_EQ(canvas.texts[1].y, 24);
  EXPECT_EQ(canvas.texts[2].font.size, 6);  // trunc(trunc(5 x 0.7) x 2)
}

TEST_F(HyperTextTest, MeasuringGivesTheDrawnExtentWithoutDrawing) {
  const std::vector<std::string> texts = {"abc", "x[^]2[_]y", "[9]big[0]s", "[#]a", "ab[x]cd"};
  for (int angle : {0, 90}) {
    for (const auto& text : texts) {
      SCOPED_TRACE(text);
      canvas.SetFont(CanvasFont{});
      ht.AllowWrite = true;
      ht.Write(text, 10, 20, angle);
      const int xEnd = ht.x_end, yEnd = ht.y_end;
      canvas.texts.clear();
      canvas.SetFont(CanvasFont{});
      ht.AllowWrite = false;
      ht.Write(text, 10, 20, angle);
      EXPECT_TRUE(canvas.texts.empty());
      EXPECT_EQ(ht.x_end, xEnd);
      EXPECT_EQ(ht.y_end, yEnd);
    }
  }
}

TEST_F(HyperTextTest, MeasureLeavesCanvasAndShadowAlone) {
  canvas.SetFont(CanvasFont{.name = "Verdana", .size = 12});
  canvas.SetBrush(0x00FF00, BrushStyle::Solid);
  const auto extent = ht.Measure("[b][#]ab[3]c", 0);
  EXPECT_TRUE(canvas.texts.empty());
  EXPECT_GT(extent.x, 0);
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
    canvas.texts.clear();
    canvas.SetFont(CanvasFont{});
    ht.Write(text, 0, 0, 0);
    EXPECT_GE(ht.x_end, 0) << text;
  }
  // A tag character of several bytes is taken whole: the euro sign is the
  // tag, its closing bracket is skipped and only x is drawn.
  canvas.texts.clear();
  ht.Write("[\xE2\x82\xAC]x", 0, 0, 0);
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(canvas.texts[0].text, "x");
  // [/z] is no closing tag: [/z opens a segment that draws "]q".
  canvas.texts.clear();
  ht.Write("[/z]q", 0, 0, 0);
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(canvas.texts[0].text, "]q");
}

TEST_F(HyperTextTest, AbsurdMagnificationDoesNotBreakTheArithmetic) {
  for (double mag : {0.0, -1.0, 1e300}) {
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
    ht.TargetCanvas = &canvas;
    context.ScreenHeightPixels = 600;
  }
  TextCanvas canvas;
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
  // x_end = 65, y_end = 52; margin 3 px per side; indicator 300 div 10.
  EXPECT_EQ(m.lblWidth[6], 6 + 15 + 30);
  EXPECT_EQ(m.lblHeight[6], 12 + 6);
  EXPECT_EQ(m.lblLeft[6], 50 - 3 - 30);
  EXPECT_EQ(m.lblTop[6], 40 - 3);
  // A shorter line keeps the wider box.
  WriteHyperText(ht, m, context, "a", 50, 40, 0, 3.0);
  EXPECT_EQ(m.lblWidth[6], 51);
}

TEST_F(WriteHyperTextTest, SetsTheBoxOfATurnedTitle) {
  context.LegendIndex = 4;
  m.xo[4] = 20;
  m.yo[4] = 200;
  WriteHyperText(ht, m, context, "abc", 20, 200, 1, 3.0);
  EXPECT_EQ(m.lblHeight[4], 15);
  EXPECT_EQ(m.lblWidth[4], 12);
  EXPECT_EQ(m.lblLeft[4], 20);
  EXPECT_EQ(m.lblTop[4], 185);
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
  EXPECT_TRUE(canvas.texts.empty());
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
