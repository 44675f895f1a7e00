#include "ui/LegendDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "maths/DialogFields.h"
#include "model/FigureModel.h"
#include "model/NumberFormat.h"
#include "ui/TitleEditor.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TLegendDialog::TLegendDialog(FigureModel& m, UserQuestions& ui, THyperText& renderer, QWidget* parent)
    : TEditorDialog(m, ui, "LegendDialog", parent), k_(std::clamp<int>(m.target, 1, NL)) {
  setWindowTitle(QStringLiteral("Legend"));
  auto* whole = new QVBoxLayout(this);
  TitleEditor = AddTitleEditor(renderer);
  whole->addWidget(TitleEditor);
  auto* grid = new QGridLayout;
  whole->addLayout(grid);
  edLineSpacing = Named<QLineEdit>("edLineSpacing", this);
  edRshift = Named<QLineEdit>("edRshift", this);
  edDshift = Named<QLineEdit>("edDshift", this);
  edMargin = Named<QLineEdit>("edMargin", this);
  cbBorderStyle = Named<QComboBox>("cbBorderStyle", this);
  cbBorderStyle->addItems(BorderStyleItems());
  AddRow(grid, 0, "Label1", QStringLiteral("Line spacing (mm): "), edLineSpacing);
  AddRow(grid, 1, "Label7", QStringLiteral("Rightward shift(mm) from default position"), edRshift);
  AddRow(grid, 2, "Label8", QStringLiteral("Downward shift(mm) from default position"), edDshift);
  AddRow(grid, 3, "Label2", QStringLiteral("Border Style"), cbBorderStyle);
  AddRow(grid, 4, "Label9", QStringLiteral("Margin       mm"), edMargin);
  AddButtonPanel(whole, [this] { OKClick(); });
  connect(cbBorderStyle, &QComboBox::currentIndexChanged, this,
          [this](int index) { edMargin->setEnabled(index != 0); });
  ApplyLanguage({cbBorderStyle}, "Caption");
}

void TLegendDialog::FormShow() {
  const FigureModel& m = m_;
  const int k = k_;
  ShowLines(TitleEditor, TextToLines(m.Legend[k]));
  edLineSpacing->setText(Q(FormatOneDecimal(m.LegendLspacing[k])));
  edRshift->setText(Q(FormatOneDecimal(m.LegendXshift[k])));
  edDshift->setText(Q(FormatOneDecimal(m.LegendYshift[k])));
  cbBorderStyle->setCurrentIndex(std::clamp(m.lblBorderType[k], 0, 3));
  edMargin->setEnabled(cbBorderStyle->currentIndex() != 0);
  edMargin->setText(Q(FormatGeneralSingle(m.lblMargin[k])));
  TitleEditor->setFocus();
}

void TLegendDialog::OKClick() {
  FigureModel& m = m_;
  const int k = k_;
  double spacing = 0, right = 0, down = 0, margin = 0;
  const bool read = Convert([&] {
    spacing = FieldFloat(edLineSpacing);
    right = FieldFloat(edRshift);
    down = FieldFloat(edDshift);
    margin = FieldFloat(edMargin);
  });
  if (!read) return;
  m.Legend[k] = LegendFromLines(EditorLines(TitleEditor));
  m.LegendLspacing[k] = static_cast<float>(spacing);
  m.LegendXshift[k] = static_cast<float>(right);
  m.LegendYshift[k] = static_cast<float>(down);
  m.lblBorderType[k] = cbBorderStyle->currentIndex();
  m.lblMargin[k] = static_cast<float>(margin);
  m.Modified[m.NumFigure] = 1;
  accept();
}
