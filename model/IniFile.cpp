/*
 * Keeps an INI text in memory as sections of key/value pairs in the order first met, reads typed
 * values from it and writes it back as text. Sections are found through sectionIndex_, which maps
 * names without regard to case onto positions in sections_ and is rebuilt when a section is
 * erased. Keys are scanned in small sections and indexed in larger ones. Loading keeps a key's
 * first occurrence, while writing replaces a value in place, so the key keeps its position.
 */
#include "model/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "model/FilePaths.h"
#include "model/TextFields.h"

namespace {

unsigned char LowerAscii(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Only A to Z are folded; bytes above 127 compare as they are.
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (LowerAscii(a[k]) != LowerAscii(b[k])) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  const char* blanks = " \t";
  // Only spaces and tabs are trimmed; a text of nothing else gives an empty view.
  const std::size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

// A section longer than this keeps an index of its keys.
constexpr std::size_t kScannedKeys = 16;

// A value holding a line break would split into a line of its own when the
// file is read back, and could even start a section; blanks take their place.
std::string OneLine(std::string value) {
  std::replace(value.begin(), value.end(), '\r', ' ');
  std::replace(value.begin(), value.end(), '\n', ' ');
  return value;
}

bool ParseInteger(const std::string& raw, int& out) {
  std::string s(TrimBlanks(raw));
  if (s.empty()) return false;
  bool negative = false;
  std::size_t k = 0;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    k = 1;
  }
  int base = 10;
  // A "$" or "0x" prefix after the sign selects base 16: "$FF" gives 255, "-$10" gives -16.
  if (s.compare(k, 1, "$") == 0) {
    base = 16;
    k += 1;
  } else if (s.compare(k, 2, "0x") == 0 || s.compare(k, 2, "0X") == 0) {
    base = 16;
    k += 2;
  }
  // A sign or prefix without digits is refused, as is any trailing character, as in "12abc".
  if (k >= s.size()) return false;
  long long magnitude = 0;
  auto [end, ec] = std::from_chars(s.data() + k, s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  long long v = negative ? -magnitude : magnitude;
  // Hexadecimal texts name 32-bit patterns (colours such as $FFFFFF or $80000000).
  if (base == 16 && !negative && v > 0x7FFFFFFFLL && v <= 0xFFFFFFFFLL) v -= 0x100000000LL;
  // By now "$80000000", 2147483648, has become -2147483648; "-0xFFFFFFFF" stays below INT32_MIN
  // and is refused here.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseFloat(const std::string& raw, double& out) {
  std::string s(TrimBlanks(raw));
  // Accept either decimal separator, so a file written under one locale is
  // read the same under another.
  if (s.find('.') == std::string::npos) {
    std::size_t comma = s.find(',');
    // A comma counts as the separator only when it is the single one and there is no point: "1,5"
    // reads as 1.5, while "1,000,5" keeps its commas and is refused.
    if (comma != std::string::npos && s.find(',', comma + 1) == std::string::npos) s[comma] = '.';
  }
  // from_chars does not accept a leading plus, so it is removed first.
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::size_t IniFile::NoCaseHash::operator()(std::string_view name) const {
  // FNV-1a over the lower-case bytes.
  std::uint64_t h = 1469598103934665603ULL;
  for (char c : name) {
    // Hashing the lower-case bytes makes "Colors" and "COLORS" hash alike, as NoCaseEqual needs
    // for them to match.
    h ^= LowerAscii(c);
    h *= 1099511628211ULL;
  }
  return static_cast<std::size_t>(h);
}

bool IniFile::NoCaseEqual::operator()(std::string_view a, std::string_view b) const { return SameNameNoCase(a, b); }

bool IniFile::Load(const std::string& path) {
  sections_.clear();
  sectionIndex_.clear();
  std::error_code ec;
  // The error_code overload returns false when existence cannot be checked, so that case also
  // counts as a missing file and yields an empty INI.
  if (!std::filesystem::exists(path, ec)) return true;
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  LoadFromText(bytes);
  return true;
}

void IniFile::LoadFromText(const std::string& raw) {
  sections_.clear();
  sectionIndex_.clear();
  // Files written by older editors hold Latin-1 bytes.
  const std::string decoded = DecodeFileText(raw);
  std::string_view text(decoded);
  // A leading UTF-8 byte order mark is dropped so it does not join the first name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // current stays valid: FindOrAdd can reallocate sections_, but it runs only at a section header,
  // where current is replaced by the reference it returns.
  Section* current = nullptr;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without a newline is taken whole.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    // "\r\r\n" is a Windows line end converted once more; a carriage return
    // kept at the end of a value would be lost, one a save, by every
    // following save, as the written file ends the line in "\r\n" again.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == ';') continue;
    if (trimmed[0] == '[') {
      const std::size_t close = trimmed.find(']');
      // The name ends at the first "]", or at the line's end when there is none, and is trimmed:
      // "[ Colors ]" gives "Colors". A repeated header reopens the existing section.
      current = &FindOrAdd(TrimBlanks(trimmed.substr(1, close == std::string_view::npos ? close : close - 1)));
      continue;
    }
    // The value is everything after the first "=", left untrimmed; the key comes from the
    // untrimmed line and is trimmed afterwards.
    const std::size_t eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos) continue;  // lines outside sections hold nothing
    const std::string_view key = TrimBlanks(line.substr(0, eq));
    if (key.empty()) continue;
    // The first occurrence of a key is the one that counts.
    current->Add(key, line.substr(eq + 1));
  }
}

std::string IniFile::ToText() const {
  std::string out;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    // A blank line separates sections, and a section with no keys still writes its header.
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
    // A folder that cannot be created fails the save before anything is written.
    fs::create_directories(target.parent_path(), ec);
    if (ec) return false;
  }
  return WriteFileAtomically(path, ToText());
}

const std::pair<std::string, std::string>* IniFile::Section::Find(std::string_view key) const {
  // Up to kScannedKeys entries are searched from the start; beyond that Add has filled `keys`.
  if (entries.size() <= kScannedKeys) {
    for (const auto& entry : entries)
      if (SameNameNoCase(entry.first, key)) return &entry;
    return nullptr;
  }
  const auto it = keys.find(key);
  return it == keys.end() ? nullptr : &entries[it->second];
}

std::pair<std::string, std::string>* IniFile::Section::Find(std::string_view key) {
  return const_cast<std::pair<std::string, std::string>*>(std::as_const(*this).Find(key));
}

std::pair<std::string, std::string>& IniFile::Section::Add(std::string_view key, std::string_view value) {
  // An existing key is returned untouched, so its value and position stay as they were.
  if (auto* entry = Find(key)) return *entry;
  entries.emplace_back(std::string(key), std::string(value));
  // At the 17th entry the index is built for all entries at once, and later additions insert only
  // their own; positions stay valid because entries are only appended.
  if (entries.size() > kScannedKeys) {
    if (keys.empty()) {
      keys.reserve(entries.size() * 2);
      for (std::size_t k = 0; k < entries.size(); ++k) keys.emplace(entries[k].first, k);
    } else {
      keys.emplace(entries.back().first, entries.size() - 1);
    }
  }
  return entries.back();
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
  const auto it = sectionIndex_.find(section);
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section& IniFile::FindOrAdd(std::string_view section) {
  if (const auto it = sectionIndex_.find(section); it != sectionIndex_.end()) return sections_[it->second];
  sections_.push_back(Section{std::string(section), {}, {}});
  // The index holds the name as first spelled, and later look-ups are compared against that
  // spelling.
  sectionIndex_.emplace(sections_.back().name, sections_.size() - 1);
  return sections_.back();
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
  const Section* s = Find(section);
  return s != nullptr && s->Find(key) != nullptr;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const Section* s = Find(section);
  const auto* entry = s != nullptr ? s->Find(key) : nullptr;
  return entry != nullptr ? entry->second : def;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  int v;
  // A missing key reads as "", which fails to parse and gives def; so does any malformed value.
  return ParseInteger(ReadString(section, key, ""), v) ? v : def;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double def) const {
  double v;
  return ParseFloat(ReadString(section, key, ""), v) ? v : def;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  const std::string s(TrimBlanks(ReadString(section, key, "")));
  // "true" and "false" in any letter case, else a non-zero integer; a value such as "yes" gives
  // def.
  if (SameNameNoCase(s, "true")) return true;
  if (SameNameNoCase(s, "false")) return false;
  int v;
  return ParseInteger(s, v) ? v != 0 : def;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // Adding with an empty value and then assigning keeps a known key in place and puts a new one at
  // the end.
  FindOrAdd(section).Add(key, {}).second = OneLine(value);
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
  const auto it = sectionIndex_.find(section);
  if (it == sectionIndex_.end()) return;
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(it->second));
  // The sections after it moved up by one.
  sectionIndex_.clear();
  for (std::size_t k = 0; k < sections_.size(); ++k) sectionIndex_.emplace(sections_[k].name, k);
}
