#pragma once
// Makes a folder refuse every write for the life of the object. An ordinary
// user loses the folder's write permission. Permissions do not bind the
// super-user, so there the folder is bound onto itself read-only inside a
// mount namespace of the test's own thread (the rest of the machine never
// sees the mount). Where neither can be done, Active() is false and Why()
// says why, for the test to skip with.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::string& folder) : folder_(folder) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) {
      std::error_code ec;
      fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove, ec);
      if (ec) {
        why_ = "cannot take the write permission: " + ec.message();
        return;
      }
      kind_ = Kind::Permissions;
      return;
    }
    if (!PrivateMounts()) return;
    if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      why_ = "the super-user cannot bind a folder here: " + std::string(std::strerror(errno));
      return;
    }
    if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      why_ = "the super-user cannot mount a folder read-only here: " + std::string(std::strerror(errno));
      ::umount2(folder_.c_str(), MNT_DETACH);
      return;
    }
    kind_ = Kind::Mount;
  }

  ~ReadOnlyFolder() {
    if (kind_ == Kind::Mount) ::umount2(folder_.c_str(), MNT_DETACH);
    if (kind_ == Kind::Permissions) {
      std::error_code ec;
      std::filesystem::permissions(folder_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                   ec);
    }
  }

  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool Active() const { return kind_ != Kind::None; }
  const std::string& Why() const { return why_; }

 private:
  enum class Kind { None, Permissions, Mount };

  // A mount namespace of this thread's own, whose mounts do not propagate.
  bool PrivateMounts() {
    static thread_local bool done = false;
    if (done) return true;
    if (::unshare(CLONE_NEWNS) != 0) {
      why_ = "the super-user cannot have mounts of its own here: " + std::string(std::strerror(errno));
      return false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      why_ = "the super-user cannot keep its mounts private here: " + std::string(std::strerror(errno));
      return false;
    }
    done = true;
    return true;
  }

  std::string folder_;
  std::string why_;
  Kind kind_ = Kind::None;
};
