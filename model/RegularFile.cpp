#include "model/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string NotARegularFileReason(mode_t mode) {
  const char* what = "a special file";
  if (S_ISDIR(mode)) what = "a folder";
  else if (S_ISFIFO(mode)) what = "a FIFO";
  else if (S_ISCHR(mode) || S_ISBLK(mode)) what = "a device";
  else if (S_ISSOCK(mode)) what = "a socket";
  return std::string("not a regular file but ") + what;
}

RegularFile::~RegularFile() { Close(); }

void RegularFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int RegularFile::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool RegularFile::Open(const std::string& path) {
  Close();
  size_ = 0;
  error_ = 0;
  reason_.clear();
  if (path.empty()) {
    error_ = ENOENT;
    reason_ = std::strerror(error_);
    return false;
  }
  // O_NONBLOCK: opening a FIFO for reading returns at once instead of
  // waiting for a writer; on a regular file it changes nothing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error_ = errno;
    reason_ = std::strerror(error_);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error_ = errno;
    reason_ = std::strerror(error_);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    reason_ = NotARegularFileReason(st.st_mode);
    ::close(fd);
    return false;
  }
  // Reads of the file itself wait for the disk as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  size_ = static_cast<std::int64_t>(st.st_size);
  return true;
}
