#pragma once
// The list of data series: one row per series with a sample of its line
// and mark. It opens a series' dialog, removes a series, moves it up or
// down (renumbering what refers to it), or asks to show its first point.
// The same window picks the target series of a fit or an integral.
// One instance lives for the whole run; its fields steer each showing.
#include <QDialog>
#include <functional>
#include <string>

class QListWidget;
class QPushButton;
class QTimer;
class MessageTable;
class UserQuestions;
struct FigureModel;

class TDSlist : public QDialog {
  Q_OBJECT
 public:
  // `editSeries` opens the dialog of series DS (the main window's EditDataSeries).
  TDSlist(FigureModel& m, UserQuestions& ui, std::function<void()> editSeries, QWidget* parent = nullptr);

  // The code handed back when the user asked to read a series' values.
  static constexpr int kReadValue = 219210;
  static constexpr int kHelpContext = 10;

  bool ObjectSelecting = false;  // picking the object series of a fit
  bool ForIntegral = false;      // the pick is for the integral: no dialog afterwards
  bool AutoSelect = false;       // open the preselected row 500 ms after showing
  int SelectedDS = 1;            // row to preselect, 1-based; back to 1 at every close
  int dumint = 0;                // kReadValue after "Read Value"
  // Texts "Msg1".."Msg5" of the list.
  std::string Msg[6];

  QListWidget* ListBox = nullptr;
  QPushButton *btnEdit = nullptr, *btnRemove = nullptr, *btnReadValue = nullptr, *btnGoUp = nullptr,
              *btnGoDown = nullptr;
  QTimer* Timer1 = nullptr;

  // Shows the list modally as its fields ask; returns when it closes.
  int Run();
  void btnEditClick();
  void btnRemoveClick();
  void btnReadValueClick();
  void btnGoUpClick() { SwapDataSeries(true); }
  void btnGoDownClick() { SwapDataSeries(false); }
  void ListBoxClick();

 protected:
  void done(int result) override;

 private:
  void FormShow();
  void SwapDataSeries(bool up);
  void FillRows();
  void ApplyLanguage();
  int Row() const;  // the selected row, 1-based; 0 for none

  FigureModel& m_;
  UserQuestions& ui_;
  std::function<void()> editSeries_;
};
