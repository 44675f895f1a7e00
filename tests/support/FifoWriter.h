#pragma once
// A FIFO with a program at its other end: a thread that waits for a reader,
// writes `text` (less than a pipe holds, 64 KB) and closes. A reader that opens the FIFO as a file would get
// the text (so a test sees it was read, rather than hanging); one that
// refuses it gets nothing. The thread is always released and joined when the
// object goes, whether or not anything opened the FIFO.
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

class FifoWriter {
 public:
  FifoWriter(std::string path, std::string text) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (!made_) return;
    writer_ = std::thread([this, text = std::move(text)] {
      // A reader that has gone already makes the write fail with EPIPE; the
      // signal that comes with it stays with this thread and ends with it.
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
      if (fd < 0) return;
      std::size_t done = 0;
      while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(fd);
    });
  }
  ~FifoWriter() {
    if (!made_) return;
    // A reader for a moment releases a writer still waiting for one.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_.join();
    if (fd >= 0) ::close(fd);
  }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;

  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool made_ = false;
  std::thread writer_;
};
