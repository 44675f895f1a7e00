// Slide-show programs: the file, relative slide paths, the list edits and
// stepping through a show with real figure files.
#include <gtest/gtest.h>

#include "model/SlideShow.h"
#include "tests/documents/DocumentsFixture.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/FifoWriter.h"

namespace {

// One parse case: the text to read, the slide lines expected back and whether ParseSlideShowText
// should report that lines were dropped.
struct ParseCase {
  const char* name;
  std::string text;
  std::vector<std::string> slides;
  // Expected value of the flag ParseSlideShowText sets when the text lists more lines than
  // kMaxSlides.
  bool cut;
};

TEST(SlideShowFile, LinesAfterHeaderAndBlankAreTheSlides) {
  // Builds a program of 22 slide lines, but first20 keeps only those numbered up to kMaxSlides, so
  // the last case checks that the surplus lines are dropped and the flag is raised.
  std::string many = std::string(kSlideShowHeader) + "\n\n";
  std::vector<std::string> first20;
  for (int k = 1; k <= 22; ++k) {
    many += "f" + std::to_string(k) + ".qpf\n";
    if (k <= kMaxSlides) first20.push_back("f" + std::to_string(k) + ".qpf");
  }
  const std::vector<ParseCase> cases = {
      {"header and blank only", "Slide-show file for Quillplot ver.1.1\n\n", {}, false},
      {"header without line end", "Slide-show file for Quillplot ver.1.1", {}, false},
      {"empty file", "", {}, false},
      {"header and blank are not examined", "anything\nnot blank\na.qpf\n", {"a.qpf"}, false},
      {"CR LF line ends", "h\r\n\r\nfigs\\a.qpf\r\n/abs/b.qpf\r\n", {"figs\\a.qpf", "/abs/b.qpf"}, false},
      {"no last line end", "h\n\na.qpf\nb.qpf", {"a.qpf", "b.qpf"}, false},
      {"more than twenty are cut", many, first20, true},
  };
  for (const ParseCase& c : cases) {
    // The flag starts at the opposite of the expected value, so the check below passes only if
    // ParseSlideShowText writes it, whether the answer is true or false.
    bool cut = !c.cut;
    EXPECT_EQ(ParseSlideShowText(c.text, &cut), c.slides) << c.name;
    EXPECT_EQ(cut, c.cut) << c.name;
  }
}

// SlideShowText writes the header, an empty line, then one line per slide, each ending in a
// newline; parsing that text gives back the same list, with blanks inside a path kept.
TEST(SlideShowFile, TextReadsBackAsWritten) {
  const std::vector<std::string> slides = {"figs/a.qpf", "../b.qpf", "/abs/c d.qpf"};
  const std::string text = SlideShowText(slides);
  EXPECT_EQ(text, "Slide-show file for Quillplot ver.1.1\n\nfigs/a.qpf\n../b.qpf\n/abs/c d.qpf\n");
  EXPECT_EQ(ParseSlideShowText(text), slides);
}

// The last extension is replaced or ".fgs" is appended; a dot in a folder name, as in "/my.talks",
// is not taken for an extension.
TEST(SlideShowFile, SavedNameAlwaysEndsInFgs) {
  EXPECT_EQ(SlideShowFileName("/talks/talk"), "/talks/talk.fgs");
  EXPECT_EQ(SlideShowFileName("/talks/talk.txt"), "/talks/talk.fgs");
  EXPECT_EQ(SlideShowFileName("/talks/talk.fgs"), "/talks/talk.fgs");
  EXPECT_EQ(SlideShowFileName("/my.talks/talk"), "/my.talks/talk.fgs");
}

// SlideLineFor stores a figure relative to the folder of the .fgs file, climbing with ".." for a
// sibling folder, and SlideFigurePath turns each line back into the full path.
TEST(SlideShowFile, SlidesAreStoredRelativeToTheProgram) {
  const std::string show = "/home/u/talks/talk.fgs";
  const char* rows[][2] = {
      {"/home/u/talks/figs/name.qpf", "figs/name.qpf"},
      {"/home/u/talks/a.qpf", "a.qpf"},
      {"/home/u/other/b.qpf", "../other/b.qpf"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(SlideLineFor(show, row[0]), row[1]);
    EXPECT_EQ(SlideFigurePath(show, row[1]), row[0]);
  }
  // Lines written elsewhere with backslashes or as absolute paths read too.
  EXPECT_EQ(SlideFigurePath(show, "figs\\name.qpf"), "/home/u/talks/figs/name.qpf");
  // An absolute line is returned as it stands.
  EXPECT_EQ(SlideFigurePath(show, "/abs/c.qpf"), "/abs/c.qpf");
}

// Each edit changes the list in place and returns the row to select. Row -1 means nothing is
// selected and leaves both unchanged. A move at the top or bottom keeps the list and the row.
// Removing row 2 of three selects row 1, the new last; removing row 1 keeps row 1, which now holds
// "c".
TEST(SlideList, UpDownAndRemoveMoveTheSelectionWithTheLine) {
  struct Case {
    const char* name;
    // One of MoveSlideUp, MoveSlideDown or RemoveSlide: takes the list and the selected row,
    // returns the new selection.
    int (*edit)(std::vector<std::string>&, int);
    int row;
    std::vector<std::string> after;
    int selected;
  };
  const std::vector<Case> cases = {
      {"up", MoveSlideUp, 1, {"b", "a", "c"}, 0},
      {"up at the top", MoveSlideUp, 0, {"a", "b", "c"}, 0},
      {"down", MoveSlideDown, 1, {"a", "c", "b"}, 2},
      {"down at the bottom", MoveSlideDown, 2, {"a", "b", "c"}, 2},
      {"nothing selected", MoveSlideDown, -1, {"a", "b", "c"}, -1},
      {"remove", RemoveSlide, 1, {"a", "c"}, 1},
      {"remove the last", RemoveSlide, 2, {"a", "b"}, 1},
      {"remove nothing selected", RemoveSlide, -1, {"a", "b", "c"}, -1},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, so one edit never carries into the next.
    std::vector<std::string> slides = {"a", "b", "c"};
    EXPECT_EQ(c.edit(slides, c.row), c.selected) << c.name;
    EXPECT_EQ(slides, c.after) << c.name;
  }
}

// Records each ShowPresentation call in order, so tests can check that presenting is switched on
// and off once each, as {true, false}.
class PresentationLog : public SlideShowHost {
 public:
  void ShowPresentation(bool on) override { changes.push_back(on); }
  std::vector<bool> changes;
};

class SlideShowTest : public DocumentsTest {
 protected:
  // The show is attached to docs before the default figure opens, so docs can consult it from the
  // start.
  void SetUp() override {
    DocumentsTest::SetUp();
    docs.SetSlideShow(&slides);
    StartOnDefault();
  }
  // A program in "talks" of `count` figures titled "Slide 1", "Slide 2", ...
  // in its subfolder "figs".
  std::string WriteProgram(int count) {
    std::vector<std::string> lines;
    for (int k = 1; k <= count; ++k) {
      // The figure lives under "talks/figs", but the line stored is relative to "talks", the
      // folder of the program file, as SlideLineFor writes it.
      const std::string name = "talks/figs/s" + std::to_string(k) + ".qpf";
      WriteFigure(name, "Slide " + std::to_string(k));
      lines.push_back("figs/s" + std::to_string(k) + ".qpf");
    }
    return Write("talks/talk.fgs", SlideShowText(lines));
  }
  // The title of the figure on view; WriteFigure's title reads back into Legend[1].
  std::string Shown() const { return m.Legend[1]; }

  PresentationLog look;
  // Declared after look, so look is built first: members initialise in declaration order and the
  // show takes it by reference.
  SlideShow slides{m, docs, ui, msg, look};
};

// Opening loads the list and the first figure but stays in editing. SlideName counts from 1, so
// SlideName[2] is the second line. The freshly read program counts as unmodified, and
// ShowPresentation is never called.
TEST_F(SlideShowTest, OpeningAProgramShowsItsFirstSlideWithoutPresenting) {
  ASSERT_TRUE(slides.OpenFile(WriteProgram(3)));
  EXPECT_EQ(m.NumSlide, 3);
  EXPECT_EQ(m.SlideName[2], "figs/s2.qpf");
  EXPECT_EQ(Shown(), "Slide 1");
  EXPECT_TRUE(m.SlideEditing);
  EXPECT_EQ(m.Modified[m.NumFigure], 0);
  EXPECT_FALSE(slides.Presenting());
  EXPECT_TRUE(look.changes.empty());
}

// Enter starts on slide 1 and each Advance(1) loads the next figure. Stepping past slide 3 leaves
// the show and resets SlideNumber to 1, while the last slide stays on view.
TEST_F(SlideShowTest, SteppingForwardShowsEachSlideThenLeavesAfterTheLast) {
  ASSERT_TRUE(slides.OpenFile(WriteProgram(3)));
  slides.Enter();
  EXPECT_TRUE(slides.Presenting());
  EXPECT_TRUE(docs.SlideShowMode());
  EXPECT_EQ(m.SlideNumber, 1);
  EXPECT_EQ(Shown(), "Slide 1");
  slides.Advance(1);
  EXPECT_EQ(Shown(), "Slide 2");
  slides.Advance(1);
  EXPECT_EQ(Shown(), "Slide 3");
  // Slides replace each other: one figure is open, nothing is asked.
  EXPECT_EQ(m.NumFigure, 0);
  EXPECT_EQ(ui.Count("ask"), 0);
  slides.Advance(1);
  EXPECT_FALSE(slides.Presenting());
  EXPECT_FALSE(docs.SlideShowMode());
  EXPECT_EQ(m.SlideNumber, 1);
  EXPECT_EQ(Shown(), "Slide 3");
  EXPECT_EQ(look.changes, (std::vector<bool>{true, false}));
}

// Advance(-1) steps back while a slide is before the current one; from slide 1 it leaves the show.
TEST_F(SlideShowTest, MovingBackFromTheFirstSlideLeaves) {
  ASSERT_TRUE(slides.OpenFile(WriteProgram(2)));
  slides.Enter();
  slides.Advance(1);
  slides.Advance(-1);
  EXPECT_EQ(Shown(), "Slide 1");
  EXPECT_TRUE(slides.Presenting());
  slides.Advance(-1);
  EXPECT_FALSE(slides.Presenting());
  EXPECT_EQ(m.SlideNumber, 1);
}

// With no slides, Enter still switches presenting on, then off at once, leaving SlideNumber at 1.
TEST_F(SlideShowTest, AProgramWithoutSlidesLeavesAtOnce) {
  ASSERT_TRUE(slides.OpenFile(Write("talks/empty.fgs", "Slide-show file for Quillplot ver.1.1\n\n")));
  EXPECT_EQ(m.NumSlide, 0);
  slides.Enter();
  EXPECT_FALSE(slides.Presenting());
  EXPECT_EQ(m.SlideNumber, 1);
  EXPECT_EQ(look.changes, (std::vector<bool>{true, false}));
}

// The missing slide is named by its full path in quotes; the show keeps presenting with slide 1
// still on view.
TEST_F(SlideShowTest, AMissingSlideIsNamedAndTheShownFigureStays) {
  ASSERT_TRUE(slides.OpenFile(WriteProgram(2)));
  std::filesystem::remove(Path("talks/figs/s2.qpf"));
  slides.Enter();
  slides.Advance(1);
  ASSERT_GE(ui.Count("tell"), 1);
  EXPECT_EQ(ui.Log().back().text, "\"" + Path("talks/figs/s2.qpf") + "\" does not exist");
  EXPECT_EQ(Shown(), "Slide 1");
  EXPECT_TRUE(slides.Presenting());
}

// A failed open leaves SlideShowName on the program opened before.
TEST_F(SlideShowTest, AnUnreadableProgramIsReportedAndKeepsTheOldOne) {
  ASSERT_TRUE(slides.OpenFile(WriteProgram(2)));
  EXPECT_FALSE(slides.OpenFile(Path("talks/none.fgs")));
  EXPECT_EQ(m.SlideShowName, Path("talks/talk.fgs"));
  EXPECT_NE(ui.Log().back().text.find("cannot be read"), std::string::npos);
}

TEST_F(SlideShowTest, AFifoOrADeviceAsProgramIsRefusedAtOnceAndKeepsTheOldOne) {
  ASSERT_TRUE(slides.OpenFile(WriteProgram(2)));
  // A writer at the FIFO's other end would hand a program of one slide to a
  // reader that waited for it; /dev/zero would never end.
  FifoWriter fifo(Path("talks/fifo.fgs"), SlideShowText({"figs/s2.qpf"}));
  ASSERT_TRUE(fifo.Made());
  std::filesystem::create_symlink("/dev/zero", Path("talks/zero.fgs"));
  // Bounds this process's address space at 1 << 30 bytes (1 GiB) while the guard lives, which
  // covers both opens below.
  AddressSpaceLimit guard(std::uint64_t{1} << 30);
  for (const char* name : {"talks/fifo.fgs", "talks/zero.fgs"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(slides.OpenFile(Path(name)));
    EXPECT_EQ(m.SlideShowName, Path("talks/talk.fgs"));
    EXPECT_EQ(m.NumSlide, 2);
    EXPECT_EQ(Shown(), "Slide 1");
    ASSERT_GE(ui.Count("tell"), 1);
    const std::string told = ui.Log().back().text;
    // rfind with position 0 tests for a prefix; the words after "but a " name the kind of file and
    // are left unchecked.
    EXPECT_EQ(told.rfind("The slide-show file \"" + Path(name) + "\" cannot be read: not a regular file but a ", 0),
              0u)
        << told;
  }
}

// kMaxSlides + 2 figures are listed; only the first kMaxSlides are kept, SlideName[kMaxSlides]
// being the last, and one message reports the cut.
TEST_F(SlideShowTest, AProgramOfMoreThanTwentyFiguresShowsTheFirstTwentyAndSaysSo) {
  const std::string program = WriteProgram(kMaxSlides + 2);
  ASSERT_TRUE(slides.OpenFile(program));
  EXPECT_EQ(m.NumSlide, kMaxSlides);
  EXPECT_EQ(m.SlideName[kMaxSlides], "figs/s" + std::to_string(kMaxSlides) + ".qpf");
  ASSERT_EQ(ui.Count("tell"), 1);
  EXPECT_EQ(ui.Log().back().text, "The slide-show file \"" + program + "\" lists more than 20 figures; only the first 20 are shown.");
  EXPECT_EQ(Shown(), "Slide 1");
}

// Each row is {stored slide, slide shown}: Resume(n) goes on to n + 1 when it exists (3 gives 4);
// 5 and 9, at or past the last of five, show 5; 0 gives 1. SlideShowName is set before each row,
// since Resume reads the program named there.
TEST_F(SlideShowTest, ResumingGoesOnAfterTheStoredSlideOrShowsTheLast) {
  const std::string show = WriteProgram(5);
  const int rows[][2] = {{3, 4}, {5, 5}, {0, 1}, {9, 5}};
  for (const auto& row : rows) {
    m.SlideShowName = show;
    slides.Resume(row[0]);
    EXPECT_TRUE(slides.Presenting()) << row[0];
    EXPECT_EQ(m.SlideNumber, row[1]) << row[0];
    EXPECT_EQ(Shown(), "Slide " + std::to_string(row[1])) << row[0];
  }
}

// SetSlides marks the program modified; Save asks for a name, appends ".fgs", writes only the list
// and clears the mark.
TEST_F(SlideShowTest, SaveWhileEditingWritesTheProgramUnderItsFgsName) {
  ASSERT_TRUE(slides.OpenFile(WriteProgram(2)));
  slides.SetSlides({"figs/s2.qpf", "figs/s1.qpf"});
  EXPECT_EQ(m.Modified[m.NumFigure], 1);
  ui.QueueFile(Path("talks/talk2"));
  ASSERT_TRUE(docs.Save());
  EXPECT_EQ(m.SlideShowName, Path("talks/talk2.fgs"));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Path("talks/talk2.fgs"), text));
  EXPECT_EQ(text, SlideShowText({"figs/s2.qpf", "figs/s1.qpf"}));
  EXPECT_EQ(m.Modified[m.NumFigure], 0);
  // The figure shown was not written.
  EXPECT_FALSE(FileExists(Path("talks/talk2.qpf")));
}

// msg[12] is shown first; after OK the chosen name gets ".fgs" and a file holding only the header
// and an empty line is written.
TEST_F(SlideShowTest, ANewProgramAsksToNameItsFileFirst) {
  ui.QueueAnswer(Answer::OK);
  ui.QueueFile(Path("new"));
  ASSERT_TRUE(slides.StartNewProgram());
  EXPECT_TRUE(m.SlideEditing);
  EXPECT_EQ(ui.Log()[0].text, msg[12]);
  EXPECT_EQ(m.SlideShowName, Path("new.fgs"));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Path("new.fgs"), text));
  EXPECT_EQ(text, std::string(kSlideShowHeader) + "\n\n");
}

// Cancel at the first question asks for no file name and leaves editing off.
TEST_F(SlideShowTest, CancelInTheNamingQuestionStartsNoProgram) {
  ui.QueueAnswer(Answer::Cancel);
  EXPECT_FALSE(slides.StartNewProgram());
  EXPECT_FALSE(m.SlideEditing);
  EXPECT_EQ(ui.Count("save"), 0);
}

// OpenProgram first shows msg[13], then asks for the file and returns the window title with the
// program's name without its extension; Cancel returns an empty title.
TEST_F(SlideShowTest, OpenProgramWarnsThenNamesTheWindow) {
  const std::string show = WriteProgram(1);
  ui.QueueAnswer(Answer::OK);
  ui.QueueFile(show);
  EXPECT_EQ(slides.OpenProgram(), "Quillplot [Slide-Show Mode] - talk");
  EXPECT_EQ(ui.Log()[0].text, msg[13]);
  EXPECT_EQ(Shown(), "Slide 1");
  ui.QueueAnswer(Answer::Cancel);
  EXPECT_EQ(slides.OpenProgram(), "");
}

}  // namespace
