#pragma once
// The data file as the data series dialogs preview it: one row per line of
// the file, its fields in columns A, B, ... A file of any length opens at
// once: the lines are only indexed, and a row is split when it is first
// asked for, so a grid shows the first rows of a 100000-line file without
// reading every one of them into cells.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class DataPreview {
 public:
  // Columns of the preview: A .. BZ.
  static constexpr int kColumns = 78;

  // The preview shows at most the first kMostLines lines and kMostBytes
  // bytes of a file (the lines a series can take and more than enough to
  // choose columns by); the rest of the file is not read.
  static constexpr int kMostLines = 100000;
  static constexpr std::size_t kMostBytes = std::size_t{32} << 20;

  // Reads the file's first lines; false (and no rows) when it cannot be read
  // or is not a regular file (a FIFO, a device, a folder).
  bool Open(const std::string& path);
  // Takes `text` as the file's contents, read as the data reader reads them
  // (a byte-order mark, UTF-16 and lone carriage returns, DataFileText.h).
  void SetText(std::string text);

  // Bytes of the file held (at most kMostBytes).
  std::size_t BytesHeld() const { return text_.size(); }
  // Lines of the file (a last line without its line break counts).
  int LineCount() const { return static_cast<int>(starts_.size()); }
  // The cells of line `row` (1-based): index 0 is column A. Fields split like
  // comma text (blanks and commas separate, quoted fields stay whole). Free
  // text does not push the numbers out of their columns: a first field that
  // starts more than 10 characters into the line and is not a number goes to
  // column B, and a field that starts more than 12 characters after the end
  // of the one before, neither of them a number, moves two columns right.
  // A line that starts with a number always has field k in column k.
  std::vector<std::string> Row(int row) const;
  // One cell (column 1..78); "" outside the line.
  std::string Cell(int row, int column) const;

  // Widths in pixels of columns A .. BZ for a font of `fontSize` points,
  // from the first `rows` lines: 30 px, widened to fontSize * length / 2 + 50
  // for the first 26 columns when their text needs more than
  // fontSize * length / 2 + 20.
  std::vector<int> ColumnWidths(int fontSize, int rows = 200) const;

  // True when `text` reads as a number (a decimal point in any locale).
  static bool IsNumeral(std::string_view text);

 private:
  std::string_view Line(int row) const;
  std::string text_;
  std::vector<std::size_t> starts_;
  // Rows already split; dropped as a whole when it grows past its bound.
  mutable std::unordered_map<int, std::vector<std::string>> rows_;
};
