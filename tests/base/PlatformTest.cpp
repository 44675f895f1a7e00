/*
 * Tests path lookups that depend on the environment: the executable's folder and name, the program
 * folder with its QUILLPLOT_HOME override, the settings file, the user data folder, the language
 * file search and the documents folder. The fixture's SetEnv records each variable's first value,
 * or its absence, before changing it, and TearDown restores them all, so tests may set HOME and
 * the XDG variables freely. Across the cases an XDG variable that is unset, empty or relative
 * falls back to the HOME-based default, and trailing slashes never double up in results.
 */
#include "model/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class PlatformTest : public testing::Test {
 protected:
  // A variable that was absent is removed instead of being set to an empty string, so later tests
  // see the original state.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  void SetEnv(const std::string& name, const std::optional<std::string>& value) {
    // Only the first change is recorded; later calls in the same test would otherwise save the
    // test's own value as the original.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }

  TempFolder folder_{"qp_platform_"};
  fs::path dir_ = folder_.Root();
  // nullopt marks a variable that did not exist before the test.
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(PlatformTest, ExecutableFolderAndName) {
  std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  // The trailing slash lets callers append a file name directly, as the next check does.
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(fs::is_regular_file(folder + ExecutableBaseName()));
}

TEST_F(PlatformTest, ProgramFolder) {
  SetEnv("QUILLPLOT_HOME", dir_.string());
  EXPECT_EQ(FindAppPath(), dir_.string() + "/");
  SetEnv("QUILLPLOT_HOME", dir_.string() + "/");
  // A trailing slash in the override still yields exactly one slash.
  EXPECT_EQ(FindAppPath(), dir_.string() + "/");

  // Without the override: the executable's folder when it holds the default
  // figure, else the data folder of the installation prefix.
  SetEnv("QUILLPLOT_HOME", std::nullopt);
  std::string exeFolder = ExecutableFolder();
  // The expectation is computed the same way because the test folder varies; for an executable in
  // /usr/bin/ this gives /usr/share/quillplot/.
  std::string expected = fs::exists(exeFolder + "Default.qpf")
                             ? exeFolder
                             : fs::path(exeFolder).parent_path().parent_path().string() + "/share/quillplot/";
  EXPECT_EQ(FindAppPath(), expected);
}

TEST_F(PlatformTest, SettingsFile) {
  struct Case {
    std::optional<std::string> configHome;
    std::string expected;
  } cases[] = {
      {"/cfg", "/cfg/Quillplot/Quillplot.ini"},
      {"/cfg/", "/cfg/Quillplot/Quillplot.ini"},
      {std::nullopt, "/home/u/.config/Quillplot/Quillplot.ini"},
      {"", "/home/u/.config/Quillplot/Quillplot.ini"},
      {"relative/cfg", "/home/u/.config/Quillplot/Quillplot.ini"},  // not an XDG folder
  };
  // HOME is fixed so the fallback paths are predictable.
  SetEnv("HOME", "/home/u");
  for (const auto& c : cases) {
    SetEnv("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(SettingsFilePath(), c.expected) << c.configHome.value_or("(unset)");
  }
}

TEST_F(PlatformTest, UserDataFolder) {
  struct Case {
    std::optional<std::string> dataHome;
    std::string home, expected;
  } cases[] = {
      {"/data", "/home/u", "/data"},
      {"/data/", "/home/u", "/data"},
      {std::nullopt, "/home/u/", "/home/u/.local/share"},
      {"", "/home/u", "/home/u/.local/share"},
      {"relative/data", "/home/u", "/home/u/.local/share"},  // not an XDG folder
  };
  for (const auto& c : cases) {
    // A HOME with a trailing slash still gives "/home/u/.local/share", and a data folder written
    // with one is returned without it.
    SetEnv("HOME", c.home);
    SetEnv("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(UserDataFolder(), c.expected) << c.dataHome.value_or("(unset)");
  }
}

// The user's language file in the data folder wins over the program's.
TEST_F(PlatformTest, LanguageFileOfTheUserWinsOverTheProgramFolders) {
  const std::string name = ExecutableBaseName() + ".lng";
  const std::string program = (dir_ / "program").string();
  const fs::path home = dir_ / "home";
  const fs::path data = dir_ / "data";
  SetEnv("HOME", home.string());
  // Writes a minimal language file, creating any missing parent folders.
  const auto put = [](const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "[Main]\nLANG=1\n";
  };
  // The program folder's file exists in every case, so it is the fallback whenever no user file is
  // found.
  put(fs::path(program) / name);
  struct Case {
    std::optional<std::string> dataHome;
    std::optional<fs::path> userFile;  // written before the look-up
    std::string expected;
  } cases[] = {
      {data.string(), std::nullopt, program + "/" + name},
      {data.string(), data / "quillplot" / name, (data / "quillplot" / name).string()},
      {data.string() + "/", std::nullopt, (data / "quillplot" / name).string()},
      {std::nullopt, std::nullopt, program + "/" + name},  // ~/.local/share has none yet
      {std::nullopt, home / ".local/share/quillplot" / name, (home / ".local/share/quillplot" / name).string()},
      {"relative", std::nullopt, (home / ".local/share/quillplot" / name).string()},
  };
  // Files persist between cases: case three finds the file written in case two, and the relative
  // case falls back to ~/.local/share, where case five left one.
  for (const auto& c : cases) {
    SetEnv("XDG_DATA_HOME", c.dataHome);
    if (c.userFile) put(*c.userFile);
    EXPECT_EQ(LanguageFilePath(program), c.expected) << c.dataHome.value_or("(unset)");
    // A trailing slash on the program folder gives the same result.
    EXPECT_EQ(LanguageFilePath(program + "/"), c.expected);
  }
  // A folder of that name is no language file.
  SetEnv("XDG_DATA_HOME", (dir_ / "other").string());
  // A directory with the language file's name is skipped, yet UserLanguageFolder still names the
  // folder that would be searched.
  fs::create_directories(dir_ / "other" / "quillplot" / name);
  EXPECT_EQ(LanguageFilePath(program), program + "/" + name);
  EXPECT_EQ(UserLanguageFolder(), (dir_ / "other" / "quillplot").string());
}

// DocumentsFolder reads XDG_DOCUMENTS_DIR from user-dirs.dirs under the config folder and expands
// $HOME. It falls back to HOME when the file is missing, when the named folder does not exist, or
// when the path is relative.
TEST_F(PlatformTest, DocumentsFolder) {
  fs::path home = dir_ / "home";
  fs::path config = dir_ / "config";
  fs::create_directories(home / "Dokumente");
  fs::create_directories(dir_ / "elsewhere");
  fs::create_directories(config);
  SetEnv("HOME", home.string());
  SetEnv("XDG_CONFIG_HOME", config.string());

  struct Case {
    std::string userDirs;  // "" = no file
    std::string expected;
  } cases[] = {
      {"", home.string()},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       (home / "Dokumente").string()},
      {"XDG_DOCUMENTS_DIR=\"" + (dir_ / "elsewhere").string() + "/\"\n", (dir_ / "elsewhere").string()},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Missing\"\n", home.string()},  // named but not there
      {"XDG_DOCUMENTS_DIR=\"relative\"\n", home.string()},
  };
  for (const auto& c : cases) {
    // The file is removed before each case so that one from an earlier case cannot leak in; a
    // missing file is not an error here.
    fs::remove(config / "user-dirs.dirs");
    if (!c.userDirs.empty()) std::ofstream(config / "user-dirs.dirs") << c.userDirs;
    EXPECT_EQ(DocumentsFolder(), c.expected) << c.userDirs;
  }
}

}  // namespace
