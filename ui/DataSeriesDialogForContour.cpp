/*
 * Builds the contour variant of the series dialog: x, y and z columns, a z converter added to the
 * base converter group, and a gradation group. Unlike the data dialog, z changes take effect at
 * once. Choosing the z column, or finishing a z formula that compiles, writes the model and
 * reloads the data through RereadZ, which sets reread_. before_, filled in FormShow, lets reject
 * put those z settings back and reload. OKClick writes the remaining values only inside Confirm.
 */
#include "ui/DataSeriesDialogForContour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>
#include <cstdlib>

#include "maths/ContourRange.h"
#include "model/DataFileReader.h"
#include "model/FigureModel.h"
#include "ui/ColorSwatch.h"
#include "ui/DataPreviewModel.h"

namespace {

// Upper bound of the divisions box. The count is stored signed in std::int8_t, and both 100 and
// -100 fit.
constexpr int kMaxDivisions = 100;

// Returns true when CompileConverter accepts the formula for variable Z. Any std::exception means
// it was refused, so an unfinished formula leads to no reread.
bool Compiles(const std::string& formula) {
  try {
    CompileConverter(formula, "Z");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

TDataSeriesDialogForContour::TDataSeriesDialogForContour(FigureModel& m, UserQuestions& ui, const MessageTable& msg,
                                                         QWidget* parent)
    : TSeriesDialogBase(m, ui, msg, "DataSeriesDialogForContour", parent) {
  setProperty("helpContext", kHelpContext);
  // Only the x list ends with the row number.
  cbYl->removeItem(kRowNumberColumn);
  cbZ = ColumnCombo("cbZ", false);
  AddColumnsGroup({{"lblXb", QStringLiteral("X"), cbXb},
                   {"lblYl", QStringLiteral("Y"), cbYl},
                   {"lblZ", QStringLiteral("Values"), cbZ}});
  connect(cbZ, &QComboBox::currentIndexChanged, this, &TDataSeriesDialogForContour::cbZChange);

  AddRowsGroup();
  AddConverterGroup();
  // The z row goes at row 2 of the converter grid, found by its object name, so it must come after
  // AddConverterGroup.
  chkZconvert = Named<QCheckBox>("chkZconvert", QStringLiteral("z ="), this);
  edZconverter = Named<QLineEdit>("edZconverter", this);
  auto* conv = static_cast<QGridLayout*>(findChild<QGroupBox*>(QStringLiteral("GroupBoxConverters"))->layout());
  conv->addWidget(chkZconvert, 2, 0);
  conv->addWidget(edZconverter, 2, 1);
  chkZconvert->setProperty("helpContext", kConverterHelp);
  edZconverter->setProperty("helpContext", kConverterHelp);
  // The z formula box is editable only while the checkbox is checked.
  connect(chkZconvert, &QCheckBox::toggled, edZconverter, &QWidget::setEnabled);
  // The data are read again once the formula is complete, not at every key.
  connect(edZconverter, &QLineEdit::editingFinished, this, &TDataSeriesDialogForContour::edZconverterChange);
  // Toggling the box applies the new flag through a reread, except while FormShow is setting it.
  connect(chkZconvert, &QCheckBox::toggled, this, [this] {
    if (!loading_) edZconverterChange();
  });

  AddLineGroup(QStringLiteral(" Line Style"));

  QGroupBox* grading = AddGroup("GroupBoxGradation", QStringLiteral("Gradation"));
  auto* g = new QGridLayout(grading);
  edMax = Named<QLineEdit>("edMax", grading);
  edMin = Named<QLineEdit>("edMin", grading);
  seDivision = Named<QSpinBox>("seDivision", grading);
  seDivision->setRange(1, kMaxDivisions);
  chkLog = Named<QCheckBox>("chkLog", QStringLiteral("&Logarithmic scale"), grading);
  Panel4 = Named<TColorSwatch>("Panel4", grading);
  Button2 = ColorButton(grading, "Button2");
  g->addWidget(NamedLabel(grading, "lblMax", QStringLiteral("Max")), 0, 0);
  g->addWidget(edMax, 0, 1, 1, 2);
  g->addWidget(NamedLabel(grading, "lblMin", QStringLiteral("Min")), 1, 0);
  g->addWidget(edMin, 1, 1, 1, 2);
  g->addWidget(NamedLabel(grading, "lblDivision", QStringLiteral("Divisions")), 2, 0);
  g->addWidget(seDivision, 2, 1, 1, 2);
  g->addWidget(chkLog, 3, 0, 1, 3);
  g->addWidget(Panel4, 4, 0, 1, 2);
  g->addWidget(Button2, 4, 2);
  connect(Button2, &QPushButton::clicked, this, &TDataSeriesDialogForContour::Button2Click);
  connect(Panel4, &TColorSwatch::Clicked, this, &TDataSeriesDialogForContour::Button2Click);
  SetDefaultOnSwatchFocus(Panel4);
  connect(OKButton, &QPushButton::clicked, this, &TDataSeriesDialogForContour::OKClick);

  ApplyLanguage({cbLineStyle});
}

void TDataSeriesDialogForContour::FormShow() {
  const int i = i_;
  // The snapshot is taken before anything is shown, because cbZChange and edZconverterChange write
  // m_ directly.
  before_ = {m_.Z[i], m_.ZConverter[i], m_.ZConvert[i], m_.Zdivision[i], m_.Zmax[i], m_.Zmin[i]};
  LoadShared();
  loading_ = true;
  cbZ->setCurrentIndex(std::clamp(m_.Z[i], 0, kLastLetterColumn));
  edZconverter->setText(QString::fromStdString(m_.ZConverter[i]));
  // Only a stored 1 counts as on; any other value shows the box unchecked.
  chkZconvert->setChecked(m_.ZConvert[i] == 1);
  edZconverter->setEnabled(chkZconvert->isChecked());
  ShowRange();
  Panel4->SetColor(m_.MarkColor[i]);
  cbLineStyle->setCurrentIndex(ShownLineStyle(m_.LineStyle[i], m_.NewDataSeries, Preview().Preview().LineCount()));
  loading_ = false;
  ChoicesShown();
  ShowChoiceColors();
  // A new series has no range of its own yet: it starts with its data's.
  if (m_.NewDataSeries) RereadZ();
}

// The sign of Zdivision carries the logarithmic choice: -10 shows 10 divisions with Logarithmic
// checked.
void TDataSeriesDialogForContour::ShowRange() {
  const int i = i_;
  edMax->setText(NumberText(m_.Zmax[i]));
  edMin->setText(NumberText(m_.Zmin[i]));
  seDivision->setValue(std::abs(m_.Zdivision[i]));
  chkLog->setChecked(m_.Zdivision[i] < 0);
}

ColumnChoices TDataSeriesDialogForContour::Choices() const {
  ColumnChoices c = TSeriesDialogBase::Choices();
  // While the base class is being built, cbZ does not exist yet, and z counts as no column.
  c.Z = cbZ != nullptr ? cbZ->currentIndex() : 0;
  return c;
}

void TDataSeriesDialogForContour::ChoicesShown() {
  if (cbZ != nullptr) ColorCombo(cbZ, cbZ->currentIndex() != 0 ? kZColumnColor : kWhite);
}

void TDataSeriesDialogForContour::cbZChange() {
  if (loading_) return;
  // The model takes the z column at once, before any OK, and RereadZ then reloads with it.
  m_.Z[i_] = cbZ->currentIndex();
  ChoicesShown();
  ShowChoiceColors();
  RereadZ();
}

void TDataSeriesDialogForContour::edZconverterChange() {
  const std::string formula = edZconverter->text().toStdString();
  // A formula must name z and compile; otherwise the model is left as it is and no reread happens.
  if (!NamesVariable(formula, 'z') || !Compiles(formula)) return;
  m_.ZConverter[i_] = formula;
  // The flag is written together with the formula, so the checkbox handler changes it only through
  // this path.
  m_.ZConvert[i_] = chkZconvert->isChecked() ? 1 : 0;
  RereadZ();
}

void TDataSeriesDialogForContour::RereadZ() {
  // This tells reject that the model's z settings and data need to be restored.
  reread_ = true;
  LoadDataSeries(m_, ui_, msg_);
  // A gradation colour of its own marks a series the user has styled.
  if (m_.MarkColor[i_] != DefaultSeriesColor(i_)) return;
  // The checkbox is read before FindMaxMin, and its sign is applied to Zdivision afterwards. For
  // example, 10 with the box checked becomes -10.
  const bool log = chkLog->isChecked();
  FindMaxMin(m_, i_);
  if (log) m_.Zdivision[i_] = static_cast<std::int8_t>(-std::abs(m_.Zdivision[i_]));
  ShowRange();
}

void TDataSeriesDialogForContour::LineColorChosen(std::int32_t color) {
  // The gradation colour follows while it is the series' default.
  ChooseLineColor(m_, i_, color);
  Panel4->SetColor(m_.MarkColor[i_]);
}

void TDataSeriesDialogForContour::Button2Click() {
  const std::optional<std::int32_t> color = ChooseSeriesColor(this, m_.MarkColor[i_]);
  if (!color) return;
  // The colour is written straight to the model. Once it differs from the default, RereadZ stops
  // fitting the range.
  m_.MarkColor[i_] = *color;
  Panel4->SetColor(*color);
  MarkModified();
}

void TDataSeriesDialogForContour::reject() {
  const int i = i_;
  // Without a reread, nothing was written to the model, and the base class's Cancel is enough.
  if (reread_) {
    m_.Z[i] = before_.Z;
    m_.ZConverter[i] = before_.ZConverter;
    m_.ZConvert[i] = before_.ZConvert;
    m_.Zdivision[i] = before_.Zdivision;
    m_.Zmax[i] = before_.Zmax;
    m_.Zmin[i] = before_.Zmin;
    LoadDataSeries(m_, ui_, msg_);
  }
  TSeriesDialogBase::reject();
}

void TDataSeriesDialogForContour::OKClick() {
  Confirm([this] {
    const int i = i_;
    const SharedValues shared = ReadShared();
    const std::string z = edZconverter->text().toStdString();
    const bool zConvert = chkZconvert->isChecked();
    RefuseConverter(edZconverter, 'z', before_.ZConverter, zConvert);
    // Text that does not name z keeps the model's current formula instead of being stored.
    const std::string zConverter = NamesVariable(z, 'z') ? z : m_.ZConverter[i];
    CheckConverters(shared);
    // Only an enabled z converter is compiled, and that happens before any value is written.
    if (zConvert) CompileConverter(zConverter, "Z");
    const double zmax = ReadFloat(edMax);
    const double zmin = ReadFloat(edMin);
    WriteShared(shared);
    m_.Z[i] = cbZ->currentIndex();
    m_.ZConverter[i] = zConverter;
    m_.ZConvert[i] = zConvert ? 1 : 0;
    m_.Zmax[i] = zmax;
    m_.Zmin[i] = zmin;
    const int divisions = seDivision->value();
    // The divisions count is stored negative for a logarithmic scale: 12 with Logarithmic checked
    // is stored as -12.
    m_.Zdivision[i] = static_cast<std::int8_t>(chkLog->isChecked() ? -divisions : divisions);
  });
}
