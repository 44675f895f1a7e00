/*
 * Builds the about dialog from fixed geometry: the program icon, the title drawn twice (a silver
 * copy under a navy one), a version label, two notes, a flat button captioned with the help folder
 * that opens it, and OK. The language file's captions replace the built-in ones at the end. No
 * title or version text is set here; showEvent copies whatever ProductName holds into Shadow each
 * time the dialog is shown.
 */
#include "ui/AboutBox.h"

#include <QDesktopServices>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "ui/LanguageSection.h"
#include "ui/ToolIcons.h"

// Six leading spaces and always two decimals, e.g. 2.5 gives "      Version 2.50".
QString VersionCaption(double version) {
  return QStringLiteral("      Version ") + QString::number(version, 'f', 2);
}

// Each title label is a 230×40 child of the dialog; its colour goes through the palette's
// WindowText role, so the font and colour are per label.
QLabel* TAboutBox::TitleLabel(const QString& name, const QFont& font, const QColor& color, QPoint at) {
  auto* label = new QLabel(this);
  label->setObjectName(name);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->setGeometry(at.x(), at.y(), 230, 40);
  return label;
}

TAboutBox::TAboutBox(const QString& helpFolder, QWidget* parent) : QDialog(parent), helpFolder_(helpFolder) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  setFixedSize(330, 230);

  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIcon().pixmap(48, 48));
  icon->setGeometry(16, 16, 48, 48);

  QFont title(QStringLiteral("Times New Roman"), 20, QFont::Bold);
  // The name in navy over its silver copy, 4 pixels right and 2 lower.
  Shadow_ = TitleLabel(QStringLiteral("Shadow"), title, QColor(0xC0, 0xC0, 0xC0), QPoint(80 + 4, 16 + 2));
  // Created after Shadow_ so that, as the later sibling, it is painted on top of the silver copy.
  ProductName_ = TitleLabel(QStringLiteral("ProductName"), title, QColor(0, 0, 0x80), QPoint(80, 16));

  // Left empty; its text comes from outside, through VersionLabel().
  Version_ = new QLabel(this);
  Version_->setObjectName(QStringLiteral("Version"));
  Version_->setGeometry(80, 60, 230, 20);

  auto* note1 = new QLabel(QStringLiteral("Two-dimensional scientific graphs from plain-text data files."), this);
  note1->setObjectName(QStringLiteral("Label1"));
  note1->setWordWrap(true);
  note1->setGeometry(16, 92, 298, 34);
  auto* note2 = new QLabel(QStringLiteral("The help pages are in the folder below."), this);
  note2->setObjectName(QStringLiteral("Label2"));
  note2->setGeometry(16, 128, 298, 18);

  URL_ = new QPushButton(helpFolder, this);
  URL_->setObjectName(QStringLiteral("URL"));
  URL_->setFlat(true);
  URL_->setGeometry(16, 150, 298, 24);
  // The lambda reads helpFolder_, not the button's caption, so retranslating or changing the
  // caption does not change what opens.
  connect(URL_, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(helpFolder_)); });

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  ok->setGeometry(125, 190, 80, 26);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // Section "AboutBox" of the language file; a key it lacks keeps the
  // built-in text.
  const LanguageSection lng("AboutBox");
  // The title set earlier serves as the fallback here, so it has to be set before this lookup.
  setWindowTitle(lng.Text("Caption", windowTitle()));
  note1->setText(lng.Text("Label1.Caption", note1->text()));
  note2->setText(lng.Text("Label2.Caption", note2->text()));
  ok->setText(lng.Text("OKButton.Caption", ok->text()));
}

// Copying on every show keeps the shadow equal to the name even when ProductName changes after
// construction; an empty name leaves both blank.
void TAboutBox::showEvent(QShowEvent* event) {
  Shadow_->setText(ProductName_->text());
  QDialog::showEvent(event);
}
