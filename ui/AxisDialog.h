#pragma once
// The axis dialog: the title of one axis (AxisMode: 1 Xb, 2 Xt, 3 Yl, 4 Yr)
// and its shifts, the numerals' shifts and visibility, the range, divisions
// and subdivisions, grid lines, the logarithmic scale, exponential numerals,
// the date display of the x axes and the striped grid of the left axis.
// Two seconds after the bounds or the division count change, it proposes a
// division count that divides the range evenly and switches exponential
// numerals by the size of the range; those proposals show in the controls.
// Everything is written by OK; Cancel leaves the model as it was.
#include <array>
#include <cstdint>
#include <string>

#include "ui/EditorDialog.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QSpinBox;
class QTimer;
class TColorSwatch;

class TAxisDialog : public TEditorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 8;
  TAxisDialog(FigureModel& m, UserQuestions& ui, THyperText& renderer, QWidget* parent = nullptr);

  TTitleEditor* TitleEditor = nullptr;
  QLineEdit *Edit2 = nullptr, *Edit3 = nullptr;  // title shifts
  QGroupBox* GroupBox1 = nullptr;                 // " Numerals "
  QLineEdit *Edit8 = nullptr, *Edit9 = nullptr;   // numeral shifts
  QCheckBox *CheckBox5 = nullptr, *chkExponential = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label7 = nullptr;
  QLineEdit *Edit4 = nullptr, *Edit5 = nullptr;  // from, to
  QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr;
  QCheckBox *CheckBox3 = nullptr, *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox4 = nullptr;
  QDateEdit* DateEdit = nullptr;
  QLabel* lblDateFormat = nullptr;
  QLineEdit* edDateFormat = nullptr;
  QCheckBox* CheckBox6 = nullptr;
  TColorSwatch* Panel3 = nullptr;
  QPushButton* Button1 = nullptr;
  QTimer* Timer1 = nullptr;

  // Loads every control from the model (the dialog's showing).
  void FormShow();
  void OKClick();
  // The proposal pass over the typed bounds.
  void Timer1Timer();
  void CheckBox2Click();
  void Button1Click();

  void done(int result) override;

 private:
  void RangeChanged();
  void ShowScaleControls(bool logarithmic);
  void CheckBox4Click();
  void CheckBox6Click();
  int n_ = 1;
  bool ChangeAllowed = false;
  // The axis as showing found it: a new series' range found from its data
  // is taken back by Cancel.
  struct {
    double min = 0, max = 0;
    std::int8_t divisions = 0, subdivisions = 0;
  } before_;
  // Caption and range labels for axes 1..4 (entries 1..8), two font names,
  // and the warnings that keep the previous range: a logarithmic axis needs
  // positive bounds (11), a range too wide to draw (12), decades beyond the
  // double range (13).
  std::array<std::string, 14> Msg;
};
