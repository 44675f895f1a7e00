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
  cbBorderStyle->addItems({QStringLiteral("None"), QStringLiteral("Single"), QStringLiteral("Single with shadow"),
                           QStringLiteral("Double")});
  grid->addWidget(Caption(this, "Label1", QStringLiteral("Line spacing (mm): ")), 0, 0);
  grid->addWidget(edLineSpacing, 0, 1);
  grid->addWidget(Caption(this, "Label7", QStringLiteral("Rightward shift(mm) from default position")), 1, 0);
  grid->addWidget(edRshift, 1, 1);
  grid->addWidget(Caption(this, "Label8", QStringLiteral("Downward shift(mm) from default position")), 2, 0);
  grid->addWidget(edDshift, 2, 1);
  grid->addWidget(Caption(this, "Label2", QStringLiteral("Border Style")), 3, 0);
  grid->addWidget(cbBorderStyle, 3, 1);
  grid->addWidget(Caption(this, "Label9", QStringLiteral("Margin       mm")), 4, 0);
  grid->addWidget(edMargin, 4, 1);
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
