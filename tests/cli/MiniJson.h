/*
 * Parses one complete JSON text into a tree of Json values so tests can inspect what the program
 * prints. JsonReader::Parse makes a private reader over the text, skips blanks, reads one value by
 * recursive descent and refuses any text left over. Value looks at the first character and hands
 * off to Object, Array, String, the three literal words or Number, and Object and Array call Value
 * again for each element. The reader's only state is the viewed text and a cursor that every
 * helper moves forward. A Json node carries every field, but only those that match its type are
 * filled.
 */
#pragma once
// A strict little JSON reader for checking the program's output: it accepts
// exactly the JSON grammar (no trailing commas, no bare control characters,
// no leading zeros) and keeps object members in their written order.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Json {
  enum class Type { Null, Boolean, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  // Members stay in a vector of pairs, so a repeated key is kept twice and Find returns the first
  // one.
  std::vector<std::pair<std::string, Json>> members;

  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  const Json* Find(std::string_view key) const {
    for (const auto& [k, v] : members)
      if (k == key) return &v;
    return nullptr;
  }
  // The member `key`; a Null value when there is none.
  const Json& operator[](std::string_view key) const {
    // A shared Null value lets a missing key still be returned by reference; it lives for the rest
    // of the program.
    static const Json none;
    const Json* v = Find(key);
    return v ? *v : none;
  }
  // The at call checks bounds, so an index past the end throws std::out_of_range, and that
  // includes any index on a non-array, whose items are empty.
  const Json& operator[](std::size_t k) const { return items.at(k); }
  // Counts items for an array and members for any other type, so a string, number or null gives 0.
  std::size_t size() const { return type == Type::Array ? items.size() : members.size(); }
  // Every field is compared, and member order counts: {"a":1,"b":2} is not equal to {"b":2,"a":1}.
  bool operator==(const Json& o) const {
    return type == o.type && boolean == o.boolean && number == o.number && text == o.text && items == o.items &&
           members == o.members;
  }
};

class JsonReader {
 public:
  // The value of the whole text, or nothing when it is not one JSON value.
  static std::optional<Json> Parse(std::string_view text) {
    JsonReader r(text);
    Json v;
    r.SkipBlanks();
    if (!r.Value(v)) return std::nullopt;
    r.SkipBlanks();
    // Anything left after the value, as in "1 2", makes the whole parse fail.
    if (r.pos_ != text.size()) return std::nullopt;
    return v;
  }

 private:
  explicit JsonReader(std::string_view s) : s_(s) {}

  bool Value(Json& v, int depth = 0) {
    // Nesting deeper than 64 levels is refused, which keeps the recursion bounded; the end of the
    // text where a value is expected also fails.
    if (depth > 64 || pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (c == '{') return Object(v, depth);
    if (c == '[') return Array(v, depth);
    if (c == '"') {
      v.type = Json::Type::String;
      return String(v.text);
    }
    // Literal words match as plain prefixes, so in "nullx" the "x" is left over, and Parse then
    // fails on it.
    if (Word("true")) {
      v.type = Json::Type::Boolean;
      v.boolean = true;
      return true;
    }
    if (Word("false")) {
      v.type = Json::Type::Boolean;
      return true;
    }
    if (Word("null")) {
      v.type = Json::Type::Null;
      return true;
    }
    // Anything else has to be a number, and Number fails on any other character.
    v.type = Json::Type::Number;
    return Number(v.number);
  }

  bool Object(Json& v, int depth) {
    v.type = Json::Type::Object;
    ++pos_;
    SkipBlanks();
    // An empty "{}" is accepted here, but after a comma the loop demands a quoted key, so a
    // trailing comma fails.
    if (Take('}')) return true;
    for (;;) {
      SkipBlanks();
      std::string key;
      if (pos_ >= s_.size() || s_[pos_] != '"' || !String(key)) return false;
      SkipBlanks();
      if (!Take(':')) return false;
      SkipBlanks();
      Json member;
      if (!Value(member, depth + 1)) return false;
      v.members.emplace_back(std::move(key), std::move(member));
      SkipBlanks();
      if (Take('}')) return true;
      if (!Take(',')) return false;
    }
  }

  bool Array(Json& v, int depth) {
    v.type = Json::Type::Array;
    ++pos_;
    SkipBlanks();
    if (Take(']')) return true;
    for (;;) {
      SkipBlanks();
      Json item;
      if (!Value(item, depth + 1)) return false;
      v.items.push_back(std::move(item));
      SkipBlanks();
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }

  bool String(std::string& out) {
    // Callers have already checked that the cursor is on the quote.
    ++pos_;  // opening quote
    while (pos_ < s_.size()) {
      const unsigned char c = static_cast<unsigned char>(s_[pos_++]);
      if (c == '"') return true;
      // Raw control characters are refused and must be escaped; bytes from 0x80 up are copied as
      // they are.
      if (c < 0x20) return false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (pos_ >= s_.size()) return false;
      const char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
          }
          AppendUtf8(out, cp);
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool Number(double& out) {
    const std::size_t start = pos_;
    // A minus, then either a single 0 or a run of digits: in "01" the number ends after the 0, and
    // the "1" is left over and fails in the caller.
    Take('-');
    if (!Take('0') && !Digits()) return false;
    if (Take('.') && !Digits()) return false;
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    // Only the span that passed the checks is copied out and given to strtod, which needs a
    // terminated string.
    out = std::strtod(std::string(s_.substr(start, pos_ - start)).c_str(), nullptr);
    return true;
  }

  bool Digits() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    // True only when at least one digit was read, so "1." and "1e" fail.
    return pos_ > start;
  }

  bool Hex4(std::uint32_t& v) {
    if (pos_ + 4 > s_.size()) return false;
    for (int k = 0; k < 4; ++k) {
      const char c = s_[pos_++];
      // Each step shifts in one hex digit, so callers must start v at 0; "00e9" gives 0xE9.
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // Two bytes for 0x80 to 0x7FF: 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  bool Word(std::string_view w) {
    if (s_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }

  bool Take(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Only the four JSON whitespace characters are skipped.
  void SkipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }

  // A view into the caller's text; strings are copied into Json, so the result outlives the text.
  std::string_view s_;
  std::size_t pos_ = 0;
};
