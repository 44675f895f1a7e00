/*
 * Writes and unpacks ZIP back-up packages that carry a figure file with the data and picture files
 * it reads. For writing, BackUpFiles gathers existing, distinct files, ConfirmedBackUpFiles drops
 * badly named ones and asks before taking files from outside the figure's folder, and
 * WriteBackUpPackage checks the package name and target before adding each file under its bare
 * name. For reading, CheckBackUpPackage must pass first: ExtractBackUpPackage uses its entry list,
 * in archive order, to stage each entry in a temporary file and renames them all into place only
 * when every one is complete.
 */
#include "model/BackUpPackage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <system_error>

#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/UserQuestions.h"

namespace {

namespace fs = std::filesystem;

struct ArchiveCloser {
  // zip_discard frees the archive without writing it, so an early return from WriteBackUpPackage
  // leaves no package behind.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

// Turns the code zip_open reports into libzip's text for it.
std::string OpenError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// How every figure property file begins, of whatever version.
constexpr char kFigureFileStart[] = "Figure property file";

// The package opened read-only where it lies; null with a message on failure.
Archive OpenPackage(const std::string& packagePath, std::string& error) {
  int code = 0;
  Archive archive(zip_open(packagePath.c_str(), ZIP_RDONLY, &code));
  if (!archive) error = "Cannot read the back-up package " + Quoted(packagePath) + ": " + OpenError(code);
  return archive;
}

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // False when either file is missing or cannot be examined, so two unreadable paths never count
  // as one file.
  return fs::equivalent(a, b, ec) && !ec;
}

// The file type a Unix-made entry declares (0 when it declares none).
std::uint32_t UnixFileType(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return 0;
  if (system != ZIP_OPSYS_UNIX) return 0;
  // Unix-made entries keep the file mode in the upper 16 bits of their external attributes; the
  // S_IFMT bits tell a link or a device from a plain file.
  return (attributes >> 16) & S_IFMT;
}

// A new file in `folder` under a name of its own, never through a link.
int CreateTemporary(const std::string& folder, std::string& path) {
  static std::atomic<unsigned> counter{0};
  // The process id and a counter shared by all calls keep names distinct. O_EXCL with O_NOFOLLOW
  // fails on any existing name, a link included; only EEXIST moves on to the next name, and after
  // 100 taken names the call gives up with EEXIST.
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = JoinPath(folder, ".qp-extract-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// `path` lies in `folder` or one of its subfolders, both with links
// resolved, so that a link beside the figure that points elsewhere counts
// as elsewhere.
bool InsideFolder(const std::string& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  if (ec) return false;
  auto f = folder.begin();
  auto p = real.begin();
  // Whole path components are compared, not characters: with folder /a/b, /a/b/x.dat is inside but
  // /a/bc/x.dat is not. A path canonical cannot resolve, such as a missing file, counts as
  // outside.
  for (; f != folder.end(); ++f, ++p)
    if (p == real.end() || *p != *f) return false;
  return true;
}

// The names one per line, for a question that lists them.
std::string ListLines(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += "\n    " + n;
  return text;
}

// Renames `from` to `to` only when nothing lies at `to`; EEXIST otherwise.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  // RENAME_NOREPLACE makes the kernel refuse a taken name with EEXIST; on failure the source file
  // stays where it was.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a hard link fails as well when the name is taken.
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  ::unlink(from.c_str());
  return 0;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  // write may take less than asked; the loop goes on from where it stopped and retries a call a
  // signal interrupted.
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::vector<std::string> BackUpFiles(const FigureModel& m) {
  std::vector<std::string> files;
  const auto add = [&](const std::string& path) {
    // Regular files only: a device or a pipe named as a data file would
    // make the package endless or hang its writing.
    if (path.empty() || !FileExists(path)) return;
    for (const std::string& f : files)
      if (f == path || SameFile(f, path)) return;
    files.push_back(path);
  };
  // The figure file comes first, at NumFigure held within 0..20, then data series 1 up to
  // NumDataSeries, never past NDS; a later path naming a listed file through another spelling or a
  // hard link is dropped.
  add(m.FigFileName[static_cast<std::size_t>(std::clamp<int>(m.NumFigure, 0, 20))]);
  for (int i = 1; i <= m.NumDataSeries && i <= NDS; ++i) add(m.DataSeries[static_cast<std::size_t>(i)]);
  return files;
}

std::string BackUpPackagePath(const std::string& chosen) {
  // The extension is compared without case: "a.FGB" stays, "a" becomes "a.fgb" and "a.zip" becomes
  // "a.zip.fgb"; an empty name stays empty.
  if (chosen.empty() || Lower(ExtensionOf(chosen)) == ".fgb") return chosen;
  return chosen + ".fgb";
}

std::optional<std::string> PackageNameProblem(const std::string& chosen) {
  const std::string extension = Lower(ExtensionOf(chosen));
  const std::string path = BackUpPackagePath(chosen);
  bool figureInside = false;
  if (FileExists(path)) {
    // Only the start of the file is needed to know a figure property file.
    std::ifstream in(path, std::ios::binary);
    std::string start(sizeof(kFigureFileStart) - 1, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    figureInside = in.gcount() == static_cast<std::streamsize>(start.size()) && start == kFigureFileStart;
  }
  // Refused for a figure extension in the name typed, though the package would go to
  // "plot.qpf.fgb", and for an existing package path whose content starts like a figure; a file
  // shorter than that start leaves gcount short and is not taken for one.
  if (extension != ".qpf" && extension != ".fig" && !figureInside) return std::nullopt;
  return Quoted(FileNameOf(chosen)) +
         " is a figure file. A back-up package is a ZIP archive named with the extension \".fgb\"; it never "
         "replaces a figure. Please choose another name.";
}

std::vector<std::string> ConfirmedBackUpFiles(const FigureModel& m, UserQuestions& questions) {
  const std::vector<std::string> all = BackUpFiles(m);
  std::vector<std::string> unnamed, outside, files;
  std::error_code ec;
  const fs::path figure = m.FigFileName[static_cast<std::size_t>(std::clamp<int>(m.NumFigure, 0, 20))];
  // When the figure's folder cannot be resolved, ec stays set and every file but the figure itself
  // counts as outside, so the user is asked about each.
  const fs::path folder = fs::weakly_canonical(figure.parent_path().empty() ? fs::path(".") : figure.parent_path(), ec);
  for (const std::string& f : all) {
    // Names are held to the entry rules because each file enters the package under its bare name,
    // and extraction refuses a package with a badly named entry.
    if (EntryNameProblem(FileNameOf(f)))
      unnamed.push_back(f);
    else if (f != figure.string() && (ec || !InsideFolder(f, folder)))
      outside.push_back(f);
    else
      files.push_back(f);
  }
  if (!unnamed.empty())
    questions.Tell("These files are left out of the back-up package: a package carries figure, data and picture "
                   "files under plain names only." + ListLines(unnamed),
                   "Quillplot", MessageKind::Warning);
  if (!outside.empty()) {
    const Answer answer = questions.Ask(
        "The figure reads these files from outside its folder:" + ListLines(outside) +
            "\n\nPut them into the back-up package as well? Whoever receives the package can read them.\n"
            "(No: the package is made without them.)",
        "Quillplot", Buttons::YesNoDefaultNo, MessageKind::Warning);
    // Only Yes takes the outside files; the default button is No.
    if (answer == Answer::Yes) files.insert(files.end(), outside.begin(), outside.end());
  }
  // In the order BackUpFiles gave them.
  std::vector<std::string> ordered;
  // Outside files were appended last; this puts the figure first again, in BackUpFiles' order.
  for (const std::string& f : all)
    if (std::find(files.begin(), files.end(), f) != files.end()) ordered.push_back(f);
  return ordered;
}

bool WriteBackUpPackage(const std::string& chosenPath, const std::vector<std::string>& files, std::string& error,
                        std::string* written) {
  // Every check runs before anything is opened for writing: the name, links on the way, a package
  // that would hold itself, no files, a folder in the way.
  if (const std::optional<std::string> problem = PackageNameProblem(chosenPath)) {
    error = *problem;
    return false;
  }
  const std::string packagePath = BackUpPackagePath(chosenPath);
  if (const std::string link = PlantedLinkOnPath(packagePath); !link.empty()) {
    error = "Cannot write " + Quoted(packagePath) + ": the way to it leads through the link " + Quoted(link) +
            ", which another user made in a folder that everyone may write to.";
    return false;
  }
  for (const std::string& f : files) {
    // SameFile also catches a data file reached through another spelling of the package path.
    if (f == packagePath || SameFile(f, packagePath)) {
      error = "The back-up package cannot be written over " + Quoted(packagePath) + ", which it is to hold.";
      return false;
    }
  }
  // libzip writes no file for an empty archive, and would remove an
  // existing package of that name instead.
  if (files.empty()) {
    error = "The figure has no file on disk to put into the back-up package.";
    return false;
  }
  if (DirectoryExists(packagePath)) {
    error = Quoted(packagePath) + " is a folder.";
    return false;
  }
  int code = 0;
  // libzip writes the archive under a temporary name and renames it over
  // the package only when it is complete.
  Archive archive(zip_open(packagePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!archive) {
    error = "Cannot write " + Quoted(packagePath) + ": " + OpenError(code);
    return false;
  }
  for (const std::string& f : files) {
    // A file that cannot be read is left out, as a copy that fails would be.
    if (::access(f.c_str(), R_OK) != 0 || !FileExists(f)) continue;
    // libzip reads the source file when zip_close writes the archive, not here.
    zip_source_t* source = zip_source_file(archive.get(), f.c_str(), 0, 0);
    if (source == nullptr) continue;
    // Entries are named by file name only; with ZIP_FL_OVERWRITE, two files of one name from
    // different folders leave only the later one. On failure the source is still the caller's and
    // is freed here.
    if (zip_file_add(archive.get(), FileNameOf(f).c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      error = "Cannot add " + Quoted(f) + " to the back-up package: " + zip_strerror(archive.get());
      return false;
    }
  }
  // After a failed zip_close the archive stays open and the deleter discards it; after success
  // zip_close has freed it, so the pointer is released instead.
  if (zip_close(archive.get()) != 0) {
    error = "Cannot write " + Quoted(packagePath) + ": " + zip_strerror(archive.get());
    return false;
  }
  archive.release();
  if (written != nullptr) *written = packagePath;
  return true;
}

bool PackageFileName(const std::string& name) {
  static const std::set<std::string> kinds = {
      ".qpf", ".fig",                                               // figures
      ".dat", ".txt", ".xy", ".in", ".out", ".prn", ".csv",         // data
      ".png", ".jpg", ".jpeg", ".bmp",                              // background pictures
  };
  const std::string ext = Lower(ExtensionOf(name));
  // The name must hold more than its extension, and the extension, compared without case, must be
  // one of those listed.
  return ext.size() < name.size() && kinds.count(ext) != 0;
}

// Each answer completes the sentence "its entry NAME ..." in CheckBackUpPackage's message. Slashes
// and backslashes are refused first so that no entry reaches outside the folder it is extracted
// into; bytes below 0x20 and 0x7F are control characters.
std::optional<std::string> EntryNameProblem(const std::string& name) {
  if (name.empty()) return "has no name";
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
    return "names a folder or a place outside the chosen folder";
  if (name == "." || name == "..") return "names a folder";
  for (const unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return "has a broken name";
  // Hidden files are the start-up and settings files of the user's shell
  // and programs (".bashrc", ".profile"): a figure has none.
  if (name.front() == '.') return "is a hidden file";
  if (!PackageFileName(name)) return "is no figure, data or picture file";
  return std::nullopt;
}

PackageCheck CheckBackUpPackage(const std::string& packagePath, const PackageLimits& limits) {
  PackageCheck check;
  const long long packageBytes = FileSize(packagePath);
  if (packageBytes < 0 || !FileExists(packagePath)) {
    check.error = "The back-up package " + Quoted(packagePath) + " does not exist.";
    return check;
  }
  // The package's own size is checked before libzip opens it.
  if (static_cast<std::uint64_t>(packageBytes) > limits.maxPackageBytes) {
    check.error = "The back-up package " + Quoted(packagePath) + " is too large to be extracted (" +
                  std::to_string(packageBytes / 1'000'000) + " MB).";
    return check;
  }
  Archive archive = OpenPackage(packagePath, check.error);
  if (!archive) return check;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0) {
      check.error = "Cannot read the back-up package " + Quoted(packagePath) + ": " + zip_strerror(archive.get());
      return check;
    }
    const std::string name = stat.name;
    const auto refuse = [&](const std::string& why) {
      check.error = "The back-up package " + Quoted(packagePath) + " is not extracted: its entry " + Quoted(name) +
                    " " + why + ".";
      check.entries.clear();
      return check;
    };
    if (const std::optional<std::string> problem = EntryNameProblem(name)) return refuse(*problem);
    const std::uint32_t type = UnixFileType(archive.get(), index);
    if (type == S_IFLNK) return refuse("is a symbolic link");
    if (type != 0 && type != S_IFREG) return refuse("is no plain file");
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE)
      return refuse("is encrypted");
    const std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
    total += size;
    // Each size is also checked alone, so a declared size near the 64-bit limit cannot wrap total
    // round to a small number. An entry declaring no size counts as 0, and extraction then allows
    // it no data.
    if (total > limits.maxTotalBytes || size > limits.maxTotalBytes) {
      check.error = "The back-up package " + Quoted(packagePath) + " is not extracted: its files would take more than " +
                    std::to_string(limits.maxTotalBytes / 1'000'000) + " MB.";
      check.entries.clear();
      return check;
    }
    check.entries.push_back({name, size});
  }
  // The ratio applies only above the floor, so small, highly compressible packages pass; with
  // maxRatio 100, a 1 MB package may hold up to 100 MB.
  if (total > limits.ratioFloorBytes && total > limits.maxRatio * static_cast<std::uint64_t>(packageBytes)) {
    check.error = "The back-up package " + Quoted(packagePath) +
                  " is not extracted: its files would take more than " + std::to_string(limits.maxRatio) +
                  " times its own size.";
    check.entries.clear();
    return check;
  }
  check.ok = true;
  return check;
}

std::string ExtractedFigurePath(const std::string& folder, const std::string& packagePath) {
  std::string path = folder + "/" + FileNameOf(WithoutExtension(packagePath)) + ".qpf";
  // Repeated slashes are collapsed: folder "/tmp/" gives "/tmp/NAME.qpf" rather than
  // "/tmp//NAME.qpf".
  for (std::size_t p = path.find("//"); p != std::string::npos; p = path.find("//")) path.erase(p, 1);
  return path;
}

ExtractResult ExtractBackUpPackage(const std::string& packagePath, const std::string& folder,
                                   UserQuestions& questions, const PackageLimits& limits) {
  ExtractResult result;
  const PackageCheck check = CheckBackUpPackage(packagePath, limits);
  if (!check.ok) {
    result.error = check.error;
    return result;
  }
  if (!DirectoryExists(folder)) {
    result.error = "The folder " + Quoted(folder) + " does not exist.";
    return result;
  }
  // Whatever lies under an entry's name (a file, a link, anything) is the
  // user's, and is replaced only when the user says so.
  std::set<std::string> replaceable;
  std::vector<std::string> clashes;
  for (const PackageEntry& e : check.entries) {
    if (DirectoryExists(JoinPath(folder, e.name))) {
      result.error = "Cannot extract " + Quoted(e.name) + ": a folder of that name is in " + Quoted(folder) + ".";
      return result;
    }
    struct stat st {};
    // lstat sees a link itself, even one pointing nowhere, so any taken name counts; the set keeps
    // a name the package holds twice from being listed twice.
    if (::lstat(JoinPath(folder, e.name).c_str(), &st) == 0 && replaceable.insert(e.name).second)
      clashes.push_back(e.name);
  }
  if (!clashes.empty()) {
    const Answer answer = questions.Ask(
        "The folder " + Quoted(folder) + " already holds files of these names:" + ListLines(clashes) +
            "\n\nReplace them with the files of the back-up package?\n(No: nothing is extracted.)",
        "Quillplot", Buttons::YesNoDefaultNo, MessageKind::Warning);
    if (answer != Answer::Yes) {
      result.declined = true;
      result.error = "Nothing was extracted from " + Quoted(packagePath) + ": the files in " + Quoted(folder) +
                     " were kept.";
      return result;
    }
  }
  // The archive is opened again for reading; the check above had its own handle.
  Archive archive = OpenPackage(packagePath, result.error);
  if (!archive) return result;

  // Every entry goes to a temporary file first; only when all are complete
  // are they renamed into place.
  std::vector<std::pair<std::string, std::string>> staged;  // temporary, final
  // Every temporary file made so far is removed, a partly written one included, since each is
  // listed in staged before its data is copied.
  const auto abandon = [&](const std::string& why) {
    for (const auto& s : staged) ::unlink(s.first.c_str());
    result.error = why;
    result.written.clear();
    return result;
  };
  std::uint64_t total = 0;
  std::vector<char> buffer(1 << 16);
  for (std::size_t i = 0; i < check.entries.size(); ++i) {
    const PackageEntry& e = check.entries[i];
    // Index i is the archive index because CheckBackUpPackage listed every entry in order,
    // skipping none.
    Entry entry(zip_fopen_index(archive.get(), i, 0));
    if (!entry) return abandon("Cannot read " + Quoted(e.name) + " from the back-up package: " + zip_strerror(archive.get()));
    std::string temp;
    const int fd = CreateTemporary(folder, temp);
    if (fd < 0) return abandon("Cannot write into " + Quoted(folder) + ": " + std::strerror(errno));
    staged.emplace_back(temp, JoinPath(folder, e.name));
    std::uint64_t written = 0;
    bool ok = true;
    std::string why;
    for (;;) {
      const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
      if (n == 0) break;
      if (n < 0) {
        ok = false;
        why = "Cannot read " + Quoted(e.name) + " from the back-up package: " + zip_file_strerror(entry.get());
        break;
      }
      written += static_cast<std::uint64_t>(n);
      total += static_cast<std::uint64_t>(n);
      // The sizes the archive declares are checked before; the data must keep to them.
      if (written > e.size || total > limits.maxTotalBytes) {
        ok = false;
        why = "The back-up package " + Quoted(packagePath) + " is not extracted: " + Quoted(e.name) +
              " holds more than the package declares.";
        break;
      }
      if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(n))) {
        ok = false;
        why = "Cannot write " + Quoted(JoinPath(folder, e.name)) + ": " + std::strerror(errno);
        break;
      }
    }
    // fsync puts the data on disk before the rename makes it visible under its final name.
    if (ok && ::fsync(fd) != 0) {
      ok = false;
      why = "Cannot write " + Quoted(JoinPath(folder, e.name)) + ": " + std::strerror(errno);
    }
    if (::close(fd) != 0 && ok) {
      ok = false;
      why = "Cannot write " + Quoted(JoinPath(folder, e.name)) + ": " + std::strerror(errno);
    }
    if (!ok) return abandon(why);
  }
  // The rename replaces a link of the same name, never the file it points
  // to. Only names the user agreed to, or that this extraction wrote itself
  // (a package may hold one name twice), are replaced.
  std::set<std::string> done;
  // Renames run in entry order; if one fails, it and the later temporary files are removed, while
  // files already renamed stay in place and stay listed in written.
  for (std::size_t k = 0; k < staged.size(); ++k) {
    const std::string& name = check.entries[k].name;
    const bool mayReplace = replaceable.count(name) != 0 || done.count(name) != 0;
    const int renamed = mayReplace ? ::rename(staged[k].first.c_str(), staged[k].second.c_str())
                                   : RenameWithoutReplacing(staged[k].first, staged[k].second);
    done.insert(name);
    if (renamed != 0) {
      const int err = errno;
      for (std::size_t j = k; j < staged.size(); ++j) ::unlink(staged[j].first.c_str());
      result.error = "Cannot write " + Quoted(staged[k].second) + ": " + std::strerror(err);
      return result;
    }
    result.written.push_back(staged[k].second);
  }

  result.figureFile = ExtractedFigurePath(folder, packagePath);
  const std::string expected = FileNameOf(result.figureFile);
  std::set<std::string> figures;
  bool hasExpected = false;
  for (const PackageEntry& e : check.entries) {
    if (e.name == expected) hasExpected = true;
    const std::string ext = Lower(ExtensionOf(e.name));
    if (ext == ".qpf" || ext == ".fig") figures.insert(e.name);
  }
  // The figure to open is the one named after the package; when the package holds no such file but
  // exactly one .qpf or .fig entry, that entry is used, and otherwise the expected path is kept.
  if (!hasExpected && figures.size() == 1) result.figureFile = JoinPath(folder, *figures.begin());
  result.ok = true;
  return result;
}
