// Fuzz target for the back-up package extractor: any bytes, read as a
// package, must be refused with a reason and leave the chosen folder as it
// was, or be extracted into it as plain files named by their bare names and
// nothing else. The package and the folder live in a scratch folder that is
// emptied after every input and removed when the process ends.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzCheck.h"
#include "model/BackUpPackage.h"
#include "model/UserQuestions.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
  fs::path root = fs::temp_directory_path() / ("qp_fuzz_backup_" + std::to_string(::getpid()));
  fs::path package = root / "figure.fgb";
  fs::path folder = root / "out";
  Scratch() {
    fs::create_directories(folder);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void Empty() const {
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(folder, ignored)) fs::remove_all(e.path(), ignored);
  }
};

const Scratch& Place() {
  static const Scratch scratch;
  return scratch;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    Check(e.is_regular_file() && !e.is_symlink(), "something other than a plain file extracted");
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Scratch& place = Place();
  std::ofstream(place.package, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Small limits keep a hostile package from filling the disk while it is fuzzed.
  PackageLimits limits;
  limits.maxTotalBytes = 4 << 20;
  limits.ratioFloorBytes = 1 << 20;

  const PackageCheck check = CheckBackUpPackage(place.package.string(), limits);
  Check(check.ok || !check.error.empty(), "a package refused without a reason");
  if (check.ok) {
    for (const PackageEntry& e : check.entries) Check(!EntryNameProblem(e.name), "an entry passed with a bad name");
  }

  ScriptedQuestions questions;  // the folder is empty: nothing to ask
  const ExtractResult result =
      ExtractBackUpPackage(place.package.string(), place.folder.string(), questions, limits);
  const std::vector<std::string> names = Names(place.folder);
  if (!result.ok) {
    Check(!result.error.empty(), "an extraction failed without a reason");
    Check(names.empty(), "a failed extraction left files behind");
  } else {
    Check(check.ok, "a package extracted that its check refused");
    std::vector<std::string> written;
    for (const std::string& path : result.written) {
      Check(fs::path(path).parent_path() == place.folder, "a file written outside the chosen folder");
      written.push_back(fs::path(path).filename().string());
    }
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    Check(written == names, "the files written differ from the files in the folder");
  }
  place.Empty();
  return 0;
}
