#pragma once
// Every file the program reads is opened through here, and only a regular
// file is read. A FIFO would hold the program in open() until some other
// program writes to it, and a device such as /dev/zero never ends; a name
// that the user chose or a figure names may be either. The file is opened
// without waiting (O_NONBLOCK) and examined on the open descriptor, so the
// answer holds for the very file that is then read.
#include <sys/types.h>

#include <cstdint>
#include <string>

class RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Opens `path` for reading. False when it cannot be opened or is not a
  // regular file; Reason() then says why ("No such file or directory",
  // "not a regular file but a FIFO", ...) and Error() holds the errno value.
  bool Open(const std::string& path);

  int Descriptor() const { return fd_; }
  // The size when it was opened.
  std::int64_t Size() const { return size_; }
  const std::string& Reason() const { return reason_; }
  int Error() const { return error_; }
  // Hands the descriptor over (to fdopen, say); the object no longer closes it.
  int Release();
  void Close();

 private:
  int fd_ = -1;
  std::int64_t size_ = 0;
  int error_ = 0;
  std::string reason_;
};

// What a file of type `mode` (st_mode) is, for the message that refuses it:
// "not a regular file but a FIFO", "... a folder", "... a device", ...
std::string NotARegularFileReason(mode_t mode);
