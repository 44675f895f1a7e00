#include "maths/SeriesChoice.h"

#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/UserQuestions.h"

namespace {
constexpr std::size_t RowWidth = 40;

std::string RowText(const std::string& entry) {
  const auto slash = entry.find_last_of("/\\");
  // A curve definition may hold a slash of its own ("1/x"): only an entry
  // that names a file (one that exists, or any absolute path) is shown by
  // its file name.
  const bool file = FileExists(entry) || (!entry.empty() && entry[0] == '/');
  if (slash == std::string::npos || entry.find('*') != std::string::npos || !file)
    return entry.substr(0, RowWidth);
  std::string name = entry.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name.substr(0, RowWidth);
}
}  // namespace

std::vector<std::string> SeriesRows(const FigureModel& m) {
  std::vector<std::string> rows;
  for (int i = 1; i <= m.StoredSeriesCount(); ++i) rows.push_back(RowText(m.DataSeries[i]));
  return rows;
}

std::optional<int> PickDataSeries(const FigureModel& m, UserQuestions& ui, const std::string& prompt) {
  ui.Tell(prompt, "Quillplot", MessageKind::Plain);
  const auto rows = SeriesRows(m);
  const auto row = ui.PickRow(prompt, rows);
  if (!row || *row < 0 || *row >= static_cast<int>(rows.size())) return std::nullopt;
  return *row + 1;
}
