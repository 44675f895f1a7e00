/*
 * Loads the language file once per object and answers keys from one named section. It falls back
 * to the caller's default when the file or the key is missing. ApplyCaptions and ApplyItems
 * rewrite widget texts from keys built on the widgets' object names.
 */
#include "ui/LanguageSection.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

#include "model/FilePaths.h"
#include "model/MessageTable.h"
#include "model/Platform.h"

LanguageSection::LanguageSection(std::string section) : LanguageSection(std::move(section), FindAppPath()) {}

LanguageSection::LanguageSection(std::string section, const std::string& appPath) : section_(std::move(section)) {
  const std::string path = LanguageFilePath(appPath);
  // A missing file or a failed load leaves exists_ false, and every method then keeps the built-in
  // texts.
  exists_ = FileExists(path) && lng_.Load(path);
}

QString LanguageSection::Text(const std::string& key, const QString& def, bool message) const {
  if (!exists_) return def;
  return QString::fromStdString(ReadLanguageText(lng_, section_, key, def.toStdString(), message));
}

void LanguageSection::ApplyCaptions(QWidget* form, std::initializer_list<const QWidget*> keep) const {
  if (!exists_) return;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    // Unnamed widgets and those in keep are skipped, and a button named OK would read OK.Caption.
    // Widgets that are not labels, buttons or group boxes are left alone.
    if (w->objectName().isEmpty() || std::find(keep.begin(), keep.end(), w) != keep.end()) continue;
    const std::string key = w->objectName().toStdString() + ".Caption";
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(Text(key, label->text()));
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(Text(key, button->text()));
    else if (auto* box = qobject_cast<QGroupBox*>(w)) box->setTitle(Text(key, box->title()));
  }
}

void LanguageSection::ApplyItems(QComboBox* combo) const {
  if (!exists_) return;
  QStringList old;
  for (int k = 0; k < combo->count(); ++k) old << combo->itemText(k);
  // The default is the current items joined by newlines, so a missing key leaves them unchanged.
  const QString text = Text(combo->objectName().toStdString() + ".Items.Text", old.join(QLatin1Char('\n')), true);
  // "<br>" became CR LF: neither character belongs to an item.
  const QStringList items = text.split(QRegularExpression(QStringLiteral("\r?\n")));
  // Items are replaced by position: extra lines are ignored, and items without a line keep their
  // text.
  for (int k = 0; k < combo->count() && k < items.size(); ++k) combo->setItemText(k, items[k]);
}
