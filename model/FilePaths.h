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
// "." and ".." inside an absolute path are resolved by its text first
// ("/d/a/b/../x.txt" is "/d/a/x.txt"); then a path inside `origin` (letter
// case compared exactly) loses that prefix, and any other absolute path
// climbs with "../" to the nearest common folder.
std::string GetRelativeDirectory(const std::string& origin, const std::string& path);
// Absolute path of `path` (relative to `origin`, or already absolute), with
// "." and ".." resolved by the text.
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
// The first symbolic link on the way to `path` (its folders and the file
// itself, links within links followed) that another user may have planted:
// one lying in a folder that is sticky and writable by everyone (such as
// /tmp) and owned neither by this user nor by the folder's owner. Such a
// link is not followed, since whoever made it chooses where the write
// lands; this is the rule the kernel applies when protected_symlinks is on,
// checked here whether or not it is. Empty when there is none.
std::string PlantedLinkOnPath(const std::string& path);
// Writes through a temporary file renamed over `path`, so a failure never
// leaves a truncated file; false (with errno-text in `error`) on failure.
// A link at `path` is followed and its target replaced, unless it or a link
// on the way is planted (PlantedLinkOnPath): then nothing is written.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error = nullptr);
// The same with the content streamed by `write`, for output too large to be
// built in memory first; a false return or a failed stream abandons the file.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write,
                         std::string* error = nullptr);
