#pragma once
// INI files with the behaviour users of the settings and language files know:
// section and key names compared without letter case, values taken raw
// (commas, quotes and backslashes untouched), keys written in the order given.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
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
  // Section and key names hashed and compared without letter case (ASCII,
  // as the names are), so a look-up costs the same in a file of any size.
  struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
  };
  struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using NameIndex = std::unordered_map<std::string, std::size_t, NoCaseHash, NoCaseEqual>;

  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;  // in the order written
    // The entry of each key, kept once the section is too long to be
    // searched from the start (most sections hold a handful of keys).
    NameIndex keys;
    const std::pair<std::string, std::string>* Find(std::string_view key) const;
    std::pair<std::string, std::string>* Find(std::string_view key);
    // Adds `key` unless the section holds it; the entry of the key either way.
    std::pair<std::string, std::string>& Add(std::string_view key, std::string_view value);
  };
  const Section* Find(std::string_view section) const;
  Section& FindOrAdd(std::string_view section);
  std::vector<Section> sections_;  // in the order written
  NameIndex sectionIndex_;         // the section of each name
};
