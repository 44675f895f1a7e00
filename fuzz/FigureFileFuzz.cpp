// Fuzz target for the figure property file reader: any bytes must end in a
// FigureFileError or in a model within its limits, and whatever was read must
// write back as a file that reads again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"

namespace {

// A folder that holds nothing, so that no data file of the input is found
// beside the figure by chance.
constexpr const char* kFigDir = "/nonexistent-quillplot-fuzz-folder";

void CheckLimits(const FigureModel& m) {
  Check(m.NumDataSeries >= 0 && m.NumDataSeries <= NDS, "series count beyond the model");
  Check(m.NumLegend >= 0 && m.NumLegend <= NL, "legend count beyond the model");
  Check(m.NumArrow >= 0 && m.NumArrow <= MaxUserArrows, "arrow count beyond the user arrows");
  Check(m.NumSplineCurve == 0, "spline curves read from a file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FigureModel m;
  try {
    ReadFigureText(m, text, kFigDir);
  } catch (const FigureFileError& e) {
    Check(e.line >= 1, "an error line before the first");
    return 0;
  }
  CheckLimits(m);

  const std::string written = WriteFigureText(m, kFigDir);
  FigureModel again;
  try {
    ReadFigureText(again, written, kFigDir);
  } catch (const FigureFileError& e) {
    std::fprintf(stderr, "written figure unreadable at line %d: %s\n", e.line, e.detail.c_str());
    std::abort();
  }
  CheckLimits(again);
  Check(again.NumDataSeries == m.NumDataSeries, "series count changed by writing");
  Check(again.NumArrow == m.NumArrow, "arrow count changed by writing");
  return 0;
}
