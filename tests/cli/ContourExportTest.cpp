// Contour figures written by the real program.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "model/ImageFile.h"
#include "tests/cli/ContourFigures.h"
#include "tests/cli/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class ContourExport : public ::testing::Test {
 protected:
  TempFolder folder_{"qp_contour_export_"};
};

// A 100 x 100 grid map, shaded and with ten levels, in a PDF or SVG file is
// the frame's picture at page resolution, not one at the printer's.
TEST_F(ContourExport, GridMapInVectorFilesStaysSmall) {
  const auto hills = [](double x, double y) {
    return std::exp(-((x - 3) * (x - 3) + (y - 3) * (y - 3)) / 4) +
           0.6 * std::exp(-((x - 7) * (x - 7) + (y - 6.5) * (y - 6.5)) / 2.5);
  };
  const std::string figure = WriteContourFigure(folder_.Root(), "grid", GridPoints(100, hills), {});
  for (const std::string ext : {".pdf", ".svg"}) {
    const std::string out = folder_.Path("grid" + ext);
    const ProgramRun run = RunWithoutDisplay({"--export", out, figure});
    ASSERT_EQ(run.status, 0) << ext << ": " << run.err;
    const auto size = fs::file_size(out);
    EXPECT_GT(size, 10'000u) << ext << ": the shading is missing";
    EXPECT_LT(size, 5'000'000u) << ext;
  }
}

// z rising from 0 at the left edge to 1 at the right, graded in red: across
// the middle of the frame the red deepens from left to right.
TEST_F(ContourExport, PngShowsTheShadingWhereTheMapIs) {
  const auto ramp = [](double x, double) { return x / 10; };
  ContourGrading grading;
  grading.divisions = 0;  // shading alone: no lines across the row
  const std::string figure = WriteContourFigure(folder_.Root(), "ramp", GridPoints(11, ramp), grading);
  const std::string out = folder_.Path("ramp.png");
  const ProgramRun run = RunWithoutDisplay({"--export", out, figure});
  ASSERT_EQ(run.status, 0) << run.err;
  RasterImage image;
  ASSERT_TRUE(ReadPng(out, image));

  // Shaded pixels of the middle row: red kept, green and blue taken away.
  const int y = image.height / 2;
  std::vector<int> depth;  // 255 - green, by rising x
  for (int x = 0; x < image.width; ++x) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    if (p[3] == 255 && p[0] > 200 && p[1] < 250 && p[1] == p[2]) depth.push_back(255 - p[1]);
  }
  ASSERT_GT(depth.size(), 200u) << "no shading across the middle of the frame";
  const std::size_t q = depth.size() / 4;
  EXPECT_LT(depth[q], depth[3 * q]);
  EXPECT_GT(depth.back(), 200) << "the right edge has the full colour";
  for (std::size_t k = 1; k < depth.size(); ++k) EXPECT_GE(depth[k] + 2, depth[k - 1]) << "at " << k;
}

}  // namespace
