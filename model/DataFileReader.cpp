#include "model/DataFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "maths/MathsParser.h"
#include "model/DataFileCache.h"
#include "model/DataFileText.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/RegularFile.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"

namespace {

// The column number that stands for the row number instead of a field.
constexpr int kRowNumberColumn = 79;

std::function<void(const std::string&)>& ReadHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// A data file is read in pieces of this size, parsed as it comes, so that
// what a read holds is the points, never the file.
constexpr std::size_t kPieceBytes = std::size_t{256} << 10;
// A line longer than this is not a line of data (a number file never needs
// one; a file of binary zeros or a disk image is one line as long as the
// file); the read stops before it rather than hold it.
constexpr std::size_t kLongestLine = std::size_t{16} << 20;
// The line count of a read that stopped before the file's end: more lines
// than were read, so a ReadEnd is never lowered to it.
constexpr std::int32_t kLinesBeyondTheRead = 2147483647;

// The lines of an open file, read a piece at a time: only the piece at hand
// is held, grown for a line longer than a piece up to kLongestLine. The file
// is read to its end as it is then: a file cut short or deleted meanwhile
// gives what could still be read, one that grows gives its new lines too.
class LineReader {
 public:
  enum class Got { Line, End, TooLong, Failed };

  explicit LineReader(int fd) : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(kPieceBytes)) {}

  // Reads the first piece and learns from its first bytes how the text is
  // written (DataFileText.h): a UTF-8 mark is passed over, UTF-16 and UTF-32
  // are decoded to UTF-8 piece by piece. False when the file holds no line
  // (no byte any more, or a byte-order mark alone).
  bool Start() {
    Fill();
    const TextEncoding encoding = EncodingOfText(std::string_view(buffer_.get(), end_));
    const std::size_t mark = ByteOrderMarkLength(encoding);
    if (encoding == TextEncoding::Utf8WithMark) {
      begin_ = mark;
    } else if (encoding != TextEncoding::Bytes) {
      wide_ = encoding;
      carry_.assign(buffer_.get() + mark, end_ - mark);
      wideEof_ = eof_;
      eof_ = false;
      begin_ = end_ = 0;
    }
    return !AtEnd();
  }

  // The next line without its line end, valid until the next call. "\n",
  // "\r\n" and a lone "\r" (old Mac files) each end a line; a last line
  // without its line end counts.
  Got Next(std::string_view& line) {
    while (true) {
      const char* from = buffer_.get() + begin_;
      const std::size_t have = end_ - begin_;
      const void* nl = std::memchr(from + scanned_, '\n', have - scanned_);
      const char* lineEnd = nl != nullptr ? static_cast<const char*>(nl) : from + have;
      if (const void* crAt = std::memchr(from + scanned_, '\r', static_cast<std::size_t>(lineEnd - (from + scanned_)))) {
        const std::size_t len = static_cast<std::size_t>(static_cast<const char*>(crAt) - from);
        if (len > kLongestLine) return Got::TooLong;
        if (len + 1 < have) {
          Take(line, len, from[len + 1] == '\n' ? len + 2 : len + 1);
          return Got::Line;
        }
        if (eof_) {
          Take(line, len, len + 1);
          return Got::Line;
        }
        // The "\r" is the last byte read: whether a "\n" follows it is not
        // known before the next piece.
        scanned_ = len;
        Fill();
        continue;
      }
      if (nl != nullptr) {
        const std::size_t len = static_cast<std::size_t>(static_cast<const char*>(nl) - from);
        if (len > kLongestLine) return Got::TooLong;
        Take(line, len, len + 1);
        return Got::Line;
      }
      scanned_ = have;
      if (have > kLongestLine) return Got::TooLong;
      if (eof_) {
        if (have == 0) return error_ != 0 ? Got::Failed : Got::End;
        Take(line, have, have);
        return Got::Line;
      }
      Fill();
    }
  }

  // True when nothing follows the lines taken so far.
  bool AtEnd() {
    while (begin_ == end_ && !eof_) Fill();
    return begin_ == end_;
  }

  // Some byte read so far is a NUL (until then no line needs looking at).
  bool SawNul() const { return sawNul_; }
  int Error() const { return error_; }

 private:
  void Take(std::string_view& line, std::size_t len, std::size_t used) {
    line = std::string_view(buffer_.get() + begin_, len);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    begin_ += used;
    scanned_ = 0;
  }

  // Reads more bytes after the unread ones: the unread part moves to the
  // front, and the buffer grows only when a single line fills it.
  void Fill() {
    if (begin_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (end_ == capacity_) {
      const std::size_t bigger = std::min(capacity_ * 2, kLongestLine + kPieceBytes);
      auto grown = std::make_unique_for_overwrite<char[]>(bigger);
      std::memcpy(grown.get(), buffer_.get(), end_);
      buffer_ = std::move(grown);
      capacity_ = bigger;
    }
    if (wide_ != TextEncoding::Bytes) {
      FillDecoded();
      return;
    }
    while (true) {
      const ssize_t got = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (got < 0) error_ = errno;
        eof_ = true;
        return;
      }
      const std::size_t n = static_cast<std::size_t>(got);
      if (!sawNul_ && std::memchr(buffer_.get() + end_, '\0', n) != nullptr) sawNul_ = true;
      end_ += n;
      return;
    }
  }

  // Fill for a UTF-16 or UTF-32 file: the next piece of the file decoded
  // and put after the unread bytes. Whole units only, and in UTF-16 not the
  // first half of a surrogate pair, are decoded; the rest waits for the next
  // piece (at the file's end it becomes U+FFFD).
  void FillDecoded() {
    if (!wideEof_) {
      const std::size_t had = carry_.size();
      carry_.resize(had + kPieceBytes);
      while (true) {
        const ssize_t got = ::read(fd_, carry_.data() + had, kPieceBytes);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error_ = errno;
        if (got <= 0) wideEof_ = true;
        carry_.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        break;
      }
    }
    const bool utf16 = wide_ == TextEncoding::Utf16LE || wide_ == TextEncoding::Utf16BE;
    const std::size_t unit = utf16 ? 2 : 4;
    std::size_t whole = wideEof_ ? carry_.size() : carry_.size() - carry_.size() % unit;
    if (utf16 && !wideEof_ && whole >= 2) {
      const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(carry_[k]); };
      const unsigned last = wide_ == TextEncoding::Utf16LE ? byteAt(whole - 2) | byteAt(whole - 1) << 8
                                                            : byteAt(whole - 2) << 8 | byteAt(whole - 1);
      if (last >= 0xD800 && last <= 0xDBFF) whole -= 2;
    }
    const std::string text = WideTextToUtf8(std::string_view(carry_.data(), whole), wide_);
    carry_.erase(0, whole);
    if (capacity_ - end_ < text.size()) {
      const std::size_t bigger = std::max(capacity_ * 2, end_ + text.size());
      auto grown = std::make_unique_for_overwrite<char[]>(bigger);
      std::memcpy(grown.get(), buffer_.get(), end_);
      buffer_ = std::move(grown);
      capacity_ = bigger;
    }
    if (!sawNul_ && std::memchr(text.data(), '\0', text.size()) != nullptr) sawNul_ = true;
    std::memcpy(buffer_.get() + end_, text.data(), text.size());
    end_ += text.size();
    if (wideEof_ && carry_.empty()) eof_ = true;
  }

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = kPieceBytes;
  std::size_t begin_ = 0, end_ = 0;  // the unread bytes
  std::size_t scanned_ = 0;          // of them, searched for a line end already
  bool eof_ = false;
  bool sawNul_ = false;
  int error_ = 0;
  TextEncoding wide_ = TextEncoding::Bytes;  // UTF-16 or UTF-32: decoded as read
  std::string carry_;                        // bytes of such a file not decoded yet
  bool wideEof_ = false;                     // all of such a file is in carry_
};

// One converter formula: compiled once per series, evaluated per point.
struct Converter {
  bool active = false;  // the series asks for this conversion
  bool usable = false;  // and its formula compiled
  TMathsParser parser;

  void Prepare(bool wanted, const char* firstVariable, const std::string& formula, UserQuestions& ui) {
    active = wanted;
    usable = false;
    if (!wanted) return;
    parser.VName[8] = "x";
    parser.VName[1] = firstVariable;
    try {
      parser.SetExpression(formula);
      usable = true;
    } catch (const std::exception& e) {
      // The points of this series become missing values; other series still load.
      const std::string text = e.what()[0] != '\0' ? e.what() : parser.ErrMsg;
      ui.Tell(text + "\n(" + formula + ")", "Quillplot", MessageKind::Error);
    }
  }
  bool Eval(double& out) { return usable && parser.TryGetValue(out); }
};

// Everything the point loop needs of one series, gathered once.
struct SeriesLayout {
  int x = 0, y = 0, z = 0;
  int erxl = 0, eryl = 0, erxh = 0, eryh = 0;
  int label = 0;
  bool contour = false;
  std::size_t fieldsUsed = 0;  // fields beyond the highest column read are not split off
};

// Output arrays of one series as plain pointers for the point loop.
struct PointSink {
  double *gx, *gy, *gz;
  double *erxl, *eryl, *erxh, *eryh;
  std::string* labels;
};

// The arrays of one series, grown as its points come: how many lines a file
// gives is known only once they have been read. Arrays that a line may leave
// partly unwritten hold zeros (and empty labels) until a point writes them;
// arrays the series does not use are dropped.
class SeriesArrays {
 public:
  SeriesArrays(FigureModel& m, int i, const SeriesLayout& L)
      : gx_(m.GX[i]), gy_(m.GY[i]), gz_(m.GZ[i]), erxl_(m.Erxlow[i]), eryl_(m.Erylow[i]), erxh_(m.Erxhigh[i]),
        eryh_(m.Eryhigh[i]), labels_(m.DataLabels[i]),
        used_{true, true, L.contour, L.erxl > 0, L.eryl > 0, L.erxh > 0, L.eryh > 0, L.label > 0} {
    ForEach([](auto& a, bool used) {
      if (used) a.clear();
      else a.release();
    });
  }

  // Makes point n (1-based) writable through Sink().
  void Room(int n) {
    if (n <= capacity_) return;
    capacity_ = std::min<int>(ND, std::max({n, capacity_ * 2, 4096}));
    ForEach([&](auto& a, bool used) {
      if (used) a.resize(capacity_);
    });
    Point();
  }
  const PointSink& Sink() const { return sink_; }

  // Points 1..n are the series now.
  void Finish(int n) {
    ForEach([&](auto& a, bool used) {
      if (!used) return;
      a.resize(n);
      if (a.raw().capacity() > 2 * a.raw().size() + 1024) a.shrink();
    });
    Point();
  }

 private:
  template <typename F>
  void ForEach(F f) {
    f(gx_, used_[0]);
    f(gy_, used_[1]);
    f(gz_, used_[2]);
    f(erxl_, used_[3]);
    f(eryl_, used_[4]);
    f(erxh_, used_[5]);
    f(eryh_, used_[6]);
    f(labels_, used_[7]);
  }
  template <typename T>
  T* Data(OneBased<T>& a, bool used) {
    return used ? a.raw().data() : nullptr;
  }
  void Point() {
    sink_ = PointSink{Data(gx_, used_[0]),   Data(gy_, used_[1]),   Data(gz_, used_[2]),  Data(erxl_, used_[3]),
                      Data(eryl_, used_[4]), Data(erxh_, used_[5]), Data(eryh_, used_[6]), Data(labels_, used_[7])};
  }

  OneBased<double>&gx_, &gy_, &gz_, &erxl_, &eryl_, &erxh_, &eryh_;
  OneBased<std::string>& labels_;
  bool used_[8];
  int capacity_ = 0;
  PointSink sink_{};
};

class PointReader {
 public:
  PointReader(const SeriesLayout& layout, const PointSink& sink, Converter& cx, Converter& cy, Converter& cz)
      : L_(layout), S_(sink), cx_(cx), cy_(cy), cz_(cz) {}

  // Reads point n (1-based) from `line`; false makes it a missing point.
  // `mayHoldNul`: a NUL byte was seen in the file so far.
  bool Read(std::string_view line, int n, bool mayHoldNul) {
    const std::size_t k = static_cast<std::size_t>(n - 1);
    if (mayHoldNul && std::memchr(line.data(), '\0', line.size()) != nullptr) return false;
    count_ = SplitDataLine(line, L_.fieldsUsed, fields_, scratch_);
    double x = 0, y = 0, z = 0;
    if (L_.x == kRowNumberColumn) {
      x = n - 1;
    } else if (!Number(L_.x, x)) {
      return false;
    }
    if (!Number(L_.y, y)) return false;
    if (L_.contour && !Number(L_.z, z)) return false;
    if (L_.erxl > 0 && !Number(L_.erxl, S_.erxl[k])) return false;
    if (L_.eryl > 0 && !Number(L_.eryl, S_.eryl[k])) return false;
    if (L_.erxh > 0 && !Number(L_.erxh, S_.erxh[k])) return false;
    if (L_.eryh > 0 && !Number(L_.eryh, S_.eryh[k])) return false;

    if (cx_.active) {
      TMathsParser& p = cx_.parser;
      p.V[8] = x;
      p.V[1] = y;
      if (!cx_.Eval(x)) return false;
      if (L_.erxl > 0 && !ConvertAt8(cx_, S_.erxl[k])) return false;
      if (L_.erxh > 0 && !ConvertAt8(cx_, S_.erxh[k])) return false;
    }
    if (cy_.active) {
      TMathsParser& p = cy_.parser;
      p.V[1] = y;
      p.V[8] = x;
      if (!cy_.Eval(y)) return false;
      if (L_.eryl > 0 && !ConvertAt1(cy_, S_.eryl[k])) return false;
      if (L_.eryh > 0 && !ConvertAt1(cy_, S_.eryh[k])) return false;
    }
    if (L_.contour && cz_.active) {
      TMathsParser& p = cz_.parser;
      p.V[1] = z;
      p.V[8] = x;
      if (!cz_.Eval(z)) return false;
    }
    S_.gx[k] = x;
    S_.gy[k] = y;
    if (S_.gz != nullptr) S_.gz[k] = z;
    // A line without the label column keeps its point with an empty label.
    if (L_.label > 0 && static_cast<std::size_t>(L_.label) <= count_) {
      S_.labels[k] = DecodeFileText(fields_[static_cast<std::size_t>(L_.label) - 1].text);
    }
    return true;
  }

 private:
  bool Number(int column, double& out) const {
    if (column < 1 || static_cast<std::size_t>(column) > count_) return false;
    const DataField& f = fields_[static_cast<std::size_t>(column) - 1];
    if (!f.number) return false;
    out = f.value;
    return true;
  }
  static bool ConvertAt8(Converter& c, double& value) {
    c.parser.V[8] = value;
    return c.Eval(value);
  }
  static bool ConvertAt1(Converter& c, double& value) {
    c.parser.V[1] = value;
    return c.Eval(value);
  }

  const SeriesLayout& L_;
  const PointSink& S_;  // moves when the arrays grow
  Converter &cx_, &cy_, &cz_;
  std::vector<DataField> fields_;
  std::size_t count_ = 0;
  std::string scratch_;
};

}  // namespace

void SetDataFileReadHook(std::function<void(const std::string& path)> hook) { ReadHook() = std::move(hook); }

std::string LineTooLongMessage(const std::string& path, long long line) {
  return "The data file \"" + path + "\" is read only up to its line " + std::to_string(line) +
         ", which is longer than " + std::to_string(kLongestLine >> 20) +
         " MB: a file with such a line is too large to be a data file.";
}

std::string TooManyPointsMessage() {
  return "The number of data points must be less than " + std::to_string(ND) + " for each data series. Please shorten the data.";
}

namespace {

// What one read of a file gives series i, each paired with its place in a
// cached read; `copy(cached, model)` runs for each pair.
template <typename P, typename M, typename Copy>
void SeriesPoints(P& p, M& m, int i, Copy copy) {
  copy(p.GX, m.GX[i]);
  copy(p.GY, m.GY[i]);
  copy(p.GZ, m.GZ[i]);
  copy(p.Erxlow, m.Erxlow[i]);
  copy(p.Erylow, m.Erylow[i]);
  copy(p.Erxhigh, m.Erxhigh[i]);
  copy(p.Eryhigh, m.Eryhigh[i]);
  copy(p.DataLabels, m.DataLabels[i]);
  copy(p.NumData, m.NumData[i]);
}

// The points of a cached read put in place, with the same changes to the
// series settings that reading the file makes.
void UseParsed(FigureModel& m, int i, const ParsedSeries& p) {
  if (m.ReadEnd[i] > p.lineCount) m.ReadEnd[i] = p.lineCount;
  if (m.ReadStart[i] < 1) m.ReadStart[i] = 1;
  SeriesPoints(p, m, i, [](const auto& cached, auto& model) { model = cached; });
}

std::shared_ptr<const ParsedSeries> CopyParsed(const FigureModel& m, int i, int lineCount) {
  auto p = std::make_shared<ParsedSeries>();
  SeriesPoints(*p, m, i, [](auto& cached, const auto& model) { cached = model; });
  p->lineCount = lineCount;
  return p;
}

}  // namespace

bool ReadDataFile(FigureModel& m, int i, const std::string& path, UserQuestions& ui, const MessageTable&,
                  DataFreshness freshness) {
  if (i < 1 || i > NDS) return false;
  DataFileCache& cache = DataFileCache::Shared();
  if (freshness == DataFreshness::Cached) {
    const auto keyOf = [&](std::int32_t lineCount) { return ReadingKey(m, i, lineCount); };
    if (const std::shared_ptr<const ParsedSeries> hit = cache.Find(path, StampOf(path), keyOf)) {
      UseParsed(m, i, *hit);
      return true;
    }
  }
  const std::int64_t readStart = DataFileCache::ClockNs();
  cache.CountParse();
  RegularFile file;
  if (!file.Open(path)) {
    ui.Tell("\"" + path + "\": " + file.Reason(), "Quillplot", MessageKind::Error);
    return false;
  }
  // What the file looked like when it was opened.
  const FileStamp stamp = StampOfDescriptor(file.Descriptor());
  if (file.Size() <= 0) return false;  // the series keeps the points it had
  if (ReadHook()) ReadHook()(path);
  LineReader lines(file.Descriptor());
  if (!lines.Start()) {
    if (lines.Error() != 0) {
      ui.Tell("\"" + path + "\": " + std::strerror(lines.Error()), "Quillplot", MessageKind::Error);
    }
    return false;  // cut to nothing meanwhile: the points stay too
  }

  // Line numbers start at 1; a start below that means the first line.
  if (m.ReadStart[i] < 1) m.ReadStart[i] = 1;
  const long long start = m.ReadStart[i];
  const long long readEnd = m.ReadEnd[i];  // 0: to the end of the file
  const long long step = static_cast<long long>(std::max(m.Skip[i], 0)) + 1;

  Converter cx, cy, cz;
  cx.Prepare(m.XConvert[i] == 1, "Y", m.XConverter[i], ui);
  cy.Prepare(m.YConvert[i] == 1, "Y", m.YConverter[i], ui);
  cz.Prepare(!m.Scatter && m.ZConvert[i] == 1, "Z", m.ZConverter[i], ui);

  SeriesLayout layout;
  layout.x = m.XColumn(i);
  layout.y = m.YColumn(i);
  layout.z = m.Z[i];
  layout.erxl = m.Xerlow[i];
  layout.eryl = m.Yerlow[i];
  layout.erxh = m.Xerhigh[i];
  layout.eryh = m.Yerhigh[i];
  layout.label = m.DLcol[i];
  layout.contour = !m.Scatter;
  for (int column : {layout.x == kRowNumberColumn ? 0 : layout.x, layout.y, layout.contour ? layout.z : 0, layout.erxl,
                     layout.eryl, layout.erxh, layout.eryh, layout.label}) {
    if (column > 0) layout.fieldsUsed = std::max(layout.fieldsUsed, static_cast<std::size_t>(column));
  }

  SeriesArrays arrays(m, i, layout);
  PointReader reader(layout, arrays.Sink(), cx, cy, cz);

  // Every step-th line from `start` on, the first of them step - 1 lines
  // after it: point n is line start + n * step - 1. Reading stops at the
  // point limit, so the rest of a long file is never read.
  long long lineNo = 0;  // lines taken so far
  int points = 0;
  bool tooMany = false;
  LineReader::Got got = LineReader::Got::Line;
  std::string_view line;
  while (true) {
    if (points == ND) {
      // The message is for points left out: only a line for one more point
      // makes it, exactly ND points all fit.
      const long long next = start + (points + 1) * step - 1;
      if (readEnd == 0 || next <= readEnd) {
        while (lineNo < next && (got = lines.Next(line)) == LineReader::Got::Line) ++lineNo;
        tooMany = lineNo >= next;
      }
      break;
    }
    const long long target = start + (points + 1) * step - 1;
    if (readEnd != 0 && target > readEnd) {
      // ReadEnd beyond the file's end is lowered to it, as a read of the
      // whole file would show.
      while (lineNo < readEnd && (got = lines.Next(line)) == LineReader::Got::Line) ++lineNo;
      break;
    }
    while (lineNo < target && (got = lines.Next(line)) == LineReader::Got::Line) ++lineNo;
    if (lineNo < target) break;
    const int n = ++points;
    arrays.Room(n);
    if (!reader.Read(line, n, lines.SawNul())) {
      const PointSink& sink = arrays.Sink();
      const std::size_t k = static_cast<std::size_t>(n - 1);
      sink.gx[k] = sink.gy[k] = MissingValue;
      if (sink.gz != nullptr) sink.gz[k] = MissingValue;
    }
  }
  arrays.Finish(points);
  m.NumData[i] = points;

  // The line count is known when the read came to the file's end.
  const bool wholeFile = got == LineReader::Got::End || (got == LineReader::Got::Line && lines.AtEnd());
  const std::int32_t count = wholeFile ? static_cast<std::int32_t>(std::min<long long>(lineNo, kLinesBeyondTheRead))
                                       : kLinesBeyondTheRead;
  if (m.ReadEnd[i] > count) m.ReadEnd[i] = count;
  if (got == LineReader::Got::TooLong) {
    ui.Tell(LineTooLongMessage(path, lineNo + 1), "Quillplot", MessageKind::Error);
  } else if (got == LineReader::Got::Failed) {
    ui.Tell("\"" + path + "\": " + std::strerror(lines.Error()), "Quillplot", MessageKind::Error);
  }
  // A series whose converter did not compile is read again next time, so
  // that the user hears about the formula again.
  if (cx.active == cx.usable && cy.active == cy.usable && cz.active == cz.usable && cache.Keeps()) {
    cache.Store(path, stamp, readStart, ReadingKey(m, i, count), CopyParsed(m, i, count));
  }
  if (tooMany) ui.Tell(TooManyPointsMessage(), "Quillplot", MessageKind::Warning);
  return true;
}
