#include "model/TextFields.h"

#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <clocale>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// 0 until the locale has been read.
std::atomic<char> gSeparator{0};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Blanks and control characters: every byte up to the blank's code.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// End of an unquoted comma-text field: the first blank, control character or
// comma at or after `p`. Eight bytes are tested at a time where the buffer
// allows: a data line is mostly such fields.
const char* UnquotedFieldEnd(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  while (end - p >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    // Bytes below 0x21 (blank and controls) and bytes equal to ','; the
    // lowest flagged byte is exact, which is all that is used.
    const std::uint64_t low = (w - kOnes * 0x21) & ~w & kHighs;
    const std::uint64_t c = w ^ (kOnes * ',');
    const std::uint64_t comma = (c - kOnes) & ~c & kHighs;
    const std::uint64_t hit = low | comma;
    if (hit != 0) {
      if constexpr (std::endian::native == std::endian::little) return p + std::countr_zero(hit) / 8;
      break;
    }
    p += 8;
  }
  while (p < end && !IsBlankOrControl(*p) && *p != ',') ++p;
  return p;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Decimal exponent of the leading non-zero digit of a checked number text
// (mantissa in [0, mantissaEnd), mark at markAt or none), used only to tell
// overflow from underflow.
long long LeadingDigitExponent(std::string_view s, std::size_t mantissaEnd, std::size_t markAt, long long exponent) {
  const std::size_t markOrEnd = markAt < mantissaEnd ? markAt : mantissaEnd;
  for (std::size_t j = 0; j < mantissaEnd; ++j) {
    if (!IsDigit(s[j]) || s[j] == '0') continue;
    long long place = 0;
    if (j < markOrEnd) {
      for (std::size_t q = j + 1; q < markOrEnd; ++q) place += IsDigit(s[q]) ? 1 : 0;
    } else {
      place = -static_cast<long long>(j - markOrEnd);
    }
    return place + exponent;
  }
  return std::numeric_limits<long long>::min();
}

// Parses a signed decimal number with an optional exponent. A decimal mark is
// `anywhere` at any place, or `betweenDigits` (0 = none) only between two
// digits. Blanks around the number are allowed.
bool ParseDecimal(std::string_view text, char anywhere, char betweenDigits, double& out) {
  // Plain numbers with a point: std::from_chars alone decides. Its grammar is
  // the decimal one once "inf", "nan" and a leading '+' or blank are ruled out
  // by the first character; anything else takes the careful path below.
  if (anywhere == '.' && !text.empty()) {
    const char* first = text.data();
    const char* last = first + text.size();
    const char* lead = (*first == '-' && text.size() > 1) ? first + 1 : first;
    if (IsDigit(*lead) || *lead == '.') {
      double value = 0;
      const auto r = std::from_chars(first, last, value);
      if (r.ptr == last && r.ec == std::errc()) {
        out = value;
        return true;
      }
    }
  }
  std::string_view s = TrimBlanks(text);
  const std::size_t n = s.size();
  std::size_t j = 0;
  if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
  std::size_t digits = 0;
  std::size_t markAt = n;
  for (; j < n; ++j) {
    const char c = s[j];
    if (IsDigit(c)) {
      ++digits;
      continue;
    }
    const bool isMark = c == anywhere || (betweenDigits != 0 && c == betweenDigits && j > 0 && IsDigit(s[j - 1]) &&
                                          j + 1 < n && IsDigit(s[j + 1]));
    if (!isMark || markAt != n) break;
    markAt = j;
  }
  if (digits == 0) return false;
  const std::size_t mantissaEnd = j;
  long long exponent = 0;
  if (j < n) {
    if (s[j] != 'e' && s[j] != 'E') return false;
    ++j;
    bool negative = false;
    if (j < n && (s[j] == '+' || s[j] == '-')) negative = s[j++] == '-';
    if (j == n) return false;
    for (; j < n; ++j) {
      if (!IsDigit(s[j])) return false;
      if (exponent < 100000000) exponent = exponent * 10 + (s[j] - '0');
    }
    if (negative) exponent = -exponent;
  }

  // std::from_chars wants a point and no leading '+'.
  std::string_view body = s;
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  double value = 0;
  std::from_chars_result r{};
  if (markAt == n || s[markAt] == '.') {
    r = std::from_chars(body.data(), body.data() + body.size(), value);
    if (r.ptr != body.data() + body.size()) return false;
  } else {
    const std::size_t markInBody = markAt - (s.size() - body.size());
    char small[64];
    std::string large;
    char* buf = small;
    if (body.size() > sizeof small) {
      large.assign(body);
      buf = large.data();
    } else {
      std::memcpy(small, body.data(), body.size());
    }
    buf[markInBody] = '.';
    r = std::from_chars(buf, buf + body.size(), value);
    if (r.ptr != buf + body.size()) return false;
  }
  if (r.ec == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large is not a number we can keep.
    if (LeadingDigitExponent(s, mantissaEnd, markAt, exponent) >= 0) return false;
    value = s.front() == '-' ? -0.0 : 0.0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  out = value;
  return true;
}

[[noreturn]] void ThrowNotFloat(std::string_view s) {
  throw ConversionError("'" + std::string(s) + "' is not a valid floating point value");
}

// Steps shared by the field cursor: drop leading blanks and tabs, cut at the
// first tab (or, when the line has none, the first blank), else at 99 characters.
std::string TakeField(std::string& cursor) {
  std::size_t start = 0;
  while (start < cursor.size() && (cursor[start] == ' ' || cursor[start] == '\t')) ++start;
  cursor.erase(0, start);
  std::size_t k = cursor.find('\t');
  if (k == std::string::npos) k = cursor.find(' ');
  if (k == std::string::npos) k = 99;
  if (k > cursor.size()) k = cursor.size();
  std::string field = cursor.substr(0, k);
  cursor.erase(0, k);
  return field;
}

}  // namespace

char DecimalSeparator() {
  char c = gSeparator.load(std::memory_order_relaxed);
  if (c == 0) {
    ReadDecimalSeparatorFromLocale();
    c = gSeparator.load(std::memory_order_relaxed);
  }
  return c;
}

void ReadDecimalSeparatorFromLocale() {
  const std::lconv* lc = std::localeconv();
  const bool comma = lc != nullptr && lc->decimal_point != nullptr && lc->decimal_point[0] == ',';
  gSeparator.store(comma ? ',' : '.', std::memory_order_relaxed);
}

void SetDecimalSeparator(char c) { gSeparator.store(c == ',' ? ',' : '.', std::memory_order_relaxed); }

double NextFloat(std::string& cursor) { return StrToFloat(TakeField(cursor)); }

int NextInt(std::string& cursor) { return StrToInt(TakeField(cursor)); }

std::string NextString(std::string& cursor) { return TakeField(cursor); }

bool TryStrToFloat(std::string_view s, double& out) { return ParseDecimal(s, DecimalSeparator(), 0, out); }

double StrToFloat(std::string_view s) {
  double v = 0;
  if (!TryStrToFloat(s, v)) ThrowNotFloat(s);
  return v;
}

int StrToInt(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  std::string_view digits = s;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  long long value = 0;
  bool ok = !digits.empty();
  for (char c : digits) {
    if (!IsDigit(c)) {
      ok = false;
      break;
    }
    value = value * 10 + (c - '0');
    if (value > 2147483648LL) {
      ok = false;
      break;
    }
  }
  if (negative) value = -value;
  if (!ok || value > std::numeric_limits<int>::max()) {
    throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
  }
  return static_cast<int>(value);
}

std::string ConvertDecimalSeparator(std::string_view s) {
  const char sep = DecimalSeparator();
  const char other = sep == ',' ? '.' : ',';
  std::string out(s);
  for (std::size_t j = 1; j + 1 < out.size(); ++j) {
    if (out[j] == other && IsDigit(s[j - 1]) && IsDigit(s[j + 1])) out[j] = sep;
  }
  return out;
}

bool TryStrToFloatU(std::string_view s, double& out) {
  // The same as converting ConvertDecimalSeparator(s), without building the text.
  const char sep = DecimalSeparator();
  return ParseDecimal(s, sep, sep == ',' ? '.' : ',', out);
}

double StrToFloatU(std::string_view s) {
  double v = 0;
  if (!TryStrToFloatU(s, v)) ThrowNotFloat(s);
  return v;
}

namespace {

// Comma-text splitting, field by field: `emit(text)` takes each field. At
// most `maxFields` fields are taken.
template <typename Emit>
void WalkCommaText(std::string_view line, std::string& scratch, std::size_t maxFields, Emit emit) {
  scratch.clear();
  // Blanks and control characters at the end of the line are not separators.
  while (!line.empty() && IsBlankOrControl(line.back())) line.remove_suffix(1);
  const char* p = line.data();
  const char* const end = p + line.size();
  std::size_t taken = 0;
  while (p < end && IsBlankOrControl(*p)) ++p;
  while (p < end && taken < maxFields) {
    if (*p == '"') {
      const char* const begin = ++p;
      const char* close = end;
      bool doubled = false;
      for (; p < end; ++p) {
        if (*p != '"') continue;
        if (p + 1 < end && p[1] == '"') {
          doubled = true;
          ++p;
          continue;
        }
        close = p++;
        break;
      }
      if (!doubled) {
        emit(std::string_view(begin, static_cast<std::size_t>(close - begin)));
      } else {
        // Unescaped text is never longer than the line, so one reservation
        // keeps every view into `scratch` valid.
        if (scratch.capacity() < line.size()) scratch.reserve(line.size());
        const std::size_t at = scratch.size();
        for (const char* q = begin; q < close; ++q) {
          scratch.push_back(*q);
          if (*q == '"') ++q;
        }
        emit(std::string_view(scratch.data() + at, scratch.size() - at));
      }
    } else {
      const char* const begin = p;
      p = UnquotedFieldEnd(p, end);
      emit(std::string_view(begin, static_cast<std::size_t>(p - begin)));
    }
    ++taken;
    while (p < end && IsBlankOrControl(*p)) ++p;
    if (p < end && *p == ',') {
      if (p + 1 == end && taken < maxFields) {
        emit(std::string_view());
        ++taken;
      }
      ++p;
      while (p < end && IsBlankOrControl(*p)) ++p;
    }
  }
}

// Blank splitting, field by field, at most `maxFields` fields.
template <typename Emit>
void WalkBlanks(std::string_view line, std::size_t maxFields, Emit emit) {
  std::size_t j = 0;
  const std::size_t n = line.size();
  for (std::size_t taken = 0; taken < maxFields; ++taken) {
    while (j < n && IsBlankOrControl(line[j])) ++j;
    if (j >= n) break;
    std::size_t k = j;
    const std::size_t limit = j + 99 < n ? j + 99 : n;
    while (k < limit && line[k] != ' ' && line[k] != '\t') ++k;
    emit(line.substr(j, k - j));
    j = k;
  }
}

constexpr std::size_t kAllFields = static_cast<std::size_t>(-1);

}  // namespace

void CommaTextSplit(std::string_view line, std::vector<std::string_view>& fields, std::string& scratch) {
  fields.clear();
  WalkCommaText(line, scratch, kAllFields, [&](std::string_view f) { fields.push_back(f); });
}

void BlankSplit(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  WalkBlanks(line, kAllFields, [&](std::string_view f) { fields.push_back(f); });
}

namespace {

// Splits and converts through the field walkers; any line, any locale.
std::size_t SplitDataLineSlowly(std::string_view line, std::size_t maxFields, std::vector<DataField>& fields,
                                std::string& scratch) {
  std::size_t count = 0;
  const auto emit = [&](std::string_view text) {
    if (count == fields.size()) fields.emplace_back();
    DataField& f = fields[count++];
    f.text = text;
    f.number = TryStrToFloatU(text, f.value);
  };
  if (DecimalSeparator() == ',') {
    WalkBlanks(line, maxFields, emit);
  } else {
    WalkCommaText(line, scratch, maxFields, emit);
  }
  return count;
}

}  // namespace

std::size_t SplitDataLine(std::string_view line, std::size_t maxFields, std::vector<DataField>& fields,
                          std::string& scratch) {
  if (DecimalSeparator() == ',') return SplitDataLineSlowly(line, maxFields, fields, scratch);
  // Comma-text splitting of unquoted fields, written out for speed: a field
  // that starts like a number is handed to std::from_chars at once, and when
  // the number ends where the field ends, that is the field and its value.
  while (!line.empty() && IsBlankOrControl(line.back())) line.remove_suffix(1);
  const char* p = line.data();
  const char* const end = p + line.size();
  std::size_t count = 0;
  while (p < end && IsBlankOrControl(*p)) ++p;
  while (p < end && count < maxFields) {
    // Quoted fields are rare in data files; they take the general route.
    if (*p == '"') return SplitDataLineSlowly(line, maxFields, fields, scratch);
    if (count == fields.size()) fields.emplace_back();
    DataField& f = fields[count++];
    const char* const begin = p;
    bool converted = false;
    const char* lead = (*p == '-' && end - p > 1) ? p + 1 : p;
    if (IsDigit(*lead) || *lead == '.') {
      const auto r = std::from_chars(p, end, f.value);
      if (r.ec == std::errc() && (r.ptr == end || IsBlankOrControl(*r.ptr) || *r.ptr == ',')) {
        p = r.ptr;
        converted = true;
      }
    }
    if (converted) {
      f.text = std::string_view(begin, static_cast<std::size_t>(p - begin));
      f.number = true;
    } else {
      p = UnquotedFieldEnd(p, end);
      f.text = std::string_view(begin, static_cast<std::size_t>(p - begin));
      f.number = TryStrToFloatU(f.text, f.value);
    }
    while (p < end && IsBlankOrControl(*p)) ++p;
    if (p < end && *p == ',') {
      if (p + 1 == end && count < maxFields) {
        if (count == fields.size()) fields.emplace_back();
        fields[count++] = DataField{};
      }
      ++p;
      while (p < end && IsBlankOrControl(*p)) ++p;
    }
  }
  return count;
}

std::vector<std::string> CommaTextSplit(std::string_view line) {
  std::vector<std::string_view> views;
  std::string scratch;
  CommaTextSplit(line, views, scratch);
  return {views.begin(), views.end()};
}

std::vector<std::string> BlankSplit(std::string_view line) {
  std::vector<std::string_view> views;
  BlankSplit(line, views);
  return {views.begin(), views.end()};
}

std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // no overlong forms
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + n > bytes.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t j = 0; j < bytes.size();) {
    const std::size_t n = Utf8SequenceLength(bytes, j);
    if (n == 0) return false;
    j += n;
  }
  return true;
}

std::string DecodeFileText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  // Well-formed sequences stay; every other byte is a Latin-1 character.
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::size_t i = 0; i < bytes.size();) {
    if (const std::size_t n = Utf8SequenceLength(bytes, i); n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      const auto b = static_cast<unsigned char>(bytes[i++]);
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}
