// The figure's text on the screen is the text of its image file. The window
// runs on a desktop whose interface font may carry a style name ("Regular",
// as desktop themes give it), the image file is written by a run without
// one; nothing of that font may reach the figure. A title whose mark-up
// makes one letter italic, turned up the left axis or level under the
// bottom axis, is drawn alike on the screen image and in the PNG file.
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/FigureModel.h"
#include "model/ImageFile.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/FigureExport.h"
#include "render/Geometry.h"
#include "render/QtCanvas.h"
#include "tests/render/OffscreenToolkit.h"
#include "tests/render/ScreenPass.h"
#include "tests/support/TempFolder.h"

namespace {

// The interface font a desktop theme gives the window, for as long as it lives.
class DesktopFont {
 public:
  explicit DesktopFont(const QString& styleName) : kept_(QGuiApplication::font()) {
    QFont font = kept_;
    font.setStyleName(styleName);
    QGuiApplication::setFont(font);
  }
  ~DesktopFont() { QGuiApplication::setFont(kept_); }
  DesktopFont(const DesktopFont&) = delete;
  DesktopFont& operator=(const DesktopFont&) = delete;

 private:
  QFont kept_;
};

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

class ScreenTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartOffscreenToolkit("test_export"); }

  void SetUp() override {
    ASSERT_TRUE(LoadSample(m, QP_SOURCE_DIR "/Samples/Spline.qpf", ui, msg));
    m.a0 = 96 / 25.4;
    m.mags = 1;
    m.asc = m.a0;
  }

  RasterImage Png() {
    std::string error;
    const std::string png = folder_.Path("figure.png");
    EXPECT_TRUE(ExportFigure(m, png, ui, msg, error)) << error;
    RasterImage written;
    EXPECT_TRUE(ReadPng(png, written));
    return written;
  }

  // The whole screen image at the 200 % the image file is made at, cut to
  // the figure as the file is; `title` is given the box of text slot k.
  RasterImage Screen(int k, Box& title) {
    m.mags = 2;
    UpdateScreenScale(m);
    ResetScreenGeometry(m);
    const ScreenImageSize size = ChangePanelSize(m, false, 0, 0);
    QImage whole(size.width, size.height, QImage::Format_RGB32);
    whole.fill(ToQColor(BackgroundColor(m)));
    {
      QPainter painter(&whole);
      painter.setRenderHint(QPainter::Antialiasing, false);
      QtCanvas canvas(painter, 96);
      ScreenPass(m, canvas, ui, msg);
    }
    const PixelRect part = FigureExtent(m, size.width, size.height);
    title = Box{m.lblLeft[k] - part.x1, m.lblTop[k] - part.y1, m.lblWidth[k], m.lblHeight[k]};
    const RasterImage image = TransparentPart(whole, part, BackgroundColor(m));
    m.mags = 1;
    UpdateScreenScale(m);
    ResetScreenGeometry(m);
    return image;
  }

  static std::vector<std::uint8_t> Pixels(const RasterImage& image, const Box& box) {
    std::vector<std::uint8_t> pixels;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, image.height); ++y)
      for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, image.width); ++x)
        for (int c = 0; c < 4; ++c) pixels.push_back(image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + c]);
    return pixels;
  }

  std::unique_ptr<FigureModel> model_ = std::make_unique<FigureModel>();  // large: kept off the stack
  FigureModel& m = *model_;
  MessageTable msg;
  ScriptedQuestions ui;
  TempFolder folder_{"qp_screentext_"};
};

TEST_F(ScreenTextTest, ItalicInATitleIsDrawnAlikeOnTheScreenAndInTheImageFile) {
  const struct {
    const char* title;
    int slot;  // 4 the left axis (turned), 2 the bottom axis (level)
  } cases[] = {{"turned", 4}, {"level", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_TRUE(LoadSample(m, QP_SOURCE_DIR "/Samples/Spline.qpf", ui, msg));
    m.Legend[c.slot] = "[7]power [i]y[/i] x[^]2[-][3]";
    const RasterImage file = Png();
    Box box;
    RasterImage screen;
    {
      const DesktopFont desktop(QStringLiteral("Regular"));
      screen = Screen(c.slot, box);
    }
    ASSERT_GT(box.width, 10);
    ASSERT_GT(box.height, 10);
    ASSERT_EQ(screen.width, file.width);
    ASSERT_EQ(screen.height, file.height);
    EXPECT_TRUE(Pixels(screen, box) == Pixels(file, box)) << "the title differs between the screen and the file";

    // What both show is the mark-up's italic y, not an upright one.
    m.Legend[c.slot] = "[7]power y x[^]2[-][3]";
    Box uprightBox;
    const RasterImage upright = Screen(c.slot, uprightBox);
    EXPECT_FALSE(Pixels(upright, box) == Pixels(file, box));
  }
}

}  // namespace
