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
  for (int k = 1; k <= 6; ++k) {
    m.gvName[k] = TrimBlanksAndControls(rows[k].name);
    if (!m.gvName[k].empty()) m.gvValue[k] = StrToFloat(TrimBlanksAndControls(rows[k].value));
  }
}
