#include "model/FilePaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/FifoWriter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct PathCase {
  const char* origin;
  const char* path;
  const char* expected;
};

TEST(GetRelativeDirectory, FollowsTheFolderTree) {
  const PathCase cases[] = {
      {"/a/b", "/a/b/name.txt", "name.txt"},
      {"/a/b", "/a/b/data/name.txt", "data/name.txt"},
      {"/a/b", "/a/sibling/name.txt", "../sibling/name.txt"},
      {"/a/b/c", "/a/x.dat", "../../x.dat"},
      {"/a/b", "/c/d/x.dat", "../../c/d/x.dat"},  // only the root is shared
      {"/a/b/", "/a/b/data/name.txt", "data/name.txt"},  // trailing separator on the folder
      {"/", "/x/name.txt", "x/name.txt"},
      {"\\a\\b", "\\a\\b\\data\\name.txt", "data/name.txt"},  // read with "\" reads like "/"
      {"/a/b", "data/name.txt", "data/name.txt"},  // already relative
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(GetRelativeDirectory(c.origin, c.path), c.expected) << c.origin << " | " << c.path;
}

// The folder must be a leading part of the path followed by a separator; a
// folder name that merely occurs inside the path is not the figure's folder.
TEST(GetRelativeDirectory, FolderMatchesOnlyAsLeadingPart) {
  const PathCase cases[] = {
      {"/data", "/mydata/x.txt", "../mydata/x.txt"},
      {"/data", "/b/data/x.txt", "../b/data/x.txt"},
      {"/a/data", "/a/database/x.txt", "../database/x.txt"},
      {"/a/b", "/q/a/b/x.txt", "../../q/a/b/x.txt"},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(GetRelativeDirectory(c.origin, c.path), c.expected) << c.origin << " | " << c.path;
}

TEST(GetRelativeDirectory, FolderNamesCompareWithLetterCase) {
  EXPECT_EQ(GetRelativeDirectory("/Home/fig", "/home/fig/x.txt"), "../../home/fig/x.txt");
  EXPECT_EQ(GetRelativeDirectory("/home/Fig", "/home/fig/x.txt"), "../fig/x.txt");
}

TEST(GetAbsoluteDirectory, ResolvesAgainstTheFolder) {
  const PathCase cases[] = {
      {"/a/b/c", "../../x.dat", "/a/x.dat"},
      {"/a/b/c", "..\\..\\x.dat", "/a/x.dat"},
      {"/a/b", "data/name.txt", "/a/b/data/name.txt"},
      {"/a/b", "data\\name.txt", "/a/b/data/name.txt"},
      {"/a/b", "../sibling/name.txt", "/a/sibling/name.txt"},
      {"/a/b", "/elsewhere/x.txt", "/elsewhere/x.txt"},
      {"/a", "../../../x.txt", "/x.txt"},  // climbing stops at the root
      {"/", "x.txt", "/x.txt"},
      // A Windows path names no file here; it resolves inside the folder.
      {"/fig", "C:\\data\\a.txt", "/fig/C:/data/a.txt"},
  };
  for (const PathCase& c : cases)
    EXPECT_EQ(GetAbsoluteDirectory(c.origin, c.path), c.expected) << c.origin << " | " << c.path;
}

TEST(GetAbsoluteDirectory, UndoesGetRelativeDirectory) {
  const char* figure = "/home/u/figs/2024";
  for (const char* path : {"/home/u/figs/2024/a.txt", "/home/u/figs/2024/d/e/a.txt", "/home/u/data/a.txt",
                           "/home/u/figs/other/a.txt", "/srv/a.txt", "/home/u/figs/2024x/a.txt"}) {
    EXPECT_EQ(GetAbsoluteDirectory(figure, GetRelativeDirectory(figure, path)), path);
  }
  // A doubled separator right after the folder once left a leading "/", so
  // the relative path named a file at the root.
  EXPECT_EQ(GetRelativeDirectory(figure, "/home/u/figs/2024//a.txt"), "a.txt");
  EXPECT_EQ(GetRelativeDirectory(figure, "/home/u//data/a.txt"), "../../data/a.txt");
  EXPECT_EQ(GetAbsoluteDirectory(figure, GetRelativeDirectory(figure, "/home/u/figs/2024//d//a.txt")),
            "/home/u/figs/2024/d/a.txt");
}

TEST(PathParts, FolderNameAndExtension) {
  struct PartCase {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  };
  const PartCase cases[] = {
      {"/a/b/name.txt", "/a/b", "name.txt", ".txt"},
      {"C:\\data\\a.TXT", "C:\\data", "a.TXT", ".TXT"},
      {"/x.jpg", "/", "x.jpg", ".jpg"},
      {"name", "", "name", ""},
      {"/a.b/name", "/a.b", "name", ""},
      {"/a/archive.tar.gz", "/a", "archive.tar.gz", ".gz"},
  };
  for (const PartCase& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
    EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
    EXPECT_EQ(WithoutExtension(c.path) + c.extension, c.path) << c.path;
  }
  EXPECT_EQ(ToSlashes("a\\b/c\\d"), "a/b/c/d");
}

class FileSystemTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  void Write(const std::string& name, const std::string& text) const { folder_.Write(name, text); }
  std::string Read(const std::string& name) const {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(Path(name), text));
    return text;
  }
  // Only the named files remain in the folder (no temporary left behind).
  int EntryCount() const { return static_cast<int>(std::distance(fs::directory_iterator(dir_), {})); }

  TempFolder folder_{"qp_paths_"};
  fs::path dir_ = folder_.Root();
};

TEST_F(FileSystemTest, ExistenceSizeAndTime) {
  Write("a.txt", "12345");
  fs::create_directory(dir_ / "sub");
  EXPECT_TRUE(FileExists(Path("a.txt")));
  EXPECT_FALSE(FileExists(Path("sub")));  // a folder is not a file
  EXPECT_FALSE(FileExists(Path("missing.txt")));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(DirectoryExists(Path("sub")));
  EXPECT_FALSE(DirectoryExists(Path("a.txt")));
  EXPECT_EQ(FileSize(Path("a.txt")), 5);
  EXPECT_EQ(FileSize(Path("missing.txt")), -1);
  EXPECT_EQ(FileTimeStamp(Path("missing.txt")), 0);

  const std::int64_t before = FileTimeStamp(Path("a.txt"));
  EXPECT_GT(before, 0);
  fs::last_write_time(Path("a.txt"), fs::last_write_time(Path("a.txt")) + std::chrono::seconds(3));
  EXPECT_EQ(FileTimeStamp(Path("a.txt")) - before, 3'000'000'000LL);
}

TEST_F(FileSystemTest, ReadWholeFileKeepsEveryByte) {
  const std::string bytes("a\0b\r\n\xff\xfe end", 11);
  Write("bin.dat", bytes);
  EXPECT_EQ(Read("bin.dat"), bytes);
  std::string out = "stale";
  EXPECT_FALSE(ReadWholeFile(Path("missing.dat"), out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(ReadWholeFile(dir_.string(), out));
}

// Settings, language, slide-show and help files are read whole: what is not
// a regular file, or too large to be one of them, is refused at once with
// the reason, never waited for or read to the end of memory.
TEST_F(FileSystemTest, ReadWholeFileRefusesWhatIsNotARegularFileAndHugeFiles) {
  // A FIFO whose writer would hand over a text to a reader that waited.
  FifoWriter fifo(Path("fifo.ini"), "[Options]\nZoom=3\n");
  ASSERT_TRUE(fifo.Made());
  fs::create_symlink("/dev/zero", dir_ / "zero.fgs");
  fs::create_symlink("/dev/null", dir_ / "null.fgs");
  fs::create_directory(dir_ / "folder.qpf");
  {
    std::ofstream(Path("huge.fgs")).close();
    fs::resize_file(Path("huge.fgs"), std::uintmax_t{20} << 30);  // sparse
  }
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {
      {"fifo.ini", "not a regular file but a FIFO"},   {"zero.fgs", "not a regular file but a device"},
      {"null.fgs", "not a regular file but a device"}, {"folder.qpf", "not a regular file but a folder"},
      {"huge.fgs", "larger than 256 MB"},              {"missing.ini", "No such file or directory"},
  };
  AddressSpaceLimit guard(std::uint64_t{1} << 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "stale", reason;
    EXPECT_FALSE(ReadWholeFile(Path(c.name), out, &reason));
    EXPECT_EQ(out, "");
    EXPECT_EQ(reason, c.reason);
  }
}

TEST_F(FileSystemTest, AtomicWriteCreatesAndReplaces) {
  ASSERT_TRUE(WriteFileAtomically(Path("f.txt"), "first"));
  EXPECT_EQ(Read("f.txt"), "first");
  fs::permissions(Path("f.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteFileAtomically(Path("f.txt"), "second, longer text"));
  EXPECT_EQ(Read("f.txt"), "second, longer text");
  EXPECT_EQ(fs::status(Path("f.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(FileSystemTest, AtomicWriteThroughALinkReplacesItsTarget) {
  Write("target.txt", "old");
  fs::create_symlink(Path("target.txt"), Path("link.txt"));
  ASSERT_TRUE(WriteFileAtomically(Path("link.txt"), "new"));
  EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
  EXPECT_EQ(Read("target.txt"), "new");
}

TEST_F(FileSystemTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  Write("keep.txt", "precious");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(Path("no_such_folder/x.txt"), "text", &error));
  EXPECT_NE(error.find("no_such_folder"), std::string::npos);
  EXPECT_FALSE(WriteFileAtomically(Path(""), "text", &error));  // the folder itself

  // A write that breaks off half-way, as on a disk that fills up.
  bool written = true;
  {
    FileSizeLimit full(16);
    ASSERT_TRUE(full.Active());
    written = WriteFileAtomically(Path("keep.txt"), std::string(1000, 'x'), &error);
  }

  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read("keep.txt"), "precious");
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(FileSystemTest, ReadOnlyFolderRefusesTheWrite) {
  Write("keep.txt", "precious");
  std::string error;
  {
    ReadOnlyFolder readOnly(dir_.string());
    if (!readOnly.Active()) GTEST_SKIP() << readOnly.Why();
    EXPECT_FALSE(WriteFileAtomically(Path("keep.txt"), "new", &error));
  }
  EXPECT_TRUE(error.find("ermission") != std::string::npos || error.find("ead-only") != std::string::npos) << error;
  EXPECT_NE(error.find("keep.txt"), std::string::npos) << error;
  EXPECT_EQ(Read("keep.txt"), "precious");
  EXPECT_EQ(EntryCount(), 1);
}

}  // namespace
