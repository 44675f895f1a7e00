#include "model/FilePaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A ".." or "." inside a path names a folder by the text before it; written
// as it stands, the relative path would climb from the figure's folder instead
// and name another file.
TEST(GetRelativeDirectory, DotsInsideThePathAreResolvedFirst) {
  const PathCase cases[] = {
      {"/data/figs", "/data/pd/a/b/../data.txt", "../pd/a/data.txt"},
      {"/data/pd", "/data/pd/a/b/../data.txt", "a/data.txt"},
      {"/data/pd/a", "/data/pd/a/b/../../a/./x.txt", "x.txt"},
      {"/data/pd", "/data/pd/../pd/x.txt", "x.txt"},
      {"/data/pd/a/../b", "/data/pd/b/x.txt", "x.txt"},  // in the folder too
      {"/data/pd", "/data/../../x.txt", "../../x.txt"},   // ".." at the root stays there
      {"/a/b", "/a/b/x../y.txt", "x../y.txt"},           // a name ending in dots is a name
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(GetRelativeDirectory(c.origin, c.path), c.expected) << c.origin << " | " << c.path;
    // Read back, the relative path names the file the path named.
    EXPECT_EQ(GetAbsoluteDirectory(c.origin, c.path), GetAbsoluteDirectory(c.origin, c.expected))
        << c.origin << " | " << c.path;
  }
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
      // An absolute path with ".." in it names the file it names, wherever the figure is.
      {"/fig", "/data/pd/a/b/../data.txt", "/data/pd/a/data.txt"},
      {"/fig", "/data/./x.txt", "/data/x.txt"},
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

// In a folder everyone may write to and with the sticky bit (as /tmp),
// another user can plant a link where the user is about to write; such a
// link is not followed, on the way nor at the end. The user's own links,
// and links in folders others cannot write to, are followed as before.
TEST_F(FileSystemTest, AtomicWriteRefusesALinkPlantedInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  constexpr uid_t kOther = 54321;
  struct Link {
    const char* at;
    const char* to;  // relative to the test's folder
    bool other;      // made by another user
  };
  struct Case {
    const char* what;
    mode_t mode;            // of the folder "s"
    bool otherOwnsFolder;
    std::vector<Link> links;
    const char* write;      // relative to the test's folder
    const char* lands;      // where the text arrives when the write goes through
    bool refused;
  };
  const std::vector<Case> cases = {
      {"another user's link", 01777, false, {{"s/out.png", "t/notes.txt", true}}, "s/out.png", "t/notes.txt", true},
      {"another user's folder link", 01777, false, {{"s/dir", "t", true}}, "s/dir/out.png", "t/out.png", true},
      {"another user's link behind the user's own", 01777, false,
       {{"s/a.png", "s/b.png", false}, {"s/b.png", "t/notes.txt", true}}, "s/a.png", "t/notes.txt", true},
      {"the user's own link", 01777, false, {{"s/out.png", "t/notes.txt", false}}, "s/out.png", "t/notes.txt", false},
      {"the folder owner's link", 01777, true, {{"s/out.png", "t/notes.txt", true}}, "s/out.png", "t/notes.txt", false},
      {"a folder that is not sticky", 0777, false, {{"s/out.png", "t/notes.txt", true}}, "s/out.png", "t/notes.txt",
       false},
      {"a sticky folder only its owner writes", 01755, false, {{"s/out.png", "t/notes.txt", true}}, "s/out.png",
       "t/notes.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder place("qp_links_");
    const auto at = [&](const char* name) { return place.Path(name); };
    place.Write("t/notes.txt", "the user's notes");
    fs::create_directories(at("s"));
    ASSERT_EQ(::chmod(at("s").c_str(), c.mode), 0);
    if (c.otherOwnsFolder) {
      ASSERT_EQ(::chown(at("s").c_str(), kOther, static_cast<gid_t>(-1)), 0);
    }
    for (const Link& l : c.links) {
      fs::create_symlink(at(l.to), at(l.at));
      if (l.other) {
        ASSERT_EQ(::lchown(at(l.at).c_str(), kOther, static_cast<gid_t>(-1)), 0);
      }
    }
    std::string error;
    const bool written = WriteFileAtomically(at(c.write), "picture", &error);
    EXPECT_EQ(written, !c.refused) << error;
    EXPECT_EQ(TempFolder::Read(at(c.lands)), c.refused ? (fs::exists(at(c.lands)) ? "the user's notes" : "") : "picture");
    EXPECT_EQ(TempFolder::Read(at("t/notes.txt")), std::string(c.lands) == "t/notes.txt" && !c.refused
                                                       ? "picture"
                                                       : "the user's notes");
    for (const Link& l : c.links) EXPECT_TRUE(fs::is_symlink(at(l.at))) << l.at;
    if (c.refused) {
      EXPECT_NE(error.find(c.links.back().at), std::string::npos) << error;
      // Nothing was left behind, neither in the shared folder nor beside the target.
      EXPECT_EQ(std::distance(fs::directory_iterator(at("t")), {}), 1);
      EXPECT_EQ(std::distance(fs::directory_iterator(at("s")), {}), static_cast<long>(c.links.size()));
    }
  }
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
