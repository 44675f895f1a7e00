// Loading and saving whole figures: file, data, picture, axes and legends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/ImageFile.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"
#include "tests/figfile/FigureFolder.h"
#include "tests/support/AwkwardPaths.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadOnlyFolder.h"

namespace {

// Adds to the figure folder a small figure, a save helper and the two objects that load and save
// take; `ui_` records each message as "tell" or "ask", so tests count and read what the user would
// have been shown.
class FigureLoad : public FigureFolder {
 protected:
  // A figure of one data series, with legends in slots 6 and 8 and a picture.
  std::unique_ptr<FigureModel> SmallFigure() const {
    // Three features drive the load checks: slot 7 is left empty between legends 6 and 8, the top
    // axis gets its own Gmax of 99 although no series plots on it, and the data file starts with a
    // header line.
    auto m = std::make_unique<FigureModel>();
    m->SetInitialParameters();
    m->NumDataSeries = 1;
    // The header "x y" is not numeric, so a load yields four points with the first missing and the
    // fourth, "3 30", giving GY 30.
    m->DataSeries[1] = Touch("fig/data/points.txt", "x y\n1 10\n2 20\n3 30\n");
    m->Gmin[1] = 1, m->Gmax[1] = 3, m->Gdivision[1] = 4, m->Gminordivision[1] = 5, m->logarithm[1] = 1;
    m->Gmin[3] = 0, m->Gmax[3] = 40, m->Gdivision[3] = 8, m->Gminordivision[3] = 2;
    m->Gmax[2] = 99, m->GridLine[2] = 1, m->GridLine[1] = 0;
    m->NumLegend = 8;
    m->Legend[6] = "first\\n";
    m->Legend[8] = "second\\n";
    m->LegendXshift[8] = 12.5f, m->lblBorderType[8] = 3, m->lblMargin[8] = 0.5f;
    m->FontName = "Arial";
    return m;
  }
  // Writes `m` as the figure file "fig/figure.qpf" and names it figure 0.
  std::string SaveAsFigure(FigureModel& m, const std::string& name = "fig/figure.qpf") const {
    // Returns the absolute path; the figure's slot 0 is named after it so that LoadFigFile and
    // SaveFigFile find the file.
    const std::string path = Path(name);
    m.FigFileName[0] = path;
    // Paths in the text are made relative to the folder the file is written into, so they resolve
    // on load against the same folder.
    Touch(name, WriteFigureText(m, FolderOf(path)));
    return path;
  }

  ScriptedQuestions ui_;
  MessageTable msg_;
};

TEST_F(FigureLoad, LoadsFigureDataPictureAxesAndLegends) {
  auto written = SmallFigure();
  RasterImage picture;
  // Four bytes per pixel: 3 × 2 × 4 = 24 bytes, each 200.
  picture.width = 3, picture.height = 2, picture.rgba.assign(3 * 2 * 4, 200);
  written->BackgroundImage = Path("fig/back.png");
  ASSERT_TRUE(WritePng(written->BackgroundImage, picture));
  const std::string path = SaveAsFigure(*written);

  FigureModel m;
  m.FigFileName[0] = path;
  // Set beforehand so the test shows that a load from disk clears the mark.
  m.Modified[0] = 1;
  ASSERT_TRUE(LoadFigFile(m, 0, false, ui_, msg_));
  EXPECT_EQ(m.Modified[0], 0);
  EXPECT_EQ(m.FigDir, FigDir());
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(m.VirtualFigFile[0], text);

  ASSERT_EQ(m.NumData[1], 4);  // the header line counts as a missing point
  EXPECT_TRUE(FigureModel::IsMissing(m.GX[1][1]));
  EXPECT_EQ(m.GY[1][4], 30);

  EXPECT_EQ(m.BIwidth, 3);
  EXPECT_EQ(m.BIheight, 2);
  EXPECT_EQ(m.BMP.width, 3);
  EXPECT_TRUE(m.JPG.empty());

  // The unused top axis follows the bottom one; its other settings stay.
  EXPECT_EQ(m.Gmax[2], 3);
  // The scale fields (limits, divisions, logarithm) come from axis 1: 4 divisions and log 1, not
  // the 99 written for axis 2; the grid flag 1 is axis 2's own.
  EXPECT_EQ(m.Gdivision[2], 4);
  EXPECT_EQ(m.logarithm[2], 1);
  EXPECT_EQ(m.GridLine[2], 1);
  // The right axis is unused too and takes the left axis maximum, 40.
  EXPECT_EQ(m.Gmax[4], 40);

  // Legends 6 and 8 close the gap: slot 8 moves to 7 with its shift, border and margin, and the
  // count drops from 8 to 7.
  EXPECT_EQ(m.NumLegend, 7);
  EXPECT_EQ(m.Legend[7], "second\\n");
  EXPECT_EQ(m.LegendXshift[7], 12.5f);
  EXPECT_EQ(m.Legend[8], "");
  EXPECT_EQ(ui_.Count("tell"), 0);
}

// With the fourth argument true the text comes from VirtualFigFile, so the file name can point to
// nothing, and the modified mark is left at 1.
TEST_F(FigureLoad, LoadsFromTheTextInMemory) {
  auto written = SmallFigure();
  FigureModel m;
  m.FigFileName[2] = Path("fig/never_written.qpf");
  m.VirtualFigFile[2] = WriteFigureText(*written, FigDir());
  m.Modified[2] = 1;
  ASSERT_TRUE(LoadFigFile(m, 2, true, ui_, msg_));
  EXPECT_EQ(m.Modified[2], 1);
  EXPECT_EQ(m.DataSeries[1], written->DataSeries[1]);
  EXPECT_EQ(m.NumData[1], 4);
}

TEST_F(FigureLoad, UnreadableFigureTellsTheLineAndFallsBackToTheDefault) {
  auto written = SmallFigure();
  std::string text = WriteFigureText(*written, FigDir());
  // Skips the 8 characters of "[Frame]\n" and overwrites the first three characters of the next
  // line with "abc", so that line no longer reads as numbers.
  text.replace(text.find("[Frame]\n") + 8, 3, "abc");
  Touch("fig/bad.qpf", text);
  FigureModel m;
  // The trailing slash matters: the fallback figure is this folder joined with "Default.qpf".
  m.AppPath = "/opt/quillplot/";
  m.FigFileName[0] = Path("fig/bad.qpf");
  EXPECT_FALSE(LoadFigFile(m, 0, false, ui_, msg_));
  // The line after "[Frame]", counted from 1 as a text editor does.
  const std::size_t bad = text.find("[Frame]\n") + 8;
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n'));
  ASSERT_EQ(ui_.Count("tell"), 1);
  EXPECT_EQ(ui_.Log().back().text,
            "An error was found at " + std::to_string(line) + "th line in the figure property file.");
  EXPECT_EQ(m.FigFileName[0], "/opt/quillplot/Default.qpf");
  EXPECT_EQ(m.NumDataSeries, 1);  // what was read stays
}

// A missing file and a path that is a folder each fail with one message; the first names the file.
TEST_F(FigureLoad, FigureThatCannotBeOpened) {
  FigureModel m;
  m.FigFileName[0] = Path("fig/missing.qpf");
  EXPECT_FALSE(LoadFigFile(m, 0, false, ui_, msg_));
  ASSERT_EQ(ui_.Count("tell"), 1);
  EXPECT_NE(ui_.Log().back().text.find("missing.qpf"), std::string::npos);
  m.FigFileName[0] = FigDir();  // a folder
  EXPECT_FALSE(LoadFigFile(m, 0, false, ui_, msg_));
  EXPECT_EQ(ui_.Count("tell"), 2);
}

TEST_F(FigureLoad, BackgroundPictureByName) {
  RasterImage picture;
  picture.width = 4, picture.height = 5, picture.rgba.assign(4 * 5 * 4, 9);
  ASSERT_TRUE(WritePng(Path("fig/real.png"), picture));
  // Reads with its size although the name says JPEG, so a name ending in .JPG does not stop this
  // PNG from reading.
  ASSERT_TRUE(WritePng(Path("fig/named.JPG"), picture));  // a PNG under a JPEG name
  Touch("fig/broken.png", "not a picture");
  Touch("fig/broken.jpg", "not a picture");
  struct Case {
    std::string path;
    int width, height;
  };
  const Case cases[] = {
      {Path("fig/real.png"), 4, 5}, {Path("fig/named.JPG"), 4, 5}, {Path("fig/broken.png"), 0, 0},
      {Path("fig/broken.jpg"), 0, 0}, {Path("fig/absent.png"), 0, 0}, {"", 0, 0},
  };
  for (const Case& c : cases) {
    FigureModel m;
    // Stale values go in first so each failing case proves the loader resets width, height and
    // both pictures rather than leaving them.
    m.BIwidth = 77;
    m.BMP.width = m.BMP.height = 1, m.BMP.rgba.assign(4, 1);
    m.BackgroundImage = c.path;
    LoadBackgroundImage(m);
    EXPECT_EQ(m.BIwidth, c.width) << c.path;
    EXPECT_EQ(m.BIheight, c.height) << c.path;
    // A picture is held exactly when a size was read.
    EXPECT_EQ(m.BMP.empty() && m.JPG.empty(), c.width == 0) << c.path;
  }
}

// An axis no series uses follows its partner, in both directions: with a
// series only on the top axis the bottom numerals describe its data.
TEST(ShareAxisLimits, UnusedPartnerTakesTheUsedAxisScale) {
  struct Case {
    int series;
    // A column of 0 means the series does not use that axis.
    int xb, xt, yl, yr;          // columns of series 1
    // Index 0 is unused; axes are 1 bottom, 2 top, 3 left, 4 right.
    std::array<int, 5> source;  // the axis whose scale each axis 1..4 ends with
  };
  const Case cases[] = {
      {1, 1, 0, 2, 0, {0, 1, 1, 3, 3}},  // bottom and left
      {1, 0, 2, 2, 0, {0, 2, 2, 3, 3}},  // only the top axis
      {1, 1, 0, 0, 3, {0, 1, 1, 4, 4}},  // only the right axis
      {1, 0, 5, 0, 6, {0, 2, 2, 4, 4}},
      {1, 1, 5, 2, 6, {0, 1, 2, 3, 4}},  // all four in use: nothing shared
      {0, 7, 7, 7, 7, {0, 1, 1, 3, 3}},  // no series: the columns left in slot 1 use nothing
  };
  for (const Case& c : cases) {
    FigureModel m;
    m.NumDataSeries = static_cast<std::int8_t>(c.series);
    m.Xb[1] = c.xb, m.Xt[1] = c.xt, m.Yl[1] = c.yl, m.Yr[1] = c.yr;
    for (int a = 1; a <= 4; ++a) {
      // Each field of axis a is derived from a, so its source can be read back: in the "only the
      // top axis" case axis 1 ends with Gmin 2, Gmax 20, 2 divisions, 3 minor, log 0.
      m.Gmin[a] = a, m.Gmax[a] = 10 * a, m.Gdivision[a] = static_cast<std::int8_t>(a);
      m.Gminordivision[a] = static_cast<std::int8_t>(a + 1), m.logarithm[a] = static_cast<std::int8_t>(a % 2);
      m.GridLine[a] = static_cast<std::int8_t>(a), m.Exponential[a] = static_cast<std::int8_t>(a);
    }
    ShareAxisLimits(m);
    for (int a = 1; a <= 4; ++a) {
      const int from = c.source[a];
      SCOPED_TRACE("columns " + std::to_string(c.xb) + " " + std::to_string(c.xt) + " " + std::to_string(c.yl) +
                   " " + std::to_string(c.yr) + ", axis " + std::to_string(a));
      EXPECT_EQ(m.Gmin[a], from);
      EXPECT_EQ(m.Gmax[a], 10 * from);
      EXPECT_EQ(m.Gdivision[a], from);
      EXPECT_EQ(m.Gminordivision[a], from + 1);
      EXPECT_EQ(m.logarithm[a], from % 2);
      EXPECT_EQ(m.GridLine[a], a);  // not part of the scale
      EXPECT_EQ(m.Exponential[a], a);
    }
  }
}

// Used slots 7, 9 and 20 move to 6, 7 and 8 with all their settings; the count becomes 8, and
// slots below 6 such as the title stay put.
TEST(CompactLegends, ClosesGapsFromSlotSix) {
  FigureModel m;
  m.SetInitialParameters();
  m.Legend[1] = "title";
  m.Legend[3] = "";
  const int used[] = {7, 9, 20};
  for (int k : used) {
    m.Legend[k] = "legend " + std::to_string(k);
    m.LegendLspacing[k] = static_cast<float>(k), m.LegendXshift[k] = k + 0.5f, m.LegendYshift[k] = -k;
    m.lblBorderType[k] = k % 4, m.lblMargin[k] = k / 10.0f;
  }
  m.NumLegend = 20;
  CompactLegends(m);
  EXPECT_EQ(m.NumLegend, 8);
  for (int n = 0; n < 3; ++n) {
    const int slot = 6 + n, from = used[n];
    EXPECT_EQ(m.Legend[slot], "legend " + std::to_string(from));
    EXPECT_EQ(m.LegendLspacing[slot], static_cast<float>(from));
    EXPECT_EQ(m.LegendXshift[slot], from + 0.5f);
    EXPECT_EQ(m.LegendYshift[slot], -from);
    EXPECT_EQ(m.lblBorderType[slot], from % 4);
    EXPECT_EQ(m.lblMargin[slot], from / 10.0f);
  }
  // Slots left behind by the moves are emptied.
  for (int k = 9; k <= NL; ++k) EXPECT_EQ(m.Legend[k], "") << k;
  EXPECT_EQ(m.Legend[1], "title");

  FigureModel none;
  none.NumLegend = 2;
  CompactLegends(none);
  // With nothing from slot 6 on, the count becomes 5 regardless of the 2 it held.
  EXPECT_EQ(none.NumLegend, 5);
}

TEST_F(FigureLoad, SaveWritesTheFigureWithPathsRelativeToIt) {
  auto m = SmallFigure();
  m->FigFileName[0] = Path("fig/saved.qpf");
  m->Modified[0] = 1;
  // A disk save clears the mark and writes exactly the text that WriteFigureText gives for the
  // figure's own folder.
  ASSERT_TRUE(SaveFigFile(*m, false, ui_, msg_));
  EXPECT_EQ(m->Modified[0], 0);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Path("fig/saved.qpf"), text));
  EXPECT_EQ(text, WriteFigureText(*m, FigDir()));
  EXPECT_EQ(LineOf(text, 6), "data/points.txt");

  // Saved into another folder, the same data file is named from there.
  m->FigFileName[0] = Path("elsewhere/copy.qpf");
  // The target folder is made first; from there the same data file becomes
  // "../fig/data/points.txt".
  std::filesystem::create_directories(Path("elsewhere"));
  ASSERT_TRUE(SaveFigFile(*m, false, ui_, msg_));
  ASSERT_TRUE(ReadWholeFile(Path("elsewhere/copy.qpf"), text));
  EXPECT_EQ(LineOf(text, 6), "../fig/data/points.txt");
}

// A data path with ".." inside it is saved as the path of the file it names,
// so the figure finds its data when it is opened again.
TEST_F(FigureLoad, DataPathWithDotsInsideIsSavedAsTheFileItNames) {
  auto m = SmallFigure();
  Touch("pd/a/data.txt", "1 10\n2 20\n3 30\n");
  Touch("pd/a/b/other.txt");
  m->DataSeries[1] = Path("pd/a/b/../data.txt");
  m->FigFileName[0] = Path("fig/saved.qpf");
  ASSERT_TRUE(SaveFigFile(*m, false, ui_, msg_));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Path("fig/saved.qpf"), text));
  // The "b/.." step is resolved away before the path is made relative.
  EXPECT_EQ(LineOf(text, 6), "../pd/a/data.txt");

  FigureModel back;
  back.FigFileName[0] = Path("fig/saved.qpf");
  ASSERT_TRUE(LoadFigFile(back, 0, false, ui_, msg_));
  EXPECT_EQ(back.DataSeries[1], Path("pd/a/data.txt"));
  ASSERT_EQ(back.NumData[1], 3);
  EXPECT_EQ(back.GY[1][3], 30);
  // The streamed message is built only on failure, so front() is not called on an empty log when
  // the check passes.
  EXPECT_TRUE(ui_.Log().empty()) << ui_.Log().front().text;
}

// Common parameters a, (empty), c: after a save and an open, c still holds its
// value and the curve y = c*x still uses it.
TEST_F(FigureLoad, CommonParameterAfterAnEmptySlotStillDrivesItsCurve) {
  FigureModel m;
  m.SetInitialParameters();
  m.NumDataSeries = 1;
  // With c at 3 the curve's last point, x = 2, gives y = 6; had the names closed up around the
  // empty slot, as old files read, c would take slot 2's value 0.
  m.DataSeries[1] = " y = c*x  <>  ?";
  m.CXmin[1] = "0", m.CXmax[1] = "2", m.Precision[1] = 2;
  m.gvName[1] = "a", m.gvName[2] = "", m.gvName[3] = "c";
  m.gvValue[1] = 1, m.gvValue[2] = 0, m.gvValue[3] = 3;
  m.FigFileName[0] = Path("fig/curve.qpf");
  ASSERT_TRUE(SaveFigFile(m, false, ui_, msg_));

  FigureModel back;
  back.FigFileName[0] = Path("fig/curve.qpf");
  ASSERT_TRUE(LoadFigFile(back, 0, false, ui_, msg_));
  EXPECT_EQ(back.gvName[1], "a");
  EXPECT_EQ(back.gvName[2], "");
  EXPECT_EQ(back.gvName[3], "c");
  EXPECT_EQ(back.gvValue[3], 3);
  ASSERT_EQ(back.NumData[1], 3);
  EXPECT_EQ(back.GX[1][3], 2);
  EXPECT_EQ(back.GY[1][3], 6);
}

TEST_F(FigureLoad, SaveToMemoryWritesNoFile) {
  auto m = SmallFigure();
  m->NumFigure = 1;
  m->FigFileName[1] = Path("fig/second.qpf");
  m->Modified[1] = 1;
  // Saving to memory fills VirtualFigFile for that figure, keeps its modified mark and creates no
  // file.
  ASSERT_TRUE(SaveFigFile(*m, true, ui_, msg_));
  EXPECT_EQ(m->VirtualFigFile[1], WriteFigureText(*m, FigDir()));
  EXPECT_EQ(m->Modified[1], 1);
  EXPECT_FALSE(FileExists(Path("fig/second.qpf")));
}

TEST_F(FigureLoad, AwkwardNamesSaveOpenAndMoveWithTheirData) {
  namespace fs = std::filesystem;
  for (const AwkwardPathCase& c : AwkwardPathCases()) {
    SCOPED_TRACE(c.name);
    auto m = SmallFigure();
    m->DataSeries[1] = Touch("at first/" + c.data, "1 10\n2 20\n3 30\n");
    const std::string figure = Path("at first/" + c.figure);
    fs::create_directories(fs::path(figure).parent_path());
    m->FigFileName[0] = figure;
    ASSERT_TRUE(SaveFigFile(*m, false, ui_, msg_));

    // The data path is stored relative to the figure, every byte as it is.
    const std::string relative = GetRelativeDirectory(FolderOf(figure), m->DataSeries[1]);
    // The stored data path must be relative, or the moved copy below would still point at the old
    // place.
    EXPECT_NE(relative.front(), '/');
    std::string text;
    ASSERT_TRUE(ReadWholeFile(figure, text));
    // Surrounded by newlines, so the path stands alone on its line with no quoting or escaping
    // added.
    EXPECT_NE(text.find("\n" + relative + "\n"), std::string::npos) << relative;

    FigureModel back;
    back.FigFileName[0] = figure;
    ASSERT_TRUE(LoadFigFile(back, 0, false, ui_, msg_));
    EXPECT_EQ(back.DataSeries[1], m->DataSeries[1]);
    ASSERT_EQ(back.NumData[1], 3);
    EXPECT_EQ(back.GY[1][3], 30);

    // Moved together, the figure finds its data at their new place.
    fs::copy(Path("at first"), Path("moved"), fs::copy_options::recursive);
    fs::remove_all(Path("at first"));
    FigureModel moved;
    moved.FigFileName[0] = Path("moved/" + c.figure);
    ASSERT_TRUE(LoadFigFile(moved, 0, false, ui_, msg_));
    EXPECT_EQ(moved.DataSeries[1], Path("moved/" + c.data));
    EXPECT_EQ(moved.NumData[1], 3);
    fs::remove_all(Path("moved"));
  }
  EXPECT_TRUE(ui_.Log().empty()) << ui_.Log().front().text;
}

TEST_F(FigureLoad, SaveOffersToWriteBackTrimmedSeriesFirst) {
  auto m = SmallFigure();
  m->FigFileName[0] = Path("fig/saved.qpf");
  // A trimmed series makes the save ask first, naming its data file; the save itself still
  // succeeds.
  m->TrimmedDataSeries[1] = 1;
  ASSERT_TRUE(SaveFigFile(*m, false, ui_, msg_));
  ASSERT_EQ(ui_.Count("ask"), 1);
  EXPECT_NE(ui_.Log().front().text.find("points.txt"), std::string::npos);
}

TEST_F(FigureLoad, FailedSaveKeepsTheOldFileAndTheModifiedMark) {
  auto m = SmallFigure();
  const std::string path = Path("fig/saved.qpf");
  Touch("fig/saved.qpf", "the old figure");
  m->FigFileName[0] = path;
  m->Modified[0] = 1;

  // A disk that fills half-way through the write.
  std::string error;
  bool saved = true;
  {
    // A 64-byte limit, below the size of the figure text, holds only inside this block so later
    // reads and checks work.
    FileSizeLimit full(64);
    ASSERT_TRUE(full.Active());
    saved = SaveFigFile(*m, false, ui_, msg_, &error);
  }

  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.empty());
  ASSERT_EQ(ui_.Count("tell"), 1);
  const std::string told = ui_.Log().back().text;
  EXPECT_NE(told.find(path), std::string::npos) << told;
  EXPECT_NE(told.find("could not be saved"), std::string::npos) << told;
  EXPECT_EQ(m->Modified[0], 1);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  // The old content survives the failed write.
  EXPECT_EQ(text, "the old figure");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FigDir()), {}), 2);  // data/ and saved.qpf
}

TEST_F(FigureLoad, SaveIntoReadOnlyFolderFails) {
  auto m = SmallFigure();
  const std::string path = Path("fig/saved.qpf");
  Touch("fig/saved.qpf", "the old figure");
  m->FigFileName[0] = path;
  m->Modified[0] = 1;
  {
    // Where the folder cannot be made read-only the test is skipped with the reason rather than
    // failing.
    ReadOnlyFolder readOnly(FigDir());
    if (!readOnly.Active()) GTEST_SKIP() << readOnly.Why();
    EXPECT_FALSE(SaveFigFile(*m, false, ui_, msg_));
  }
  ASSERT_EQ(ui_.Count("tell"), 1);
  const std::string told = ui_.Log().back().text;
  EXPECT_NE(told.find(path), std::string::npos) << told;
  EXPECT_NE(told.find("could not be saved"), std::string::npos) << told;
  // As with a full disk, a refused save keeps the mark so the change still counts as unsaved.
  EXPECT_EQ(m->Modified[0], 1);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "the old figure");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FigDir()), {}), 2);  // data/ and saved.qpf
}

}  // namespace
