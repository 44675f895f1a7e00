// Fuzz target for the data file reader: any bytes, read with any column,
// window, separator and converter choice, must give a consistent series (one
// finite x and y per point, or the missing value) and the
// one-pass splitter must agree with the plain splits, never crash or hang.
//
// Input: four bytes of settings, then the file.
//   byte 0: bit 0 comma separator, bit 1 contour, bit 2 x converter,
//           bit 3 y converter, bit 4 error bars, bit 5 labels, bit 6 row number as x
//   byte 1: Skip (0..3)   byte 2: ReadStart (0..7)   byte 3: ReadEnd (0..15, 0 = to the end)
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "model/DataFileReader.h"
#include "model/FigureModel.h"
#include "model/MessageTable.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"

namespace {

void CheckSplitter(std::string_view text) {
  std::vector<DataField> fields;
  std::string scratch;
  std::size_t lines = 0;
  while (!text.empty() && lines++ < 200) {
    const std::size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    const std::vector<std::string> plain = DecimalSeparator() == ',' ? BlankSplit(line) : CommaTextSplit(line);
    const std::size_t count = SplitDataLine(line, 79, fields, scratch);
    Check(count == std::min<std::size_t>(plain.size(), 79), "field count differs from the plain split");
    for (std::size_t k = 0; k < count; ++k) {
      Check(fields[k].text == plain[k], "field text differs from the plain split");
      double v = 0;
      const bool number = TryStrToFloatU(plain[k], v);
      Check(fields[k].number == number, "number or not differs from StrToFloatU");
      Check(!number || fields[k].value == v || (std::isnan(v) && std::isnan(fields[k].value)),
            "value differs from StrToFloatU");
    }
  }
}

// The file every input is written to; removed when the process ends.
struct ScratchFile {
  std::string path =
      (std::filesystem::temp_directory_path() / ("qp_fuzz_data_" + std::to_string(::getpid()) + ".txt")).string();
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

const std::string& TempFile() {
  static const ScratchFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view file(reinterpret_cast<const char*>(data + 4), size - 4);
  SetDecimalSeparator((flags & 1) != 0 ? ',' : '.');
  CheckSplitter(file);

  std::ofstream(TempFile(), std::ios::binary | std::ios::trunc)
      .write(file.data(), static_cast<std::streamsize>(file.size()));
  FigureModel m;
  m.SetInitialParameters();
  m.NumDataSeries = 1;
  m.Scatter = (flags & 2) == 0;
  m.XConvert[1] = (flags & 4) != 0 ? 1 : 0;
  m.XConverter[1] = "2 * x + Y";
  m.YConvert[1] = (flags & 8) != 0 ? 1 : 0;
  m.YConverter[1] = "Y / x";
  m.ZConvert[1] = 1;
  m.ZConverter[1] = "sqrt(Z)";
  if ((flags & 16) != 0) {
    m.Xerlow[1] = 3;
    m.Yerlow[1] = 4;
    m.Xerhigh[1] = 5;
    m.Yerhigh[1] = 6;
  }
  if ((flags & 32) != 0) m.DLcol[1] = 3;
  if ((flags & 64) != 0) m.Xb[1] = 79;
  m.Skip[1] = data[1] % 4;
  m.ReadStart[1] = data[2] % 8;
  m.ReadEnd[1] = data[3] % 16;

  ScriptedQuestions ui;
  MessageTable msg;
  const bool read = ReadDataFile(m, 1, TempFile(), ui, msg);
  const int n = m.NumData[1];
  Check(read == !file.empty(), "a file with bytes was not read, or an empty one was");
  Check(n >= 0 && n <= ND, "point count out of range");
  if (read) {
    Check(m.GX[1].size() == n && m.GY[1].size() == n, "x and y arrays differ from the point count");
    Check(m.Scatter ? m.GZ[1].size() == 0 : m.GZ[1].size() == n, "z array size");
    Check((flags & 16) == 0 || m.Erylow[1].size() == n, "error-bar array size");
    Check((flags & 32) == 0 || m.DataLabels[1].size() == n, "label array size");
    for (int k = 1; k <= n; ++k) {
      Check(std::isfinite(m.GX[1][k]) && std::isfinite(m.GY[1][k]), "point not finite");
    }
  }
  SetDecimalSeparator('.');
  return 0;
}
