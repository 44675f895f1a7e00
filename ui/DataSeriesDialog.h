#pragma once
// The data series dialog: which columns of the data file give x and y, the
// rows read, the converters, the line and the mark, the error-bar and label
// columns, over a preview of the file with the chosen columns coloured. It
// edits series DS and writes the model only when OK succeeds (colours are
// taken when chosen and put back by Cancel); then the data are read again.
#include "ui/SeriesDialogBase.h"

class QSpinBox;

class TDataSeriesDialog : public TSeriesDialogBase {
  Q_OBJECT
 public:
  TDataSeriesDialog(FigureModel& m, UserQuestions& ui, const MessageTable& msg, QWidget* parent = nullptr);
  static constexpr int kHelpContext = 6;

  QComboBox *cbXt = nullptr, *cbYr = nullptr;
  QSpinBox* seSkip = nullptr;
  QCheckBox *chkSpline = nullptr, *chkPaintBelow = nullptr;
  QComboBox* cbMarkStyle = nullptr;
  QCheckBox* chk3D = nullptr;
  QLineEdit* edMarkSize = nullptr;
  TColorSwatch* Panel4 = nullptr;  // mark colour
  QPushButton* Button2 = nullptr;
  QComboBox *cbErrBarXlow = nullptr, *cbErrBarXhigh = nullptr, *cbErrBarYlow = nullptr, *cbErrBarYhigh = nullptr;
  QComboBox* cbDataLabels = nullptr;
  QSpinBox* seLabelSize = nullptr;

  // Loads every control from the model (the dialog's showing).
  void FormShow();
  void OKClick();

 protected:
  ColumnChoices Choices() const override;
  void ChoicesShown() override;
  void LineColorChosen(std::int32_t color) override;

 private:
  void ErrorBarChanged(QComboBox* changed);
  void Button2Click();
  void ShowMarkColor();
};
