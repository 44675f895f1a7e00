#pragma once
// "Common Parameters": six named values of the figure that every formula
// curve using a parameter of the same name takes.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

class QPushButton;
class QTableWidget;
class UserQuestions;
struct FigureModel;

class TGlobalVariablesDialog : public QDialog {
  Q_OBJECT
 public:
  TGlobalVariablesDialog(FigureModel& m, UserQuestions& ui, QWidget* parent = nullptr);

  QTableWidget* Table = nullptr;  // row 0 the header; rows 1..6 name and value
  QPushButton *OK = nullptr, *CancelButton = nullptr, *HelpButton = nullptr;
  std::array<std::string, 11> Msg;  // 1..10
  // Run by the Help button; the main window points it at the help pages.
  std::function<void()> HelpClick;
  static constexpr int kHelpContext = 38;

  void FormShow();
  // Takes the rows over; a value that is not a number is shown and keeps
  // the dialog open with nothing taken over.
  void OKClick();

 private:
  void ApplyLanguage();
  FigureModel& m_;
  UserQuestions& ui_;
};
