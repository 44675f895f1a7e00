#include "app/WindowLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* ModuleName = "quillplot-window.so";
constexpr const char* EntryName = "QuillplotRunWindow";
using WindowEntry = int (*)(int*, char**);

// The module's places, first found wins: beside the executable, then the
// library folder of an installed program (bin/../lib/quillplot).
std::string ModulePath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ModuleName;
  const fs::path dir = exe.parent_path();
  for (const fs::path& candidate : {dir / ModuleName, dir.parent_path() / "lib" / "quillplot" / ModuleName})
    if (fs::exists(candidate, ec)) return candidate.string();
  return (dir / ModuleName).string();
}

}  // namespace

int RunWindowModule(int& argc, char** argv) {
  const std::string path = ModulePath();
  // The module stays loaded until the process ends: its objects live as
  // long as the window.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    std::cerr << "quillplot: cannot load the window (" << (why != nullptr ? why : path) << ")\n";
    return 1;
  }
  const auto entry = reinterpret_cast<WindowEntry>(dlsym(module, EntryName));
  if (entry == nullptr) {
    std::cerr << "quillplot: cannot load the window (" << path << " has no " << EntryName << ")\n";
    return 1;
  }
  return entry(&argc, argv);
}
