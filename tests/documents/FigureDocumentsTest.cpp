// The life of figure documents: opening side by side, the order of figures,
// the save questions, the default figure, the limit of nine figures.
#include "model/FigureDocuments.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "tests/documents/DocumentsFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using Names = std::vector<std::string>;

TEST_F(DocumentsTest, StartsOnTheDefaultFigureWhenTheLastFileIsGone) {
  m.FigFileName[0] = Path("gone/last.qpf");
  EXPECT_FALSE(docs.ShowStart(nullptr));
  EXPECT_EQ(m.FigFileName[0], m.AppPath + "Default.qpf");
  EXPECT_EQ(m.Legend[1], "Default");
  EXPECT_EQ(ui.Count("tell"), 0);  // the last file is forgotten without a word
  EXPECT_EQ(host.redrawRequests, 1);
}

TEST_F(DocumentsTest, OpeningFromTheUntouchedDefaultFigureReplacesItWithoutAsking) {
  StartOnDefault();
  docs.OpenFigure(WriteFigure("a/A.qpf", "A"));
  EXPECT_EQ(ui.Count("ask"), 0);
  EXPECT_EQ(OpenNames(), Names{"A.qpf"});
  EXPECT_FALSE(m.MultipleEditionMode);
  EXPECT_EQ(m.Legend[1], "A");
  EXPECT_EQ(m.RecentFile[1], Path("a/A.qpf"));
  EXPECT_EQ(host.caption, "Quillplot - A");
  EXPECT_EQ(m.DefDataDir, Path("a"));
}

TEST_F(DocumentsTest, ReopeningTheCurrentFigureOnlyRedraws) {
  StartOnDefault();
  const std::string a = WriteFigure("a/A.qpf", "A");
  docs.OpenFigure(a);
  m.Legend[1] = "edited";
  WriteFigure("a/A.qpf", "changed on disk");
  const int redraws = host.redrawRequests;
  docs.OpenFigure(a);
  EXPECT_EQ(m.Legend[1], "edited");
  EXPECT_EQ(ui.Count("ask"), 0);
  EXPECT_EQ(host.redrawRequests, redraws + 1);
}

// A (0), B (1), C (2, current); opening A again gives B, C, A with A current,
// and every figure keeps its own text and modified flag.
TEST_F(DocumentsTest, ReopeningAnOpenFigureMovesItToTheEnd) {
  StartOnDefault();
  const std::string a = WriteFigure("a/A.qpf", "A"), b = WriteFigure("b/B.qpf", "B"), c = WriteFigure("c/C.qpf", "C");
  OpenSideBySide({a, b});
  m.Legend[1] = "B edited";
  m.Modified[1] = 1;
  OpenSideBySide({c});
  ASSERT_EQ(OpenNames(), (Names{"A.qpf", "B.qpf", "C.qpf"}));
  EXPECT_TRUE(m.MultipleEditionMode);
  EXPECT_EQ(host.helpContext, 23);

  const int asked = ui.Count("ask");
  docs.OpenFigure(a);
  EXPECT_EQ(ui.Count("ask"), asked);  // no question for a figure already open
  EXPECT_EQ(OpenNames(), (Names{"B.qpf", "C.qpf", "A.qpf"}));
  EXPECT_EQ(m.NumFigure, 2);
  EXPECT_EQ(m.Legend[1], "A");  // the model holds the current figure at once
  EXPECT_EQ(m.Modified[0], 1);
  EXPECT_EQ(m.Modified[1], 0);
  EXPECT_EQ(m.Modified[2], 0);
  auto b2 = std::make_unique<FigureModel>();
  ReadFigureText(*b2, m.VirtualFigFile[0], Path("b"));
  EXPECT_EQ(b2->Legend[1], "B edited");
  EXPECT_EQ(m.RecentFile[1], a);
}

TEST_F(DocumentsTest, ClickIntoAnotherFigureMakesItCurrent) {
  StartOnDefault();
  OpenSideBySide({WriteFigure("a/A.qpf", "A"), WriteFigure("b/B.qpf", "B"), WriteFigure("c/C.qpf", "C")});
  docs.MakeFigureCurrent(1);
  EXPECT_EQ(OpenNames(), (Names{"A.qpf", "C.qpf", "B.qpf"}));
  EXPECT_EQ(m.Legend[1], "B");
  EXPECT_FALSE(m.AllowSave);  // the next redraw must not store the old state over B
}

TEST_F(DocumentsTest, AnsweringYesErasesTheFiguresOnTheScreen) {
  StartOnDefault();
  OpenSideBySide({WriteFigure("a/A.qpf", "A"), WriteFigure("b/B.qpf", "B")});
  ui.QueueAnswer(Answer::Yes);
  docs.OpenFigure(WriteFigure("c/C.qpf", "C"));
  EXPECT_EQ(ui.Log().back().text, msg[7]);
  EXPECT_EQ(OpenNames(), Names{"C.qpf"});
  EXPECT_FALSE(m.MultipleEditionMode);
  EXPECT_EQ(host.helpContext, 3);
}

// With three modified figures, New asks about C, then B, each drawn while it
// is asked about; Cancel at B stops everything and leaves A and B open.
TEST_F(DocumentsTest, SaveQuestionsRunFromTheCurrentFigureDownAndCancelStops) {
  StartOnDefault();
  OpenSideBySide({WriteFigure("a/A.qpf", "A"), WriteFigure("b/B.qpf", "B"), WriteFigure("c/C.qpf", "C")});
  for (int k = 0; k <= 2; ++k) m.Modified[k] = 1;
  ui.QueueAnswer(Answer::No);      // C: not saved
  ui.QueueAnswer(Answer::Cancel);  // B: stop
  const std::size_t before = ui.Log().size();
  docs.New();

  ASSERT_EQ(ui.Log().size(), before + 2);
  EXPECT_EQ(ui.Log()[before].text, "Would you like to save the properties of the modified figure (C.qpf)?");
  EXPECT_EQ(ui.Log()[before + 1].text, "Would you like to save the properties of the modified figure (B.qpf)?");
  EXPECT_EQ(host.drawnNow, Names{"B"});
  EXPECT_EQ(OpenNames(), (Names{"A.qpf", "B.qpf"}));
  EXPECT_EQ(m.Legend[1], "B");
  EXPECT_EQ(host.restarts, 0);
}

// The user's case: Spline and Legend open, No for Spline, Cancel for
// Legend. Whichever command asked, Legend alone is left and the title names
// it, as one figure (its help context and no side-by-side mode).
TEST_F(DocumentsTest, CancelHalfWayThroughTheSaveQuestionsTitlesTheFigureLeft) {
  const struct {
    const char* command;
    bool asksToErase;  // "Do you erase current figure(s) from the screen?" comes first
    std::function<void(FigureDocuments&)> run;
  } cases[] = {
      {"New", false, [](FigureDocuments& d) { d.New(); }},
      {"close", false, [](FigureDocuments& d) { EXPECT_FALSE(d.QueryClose()); }},
      {"open, erasing the figures", true, [this](FigureDocuments& d) { d.OpenFigure(WriteFigure("c/C.qpf", "C")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    StartOnDefault();
    OpenSideBySide({WriteFigure("legend/Legend.qpf", "Legend"), WriteFigure("spline/Spline.qpf", "Spline")});
    ASSERT_EQ(host.caption, "Quillplot - Spline");
    m.Modified[0] = m.Modified[1] = 1;
    if (c.asksToErase) ui.QueueAnswer(Answer::Yes);
    ui.QueueAnswer(Answer::No);      // Spline: not saved
    ui.QueueAnswer(Answer::Cancel);  // Legend: stop
    c.run(docs);
    EXPECT_EQ(OpenNames(), Names{"Legend.qpf"});
    EXPECT_EQ(m.Legend[1], "Legend");
    EXPECT_EQ(host.caption, "Quillplot - Legend");
    EXPECT_FALSE(m.MultipleEditionMode);
    EXPECT_EQ(host.helpContext, 3);
    // Reloading the data leaves the title alone.
    docs.Reload();
    EXPECT_EQ(host.caption, "Quillplot - Legend");
    m.Modified[0] = 0;
  }
}

// The untitled figure is "Quillplot", without a name after it.
TEST_F(DocumentsTest, TheDefaultFigureIsTitledWithoutAName) {
  StartOnDefault();
  EXPECT_EQ(host.caption, "Quillplot");
  docs.OpenFigure(WriteFigure("a/A.qpf", "A"));
  EXPECT_EQ(host.caption, "Quillplot - A");
  docs.New();
  docs.ShowStart(nullptr);  // what the window's restart does
  EXPECT_EQ(host.caption, "Quillplot");
  // Only the default figure itself: another name that merely starts so keeps its name.
  docs.OpenFigure(WriteFigure("a/Default figure.qpf", "B"));
  EXPECT_EQ(host.caption, "Quillplot - Default figure");
}

TEST_F(DocumentsTest, SaveQuestionsOfOneFigureAndYesSavesUnderANewName) {
  StartOnDefault();
  docs.OpenFigure(WriteFigure("a/A.qpf", "A"));
  m.Modified[0] = 1;
  m.Legend[1] = "A edited";
  ui.QueueAnswer(Answer::Yes);
  ui.QueueFile(Path("docs/Saved"));
  EXPECT_EQ(docs.FileSaveQuery(), 1);
  EXPECT_EQ(ui.Log()[0].text, msg[6]);
  ASSERT_TRUE(FileExists(Path("docs/Saved.qpf")));
  auto saved = std::make_unique<FigureModel>();
  ReadFigureText(*saved, TempFolder::Read(Path("docs/Saved.qpf")), Path("docs"));
  EXPECT_EQ(saved->Legend[1], "A edited");
  EXPECT_EQ(saved->DataSeries[1], Path("a/data.txt"));  // the data path follows the new place
}

TEST_F(DocumentsTest, YesWithTheSaveDialogCancelledKeepsTheFigureOpen) {
  StartOnDefault();
  docs.OpenFigure(WriteFigure("a/A.qpf", "A"));
  m.Modified[0] = 1;
  ui.QueueAnswer(Answer::Yes);
  ui.QueueFile(std::nullopt);
  EXPECT_EQ(docs.FileSaveQuery(), -1);
  EXPECT_EQ(m.Modified[0], 1);
}

TEST_F(DocumentsTest, ASaveThatFailsAtCloseKeepsTheFigureOpen) {
  StartOnDefault();
  const std::string figure = WriteFigure("a/A.qpf", "A");
  const std::string before = TempFolder::Read(figure);
  docs.OpenFigure(figure);
  m.Modified[0] = 1;
  m.Legend[1] = "A edited";
  ui.QueueAnswer(Answer::Yes);
  ui.QueueFile(figure);
  {
    FileSizeLimit full(64);  // the disk fills during the write
    ASSERT_TRUE(full.Active());
    EXPECT_FALSE(docs.QueryClose());
  }
  EXPECT_NE(ui.Log().back().text.find("could not be saved"), std::string::npos);
  EXPECT_EQ(m.NumFigure, 0);
  EXPECT_EQ(m.FigFileName[0], figure);
  EXPECT_EQ(m.Legend[1], "A edited");
  EXPECT_EQ(m.Modified[0], 1);
  EXPECT_EQ(TempFolder::Read(figure), before);
}

TEST_F(DocumentsTest, DefaultFigureIsNeverSavedUnderItsOwnName) {
  StartOnDefault();
  const std::string defaultText = TempFolder::Read(m.AppPath + "Default.qpf");
  m.Legend[1] = "changed";
  for (const char* chosen : {"app/Default.qpf", "docs/default.QPF", "docs/Default"}) {
    SCOPED_TRACE(chosen);
    ui.QueueFile(Path(chosen));
    EXPECT_FALSE(docs.Save());
    EXPECT_EQ(ui.Log().back().text, msg[16]);
  }
  EXPECT_EQ(TempFolder::Read(m.AppPath + "Default.qpf"), defaultText);
  EXPECT_FALSE(FileExists(Path("docs/Default.qpf")));
  EXPECT_EQ(m.FigFileName[0], m.AppPath + "Default.qpf");

  // The save dialog offers "Untitled" in the documents folder.
  ui.QueueFile(Path("docs/mine.txt"));
  EXPECT_TRUE(docs.Save());
  EXPECT_TRUE(FileExists(Path("docs/mine.qpf")));
  EXPECT_EQ(m.FigFileName[0], Path("docs/mine.qpf"));
  EXPECT_EQ(host.caption, "Quillplot - mine");
  EXPECT_EQ(m.RecentFile[1], Path("docs/mine.qpf"));
}

// Save writes over the file it read without a question; it asks only when
// the file on disk no longer holds what was read or saved here, and says so.
TEST_F(DocumentsTest, SaveAsksOnlyWhenTheFileChangedOnDiskSinceItWasRead) {
  namespace fs = std::filesystem;
  const auto rewrite = [](const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  };
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;  // what another program does to the file
    bool asks;
  } cases[] = {
      {"nothing", [](const std::string&) {}, false},
      {"the same bytes written again with a later time",
       [&](const std::string& f) {
         const auto time = fs::last_write_time(f);
         rewrite(f, TempFolder::Read(f));
         fs::last_write_time(f, time + std::chrono::hours(1));
       },
       false},
      {"removed", [](const std::string& f) { fs::remove(f); }, false},
      {"a line added", [&](const std::string& f) { rewrite(f, TempFolder::Read(f) + "\n"); }, true},
      // What a stamp of time and size alone would miss.
      {"one byte changed, size and time kept",
       [&](const std::string& f) {
         const auto time = fs::last_write_time(f);
         std::string bytes = TempFolder::Read(f);
         const std::size_t digit = bytes.find_first_of("0123456789");
         bytes[digit] = bytes[digit] == '7' ? '8' : '7';
         rewrite(f, bytes);
         fs::last_write_time(f, time);
       },
       true},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOnDefault();
    const std::string figure = WriteFigure("case" + std::to_string(++k) + "/A.qpf", "A");
    docs.OpenFigure(figure);
    m.Legend[1] = "edited";
    m.Modified[0] = 1;
    c.change(figure);
    const int asked = ui.Count("ask");
    if (c.asks) {
      const std::string theirs = TempFolder::Read(figure);
      ui.QueueAnswer(Answer::No);
      EXPECT_FALSE(docs.Save());
      ASSERT_EQ(ui.Count("ask"), asked + 1);
      EXPECT_EQ(ui.Log().back().text, "The file \"" + figure +
                                          "\" was changed by another program since it was opened or last saved. "
                                          "Overwrite it?");
      EXPECT_EQ(TempFolder::Read(figure), theirs);
      EXPECT_EQ(m.Modified[0], 1);
      ui.QueueAnswer(Answer::Yes);
    }
    EXPECT_TRUE(docs.Save());
    EXPECT_EQ(ui.Count("ask"), asked + (c.asks ? 2 : 0));
    EXPECT_NE(TempFolder::Read(figure).find("edited"), std::string::npos);
    EXPECT_EQ(m.Modified[0], 0);

    // What this save wrote is what the next save compares with.
    m.Legend[1] = "edited again";
    EXPECT_TRUE(docs.Save());
    EXPECT_EQ(ui.Count("ask"), asked + (c.asks ? 2 : 0));
  }
}

// Each open figure keeps what its own file held; two copies of the program
// on one file each see the other's save.
TEST_F(DocumentsTest, SaveComparesEachFigureWithItsOwnFileAndSeesAnotherCopysSave) {
  StartOnDefault();
  const std::string a = WriteFigure("a/A.qpf", "A");
  const std::string b = WriteFigure("b/B.qpf", "B");
  OpenSideBySide({a, b});

  const auto otherOwner = std::make_unique<FigureModel>();  // too large for the stack
  FigureModel& other = *otherOwner;
  other.AppPath = m.AppPath;
  other.MyDocDir = m.MyDocDir;
  ScriptedQuestions otherUi;
  CountingHost otherHost{other};
  FigureDocuments otherCopy{other, otherUi, msg, otherHost};
  other.FigFileName[0] = other.AppPath + "Default.qpf";
  otherCopy.ShowStart(nullptr);
  otherCopy.OpenFigure(a);
  other.Legend[1] = "A by the other copy";
  ASSERT_TRUE(otherCopy.Save());
  EXPECT_EQ(otherUi.Count("ask"), 0);

  EXPECT_TRUE(docs.Save());  // B: its file is as it was read
  EXPECT_EQ(ui.Count("ask"), 1);  // only the "erase?" of opening side by side
  docs.MakeFigureCurrent(0);
  ASSERT_EQ(m.FigFileName[m.NumFigure], a);
  ui.QueueAnswer(Answer::No);
  EXPECT_FALSE(docs.Save());
  EXPECT_NE(ui.Log().back().text.find("was changed by another program"), std::string::npos);
  EXPECT_NE(TempFolder::Read(a).find("A by the other copy"), std::string::npos);

  // The other copy, in turn, sees this one's save.
  ui.QueueAnswer(Answer::Yes);
  ASSERT_TRUE(docs.Save());
  otherUi.QueueAnswer(Answer::No);
  EXPECT_FALSE(otherCopy.Save());
  EXPECT_EQ(otherUi.Count("ask"), 1);
}

// A file the figure was not read from (it took the name of one that appeared
// meanwhile) still gets the plain question before it is written over.
TEST_F(DocumentsTest, SaveOverAFileNeverReadKeepsThePlainQuestion) {
  StartOnDefault();
  const std::string a = WriteFigure("a/A.qpf", "A");
  docs.OpenFigure(a);
  const std::string elsewhere = WriteFigure("z/Z.qpf", "Z");
  m.FigFileName[0] = elsewhere;
  ui.QueueAnswer(Answer::No);
  EXPECT_FALSE(docs.Save());
  EXPECT_EQ(ui.Log().back().text, msg[2]);
  EXPECT_NE(TempFolder::Read(elsewhere).find("Z"), std::string::npos);
}

TEST_F(DocumentsTest, ATenthFigureIsRefusedWithAMessage) {
  StartOnDefault();
  std::vector<std::string> nine;
  for (int k = 1; k <= 9; ++k) nine.push_back(WriteFigure("f" + std::to_string(k) + "/F.qpf", "F" + std::to_string(k)));
  OpenSideBySide(nine);
  ASSERT_EQ(m.NumFigure, 8);
  const std::string tenth = WriteFigure("f10/F.qpf", "F10");
  OpenSideBySide({tenth});
  EXPECT_EQ(m.NumFigure, 8);
  EXPECT_EQ(ui.Log().back().kind, "tell");
  EXPECT_NE(ui.Log().back().text.find("At most 9 figures"), std::string::npos);
  EXPECT_EQ(m.Legend[1], "F9");
}

TEST_F(DocumentsTest, AFigureThatCannotBeReadLeavesTheOpenFiguresAlone) {
  StartOnDefault();
  const std::string a = WriteFigure("a/A.qpf", "A");
  OpenSideBySide({a, WriteFigure("b/B.qpf", "B")});
  const std::string broken = Write("x/broken.qpf", std::string(kFigureFileHeader) + "\nnot a number\n");
  OpenSideBySide({broken});
  EXPECT_EQ(OpenNames(), (Names{"A.qpf", "B.qpf"}));
  EXPECT_EQ(m.FigFileName[0], a);
  EXPECT_EQ(m.Legend[1], "B");
}

TEST_F(DocumentsTest, ModeAndOpenDialogFolder) {
  StartOnDefault();
  EXPECT_EQ(docs.DialogStartFolder(), m.MyDocDir);  // the default figure lives in the program folder
  docs.SetScatterMode(false);
  EXPECT_FALSE(m.Scatter);
  EXPECT_FALSE(host.scatterMark);
  docs.OpenFigure(WriteFigure("a/A.qpf", "A"));
  EXPECT_EQ(docs.DialogStartFolder(), Path("a"));
}

TEST_F(DocumentsTest, OpenDispatchesByExtension) {
  StartOnDefault();
  ui.QueueFile(WriteFigure("a/A.FIG", "A"));
  docs.Open();
  EXPECT_EQ(OpenNames(), Names{"A.FIG"});
  docs.OpenChosenFile(Write("a/notes.txt", "1 2\n"));  // any other kind does nothing
  EXPECT_EQ(OpenNames(), Names{"A.FIG"});
}

// Points deleted by hand are offered for writing back when the figure is
// saved, and the saved figure reads the trimmed file.
TEST_F(DocumentsTest, SavingOffersToWriteBackATrimmedSeries) {
  StartOnDefault();
  const std::string a = WriteFigure("a/A.qpf", "A");
  docs.OpenFigure(a);
  m.NumData[1] = 2;  // the third point deleted
  m.TrimmedDataSeries[1] = 1;
  ui.QueueAnswer(Answer::Yes);  // write the trimmed series
  ui.QueueFile(Path("a/Trimmed data.txt"));
  ASSERT_TRUE(docs.Save());  // the figure file is as it was read: no question about it
  EXPECT_EQ(ui.Log()[0].text, msg[44] + "data.txt" + msg[45]);
  EXPECT_EQ(TempFolder::Read(Path("a/Trimmed data.txt")), "1      10\n2      20\n");

  docs.OpenFigure(a);  // the current figure: nothing is read again
  ui.QueueAnswer(Answer::Yes);
  docs.OpenFigure(WriteFigure("b/B.qpf", "B"));
  ui.QueueAnswer(Answer::Yes);
  docs.OpenFigure(a);
  EXPECT_EQ(m.DataSeries[1], Path("a/Trimmed data.txt"));
  EXPECT_EQ(m.NumData[1], 2);
}

}  // namespace
