// The curve dialog's controls, their places and the language file's texts.
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/FigureModel.h"
#include "ui/ColorSwatch.h"
#include "ui/CurveDialog.h"
#include "ui/LanguageSection.h"
#include "ui/NamedWidget.h"
#include "ui/SeriesDialogBase.h"

namespace {

constexpr int kGridRows = 7;
constexpr int kNameColumnWidth = 50;
constexpr int kValueColumnWidth = 100;
constexpr int kGridRowHeight = 20;

QFont SerifFont(const QFont& base) {
  QFont f = base;
  f.setFamily(QStringLiteral("Serif"));
  f.setStyleHint(QFont::Serif);
  return f;
}

}  // namespace

void TCurveDialog::BuildControls() {
  setWindowTitle(QStringLiteral("Curve"));
  auto* whole = new QVBoxLayout(this);

  // The formula, its caption, the replacement and the name.
  auto* top = new QGridLayout;
  Panel5 = NamedLabel(this, "Panel5", QStringLiteral(" y ="));
  QFont italic = Panel5->font();
  italic.setItalic(true);
  Panel5->setFont(italic);
  cbExpression = Named<QComboBox>("cbExpression", this);
  cbExpression->setEditable(true);
  cbExpression->setInsertPolicy(QComboBox::NoInsert);
  cbExpression->setFont(SerifFont(cbExpression->font()));
  cbExpression->setMinimumWidth(420);
  cbExpression->setMaxCount(100);
  // No completion from the list: a formula typed as the start of a listed
  // one ('a*x' of 'a*x+b') must stay as typed.
  cbExpression->setCompleter(nullptr);
  top->addWidget(Panel5, 0, 0);
  top->addWidget(cbExpression, 0, 1, 1, 4);
  top->addWidget(NamedLabel(this, "lblReplace", QStringLiteral(" Replace :    ")), 1, 0);
  top->addWidget(NamedLabel(this, "Panel6", QStringLiteral(" # =")), 1, 1);
  edReplace = Named<QLineEdit>("edReplace", this);
  top->addWidget(edReplace, 1, 2);
  top->addWidget(NamedLabel(this, "lblName", QStringLiteral("Name")), 1, 3);
  edName = Named<QLineEdit>("edName", this);
  top->addWidget(edName, 1, 4);
  lblTarget = NamedLabel(this, "lblTarget", QStringLiteral("Target"));
  cbTarget = Named<QComboBox>("cbTarget", this);
  top->addWidget(lblTarget, 2, 0);
  top->addWidget(cbTarget, 2, 1, 1, 4);
  // A formula that does not compile says why here, where the eye is, and
  // not only in the title of the question that follows.
  lblFormulaError = NamedLabel(this, "lblFormulaError", QString());
  lblFormulaError->setWordWrap(true);
  lblFormulaError->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPalette red = lblFormulaError->palette();
  red.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
  lblFormulaError->setPalette(red);
  lblFormulaError->hide();
  top->addWidget(lblFormulaError, 3, 1, 1, 4);
  whole->addLayout(top);

  // The parameters with their fixed boxes; the range and the divisions.
  auto* middle = new QHBoxLayout;
  StringGrid = Named<QTableWidget>("StringGrid", kGridRows, 2, this);
  StringGrid->horizontalHeader()->hide();
  StringGrid->verticalHeader()->hide();
  StringGrid->setFont(SerifFont(StringGrid->font()));
  // Rows tall enough for the grid's font, and each fixed box just as tall,
  // so that box k stands level with parameter k whatever the font.
  const int rowHeight = std::max(kGridRowHeight, QFontMetrics(StringGrid->font()).height() + 6);
  StringGrid->verticalHeader()->setMinimumSectionSize(rowHeight);
  StringGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
  StringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid->setColumnWidth(0, kNameColumnWidth);
  StringGrid->setColumnWidth(1, kValueColumnWidth);
  StringGrid->setFixedWidth(kNameColumnWidth + kValueColumnWidth + 2 * StringGrid->frameWidth());
  StringGrid->setFixedHeight(kGridRows * rowHeight + 2 * StringGrid->frameWidth());
  StringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < kGridRows; ++r) {
    auto* name = new QTableWidgetItem(QStringLiteral("     ="));
    name->setFlags(Qt::ItemIsEnabled);
    StringGrid->setItem(r, 0, name);
    StringGrid->setItem(r, 1, new QTableWidgetItem(QStringLiteral("0")));
  }
  // The "Fixed" caption stands over the boxes; the grid's first row and the
  // first box start on one line below it.
  auto* parameters = new QGridLayout;
  parameters->setVerticalSpacing(0);
  lblFixed = NamedLabel(this, "lblFixed", QStringLiteral("Fixed"));
  parameters->addWidget(lblFixed, 0, 1, Qt::AlignBottom | Qt::AlignLeft);
  parameters->addWidget(StringGrid, 1, 0, Qt::AlignTop);
  auto* fixedColumn = new QVBoxLayout;
  fixedColumn->setSpacing(0);
  fixedColumn->setContentsMargins(0, StringGrid->frameWidth(), 0, 0);
  for (int k = 1; k <= 7; ++k) {
    const QByteArray name = "chkFixed" + QByteArray::number(k);
    chkFixed[k] = Named<QCheckBox>(name.constData(), this);
    chkFixed[k]->setFixedHeight(rowHeight);
    fixedColumn->addWidget(chkFixed[k]);
  }
  fixedColumn->addStretch(1);
  parameters->addLayout(fixedColumn, 1, 1);
  parameters->setRowStretch(2, 1);
  middle->addLayout(parameters);

  auto* range = new QGridLayout;
  range->addWidget(NamedLabel(this, "lblFromTo", QStringLiteral("From                        To")), 0, 0, 1, 2);
  edFrom = Named<QLineEdit>("edFrom", this);
  edTo = Named<QLineEdit>("edTo", this);
  range->addWidget(edFrom, 1, 0);
  range->addWidget(edTo, 1, 1);
  lblDivision = NamedLabel(this, "lblDivision", QStringLiteral("Division"));
  edDivision = Named<QLineEdit>("edDivision", this);
  range->addWidget(lblDivision, 2, 0);
  range->addWidget(edDivision, 2, 1);

  // The line and the axes.
  cbBorderStyle = Named<QComboBox>("cbBorderStyle", this);
  cbBorderStyle->addItems({QStringLiteral("None"), QStringLiteral("Solid"), QStringLiteral("Dash"),
                           QStringLiteral("Dot"), QStringLiteral("DashDot"), QStringLiteral("DashDotDot")});
  Panel1 = Named<TColorSwatch>("Panel1", this);
  Panel1->setMinimumSize(40, 20);
  btnColor = ColorButton(this, "btnColor");
  edWidth = Named<QLineEdit>("edWidth", this);
  chkPaint = Named<QCheckBox>("chkPaint", QStringLiteral("Paint Below"), this);
  range->addWidget(cbBorderStyle, 3, 0);
  auto* swatch = new QHBoxLayout;
  swatch->addWidget(Panel1);
  swatch->addWidget(btnColor);
  range->addLayout(swatch, 3, 1);
  range->addWidget(NamedLabel(this, "lblWidth", QStringLiteral("Width          mm")), 4, 0);
  range->addWidget(edWidth, 4, 1);
  range->addWidget(chkPaint, 5, 0, 1, 2);
  auto* refer = Named<QGroupBox>("GroupBoxRefer", QStringLiteral("Refer"), this);
  auto* referGrid = new QGridLayout(refer);
  chkXb = Named<QCheckBox>("chkXb", QStringLiteral("Xb"), refer);
  chkXt = Named<QCheckBox>("chkXt", QStringLiteral("Xt"), refer);
  chkYl = Named<QCheckBox>("chkYl", QStringLiteral("Yl"), refer);
  chkYr = Named<QCheckBox>("chkYr", QStringLiteral("Yr"), refer);
  referGrid->addWidget(chkXb, 0, 0);
  referGrid->addWidget(chkXt, 0, 1);
  referGrid->addWidget(chkYl, 1, 0);
  referGrid->addWidget(chkYr, 1, 1);
  range->addWidget(refer, 6, 0, 1, 2);
  middle->addLayout(range);
  whole->addLayout(middle);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OK = Named<QPushButton>("OK", QStringLiteral("&O K"), this);
  OK->setDefault(true);
  CancelButton = Named<QPushButton>("CancelButton", QStringLiteral("&Cancel"), this);
  CopyButton = Named<QPushButton>("CopyButton", QStringLiteral("Co&py"), this);
  HelpButton = Named<QPushButton>("HelpButton", QStringLiteral("&Help"), this);
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    if (HelpClick) HelpClick();
  });
  for (QPushButton* b : {OK, CancelButton, CopyButton, HelpButton}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  whole->addLayout(buttons);
  // The target list came later than the dialog's other fields: it is the
  // last stop of Tab, so that the formula is followed by the parameters as
  // users' fingers know.
  QWidget::setTabOrder(HelpButton, cbTarget);
}

void TCurveDialog::ApplyLanguage() {
  // Section "CurveDialog": the caption, every named label, button and box
  // but the " y =" sign, and the line styles. The messages are read with
  // the program's other texts at start-up.
  const LanguageSection lng(objectName().toStdString(), m_.AppPath);
  if (lng.Exists()) {
    setWindowTitle(lng.Text("Caption", windowTitle()));
    lng.ApplyCaptions(this, {Panel5});
    lng.ApplyItems(cbBorderStyle);
  }
  divisionCaption_ = lblDivision->text();
}
