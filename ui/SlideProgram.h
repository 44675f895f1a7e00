#pragma once
// "List of Slide": the figure files of a slide-show program in showing
// order, added from the open dialog (stored relative to the program's
// file), removed, and moved up and down. In slide-show mode a double click
// on a line shows that slide.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class UserQuestions;

class TSlideProgram : public QDialog {
  Q_OBJECT
 public:
  struct Hooks {
    // Shows slide n (1-based) in slide-show mode; empty outside it.
    std::function<void(int)> openSlide;
    // The Help button: the help window on its index.
    std::function<void()> help;
  };
  // `slideShowName`: the program's file; `slides`: its lines.
  TSlideProgram(const std::string& slideShowName, const std::vector<std::string>& slides, UserQuestions& ui,
                Hooks hooks, QWidget* parent = nullptr);

  // The lines as the list holds them (read after OK).
  std::vector<std::string> Lines() const;

  QListWidget* ListBox() const { return ListBox_; }
  QPushButton* Button(const QString& name) const;

  void btnAddClick();
  void btnRemoveClick();
  void btnGoUpClick();
  void btnGoDownClick();

 private:
  void ApplyLanguage();
  void SetLines(const std::vector<std::string>& lines, int selected);

  std::string slideShowName_;
  UserQuestions& ui_;
  Hooks hooks_;
  QListWidget* ListBox_ = nullptr;
  QString msg1_ = QStringLiteral("Are you sure you want to remove this slide?");
};
