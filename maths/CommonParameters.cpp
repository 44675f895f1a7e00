#include "maths/CommonParameters.h"

#include "maths/FormulaText.h"
#include "model/FigureModel.h"
#include "model/NumberFormat.h"
#include "model/TextFields.h"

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
  // Blanks and control characters around a typed cell do not belong to it.
  // Every value is converted before any slot changes: a refused row must not
  // leave its new name behind with the old value, which every curve using
  // that name would silently take.
  std::array<std::string, 7> names;
  std::array<double, 7> values = m.gvValue;
  for (int k = 1; k <= 6; ++k) {
    names[k] = TrimBlanksAndControls(rows[k].name);
    if (!names[k].empty()) values[k] = StrToFloat(TrimBlanksAndControls(rows[k].value));
  }
  for (int k = 1; k <= 6; ++k) {
    m.gvName[k] = names[k];
    m.gvValue[k] = values[k];
  }
}
