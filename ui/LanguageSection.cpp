#include "ui/LanguageSection.h"

#include <utility>

#include "model/FilePaths.h"
#include "model/MessageTable.h"
#include "model/Platform.h"

LanguageSection::LanguageSection(std::string section) : section_(std::move(section)) {
  const std::string path = LanguageFilePath(FindAppPath());
  exists_ = FileExists(path) && lng_.Load(path);
}

QString LanguageSection::Text(const std::string& key, const QString& def, bool message) const {
  if (!exists_) return def;
  return QString::fromStdString(ReadLanguageText(lng_, section_, key, def.toStdString(), message));
}
