// The settings file, the recent-file list and the first-run association.
#include "model/Settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "model/FigureModel.h"
#include "model/FileAssociation.h"
#include "model/FilePaths.h"
#include "model/IniFile.h"
#include "model/MessageTable.h"
#include "model/RecentFiles.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/AwkwardPaths.h"
#include "tests/support/FifoWriter.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Gives the text before the first '=' of each line, in order and across every section. Lines
// without '=' are skipped, so section headers and blanks are skipped too. For example
// "[A]\nk=v=w\n" gives {"k"}. A last line without '\n' is still read because end falls back to the
// size, and at = end + 1 then ends the loop.
std::vector<std::string> KeysOf(const std::string& iniText) {
  std::vector<std::string> keys;
  std::size_t at = 0;
  while (at < iniText.size()) {
    std::size_t end = iniText.find('\n', at);
    if (end == std::string::npos) end = iniText.size();
    const std::string line = iniText.substr(at, end - at);
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) keys.push_back(line.substr(0, eq));
    at = end + 1;
  }
  return keys;
}

// The app path ends in '/' so file names can be appended to it. The sample figures named by
// messages 29 onward are written as real files because recent entries whose files are missing get
// dropped. path is not created by SetUp, so each test starts with no settings file.
class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    defaults.appPath = folder.Path("app") + "/";
    defaults.documentsFolder = folder.Path("docs");
    defaults.recentFiles = SampleRecentFiles(defaults.appPath, msg);
    for (int k = 1; k <= kSampleFigureCount; ++k) folder.Write("app/Samples/" + msg[28 + k] + ".qpf", "x");
  }
  TempFolder folder{"qp_settings_"};
  MessageTable msg;
  SettingsDefaults defaults;
  std::string path = folder.Path("config/Quillplot/Quillplot.ini");
};

TEST_F(SettingsFile, KeysAreWrittenInTheCloseOrder) {
  IniFile ini;
  // An older file with its keys in another order, and a section of its own.
  ini.LoadFromText("[Options]\nScatter=0\nHeight=10\n[Expressions]\nE1=x^2\n");
  // The Options section is rewritten in a fixed order no matter how the old file ordered it, while
  // the Expressions section and its key are kept.
  WriteSettings(ini, Settings{}, defaults.appPath);
  std::vector<std::string> expected = {"Height", "Width", "BGcolor", "SymbolVShift", "SymbolWidthCorrector",
                                       "ScreenHeight", "Version", "Pheight", "Pwidth", "WorkingFolder",
                                       "Path_of_RerizAru", "FontNameA", "FontNameG", "FontNameM", "FontNameR",
                                       "FontNameS", "FontNameV", "LastFile"};
  // Fifteen recent-file places, numbered from 1.
  for (int k = 1; k <= 15; ++k) expected.push_back("RecentFile" + std::to_string(k));
  for (const char* key : {"SlideShowChecked", "MagScreen", "SlideNumber", "FontSize", "EnhancedMetafile", "Jconvert",
                          "Scatter", "Orientation", "Main.Font.Name", "DateFormat"}) {
    expected.push_back(key);
  }
  std::vector<std::string> keys = KeysOf(ini.ToText());
  ASSERT_EQ(keys.front(), "E1");  // the other section stays
  keys.erase(keys.begin());
  EXPECT_EQ(keys, expected);
  // Path_of_RerizAru holds the app path passed to WriteSettings, and Version is written as 3.12
  // even from default Settings.
  EXPECT_EQ(ini.ReadString("Options", "Path_of_RerizAru", ""), defaults.appPath);
  EXPECT_EQ(ini.ReadFloat("Options", "Version", 0), 3.12);
}

// Every field is set away from its default, and the working folder holds a comma, quotes and a
// backslash, so the comparison checks both quoting and key names. Place 1 of the recent list names
// a file that exists so that loading keeps it.
TEST_F(SettingsFile, WhatIsWrittenAtCloseIsReadAtStart) {
  Settings s;
  s.Height = 640, s.Width = 1000, s.ScreenHeight = 190.5, s.BGcolor = 0x800000;
  s.WorkingFolder = "/data/with, comma \"and\" back\\slash";
  s.SlideShowChecked = true, s.SlideNumber = 3, s.LastFile = "/shows/talk.fgs";
  s.Jconvert = false, s.Scatter = false, s.MagScreen = 1.25, s.Orientation = 2, s.Pheight = 0, s.Pwidth = 0;
  s.MainFontName = "DejaVu Sans", s.EnhancedMetafile = false, s.FontSize = 12, s.SymbolVShift = 3;
  s.SymbolWidthCorrector = 0.125, s.DateFormat = "yyyy/m/d";
  s.FontNames = {"Liberation Sans", "G", "M", "Liberation Serif", "Symbol", "DejaVu Sans"};
  s.Version = Version;  // what the close writes
  s.RecentFile = defaults.recentFiles;
  s.RecentFile[1] = folder.Write("figs/kept.qpf", "x");
  bool firstRun = true;
  ASSERT_TRUE(SaveSettings(path, s, defaults.appPath));
  const Settings r = LoadSettings(path, defaults, &firstRun);
  EXPECT_FALSE(firstRun);
  EXPECT_EQ(r.WorkingFolder, s.WorkingFolder);
  EXPECT_EQ(r.RecentFile, s.RecentFile);
  EXPECT_TRUE(r == s);
  // Browser is not among the keys written, so the load gives its default and not the value set
  // here.
  s.Browser = "Konqueror";  // read, but never written
  ASSERT_TRUE(SaveSettings(path, s, defaults.appPath));
  EXPECT_EQ(LoadSettings(path, defaults).Browser, "Mozilla");
}

// With no file, firstRun is set and every field takes its default. The last file is Default.qpf in
// the app folder, and the recent list holds the samples in places 1 to 11 with place 12 left
// empty.
TEST_F(SettingsFile, AMissingFileGivesTheDefaultsAndTheSamples) {
  bool firstRun = false;
  const Settings s = LoadSettings(path, defaults, &firstRun);
  EXPECT_TRUE(firstRun);
  EXPECT_EQ(s.Height, 500);
  EXPECT_EQ(s.Width, 700);
  EXPECT_EQ(s.ScreenHeight, 213.37);
  EXPECT_EQ(s.BGcolor, 0xFFFFFF);
  EXPECT_EQ(s.WorkingFolder, defaults.documentsFolder);
  EXPECT_EQ(s.LastFile, defaults.appPath + "Default.qpf");
  EXPECT_TRUE(s.Scatter);
  EXPECT_TRUE(s.EnhancedMetafile);
  EXPECT_EQ(s.FontSize, 10);
  EXPECT_EQ(s.SymbolVShift, -2);
  EXPECT_EQ(s.DateFormat, "m/d");
  EXPECT_EQ(s.FontNames[0], "Arial");
  EXPECT_EQ(s.RecentFile[1], defaults.appPath + "Samples/Spline.qpf");
  EXPECT_EQ(s.RecentFile[11], defaults.appPath + "Samples/Fitting.qpf");
  EXPECT_EQ(s.RecentFile[12], "");
}

TEST_F(SettingsFile, GarbledFilesAndValuesGiveTheDefaults) {
  // Defaults loaded from the still missing file, used as the reference for the garbled cases.
  const Settings def = LoadSettings(path, defaults);
  // Binary bytes with NULs and bytes outside UTF-8, which do not form a readable ini file.
  std::string bytes = "\x89PNG\r\n\x1a\n";
  bytes += std::string(3, '\0');
  bytes += "garbage[[[=\xff\xfe";
  folder.Write("config/Quillplot/Quillplot.ini", bytes);
  const Settings junk = LoadSettings(path, defaults);
  EXPECT_EQ(junk.Height, def.Height);
  EXPECT_EQ(junk.LastFile, def.LastFile);
  EXPECT_EQ(junk.RecentFile, def.RecentFile);

  // Each value is unparseable or out of range and falls back to its own default. Note that
  // SymbolWidthCorrector falls back to 0.0 and MagScreen to 1.0, while Pheight and Pwidth fall
  // back to 297 and 210, even though 0 was kept in the round trip above.
  folder.Write("config/Quillplot/Quillplot.ini",
               "[Options]\nHeight=abc\nWidth=-5\nScreenHeight=0\nMagScreen=nan\nPheight=-1\nPwidth=inf\n"
               "FontSize=0\nSymbolVShift=9999\nSymbolWidthCorrector=x\nBGcolor=\nScatter=maybe\n");
  const Settings bad = LoadSettings(path, defaults);
  EXPECT_EQ(bad.Height, 500);
  EXPECT_EQ(bad.Width, 700);
  EXPECT_EQ(bad.ScreenHeight, 213.37);
  EXPECT_EQ(bad.MagScreen, 1.0);
  EXPECT_EQ(bad.Pheight, 297);
  EXPECT_EQ(bad.Pwidth, 210);
  EXPECT_EQ(bad.FontSize, 10);
  EXPECT_EQ(bad.SymbolVShift, -2);
  EXPECT_EQ(bad.SymbolWidthCorrector, 0.0);
  EXPECT_EQ(bad.BGcolor, 0xFFFFFF);
  EXPECT_TRUE(bad.Scatter);
}

// A FIFO at the file's place must not make LoadSettings wait for a writer. It returns the defaults
// even though a writer is offering other values.
TEST_F(SettingsFile, AFifoOrADeviceInItsPlaceGivesTheDefaultsAtOnce) {
  const Settings def = LoadSettings(path, defaults);
  fs::create_directories(fs::path(path).parent_path());
  {
    // A writer at the other end would hand over settings to a reader that waited.
    FifoWriter fifo(path, "[Options]\nHeight=321\nWidth=432\n");
    ASSERT_TRUE(fifo.Made());
    const Settings s = LoadSettings(path, defaults);
    EXPECT_EQ(s.Height, 500);
    EXPECT_TRUE(s == def);
  }
  fs::remove(path);
  // /dev/zero never ends. The 1 GiB address-space limit means a load that tried to read it whole
  // could not take unbounded memory, and the defaults are expected instead.
  fs::create_symlink("/dev/zero", path);
  AddressSpaceLimit guard(std::uint64_t{1} << 30);
  EXPECT_TRUE(LoadSettings(path, defaults) == def);
}

// A folder under the file's name makes SaveSettings return false and fill in the error text.
TEST_F(SettingsFile, AFolderInTheWayIsReportedNotWritten) {
  folder.Write("config/Quillplot/Quillplot.ini/x", "");  // a folder under the file's name
  std::string error;
  EXPECT_FALSE(SaveSettings(path, Settings{}, defaults.appPath, &error));
  EXPECT_FALSE(error.empty());
}

// ApplySettings puts MagScreen into mags and LastFile into FigFileName[0]. CollectSettings takes
// LastFile from FigFileName[NumFigure], here b.qpf, and brings Pwidth and DateFormat back from the
// model into a default Settings.
TEST_F(SettingsFile, TheModelTakesItsShareAndGivesItBack) {
  auto m = std::make_unique<FigureModel>();
  Settings s;
  s.MagScreen = 2, s.Pwidth = 100, s.LastFile = "/figs/a.qpf", s.DateFormat = "d.m";
  ApplySettings(s, *m);
  EXPECT_EQ(m->mags, 2);
  EXPECT_EQ(m->FigFileName[0], "/figs/a.qpf");
  m->NumFigure = 1;
  m->FigFileName[1] = "/figs/b.qpf";
  Settings back;
  CollectSettings(*m, back);
  EXPECT_EQ(back.LastFile, "/figs/b.qpf");
  EXPECT_EQ(back.Pwidth, 100);
  EXPECT_EQ(back.DateFormat, "d.m");

  // While a slide show is checked, the slide show name is saved as the last file instead of the
  // figure.
  back.SlideShowChecked = true;
  m->SlideShowName = "/shows/s.fgs";
  CollectSettings(*m, back);
  EXPECT_EQ(back.LastFile, "/shows/s.fgs");
}

// The window is maximized only if both sides pass ninety percent of the screen. 1000 of 1024 and
// 1300 of 1366 pass, while 1200 of 1366 is about 88 percent and fails. A zero screen size never
// maximizes.
TEST(WindowSize, MaximizedWhenAboveNinetyPercentBothWays) {
  EXPECT_TRUE(ShouldMaximize(1000, 1300, 1024, 1366));  // 97 % and 95 %
  EXPECT_FALSE(ShouldMaximize(900, 1200, 1024, 1366));  // 87 %
  EXPECT_FALSE(ShouldMaximize(1000, 1200, 1024, 1366));
  EXPECT_FALSE(ShouldMaximize(500, 700, 0, 0));
}

// The new name goes to place 1 and the rest move down. An entry with the same bare name, compared
// case-sensitively whatever its folder, is removed. When nothing is removed, place 15 falls off.
// Here n3 goes, so n1 and n2 shift while n4 keeps place 4.
TEST(RecentFiles, TheNewNameGoesOnTopAndOneEntryPerBareName) {
  RecentFileList list;
  for (int k = 1; k <= 15; ++k) list[k] = "/f" + std::to_string(k) + "/n" + std::to_string(k) + ".qpf";
  SortRecentFile(list, "/new/n3.qpf");
  EXPECT_EQ(list[1], "/new/n3.qpf");
  EXPECT_EQ(list[2], "/f1/n1.qpf");
  EXPECT_EQ(list[4], "/f4/n4.qpf");  // the old n3.qpf went
  EXPECT_EQ(list[15], "/f15/n15.qpf");
  SortRecentFile(list, "/x/N1.qpf");  // letter case counts: a different name
  EXPECT_EQ(list[2], "/new/n3.qpf");
  EXPECT_EQ(list[3], "/f1/n1.qpf");
  EXPECT_EQ(list[15], "/f14/n14.qpf");  // the last one fell off

  // Only the bare name counts, so Fig.qpf on another drive replaces the old entry and place 2
  // stays empty.
  RecentFileList saved;
  saved[1] = "C:/a/Fig.qpf";
  SortRecentFile(saved, "D:/b/Fig.qpf");
  EXPECT_EQ(saved[1], "D:/b/Fig.qpf");
  EXPECT_EQ(saved[2], "");
}

// Places 1 to 9 get "&k" and two blanks as an accelerator, and later places get three blanks. Only
// the final ".qpf" is dropped, and each '&' is doubled so it shows as written: "&&" becomes
// "&&&&".
TEST(RecentFiles, CaptionsAndVisibility) {
  EXPECT_EQ(RecentFileCaption(1, "/app/Samples/Spline.qpf"), "&1  Spline");
  EXPECT_EQ(RecentFileCaption(9, "/x/a.b.qpf"), "&9  a.b");
  EXPECT_EQ(RecentFileCaption(10, "/app/Samples/Spline.qpf"), "   Spline");
  EXPECT_EQ(RecentFileCaption(2, "/x/R&D 'a' \"b\".qpf"), "&2  R&&D 'a' \"b\"");
  EXPECT_EQ(RecentFileCaption(11, "/x/&&.qpf"), "   &&&&");
  RecentFileList list;
  list[1] = "/a.qpf";
  // Empty places are hidden. The third argument marks the pop-up items, which show only when the
  // fourth, the slide show, is set.
  EXPECT_TRUE(RecentFileVisible(list, 1, false, false));
  EXPECT_FALSE(RecentFileVisible(list, 2, false, false));
  EXPECT_FALSE(RecentFileVisible(list, 1, true, false));  // pop-up items only in a slide show
  EXPECT_TRUE(RecentFileVisible(list, 1, true, true));
}

// Entries whose files are gone are dropped and the later ones move up. The places left over are
// refilled from the sample list at the same place, so place 3 takes sample 3, and place 12 stays
// empty since there are eleven samples.
TEST_F(SettingsFile, RecentFilesThatAreGoneAreDroppedAndSamplesTopUp) {
  const std::string one = folder.Write("figs/one.qpf", "x"), three = folder.Write("figs/three.qpf", "x");
  IniFile ini;
  ini.WriteString("Options", "RecentFile1", one);
  ini.WriteString("Options", "RecentFile2", folder.Path("figs/gone.qpf"));
  ini.WriteString("Options", "RecentFile3", three);
  for (int k = 4; k <= 15; ++k) ini.WriteString("Options", "RecentFile" + std::to_string(k), "");
  RecentFileList list = defaults.recentFiles;
  ReadRecentFiles(ini, list);
  EXPECT_EQ(list[1], one);
  EXPECT_EQ(list[2], three);
  EXPECT_EQ(list[3], defaults.appPath + "Samples/Painted Curves.qpf");  // place 3 keeps sample 3
  EXPECT_EQ(list[11], defaults.appPath + "Samples/Fitting.qpf");
  EXPECT_EQ(list[12], "");
}

TEST_F(SettingsFile, AwkwardFigureNamesComeBackAsRecentAndLastFiles) {
  Settings s = LoadSettings(path, defaults);
  const std::vector<AwkwardPathCase> cases = AwkwardPathCases();
  // The cases are sorted in from last to first so that case k ends at place k + 1, since each new
  // name goes on top.
  for (auto c = cases.rbegin(); c != cases.rend(); ++c) SortRecentFile(s.RecentFile, folder.Write(c->figure, "x"));
  s.LastFile = s.RecentFile[1];
  s.WorkingFolder = FolderOf(s.RecentFile[2]);
  ASSERT_TRUE(SaveSettings(path, s, defaults.appPath));
  const Settings back = LoadSettings(path, defaults);
  for (std::size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(back.RecentFile[k + 1], folder.Path(cases[k].figure));
  EXPECT_EQ(back.RecentFile, s.RecentFile);
  EXPECT_EQ(back.LastFile, s.LastFile);
  EXPECT_EQ(back.WorkingFolder, s.WorkingFolder);
  // The second case's figure has the bare name "fig", which the caption must show unchanged after
  // the round trip.
  EXPECT_EQ(RecentFileCaption(2, back.RecentFile[2]), "&2  fig");
}

// Two copies of the program closing at once both write the settings file.
// Each write goes to a temporary file renamed over the old one, so a reader
// (the next program to start) finds one whole file or the other, never a mix
// or a cut one, and no temporary file stays behind.
TEST_F(SettingsFile, TwoProgramsWritingAtOnceLeaveAWholeFile) {
  // Each expected text is made by saving the same settings alone into another file that starts
  // from the same text. The 20000-character font name makes the two files differ widely in length,
  // so a file cut short or mixed from both would match neither.
  const std::string before = "[Expressions]\n0=a*x+b\n";  // kept by both writers
  folder.Write("config/Quillplot/Quillplot.ini", before);
  Settings first = LoadSettings(path, defaults), second = first;
  first.Width = 701;
  second.Width = 902;
  second.MainFontName = std::string(20000, 'w');  // a much longer file
  const auto textOf = [&](const Settings& settings) {
    const std::string alone = folder.Path("alone/Quillplot.ini");
    folder.Write("alone/Quillplot.ini", before);
    EXPECT_TRUE(SaveSettings(alone, settings, defaults.appPath));
    return TempFolder::Read(alone);
  };
  const std::string firstText = textOf(first), secondText = textOf(second);
  ASSERT_NE(firstText, secondText);

  constexpr int kWrites = 300;
  std::vector<pid_t> writers;
  for (const Settings* settings : {&first, &second}) {
    // Each child saves 300 times and exits with 0 only if every save succeeded. _exit skips atexit
    // handlers and stream flushing in the child.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int k = 0; k < kWrites; ++k) ok = SaveSettings(path, *settings, defaults.appPath) && ok;
      ::_exit(ok ? 0 : 1);
    }
    writers.push_back(pid);
  }
  // The parent reads in a loop until both children are reaped, and each successful read must equal
  // the starting text or one of the two whole texts. A reaped pid is set to 0 so it is not waited
  // for again.
  int reads = 0, broken = 0;
  std::vector<int> statuses;
  while (statuses.size() < writers.size()) {
    std::string text;
    if (ReadWholeFile(path, text)) {
      ++reads;
      if (text != before && text != firstText && text != secondText) ++broken;
    }
    for (pid_t& pid : writers) {
      int status = 0;
      if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
        statuses.push_back(status);
        pid = 0;
      }
    }
  }
  for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_GT(reads, 0);
  EXPECT_EQ(broken, 0) << "of " << reads << " reads";
  const Settings last = LoadSettings(path, defaults);
  // Whichever writer finished last wins, and the folder must hold only the settings file.
  EXPECT_TRUE(last.Width == first.Width || last.Width == second.Width) << last.Width;
  EXPECT_EQ(std::distance(fs::directory_iterator(FolderOf(path)), {}), 1);  // no temporary left
}

// The first run registers *.qpf once; the run after it (a settings file now
// exists) leaves the association alone.
TEST_F(SettingsFile, TheFirstRunWritesTheAssociationOnce) {
  const std::string data = folder.Path("share");
  // A blank, '$', '"' and '%' in the program path check the Exec line. The path is quoted, '$' and
  // '"' each get two backslashes before them, '%' is doubled, and " %f" follows.
  const std::string exe = "/opt/my apps/$quill\"plot%";
  bool firstRun = false;
  LoadSettings(path, defaults, &firstRun);
  AssociationResult r = RegisterOnFirstRun(firstRun, exe, data, RefreshMode::None);
  ASSERT_TRUE(r.written) << r.error;
  const std::string desktop = TempFolder::Read(data + "/applications/quillplot.desktop");
  EXPECT_NE(desktop.find("Exec=\"/opt/my apps/\\\\$quill\\\\\"plot%%\" %f\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("MimeType=application/x-quillplot-figure;"), std::string::npos);
  const std::string mime = TempFolder::Read(data + "/mime/packages/quillplot.xml");
  EXPECT_NE(mime.find("<glob pattern=\"*.qpf\"/>"), std::string::npos);

  // Once a settings file exists, the next load clears firstRun. The removed data folder must then
  // stay absent, which shows nothing was registered.
  ASSERT_TRUE(SaveSettings(path, Settings{}, defaults.appPath));  // the close of the first run
  fs::remove_all(data);
  LoadSettings(path, defaults, &firstRun);
  r = RegisterOnFirstRun(firstRun, exe, data, RefreshMode::None);
  EXPECT_FALSE(r.written);
  EXPECT_FALSE(fs::exists(data));
}

// PATH set for one test, put back after it.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    const char* old = std::getenv("PATH");
    // had_ tells an unset PATH from an empty one, so the destructor can unset it rather than set
    // it empty.
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() {
    if (had_)
      setenv("PATH", old_.c_str(), 1);
    else
      unsetenv("PATH");
  }

 private:
  bool had_ = false;
  std::string old_;
};

// The first run registers figures, slide shows and back-up packages, also
// where desktop-file-utils is not installed: shared-mime-info rebuilds the
// MIME database, and the entry goes into the applications folder's
// mimeinfo.cache beside what other programs have there.
TEST_F(SettingsFile, FirstRunRegistersTheThreeTypesWithoutDesktopFileUtils) {
  // The real update-mime-database is linked into a folder that becomes the whole PATH, so
  // update-desktop-database cannot be found.
  const std::string mimeTool = FindOnPath("update-mime-database");
  ASSERT_FALSE(mimeTool.empty()) << "shared-mime-info is not installed (scripts/setup.sh installs it)";
  const std::string bin = folder.Path("bin");
  fs::create_directories(bin);
  fs::create_symlink(mimeTool, bin + "/update-mime-database");
  const ScopedPath path(bin);  // update-mime-database only
  ASSERT_TRUE(FindOnPath("update-desktop-database").empty());

  const std::string data = folder.Path("share");
  // An existing cache with another program's entries, one of them already for the figure type.
  folder.Write("share/applications/mimeinfo.cache",
               "[MIME Cache]\ntext/plain=editor.desktop;\napplication/x-quillplot-figure=viewer.desktop;\n");
  AssociationResult r = RegisterFileAssociation("/usr/bin/quillplot", data, RefreshMode::Wait);
  ASSERT_TRUE(r.written) << r.error;
  // With RefreshMode::Wait the refresh ran and is reported as done.
  EXPECT_TRUE(r.refreshed);

  const std::string desktop = TempFolder::Read(data + "/applications/quillplot.desktop");
  EXPECT_NE(desktop.find("\nMimeType=application/x-quillplot-figure;application/x-quillplot-slideshow;"
                         "application/x-quillplot-backup;\n"),
            std::string::npos)
      << desktop;
  // The same package as the installed one.
  EXPECT_EQ(TempFolder::Read(data + "/mime/packages/quillplot.xml"), MimePackageText());
  // The package written equals the one kept in the source tree.
  EXPECT_EQ(MimePackageText(), TempFolder::Read(QP_SOURCE_DIR "/app/quillplot.xml"));
  // What update-mime-database made of it: each name pattern gives its type.
  const std::string globs = TempFolder::Read(data + "/mime/globs2");
  for (const char* line : {"application/x-quillplot-figure:*.qpf", "application/x-quillplot-figure:*.fig",
                           "application/x-quillplot-slideshow:*.fgs", "application/x-quillplot-backup:*.fgb"})
    EXPECT_NE(globs.find(line), std::string::npos) << line << "\n" << globs;

  // quillplot.desktop is appended after the existing viewer for the figure type, and the two new
  // types are added as lines. The text/plain line stays as it was.
  const std::string expected =
      "[MIME Cache]\ntext/plain=editor.desktop;\n"
      "application/x-quillplot-figure=viewer.desktop;quillplot.desktop;\n"
      "application/x-quillplot-slideshow=quillplot.desktop;\napplication/x-quillplot-backup=quillplot.desktop;\n";
  EXPECT_EQ(TempFolder::Read(data + "/applications/mimeinfo.cache"), expected);
  // Registered again (the settings file lost): nothing is listed twice.
  RegisterFileAssociation("/usr/bin/quillplot", data, RefreshMode::Wait);
  EXPECT_EQ(TempFolder::Read(data + "/applications/mimeinfo.cache"), expected);
}

// An empty cache gets the header. CRLF becomes LF and a missing ';' is added before appending.
// Entries of other sections are ignored, so a/x is added inside the [MIME Cache] section before
// the blank line. pq.desktop is not taken for q.desktop, and an empty value gets the entry.
TEST(MimeInfoCache, TheEntryJoinsEachTypeOnceAndTheRestStays) {
  const std::vector<std::string> types = {"a/x", "a/y"};
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "[MIME Cache]\na/x=q.desktop;\na/y=q.desktop;\n"},
      {"[MIME Cache]\r\na/x=other.desktop\r\n", "[MIME Cache]\na/x=other.desktop;q.desktop;\na/y=q.desktop;\n"},
      {"[MIME Cache]\na/y=q.desktop;\n\n[Other]\na/x=z;\n",
       "[MIME Cache]\na/y=q.desktop;\na/x=q.desktop;\n\n[Other]\na/x=z;\n"},
      {"[MIME Cache]\na/x=pq.desktop;\na/y=\n", "[MIME Cache]\na/x=pq.desktop;q.desktop;\na/y=q.desktop;\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(MimeInfoCacheWith(c.before, "q.desktop", types), c.after) << c.before;
}

// RunProgram is true only when the program ran and exited with 0, so it is false for a nonzero
// exit and for a missing program. The third argument is a time limit in milliseconds, so "sleep 5"
// with 200 fails well within 3 seconds.
TEST(RunProgram, RunsWithoutAShellAndGivesUpOnTime) {
  EXPECT_TRUE(RunProgram("true", {}));
  EXPECT_FALSE(RunProgram("false", {}));
  EXPECT_FALSE(RunProgram("no-such-program-quillplot", {}));
  // An argument is passed as it stands, never read by a shell.
  TempFolder folder;
  // The ';' stays part of one argument, so touch makes a file with that whole name and no second
  // file.
  const std::string odd = folder.Path("a; touch hacked");
  EXPECT_TRUE(RunProgram("touch", {odd}));
  EXPECT_TRUE(fs::exists(odd));
  EXPECT_FALSE(fs::exists(folder.Path("hacked")));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(RunProgram("sleep", {"5"}, 200));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

  // Detached: this process goes on at once and the commands still run.
  const std::string late = folder.Path("late");
  const auto detachedStart = std::chrono::steady_clock::now();
  // The call must return within 250 ms although the first command sleeps 0.3 s. A missing program
  // in the list does not make the call return false.
  EXPECT_TRUE(RunProgramsDetached({{"sleep", {"0.3"}}, {"touch", {late}}, {"no-such-program-quillplot", {}}}));
  EXPECT_LT(std::chrono::steady_clock::now() - detachedStart, std::chrono::milliseconds(250));
  // Polls for up to 100 × 50 ms, five seconds in all, for the detached touch to make its file.
  for (int k = 0; k < 100 && !fs::exists(late); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(late));
}

}  // namespace
