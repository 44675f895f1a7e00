#pragma once
// Paths written into figure files are relative to the file that names them.
// Both "\\" and "/" are read as separators; "/" is written.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Relative path of `path` seen from the folder `origin` (no trailing separator).
// A path inside `origin` (letter case compared exactly) loses that prefix;
// any other absolute path climbs with "../" to the nearest common folder.
std::string GetRelativeDirectory(const std::string& origin, const std::string& path);
// Absolute path of `path` (relative to `origin`, or already absolute).
std::string GetAbsoluteDirectory(const std::string& origin, const std::string& path);
// Every "\\" turned into "/".
std::string ToSlashes(std::string path);
// Folder part without trailing separator ("" when none; the root stays "/"),
// and file name part. Both accept "\\" and "/".
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);
std::string ExtensionOf(const std::string& path);  // with the dot, as written
// `name` in `folder` with one "/" between them; `name` alone when `folder` is "".
std::string JoinPath(const std::string& folder, const std::string& name);
// `path` without the extension of its file name ("/a.b/c.qpf" -> "/a.b/c").
std::string WithoutExtension(const std::string& path);
bool FileExists(const std::string& path);          // a regular file
bool DirectoryExists(const std::string& path);
long long FileSize(const std::string& path);  // -1 when it does not exist
// Modification time in nanoseconds since 1970; 0 when it does not exist.
std::int64_t FileTimeStamp(const std::string& path);
// The lines of a text: split at "\n", a "\r" before it dropped; a last
// line end adds no line.
std::vector<std::string> SplitTextLines(const std::string& text);
// Files read whole (figures, settings, language, slide-show, help and
// message files) are small; one larger than this is refused rather than
// allowed to exhaust memory.
inline constexpr std::size_t kLargestWholeFile = std::size_t{256} << 20;
// Reads a whole regular file; false (with the reason, when asked for) when
// it cannot be opened, is not a regular file (a FIFO, a device, a folder)
// or is larger than kLargestWholeFile.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* reason = nullptr);
// Writes through a temporary file renamed over `path`, so a failure never
// leaves a truncated file; false (with errno-text in `error`) on failure.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error = nullptr);
// The same with the content streamed by `write`, for output too large to be
// built in memory first; a false return or a failed stream abandons the file.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write,
                         std::string* error = nullptr);
