#pragma once
// Points read from data files, kept so that a redraw, a zoom or a switch of
// figures with unchanged files reads nothing again. An entry is used only
// while its file has the same path, size, modification time, inode and
// change time as when it was read, and only for a series that reads the
// file the same way (columns, lines, converters, mode, decimal separator).
// A changed file is always read anew. An entry read within a moment of its
// file's last change is read once more (a file rewritten twice inside one
// tick of the file system clock keeps its time stamp).
//
// One cache serves the process; it is safe to use from the threads that
// read several files at once.
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "model/OneBased.h"

struct FigureModel;

// Whether a read may take points from the cache. The reload command and
// auto refresh read from disk; they still store what they read.
enum class DataFreshness { Cached, FromDisk };

// What a file looked like when it was read.
struct FileStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of `path` now, or of an open file; size -1 when it cannot be examined.
FileStamp StampOf(const std::string& path);
FileStamp StampOfDescriptor(int fd);

// The points one read of a file gave series i, and the file's line count
// (INT32_MAX when the read stopped before the file's end, at the point limit
// or at ReadEnd: more lines than were read).
struct ParsedSeries {
  OneBased<double> GX, GY, GZ, Erxlow, Erylow, Erxhigh, Eryhigh;
  OneBased<std::string> DataLabels;
  std::int32_t NumData = 0;
  std::int32_t lineCount = 0;
  std::size_t Bytes() const;
};

// The settings of series i that decide what reading a file of `lineCount`
// lines gives (ReadEnd beyond the file counts as the file's end).
std::string ReadingKey(const FigureModel& m, int i, std::int32_t lineCount);

class DataFileCache {
 public:
  // The process's cache.
  static DataFileCache& Shared();

  // A copy of the entry for `path` when it was read with the same `stamp`
  // and its series settings give `key(lineCount)`. The key is formed from
  // the entry's line count, so a ReadEnd past the end still matches.
  std::shared_ptr<const ParsedSeries> Find(const std::string& path, const FileStamp& stamp,
                                           const std::function<std::string(std::int32_t lineCount)>& keyOf);
  // Stores what one read gave (replacing older entries of the path).
  // `readStartNs` is the file-system clock (CLOCK_REALTIME) before the
  // file was opened: a file changed within a moment of it may have changed
  // again under the same time stamp, so its entry is not trusted.
  void Store(const std::string& path, const FileStamp& stamp, std::int64_t readStartNs, const std::string& key,
             std::shared_ptr<const ParsedSeries> parsed);
  // The file-system clock now, in nanoseconds.
  static std::int64_t ClockNs();
  // How close to a read a change must be to be doubted.
  static constexpr std::int64_t kRacyMarginNs = 100'000'000;

  // Files read from disk by the data reader since start (or since ResetCounters).
  long long Parses() const { return parses_; }
  long long Hits() const { return hits_; }
  void CountParse() { ++parses_; }
  void ResetCounters() { parses_ = 0; hits_ = 0; }
  void Clear();
  // Least recently used entries go when the points held pass this many bytes
  // (default 512 MB, about sixty series of 100000 points with labels).
  // A capacity of 0 keeps nothing: a run that reads every file once (the
  // headless commands) then holds no second copy of the points.
  void SetCapacity(std::size_t bytes);
  // Whether a read is worth storing: false at a capacity of 0.
  bool Keeps() const;
  std::size_t BytesHeld() const;

 private:
  struct Entry {
    std::string path;
    FileStamp stamp;
    std::string key;
    std::shared_ptr<const ParsedSeries> parsed;
  };
  using Order = std::list<Entry>;  // most recently used first
  void EvictLocked();

  mutable std::mutex mutex_;
  Order order_;
  std::unordered_multimap<std::string, Order::iterator> byPath_;
  std::size_t bytes_ = 0;
  std::size_t capacity_ = std::size_t{512} << 20;
  std::atomic<long long> parses_{0}, hits_{0};
};
