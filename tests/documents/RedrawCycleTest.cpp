// The redraw cycle on a recording canvas: what it draws for one and for
// several figures, the flag of auto refresh, and that unchanged data files
// are not parsed again when figures are read back from their texts.
#include "render/RedrawCycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "canvas/RecordingCanvas.h"
#include "model/DataFileCache.h"
#include "tests/documents/DocumentsFixture.h"

namespace fs = std::filesystem;

namespace {

class RedrawCycle : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    InitScaleFactors(m, 1080);
    m.Pwidth = 210, m.Pheight = 297;
    StartOnDefault();
  }

  RedrawResult Run(bool autoRefresh = false) {
    canvas = RecordingCanvas();
    RedrawOptions options;
    options.autoRefresh = autoRefresh;
    options.imageWidth = 800, options.imageHeight = 1100;
    return RunRedrawCycle(m, canvas, context, options);
  }

  int Count(const std::string& prefix, const std::string& part = "") const {
    return static_cast<int>(std::count_if(canvas.Lines().begin(), canvas.Lines().end(), [&](const std::string& l) {
      return l.rfind(prefix, 0) == 0 && l.find(part) != std::string::npos;
    }));
  }

  THyperText hyperText;
  DrawContext context{ui, msg, hyperText};
  RecordingCanvas canvas;
};

TEST_F(RedrawCycle, OneFigureIsClearedAndDrawnWithTheZoomsInTheStatusBar) {
  m.mags = 1.5;
  UpdateScreenScale(m);
  const RedrawResult r = Run();
  EXPECT_EQ(r.status[0], "Magnification of Display = 150%");
  EXPECT_EQ(r.status[1], "Magnification of Print = 100%");
  EXPECT_EQ(r.figuresDrawn, 1);
  EXPECT_EQ(Count("fill -1,-1"), 1);  // the whole paper cleared
  EXPECT_EQ(Count("rect", "pen=0x00FF00"), 0);
  EXPECT_EQ(r.imageSize.width, static_cast<int>(std::ceil(210 * m.asc)));
  EXPECT_TRUE(m.AllowSave);
  EXPECT_FALSE(r.addDroppedDataFile);
}

TEST_F(RedrawCycle, SeveralFiguresAreDrawnInTurnAndTheCurrentOneIsOutlined) {
  OpenSideBySide({WriteFigure("a/A.qpf", "A"), WriteFigure("b/B.qpf", "B"), WriteFigure("c/C.qpf", "C")});
  Run();  // the redraw that follows the opening
  m.Legend[1] = "C edited";
  const RedrawResult r = Run();
  EXPECT_EQ(r.figuresDrawn, 3);
  EXPECT_EQ(Count("rect", "pen=0x00FF00"), 1);
  EXPECT_EQ(m.Legend[1], "C edited");  // stored before the turn and read back last
  EXPECT_EQ(m.Fig, 2);
  for (const char* title : {"'A'", "'B'", "'C edited'"}) EXPECT_GE(Count("text", title), 1) << title;

  m.PNGexporting = true;  // the image output draws no outline
  Run();
  EXPECT_EQ(Count("rect", "pen=0x00FF00"), 0);
}

TEST_F(RedrawCycle, AStaleModelIsNotStoredOverTheFigureMadeCurrent) {
  OpenSideBySide({WriteFigure("a/A.qpf", "A"), WriteFigure("b/B.qpf", "B")});
  m.AllowSave = false;
  m.Legend[1] = "stale";
  Run();
  EXPECT_EQ(m.Legend[1], "B");
  EXPECT_TRUE(m.AllowSave);
}

TEST_F(RedrawCycle, SwitchingFiguresWithUnchangedFilesParsesNothing) {
  OpenSideBySide({WriteFigure("a/A.qpf", "A"), WriteFigure("b/B.qpf", "B")});
  std::this_thread::sleep_for(std::chrono::nanoseconds(DataFileCache::kRacyMarginNs) + std::chrono::milliseconds(20));
  Run();  // files read once now that they have settled
  DataFileCache::Shared().ResetCounters();
  Run();
  docs.MakeFigureCurrent(0);
  Run();
  EXPECT_EQ(DataFileCache::Shared().Parses(), 0);

  Write("a/data.txt", "1 5\n");  // a changed file is read at the next turn
  Run();
  EXPECT_GE(DataFileCache::Shared().Parses(), 1);
  EXPECT_EQ(m.Legend[1], "A");
  EXPECT_EQ(m.NumData[1], 1);
}

// The picture is cleared under auto refresh too: drawn over itself at every
// refresh, the smoothed text outside the frame would grow darker each time.
TEST_F(RedrawCycle, AutoRefreshClearsThePictureAndMakesTheFlagAgain) {
  docs.OpenFigure(WriteFigure("run/R.qpf", "R"));
  docs.ToggleAutoRefresh();
  docs.Poll();
  const std::string flag = Path("run/Ready.flg");
  fs::remove(flag);
  Write("run/data.txt", "1 1\n2 4\n3 9\n4 16\n");
  EXPECT_TRUE(docs.Poll());
  EXPECT_FALSE(fs::exists(flag));
  Run(true);
  EXPECT_TRUE(fs::exists(flag));
  EXPECT_EQ(Count("fill -1,-1"), 1);
  EXPECT_FALSE(docs.Poll());
}

TEST_F(RedrawCycle, AModifiedFigureWipesItsOldPlaceAndADroppedFileIsPassedOn) {
  Run();
  m.Modified[0] = 1;
  m.DroppedDataFile = "/data/new.csv";
  const PixelRect box = FigureOutline(m, 0);
  EXPECT_GT(box.x2, box.x1);
  const RedrawResult r = Run(true);
  EXPECT_EQ(Count("fill " + std::to_string(box.x1) + "," + std::to_string(box.y1)), 1);
  EXPECT_TRUE(r.addDroppedDataFile);
}

// With several figures open, a data file that moved beside its own figure is
// found there when that figure is read back, not looked for beside the
// current figure (and then asked for at every redraw).
TEST_F(RedrawCycle, AMovedDataFileIsLookedForBesideItsOwnFigure) {
  OpenSideBySide({WriteFigure("a/A.qpf", "A", "sub/data.txt", "1 1\n2 2\n"), WriteFigure("b/B.qpf", "B", "other.txt")});
  Run();
  fs::rename(Path("a/sub/data.txt"), Path("a/data.txt"));
  const int asked = ui.Count("ask");
  Run();  // A is read back from its text while B is current
  EXPECT_EQ(ui.Count("ask"), asked);
  EXPECT_EQ(m.Legend[1], "B");
  docs.MakeFigureCurrent(0);
  EXPECT_EQ(m.DataSeries[1], Path("a/data.txt"));
  EXPECT_EQ(m.NumData[1], 2);
}

}  // namespace
