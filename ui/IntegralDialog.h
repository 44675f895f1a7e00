#pragma once
// The definite integral of one series between two x limits (or, in contour
// mode, of the map over a rectangle), shown to nine significant digits, with
// the integrated region painted on the figure when asked.
#include <QDialog>
#include <QString>
#include <functional>

#include "maths/IntegralTool.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TIntegralDialog : public QDialog {
  Q_OBJECT
 public:
  // `changed` asks for a redraw after each calculation.
  TIntegralDialog(FigureModel& m, UserQuestions& ui, std::function<void()> changed, QWidget* parent = nullptr);

  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
  QLineEdit *edLB = nullptr, *edUB = nullptr, *edLBY = nullptr, *edUBY = nullptr, *edResult = nullptr;
  QPushButton *btnCopy = nullptr, *OK = nullptr, *CalcButton = nullptr, *HelpButton = nullptr;
  QCheckBox* chkPaint = nullptr;
  IntegralCalculation Calc;
  // Run by the Help button; the main window points it at the help pages.
  std::function<void()> HelpClick;
  static constexpr int kHelpContext = 37;

  void FormShow();
  void CalcButtonClick();
  // True once a calculation has taken the limits into the figure.
  bool Calculated() const { return calculated_; }
  void btnCopyClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void ApplyLanguage();
  // What Copy reports, "%1" standing for the copied text.
  QString copiedMessage_ = QStringLiteral("\"%1\" has been copied to the clipboard.");
  FigureModel& m_;
  UserQuestions& ui_;
  std::function<void()> changed_;
  bool calculated_ = false;
};
