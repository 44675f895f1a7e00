#pragma once
// The arrow dialog: tail and head of arrow NA as fractions of the frame,
// the shaft's style and width, the head's angle, length and fill, a second
// head at the tail, and for a new arrow whether it is placed with the
// pointer afterwards. A new arrow gets its defaults when the dialog shows;
// the rest is written by OK.
#include "ui/EditorDialog.h"

class QCheckBox;
class QComboBox;

class TArrowProperties : public TEditorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 29;
  // `newArrow`: the new-arrow tool button is down.
  TArrowProperties(FigureModel& m, UserQuestions& ui, bool newArrow, QWidget* parent = nullptr);

  QLineEdit *edXstart = nullptr, *edYstart = nullptr, *edXdestn = nullptr, *edYdestn = nullptr;
  QComboBox* cbStyle = nullptr;
  QLineEdit *edWidth = nullptr, *edHeadAngle = nullptr, *edHeadLength = nullptr;
  QCheckBox *chkPaintHead = nullptr, *chkBothHead = nullptr, *chkUseMouse = nullptr;

  void FormShow();
  void OKClick();

 private:
  void chkUseMouseClick();
  int na_ = 1;
  std::string headAngleMessage_;  // an angle out of range; "Msg1" of the language file
  bool newArrow_ = false;
};
