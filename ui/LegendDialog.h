#pragma once
// The legend dialog: the lines of one legend text slot (target, 6..20) with
// its line spacing, shifts, border style and box margin. Everything is
// written by OK.
#include <memory>

#include "ui/EditorDialog.h"

class QComboBox;
class TextBoxFields;

class TLegendDialog : public TEditorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 9;
  TLegendDialog(FigureModel& m, UserQuestions& ui, THyperText& renderer, QWidget* parent = nullptr);
  ~TLegendDialog() override;

  TTitleEditor* TitleEditor = nullptr;
  QLineEdit *edLineSpacing = nullptr, *edRshift = nullptr, *edDshift = nullptr, *edMargin = nullptr;
  QComboBox* cbBorderStyle = nullptr;

  void FormShow();
  void OKClick();

 private:
  int k_ = 6;
  std::unique_ptr<TextBoxFields> box_;
};
