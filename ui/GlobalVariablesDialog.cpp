/*
 * Shows the figure's common parameters in a seven-row, two-column table: row 0 holds the column
 * headings and rows 1 to 6 hold one name and value each. The constructor builds the table and the
 * buttons, loads the language texts, and only then writes the headings, so translated headings are
 * the ones shown. FormShow fills rows 1 to 6 from the model. OKClick reads the same rows back and
 * hands them to the model. If the model raises a ConversionError, the error is reported and the
 * dialog stays open.
 */
#include "ui/GlobalVariablesDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "maths/CommonParameters.h"
#include "model/FigureModel.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"
#include "ui/LanguageSection.h"
#include "ui/NamedWidget.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// One heading row plus six parameter rows.
constexpr int kRows = 7;
constexpr int kRowHeight = 18;
constexpr int kColumnWidth = 110;

}  // namespace

TGlobalVariablesDialog::TGlobalVariablesDialog(FigureModel& m, UserQuestions& ui, QWidget* parent)
    : QDialog(parent), m_(m), ui_(ui) {
  setObjectName(QStringLiteral("GlobalVariablesDialog"));
  setWindowTitle(QStringLiteral("Common Parameters"));
  setProperty("helpContext", kHelpContext);
  setModal(true);
  Msg[1] = "   Name";
  Msg[2] = "   Value";

  auto* whole = new QVBoxLayout(this);
  Table = Named<QTableWidget>("Table", kRows, 2, this);
  Table->horizontalHeader()->hide();
  Table->verticalHeader()->hide();
  Table->verticalHeader()->setDefaultSectionSize(kRowHeight + 4);
  Table->setColumnWidth(0, kColumnWidth);
  Table->setColumnWidth(1, kColumnWidth);
  Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The numbers give 2*110+4 = 224 pixels wide and 7*(18+4)+4 = 158 pixels high, so with both
  // scroll bars off every row and column shows at once.
  Table->setFixedSize(2 * kColumnWidth + 4, kRows * (kRowHeight + 4) + 4);
  // Every cell gets an item now, so item(r, c) in FormShow and OKClick always has an object to
  // read and write.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < 2; ++c) Table->setItem(r, c, new QTableWidgetItem);
  whole->addWidget(Table);

  auto* buttons = new QHBoxLayout;
  OK = Named<QPushButton>("OK", QStringLiteral("&O K"), this);
  OK->setDefault(true);
  CancelButton = Named<QPushButton>("CancelButton", QStringLiteral("&Cancel"), this);
  HelpButton = Named<QPushButton>("HelpButton", QStringLiteral("&Help"), this);
  for (QPushButton* b : {OK, CancelButton, HelpButton}) buttons->addWidget(b);
  whole->addLayout(buttons);
  connect(OK, &QPushButton::clicked, this, &TGlobalVariablesDialog::OKClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // The page opens at once: the help window would not take input while
  // this dialog holds it, so "press F1" would be no answer.
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    if (HelpClick) HelpClick();
  });

  // This must run before the headings are written, because Msg[1] and Msg[2] may be replaced by
  // the language file.
  ApplyLanguage();
  for (int c = 0; c < 2; ++c) {
    QTableWidgetItem* header = Table->item(0, c);
    header->setText(Q(Msg[1 + c]));
    // With only ItemIsEnabled, the heading cells can be neither selected nor edited.
    header->setFlags(Qt::ItemIsEnabled);
  }
}

void TGlobalVariablesDialog::ApplyLanguage() {
  // Section "GlobalVariablesDialog": the caption, Cancel and Help (OK keeps
  // its caption) and the messages, of which 1 and 2 head the columns.
  const LanguageSection lng(objectName().toStdString(), m_.AppPath);
  if (!lng.Exists()) return;
  setWindowTitle(lng.Text("Caption", windowTitle()));
  lng.ApplyCaptions(this, {OK});
  // Msg has 11 slots and index 0 is never used; a key that is missing passes the current text
  // through unchanged.
  for (int k = 1; k <= 10; ++k) Msg[k] = lng.Text("Msg" + std::to_string(k), Q(Msg[k]), true).toStdString();
}

void TGlobalVariablesDialog::FormShow() {
  const CommonParameterRows rows = CommonParameterRowsToShow(m_);
  // The model's rows 1 to 6 land on table rows 1 to 6, leaving row 0 for the headings.
  for (int k = 1; k <= 6; ++k) {
    Table->item(k, 0)->setText(Q(rows[k].name));
    Table->item(k, 1)->setText(Q(rows[k].value));
  }
  // The selection starts on the first parameter's name rather than on a heading.
  Table->setCurrentCell(1, 0);
}

void TGlobalVariablesDialog::OKClick() {
  CommonParameterRows rows;
  for (int k = 1; k <= 6; ++k) {
    rows[k].name = Table->item(k, 0)->text().toStdString();
    rows[k].value = Table->item(k, 1)->text().toStdString();
  }
  try {
    StoreCommonParameterRows(m_, rows);
  } catch (const ConversionError& e) {
    ui_.Tell(e.what(), "Quillplot", MessageKind::Error);
    // Returning before accept() keeps the dialog open with the table exactly as the user left it.
    return;
  }
  accept();
}
