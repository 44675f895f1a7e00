#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "model/BackUpPackage.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/UserQuestions.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::string text;
  return ReadWholeFile(p.string(), text) ? text : std::string("<missing>");
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  ASSERT_TRUE(WriteFileAtomically(p.string(), text));
}

// Everything below `root`, as relative paths.
std::vector<std::string> Tree(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root))
    names.push_back(fs::relative(e.path(), root).string());
  std::sort(names.begin(), names.end());
  return names;
}

// The entry names of a package.
std::vector<std::string> Entries(const fs::path& package) {
  int code = 0;
  zip_t* za = zip_open(package.c_str(), ZIP_RDONLY, &code);
  if (za == nullptr) return {"<unreadable>"};
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) names.push_back(zip_get_name(za, i, 0));
  zip_discard(za);
  std::sort(names.begin(), names.end());
  return names;
}

// An archive made with libzip from (name, content) pairs; an entry whose
// content starts with "->" is a symbolic link to the rest.
void MakeArchive(const fs::path& package, const std::vector<std::pair<std::string, std::string>>& entries) {
  int code = 0;
  zip_t* za = zip_open(package.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(za, nullptr);
  for (const auto& [name, content] : entries) {
    const bool link = content.rfind("->", 0) == 0;
    const std::string data = link ? content.substr(2) : content;
    void* copy = std::malloc(data.size() + 1);
    std::memcpy(copy, data.data(), data.size());
    zip_source_t* src = zip_source_buffer(za, copy, data.size(), 1);
    const zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << name;
    if (link)
      zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(za), 0);
}

// A one-entry archive written byte by byte, so that its central directory
// can declare an inflated size other than the real one.
void MakeLyingArchive(const fs::path& package, const std::string& name, const std::string& content,
                      std::uint32_t declaredSize) {
  std::string deflated(compressBound(content.size()) + 64, '\0');
  z_stream z{};
  ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  z.avail_in = static_cast<uInt>(content.size());
  z.next_out = reinterpret_cast<Bytef*>(deflated.data());
  z.avail_out = static_cast<uInt>(deflated.size());
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  deflated.resize(z.total_out);
  deflateEnd(&z);
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()),
                                                    static_cast<uInt>(content.size())));
  std::string out;
  const auto u16 = [&](unsigned v) { out += static_cast<char>(v & 0xFF); out += static_cast<char>((v >> 8) & 0xFF); };
  const auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  const auto header = [&](bool central) {
    u32(central ? 0x02014b50 : 0x04034b50);
    if (central) u16(0x0314);
    u16(20);
    u16(0);
    u16(8);
    u16(0);
    u16(0x21);
    u32(crc);
    u32(static_cast<std::uint32_t>(deflated.size()));
    u32(declaredSize);
    u16(static_cast<unsigned>(name.size()));
    u16(0);
    if (central) {
      u16(0);
      u16(0);
      u16(0);
      u32(static_cast<std::uint32_t>(S_IFREG | 0644) << 16);
      u32(0);
    }
    out += name;
  };
  header(false);
  out += deflated;
  const auto centralAt = static_cast<std::uint32_t>(out.size());
  header(true);
  const auto centralSize = static_cast<std::uint32_t>(out.size()) - centralAt;
  u32(0x06054b50);
  u16(0);
  u16(0);
  u16(1);
  u16(1);
  u32(centralSize);
  u32(centralAt);
  u16(0);
  Write(package, out);
}

class BackUpPackageTest : public ::testing::Test {
 protected:
  fs::path Root() const { return temp_.Root(); }
  TempFolder temp_{"qp_backup_"};
  ScriptedQuestions ui_;  // No to every question unless a test queues Yes
};

TEST_F(BackUpPackageTest, PackageHoldsTheFigureAndTheDataFilesThatExist) {
  // Three series, one of whose files is missing; one data file elsewhere.
  const fs::path work = Root() / "work";
  Write(work / "talk.qpf", "Figure property file for Quillplot ver.2.90\n");
  Write(work / "a.txt", "1 2\n3 4\n");
  Write(Root() / "other" / "b.dat", "5 6\n");
  FigureModel m;
  m.FigFileName[0] = (work / "talk.qpf").string();
  m.NumDataSeries = 3;
  m.DataSeries[1] = (work / "a.txt").string();
  m.DataSeries[2] = (work / "gone.txt").string();
  m.DataSeries[3] = (Root() / "other" / "b.dat").string();
  const std::vector<std::string> files = BackUpFiles(m);
  ASSERT_EQ(files.size(), 3u);

  const fs::path package = Root() / "out" / "talk.fgb";
  fs::create_directories(package.parent_path());
  std::string error;
  ASSERT_TRUE(WriteBackUpPackage(package.string(), files, error)) << error;
  EXPECT_EQ(Entries(package), (std::vector<std::string>{"a.txt", "b.dat", "talk.qpf"}));
  // Nothing of the user's was moved, and nothing staged beside it.
  EXPECT_EQ(Tree(work), (std::vector<std::string>{"a.txt", "talk.qpf"}));
  EXPECT_EQ(Tree(package.parent_path()), std::vector<std::string>{"talk.fgb"});

  // Round trip: the same bytes, the figure under the package's name.
  const fs::path into = Root() / "into";
  fs::create_directories(into);
  const std::string before = Read(package);
  const ExtractResult r = ExtractBackUpPackage(package.string(), into.string(), ui_);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.figureFile, (into / "talk.qpf").string());
  EXPECT_EQ(Tree(into), (std::vector<std::string>{"a.txt", "b.dat", "talk.qpf"}));
  EXPECT_EQ(Read(into / "a.txt"), "1 2\n3 4\n");
  EXPECT_EQ(Read(into / "b.dat"), "5 6\n");
  EXPECT_EQ(Read(into / "talk.qpf"), "Figure property file for Quillplot ver.2.90\n");
  // The package is read where it lies, under its own name.
  EXPECT_EQ(Read(package), before);
}

TEST_F(BackUpPackageTest, WritingReplacesAnOldPackageOnlyWhenDone) {
  Write(Root() / "f.qpf", "new figure");
  Write(Root() / "pkg" / "f.fgb", "an old package");
  std::string error;
  ASSERT_TRUE(WriteBackUpPackage((Root() / "pkg" / "f.fgb").string(), {(Root() / "f.qpf").string()}, error));
  EXPECT_EQ(Entries(Root() / "pkg" / "f.fgb"), std::vector<std::string>{"f.qpf"});

  // A package named like a file it is to hold is refused: the file stays.
  EXPECT_FALSE(WriteBackUpPackage((Root() / "f.qpf").string(), {(Root() / "f.qpf").string()}, error));
  EXPECT_NE(error.find("f.qpf"), std::string::npos);
  EXPECT_EQ(Read(Root() / "f.qpf"), "new figure");
  // Nothing to hold: the old package is not touched.
  const std::string old = Read(Root() / "pkg" / "f.fgb");
  EXPECT_FALSE(WriteBackUpPackage((Root() / "pkg" / "f.fgb").string(), {}, error));
  EXPECT_EQ(Read(Root() / "pkg" / "f.fgb"), old);
}

// A package always ends in ".fgb" and never takes the place of a figure file,
// whatever name was typed for it.
TEST_F(BackUpPackageTest, PackageNamesEndInFgbAndNeverReplaceAFigure) {
  const std::string figure = "Figure property file for Quillplot ver.2.90\n";
  Write(Root() / "work" / "Spline.qpf", figure);
  Write(Root() / "work" / "Spline.txt", "1 2\n");
  Write(Root() / "out" / "Legend.qpf", figure);
  Write(Root() / "out" / "Old.FIG", "Figure property file for Quillplot ver.1.39\n");
  Write(Root() / "out" / "saved.fgb", figure);  // a figure saved under a package's name
  const std::vector<std::string> files = {(Root() / "work" / "Spline.qpf").string(),
                                          (Root() / "work" / "Spline.txt").string()};
  struct Case {
    const char* typed;
    const char* package;  // the name it stands for
    bool written;
  };
  const Case cases[] = {
      {"talk.fgb", "talk.fgb", true},
      {"talk.FGB", "talk.FGB", true},
      {"talk", "talk.fgb", true},
      {"notes.txt", "notes.txt.fgb", true},
      {"Legend.qpf", "Legend.qpf.fgb", false},  // an existing figure file
      {"Spline.qpf", "Spline.qpf.fgb", false},  // named like the figure, not there yet
      {"Old.FIG", "Old.FIG.fgb", false},
      {"saved.fgb", "saved.fgb", false},  // holds a figure property file
      {"saved", "saved.fgb", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string typed = (Root() / "out" / c.typed).string();
    EXPECT_EQ(BackUpPackagePath(typed), (Root() / "out" / c.package).string());
    EXPECT_EQ(PackageNameProblem(typed).has_value(), !c.written);
    std::string error, written;
    EXPECT_EQ(WriteBackUpPackage(typed, files, error, &written), c.written) << error;
    if (c.written) {
      EXPECT_EQ(written, (Root() / "out" / c.package).string());
      EXPECT_EQ(Entries(written), (std::vector<std::string>{"Spline.qpf", "Spline.txt"}));
    } else {
      EXPECT_TRUE(written.empty());
      EXPECT_NE(error.find("is a figure file"), std::string::npos) << error;
      EXPECT_NE(error.find(c.typed), std::string::npos) << error;
    }
  }
  // The figure files are as they were, and no archive lies beside them.
  EXPECT_EQ(Read(Root() / "out" / "Legend.qpf"), figure);
  EXPECT_EQ(Read(Root() / "out" / "saved.fgb"), figure);
  EXPECT_EQ(Read(Root() / "out" / "Old.FIG"), "Figure property file for Quillplot ver.1.39\n");
  EXPECT_EQ(Tree(Root() / "out"), (std::vector<std::string>{"Legend.qpf", "Old.FIG", "notes.txt.fgb", "saved.fgb",
                                                            "talk.FGB", "talk.fgb"}));
}

TEST_F(BackUpPackageTest, ExtractedFigureIsNamedAfterThePackage) {
  EXPECT_EQ(ExtractedFigurePath("/home/u/Work", "/tmp/talk.fgb"), "/home/u/Work/talk.qpf");
  EXPECT_EQ(ExtractedFigurePath("/", "/tmp/talk.fgb"), "/talk.qpf");
  EXPECT_EQ(ExtractedFigurePath("/home/u/Work/", "talk.v2.fgb"), "/home/u/Work/talk.v2.qpf");

  // A renamed package still opens the one figure it holds.
  MakeArchive(Root() / "talk copy.fgb", {{"talk.qpf", "fig"}, {"a.txt", "1 2"}});
  fs::create_directories(Root() / "x");
  const ExtractResult r = ExtractBackUpPackage((Root() / "talk copy.fgb").string(), (Root() / "x").string(), ui_);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.figureFile, (Root() / "x" / "talk.qpf").string());
}

TEST(EntryNames, OnlyBareFileNamesAreWritten) {
  for (const char* good : {"talk.qpf", "a b.txt", "C:data.txt", "\u00E9t\u00E9.dat", "old.FIG", "run.out", "map.xy",
                           "bg.jpeg", "bg.PNG", "x..y.csv"})
    EXPECT_FALSE(EntryNameProblem(good).has_value()) << good;
  for (const char* bad : {"", ".", "..", "../../.bashrc", "/etc/passwd", "sub/a.txt", "a\\..\\..\\b", "C:\\x.txt", "dir/"})
    EXPECT_TRUE(EntryNameProblem(bad).has_value()) << bad;
}

// Hidden names are the start-up files of the user's shell and programs; any
// other kind of file has no business in a figure's package either.
TEST(EntryNames, HiddenNamesAndForeignKindsAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {".bashrc", "hidden"},
      {".profile", "hidden"},
      {".hidden.txt", "hidden"},
      {".txt", "hidden"},
      {"..x", "hidden"},
      {"x..", "no figure, data or picture"},
      {"id_rsa", "no figure, data or picture"},
      {"run.sh", "no figure, data or picture"},
      {"start.desktop", "no figure, data or picture"},
      {"a.txt.sh", "no figure, data or picture"},
      {"tab\tname.txt", "broken"},
      {"line\nbreak.txt", "broken"},
  };
  for (const auto& [name, why] : cases) {
    const std::optional<std::string> problem = EntryNameProblem(name);
    ASSERT_TRUE(problem.has_value()) << name;
    EXPECT_NE(problem->find(why), std::string::npos) << name << ": " << *problem;
  }
}

TEST_F(BackUpPackageTest, HostileEntriesRefuseThePackageAndWriteNothing) {
  const std::vector<std::pair<std::string, std::string>> hostile = {
      {"../../.bashrc", "echo owned"},
      {"/tmp/qp-absolute-entry.txt", "absolute"},
      {"sub/../../x.txt", "climbs"},
      {"link.txt", "->/etc/passwd"},
      {".bashrc", "echo owned"},
      {".profile", "echo owned"},
      {"run.sh", "echo owned"},
  };
  const fs::path into = Root() / "a" / "b" / "into";
  fs::create_directories(into);
  for (const auto& entry : hostile) {
    SCOPED_TRACE(entry.first);
    const fs::path package = Root() / "hostile.fgb";
    // A harmless figure before and after the hostile entry.
    MakeArchive(package, {{"hostile.qpf", "fig"}, entry, {"z.txt", "1 2"}});
    const ExtractResult r = ExtractBackUpPackage(package.string(), into.string(), ui_);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(entry.first), std::string::npos) << r.error;
    EXPECT_TRUE(r.written.empty());
    EXPECT_TRUE(Tree(into).empty());
    EXPECT_EQ(Tree(Root()), (std::vector<std::string>{"a", "a/b", "a/b/into", "hostile.fgb"}));
  }
  EXPECT_FALSE(fs::exists("/tmp/qp-absolute-entry.txt"));
}

TEST_F(BackUpPackageTest, ALinkInTheFolderIsReplacedNotFollowed) {
  Write(Root() / "precious.txt", "keep me");
  const fs::path into = Root() / "into";
  fs::create_directories(into);
  fs::create_symlink(Root() / "precious.txt", into / "a.txt");
  MakeArchive(Root() / "p.fgb", {{"p.qpf", "fig"}, {"a.txt", "from the package"}});
  ui_.QueueAnswer(Answer::Yes);  // the link is asked about like a file
  const ExtractResult r = ExtractBackUpPackage((Root() / "p.fgb").string(), into.string(), ui_);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(ui_.Count("ask"), 1);
  EXPECT_NE(ui_.Log()[0].text.find("a.txt"), std::string::npos);
  EXPECT_EQ(Read(Root() / "precious.txt"), "keep me");
  EXPECT_FALSE(fs::is_symlink(into / "a.txt"));
  EXPECT_EQ(Read(into / "a.txt"), "from the package");
}

// Every file below `root` with its content, links as their targets.
std::vector<std::string> Snapshot(const fs::path& root) {
  std::vector<std::string> items;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).string();
    if (e.is_symlink())
      items.push_back(name + " -> " + fs::read_symlink(e.path()).string());
    else if (e.is_regular_file())
      items.push_back(name + ": " + Read(e.path()));
    else
      items.push_back(name + "/");
  }
  std::sort(items.begin(), items.end());
  return items;
}

TEST_F(BackUpPackageTest, FilesOfTheUserAreReplacedOnlyAfterAQuestion) {
  const fs::path into = Root() / "into";
  Write(into / "Spline.txt", "the user's own data");
  Write(into / "notes.txt", "unrelated");
  MakeArchive(Root() / "Spline.fgb", {{"Spline.qpf", "fig"}, {"Spline.txt", "1 2"}, {"extra.dat", "3 4"}});
  const std::vector<std::string> before = Snapshot(Root());

  // No, as the unanswered question defaults to: nothing anywhere changes.
  ExtractResult r = ExtractBackUpPackage((Root() / "Spline.fgb").string(), into.string(), ui_);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.declined);
  EXPECT_TRUE(r.written.empty());
  EXPECT_EQ(Snapshot(Root()), before);
  ASSERT_EQ(ui_.Count("ask"), 1);
  const ScriptedQuestions::Record question = ui_.Log()[0];
  // It names the clashing file only, and its default button is No.
  EXPECT_NE(question.text.find("Spline.txt"), std::string::npos) << question.text;
  EXPECT_EQ(question.text.find("Spline.qpf"), std::string::npos) << question.text;
  EXPECT_EQ(question.text.find("extra.dat"), std::string::npos) << question.text;
  EXPECT_NE(question.caption.find("YesNoDefaultNo"), std::string::npos) << question.caption;

  // Yes replaces it.
  ui_.QueueAnswer(Answer::Yes);
  r = ExtractBackUpPackage((Root() / "Spline.fgb").string(), into.string(), ui_);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Read(into / "Spline.txt"), "1 2");
  EXPECT_EQ(Read(into / "notes.txt"), "unrelated");
  EXPECT_EQ(Tree(into), (std::vector<std::string>{"Spline.qpf", "Spline.txt", "extra.dat", "notes.txt"}));

  // Into a folder without those names nothing is asked.
  fs::create_directories(Root() / "fresh");
  r = ExtractBackUpPackage((Root() / "Spline.fgb").string(), (Root() / "fresh").string(), ui_);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ui_.Count("ask"), 2);
}

TEST_F(BackUpPackageTest, FilesOutsideTheFigureFolderGoInOnlyWhenTheUserAgrees) {
  const fs::path work = Root() / "work";
  const fs::path home = Root() / "home";
  Write(work / "fig.qpf", "figure");
  Write(work / "a.txt", "1 2");
  Write(work / "sub" / "b.dat", "3 4");
  Write(home / "private" / "accounts.csv", "secret");
  Write(home / ".ssh" / "id_rsa", "KEY");
  Write(work / ".hidden.txt", "5 6");
  // A link beside the figure to a file elsewhere counts as elsewhere.
  Write(home / "notes.csv", "private notes");
  fs::create_symlink(home / "notes.csv", work / "link.csv");
  FigureModel m;
  m.FigFileName[0] = (work / "fig.qpf").string();
  const std::vector<std::string> series = {
      (work / "a.txt").string(),       (work / "sub" / "b.dat").string(), (home / "private" / "accounts.csv").string(),
      (home / ".ssh" / "id_rsa").string(), (work / "link.csv").string(), "/dev/zero",
      (work / ".hidden.txt").string(), (work / "../work/a.txt").string(),
  };
  m.NumDataSeries = static_cast<int>(series.size());
  for (std::size_t i = 0; i < series.size(); ++i) m.DataSeries[i + 1] = series[i];

  // Only regular files are collected: a device would never end.
  const std::vector<std::string> all = BackUpFiles(m);
  EXPECT_EQ(std::count(all.begin(), all.end(), "/dev/zero"), 0);

  const std::vector<std::string> inside = {(work / "fig.qpf").string(), (work / "a.txt").string(),
                                           (work / "sub" / "b.dat").string()};
  // No, the default.
  EXPECT_EQ(ConfirmedBackUpFiles(m, ui_), inside);
  ASSERT_EQ(ui_.Count("ask"), 1);
  ASSERT_EQ(ui_.Count("tell"), 1);
  std::string asked, told;
  for (const auto& r : ui_.Log()) (r.kind == "ask" ? asked : told) += r.text + r.caption;
  EXPECT_NE(asked.find("accounts.csv"), std::string::npos) << asked;
  EXPECT_NE(asked.find("link.csv"), std::string::npos) << asked;
  EXPECT_NE(asked.find("YesNoDefaultNo"), std::string::npos) << asked;
  EXPECT_EQ(asked.find("a.txt"), std::string::npos) << asked;
  EXPECT_EQ(asked.find("b.dat"), std::string::npos) << asked;
  // Names no package can carry are left out and said so.
  EXPECT_NE(told.find("id_rsa"), std::string::npos) << told;
  EXPECT_NE(told.find(".hidden.txt"), std::string::npos) << told;

  // The package made after No holds nothing from outside.
  const fs::path package = Root() / "out" / "fig.fgb";
  fs::create_directories(package.parent_path());
  std::string error;
  ASSERT_TRUE(WriteBackUpPackage(package.string(), ConfirmedBackUpFiles(m, ui_), error)) << error;
  EXPECT_EQ(Entries(package), (std::vector<std::string>{"a.txt", "b.dat", "fig.qpf"}));

  // Yes adds them.
  ui_.QueueAnswer(Answer::Yes);
  std::vector<std::string> agreed = inside;
  agreed.push_back((home / "private" / "accounts.csv").string());
  agreed.push_back((work / "link.csv").string());
  EXPECT_EQ(ConfirmedBackUpFiles(m, ui_), agreed);

  // A figure whose files all lie beside it asks nothing.
  m.NumDataSeries = 2;
  const int asks = ui_.Count("ask");
  EXPECT_EQ(ConfirmedBackUpFiles(m, ui_), inside);
  EXPECT_EQ(ui_.Count("ask"), asks);
}

TEST_F(BackUpPackageTest, OversizedPackagesAndBombsAreRefused) {
  const fs::path into = Root() / "into";
  fs::create_directories(into);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;  // in the message
  };
  const std::vector<Case> cases = {
      // 3 MB of zeros deflate to a few kilobytes: far beyond 100 to 1.
      {"bomb", [](const fs::path& p) { MakeArchive(p, {{"bomb.qpf", std::string(3'000'000, '\0')}}); }, "100 times"},
      // The central directory declares 3 GB.
      {"declared 3 GB", [](const fs::path& p) { MakeLyingArchive(p, "big.txt", "small", 3'000'000'000u); }, "2000 MB"},
      // It declares 10 bytes, but the data inflate to 200 kB.
      {"more than declared", [](const fs::path& p) { MakeLyingArchive(p, "lie.txt", std::string(200'000, 'x'), 10); }, "lie.txt"},
      // A package of many gigabytes (a sparse file) is not even opened.
      {"package of 3 GB",
       [](const fs::path& p) {
         Write(p, "");
         ASSERT_EQ(::truncate(p.c_str(), 3'000'000'000LL), 0);
       },
       "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path package = Root() / (std::string(c.what) + ".fgb");
    c.make(package);
    const ExtractResult r = ExtractBackUpPackage(package.string(), into.string(), ui_);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    EXPECT_TRUE(Tree(into).empty());
    fs::remove(package);
  }

  // Well-compressing data of a modest size extract.
  std::string column;
  for (int k = 0; k < 20'000; ++k) column += "0.000 0.000\n";
  MakeArchive(Root() / "flat.fgb", {{"flat.qpf", "fig"}, {"flat.txt", column}});
  const ExtractResult r = ExtractBackUpPackage((Root() / "flat.fgb").string(), into.string(), ui_);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Read(into / "flat.txt"), column);
}

TEST_F(BackUpPackageTest, LimitsHoldAtTheirBoundaries) {
  MakeArchive(Root() / "p.fgb", {{"p.qpf", std::string(600, 'a')}, {"d.txt", std::string(400, 'b')}});
  const std::string package = (Root() / "p.fgb").string();
  const auto size = static_cast<std::uint64_t>(FileSize(package));
  struct Case {
    PackageLimits limits;
    bool ok;
  };
  const std::vector<Case> cases = {
      {{.maxTotalBytes = 1000}, true},
      {{.maxTotalBytes = 999}, false},
      {{.maxPackageBytes = size}, true},
      {{.maxPackageBytes = size - 1}, false},
      // 1000 bytes inflated: the ratio is checked only above its floor.
      {{.maxRatio = 1, .ratioFloorBytes = 0}, size >= 1000},
      {{.maxRatio = 1, .ratioFloorBytes = 1000}, true},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const PackageCheck check = CheckBackUpPackage(package, cases[k].limits);
    EXPECT_EQ(check.ok, cases[k].ok) << "case " << k << ": " << check.error;
    EXPECT_EQ(check.entries.size(), check.ok ? 2u : 0u);
  }
}

TEST_F(BackUpPackageTest, UnreadablePackagesAreReported) {
  Write(Root() / "text.fgb", "this is no archive");
  fs::create_directories(Root() / "into");
  for (const char* name : {"text.fgb", "missing.fgb"}) {
    const ExtractResult r = ExtractBackUpPackage((Root() / name).string(), (Root() / "into").string(), ui_);
    EXPECT_FALSE(r.ok) << name;
    EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
  }
}

}  // namespace
