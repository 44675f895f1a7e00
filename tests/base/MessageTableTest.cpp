/*
 * Checks the message table: the built-in texts read by entry number, how SetLanguage replaces them
 * from a language file, and the helpers ReadLanguageText, ReplaceBr, FillPlaceHolders and
 * LanguageFilePath. Each test writes a language file into a temporary folder through the fixture,
 * calls SetLanguage on it, and compares entries with a freshly built MessageTable, which serves as
 * the reference for built-in text. The tests expect every SetLanguage call to start again from the
 * built-in texts. A missing file or a missing key therefore restores the English text instead of
 * keeping an earlier translation.
 */
#include "model/MessageTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/IniFile.h"
#include "model/Platform.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class MessageTableTest : public testing::Test {
 protected:
  // Returns the written path as the string SetLanguage takes; the default name differs from the
  // one LanguageFilePath builds from the test executable, which the last test relies on.
  std::string WriteLanguageFile(const std::string& text, const std::string& name = "quillplot.lng") {
    return folder_.Write(name, text);
  }

  TempFolder folder_{"qp_lng_"};
  // Members initialize in declaration order, so folder_ must stay above dir_ or Root() would run
  // on an unbuilt TempFolder.
  fs::path dir_ = folder_.Root();
};

TEST_F(MessageTableTest, BuiltInTextsStandAsTheProgramShowsThem) {
  MessageTable t;
  struct Case {
    int entry;
    const char* text;
  } cases[] = {
      {1, "Welcome to Quillplot! Please have a look at the sample figures (Spline.qpf etc.)."},
      {3, "Changes you make to the figures cannot be saved in \"Slide-Show Mode\"."},
      {5, "        Size of this display = "},
      {13, "Changes you make to the figures cannot be saved in \"Slide-Show Mode\"."},
      {18, "Please save the current figure."},
      {20, "Would you like to copy the current graph to the clipboard?\r\n"
           "(If you want to create an image file, click \"No\".)"},
      {40, " does not exist in "},
      {47, "."},
      {51, "), \r\nthe spline curve cannot be computed. Please remove the repeated data and try again."},
      {52, "Please enter the display magnification you want. "},
      {53, ""},
      {56, ""},
      {57, "Please select the data series whose y-value you want to know."},
      {58, ""},
      {60, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(t[c.entry], c.text) << "entry " << c.entry;
  // Entries 1 to 52 all have text, while some later entries (53, 56, 58, 60) are built in as empty
  // strings.
  for (int k = 1; k <= 52; ++k) EXPECT_FALSE(t[k].empty()) << "entry " << k;
  // Indexes outside 1 to 60, including negative ones, read as empty rather than failing.
  EXPECT_EQ(t[0], "");
  EXPECT_EQ(t[61], "");
  EXPECT_EQ(t[-3], "");
}

TEST_F(MessageTableTest, WithoutALanguageFileEverythingStaysBuiltIn) {
  MessageTable t;
  // Both fields are spoiled by hand first, so the test shows that a missing file resets LANG to 0
  // and entry 57 to its built-in text.
  t.Msg[57] = "changed";
  t.LANG = 5;
  t.SetLanguage((dir_ / "absent.lng").string());
  EXPECT_EQ(t.LANG, 0);
  EXPECT_EQ(t[57], "Please select the data series whose y-value you want to know.");
  EXPECT_EQ(t.FontNameM, "");
  EXPECT_EQ(t.FontNameG, "");
}

TEST_F(MessageTableTest, LineBreakTagsBecomeLineBreaksInMessagesOnly) {
  // The same tagged text goes into a caption key and into Msg18; Msg53 and Msg54 supply the two
  // font names instead of message text.
  std::string path = WriteLanguageFile(
      "[Main]\nLANG=1\nmmFile.Caption=Line one<BR>Line two\nMsg18=Line one<BR>Line two\n"
      "Msg53=MS Mincho\nMsg54=Symbol\n");
  MessageTable t;
  t.SetLanguage(path);
  EXPECT_EQ(t[18], "Line one\r\nLine two");
  EXPECT_EQ(t.FontNameM, "MS Mincho");
  EXPECT_EQ(t.FontNameG, "Symbol");

  IniFile lng;
  ASSERT_TRUE(lng.Load(path));
  // The last argument alone decides whether <BR> becomes CR LF; here it does so for a Msg key, not
  // for the caption key.
  EXPECT_EQ(ReadLanguageText(lng, "Main", "mmFile.Caption", "", false), "Line one<BR>Line two");
  EXPECT_EQ(ReadLanguageText(lng, "Main", "Msg18", "", true), "Line one\r\nLine two");
}

TEST_F(MessageTableTest, MessagesMissingFromTheFileKeepTheirBuiltInTexts) {
  // CR LF line endings are accepted, and LANG is taken as written even though the file has no Msg
  // keys.
  std::string path = WriteLanguageFile("[Main]\r\nLANG=128\r\n");
  MessageTable t;
  t.SetLanguage(path);
  EXPECT_EQ(t.LANG, 128);
  MessageTable builtIn;
  for (int k = 1; k <= 60; ++k) EXPECT_EQ(t[k], builtIn[k]) << "entry " << k;
  EXPECT_EQ(t.FontNameM, "");
}

TEST_F(MessageTableTest, AFileWithoutLangGivesLanguageOne) {
  // With no LANG key an existing file gives LANG 1, and keys under any section but Main are
  // ignored, so entry 3 stays built in.
  std::string path = WriteLanguageFile("[Main]\nMsg2=Datei existiert. \xDC" "berschreiben?\n[Other]\nMsg3=not mine\n");
  MessageTable t;
  t.SetLanguage(path);
  EXPECT_EQ(t.LANG, 1);
  EXPECT_EQ(t[2], "Datei existiert. \xC3\x9C" "berschreiben?");  // Latin-1 read into UTF-8
  EXPECT_EQ(t[3], MessageTable()[3]);
}

TEST_F(MessageTableTest, ReadingAgainStartsFromTheBuiltInTexts) {
  MessageTable t;
  t.SetLanguage(WriteLanguageFile("[Main]\nMsg55=extra\nMsg1=Hallo\n", "a.lng"));
  EXPECT_EQ(t[55], "extra");
  // The second file lacks Msg55 and Msg1, so entry 55 returns to its empty built-in text and entry
  // 1 to the English one.
  t.SetLanguage(WriteLanguageFile("[Main]\nLANG=1\n", "b.lng"));
  EXPECT_EQ(t[55], "");
  EXPECT_EQ(t[1], MessageTable()[1]);
}

// The question Save asks when another program changed the figure file:
// built in, replaced by the language file, and back to English without one.
TEST_F(MessageTableTest, FileChangedQuestionIsBuiltInAndTranslatable) {
  const std::string english =
      "The file \"%1\" was changed by another program since it was opened or last saved. Overwrite it?";
  MessageTable t;
  EXPECT_EQ(t.FileChanged, english);
  // FillPlaceHolders puts the first list item in place of %1.
  EXPECT_EQ(FillPlaceHolders(t.FileChanged, {"/a/b.qpf"}),
            "The file \"/a/b.qpf\" was changed by another program since it was opened or last saved. Overwrite it?");
  // The key is MsgFileChanged, and the lower-case <br> tag is converted as well.
  t.SetLanguage(WriteLanguageFile("[Main]\nMsgFileChanged=\xE2\x80\x9E%1\xE2\x80\x9C ge\xC3\xA4ndert.<br>\xC3\x9C" "berschreiben?\n"));
  EXPECT_EQ(t.FileChanged, "\xE2\x80\x9E%1\xE2\x80\x9C ge\xC3\xA4ndert.\r\n\xC3\x9C" "berschreiben?");
  t.SetLanguage(WriteLanguageFile("[Main]\nLANG=1\n", "b.lng"));
  EXPECT_EQ(t.FileChanged, english);
  t.SetLanguage((dir_ / "absent.lng").string());
  EXPECT_EQ(t.FileChanged, english);
}

TEST_F(MessageTableTest, DialogTextsFallBackToTheirDefault) {
  IniFile lng;
  // LoadFromText parses text directly, so no file is needed.
  lng.LoadFromText("[CurveDialog]\nCaption=Kurve\nMsg21=Hilfe<br>zeigen?\nEmpty=\n");
  EXPECT_EQ(ReadLanguageText(lng, "CurveDialog", "Caption", "Curve", false), "Kurve");
  // Section and key names are matched without regard to letter case.
  EXPECT_EQ(ReadLanguageText(lng, "curvedialog", "MSG21", "", true), "Hilfe\r\nzeigen?");
  // A key that is present but empty returns "", so only an absent key yields the default.
  EXPECT_EQ(ReadLanguageText(lng, "CurveDialog", "Empty", "def", false), "");
  EXPECT_EQ(ReadLanguageText(lng, "CurveDialog", "Missing", "def", true), "def");
}

TEST(ReplaceBrTest, EveryLetterCaseOfTheTagBreaksTheLine) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a<br>b", "a\r\nb"},  {"a<BR>b<Br>c<bR>d", "a\r\nb\r\nc\r\nd"},
      {"<br>", "\r\n"},      {"<br><br>", "\r\n\r\n"},
      {"a<br", "a<br"},      {"a<br />b", "a<br />b"},
      {"<<br>>", "<\r\n>"},  {"", ""},
  };
  // Only the complete four-character tag in any letter case is replaced: "<br" and "<br />" stay
  // as written, and in "<<br>>" the outer brackets remain.
  for (const auto& c : cases) EXPECT_EQ(ReplaceBr(c.in), c.out) << c.in;
}

TEST_F(MessageTableTest, TheFileIsLookedUpUnderTheProgramsOwnName) {
  std::string appPath = dir_.string() + "/";
  // The file name is the executable's base name plus ".lng" inside the given folder.
  std::string expected = appPath + ExecutableBaseName() + ".lng";
  EXPECT_EQ(LanguageFilePath(appPath), expected);
  EXPECT_EQ(ExecutableBaseName(), "test_base");

  // A file under another program's name is not found, so LANG stays 0.
  WriteLanguageFile("[Main]\nMsg1=for another program name\n", "quillplot.lng");
  MessageTable t;
  t.SetLanguage(LanguageFilePath(appPath));
  EXPECT_EQ(t.LANG, 0);

  WriteLanguageFile("[Main]\nMsg1=mine\n", ExecutableBaseName() + ".lng");
  t.SetLanguage(LanguageFilePath(appPath));
  EXPECT_EQ(t[1], "mine");
}

}  // namespace
