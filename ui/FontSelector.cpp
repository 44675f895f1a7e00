#include "ui/FontSelector.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "Components/HyperText.h"
#include "ui/LanguageSection.h"
#include "ui/MyMessageDlg.h"

namespace {

struct FontBox {
  const char* name;
  const char* label;
  std::string THyperText::*field;  // null for the interface font
};
// In the order of the dialog's rows.
const FontBox kBoxes[] = {
    {"cbA", "[a]", &THyperText::FontNameA}, {"cbG", "[g]", &THyperText::FontNameG},
    {"cbM", "[m]", &THyperText::FontNameM}, {"cbR", "[r]", &THyperText::FontNameR},
    {"cbS", "[s]", &THyperText::FontNameS}, {"cbV", "[v]", &THyperText::FontNameV},
    {"cbUI", "UI", nullptr},
};

}  // namespace

TFontSelector::TFontSelector(THyperText& renderer, const std::vector<std::string>& installedFonts, QWidget* parent)
    : QDialog(parent), renderer_(renderer) {
  setObjectName(QStringLiteral("FontSelector"));
  setWindowTitle(QStringLiteral("Font"));
  // Its own page: the number of the title editor's text box would open that.
  setProperty("helpContext", 43);

  // FormCreate: every box lists the installed fonts. A box also takes a
  // typed name, so that a name the system resolves by substitution (Arial
  // through fontconfig) or an empty one is kept as it is.
  QStringList fonts;
  for (const std::string& name : installedFonts) fonts << QString::fromStdString(name);
  auto* grid = new QGridLayout;
  int row = 0;
  for (const FontBox& b : kBoxes) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(b.name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(fonts);
    box->setMinimumContentsLength(24);
    auto* label = new QLabel(QString::fromLatin1(b.label), this);
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    ++row;
  }

  OK_ = new QPushButton(QStringLiteral("&O K"), this);
  OK_->setObjectName(QStringLiteral("OK"));
  OK_->setDefault(true);
  Cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  Cancel_->setObjectName(QStringLiteral("Cancel"));
  HelpButton_ = new QPushButton(QStringLiteral("&Help"), this);
  HelpButton_->setObjectName(QStringLiteral("HelpButton"));
  connect(OK_, &QPushButton::clicked, this, &TFontSelector::OKClick);
  connect(Cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton_, &QPushButton::clicked, this, &TFontSelector::HelpButtonClick);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OK_);
  buttons->addWidget(Cancel_);
  buttons->addWidget(HelpButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // Section "FontSelector" of the language file; a key it lacks keeps the
  // built-in text.
  const LanguageSection lng("FontSelector");
  setWindowTitle(lng.Text("Caption", windowTitle()));
  for (QPushButton* b : {OK_, Cancel_, HelpButton_}) b->setText(lng.Text(b->objectName().toStdString() + ".Caption", b->text()));
}

QComboBox* TFontSelector::Box(const QString& name) const { return findChild<QComboBox*>(name); }

void TFontSelector::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFontSelector::FormShow() {
  for (const FontBox& b : kBoxes) {
    QComboBox* box = Box(QString::fromLatin1(b.name));
    const QString name = b.field != nullptr ? QString::fromStdString(renderer_.*b.field) : InterfaceFontName;
    const int item = box->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    box->setCurrentIndex(item);
    // A name that is not among the installed fonts stays as it is.
    if (item < 0) box->setEditText(name);
  }
}

void TFontSelector::OKClick() {
  for (const FontBox& b : kBoxes) {
    const QString text = Box(QString::fromLatin1(b.name))->currentText().trimmed();
    if (b.field != nullptr) renderer_.*b.field = text.toStdString();
    else InterfaceFontName = text;
  }
  accept();
}

void TFontSelector::HelpButtonClick() {
  QMessageBox::information(this, QStringLiteral("Quillplot"), TMyMessageDlg::HelpButtonText());
}
