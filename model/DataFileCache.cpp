/*
 * Implements the process-wide cache of parsed data-file points. stat/fstat stamps identify a
 * file's state, ReadingKey encodes the series settings that shape a read, and an LRU list indexed
 * by a path multimap holds the entries. Find matches stamp and key and moves a hit to the front.
 * Store drops stale or replaced entries of the path, then adds the new one and evicts from the
 * back until the held bytes fit the capacity. One mutex guards the list, the index and the byte
 * count; the counters are atomics.
 */
#include "model/DataFileCache.h"

#include <sys/stat.h>
#include <time.h>

#include "model/FigureModel.h"
#include "model/TextFields.h"

namespace {

// Device and inode tell a file replaced at the same path from the old one; times become
// nanoseconds, e.g. 2 s and 5 ns give 2000000005.
FileStamp FromStat(const struct stat& st) {
  FileStamp s;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::int64_t>(st.st_size);
  s.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  s.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  return s;
}

// Capacity, not size, is counted, since reserved elements occupy memory too.
template <typename T>
std::size_t ArrayBytes(const OneBased<T>& a) {
  return a.raw().capacity() * sizeof(T);
}

}  // namespace

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  // A failed stat or a non-regular file gives the default stamp with size -1, which Find refuses.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return FromStat(st);
}

FileStamp StampOfDescriptor(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return FromStat(st);
}

std::size_t ParsedSeries::Bytes() const {
  std::size_t bytes = sizeof(ParsedSeries) + ArrayBytes(GX) + ArrayBytes(GY) + ArrayBytes(GZ) + ArrayBytes(Erxlow) +
                      ArrayBytes(Erylow) + ArrayBytes(Erxhigh) + ArrayBytes(Eryhigh) + ArrayBytes(DataLabels);
  // A label adds its capacity only above 15; shorter labels count as nothing beyond their
  // sizeof(std::string) in the array.
  for (const std::string& label : DataLabels.raw()) bytes += label.capacity() > 15 ? label.capacity() : 0;
  return bytes;
}

std::string ReadingKey(const FigureModel& m, int i, std::int32_t lineCount) {
  const bool contour = !m.Scatter;
  // With lineCount 300, ReadEnd 500 and ReadEnd 0 both give last 300, so both keys match.
  const int start = m.ReadStart[i] < 1 ? 1 : m.ReadStart[i];
  const int readEnd = m.ReadEnd[i] > lineCount ? lineCount : m.ReadEnd[i];
  const int last = readEnd != 0 ? readEnd : lineCount;
  std::string key;
  key.reserve(128);
  for (long long v : {static_cast<long long>(m.XColumn(i)), static_cast<long long>(m.YColumn(i)),
                      static_cast<long long>(contour ? m.Z[i] : 0), static_cast<long long>(m.Xerlow[i]),
                      static_cast<long long>(m.Yerlow[i]), static_cast<long long>(m.Xerhigh[i]),
                      static_cast<long long>(m.Yerhigh[i]), static_cast<long long>(m.DLcol[i]),
                      static_cast<long long>(start), static_cast<long long>(last), static_cast<long long>(m.Skip[i]),
                      static_cast<long long>(contour)}) {
    key += std::to_string(v);
    key += ',';
  }
  // The decimal separator changes which fields parse as numbers, so a switch of it must miss.
  key += DecimalSeparator();
  // A formula is kept only when it is used; its text ends the key part it
  // belongs to with a NUL, which no formula holds.
  const auto formula = [&](bool used, const std::string& text) {
    key += used ? '1' : '0';
    if (used) key += text;
    key += '\0';
  };
  formula(m.XConvert[i] == 1, m.XConverter[i]);
  formula(m.YConvert[i] == 1, m.YConverter[i]);
  formula(contour && m.ZConvert[i] == 1, m.ZConverter[i]);
  return key;
}

DataFileCache& DataFileCache::Shared() {
  static DataFileCache cache;
  return cache;
}

std::int64_t DataFileCache::ClockNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::shared_ptr<const ParsedSeries> DataFileCache::Find(
    const std::string& path, const FileStamp& stamp, const std::function<std::string(std::int32_t)>& keyOf) {
  // Empty and unexaminable files (size 0 or -1) are never looked up.
  if (stamp.size <= 0) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  auto [from, to] = byPath_.equal_range(path);
  for (auto it = from; it != to; ++it) {
    Entry& e = *it->second;
    // The key is rebuilt from each entry's own line count.
    if (!(e.stamp == stamp) || e.key != keyOf(e.parsed->lineCount)) continue;
    // splice moves the node without invalidating the iterators byPath_ keeps.
    order_.splice(order_.begin(), order_, it->second);  // now the most recently used
    ++hits_;
    return e.parsed;
  }
  return nullptr;
}

void DataFileCache::Store(const std::string& path, const FileStamp& stamp, std::int64_t readStartNs,
                          const std::string& key, std::shared_ptr<const ParsedSeries> parsed) {
  if (!parsed) return;
  // Example: a file modified at t whose read began before t + 100 ms is not stored.
  const bool racy = stamp.modifiedNs + kRacyMarginNs > readStartNs || stamp.changedNs + kRacyMarginNs > readStartNs;
  std::lock_guard<std::mutex> lock(mutex_);
  // Entries of an older state of the file, and the one this read replaces, go.
  auto [from, to] = byPath_.equal_range(path);
  for (auto it = from; it != to;) {
    const Entry& e = *it->second;
    if (!(e.stamp == stamp) || e.key == key) {
      bytes_ -= e.parsed->Bytes();
      order_.erase(it->second);
      it = byPath_.erase(it);
    } else {
      ++it;
    }
  }
  // Points read just after their file changed may be half of a write.
  if (racy) return;
  const std::size_t size = parsed->Bytes();
  // An entry larger than the whole capacity, or any entry at capacity 0, is not kept.
  if (size > capacity_) return;
  order_.push_front(Entry{path, stamp, key, std::move(parsed)});
  byPath_.emplace(path, order_.begin());
  bytes_ += size;
  EvictLocked();
}

// The caller holds mutex_. The path may have several entries, so the index entry pointing at the
// back node is searched out.
void DataFileCache::EvictLocked() {
  while (bytes_ > capacity_ && !order_.empty()) {
    const Entry& last = order_.back();
    auto [from, to] = byPath_.equal_range(last.path);
    for (auto it = from; it != to; ++it) {
      if (it->second == std::prev(order_.end())) {
        byPath_.erase(it);
        break;
      }
    }
    // Bytes are subtracted before pop_back, while `last` still refers to a live node.
    bytes_ -= last.parsed->Bytes();
    order_.pop_back();
  }
}

void DataFileCache::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Clear leaves the parse and hit counters as they were.
  order_.clear();
  byPath_.clear();
  bytes_ = 0;
}

bool DataFileCache::Keeps() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return capacity_ > 0;
}

void DataFileCache::SetCapacity(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  capacity_ = bytes;
  // Lowering the capacity evicts at once.
  EvictLocked();
}

std::size_t DataFileCache::BytesHeld() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}
