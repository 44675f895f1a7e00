/*
 * The legend dialog lays out a title editor above a grid of text box fields. FormShow fills them
 * from legend slot k_, and OKClick writes them back to the model.
 */
#include "ui/LegendDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "maths/DialogFields.h"
#include "model/FigureModel.h"
#include "ui/TextBoxFields.h"
#include "ui/TitleEditor.h"

// k_ is m.target clamped into 1..NL and stays fixed for the dialog's life, so the target has to be
// set before construction.
TLegendDialog::TLegendDialog(FigureModel& m, UserQuestions& ui, THyperText& renderer, QWidget* parent)
    : TEditorDialog(m, ui, "LegendDialog", kHelpContext, parent), k_(std::clamp<int>(m.target, 1, NL)) {
  setWindowTitle(QStringLiteral("Legend"));
  auto* whole = new QVBoxLayout(this);
  TitleEditor = AddTitleEditor(renderer);
  whole->addWidget(TitleEditor);
  auto* grid = new QGridLayout;
  whole->addLayout(grid);
  box_ = std::make_unique<TextBoxFields>(
      grid, 0,
      TextBoxFields::Names{"edLineSpacing", "edRshift", "edDshift", "edMargin", "Label1", "Label7", "Label8", "Label2",
                           "Label9", QStringLiteral("Margin       mm")});
  edLineSpacing = box_->spacing;
  edRshift = box_->right;
  edDshift = box_->down;
  edMargin = box_->margin;
  cbBorderStyle = box_->border;
  AddButtonPanel(whole, [this] { OKClick(); });
  ApplyLanguage({cbBorderStyle}, "Caption");
}

TLegendDialog::~TLegendDialog() = default;

void TLegendDialog::FormShow() {
  const FigureModel& m = m_;
  const int k = k_;
  ShowLines(TitleEditor, TextToLines(m.Legend[k]));
  box_->Show(m, k);
  TitleEditor->setFocus();
}

void TLegendDialog::OKClick() {
  FigureModel& m = m_;
  const int k = k_;
  TextBoxFields::Values box;
  // If any field fails to convert, nothing is written and the dialog stays open. The legend lines
  // and box values are stored together only after every field has been read.
  const bool read = Convert([&] { box = box_->Read(); });
  if (!read) return;
  m.Legend[k] = LegendFromLines(EditorLines(TitleEditor));
  TextBoxFields::Write(m, k, box);
  m.Modified[m.NumFigure] = 1;
  accept();
}
