#pragma once
// INI files with the behaviour users of the settings and language files know:
// section and key names compared without letter case, values taken raw
// (commas, quotes and backslashes untouched), keys written in the order given.
#include <string>
#include <utility>
#include <vector>

class IniFile {
 public:
  IniFile() = default;
  // Reads `path`; a missing file gives an empty INI. Returns false when the
  // file exists but cannot be read.
  bool Load(const std::string& path);
  void LoadFromText(const std::string& text);
  // Writes every section through a temporary file (atomic replace); creates
  // the folder when it is missing.
  bool Save(const std::string& path) const;
  std::string ToText() const;

  bool HasKey(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  double ReadFloat(const std::string& section, const std::string& key, double def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteFloat(const std::string& section, const std::string& key, double value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  // Drops a section with all its keys, so that it can be written again in a
  // fixed key order.
  void EraseSection(const std::string& section);

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const Section* Find(const std::string& section) const;
  Section& FindOrAdd(const std::string& section);
  std::vector<Section> sections_;
};
