#pragma once
// The curve dialog: edits one formula curve, regression curve or nonlinear
// fit (series DS) — the formula with its list of earlier formulas, the text
// that stands for "#", the name, the parameters and which of them stay
// fixed, the range, the line and the axes. A drawn curve closes on OK; a
// fit stays open after each "Execute" until it is closed.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "maths/CurveDialogMessages.h"
#include "maths/CurvePoints.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TColorSwatch;
class UserQuestions;
struct FigureModel;

class TCurveDialog : public QDialog {
  Q_OBJECT
 public:
  // `settingsPath`: the settings file whose section "Expressions" holds the
  // formula list ("" keeps the list for this showing only).
  TCurveDialog(FigureModel& m, UserQuestions& ui, const std::string& settingsPath, QWidget* parent = nullptr);
  ~TCurveDialog() override;

  // ---- Controls, by their names ----
  QComboBox* cbExpression = nullptr;
  QLabel* Panel5 = nullptr;  // " y =" or " x ="
  QLineEdit *edReplace = nullptr, *edName = nullptr;
  QTableWidget* StringGrid = nullptr;
  std::array<QCheckBox*, 8> chkFixed{};  // 1..7
  QLineEdit *edFrom = nullptr, *edTo = nullptr, *edDivision = nullptr, *edWidth = nullptr;
  QLabel *lblDivision = nullptr, *lblFixed = nullptr;
  QComboBox* cbBorderStyle = nullptr;
  TColorSwatch* Panel1 = nullptr;
  QPushButton* btnColor = nullptr;
  QCheckBox *chkPaint = nullptr, *chkXb = nullptr, *chkXt = nullptr, *chkYl = nullptr, *chkYr = nullptr;
  // A fit's target: the stored series other than the curve, each item's data
  // its series number; nothing chosen while the fit has no target.
  QLabel* lblTarget = nullptr;
  // The fault of the formula found when the curve was last computed,
  // under the formula box; hidden while there is none.
  QLabel* lblFormulaError = nullptr;
  QComboBox* cbTarget = nullptr;
  QPushButton *OK = nullptr, *CancelButton = nullptr, *CopyButton = nullptr, *HelpButton = nullptr;

  // Run by the Help button; the main window points it at the help pages.
  std::function<void()> HelpClick;
  static constexpr int kHelpContext = 12;
  static constexpr int kFitHelpContext = 11;

  CurveDialogMessages Msg;
  CurveGenerator Curve;  // the parsers, UsersEquation, Settler, caption and range
  bool EqModified = false;
  bool AutoFix = false;
  int OldItemIndex = -1;

  // Loads slot DS and the list's current item into the controls.
  void FormShow();
  void AssignParameters(int i);
  // Stores the controls into slot i; throws ConversionError for a width,
  // division or parameter that is not a number, leaving the slot as it was.
  void GetParameters(int i);
  void SetVariables();
  void FixNoName();
  void OKClick();
  void CancelButtonClick();
  void CopyButtonClick();
  // Leaving the formula or the replacement box.
  void cbExpressionExit();
  // The formula list's current item into the formula, replace and name boxes.
  void cbExpressionClick();
  // The formulas of the list, as the settings file will keep them.
  std::vector<std::string> History() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void BuildControls();
  void ApplyLanguage();
  int Mode() const;
  std::string Formula() const;
  // The caption from the formula; refreshes the range boxes when it changes.
  void GetDependentVariable();
  void ShowRange(bool exchangeWhenNotPositive);
  // The generator's last formula fault in lblFormulaError (or none).
  void ShowFormulaError();
  // Computes the points of the slot from the formula; shows its fault.
  bool MakeDots();
  void ShowGridValues(int i);
  bool cbExpressionKeyDown(int key);
  void cbExpressionKeyUp(int key);
  void RegisterFormula();
  void GridCellChanged(int row, int column);
  void ReferChanged(QCheckBox* changed);
  // The target list of the fit in slot DS, its current target chosen.
  void FillTargets();
  void TargetChosen(int index);
  // The Refer boxes from slot i's axes; a fit with a target shows the
  // target's axes and they cannot be changed here.
  void ShowAxes(int i);
  std::string TargetCaption(int i) const;
  void FixedClicked(int k);
  // Checks fixed box k; remembered as set by the dialog when it was not set.
  void Fix(int k);
  bool StoreAndRange();
  void SaveHistory();

  // The formula part of a definition is cut to these lengths when shown.
  static constexpr std::size_t kDrawnFormulaLength = 500;
  static constexpr std::size_t kFittedFormulaLength = 10000;
  static constexpr int kHistoryItems = 10;  // formulas the list keeps

  FigureModel& m_;
  UserQuestions& ui_;
  std::string settingsPath_;
  // The application's focus signal, watched for leaving the formula.
  QMetaObject::Connection focusWatch_;
  int ds_ = 1;
  int slot_ = 1;  // the slot the controls show (20 after a paste)
  bool loading_ = false;
  QString divisionCaption_;  // "Division" of a drawn curve, as the language file has it
  // The range boxes show the default range of the axis of the independent
  // variable; it follows when the caption changes.
  bool defaultRange_ = false;
  bool newSlot_ = false;  // the slot had no formula when the dialog opened
  bool drawn_ = false;    // points were computed from the dialog
  // Parameters the dialog fixed because the formula did not use them.
  std::array<bool, 8> autoFixed_{};
  // What showing and the fixed boxes change in the slot at once, as showing
  // found it: Cancel before any point was drawn puts it back.
  struct {
    std::array<bool, 9> Pfix{};
    double Precision = 0;
    int LineStyle = 0, MarkStyle = 0;
    bool PaintBelow = false;
  } slotBefore_;
};
