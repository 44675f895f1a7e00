#include "model/FilePaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "model/RegularFile.h"

namespace fs = std::filesystem;

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Collapses runs of "/" into one.
// In one pass: a long run of separators in a hostile line would otherwise
// take time growing with the square of its length.
std::string SingleSlashes(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '/' || out.empty() || out.back() != '/') out += c;
  return out;
}

// An absolute path with "." and ".." resolved by the text alone, as the
// folders it names read: "/a/b/../c.txt" is "/a/c.txt". Without this a ".."
// inside a path would be taken for a folder to climb out of, naming another
// file. Runs of "/" become one; ".." at the root stays at the root.
std::string LexicallyNormal(const std::string& absolute) {
  std::vector<std::string_view> parts;
  const std::string_view s(absolute);
  std::size_t at = 0;
  while (at <= s.size()) {
    std::size_t end = s.find('/', at);
    if (end == std::string_view::npos) end = s.size();
    const std::string_view part = s.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string out;
  out.reserve(absolute.size());
  for (const std::string_view part : parts) {
    out += '/';
    out += part;
  }
  return out.empty() ? std::string("/") : out;
}

// A folder without trailing "/"; the root becomes "" so that folder + "/"
// is always the prefix of the paths inside it.
std::string FolderKey(std::string dir) {
  dir = ToSlashes(std::move(dir));
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

// Parent folder in FolderKey form; the root stays the root.
std::string ParentKey(const std::string& dir) {
  const std::size_t slash = dir.rfind('/');
  if (slash == std::string::npos) return "";
  return dir.substr(0, slash);
}

// `path` lies inside `dir` (FolderKey form): it begins with dir followed by a
// separator. A bare substring test would take "/data" for a folder of
// "/mydata/x.txt" or "/b/data/x.txt" and produce a wrong relative path.
bool Inside(const std::string& path, const std::string& dir) { return StartsWith(path, dir + "/"); }

std::string ErrnoText(const std::string& what, const std::string& path, int err) {
  return what + " \"" + path + "\": " + std::strerror(err);
}

}  // namespace

std::string ToSlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string GetRelativeDirectory(const std::string& origin, const std::string& path) {
  std::string dir = FolderKey(origin);
  if (StartsWith(dir, "/")) dir = FolderKey(LexicallyNormal(dir));
  std::string rest = ToSlashes(path);
  if (!StartsWith(rest, "/")) return rest;  // already relative
  // "/a//b" names "/a/b"; a doubled separator left after the folder's part
  // would make the result absolute, naming another file. A ".." inside the
  // path is resolved first: the relative path climbs only at its start.
  rest = LexicallyNormal(rest);
  if (Inside(rest, dir)) return rest.substr(dir.size() + 1);

  // Climb from the figure's folder until a folder holds the path; the root
  // holds every absolute path.
  std::string up;
  std::string d = dir;
  do {
    up += "../";
    d = ParentKey(d);
  } while (!d.empty() && !Inside(rest, d));
  if (StartsWith(rest, d + "/")) rest.erase(0, d.size() + 1);
  return SingleSlashes(up + rest);
}

std::string GetAbsoluteDirectory(const std::string& origin, const std::string& path) {
  std::string rest = ToSlashes(path);
  if (StartsWith(rest, "/")) return rest.find("/.") == std::string::npos ? rest : LexicallyNormal(rest);
  std::string d = FolderKey(origin);
  // Resolved by the text: a leading "../" climbs one folder each, as ever,
  // and one further in ("a/../b.txt") or a name ending in dots ("x../y.txt")
  // is read as the folders it names.
  if (d.empty() || StartsWith(d, "/")) return LexicallyNormal(d + "/" + rest);
  std::size_t at;
  while ((at = rest.find("../")) != std::string::npos) {
    d = ParentKey(d);
    rest.erase(at, 3);
  }
  return SingleSlashes(d + "/" + rest);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return "";
  if (slash == 0) return path.substr(0, 1);  // the root keeps its separator
  return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionOf(const std::string& path) {
  const std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string WithoutExtension(const std::string& path) {
  return path.substr(0, path.size() - ExtensionOf(path).size());
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(fs::path(path), ec);
}

bool DirectoryExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(fs::path(path), ec);
}

long long FileSize(const std::string& path) {
  if (!FileExists(path)) return -1;
  std::error_code ec;
  const auto size = fs::file_size(fs::path(path), ec);
  return ec ? -1 : static_cast<long long>(size);
}

std::int64_t FileTimeStamp(const std::string& path) {
  if (path.empty()) return 0;
  std::error_code ec;
  const auto stamp = fs::last_write_time(fs::path(path), ec);
  if (ec) return 0;
  const auto sys = std::chrono::file_clock::to_sys(stamp);
  return std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count();
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string* reason) {
  out.clear();
  RegularFile file;
  if (!file.Open(path)) {
    if (reason) *reason = file.Reason();
    return false;
  }
  const auto tooLarge = [&] {
    out.clear();
    out.shrink_to_fit();
    if (reason) *reason = "larger than " + std::to_string(kLargestWholeFile >> 20) + " MB";
    return false;
  };
  if (file.Size() > static_cast<std::int64_t>(kLargestWholeFile)) return tooLarge();
  out.reserve(static_cast<std::size_t>(file.Size()));
  // A file that grows while it is read is read to its end as it is then,
  // but never past the limit.
  char piece[1 << 16];
  while (true) {
    const ssize_t got = ::read(file.Descriptor(), piece, sizeof piece);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (reason) *reason = std::strerror(errno);
      out.clear();
      return false;
    }
    if (got == 0) return true;
    if (out.size() + static_cast<std::size_t>(got) > kLargestWholeFile) return tooLarge();
    out.append(piece, static_cast<std::size_t>(got));
  }
}

namespace {

// A stream buffer writing straight to a file descriptor; the first failure
// of the system call is kept for the message.
class FileDescriptorBuffer : public std::streambuf {
 public:
  explicit FileDescriptorBuffer(int fd) : fd_(fd), buffer_(1 << 16) { Reset(); }
  int error = 0;

 protected:
  int_type overflow(int_type ch) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    return traits_type::not_eof(ch);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  void Reset() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  bool Drain() {
    const char* data = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0) {
      const ssize_t written = ::write(fd_, data, left);
      if (written < 0) {
        if (errno == EINTR) continue;
        error = errno;
        return false;
      }
      data += written;
      left -= static_cast<std::size_t>(written);
    }
    Reset();
    return true;
  }

  int fd_;
  std::vector<char> buffer_;
};

}  // namespace

std::string PlantedLinkOnPath(const std::string& path) {
  if (path.empty()) return {};
  // The path is walked one name at a time as the kernel walks it: `done` is
  // the real folder reached so far ("" for the root), `rest` the names still
  // to go, with a link's target put in front of them when it is followed.
  std::string done;
  if (path.front() != '/') {
    std::error_code ec;
    done = fs::current_path(ec).string();
    if (ec) return {};
    if (done == "/") done.clear();
  }
  std::deque<std::string> rest;
  const auto putInFront = [&rest](const std::string& p) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= p.size()) {
      std::size_t end = p.find('/', start);
      if (end == std::string::npos) end = p.size();
      if (end > start) names.push_back(p.substr(start, end - start));
      start = end + 1;
    }
    rest.insert(rest.begin(), names.begin(), names.end());
  };
  putInFront(path);
  int links = 0;
  while (!rest.empty()) {
    const std::string name = rest.front();
    rest.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      done = ParentKey(done);
      continue;
    }
    const std::string next = done + "/" + name;
    struct stat entry {};
    if (::lstat(next.c_str(), &entry) != 0) return {};  // nothing there yet: no link to follow
    if (!S_ISLNK(entry.st_mode)) {
      done = next;
      continue;
    }
    struct stat folder {};
    if (::stat(done.empty() ? "/" : done.c_str(), &folder) != 0) return {};
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (shared && entry.st_uid != ::geteuid() && entry.st_uid != folder.st_uid) return next;
    // A loop of links fails the write itself; nothing more to check here.
    if (++links > 40) return {};
    std::vector<char> target(static_cast<std::size_t>(entry.st_size > 0 ? entry.st_size : 4096) + 1);
    const ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return {};
    const std::string to(target.data(), static_cast<std::size_t>(n));
    if (!to.empty() && to.front() == '/') done.clear();
    putInFront(to);
  }
  return {};
}

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write,
                         std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  if (path.empty()) return fail("No file name was given.");
  if (const std::string link = PlantedLinkOnPath(path); !link.empty())
    return fail("Cannot write \"" + path + "\": the way to it leads through the link \"" + link +
                "\", which another user made in a folder that everyone may write to.");

  // Writing through a link replaces the file it points to, not the link.
  std::string target = path;
  std::error_code ec;
  if (fs::is_symlink(fs::path(path), ec)) {
    const fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
    if (!ec) target = resolved.string();
  }
  if (DirectoryExists(target)) return fail("\"" + path + "\" is a folder.");

  // Keep the permissions of the file being replaced.
  struct stat old {};
  const bool hadFile = ::stat(target.c_str(), &old) == 0;

  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(target);
  const std::string prefix = (folder.empty() ? std::string() : (folder == "/" ? folder : folder + "/")) + "." +
                             FileNameOf(target) + ".tmp";
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = prefix + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return fail(ErrnoText("Cannot write", path, errno));
  }
  if (fd < 0) return fail(ErrnoText("Cannot write", path, EEXIST));

  auto abandon = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(ErrnoText("Cannot write", path, err));
  };
  if (hadFile) (void)::fchmod(fd, old.st_mode & 07777);
  FileDescriptorBuffer buffer(fd);
  std::ostream out(&buffer);
  const bool wrote = write(out);
  out.flush();
  if (!wrote || !out) return abandon(buffer.error != 0 ? buffer.error : EIO);
  if (::fsync(fd) != 0) return abandon(errno);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return fail(ErrnoText("Cannot write", path, err));
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return fail(ErrnoText("Cannot write", path, err));
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
  return WriteFileAtomically(
      path,
      [&](std::ostream& out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return true;
      },
      error);
}

std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}
