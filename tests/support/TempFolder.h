#pragma once
// A folder of its own for one test: made fresh under the system's temporary
// folder, and removed with everything in it when the object goes.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

class TempFolder {
 public:
  // `prefix` starts the folder's name, to tell whose folder a leftover is.
  explicit TempFolder(std::string_view prefix = "qp_test_") {
    static std::atomic<unsigned> serial{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = std::string(prefix) + std::to_string(::getpid()) + "_" +
                               std::to_string(serial++) + "_" + std::to_string(rd()) + "_" +
                               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
      if (std::filesystem::create_directories(base / name)) {
        root_ = base / name;
        return;
      }
    }
    throw std::runtime_error("cannot make a temporary folder under " + base.string());
  }

  // Write permission comes back first, so that folders a test made read-only go too.
  ~TempFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code entryEc;
      if (it->is_directory(entryEc) && !it->is_symlink(entryEc))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, entryEc);
    }
    fs::remove_all(root_, ec);
  }

  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  // The full path of `name` (which may hold subfolders) inside the folder.
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

  // Writes `bytes` as they are to `name`, making its folders; returns the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path p = root_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  // Every byte of the file at `path`; empty when it cannot be read.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path root_;
};
