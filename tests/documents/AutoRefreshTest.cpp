// Auto refresh: an outside program rewrites data files and deletes
// "Ready.flg"; the poll reloads and the redraw makes the flag again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/documents/DocumentsFixture.h"

namespace fs = std::filesystem;

namespace {

class AutoRefresh : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    StartOnDefault();
    docs.OpenFigure(WriteFigure("run/A.qpf", "A"));
    data = Path("run/data.txt");
    flag = Path("run/Ready.flg");
    docs.ToggleAutoRefresh();
  }

  // The producer's side: new content with a later time stamp.
  void Produce(const std::string& text) {
    Write("run/data.txt", text);
    fs::last_write_time(data, fs::file_time_type::clock::now() + std::chrono::seconds(++writes));
  }

  std::string data, flag;
  int writes = 0;
};

TEST_F(AutoRefresh, SwitchingOnMakesTheFlagAndOpeningAFigureSwitchesOff) {
  EXPECT_TRUE(docs.AutoRefresh());
  EXPECT_TRUE(host.autoRefreshMark);
  EXPECT_EQ(TempFolder::Read(flag), std::string(kReadyFlagText) + "\n");
  EXPECT_EQ(ReadyFlagPath(m), flag);

  ui.QueueAnswer(Answer::Yes);
  docs.OpenFigure(WriteFigure("other/B.qpf", "B"));
  EXPECT_FALSE(docs.AutoRefresh());
  EXPECT_FALSE(host.autoRefreshMark);
}

TEST_F(AutoRefresh, ADeletedFlagReloadsAtEveryPollUntilItIsBack) {
  EXPECT_FALSE(docs.Poll());  // the first poll only notes the time stamps
  EXPECT_FALSE(docs.Poll());
  Write("run/data.txt", "1 11\n2 22\n3 33\n4 44\n");
  Write("run/Quillplot.msg", "273.15\nsecond\n");
  fs::remove(flag);
  const int redraws = host.redrawRequests;
  EXPECT_TRUE(docs.Poll());
  EXPECT_EQ(m.NumData[1], 4);
  EXPECT_EQ(m.GY[1][4], 44);
  EXPECT_EQ(m.Gval[1], "273.15");
  EXPECT_EQ(m.Gval[2], "second");
  EXPECT_EQ(host.redrawRequests, redraws + 1);
  EXPECT_TRUE(docs.Poll());  // still no flag: reload again
  CreateBlankFile(flag);     // what the redraw does
  EXPECT_FALSE(docs.Poll());
}

TEST_F(AutoRefresh, ANewerNonEmptyFileReloadsWithTheFlagInPlace) {
  docs.Poll();
  Produce("5 50\n6 60\n");
  EXPECT_TRUE(docs.Poll());
  EXPECT_EQ(m.NumData[1], 2);
  EXPECT_EQ(m.GX[1][1], 5);
  EXPECT_FALSE(docs.Poll());  // the same time stamp again is no change
}

TEST_F(AutoRefresh, AnEmptyFileIsIgnoredAndAHalfWrittenOneGivesMissingPoints) {
  docs.Poll();
  Produce("");
  EXPECT_FALSE(docs.Poll());
  EXPECT_EQ(m.NumData[1], 3);  // the points stay

  Produce("1 10\n2 20\n3");  // caught while the producer writes
  EXPECT_TRUE(docs.Poll());
  ASSERT_EQ(m.NumData[1], 3);
  EXPECT_EQ(m.GY[1][2], 20);
  EXPECT_TRUE(FigureModel::IsMissing(m.GY[1][3]));

  fs::remove(flag);
  Produce("");  // deleted flag with an empty file: read, nothing to read, nothing breaks
  EXPECT_TRUE(docs.Poll());
  EXPECT_EQ(m.NumData[1], 3);

  Produce(std::string("\x01\x02\xff garbage ") + '\0' + " 1 2\n7 70\n");
  EXPECT_TRUE(docs.Poll());
  EXPECT_EQ(m.NumData[1], 2);
  EXPECT_EQ(m.GY[1][2], 70);
}

TEST_F(AutoRefresh, AFileThatVanishesIsSkipped) {
  docs.Poll();
  fs::remove(data);
  EXPECT_FALSE(docs.Poll());
  EXPECT_EQ(m.NumData[1], 3);
}

TEST_F(AutoRefresh, SwitchingOffMakesTheFlagToo) {
  docs.ToggleAutoRefresh();
  EXPECT_FALSE(docs.AutoRefresh());
  fs::remove(flag);
  docs.ToggleAutoRefresh();
  docs.ToggleAutoRefresh();
  EXPECT_TRUE(fs::exists(flag));
}

TEST_F(DocumentsTest, AutoRefreshOnTheDefaultFigureAsksToSaveFirst) {
  StartOnDefault();
  ui.QueueFile(Path("docs/driven"));
  docs.ToggleAutoRefresh();
  EXPECT_EQ(ui.Log()[0].text, msg[18]);
  EXPECT_EQ(m.FigFileName[0], Path("docs/driven.qpf"));
  EXPECT_TRUE(docs.AutoRefresh());
}

TEST(ReadyFlag, AFigureWithoutSeriesUsesTheCurrentFolder) {
  FigureModel m;
  EXPECT_EQ(ReadyFlagPath(m), "Ready.flg");
  m.DataSeries[1] = "/data.txt";
  EXPECT_EQ(ReadyFlagPath(m), "/Ready.flg");
}

TEST(ReadyFlag, AnExistingFileOrLinkIsLeftAlone) {
  TempFolder folder;
  const std::string target = folder.Write("target.txt", "keep");
  const std::string link = folder.Path("Ready.flg");
  fs::create_symlink(target, link);
  CreateBlankFile(link);
  EXPECT_EQ(TempFolder::Read(target), "keep");
  const std::string existing = folder.Write("other/Ready.flg", "mine");
  CreateBlankFile(existing);
  EXPECT_EQ(TempFolder::Read(existing), "mine");
}

}  // namespace
