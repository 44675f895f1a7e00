#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/ImageFile.h"
#include "tests/cli/MiniJson.h"
#include "tests/cli/ProgramRun.h"
#include "tests/support/CountOccurrences.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/SampleFigures.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

fs::path ProgramFolder() { return fs::path(QP_BINARY).parent_path(); }

bool Dark(const RasterImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return p[0] < 80 && p[1] < 80 && p[2] < 80;
}

// The longest run of dark pixels along any row (horizontal) or column.
int LongestDarkRun(const RasterImage& image, bool horizontal) {
  const int outer = horizontal ? image.height : image.width;
  const int inner = horizontal ? image.width : image.height;
  int best = 0;
  for (int o = 0; o < outer; ++o) {
    int run = 0;
    for (int i = 0; i < inner; ++i) {
      run = (horizontal ? Dark(image, i, o) : Dark(image, o, i)) ? run + 1 : 0;
      best = std::max(best, run);
    }
  }
  return best;
}

// The pixels per metre of the pHYs chunk, 0 when there is none.
unsigned RecordedResolution(const std::string& png) {
  const std::size_t at = png.find("pHYs");
  if (at == std::string::npos || at + 8 > png.size()) return 0;
  unsigned v = 0;
  for (int k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(png[at + 4 + k]);
  return v;
}

class ExportTest : public ::testing::Test {
 protected:
  TempFolder folder_{"qp_export_"};
};

TEST_F(ExportTest, EverySampleExportsToEachFormat) {
  for (const fs::path& figure : SampleFigures(ProgramFolder())) {
    for (const std::string ext : {".png", ".pdf", ".svg"}) {
      const std::string out = folder_.Path(figure.stem().string() + ext);
      const ProgramRun run = RunWithoutDisplay({"--export", out, figure.string()});
      ASSERT_EQ(run.status, 0) << figure << ext << ": " << run.err;
      const std::string bytes = TempFolder::Read(out);
      ASSERT_FALSE(bytes.empty()) << out;
      if (ext == ".pdf") {
        EXPECT_EQ(bytes.rfind("%PDF", 0), 0u) << out;
      }
      if (ext == ".svg") {
        EXPECT_NE(bytes.find("<svg"), std::string::npos) << out;
      }
      if (ext == ".png") {
        RasterImage image;
        ASSERT_TRUE(ReadPng(out, image)) << out;
        EXPECT_GT(LongestDarkRun(image, true), 0) << out << " is blank";
      }
    }
  }
}

// The frame of the model is there, at the size the model gives it at the
// export zoom (200 % of a 1080-pixel screen 213.37 mm high).
TEST_F(ExportTest, PngShowsTheFrameAtItsSizeAndRecordsItsResolution) {
  const fs::path figure = ProgramFolder() / "Default.qpf";
  const ProgramRun dump = RunWithoutDisplay({"--dump", figure.string()});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const auto json = JsonReader::Parse(dump.out);
  ASSERT_TRUE(json);
  const Json& frame = (*json)["frame"];
  const double asc = 2.0 * 1080 / 213.37;
  const bool rightNumerals = (*json)["axes"][3]["NumVisible"].boolean;
  const int width = static_cast<int>(std::trunc(frame["Gwidth"].number * asc * (rightNumerals ? 0.98 : 1.0)));
  const int height = static_cast<int>(std::trunc(frame["Gheight"].number * asc));

  const std::string out = folder_.Path("default.png");
  ASSERT_EQ(RunWithoutDisplay({"--export", out, figure.string()}).status, 0);
  RasterImage image;
  ASSERT_TRUE(ReadPng(out, image));
  // The frame rectangle spans the frame plus its pen.
  EXPECT_GE(LongestDarkRun(image, true), width);
  EXPECT_LE(LongestDarkRun(image, true), width + 10);
  EXPECT_GE(LongestDarkRun(image, false), height);
  EXPECT_LE(LongestDarkRun(image, false), height + 10);
  EXPECT_EQ(RecordedResolution(TempFolder::Read(out)), static_cast<unsigned>(std::lround(asc * 1000)));
  // The white background is the transparent colour; the frame stays opaque.
  EXPECT_EQ(image.rgba[3], 0);
  EXPECT_EQ(image.rgba[0], 255);
}

TEST_F(ExportTest, VectorFilesKeepTheTextAsText) {
  const std::string out = folder_.Path("log.svg");
  ASSERT_EQ(RunWithoutDisplay({"--export", out, (ProgramFolder() / "Samples" / "Log Scale.qpf").string()}).status, 0);
  EXPECT_NE(TempFolder::Read(out).find("<text"), std::string::npos);
}

// The block of a series read from `file` (columns 1 and 2 as x and y on the
// bottom and left axes), whose line, marks and colours `look` gives.
std::string SeriesBlock(const std::string& file, const std::string& look) {
  return file + "\n1 0 2 0 1 0 0\n" + look + "\n0   1*X+0    0   1*Y+0\n0  8  0  0  0  0\n\n";
}

// A figure file of the series blocks given over a 70 x 100 mm frame at
// (30, 20) mm with four axes 0..100, then `titlesAndArrows`; no integral,
// global variables or background picture.
std::string FigureText(const std::vector<std::string>& series, const std::string& titlesAndArrows) {
  std::string text = "Figure property file for Quillplot ver.2.90\n\n-1\n\n" + std::to_string(series.size()) + "\n\n";
  for (const std::string& block : series) text += block;
  return text +
         "[Frame]\n70 100 30 20 0.3 10 16777215 0 1\nArial\n\n"
         "[X-axis]\n100  0  5  2  0  0  0  0  0  0\n[U-axis]\n100  0  5  2  0  0  0  0  0  0\n"
         "[Y-axis]\n100  0  5  2  0  0  0  0  0\n[R-axis]\n100  0  5  2  0  0  0  0  0\n\n" +
         titlesAndArrows +
         "[Definite Integral]\n0  -9999  -9999  -9999  -9999\n\n"
         "[Global Variables]\n          \n0  0  0  0  0  0\n\n[Background Image]\n\n0  0\n";
}

// One series of `points` points across a frame with axes 0..100, drawn
// with a solid line and circle marks; no legend.
std::string WriteDenseFigure(const TempFolder& folder, int points) {
  std::string data;
  char line[64];
  for (int k = 0; k < points; ++k) {
    const double x = 100.0 * k / (points - 1);
    std::snprintf(line, sizeof line, "%.6f, %.6f\n", x, 50 + 40 * std::sin(x / 5));
    data += line;
  }
  folder.Write("dense.txt", data);
  return folder.Write("dense.qpf",
                      FigureText({SeriesBlock("dense.txt", "1  0.2  255 1  1.5  16711680")},
                                 "[Titles & legends]\n5\n\n\n5  0.0  0.0  0  2.0\n[3]x\\n\n5  0.0  0.0  0  0.0\n\n"
                                 "5  0.0  0.0  0  0.0\n[3]y\\n\n5  0.0  0.0  0  0.0\n\n5  0.0  0.0  0  0.0\n\n"
                                 "[Arrow]\n0\n\n"));
}

// Every cross-reference entry of a PDF names the offset of its object.
bool CrossReferencesHold(const std::string& pdf) {
  const std::size_t start = pdf.rfind("startxref\n");
  if (start == std::string::npos) return false;
  const std::size_t xref = std::stoul(pdf.substr(start + 10));
  if (pdf.compare(xref, 5, "xref\n") != 0) return false;
  std::size_t at = pdf.find('\n', xref + 5);
  const int count = std::stoi(pdf.substr(pdf.find(' ', xref + 5) + 1));
  for (int k = 0; k < count; ++k, at += 20) {
    const std::string entry = pdf.substr(at + 1, 20);
    if (entry[17] != 'n') continue;
    if (pdf.compare(std::stoul(entry.substr(0, 10)), std::to_string(k).size() + 6, std::to_string(k) + " 0 obj") != 0)
      return false;
  }
  return true;
}

// Vector pages keep every mark of a series whose points all lie apart, and
// the PDF file stays whole however its page was put together.
TEST_F(ExportTest, VectorFilesKeepEveryMarkOfADenseSeries) {
  const std::string figure = WriteDenseFigure(folder_, 1000);
  const std::string svg = folder_.Path("dense.svg"), pdf = folder_.Path("dense.pdf");
  ASSERT_EQ(RunWithoutDisplay({"--export", svg, figure}).status, 0);
  ASSERT_EQ(RunWithoutDisplay({"--export", pdf, figure}).status, 0);
  const std::string svgText = TempFolder::Read(svg);
  EXPECT_EQ(CountOccurrences(svgText, "<circle "), 1000u);
  EXPECT_EQ(CountOccurrences(svgText, "<g "), CountOccurrences(svgText, "</g>"));
  const std::string pdfBytes = TempFolder::Read(pdf);
  EXPECT_EQ(pdfBytes.rfind("%PDF", 0), 0u);
  EXPECT_TRUE(CrossReferencesHold(pdfBytes));
}

// Pixels of a PDF page as a reader shows them, through poppler's pdftoppm
// (installed with the test tools); false when it is missing or fails.
bool RenderPdf(const TempFolder& folder, const std::string& pdf, int dpi, RasterImage& image) {
  const fs::path tool = "/usr/bin/pdftoppm";
  if (!fs::exists(tool)) return false;
  const std::string stem = folder.Path("page");
  const ProgramRun run = RunProgram(tool.string(), {"-r", std::to_string(dpi), "-png", "-singlefile", pdf, stem}, {});
  return run.status == 0 && ReadPng(stem + ".png", image);
}

int CountPixels(const RasterImage& image, bool (*match)(const std::uint8_t*)) {
  int n = 0;
  for (std::size_t k = 0; k + 3 < image.rgba.size(); k += 4) n += match(&image.rgba[k]) ? 1 : 0;
  return n;
}

// A reader draws the PDF page the way the PNG shows the figure: the frame at
// the same size in millimetres, and the marks and line of a dense series
// (whose operators the canvas writes into the page itself) all there.
TEST_F(ExportTest, PdfPageShowsWhatThePngShows) {
  if (!fs::exists("/usr/bin/pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const std::string figure = WriteDenseFigure(folder_, 1000);
  const std::string pdf = folder_.Path("dense.pdf"), png = folder_.Path("dense.png");
  ASSERT_EQ(RunWithoutDisplay({"--export", pdf, figure}).status, 0);
  ASSERT_EQ(RunWithoutDisplay({"--export", png, figure}).status, 0);
  RasterImage page, image;
  ASSERT_TRUE(RenderPdf(folder_, pdf, 72, page));
  ASSERT_TRUE(ReadPng(png, image));
  const double pngPixelsPerMm = 2.0 * 1080 / 213.37, pagePixelsPerMm = 72 / 25.4;
  for (const bool horizontal : {true, false})
    EXPECT_NEAR(LongestDarkRun(page, horizontal) / pagePixelsPerMm, LongestDarkRun(image, horizontal) / pngPixelsPerMm,
                1.5)
        << (horizontal ? "frame width" : "frame height");
  // The series is blue: about as much of the frame is blue on the page as in
  // the image, measured in square millimetres.
  const auto blue = [](const std::uint8_t* p) { return p[2] > 150 && p[0] < 100 && p[1] < 100 && p[3] > 0; };
  const double pageBlue = CountPixels(page, blue) / (pagePixelsPerMm * pagePixelsPerMm);
  const double imageBlue = CountPixels(image, blue) / (pngPixelsPerMm * pngPixelsPerMm);
  EXPECT_GT(imageBlue, 500);
  EXPECT_NEAR(pageBlue, imageBlue, 0.25 * imageBlue);
}

// A red dashed series at y = 50, a green dotted one at y = 30, both 0.2 mm
// wide, and a black dashed arrow 0.3 mm wide across the lower part of the
// frame; axes 0..100, no titles.
std::string WriteDashedFigure(const TempFolder& folder) {
  std::string a, b;
  for (int x = 0; x <= 100; x += 5) {
    a += std::to_string(x) + ", 50\n";
    b += std::to_string(x) + ", 30\n";
  }
  folder.Write("dashed.txt", a);
  folder.Write("dotted.txt", b);
  return folder.Write(
      "dashes.qpf",
      FigureText({SeriesBlock("dashed.txt", "2  0.2  255 0  1.5  255"),
                  SeriesBlock("dotted.txt", "3  0.2  32768 0  1.5  32768")},
                 "[Titles & legends]\n5\n\n\n5  0.0  0.0  0  2.0\n\n5  0.0  0.0  0  0.0\n\n5  0.0  0.0  0  0.0\n\n"
                 "5  0.0  0.0  0  0.0\n\n5  0.0  0.0  0  0.0\n\n"
                 "[Arrow]\n1\n\n0.200  0.100  0.800  0.100\n1  2  12  3.0  0.3  0\n\n"));
}

// The most frequent value; 0 for none.
int MostFrequent(const std::vector<int>& values) {
  std::map<int, int> count;
  for (int v : values) ++count[v];
  int best = 0, seen = 0;
  for (const auto& [v, n] : count)
    if (n > seen) best = v, seen = n;
  return best;
}

// Dash and gap lengths of the horizontal pieces drawn in the SVG groups
// whose attributes start with `look` (stroke colour and width), in order.
struct DashRhythm {
  int dash = 0, gap = 0;
};
DashRhythm SvgDashes(const std::string& svg, const std::string& look) {
  std::vector<int> dashes, gaps;
  int lastEnd = -1, lastRow = -1;
  for (std::size_t g = svg.find("<g " + look); g != std::string::npos; g = svg.find("<g " + look, g + 1)) {
    const std::size_t end = svg.find("</g>", g);
    for (std::size_t at = svg.find("<polyline points=\"", g); at < end; at = svg.find("<polyline points=\"", at + 1)) {
      const std::string points = svg.substr(at + 18, svg.find('"', at + 18) - at - 18);
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (std::sscanf(points.c_str(), "%d,%d", &x1, &y1) != 2) continue;
      if (std::sscanf(points.c_str() + points.rfind(' ') + 1, "%d,%d", &x2, &y2) != 2 || y1 != y2) continue;
      dashes.push_back(x2 - x1);
      if (y1 == lastRow) gaps.push_back(x1 - lastEnd);
      lastEnd = x2, lastRow = y1;
    }
  }
  return {MostFrequent(dashes), MostFrequent(gaps)};
}

// The most frequent distance between the starts of neighbouring runs of
// pixels that `match`, along the row that has most of them.
int PixelDashPeriod(const RasterImage& image, bool (*match)(const std::uint8_t*)) {
  const auto at = [&](int x, int y) { return &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4]; };
  int row = 0, most = 0;
  for (int y = 0; y < image.height; ++y) {
    int n = 0;
    for (int x = 0; x < image.width; ++x) n += match(at(x, y)) ? 1 : 0;
    if (n > most) most = n, row = y;
  }
  std::vector<int> periods;
  int lastStart = -1;
  for (int x = 0; x < image.width; ++x) {
    if (!match(at(x, row)) || (x > 0 && match(at(x - 1, row)))) continue;
    if (lastStart >= 0) periods.push_back(x - lastStart);
    lastStart = x;
  }
  return MostFrequent(periods);
}

// Dash patterns are given in points and sized by the resolution of the
// surface: on the vector pages (361 pixels per inch at the printer scale) a
// dashed 0.2 mm line has dashes of 4 x 5 and gaps of 2 x 5 pixels, a dotted
// one 5 and 10, and a dashed 0.3 mm arrow 40 and 20; as on the PNG, the
// dashes are then about 1.4 mm long.
TEST_F(ExportTest, VectorPagesSizeDashesByTheirResolution) {
  const std::string figure = WriteDashedFigure(folder_);
  const std::string svg = folder_.Path("dashes.svg"), pdf = folder_.Path("dashes.pdf");
  ASSERT_EQ(RunWithoutDisplay({"--export", svg, figure}).status, 0);
  ASSERT_EQ(RunWithoutDisplay({"--export", pdf, figure}).status, 0);
  const std::string page = TempFolder::Read(svg);
  const DashRhythm red = SvgDashes(page, "fill=\"none\" stroke=\"#ff0000\" stroke-width=\"2\"");
  const DashRhythm green = SvgDashes(page, "fill=\"none\" stroke=\"#008000\" stroke-width=\"2\"");
  const DashRhythm arrow = SvgDashes(page, "fill=\"none\" stroke=\"#000000\" stroke-width=\"5\"");
  EXPECT_EQ(red.dash, 20);
  EXPECT_EQ(red.gap, 10);
  EXPECT_EQ(green.dash, 5);
  EXPECT_EQ(green.gap, 10);
  EXPECT_EQ(arrow.dash, 40);
  EXPECT_EQ(arrow.gap, 20);

  if (!fs::exists("/usr/bin/pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  RasterImage shown;
  ASSERT_TRUE(RenderPdf(folder_, pdf, 361, shown));
  const auto red_ = [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 120 && p[2] < 120; };
  const auto green_ = [](const std::uint8_t* p) { return p[1] > 80 && p[0] < 80 && p[2] < 80; };
  EXPECT_NEAR(PixelDashPeriod(shown, red_), 30, 1);
  EXPECT_NEAR(PixelDashPeriod(shown, green_), 15, 1);
}

TEST_F(ExportTest, FailuresSayOneLineAndLeaveNoFile) {
  const std::string figure = (ProgramFolder() / "Default.qpf").string();
  const std::string garbage = folder_.Write("broken.qpf", "not a figure\n");
  struct Case {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const std::string missingOut = folder_.Path("a.png");
  const std::string unwritable = folder_.Path("no/such/folder/a.png");
  const std::vector<Case> cases = {
      {"missing figure", {"--export", missingOut, folder_.Path("none.qpf")}, 1, missingOut},
      {"unreadable figure", {"--export", missingOut, garbage}, 1, missingOut},
      {"unwritable output", {"--export", unwritable, figure}, 1, unwritable},
      {"unwritable pdf", {"--export", folder_.Path("no/such/a.pdf"), figure}, 1, folder_.Path("no/such/a.pdf")},
      {"unknown type", {"--export", folder_.Path("a.bmp"), figure}, 2, folder_.Path("a.bmp")},
      {"one operand", {"--export", figure}, 2, ""},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunWithoutDisplay(c.args);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.ErrLines().size(), 1u) << c.name << ": " << run.err;
    if (!c.out.empty()) {
      EXPECT_FALSE(fs::exists(c.out)) << c.name;
    }
  }
}

// A bottom axis from -1.7E308 to 1.7E308 spans more than a double holds:
// drawn as read, its numerals say "-NAN" and "INF" and every point sits in
// the frame's corner. The run reports the range on one line and draws the
// figure with the range reduced.
TEST_F(ExportTest, AxisRangeTooWideToDrawIsReducedAndReported) {
  folder_.Write("wide.txt", "-1E299 10\n0 50\n1E299 90\n");
  std::string text = FigureText({SeriesBlock("wide.txt", "1  0.2  255 1  1.5  16711680")},
                                "[Titles & legends]\n5\n\n\n5  0.0  0.0  0  2.0\n[3]x\\n\n5  0.0  0.0  0  0.0\n\n"
                                "5  0.0  0.0  0  0.0\n[3]y\\n\n5  0.0  0.0  0  0.0\n\n5  0.0  0.0  0  0.0\n\n"
                                "[Arrow]\n0\n\n");
  const std::string axis = "[X-axis]\n100  0  5  2  0  0  0  0  0  0";
  text.replace(text.find(axis), axis.size(), "[X-axis]\n1.7E308  -1.7E308  5  2  0  0  0  0  0  1");
  const std::string figure = folder_.Write("wide.qpf", text);
  const std::string out = folder_.Path("wide.svg");
  const ProgramRun run = RunWithoutDisplay({"--export", out, figure});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("-1.7E308 to 1.7E308, is too wide to be drawn. It is reduced to -1.7E299 to 1.7E299."),
            std::string::npos)
      << run.err;
  const std::string svg = TempFolder::Read(out);
  EXPECT_NE(svg.find("<text"), std::string::npos);
  EXPECT_EQ(svg.find("NAN"), std::string::npos);
  EXPECT_EQ(svg.find("INF"), std::string::npos);
}

TEST_F(ExportTest, FailedWriteKeepsAnOlderFile) {
  const std::string out = folder_.Write("kept.svg", "old");
  ProgramRun run;
  {
    ReadOnlyFolder readOnly(folder_.Root().string());
    if (!readOnly.Active()) GTEST_SKIP() << readOnly.Why();
    run = RunWithoutDisplay({"--export", out, (ProgramFolder() / "Default.qpf").string()});
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.ErrLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find(out), std::string::npos) << run.err;
  EXPECT_EQ(TempFolder::Read(out), "old");
}

// Another user's link planted in a shared sticky folder (as /tmp) under the
// name the user exports to: the export refuses it in one line and the file
// the link points to stays. The user's own link is written through.
TEST_F(ExportTest, ALinkPlantedInASharedFolderIsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  constexpr uid_t kOther = 54321;
  const std::string figure = (ProgramFolder() / "Default.qpf").string();
  const std::string shared = folder_.Path("shared");
  fs::create_directories(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  for (const std::string ext : {".png", ".svg", ".pdf"}) {
    SCOPED_TRACE(ext);
    const std::string notes = folder_.Write("home/notes" + ext + ".txt", "the user's notes");
    const std::string planted = shared + "/out" + ext;
    fs::create_symlink(notes, planted);
    ASSERT_EQ(::lchown(planted.c_str(), kOther, static_cast<gid_t>(-1)), 0);
    const ProgramRun refused = RunWithoutDisplay({"--export", planted, figure});
    EXPECT_EQ(refused.status, 1);
    ASSERT_EQ(refused.ErrLines().size(), 1u) << refused.err;
    EXPECT_NE(refused.err.find(planted), std::string::npos) << refused.err;
    EXPECT_EQ(TempFolder::Read(notes), "the user's notes");
    EXPECT_TRUE(fs::is_symlink(planted));

    const std::string target = folder_.Write("home/mine" + ext, "old");
    const std::string own = shared + "/mine" + ext;
    fs::create_symlink(target, own);
    const ProgramRun followed = RunWithoutDisplay({"--export", own, figure});
    EXPECT_EQ(followed.status, 0) << followed.err;
    EXPECT_TRUE(fs::is_symlink(own));
    EXPECT_GT(TempFolder::Read(target).size(), 100u);
  }
}

}  // namespace
