#pragma once
// One window's section of the program's language file, for the windows
// that read their captions when they are made.
#include <QString>
#include <initializer_list>
#include <string>

#include "model/IniFile.h"

class QComboBox;
class QWidget;

class LanguageSection {
 public:
  // Reads the language file beside the program, when there is one.
  explicit LanguageSection(std::string section);
  // The same for a program whose folder is `appPath`.
  LanguageSection(std::string section, const std::string& appPath);
  // There is a language file: its keys replace the built-in texts.
  bool Exists() const { return exists_; }
  // The value of `key`, or `def` when the file lacks it; in messages and
  // item lists (`message`) every "<br>" is a line break.
  QString Text(const std::string& key, const QString& def, bool message = false) const;
  // Every named label, button, check box and group box below `form` takes
  // the key of its name and ".Caption"; the controls in `keep` keep theirs.
  void ApplyCaptions(QWidget* form, std::initializer_list<const QWidget*> keep = {}) const;
  // The items of `combo`, one a line, from the key of its name and
  // ".Items.Text"; the selected index stays.
  void ApplyItems(QComboBox* combo) const;

 private:
  std::string section_;
  IniFile lng_;
  bool exists_ = false;
};
