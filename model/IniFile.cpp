#include "model/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "model/FilePaths.h"
#include "model/TextFields.h"

namespace {

bool SameNameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    unsigned char x = static_cast<unsigned char>(a[k]);
    unsigned char y = static_cast<unsigned char>(b[k]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string TrimBlanks(const std::string& s) {
  const char* blanks = " \t";
  std::size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  std::size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

// A value holding a line break would split into a line of its own when the
// file is read back, and could even start a section; blanks take their place.
std::string OneLine(std::string value) {
  std::replace(value.begin(), value.end(), '\r', ' ');
  std::replace(value.begin(), value.end(), '\n', ' ');
  return value;
}

bool ParseInteger(const std::string& raw, int& out) {
  std::string s = TrimBlanks(raw);
  if (s.empty()) return false;
  bool negative = false;
  std::size_t k = 0;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    k = 1;
  }
  int base = 10;
  if (s.compare(k, 1, "$") == 0) {
    base = 16;
    k += 1;
  } else if (s.compare(k, 2, "0x") == 0 || s.compare(k, 2, "0X") == 0) {
    base = 16;
    k += 2;
  }
  if (k >= s.size()) return false;
  long long magnitude = 0;
  auto [end, ec] = std::from_chars(s.data() + k, s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  long long v = negative ? -magnitude : magnitude;
  // Hexadecimal texts name 32-bit patterns (colours such as $FFFFFF or $80000000).
  if (base == 16 && !negative && v > 0x7FFFFFFFLL && v <= 0xFFFFFFFFLL) v -= 0x100000000LL;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseFloat(const std::string& raw, double& out) {
  std::string s = TrimBlanks(raw);
  // Accept either decimal separator, so a file written under one locale is
  // read the same under another.
  if (s.find('.') == std::string::npos) {
    std::size_t comma = s.find(',');
    if (comma != std::string::npos && s.find(',', comma + 1) == std::string::npos) s[comma] = '.';
  }
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool IniFile::Load(const std::string& path) {
  sections_.clear();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  LoadFromText(bytes);
  return true;
}

void IniFile::LoadFromText(const std::string& raw) {
  sections_.clear();
  // Files written by older editors hold Latin-1 bytes.
  std::string text = DecodeFileText(raw);
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  Section* current = nullptr;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(pos, nl - pos);
    pos = nl + 1;
    // "\r\r\n" is a Windows line end converted once more; a carriage return
    // kept at the end of a value would be lost, one a save, by every
    // following save, as the written file ends the line in "\r\n" again.
    while (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == ';') continue;
    if (trimmed[0] == '[') {
      std::size_t close = trimmed.find(']');
      std::string name = TrimBlanks(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      current = &FindOrAdd(name);
      continue;
    }
    std::size_t eq = line.find('=');
    if (current == nullptr || eq == std::string::npos) continue;  // lines outside sections hold nothing
    std::string key = TrimBlanks(line.substr(0, eq));
    if (key.empty()) continue;
    // The first occurrence of a key is the one that counts.
    bool seen = std::any_of(current->entries.begin(), current->entries.end(),
                            [&](const auto& e) { return SameNameNoCase(e.first, key); });
    if (!seen) current->entries.emplace_back(key, line.substr(eq + 1));
  }
}

std::string IniFile::ToText() const {
  std::string out;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    if (s > 0) out += "\n";
    out += "[" + sections_[s].name + "]\n";
    for (const auto& [key, value] : sections_[s].entries) out += key + "=" + value + "\n";
  }
  return out;
}

bool IniFile::Save(const std::string& path) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) return false;
  }
  return WriteFileAtomically(path, ToText());
}

const IniFile::Section* IniFile::Find(const std::string& section) const {
  for (const auto& s : sections_)
    if (SameNameNoCase(s.name, section)) return &s;
  return nullptr;
}

IniFile::Section& IniFile::FindOrAdd(const std::string& section) {
  for (auto& s : sections_)
    if (SameNameNoCase(s.name, section)) return s;
  sections_.push_back(Section{section, {}});
  return sections_.back();
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
  const Section* s = Find(section);
  if (s == nullptr) return false;
  return std::any_of(s->entries.begin(), s->entries.end(),
                     [&](const auto& e) { return SameNameNoCase(e.first, key); });
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const Section* s = Find(section);
  if (s == nullptr) return def;
  for (const auto& [k, v] : s->entries)
    if (SameNameNoCase(k, key)) return v;
  return def;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  int v;
  return ParseInteger(ReadString(section, key, ""), v) ? v : def;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double def) const {
  double v;
  return ParseFloat(ReadString(section, key, ""), v) ? v : def;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  std::string s = TrimBlanks(ReadString(section, key, ""));
  if (SameNameNoCase(s, "true")) return true;
  if (SameNameNoCase(s, "false")) return false;
  int v;
  return ParseInteger(s, v) ? v != 0 : def;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  Section& s = FindOrAdd(section);
  for (auto& [k, v] : s.entries) {
    if (SameNameNoCase(k, key)) {
      v = OneLine(value);
      return;
    }
  }
  s.entries.emplace_back(key, OneLine(value));
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  // The shortest text that reads back to the same number, with a point in
  // every locale.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  WriteString(section, key, ec == std::errc() ? std::string(buf, end) : std::string("0"));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(const std::string& section) {
  sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                                 [&](const Section& s) { return SameNameNoCase(s.name, section); }),
                  sections_.end());
}
