// The output type, the PNG file beside the figure, and pasting data.
#include <gtest/gtest.h>

#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/OutputChoice.h"
#include "model/PasteData.h"
#include "model/UserQuestions.h"
#include "tests/support/TempFolder.h"

namespace {

// The argument names the clicked item, true for the metafile one. Clicking the checked item swaps
// the choice and clicking the unchecked one selects it, so every click in this trace flips the
// flag: true, false, true, then true twice, then false.
TEST(OutputChoice, ClickingTheCheckedItemSwapsAndTheCaptionFollows) {
  MessageTable msg;
  OutputChoice c;
  EXPECT_EQ(c.Caption(msg), "Output as an Enhanced Metafile");
  c.Click(true);  // the checked item: swap
  EXPECT_FALSE(c.enhancedMetafile);
  EXPECT_EQ(c.Caption(msg), "Output as a Bitmap File");
  c.Click(false);  // the checked item again: swap back
  EXPECT_TRUE(c.enhancedMetafile);
  c.Click(true);
  c.Click(true);
  EXPECT_TRUE(c.enhancedMetafile);
  c.Click(false);  // the unchecked one: checked
  EXPECT_FALSE(c.enhancedMetafile);
}

// Any extension is replaced by ".png" and one is appended when there is none. The dot in the
// folder "data.d" is not taken as an extension. The report gives the quoted bare name and the
// quoted folder on two lines joined by CRLF.
TEST(PngOutput, TheFileIsBesideTheFigureAndTheReportNamesIt) {
  MessageTable msg;
  EXPECT_EQ(PngFileNameFor("/data/fig1.qpf"), "/data/fig1.png");
  EXPECT_EQ(PngFileNameFor("/data.d/fig"), "/data.d/fig.png");
  EXPECT_EQ(PngReportText("/data/fig1.png", msg), "\"fig1.png\" has been created in\r\n\"/data\".");
}

// Each test gets a fresh temporary folder as the model's default data folder, a scripted dialog
// that answers from queues and logs what it showed, and the message table.
class Paste : public testing::Test {
 protected:
  void SetUp() override { m->DefDataDir = folder.Path(""); }
  TempFolder folder{"qp_paste_"};
  std::unique_ptr<FigureModel> m = std::make_unique<FigureModel>();
  ScriptedQuestions ui;
  MessageTable msg;
};

// The save name is given with ".txt" and comes back as ".csv". Each tab becomes ", ", CRLF becomes
// "\n", and the last line also gets "\n". The file is only recorded in DroppedDataFile for the
// next redraw to add. The first thing shown is message 10.
TEST_F(Paste, TabsAreWrittenAsCommaBlankAndTheFileWaitsForTheRedraw) {
  ui.QueueAnswer(Answer::OK);
  ui.QueueFile(folder.Path("pasted.txt"));
  ASSERT_TRUE(PasteData(*m, std::string("x\ty\r\n1\t2\r\n3\t4"), ui, msg));
  EXPECT_EQ(m->DroppedDataFile, folder.Path("pasted.csv"));
  EXPECT_EQ(TempFolder::Read(folder.Path("pasted.csv")), "x, y\n1, 2\n3, 4\n");
  EXPECT_EQ(ui.Log()[0].text, msg[10]);
}

// There are three exits. Without clipboard text, message 11 is shown; the paste can also be
// cancelled, or the file dialog closed. None of them sets DroppedDataFile, and only the last
// reaches the save dialog, hence the count of 1.
TEST_F(Paste, NoTextCancelAndAClosedDialogWriteNothing) {
  EXPECT_FALSE(PasteData(*m, std::nullopt, ui, msg));
  EXPECT_EQ(ui.Log().back().text, msg[11]);
  ui.QueueAnswer(Answer::Cancel);
  EXPECT_FALSE(PasteData(*m, std::string("1 2"), ui, msg));
  ui.QueueAnswer(Answer::OK);
  ui.QueueFile(std::nullopt);
  EXPECT_FALSE(PasteData(*m, std::string("1 2"), ui, msg));
  EXPECT_TRUE(m->DroppedDataFile.empty());
  EXPECT_EQ(ui.Count("save"), 1);
}

}  // namespace
