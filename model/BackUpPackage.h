#pragma once
// Back-up packages (".fgb"): one ZIP archive holding a figure property file
// and its data files, each under its bare file name, so that a figure can be
// moved or archived whole.
//
// Writing adds the user's files straight from where they lie; nothing is
// copied beside them and nothing of theirs is renamed or deleted. A file
// outside the figure's folder goes in only when the user agrees, since a
// figure from someone else may name any file the user can read. Reading
// works on the package in place and checks every entry before anything is
// written: only plain names of figure, data and picture files pass, never a
// name with a folder part (which covers "../x" and absolute names) nor a
// hidden name (".bashrc"); a link or other special entry, an encrypted
// entry, a package of more than 2 GB or one that inflates beyond 2 GB or
// 100 times its own size is refused whole. A file of the user's is replaced
// only after a question that names it. Extracted files are written under
// temporary names in the chosen folder and renamed into place only when all
// of them are complete, so a failure leaves nothing behind.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FigureModel;
class UserQuestions;

// The files of the current figure a package carries: the figure property
// file as it lies on disk, then every data file of series 1..NumDataSeries
// that is a regular file (each once).
std::vector<std::string> BackUpFiles(const FigureModel& m);

// The package file a name chosen for a back-up stands for: a package always
// ends in ".fgb", so the name itself when it does (any letter case), else the
// name with ".fgb" appended ("notes.txt" -> "notes.txt.fgb").
std::string BackUpPackagePath(const std::string& chosen);

// Why `chosen` cannot name a package, or nothing when it can: a figure file
// name (".qpf", ".fig") or a package path (BackUpPackagePath) that holds a
// figure property file would put an archive where a figure was.
std::optional<std::string> PackageNameProblem(const std::string& chosen);

// BackUpFiles as the user agrees to send them on. A file whose name a
// package cannot carry (EntryNameProblem) is left out and named in a
// message. Files outside the figure's folder and its subfolders (links
// resolved) are named in one question whose default is No; No leaves them
// out and the package holds the rest.
std::vector<std::string> ConfirmedBackUpFiles(const FigureModel& m, UserQuestions& questions);

// Writes the package at BackUpPackagePath(`packagePath`) from `files`, each
// entry under its bare name (of two files with one bare name, the later one
// stays), deflated, and gives that path in `written`. An existing package of
// that name is replaced only once the new one is complete. Refused when the
// name has a PackageNameProblem, the package is one of `files`, or the way to
// it leads through a link planted by another user (PlantedLinkOnPath). False with
// a message in `error` on failure.
bool WriteBackUpPackage(const std::string& packagePath, const std::vector<std::string>& files, std::string& error,
                        std::string* written = nullptr);

struct PackageLimits {
  std::uint64_t maxPackageBytes = 2'000'000'000;  // the package file itself
  std::uint64_t maxTotalBytes = 2'000'000'000;    // all entries inflated
  std::uint64_t maxRatio = 100;                   // inflated / package size
  // Below this many inflated bytes the ratio is not checked: a small
  // package harms nobody, and a data file of one repeated value compresses
  // far better than 100 to 1.
  std::uint64_t ratioFloorBytes = 1 << 20;
};

struct PackageEntry {
  std::string name;
  std::uint64_t size = 0;  // inflated, as the archive declares it
};

// What is wrong with an entry name, or nothing when it is the bare name of
// a figure, data or picture file (PackageFileName) that can be written
// into the chosen folder.
std::optional<std::string> EntryNameProblem(const std::string& name);
// The extensions a package may carry, compared without letter case: the
// figure files, the data files of the program's file dialogs and the
// background pictures.
bool PackageFileName(const std::string& name);

struct PackageCheck {
  bool ok = false;
  std::string error;  // why the package is refused
  std::vector<PackageEntry> entries;
};
// Opens the package read-only and checks its size and every entry.
PackageCheck CheckBackUpPackage(const std::string& packagePath, const PackageLimits& limits = {});

struct ExtractResult {
  bool ok = false;
  bool declined = false;  // the user kept the files a package would replace
  std::string error;
  // The figure file to open: the package's name with ".qpf" in `folder`;
  // when the package holds no such entry but exactly one figure file
  // (".qpf" or ".fig"), that one.
  std::string figureFile;
  std::vector<std::string> written;  // paths of the files written
};
// Checks the package, then extracts every entry into `folder` (an existing
// folder). When files of the same names lie there, one question lists them
// (default No): Yes replaces them, No extracts nothing and leaves them as
// they were. A file that turns up after the question is never replaced.
ExtractResult ExtractBackUpPackage(const std::string& packagePath, const std::string& folder,
                                   UserQuestions& questions, const PackageLimits& limits = {});

// `folder` + "/" + the package's file name with the extension ".qpf", with
// a doubled separator (after the root folder) reduced to one.
std::string ExtractedFigurePath(const std::string& folder, const std::string& packagePath);
