// Auto refresh: an outside program rewrites data files and deletes
// "Ready.flg"; the poll reloads and the redraw makes the flag again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

TEST_F(AutoRefresh, AFileDeletedWhileOthersReloadKeepsItsPointsWithoutAQuestion) {
  m.NumDataSeries = 2;
  m.DataSeries[2] = Write("run/second.txt", "1 5\n2 6\n");
  m.Xb[2] = 1, m.Yl[2] = 2;
  docs.Reload();
  ASSERT_EQ(m.NumData[2], 2);
  docs.Poll();

  // The producer deletes the second file and the flag; the first is there.
  fs::remove(Path("run/second.txt"));
  fs::remove(flag);
  const std::size_t before = ui.Log().size();
  EXPECT_TRUE(docs.Poll());
  EXPECT_TRUE(docs.Poll());
  EXPECT_EQ(ui.Log().size(), before);  // no search, no message
  EXPECT_EQ(m.NumData[2], 2);
  EXPECT_EQ(m.GY[2][2], 6);
  EXPECT_EQ(m.DataSeries[2], Path("run/second.txt"));

  // Back again, it is read at the next poll.
  Write("run/second.txt", "1 5\n2 6\n3 7\n");
  EXPECT_TRUE(docs.Poll());
  EXPECT_EQ(m.NumData[2], 3);

  // The reload command still looks for a file that is gone.
  fs::remove(Path("run/second.txt"));
  docs.Reload();
  EXPECT_EQ(ui.Count("ask"), 1);
}

// Timer3 fires on while a message box of the reload it started is open.
class ReenteringQuestions : public ScriptedQuestions {
 public:
  void Tell(const std::string& text, const std::string& caption, MessageKind kind) override {
    ScriptedQuestions::Tell(text, caption, kind);
    if (docs != nullptr && nested.size() < 20) nested.push_back(docs->Poll());
  }
  FigureDocuments* docs = nullptr;
  std::vector<bool> nested;
};

TEST_F(DocumentsTest, APollWhileAReloadMessageIsShownWaitsForIt) {
  StartOnDefault();
  const std::string figure = WriteFigure("run/A.qpf", "A");
  ReenteringQuestions questions;
  FigureDocuments reentrant{m, questions, msg, host};
  reentrant.OpenFigure(figure);
  reentrant.ToggleAutoRefresh();
  // A converter that does not compile is told at every reload.
  m.YConvert[1] = 1;
  m.YConverter[1] = "((Y+1)";
  reentrant.Poll();
  questions.docs = &reentrant;

  fs::remove(Path("run/Ready.flg"));
  EXPECT_TRUE(reentrant.Poll());
  ASSERT_EQ(questions.nested.size(), 1u);
  EXPECT_FALSE(questions.nested[0]);  // the poll during the message did nothing
  EXPECT_EQ(questions.Count("tell"), 1);
  EXPECT_TRUE(reentrant.Poll());  // once the message is closed, polls go on
  EXPECT_EQ(questions.Count("tell"), 2);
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
