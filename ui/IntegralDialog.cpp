/*
 * A modal dialog that takes the integration limits, runs Calc on them and shows its result as
 * text, which Copy puts on the clipboard. FormShow has to run before exec: it fills limits still
 * at kUnset from the figure's axis ranges and loads the fields. Calculate stores the limits in the
 * model before Calc works on it, then writes back the x limits Calc may have moved and calls the
 * change callback. Every way of closing passes through done, which drops the integral target when
 * painting is unchecked.
 */
#include "ui/IntegralDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/FigureModel.h"
#include "model/Platform.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"
#include "ui/LanguageSection.h"
#include "ui/NamedWidget.h"
#include "ui/SeriesDialogBase.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A limit still at this value has not been set.
constexpr double kUnset = -9999;

}  // namespace

TIntegralDialog::TIntegralDialog(FigureModel& m, UserQuestions& ui, std::function<void()> changed, QWidget* parent)
    : QDialog(parent), Calc(m, ui), m_(m), ui_(ui), changed_(std::move(changed)) {
  setObjectName(QStringLiteral("IntegralDialog"));
  setWindowTitle(QStringLiteral("IntegralDialog"));
  setProperty("helpContext", kHelpContext);
  setModal(true);
  auto* whole = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  struct Row {
    QLabel** label;
    const char* labelName;
    const char* caption;
    QLineEdit** edit;
    const char* editName;
  };
  // The rows are placed one per grid row in this order, so after the loop r is 5 and the result
  // row is r - 1, beside which Copy goes.
  const Row rows[] = {{&Label1, "Label1", "Lower boundary for x = ", &edLB, "edLB"},
                      {&Label2, "Label2", "Upper boundary for x = ", &edUB, "edUB"},
                      {&Label4, "Label4", "Lower boundary for y = ", &edLBY, "edLBY"},
                      {&Label5, "Label5", "Upper boundary for y = ", &edUBY, "edUBY"},
                      {&Label3, "Label3", "Integral =", &edResult, "edResult"}};
  int r = 0;
  for (const Row& row : rows) {
    *row.label = NamedLabel(this, row.labelName, QString::fromLatin1(row.caption));
    *row.edit = Named<QLineEdit>(row.editName, this);
    grid->addWidget(*row.label, r, 0);
    grid->addWidget(*row.edit, r, 1);
    ++r;
  }
  edResult->setReadOnly(true);
  btnCopy = Named<QPushButton>("btnCopy", QStringLiteral("Copy"), this);
  grid->addWidget(btnCopy, r - 1, 2);
  chkPaint = Named<QCheckBox>("chkPaint", QStringLiteral("Paint integrated region"), this);
  grid->addWidget(chkPaint, r, 0, 1, 3);
  whole->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OK = Named<QPushButton>("OK", QStringLiteral("&O K"), this);
  CalcButton = Named<QPushButton>("CalcButton", QStringLiteral("&Calculate"), this);
  HelpButton = Named<QPushButton>("HelpButton", QStringLiteral("&Help"), this);
  for (QPushButton* b : {OK, CalcButton, HelpButton}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  // Auto-default is off for all three buttons, so focus on OK or Help does not take the default
  // role away from Calculate.
  CalcButton->setDefault(true);
  whole->addLayout(buttons);

  connect(OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(CalcButton, &QPushButton::clicked, this, &TIntegralDialog::CalcButtonClick);
  connect(btnCopy, &QPushButton::clicked, this, &TIntegralDialog::btnCopyClick);
  // HelpClick is looked up at click time, so it may be set after construction; while it is empty
  // the button does nothing.
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    if (HelpClick) HelpClick();
  });
  // This runs last, so every control already carries the object name that its caption key is built
  // from.
  ApplyLanguage();
}

void TIntegralDialog::ApplyLanguage() {
  // Section "IntegralDialog": the caption, the captions of the labels, the
  // buttons but OK and the check box, and the message of Copy.
  const LanguageSection lng(objectName().toStdString(), m_.AppPath);
  if (!lng.Exists()) return;
  setWindowTitle(lng.Text("Caption", windowTitle()));
  lng.ApplyCaptions(this, {OK});
  // The text is read as a message, so line breaks apply, and it keeps its built-in value when the
  // key is missing.
  copiedMessage_ = lng.Text("Msg1", copiedMessage_, true);
}

void TIntegralDialog::FormShow() {
  // The y limits are editable only outside scatter mode, and the paint box only in scatter mode;
  // the box is reset to checked on every showing.
  edLBY->setEnabled(!m_.Scatter);
  edUBY->setEnabled(!m_.Scatter);
  chkPaint->setEnabled(m_.Scatter);
  chkPaint->setChecked(true);
  // Example: with Int_ax at -9999 and a bottom x axis from 0 to 10, the fields show 0 and 10. A
  // limit that was set once keeps its value between openings.
  if (m_.Int_ax == kUnset) m_.Int_ax = m_.Gmin[AxisXb];
  if (m_.Int_bx == kUnset) m_.Int_bx = m_.Gmax[AxisXb];
  if (m_.Int_ay == kUnset) m_.Int_ay = m_.Gmin[AxisYl];
  if (m_.Int_by == kUnset) m_.Int_by = m_.Gmax[AxisYl];
  edLB->setText(NumberText(m_.Int_ax));
  edUB->setText(NumberText(m_.Int_bx));
  edLBY->setText(NumberText(m_.Int_ay));
  edUBY->setText(NumberText(m_.Int_by));
}

void TIntegralDialog::CalcButtonClick() {
  double limits[4];
  // All four fields are read before any of them is stored, so one bad entry leaves the model's
  // limits untouched and only reports the conversion error.
  try {
    limits[0] = ReadFloat(edLB);
    limits[1] = ReadFloat(edUB);
    limits[2] = ReadFloat(edLBY);
    limits[3] = ReadFloat(edUBY);
  } catch (const ConversionError& e) {
    ui_.Tell(e.what(), "Quillplot", MessageKind::Error);
    return;
  }
  // This is set before Calculate runs, so it is true even when Calculate fails and the result
  // field is cleared.
  calculated_ = true;
  m_.Int_ax = limits[0];
  m_.Int_bx = limits[1];
  m_.Int_ay = limits[2];
  m_.Int_by = limits[3];
  if (Calc.Calculate()) edResult->setText(Q(Calc.edResult));
  else edResult->clear();
  // Limits outside the data were moved to its ends.
  edLB->setText(NumberText(m_.Int_ax));
  edUB->setText(NumberText(m_.Int_bx));
  if (changed_) changed_();
}

void TIntegralDialog::btnCopyClick() {
  const std::string text = edResult->text().toStdString();
  ui_.SetClipboardText(text);
  ui_.Tell(copiedMessage_.arg(QString::fromStdString(text)).toStdString(), "Quillplot", MessageKind::Plain);
}

void TIntegralDialog::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape both calculate; the dialog closes with OK or its close box.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    CalcButtonClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TIntegralDialog::done(int result) {
  // done sees accept and reject alike. In contour mode the box is disabled but left checked by
  // FormShow, so the target stays.
  if (!chkPaint->isChecked()) m_.Target_of_integral = 0;
  QDialog::done(result);
}
