#pragma once
// The data series dialog of contour mode: x, y and z columns, the rows
// read, the x, y and z converters, the line, and the grading of the map
// (range, divisions, logarithmic scale and gradation colour). Choosing the
// z column or changing the z converter reads the data again and, while the
// gradation colour is still the series' default, fits the range to them.
#include <cstdint>
#include <string>

#include "ui/SeriesDialogBase.h"

class QSpinBox;

class TDataSeriesDialogForContour : public TSeriesDialogBase {
  Q_OBJECT
 public:
  TDataSeriesDialogForContour(FigureModel& m, UserQuestions& ui, const MessageTable& msg, QWidget* parent = nullptr);
  static constexpr int kHelpContext = 40;

  QComboBox* cbZ = nullptr;
  QCheckBox* chkZconvert = nullptr;
  QLineEdit* edZconverter = nullptr;
  QLineEdit *edMin = nullptr, *edMax = nullptr;
  QSpinBox* seDivision = nullptr;
  QCheckBox* chkLog = nullptr;
  TColorSwatch* Panel4 = nullptr;  // gradation colour
  QPushButton* Button2 = nullptr;

  void FormShow();
  void OKClick();
  // Cancel puts back the z settings the dialog changed at once.
  void reject() override;

 protected:
  ColumnChoices Choices() const override;
  void ChoicesShown() override;
  void LineColorChosen(std::int32_t color) override;

 private:
  void cbZChange();
  void edZconverterChange();
  // Reads the data again with the z settings now shown and, for a series
  // not yet styled, fits the range to its z values.
  void RereadZ();
  void ShowRange();
  void Button2Click();

  // The z settings as the dialog found them, put back on Cancel.
  struct ZSettings {
    int Z = 3;
    std::string ZConverter;
    std::int8_t ZConvert = 0, Zdivision = 0;
    double Zmax = 0, Zmin = 0;
  } before_;
  bool reread_ = false;
};
