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
#include "model/TextFields.h"
#include "model/UserQuestions.h"

namespace {

// The column number that stands for the row number instead of a field.
constexpr int kRowNumberColumn = 79;

enum class FileRead { Read, Empty, Failed };

std::function<void(const std::string&)>& ReadHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// The bytes of a whole file, in a buffer that is not cleared before it is
// filled (the file's own size is the only cost). The file is read once, to
// its end as it is then: a file cut short or deleted meanwhile gives what
// could still be read.
class FileBytes {
 public:
  std::string_view View() const {
    return wide_ ? std::string_view(decoded_) : std::string_view(data_.get() + skip_, size_ - skip_);
  }

  // `stamp` is what the file looked like when it was opened.
  FileRead Read(const std::string& path, int& error, FileStamp& stamp) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = errno;
      return FileRead::Failed;
    }
    stamp = StampOfDescriptor(fd);
    const FileRead result = ReadFrom(fd, path, error);
    ::close(fd);
    if (result != FileRead::Read) return result;
    Normalise();
    // A file of a byte-order mark alone holds no line, like an empty one.
    return View().empty() ? FileRead::Empty : FileRead::Read;
  }

 private:
  FileRead ReadFrom(int fd, const std::string& path, int& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      error = errno;
      return FileRead::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
      error = EISDIR;
      return FileRead::Failed;
    }
    if (st.st_size <= 0) return FileRead::Empty;
    if (ReadHook()) ReadHook()(path);
    // A file that grows while it is read gives what was there at its end.
    std::size_t capacity = static_cast<std::size_t>(st.st_size) + 1;
    data_ = std::make_unique_for_overwrite<char[]>(capacity);
    size_ = 0;
    while (true) {
      if (size_ == capacity) {
        auto bigger = std::make_unique_for_overwrite<char[]>(capacity * 2);
        std::memcpy(bigger.get(), data_.get(), size_);
        data_ = std::move(bigger);
        capacity *= 2;
      }
      const ssize_t got = ::read(fd, data_.get() + size_, capacity - size_);
      if (got < 0) {
        if (errno == EINTR) continue;
        error = errno;
        return FileRead::Failed;
      }
      if (got == 0) break;
      size_ += static_cast<std::size_t>(got);
    }
    return size_ == 0 ? FileRead::Empty : FileRead::Read;
  }

  // The text in the form the lines are split in (DataFileText.h): a UTF-8
  // mark passed over, UTF-16 and UTF-32 decoded, lone "\r" made line ends.
  void Normalise() {
    const std::string_view bytes(data_.get(), size_);
    const TextEncoding encoding = EncodingOfText(bytes);
    const std::size_t mark = ByteOrderMarkLength(encoding);
    if (encoding == TextEncoding::Utf8WithMark) {
      skip_ = mark;
    } else if (encoding != TextEncoding::Bytes) {
      decoded_ = WideTextToUtf8(bytes.substr(mark), encoding);
      wide_ = true;
      EndLinesAtLoneCarriageReturns(decoded_.data(), decoded_.size());
      return;
    }
    EndLinesAtLoneCarriageReturns(data_.get() + skip_, size_ - skip_);
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t skip_ = 0;  // a byte-order mark before the text
  bool wide_ = false;     // the text is `decoded_`
  std::string decoded_;
};

struct BufferShape {
  int lines = 0;        // a last line without its line end still counts
  bool hasNul = false;  // some line holds a NUL byte
};

// Sixteen bytes compared at once (a GCC and Clang vector type): counting line
// ends is the one pass over a whole file besides reading its lines.
typedef unsigned char Bytes16 __attribute__((vector_size(16)));

// Counts the lines and looks for NUL bytes in one pass.
BufferShape Examine(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t j = 0;
  long long newlines = 0;
  Bytes16 nul = {};
  const Bytes16 lineEnd = Bytes16{} + static_cast<unsigned char>('\n');
  while (n - j >= 16) {
    // Each lane counts up to 255 before the lanes are added up.
    Bytes16 counts = {};
    for (int k = 0; k < 255 && n - j >= 16; ++k, j += 16) {
      Bytes16 w;
      std::memcpy(&w, p + j, 16);
      counts -= (Bytes16)(w == lineEnd);  // a match is all ones, that is -1
      nul |= (Bytes16)(w == 0);
    }
    for (int lane = 0; lane < 16; ++lane) newlines += counts[lane];
  }
  bool hasNul = false;
  for (int lane = 0; lane < 16; ++lane) hasNul = hasNul || nul[lane] != 0;
  for (; j < n; ++j) {
    newlines += p[j] == '\n';
    hasNul = hasNul || p[j] == '\0';
  }
  BufferShape shape;
  const long long lines = n == 0 ? 0 : newlines + (text.back() == '\n' ? 0 : 1);
  shape.lines = lines > 2147483647 ? 2147483647 : static_cast<int>(lines);
  shape.hasNul = hasNul;
  return shape;
}

// Walks the lines of a buffer, dropping "\n" or "\r\n" (a lone "\r" was made
// a "\n" before).
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : rest_(text) {}
  std::string_view Next() {
    const char* begin = rest_.data();
    const void* nl = std::memchr(begin, '\n', rest_.size());
    std::size_t len = nl != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nl) - begin) : rest_.size();
    std::string_view line(begin, len);
    rest_.remove_prefix(nl != nullptr ? len + 1 : len);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }
  void Skip() { Next(); }

 private:
  std::string_view rest_;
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
  bool bufferHasNul = false;
  std::size_t fieldsUsed = 0;  // fields beyond the highest column read are not split off
};

// Output arrays of one series as plain pointers for the point loop.
struct PointSink {
  double *gx, *gy, *gz;
  double *erxl, *eryl, *erxh, *eryh;
  std::string* labels;
};

// Makes points 1..n of an array exist, or drops an array the series does not
// use. Arrays that a line may leave partly unwritten start from zeros; x, y
// and z are written for every point, so their old values need no clearing.
enum class Fill { Zeros, Overwritten };
template <typename T>
T* Prepare(OneBased<T>& a, bool used, int n, Fill fill = Fill::Zeros) {
  if (!used) {
    a.release();
    return nullptr;
  }
  if (fill == Fill::Zeros) a.clear();
  a.resize(n);
  if (a.raw().capacity() > 2 * a.raw().size() + 1024) a.shrink();
  return a.raw().data();
}

class PointReader {
 public:
  PointReader(const SeriesLayout& layout, const PointSink& sink, Converter& cx, Converter& cy, Converter& cz)
      : L_(layout), S_(sink), cx_(cx), cy_(cy), cz_(cz) {}

  // Reads point n (1-based) from `line`; false makes it a missing point.
  bool Read(std::string_view line, int n) {
    const std::size_t k = static_cast<std::size_t>(n - 1);
    if (L_.bufferHasNul && std::memchr(line.data(), '\0', line.size()) != nullptr) return false;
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
  PointSink S_;
  Converter &cx_, &cy_, &cz_;
  std::vector<DataField> fields_;
  std::size_t count_ = 0;
  std::string scratch_;
};

}  // namespace

void SetDataFileReadHook(std::function<void(const std::string& path)> hook) { ReadHook() = std::move(hook); }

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
  FileBytes file;
  FileStamp stamp;
  int error = 0;
  cache.CountParse();
  switch (file.Read(path, error, stamp)) {
    case FileRead::Empty: return false;  // the series keeps the points it had
    case FileRead::Failed:
      ui.Tell("\"" + path + "\": " + std::strerror(error), "Quillplot", MessageKind::Error);
      return false;
    case FileRead::Read: break;
  }

  const std::string_view buffer = file.View();
  const BufferShape shape = Examine(buffer);
  const int count = shape.lines;
  if (m.ReadEnd[i] > count) m.ReadEnd[i] = count;
  const int last = m.ReadEnd[i] != 0 ? m.ReadEnd[i] : count;
  // Line numbers start at 1; a start below that means the first line.
  if (m.ReadStart[i] < 1) m.ReadStart[i] = 1;
  const int start = m.ReadStart[i];
  const long long step = static_cast<long long>(std::max(m.Skip[i], 0)) + 1;

  // Every step-th line from `start` on, the first of them step - 1 lines after it.
  const long long span = last >= start ? static_cast<long long>(last) - start + 1 : 0;
  const long long selected = span / step;
  // Exactly ND points all fit: the message is for points left out.
  const bool tooMany = selected > ND;
  const int points = static_cast<int>(std::min<long long>(selected, ND));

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
  layout.bufferHasNul = shape.hasNul;

  PointSink sink{};
  sink.gx = Prepare(m.GX[i], true, points, Fill::Overwritten);
  sink.gy = Prepare(m.GY[i], true, points, Fill::Overwritten);
  sink.gz = Prepare(m.GZ[i], layout.contour, points, Fill::Overwritten);
  sink.erxl = Prepare(m.Erxlow[i], layout.erxl > 0, points);
  sink.eryl = Prepare(m.Erylow[i], layout.eryl > 0, points);
  sink.erxh = Prepare(m.Erxhigh[i], layout.erxh > 0, points);
  sink.eryh = Prepare(m.Eryhigh[i], layout.eryh > 0, points);
  sink.labels = Prepare(m.DataLabels[i], layout.label > 0, points);

  PointReader reader(layout, sink, cx, cy, cz);
  LineCursor lines(buffer);
  if (points > 0) {
    for (int l = 1; l < start; ++l) lines.Skip();
  }
  for (int n = 1; n <= points; ++n) {
    for (long long s = 1; s < step; ++s) lines.Skip();
    if (!reader.Read(lines.Next(), n)) {
      const std::size_t k = static_cast<std::size_t>(n - 1);
      sink.gx[k] = sink.gy[k] = MissingValue;
      if (sink.gz != nullptr) sink.gz[k] = MissingValue;
    }
  }
  m.NumData[i] = points;
  // A series whose converter did not compile is read again next time, so
  // that the user hears about the formula again.
  if (cx.active == cx.usable && cy.active == cy.usable && cz.active == cz.usable && cache.Keeps()) {
    cache.Store(path, stamp, readStart, ReadingKey(m, i, count), CopyParsed(m, i, count));
  }
  if (tooMany) ui.Tell(TooManyPointsMessage(), "Quillplot", MessageKind::Warning);
  return true;
}
