/*
 * Prepares a data file for the preview grid. Open reads a regular file up to kMostLines lines or
 * kMostBytes bytes and hands the text to SetText, which normalises it as the data reader does and
 * records where each line starts. Row splits a line into cells only when it is first asked for and
 * keeps the result in rows_, which is mutable so const callers can fill it; SetText empties it, so
 * rows from an earlier text never show. Cell and ColumnWidths are built on Row.
 */
#include "model/DataPreview.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "model/DataFileText.h"
#include "model/FilePaths.h"
#include "model/RegularFile.h"
#include "model/TextFields.h"

namespace {

constexpr std::size_t kCachedRows = 4096;
constexpr std::size_t kFreeTextIndent = 10;
constexpr std::size_t kFreeTextGap = 12;
constexpr int kStartWidth = 30;
constexpr int kWidenedColumns = 26;

}  // namespace

bool DataPreview::Open(const std::string& path) {
  RegularFile file;
  if (!file.Open(path)) {
    SetText(std::string());
    return false;
  }
  // Only the lines the grid shows are read, never a whole file of any size.
  std::string text;
  // Reserves no more than the file's size, so a small file does not reserve 32 MB; a negative size
  // reserves nothing.
  text.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(file.Size(), 0, kMostBytes)));
  int lines = 0;
  bool cut = false;
  char piece[1 << 16];
  while (!cut) {
    const std::size_t room = kMostBytes - text.size();
    if (room == 0) {
      cut = true;
      // The line the limit cut in two is left out, unless it is the only one.
      const std::size_t lastEnd = text.rfind('\n');
      if (lastEnd != std::string::npos) text.resize(lastEnd + 1);
      break;
    }
    // Reads at most 64 KiB and never more than the room left, so the text never grows past
    // kMostBytes.
    const ssize_t got = ::read(file.Descriptor(), piece, std::min(sizeof piece, room));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      SetText(std::string());
      return false;
    }
    if (got == 0) break;
    std::size_t keep = static_cast<std::size_t>(got);
    // Counts line ends in the piece; at the kMostLines-th one the piece is kept only through that
    // "\n" and reading stops, so no line after it is read.
    for (const char* at = piece; (at = static_cast<const char*>(std::memchr(at, '\n', piece + keep - at)));) {
      ++at;
      if (++lines == kMostLines) {
        keep = static_cast<std::size_t>(at - piece);
        cut = true;
        break;
      }
    }
    text.append(piece, keep);
  }
  SetText(std::move(text));
  return true;
}

void DataPreview::SetText(std::string text) {
  // The lines the data reader reads: the same marks, encodings and line ends.
  NormaliseDataText(text);
  text_ = std::move(text);
  starts_.clear();
  rows_.clear();
  const char* const base = text_.data();
  const std::size_t size = text_.size();
  std::size_t at = 0;
  // Each line start is recorded once; text ending in "\n" gets no empty line after it: "1 2\n3 4"
  // gives starts 0 and 4, "1\n" only 0.
  while (at < size) {
    starts_.push_back(at);
    const void* nl = std::memchr(base + at, '\n', size - at);
    if (nl == nullptr) break;
    at = static_cast<const char*>(nl) - base + 1;
  }
}

std::string_view DataPreview::Line(int row) const {
  if (row < 1 || row > LineCount()) return {};
  const std::size_t from = starts_[row - 1];
  // A line runs to the next start, or to the end of the text for the last line, and loses its "\n"
  // and any "\r" before it.
  const std::size_t to = row < LineCount() ? starts_[row] : text_.size();
  std::string_view line(text_.data() + from, to - from);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

bool DataPreview::IsNumeral(std::string_view text) {
  double value = 0;
  return !text.empty() && TryStrToFloatU(text, value);
}

std::vector<std::string> DataPreview::Row(int row) const {
  if (const auto it = rows_.find(row); it != rows_.end()) return it->second;
  const std::string line = DecodeFileText(Line(row));
  std::vector<std::string_view> fields;
  std::string scratch;
  CommaTextSplit(line, fields, scratch);

  std::vector<std::string> cells;
  int shift = 0;
  std::size_t searchFrom = 0, previousEnd = 0;
  bool previousNumber = true;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::string_view f = fields[k];
    // Where the field starts in the line: unquoted fields are views into it,
    // quoted ones were unescaped elsewhere and start at their quote.
    std::size_t start;
    // An unquoted field points into the line, so its offset comes from the pointer. A quoted field
    // lies in scratch, so its start is taken as the next quote after the previous field's end, or
    // that end itself when no quote is left.
    if (f.data() >= line.data() && f.data() <= line.data() + line.size()) {
      start = static_cast<std::size_t>(f.data() - line.data());
    } else {
      start = line.find('"', searchFrom);
      if (start == std::string::npos) start = searchFrom;
    }
    const std::size_t end = start + f.size();
    const bool number = IsNumeral(f);
    // For example, a first field "Sample" starting 12 characters in shifts every field one column
    // right; later, two non-number fields more than 12 characters apart add two more.
    if (k == 0 && start > kFreeTextIndent && !number) shift = 1;
    if (k > 0 && start > previousEnd + kFreeTextGap && !number && !previousNumber) shift += 2;
    const std::size_t column = k + static_cast<std::size_t>(shift);
    // Fields beyond column BZ are dropped, and columns skipped by a shift stay empty strings.
    if (column >= static_cast<std::size_t>(kColumns)) break;
    if (cells.size() <= column) cells.resize(column + 1);
    cells[column] = std::string(f);
    previousEnd = end;
    previousNumber = number;
    searchFrom = std::max(searchFrom, end);
  }
  // The cache is emptied as a whole once it holds 4096 rows, before the new row goes in.
  if (rows_.size() >= kCachedRows) rows_.clear();
  rows_.emplace(row, cells);
  return cells;
}

std::string DataPreview::Cell(int row, int column) const {
  const std::vector<std::string> cells = Row(row);
  return column >= 1 && column <= static_cast<int>(cells.size()) ? cells[column - 1] : std::string();
}

std::vector<int> DataPreview::ColumnWidths(int fontSize, int rows) const {
  std::vector<int> widths(kColumns, kStartWidth);
  const int last = std::min(rows, LineCount());
  for (int r = 1; r <= last; ++r) {
    const std::vector<std::string> cells = Row(r);
    const int n = std::min<int>(static_cast<int>(cells.size()), kWidenedColumns);
    for (int c = 0; c < n; ++c) {
      // Widths only grow: with fontSize 10, an 8-character cell gives half 40, and 30 < 60 makes
      // the width 90; a shorter cell later changes nothing.
      const int half = fontSize * static_cast<int>(cells[c].size()) / 2;
      if (widths[c] < half + 20) widths[c] = half + 50;
    }
  }
  return widths;
}
