/*
 * Edits one slot of the model's arrow arrays, chosen once at construction. The constructor lays
 * out the controls and ties the pointer checkbox to the coordinate fields. FormShow places the
 * dialog, gives a new arrow its defaults in the model and fills every control, so it has to run
 * before the dialog is used. OKClick reads all fields, rejects a head angle that does not fit,
 * writes the slot back and accepts; on any failure the dialog stays open.
 */
#include "ui/ArrowDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "maths/DialogFields.h"
#include "model/FigureModel.h"
#include "model/NumberFormat.h"
#include "model/UserQuestions.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Coordinates are fractions of the frame: three decimals are a tenth of a
// millimetre on any paper.
QString Fraction(float v) { return Q(FormatUpToDecimals(v, 3)); }

}  // namespace

// The slot is clamped to 1 … MaxNA+2: an NA of 0 edits slot 1. Later changes to m.NA do not move
// the dialog to another slot.
TArrowProperties::TArrowProperties(FigureModel& m, UserQuestions& ui, bool newArrow, QWidget* parent)
    : TEditorDialog(m, ui, "ArrowProperties", kHelpContext, parent),
      na_(std::clamp<int>(m.NA, 1, MaxNA + 2)),
      newArrow_(newArrow) {
  setWindowTitle(QStringLiteral("Properties of an Arrow"));
  auto* whole = new QVBoxLayout(this);
  auto* ends = new QGridLayout;
  whole->addLayout(ends);
  edXstart = Named<QLineEdit>("edXstart", this);
  edYstart = Named<QLineEdit>("edYstart", this);
  edXdestn = Named<QLineEdit>("edXdestn", this);
  edYdestn = Named<QLineEdit>("edYdestn", this);
  // Each coordinate row reads caption, x field, width note, y field, height note; columns 2 to 4
  // are filled by hand after AddRow.
  AddRow(ends, 0, "Label1", QStringLiteral("Start :"), edXstart);
  ends->addWidget(Caption(this, "Label3", QStringLiteral("* width of figure")), 0, 2);
  ends->addWidget(edYstart, 0, 3);
  ends->addWidget(Caption(this, "Label4", QStringLiteral("* height of figure")), 0, 4);
  AddRow(ends, 1, "Label2", QStringLiteral("Destination :"), edXdestn);
  ends->addWidget(Caption(this, "Label11", QStringLiteral("* width of figure")), 1, 2);
  ends->addWidget(edYdestn, 1, 3);
  ends->addWidget(Caption(this, "Label12", QStringLiteral("* height of figure")), 1, 4);
  chkUseMouse = Named<QCheckBox>("chkUseMouse", QStringLiteral("Set position using the mouse"), this);
  ends->addWidget(chkUseMouse, 2, 0, 1, 5);

  auto* shape = new QGridLayout;
  whole->addLayout(shape);
  cbStyle = Named<QComboBox>("cbStyle", this);
  // Item order is the style code minus one: Solid is 1, Dash 2, Dot 3, both when shown and when
  // stored.
  cbStyle->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot")});
  edWidth = Named<QLineEdit>("edWidth", this);
  edHeadAngle = Named<QLineEdit>("edHeadAngle", this);
  edHeadLength = Named<QLineEdit>("edHeadLength", this);
  chkPaintHead = Named<QCheckBox>("chkPaintHead", QStringLiteral("Paint head"), this);
  chkBothHead = Named<QCheckBox>("chkBothHead", QStringLiteral("Both heads"), this);
  AddRow(shape, 0, "Label5", QStringLiteral("Style"), cbStyle);
  AddRow(shape, 1, "Label6", QStringLiteral("Width         mm"), edWidth);
  AddRow(shape, 2, "Label7", QStringLiteral("Angle of head:        degrees"), edHeadAngle);
  AddRow(shape, 3, "Label8", QStringLiteral("Length of head:       mm"), edHeadLength);
  shape->addWidget(chkPaintHead, 4, 0);
  shape->addWidget(chkBothHead, 4, 1);

  AddButtonPanel(whole, [this] { OKClick(); });
  connect(chkUseMouse, &QCheckBox::toggled, this, &TArrowProperties::chkUseMouseClick);
  ApplyLanguage({cbStyle}, "ArrowProperties.Caption");
  // Fetched once here, with the built-in message as the fallback text.
  headAngleMessage_ = LanguageMessage("Msg1", kHeadAngleMessage);
}

void TArrowProperties::FormShow() {
  FigureModel& m = m_;
  const int k = na_;
  // 1. At the top of the screen, centred across it.
  if (const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen()) {
    // The size has to be laid out first, because width() sets the left edge: a 400-pixel dialog on
    // a screen whose available area is centred at x 960 goes to x 760, at the area's top.
    adjustSize();
    move(screen->availableGeometry().center().x() - width() / 2, screen->availableGeometry().top());
  }
  // 2. A new arrow starts from the defaults and is placed with the pointer.
  if (newArrow_) {
    // Defaults: solid shaft 0.2 mm wide, a filled head of 12 degrees and 3 mm, both ends at 0,0.
    // They are written into the model here, not on OK.
    m.ALstyle[k] = 1;
    m.AHangle[k] = 12;
    m.ALwidth[k] = 0.2f;
    m.AHlength[k] = 3.0f;
    m.AHpaint[k] = 1;
    m.ArrowStart[k] = {};
    m.ArrowDestination[k] = {};
  }
  // Only a new arrow can be placed with the pointer; an existing one keeps the box unticked and
  // disabled.
  chkUseMouse->setChecked(newArrow_);
  chkUseMouse->setEnabled(newArrow_);
  // Called directly because toggled fires only on a change; without this call the fields could
  // keep an enabled state that does not match the box.
  chkUseMouseClick();
  // 3, 4.
  chkPaintHead->setChecked(m.AHpaint[k] == 1);
  // Index 1 of each end holds x and index 2 holds y, both fractions of the frame.
  edXstart->setText(Fraction(m.ArrowStart[k][1]));
  edYstart->setText(Fraction(m.ArrowStart[k][2]));
  edXdestn->setText(Fraction(m.ArrowDestination[k][1]));
  edYdestn->setText(Fraction(m.ArrowDestination[k][2]));
  // A style code outside 1 … 3 is shown clamped: 0 shows Solid, 5 shows Dot.
  cbStyle->setCurrentIndex(std::clamp<int>(m.ALstyle[k] - 1, 0, 2));
  edHeadAngle->setText(QString::number(m.AHangle[k]));
  edHeadLength->setText(Q(FormatGeneralSingle(m.AHlength[k])));
  edWidth->setText(Q(FormatOneDecimal(m.ALwidth[k])));
  chkBothHead->setChecked(m.DrawBothHead[k]);
  cbStyle->setFocus();
}

// The fields are only disabled, not cleared; OK still reads and stores their text.
void TArrowProperties::chkUseMouseClick() {
  const bool typed = !chkUseMouse->isChecked();
  for (QLineEdit* edit : {edXstart, edYstart, edXdestn, edYdestn}) edit->setEnabled(typed);
}

void TArrowProperties::OKClick() {
  FigureModel& m = m_;
  const int k = na_;
  double xs = 0, ys = 0, xd = 0, yd = 0, length = 0, width = 0;
  std::optional<int> angle;
  // If any field cannot be read the method returns before writing anything, so the model keeps its
  // values and the dialog stays open.
  const bool read = Convert([&] {
    xs = FieldFloat(edXstart);
    ys = FieldFloat(edYstart);
    xd = FieldFloat(edXdestn);
    yd = FieldFloat(edYdestn);
    // HeadAngleFrom gives no value for text it does not accept, which the check below turns into
    // the Msg1 error.
    angle = HeadAngleFrom(edHeadAngle->text().trimmed().toStdString());
    length = FieldFloat(edHeadLength);
    width = FieldFloat(edWidth);
  });
  if (!read) return;
  // The model keeps the angle in eight bits: a larger one would turn into another.
  if (!angle) {
    // The dialog stays open with the angle field focused so the value can be corrected.
    ui_.Tell(headAngleMessage_, "Quillplot", MessageKind::Error);
    edHeadAngle->setFocus();
    return;
  }
  m.AHpaint[k] = chkPaintHead->isChecked() ? 1 : 0;
  m.ArrowStart[k][1] = static_cast<float>(xs);
  m.ArrowStart[k][2] = static_cast<float>(ys);
  m.ArrowDestination[k][1] = static_cast<float>(xd);
  m.ArrowDestination[k][2] = static_cast<float>(yd);
  // Back from item index to style code: Dot, index 2, stores 3.
  m.ALstyle[k] = static_cast<std::int8_t>(cbStyle->currentIndex() + 1);
  m.AHangle[k] = static_cast<std::int8_t>(*angle);
  m.AHlength[k] = static_cast<float>(length);
  m.ALwidth[k] = static_cast<float>(width);
  m.DrawBothHead[k] = chkBothHead->isChecked();
  // Reached only after every field was read and written.
  accept();
}
