/*
 * These tests check IniFile, which loads settings or language text and answers lookups by section
 * and key without regard to letter case. Values come back raw as strings or converted to numbers
 * and booleans, and ToText and Save write everything back in the order it was first given. Each
 * test gets a fresh temporary folder from the fixture. Files are written there with WriteBytes and
 * read back byte for byte. The last test also drives MessageTable and ReadLanguageText over a
 * large language file and checks that every part scales linearly.
 */
#include "model/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "model/MessageTable.h"

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class IniFileTest : public testing::Test {
 protected:
  // Returns the full path of the file written, which tests then pass to Load or Save.
  std::string WriteBytes(const std::string& name, const std::string& bytes) { return folder_.Write(name, bytes); }
  static std::string ReadBytes(const fs::path& p) { return TempFolder::Read(p); }

  TempFolder folder_{"qp_ini_"};
  // dir_ is declared after folder_, so folder_ already exists when its Root() is taken.
  fs::path dir_ = folder_.Root();
};

TEST_F(IniFileTest, SectionAndKeyNamesIgnoreLetterCase) {
  IniFile ini;
  ini.LoadFromText("[Options]\nLastFile=a.qpf\n[main]\nmmFile.Caption=&File\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Options", "LastFile", "a.qpf"},   {"OPTIONS", "lastfile", "a.qpf"},
      {"Main", "MMFILE.CAPTION", "&File"}, {"Main", "mmFile.Caption", "&File"},
      {"Main", "LastFile", "(default)"},   {"Other", "LastFile", "(default)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "(default)"), c.expected) << c.section << "/" << c.key;
  }
  EXPECT_TRUE(ini.HasKey("options", "LASTFILE"));
  // The key exists only in [Options], so [Main] does not find it.
  EXPECT_FALSE(ini.HasKey("Main", "LastFile"));
}

TEST_F(IniFileTest, ValuesAreTakenRaw) {
  IniFile ini;
  ini.LoadFromText(
      "[S]\n"
      "Filter=Figure (*.qpf)|*.qpf|All, every \"file\"|*.*\n"
      "Path=C:\\data\\run 1\\a.txt\n"
      "Lead=        Size of this display = \n"
      "Semicolon=a;b\n"
      "Equals=x=y=z\n");
  EXPECT_EQ(ini.ReadString("S", "Filter", ""), "Figure (*.qpf)|*.qpf|All, every \"file\"|*.*");
  EXPECT_EQ(ini.ReadString("S", "Path", ""), "C:\\data\\run 1\\a.txt");
  // The key is trimmed, but the value keeps its leading blanks and trailing " = " as written.
  EXPECT_EQ(ini.ReadString("S", "Lead", ""), "        Size of this display = ");
  // A ";" inside a value is not a comment.
  EXPECT_EQ(ini.ReadString("S", "Semicolon", ""), "a;b");
  EXPECT_EQ(ini.ReadString("S", "Equals", ""), "x=y=z");
}

TEST_F(IniFileTest, ReadsWindowsLineEndsCommentsAndByteOrderMark) {
  IniFile ini;
  // The byte order mark is skipped, and ";" lines and lines without "=" give no key. The key "
  // Msg1 " is found as "Msg1".
  ini.LoadFromText("\xEF\xBB\xBF[Main]\r\n; a comment\r\nLANG=128\r\n\r\n  Msg1 =Hello\r\nno equals sign\r\n");
  EXPECT_EQ(ini.ReadInteger("Main", "LANG", 0), 128);
  EXPECT_EQ(ini.ReadString("Main", "Msg1", ""), "Hello");
  EXPECT_FALSE(ini.HasKey("Main", "; a comment"));
  EXPECT_FALSE(ini.HasKey("Main", "no equals sign"));
}

TEST_F(IniFileTest, ALineEndConvertedTwiceEndsTheLineAndReadsBackTheSame) {
  IniFile ini;
  // "\r\r\n" and "\r\r\r\n" each end a line like "\r\n". A lone "\r" in mid-line stays in the
  // value.
  ini.LoadFromText("[Main]\r\r\nMsg1=Hello\r\r\r\nMsg2=a\rb\r\n");
  EXPECT_EQ(ini.ReadString("Main", "Msg1", ""), "Hello");
  EXPECT_EQ(ini.ReadString("Main", "Msg2", ""), "a\rb");
  IniFile again;
  again.LoadFromText(ini.ToText());
  // The "\r" kept inside Msg2 must not change the text when it is written and read again.
  EXPECT_EQ(again.ToText(), ini.ToText());
}

TEST_F(IniFileTest, InvalidUtf8BytesAreReadAsLatin1) {
  // "Größe" in Latin-1, and the same word already in UTF-8.
  IniFile latin1, utf8;
  latin1.LoadFromText("[S]\nA=Gr\xF6\xDF" "e\n");
  utf8.LoadFromText("[S]\nA=Gr\xC3\xB6\xC3\x9F" "e\n");
  // Bytes that are not valid UTF-8 are taken as Latin-1 and turned into UTF-8, so both files give
  // the same string.
  EXPECT_EQ(latin1.ReadString("S", "A", ""), "Gr\xC3\xB6\xC3\x9F" "e");
  EXPECT_EQ(utf8.ReadString("S", "A", ""), "Gr\xC3\xB6\xC3\x9F" "e");
}

TEST_F(IniFileTest, TheFirstOfTwoEqualKeysCountsAndSectionsMerge) {
  IniFile ini;
  // "K" equals "k" once letter case is ignored, so its line is dropped. "[s]" adds to "[S]" rather
  // than starting a new section.
  ini.LoadFromText("[S]\nk=1\nK=2\n[T]\nx=0\n[s]\nother=3\n");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
  EXPECT_EQ(ini.ReadString("S", "other", ""), "3");
}

TEST_F(IniFileTest, KeysAreWrittenInTheOrderGiven) {
  IniFile ini;
  ini.WriteString("Options", "Zeta", "1");
  ini.WriteString("Options", "Alpha", "2");
  ini.WriteString("Expressions", "Item1", "a*x");
  ini.WriteString("options", "ZETA", "3");  // replaces in place, keeps the first spelling
  // Sections and keys keep the order of their first write, with a blank line between sections.
  EXPECT_EQ(ini.ToText(), "[Options]\nZeta=3\nAlpha=2\n\n[Expressions]\nItem1=a*x\n");
}

TEST_F(IniFileTest, SaveAndLoadRoundTrip) {
  IniFile ini;
  ini.WriteString("Options", "RecentFile1", "/home/u/a, b \"c\"\\d.qpf");
  ini.WriteString("Options", "Empty", "");
  ini.WriteInteger("Options", "BGcolor", 0x800000);
  ini.WriteInteger("Options", "Negative", -42);
  // The values are compared exactly, so a float must be written with enough digits to read back
  // the very same double.
  ini.WriteFloat("Options", "ScreenHeight", 213.37);
  ini.WriteFloat("Options", "Tiny", 1.0e-300);
  ini.WriteBool("Options", "Scatter", true);
  ini.WriteBool("Options", "Jconvert", false);

  fs::path path = dir_ / "new" / "folder" / "Quillplot.ini";
  // Save creates the missing "new/folder" path first.
  ASSERT_TRUE(ini.Save(path.string()));  // creates the folder
  EXPECT_FALSE(fs::exists(path.string() + ".tmp"));

  IniFile back;
  ASSERT_TRUE(back.Load(path.string()));
  EXPECT_EQ(back.ToText(), ini.ToText());
  EXPECT_EQ(back.ReadString("Options", "RecentFile1", ""), "/home/u/a, b \"c\"\\d.qpf");
  EXPECT_TRUE(back.HasKey("Options", "Empty"));
  EXPECT_EQ(back.ReadInteger("Options", "BGcolor", 0), 0x800000);
  EXPECT_EQ(back.ReadInteger("Options", "Negative", 0), -42);
  EXPECT_EQ(back.ReadFloat("Options", "ScreenHeight", 0), 213.37);
  EXPECT_EQ(back.ReadFloat("Options", "Tiny", 0), 1.0e-300);
  EXPECT_TRUE(back.ReadBool("Options", "Scatter", false));
  EXPECT_FALSE(back.ReadBool("Options", "Jconvert", true));
  EXPECT_EQ(ReadBytes(path).find('\r'), std::string::npos);  // "\n" line ends
}

TEST_F(IniFileTest, SaveReplacesAnExistingFileWhole) {
  std::string path = WriteBytes("s.ini", "[Old]\nkey=a very long old value that must disappear\n");
  IniFile ini;
  ini.WriteString("New", "k", "v");
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(ReadBytes(path), "[New]\nk=v\n");
}

// "plainfile" is a file, so no folder "plainfile/sub" can be made and Save reports failure.
TEST_F(IniFileTest, SaveFailsWhereNoFolderCanBeMade) {
  std::string blocker = WriteBytes("plainfile", "x");
  IniFile ini;
  ini.WriteString("S", "k", "v");
  EXPECT_FALSE(ini.Save(blocker + "/sub/Quillplot.ini"));
}

TEST_F(IniFileTest, ALineBreakInAValueCannotStartASection) {
  IniFile ini;
  ini.WriteString("Options", "LastFile", "a.qpf\n[Evil]\r\nkey=1");
  IniFile back;
  back.LoadFromText(ini.ToText());
  EXPECT_FALSE(back.HasKey("Evil", "key"));
  // Each "\n" and "\r" in a written value becomes a blank, so "\r\n" gives two blanks and no line
  // can start with "[".
  EXPECT_EQ(back.ReadString("Options", "LastFile", ""), "a.qpf [Evil]  key=1");
}

TEST_F(IniFileTest, AMissingFileIsAnEmptyIni) {
  IniFile ini;
  ini.WriteString("S", "k", "stale");
  // A missing file loads as success and drops what was held before.
  EXPECT_TRUE(ini.Load((dir_ / "absent.ini").string()));
  EXPECT_EQ(ini.ToText(), "");
  EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("S", "k", 7), 7);
}

TEST_F(IniFileTest, NumbersThatDoNotConvertGiveTheDefault) {
  IniFile ini;
  ini.LoadFromText(
      "[S]\nhex=$FF\nhex2=0x800000\nwhite=$FFFFFFFF\nspaced= 12 \nbad=12a\nbig=99999999999\n"
      "comma=213,37\npoint=213.37\nexp=1e5\nword=abc\nyes=true\nzero=0\nnum=5\n");
  struct IntCase {
    const char* key;
    int expected;
  } ints[] = {{"hex", 255}, {"hex2", 0x800000}, {"white", -1}, {"spaced", 12}, {"bad", -7}, {"big", -7}, {"word", -7}};
  for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("S", c.key, -7), c.expected) << c.key;

  struct FloatCase {
    const char* key;
    double expected;
  } floats[] = {{"comma", 213.37}, {"point", 213.37}, {"exp", 1e5}, {"word", -1.5}, {"bad", -1.5}};
  for (const auto& c : floats) EXPECT_EQ(ini.ReadFloat("S", c.key, -1.5), c.expected) << c.key;

  EXPECT_TRUE(ini.ReadBool("S", "yes", false));
  EXPECT_FALSE(ini.ReadBool("S", "zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "num", false));
  EXPECT_TRUE(ini.ReadBool("S", "word", true));
}

// ---- Large files ----

// Files of hundreds of thousands of keys or sections load, answer and write
// in time proportional to their size. Looking each name up by walking the
// ones before it would take minutes here; the test's time limit (ctest's
// TIMEOUT of test_base) catches that.
TEST_F(IniFileTest, HundredsOfThousandsOfKeysAndSectionsLoadInLinearTime) {
  // 200000 entries make a lookup that walks the entries before it quadratic, far past the test
  // timeout.
  constexpr int kCount = 200000;
  const auto numbered = [](const char* format, int k) { return std::string(format) + std::to_string(k); };
  struct Case {
    const char* name;
    std::string text;
    std::function<void(const std::string& path)> check;
  };
  std::string settings = "[Options]\n", language = "[Main]\nLANG=128\nMsg1=Erste<br>Zeile\n",
              sections;
  for (int k = 0; k < kCount; ++k) {
    settings += numbered("RecentFile", k) + "=" + numbered("/home/u/figure", k) + ".qpf\n";
    language += numbered("TDialog.mmItem", k) + ".Caption=" + numbered("Text ", k) + "\n";
    sections += numbered("[Section", k) + "]\nKey=" + numbered("v", k) + "\n";
  }
  // This later spelling differs only in letter case, so it is a duplicate and is ignored.
  settings += "RECENTFILE7=not the first\n";  // the first of two equal keys counts
  const Case cases[] = {
      {"settings file of 200000 keys", settings,
       [&](const std::string& path) {
         IniFile ini;
         ASSERT_TRUE(ini.Load(path));
         for (int k = 0; k < kCount; ++k) {
           ASSERT_EQ(ini.ReadString("OPTIONS", numbered("recentfile", k), ""), numbered("/home/u/figure", k) + ".qpf");
         }
         EXPECT_FALSE(ini.HasKey("Options", numbered("RecentFile", kCount)));
         // Written back whole, in the order read, the repeated key left out.
         EXPECT_EQ(ini.ToText(), settings.substr(0, settings.rfind("RECENTFILE7")));
         // Rewriting every key under a new spelling must also stay linear. The check below shows
         // the first spelling "RecentFile0" is kept.
         for (int k = 0; k < kCount; ++k) ini.WriteString("Options", numbered("recentFILE", k), "x");
         ini.WriteString("Options", "Last", "y");
         EXPECT_EQ(ini.ReadString("Options", numbered("RecentFile", kCount - 1), ""), "x");
         EXPECT_EQ(ini.ToText().rfind("[Options]\nRecentFile0=x\nRecentFile1=x\n", 0), 0u);
       }},
      {"language file of 200000 keys", language,
       [&](const std::string& path) {
         MessageTable table;
         table.SetLanguage(path);
         EXPECT_EQ(table.LANG, 128);
         // "<br>" in a language value becomes "\r\n".
         EXPECT_EQ(table[1], "Erste\r\nZeile");
         IniFile lng;
         ASSERT_TRUE(lng.Load(path));
         for (int k = 0; k < kCount; ++k) {
           ASSERT_EQ(ReadLanguageText(lng, "Main", numbered("tdialog.MMITEM", k) + ".caption", "", false),
                     numbered("Text ", k));
         }
       }},
      {"200000 sections", sections,
       [&](const std::string& path) {
         IniFile ini;
         ASSERT_TRUE(ini.Load(path));
         for (int k = 0; k < kCount; ++k) ASSERT_EQ(ini.ReadString(numbered("SECTION", k), "key", ""), numbered("v", k));
         EXPECT_EQ(ini.ToText().rfind("[Section0]\nKey=v0\n\n[Section1]\nKey=v1\n", 0), 0u);
         for (int k = 0; k < kCount; ++k) ini.WriteString(numbered("section", k), "Other", "w");
         EXPECT_EQ(ini.ReadString(numbered("Section", kCount - 1), "other", ""), "w");
         // Erasing the first section must leave lookups in the remaining 199999 sections working.
         ini.EraseSection("Section0");
         EXPECT_FALSE(ini.HasKey("Section0", "Key"));
         EXPECT_EQ(ini.ReadString("Section1", "Key", ""), "v1");
         EXPECT_EQ(ini.ReadString(numbered("Section", kCount - 1), "Key", ""), numbered("v", kCount - 1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same "big.ini" before its check reads it.
    c.check(WriteBytes("big.ini", c.text));
  }
}

}  // namespace
