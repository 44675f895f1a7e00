#pragma once
// The frame and title dialog: the frame's margins, size and line width, the
// numeral font, the figure title (text slot 1) with its spacing, shifts,
// border and margin, the mathematics axis style and the background picture
// with its shift. A background picture chosen here is loaded and shown at
// once; Cancel puts the previous one back. Everything else is written by OK.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/EditorDialog.h"

class QCheckBox;
class QComboBox;
class TextBoxFields;

class TFrameDialog : public TEditorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5;
  // `chooseBackground` runs the main window's background picture command.
  TFrameDialog(FigureModel& m, UserQuestions& ui, THyperText& renderer, std::function<void()> chooseBackground,
               QWidget* parent = nullptr);
  ~TFrameDialog() override;

  QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
  QComboBox *cbFont = nullptr, *cbFontSize = nullptr;
  TTitleEditor* TitleEditor = nullptr;
  QLineEdit *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr;
  QComboBox* cbBorderStyle = nullptr;
  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr;
  QLineEdit* Edit10 = nullptr;
  QPushButton* bbPicOpen = nullptr;
  QLineEdit *Edit11 = nullptr, *Edit12 = nullptr;

  void FormShow();
  void OKClick();

 protected:
  void done(int result) override;

 private:
  void cbFontSizeChange();
  void bbPicOpenClick();
  void ShowBackgroundPath();
  std::unique_ptr<TextBoxFields> box_;
  std::function<void()> chooseBackground_;
  bool loading_ = false;
  // The picture and the modified flag as showing found them, for Cancel.
  std::string sizeMessage_;
  std::string backgroundBefore_;
  std::int8_t modifiedBefore_ = 0;
};
