#pragma once
// One window's section of the program's language file, for the windows
// that read their captions when they are made.
#include <QString>
#include <string>

#include "model/IniFile.h"

class LanguageSection {
 public:
  // Reads the language file beside the program, when there is one.
  explicit LanguageSection(std::string section);
  // There is a language file: its keys replace the built-in texts.
  bool Exists() const { return exists_; }
  // The value of `key`, or `def` when the file lacks it; in messages and
  // item lists (`message`) every "<br>" is a line break.
  QString Text(const std::string& key, const QString& def, bool message = false) const;

 private:
  std::string section_;
  IniFile lng_;
  bool exists_ = false;
};
