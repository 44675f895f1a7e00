/*
 * Builds the data series dialog on TSeriesDialogBase by adding the top and right axis columns, a
 * skip count, spline and fill options, the mark group, and the error-bar and label columns.
 * FormShow copies series i_ from the model into the controls with loading_ set, so the change
 * handlers ignore that loading, and then recolours the preview once. Error-bar combos are kept in
 * low/high pairs through ChooseErrorColumn. OKClick writes the model only inside Confirm, after
 * every text has been read.
 */
#include "ui/DataSeriesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "model/FigureModel.h"
#include "ui/ColorSwatch.h"
#include "ui/DataPreviewModel.h"

namespace {

// Upper bound of the label size box; FormShow also caps a stored size at it.
constexpr int kMaxLabelSize = 50;

}  // namespace

TDataSeriesDialog::TDataSeriesDialog(FigureModel& m, UserQuestions& ui, const MessageTable& msg, QWidget* parent)
    : TSeriesDialogBase(m, ui, msg, "DataSeriesDialog", parent) {
  setProperty("helpContext", kHelpContext);
  cbXt = ColumnCombo("cbXt", true);
  cbYr = ColumnCombo("cbYr", true);
  // The base class's per-axis table receives the two combos that only this dialog adds.
  axisCombo_[AxisXt] = cbXt;
  axisCombo_[AxisYr] = cbYr;
  connect(cbXt, &QComboBox::currentIndexChanged, this, [this] { AxisChanged(AxisXt); });
  connect(cbYr, &QComboBox::currentIndexChanged, this, [this] { AxisChanged(AxisYr); });

  AddColumnsGroup({{"lblXb", QStringLiteral("Xb"), cbXb},
                   {"lblXt", QStringLiteral("Xt"), cbXt},
                   {"lblYl", QStringLiteral("Yl"), cbYl},
                   {"lblYr", QStringLiteral("Yr"), cbYr}});

  // The Skip row is put into the rows group that AddRowsGroup builds, found by its object name, so
  // it must come after that call.
  AddRowsGroup();
  seSkip = Named<QSpinBox>("seSkip", this);
  seSkip->setRange(0, 1000000);
  auto* rows = static_cast<QGridLayout*>(findChild<QGroupBox*>(QStringLiteral("GroupBoxRows"))->layout());
  rows->addWidget(NamedLabel(this, "lblSkip", QStringLiteral("Skip when reading:")), 2, 0);
  rows->addWidget(seSkip, 2, 1);
  AddConverterGroup();

  // Spline and Paint Below go in rows 3 and 4 of the line group's grid, each spanning three
  // columns.
  QGroupBox* line = AddLineGroup(QStringLiteral("Line"));
  chkSpline = Named<QCheckBox>("chkSpline", QStringLiteral("&Spline"), line);
  chkPaintBelow = Named<QCheckBox>("chkPaintBelow", QStringLiteral("&Paint Below"), line);
  auto* lineGrid = static_cast<QGridLayout*>(line->layout());
  lineGrid->addWidget(chkSpline, 3, 0, 1, 3);
  lineGrid->addWidget(chkPaintBelow, 4, 0, 1, 3);

  QGroupBox* mark = AddGroup("GroupBoxMark", QStringLiteral("Mark"));
  auto* markGrid = new QGridLayout(mark);
  cbMarkStyle = Named<QComboBox>("cbMarkStyle", mark);
  cbMarkStyle->addItems({QStringLiteral("None"), QStringLiteral("Circle"), QStringLiteral("Square"),
                         QStringLiteral("Triangle ^"), QStringLiteral("Triangle v"), QStringLiteral("Diamond")});
  chk3D = Named<QCheckBox>("chk3D", QStringLiteral("3-&D"), mark);
  edMarkSize = Named<QLineEdit>("edMarkSize", mark);
  Panel4 = Named<TColorSwatch>("Panel4", mark);
  Button2 = ColorButton(mark, "Button2");
  markGrid->addWidget(cbMarkStyle, 0, 0, 1, 2);
  markGrid->addWidget(chk3D, 0, 2);
  markGrid->addWidget(NamedLabel(mark, "lblMarkSize", QStringLiteral("Size (mm)")), 1, 0);
  markGrid->addWidget(edMarkSize, 1, 1, 1, 2);
  markGrid->addWidget(Panel4, 2, 0, 1, 2);
  markGrid->addWidget(Button2, 2, 2);
  // The button and the swatch both open the mark colour chooser.
  connect(Button2, &QPushButton::clicked, this, &TDataSeriesDialog::Button2Click);
  connect(Panel4, &TColorSwatch::Clicked, this, &TDataSeriesDialog::Button2Click);
  SetDefaultOnSwatchFocus(Panel4);

  QGroupBox* bars = AddGroup("GroupBoxErrorBars", QStringLiteral("Error Bars and Labels"));
  auto* barGrid = new QGridLayout(bars);
  cbErrBarXlow = ColumnCombo("cbErrBarXlow", false);
  cbErrBarXhigh = ColumnCombo("cbErrBarXhigh", false);
  cbErrBarYlow = ColumnCombo("cbErrBarYlow", false);
  cbErrBarYhigh = ColumnCombo("cbErrBarYhigh", false);
  cbDataLabels = ColumnCombo("cbDataLabels", false);
  seLabelSize = Named<QSpinBox>("seLabelSize", bars);
  seLabelSize->setRange(1, kMaxLabelSize);
  seLabelSize->setValue(8);
  barGrid->addWidget(NamedLabel(bars, "lblErrX", QStringLiteral("x low / high")), 0, 0);
  barGrid->addWidget(cbErrBarXlow, 0, 1);
  barGrid->addWidget(cbErrBarXhigh, 0, 2);
  barGrid->addWidget(NamedLabel(bars, "lblErrY", QStringLiteral("y low / high")), 1, 0);
  barGrid->addWidget(cbErrBarYlow, 1, 1);
  barGrid->addWidget(cbErrBarYhigh, 1, 2);
  barGrid->addWidget(NamedLabel(bars, "lblDataLabels", QStringLiteral("Labels / size")), 2, 0);
  barGrid->addWidget(cbDataLabels, 2, 1);
  barGrid->addWidget(seLabelSize, 2, 2);
  // The four error-bar combos share one handler, which is told which combo changed.
  for (QComboBox* combo : {cbErrBarXlow, cbErrBarXhigh, cbErrBarYlow, cbErrBarYhigh})
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { ErrorBarChanged(combo); });
  // Index 0 means no label column, so the size box is enabled only when a column is chosen. While
  // loading, no recolour happens here because FormShow recolours once at the end.
  connect(cbDataLabels, &QComboBox::currentIndexChanged, this, [this] {
    seLabelSize->setEnabled(cbDataLabels->currentIndex() > 0);
    if (!loading_) ShowChoiceColors();
  });
  connect(OKButton, &QPushButton::clicked, this, &TDataSeriesDialog::OKClick);

  ApplyLanguage({cbLineStyle, cbMarkStyle});
}

void TDataSeriesDialog::FormShow() {
  const int i = i_;
  LoadShared();
  // loading_ is set after LoadShared. The setters below fire currentIndexChanged handlers, and
  // those handlers check this flag.
  loading_ = true;
  chkSpline->setChecked(m_.Spline[i]);
  chkPaintBelow->setChecked(m_.PaintBelow[i]);
  seSkip->setValue(m_.Skip[i]);
  edMarkSize->setText(NumberText(m_.MarkSize[i]));
  Panel4->SetColor(m_.MarkColor[i]);
  // Stored codes are clamped to the combo's range: a negative code selects 0 (none), and a code
  // past kLastLetterColumn selects the last letter.
  cbDataLabels->setCurrentIndex(std::clamp(m_.DLcol[i], 0, kLastLetterColumn));
  // A stored size of 0 or less shows 8, and one above 50 shows 50; for example, 70 shows as 50.
  seLabelSize->setValue(m_.DLsize[i] > 0 ? std::min(m_.DLsize[i], kMaxLabelSize) : 8);
  seLabelSize->setEnabled(m_.DLcol[i] > 0);
  const std::pair<QComboBox*, int> bars[] = {{cbErrBarXlow, m_.Xerlow[i]},
                                             {cbErrBarXhigh, m_.Xerhigh[i]},
                                             {cbErrBarYlow, m_.Yerlow[i]},
                                             {cbErrBarYhigh, m_.Yerhigh[i]}};
  for (const auto& [combo, code] : bars) combo->setCurrentIndex(std::clamp(code, 0, kLastLetterColumn));

  // Styles: a new series from a short file shows marks, from a long one a line.
  const int lines = Preview().Preview().LineCount();
  const bool isNew = m_.NewDataSeries;
  cbLineStyle->setCurrentIndex(ShownLineStyle(m_.LineStyle[i], isNew, lines));
  const ShownMark mark = ShownMarkStyle(m_.MarkStyle[i], isNew, lines);
  cbMarkStyle->setCurrentIndex(mark.item);
  chk3D->setChecked(mark.threeD);
  // This runs after chk3D is set, because it unchecks the box when the mark colour does not allow
  // 3-D.
  ShowMarkColor();
  loading_ = false;
  // After loading_ is cleared, the choices are coloured once for everything just loaded.
  ChoicesShown();
  ShowChoiceColors();
  cbXb->setFocus();
}

// Adds the error-bar and label columns to the base choices so the preview colours them too. Combo
// indexes are the same codes the model stores, with 0 meaning none.
ColumnChoices TDataSeriesDialog::Choices() const {
  ColumnChoices c = TSeriesDialogBase::Choices();
  c.Xerlow = cbErrBarXlow->currentIndex();
  c.Xerhigh = cbErrBarXhigh->currentIndex();
  c.Yerlow = cbErrBarYlow->currentIndex();
  c.Yerhigh = cbErrBarYhigh->currentIndex();
  c.DLcol = cbDataLabels->currentIndex();
  return c;
}

void TDataSeriesDialog::ChoicesShown() {
  // The null checks let this run before the constructor has created the combos this class adds;
  // cbErrBarXlow is created later than cbXt.
  if (cbXt == nullptr) return;
  // A fill below a curve on the top axis is not offered.
  const bool top = axes_.Xt != 0;
  if (top) chkPaintBelow->setChecked(false);
  chkPaintBelow->setEnabled(!top);
  if (cbErrBarXlow == nullptr) return;
  const ColumnChoices c = Choices();
  // Each chosen error-bar or label combo is tinted in its colour, and each unused one is shown
  // white.
  ColorCombo(cbErrBarXlow, c.Xerlow != 0 ? kXErrorColor : kWhite);
  ColorCombo(cbErrBarXhigh, c.Xerhigh != 0 ? kXErrorColor : kWhite);
  ColorCombo(cbErrBarYlow, c.Yerlow != 0 ? kYErrorColor : kWhite);
  ColorCombo(cbErrBarYhigh, c.Yerhigh != 0 ? kYErrorColor : kWhite);
  ColorCombo(cbDataLabels, c.DLcol != 0 ? kLabelColor : kWhite);
}

void TDataSeriesDialog::ErrorBarChanged(QComboBox* changed) {
  if (loading_) return;
  // The pair follows the changed combo: Xlow or Xhigh means the x pair, and anything else means
  // the y pair.
  const bool x = changed == cbErrBarXlow || changed == cbErrBarXhigh;
  QComboBox* low = x ? cbErrBarXlow : cbErrBarYlow;
  QComboBox* high = x ? cbErrBarXhigh : cbErrBarYhigh;
  int l = low->currentIndex(), h = high->currentIndex();
  // ChooseErrorColumn updates l and h in place from which side changed and its new index.
  ChooseErrorColumn(l, h, changed == low, changed->currentIndex());
  // Without loading_, each setCurrentIndex would re-enter this handler.
  loading_ = true;
  low->setCurrentIndex(l);
  high->setCurrentIndex(h);
  loading_ = false;
  ChoicesShown();
  ShowChoiceColors();
}

void TDataSeriesDialog::LineColorChosen(std::int32_t color) {
  // ShowMarkColor is run again so the mark swatch and the 3-D box match what the model now holds.
  ChooseLineColor(m_, i_, color);
  ShowMarkColor();
}

void TDataSeriesDialog::Button2Click() {
  const std::optional<std::int32_t> color = ChooseSeriesColor(this, m_.MarkColor[i_]);
  // An empty result means the chooser was cancelled, and nothing changes.
  if (!color) return;
  ChooseMarkColor(m_, i_, *color);
  // The line swatch is reloaded as well, so both swatches show what ChooseMarkColor left in the
  // model.
  Panel3->SetColor(m_.LineColor[i_]);
  ShowMarkColor();
  MarkModified();
}

void TDataSeriesDialog::ShowMarkColor() {
  Panel4->SetColor(m_.MarkColor[i_]);
  // A colour that ThreeDAllowed rejects unchecks and disables 3-D, so a 3-D mark is never stored
  // with it.
  const bool allowed = ThreeDAllowed(m_.MarkColor[i_]);
  if (!allowed) chk3D->setChecked(false);
  chk3D->setEnabled(allowed);
}

void TDataSeriesDialog::OKClick() {
  Confirm([this] {
    const int i = i_;
    // Every text is converted before anything is written.
    const SharedValues shared = ReadShared();
    const double markSize = ReadFloat(edMarkSize);
    CheckConverters(shared);
    WriteShared(shared);
    m_.Spline[i] = chkSpline->isChecked();
    m_.PaintBelow[i] = chkPaintBelow->isChecked();
    // StoredMarkStyle packs the combo item and the 3-D flag into one code, the reverse of
    // ShownMarkStyle in FormShow.
    m_.MarkStyle[i] = StoredMarkStyle(cbMarkStyle->currentIndex(), chk3D->isChecked());
    m_.MarkSize[i] = markSize;
    // Combo indexes are stored directly as column codes, with 0 meaning no column.
    m_.DLcol[i] = cbDataLabels->currentIndex();
    m_.DLsize[i] = seLabelSize->value();
    m_.Xerlow[i] = cbErrBarXlow->currentIndex();
    m_.Xerhigh[i] = cbErrBarXhigh->currentIndex();
    m_.Yerlow[i] = cbErrBarYlow->currentIndex();
    m_.Yerhigh[i] = cbErrBarYhigh->currentIndex();
    m_.Skip[i] = seSkip->value();
  });
}
