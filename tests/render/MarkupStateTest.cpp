#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/HyperText.h"
#include "Components/MarkupState.h"
#include "canvas/RecordingCanvas.h"

namespace {

class MarkupStateTest : public ::testing::Test {
 protected:
  MarkupState At(const std::string& text) { return StateAtCaret(renderer, defaultFont, text); }
  THyperText renderer;
  CanvasFont defaultFont{.name = "Arial", .size = 10};
};

TEST_F(MarkupStateTest, StylesShadowAndPositionFollowTheTextBeforeTheCaret) {
  struct Case {
    std::string text;
    bool bold, italic, shadow;
    int subscript;
  };
  const std::vector<Case> cases = {
      {"", false, false, false, 0},
      {"[b]ab", true, false, false, 0},
      {"[b]a[/b]b", false, false, false, 0},
      {"[i]a[b]", true, true, false, 0},
      {"[b][i]a[ ]b", false, false, false, 0},
      {"[#]a", false, false, true, 0},
      {"[#]a[/#]", false, false, false, 0},
      {"x[^]2", false, false, false, -1},
      {"x[_]2", false, false, false, 1},
      {"x[_]2[-]", false, false, false, 0},
      // A literal bracket is no tag.
      {"a@[b]c", false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const MarkupState s = At(c.text);
    EXPECT_EQ(s.font.bold, c.bold);
    EXPECT_EQ(s.font.italic, c.italic);
    EXPECT_EQ(s.shadow, c.shadow);
    EXPECT_EQ(s.subscript, c.subscript);
  }
}

TEST_F(MarkupStateTest, FontItemFollowsTheFontTags) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"abc", 0}, {"[s]p", 1}, {"[r]x", 2}, {"[v]x", 3}, {"[s]p[a]", 0}};
  for (const auto& [text, item] : cases) EXPECT_EQ(At(text).fontItem, item) << text;
  // A default font that is none of the chooser's names shows the first item.
  defaultFont.name = "DejaVu Serif";
  EXPECT_EQ(At("abc").fontItem, 0);
}

TEST_F(MarkupStateTest, SizeItemIsTheLastSizeTagOnEveryScreen) {
  for (int screen : {600, 1080, 2160}) {
    renderer.ScreenHeightPixels = screen;
    SCOPED_TRACE(screen);
    EXPECT_EQ(At("a[3]b").sizeItem, 3);
    EXPECT_EQ(At("[9]a[0]b").sizeItem, 0);
    EXPECT_EQ(At("[7]a[b]").sizeItem, 7);
    EXPECT_EQ(At("[8]x[^]2").sizeItem, 8);
  }
  // Before any size tag the default font's size decides, also in a
  // superscript, which is drawn smaller.
  EXPECT_EQ(At("abc").sizeItem, 3);
  EXPECT_EQ(At("x[^]2").sizeItem, 3);
  defaultFont.size = 14;
  EXPECT_EQ(At("abc").sizeItem, 6);
  defaultFont.size = 15;
  EXPECT_EQ(At("abc").sizeItem, 4);
}

TEST_F(MarkupStateTest, ColourFollowsTheColourTagsAndTheBackground) {
  EXPECT_EQ(At("abc").colorLetter, 'K');
  EXPECT_EQ(At("[R]y").colorLetter, 'R');
  EXPECT_EQ(At("[R]y[T]").colorLetter, 'T');
  // On a navy background [K] is white, which has no tag of its own.
  renderer.BGcolor = 0x800000;
  EXPECT_FALSE(At("[K]a").colorLetter.has_value());
  // Grey scale ignores colour tags.
  renderer.BGcolor = 0xFFFFFF;
  renderer.Monochrome = true;
  EXPECT_EQ(At("[R]y").colorLetter, 'K');
}

TEST_F(MarkupStateTest, TheRendererItselfIsLeftAsItWas) {
  NullCanvas canvas;
  canvas.SetFont(CanvasFont{.name = "Verdana", .size = 12});
  renderer.TargetCanvas = &canvas;
  renderer.Shadow = true;
  renderer.MagScreen = 2.0;
  renderer.Write("a[^]b", 0, 0, 0);
  const CanvasFont before = canvas.Font();
  const MarkupState s = At("[#]x[b]y");
  EXPECT_TRUE(s.shadow);
  EXPECT_TRUE(s.font.bold);
  EXPECT_EQ(renderer.TargetCanvas, &canvas);
  EXPECT_EQ(canvas.Font(), before);
  EXPECT_EQ(renderer.Subscript, -1);
  EXPECT_EQ(renderer.MagScreen, 2.0);
  // A shadow left on by an earlier text does not show at the caret.
  EXPECT_FALSE(At("abc").shadow);
}

}  // namespace
