// A PNG image is drawn over the figure's part of the screen image alone;
// every pixel must be the one the whole screen image has there. Each sample
// figure is exported, then drawn again on a whole screen image at the same
// zoom, and the figure's area of it compared with the file pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "model/FigureModel.h"
#include "model/ImageFile.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "render/FigureExport.h"
#include "render/Geometry.h"
#include "render/QtCanvas.h"
#include "tests/render/OffscreenToolkit.h"
#include "tests/render/SampleTestName.h"
#include "tests/render/ScreenPass.h"
#include "tests/support/SampleFigures.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class ExportPartTest : public ::testing::TestWithParam<fs::path> {
 protected:
  static void SetUpTestSuite() { StartOffscreenToolkit("test_export"); }

  TempFolder folder_{"qp_part_"};
};

TEST_P(ExportPartTest, PngHoldsThePixelsOfTheWholeScreenImage) {
  auto model = std::make_unique<FigureModel>();  // large: kept off the stack
  FigureModel& m = *model;
  MessageTable msg;
  ScriptedQuestions ui;
  ASSERT_TRUE(LoadSample(m, GetParam().string(), ui, msg));
  m.a0 = 96 / 25.4;
  m.mags = 1;
  m.asc = m.a0;

  std::string error;
  const std::string png = folder_.Path("figure.png");
  ASSERT_TRUE(ExportFigure(m, png, ui, msg, error)) << error;
  RasterImage written;
  ASSERT_TRUE(ReadPng(png, written));

  // The whole screen image at the 200 % the image is made at.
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
  const RasterImage expected =
      TransparentPart(whole, FigureExtent(m, size.width, size.height), BackgroundColor(m));
  ASSERT_EQ(written.width, expected.width);
  ASSERT_EQ(written.height, expected.height);
  const auto differ = std::mismatch(written.rgba.begin(), written.rgba.end(), expected.rgba.begin());
  EXPECT_TRUE(differ.first == written.rgba.end())
      << "first different pixel at byte " << (differ.first - written.rgba.begin());
}

INSTANTIATE_TEST_SUITE_P(Figures, ExportPartTest, ::testing::ValuesIn(SampleFigures(QP_SOURCE_DIR)),
                         SampleTestName);

}  // namespace
