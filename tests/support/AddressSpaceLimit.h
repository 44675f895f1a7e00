#pragma once
// Lets this process map at most `extra` bytes more than it has mapped now,
// while the object lives: a read that tried to hold a file of gigabytes fails
// with std::bad_alloc in the test instead of taking the machine's memory.
// Sanitizer builds reserve terabytes of address space of their own, so the
// limit is left off there (the code under test is the same).
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QP_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QP_SANITIZED_BUILD 1
#endif
#endif

class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(std::uint64_t extra) {
#ifndef QP_SANITIZED_BUILD
    ::getrlimit(RLIMIT_AS, &old_);
    const std::uint64_t mapped = MappedBytes();
    if (mapped == 0) return;
    struct rlimit tight = old_;
    tight.rlim_cur = static_cast<rlim_t>(mapped + extra);
    if (old_.rlim_max != RLIM_INFINITY && tight.rlim_cur > old_.rlim_max) tight.rlim_cur = old_.rlim_max;
    active_ = ::setrlimit(RLIMIT_AS, &tight) == 0;
#else
    (void)extra;
#endif
  }
  ~AddressSpaceLimit() {
    if (active_) ::setrlimit(RLIMIT_AS, &old_);
  }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

  bool Active() const { return active_; }

  // The size of this process's address space (VmSize), in bytes.
  static std::uint64_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(statm >> pages)) return 0;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  }

 private:
  struct rlimit old_ {};
  bool active_ = false;
};
