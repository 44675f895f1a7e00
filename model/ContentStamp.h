#pragma once
// What a file on disk held when the program last read or wrote it, so that a
// later save can tell whether someone else has changed it in between.
//
// The stamp is the size and a hash of the bytes, not the modification time:
// copy and unpack tools (cp -p, rsync, unzip) set the old time on new
// content, and a touch without a change would raise a needless question.
#include <cstdint>
#include <string>

struct ContentStamp {
  bool exists = false;  // the file could be read
  std::uint64_t size = 0;
  std::uint64_t hash = 0;  // 64-bit FNV-1a of the bytes

  bool operator==(const ContentStamp&) const = default;
};

// The stamp of the file at `path` as it is now (exists false when it is not
// a regular file or cannot be read).
ContentStamp ContentStampOf(const std::string& path);
