#include "maths/CommonParameters.h"

#include "model/FigureModel.h"
#include "model/NumberFormat.h"
#include "model/TextFields.h"

namespace {

// Blanks and control characters around a typed cell do not belong to it.
std::string TrimCell(const std::string& s) {
  std::size_t first = 0, last = s.size();
  while (first < last && static_cast<unsigned char>(s[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ') --last;
  return s.substr(first, last - first);
}

}  // namespace

CommonParameterRows CommonParameterRowsToShow(const FigureModel& m) {
  CommonParameterRows rows;
  for (int k = 1; k <= 6; ++k) {
    if (m.gvName[k].empty()) continue;
    rows[k].name = m.gvName[k];
    rows[k].value = FormatGeneral(m.gvValue[k]);
  }
  return rows;
}

void StoreCommonParameterRows(FigureModel& m, const CommonParameterRows& rows) {
  for (int k = 1; k <= 6; ++k) {
    m.gvName[k] = TrimCell(rows[k].name);
    if (!m.gvName[k].empty()) m.gvValue[k] = StrToFloat(TrimCell(rows[k].value));
  }
}
