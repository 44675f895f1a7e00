#pragma once
// Back-up packages (".fgb"): one ZIP archive holding a figure property file
// and its data files, each under its bare file name, so that a figure can be
// moved or archived whole.
//
// Writing adds the user's files straight from where they lie; nothing is
// copied beside them and nothing of theirs is renamed or deleted. Reading
// works on the package in place and checks every entry before anything is
// written: a name with a folder part (which covers "../x" and absolute
// names), a link or other special entry, an encrypted entry, a package of
// more than 2 GB or one that inflates beyond 2 GB or 100 times its own size
// is refused whole. Extracted files are written under temporary names in
// the chosen folder and renamed into place only when all of them are
// complete, so a failure leaves nothing behind.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FigureModel;

// The files of the current figure a package carries: the figure property
// file as it lies on disk, then every data file of series 1..NumDataSeries
// that exists (each once).
std::vector<std::string> BackUpFiles(const FigureModel& m);

// The package file a name chosen for a back-up stands for: a package always
// ends in ".fgb", so the name itself when it does (any letter case), else the
// name with ".fgb" appended ("notes.txt" -> "notes.txt.fgb").
std::string BackUpPackagePath(const std::string& chosen);

// Why `chosen` cannot name a package, or nothing when it can: a figure file
// name (".qpf", ".fig") or a package path (BackUpPackagePath) that holds a
// figure property file would put an archive where a figure was.
std::optional<std::string> PackageNameProblem(const std::string& chosen);

// Writes the package at BackUpPackagePath(`packagePath`) from `files`, each
// entry under its bare name (of two files with one bare name, the later one
// stays), deflated, and gives that path in `written`. An existing package of
// that name is replaced only once the new one is complete. Refused when the
// name has a PackageNameProblem or the package is one of `files`. False with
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

// What is wrong with an entry name, or nothing when it is a bare file name
// that can be written into the chosen folder.
std::optional<std::string> EntryNameProblem(const std::string& name);

struct PackageCheck {
  bool ok = false;
  std::string error;  // why the package is refused
  std::vector<PackageEntry> entries;
};
// Opens the package read-only and checks its size and every entry.
PackageCheck CheckBackUpPackage(const std::string& packagePath, const PackageLimits& limits = {});

struct ExtractResult {
  bool ok = false;
  std::string error;
  // The figure file to open: the package's name with ".qpf" in `folder`;
  // when the package holds no such entry but exactly one figure file
  // (".qpf" or ".fig"), that one.
  std::string figureFile;
  std::vector<std::string> written;  // paths of the files written
};
// Checks the package, then extracts every entry into `folder` (an existing
// folder), replacing files of the same names there.
ExtractResult ExtractBackUpPackage(const std::string& packagePath, const std::string& folder,
                                   const PackageLimits& limits = {});

// `folder` + "/" + the package's file name with the extension ".qpf", with
// a doubled separator (after the root folder) reduced to one.
std::string ExtractedFigurePath(const std::string& folder, const std::string& packagePath);
