// The formula compiler: the text is rewritten step by step (names become
// marker codes, numbers and variables two-digit slot numbers), then the
// innermost bracket group is reduced operator by operator, each reduction
// appending one operation to the list.
#include "maths/MathsParser.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "maths/FormulaText.h"
#include "model/IniFile.h"
#include "model/MessageTable.h"

namespace {

constexpr int kFirstConstantSlot = 10;
constexpr int kLastSlot = 99;  // slot numbers are written with two digits

// Replaced in this order, so that "arcsin" wins over "sin" and "erfc" over "erf".
struct FunctionName {
  const char* name;
  const char* code;
  OperationCode operation;
};
constexpr FunctionName kFunctions[] = {
    {"log10", "@@@", OperationCode::Log10},   {"sqrt", "@@#", OperationCode::Sqrt},
    {"ln", "@@$", OperationCode::Ln},         {"exp", "@#@", OperationCode::Exp},
    {"arcsin", "@##", OperationCode::ArcSin}, {"arccos", "@#$", OperationCode::ArcCos},
    {"arctan", "@$@", OperationCode::ArcTan}, {"sin", "@$#", OperationCode::Sin},
    {"cos", "@$$", OperationCode::Cos},       {"tan", "#@@", OperationCode::Tan},
    {"abs", "#@#", OperationCode::Abs},       {"erfc", "#@$", OperationCode::Erfc},
    {"erf", "##@", OperationCode::Erf},
};
constexpr const char* kVariableCodes[9] = {"", "!!", "!&", "!%", "&!", "&&", "&%", "%!", "%&"};
constexpr std::string_view kPiText = "3.14159265358979";
constexpr std::string_view kMarkerChars = "@#$!&%";

const char* const kHelpLines[] = {
    "Three types of brackets, ( ), [ ] and { }, can be used.",
    "They can be used in any order and any number. ",
    "You can use blanks.",
    "Accepted operators are + , - , * , /  and ^.",
    "It does not matter whether you type variables and functions in lower or upper case.",
    "",
    "==== Operator Precedence ====",
    "If you combine several operators in an expression, the operations are performed in the order: ",
    "Operator  Description",
    "    -\t    Negation (as in -1)",
    "    ^         Exponentiation",
    "* and /     Multiplication and division",
    "+ and -     Addition and subtraction",
    "To change the order of evaluation, enclose the part of the formula to be calculated first in parentheses.",
    "",
    "==== Supported Functions =====",
    "abs( )      the absolute value of a number",
    "arccos( )  the arccosine of a number",
    "arcsin( )   the arcsine of a number",
    "arctan( )   the arctangent of a number",
    "cos( )      the cosine of a number",
    "erf( )       error function",
    "erfc( )     complementary error function",
    "exp( )      the exponential of a number",
    "ln( )        the natural logarithm of a number",
    "log10( )    the base-10 logarithm of a number",
    "sqrt( )      the positive square root of a number",
    "sin( )       the sine of a number",
    "tan( )       the tangent of a number",
    "> The angle in trigonometric functions must be given in radians.",
    "",
    "==== Predefined Constant ====",
    "pi            3.14159265..",
};

const char* const kTooComplex = "The expression is too long: at most 90 numbers and operations can be used.";
const char* const kEmptyExpression = "The expression is empty.";
const char* const kEmptyBracket = "A bracket holds nothing: please write a value or a formula inside it.";
const char* const kMissingOperand = "An operator lacks its operand: please complete the expression.";
const char* const kFunctionWithoutBracket =
    "A function must be followed by its argument in brackets, as in sin(x).";
const char* const kNumberTooLarge = "A number in the expression is too large.";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Letters, digits, the underscore and the bytes of characters beyond ASCII
// (a UTF-8 letter after the first one) make up a variable name.
bool IsNameCharacter(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
std::string WithoutBlanks(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (!IsBlank(c)) out += c;
  return out;
}

std::size_t CountString(char c, const std::string& s) { return std::size_t(std::count(s.begin(), s.end(), c)); }

std::string TwoDigits(int slot) { return {char('0' + slot / 10), char('0' + slot % 10)}; }

bool IsSlotAt(const std::string& s, std::size_t i) { return i + 1 < s.size() && IsDigit(s[i]) && IsDigit(s[i + 1]); }

int SlotAt(const std::string& s, std::size_t i) { return (s[i] - '0') * 10 + (s[i + 1] - '0'); }

// The function whose code stands at `i`, as its operation; none if no code
// stands there.
std::optional<OperationCode> FunctionAt(const std::string& s, std::size_t i) {
  for (const FunctionName& f : kFunctions)
    if (s.compare(i, 3, f.code) == 0) return f.operation;
  return std::nullopt;
}

// A group that is neither a slot nor reducible: tell the user what is missing.
[[noreturn]] void ThrowIncomplete(const std::string& group) {
  if (group.empty()) throw EConvertError(kEmptyBracket);
  if (group.find_first_of("@#$") != std::string::npos) throw EConvertError(kFunctionWithoutBracket);
  throw EConvertError(kMissingOperand);
}

// Digits with at most one point, read with "." whatever the locale says.
double ConvertNumber(const std::string& text) {
  std::size_t points = CountString('.', text);
  if (points > 1 || points == text.size()) throw EConvertError("'" + text + "' is not a valid number.");
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large is an error.
    bool large = text.find_first_of("123456789") < text.find('.');
    if (large) throw EConvertError(kNumberTooLarge);
    return 0.0;
  }
  if (ec != std::errc() || end != text.data() + text.size())
    throw EConvertError("'" + text + "' is not a valid number.");
  return value;
}

// The English texts of Msg[1..4]; entry 3 has none.
std::string BuiltInMessage(int entry) {
  switch (entry) {
    case 1:
      return "Mismatched brackets. Please review your expression.";
    case 2:
      return "The expression is improper. Please check it.";
    case 4: {
      std::string help;
      for (const char* line : kHelpLines) help += (help.empty() ? "" : "\r\n") + std::string(line);
      return help;
    }
    default:
      return {};
  }
}

using ParserMessages = std::array<std::string, 11>;

ParserMessages BuiltInMessages() {
  ParserMessages msg;
  for (int i = 1; i <= 4; ++i) msg[i] = BuiltInMessage(i);
  return msg;
}

// The texts a new parser starts with: the built-in ones until the program
// loads its language file.
ParserMessages& DefaultMessages() {
  static ParserMessages messages = BuiltInMessages();
  return messages;
}

// Entries 1..4 from section "MathsParser". A key that is missing or empty
// keeps the built-in text: an error is never shown blank.
void ReadMessages(const IniFile& ini, ParserMessages& msg) {
  for (int i = 1; i <= 4; ++i) {
    const std::string text = ReplaceBr(ini.ReadString("MathsParser", "Msg" + std::to_string(i), ""));
    msg[i] = text.empty() ? BuiltInMessage(i) : text;
  }
}

}  // namespace

TMathsParser::TMathsParser() : Msg(DefaultMessages()) {}

void TMathsParser::SetDefaultMessages(const IniFile* lng) {
  ParserMessages msg = BuiltInMessages();
  if (lng) ReadMessages(*lng, msg);
  DefaultMessages() = std::move(msg);
}

template <class E>
void TMathsParser::Fail(const std::string& message) {
  ErrMsg = message;
  throw E(message);
}

void TMathsParser::ReloadMessages() {
  std::error_code ec;
  if (languageFile_.empty() || !std::filesystem::is_regular_file(languageFile_, ec)) return;
  IniFile ini;
  if (!ini.Load(languageFile_)) return;
  ReadMessages(ini, Msg);
}

void TMathsParser::RemoveDuplicateNames() {
  for (int i = 1; i <= 7; ++i)
    for (int j = i + 1; j <= 8; ++j)
      if (VName[i] == VName[j]) VName[j].clear();
}

void TMathsParser::SortLengthOfVariable() {
  std::array<std::int32_t, 8> order{1, 2, 3, 4, 5, 6, 7, 8};
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    if (VName[a].size() != VName[b].size()) return VName[a].size() > VName[b].size();
    return a > b;
  });
  for (int r = 1; r <= 8; ++r) RankingOfLength[r] = order[r - 1];
}

std::string TMathsParser::ReplaceNames(std::string text) const {
  for (int r = 1; r <= 8; ++r) {
    const std::string& name = VName[RankingOfLength[r]];
    // A name holding a marker character could never match the text and
    // would break the codes already in it.
    if (name.empty() || name.find_first_of(kMarkerChars) != std::string::npos) continue;
    ReplaceAll(text, LowerCase(name), kVariableCodes[RankingOfLength[r]]);
  }
  return text;
}

// Numbers go to the constant slots 10, 11, ... in the order they stand.
std::string TMathsParser::StoreConstants(const std::string& text) {
  std::string out = "(";
  std::string number;
  int slot = kFirstConstantSlot;
  for (std::size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (IsDigit(c) || c == '.') {
      number += c;
      continue;
    }
    if (!number.empty()) {
      if (slot > kLastSlot) Fail<ETooComplex>(kTooComplex);
      P[slot] = ConvertNumber(number);
      out += TwoDigits(slot++);
      number.clear();
    }
    out += c;
  }
  NumParam = slot;
  return out;
}

std::string TMathsParser::ReplaceVariableCodes(const std::string& text) const {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    int found = 0;
    for (int v = 1; v <= 8 && i + 1 < text.size(); ++v)
      if (!VName[v].empty() && text.compare(i, 2, kVariableCodes[v]) == 0) found = v;
    if (found) {
      out += TwoDigits(found);
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

void TMathsParser::CheckLeftOver(const std::string& text) {
  for (char c : text)
    if (!IsDigit(c) && std::string_view("()^*/+-@#$").find(c) == std::string_view::npos)
      Fail<ESyntaxError>(Msg[2]);
}

int TMathsParser::AddOperation(OperationCode code, int former, int latter, int sign) {
  int slot = NumParam + k_ + 1;
  if (slot > kLastSlot) Fail<ETooComplex>(kTooComplex);
  ++k_;
  Operation[k_] = static_cast<std::int32_t>(code);
  Former[k_] = former;
  Latter[k_] = latter;
  Sign[k_] = sign;
  return slot;
}

// Reduces the operator at `i` of `x` with its two operands (and the sign of
// the right one) to the slot of one new operation.
void TMathsParser::GetReducedExpression(std::size_t i, std::string& x) {
  OperationCode code;
  switch (x[i]) {
    case '^': code = OperationCode::Power; break;
    case '*': code = OperationCode::Multiply; break;
    case '/': code = OperationCode::Divide; break;
    case '+': code = OperationCode::Add; break;
    default: code = OperationCode::Subtract; break;
  }
  std::size_t from;
  int former;
  if (i >= 2 && IsSlotAt(x, i - 2)) {
    from = i - 2;
    former = SlotAt(x, from);
  } else if (i == 0 && x[i] == '+') {
    from = 0;  // a plus at the start of a group adds to slot 0
    former = 0;
  } else {
    ThrowIncomplete(x);
  }
  std::size_t j = i + 1;
  int sign = 1;
  if (j < x.size() && x[j] == '+') Fail<ESyntaxError>(Msg[2]);  // '2*+3' is no unary plus
  if (j < x.size() && x[j] == '-') {
    sign = -1;
    ++j;
  }
  if (!IsSlotAt(x, j)) ThrowIncomplete(x);
  int slot = AddOperation(code, former, SlotAt(x, j), sign);
  x.replace(from, j + 2 - from, TwoDigits(slot));
}

// Powers, then divisions, multiplications, subtractions and additions, each
// leftmost first; returns the one slot the group reduces to.
int TMathsParser::ReduceGroup(std::string group) {
  for (char op : {'^', '/', '*', '-', '+'}) {
    std::size_t i;
    while ((i = group.find(op)) != std::string::npos) GetReducedExpression(i, group);
  }
  if (group.size() == 2 && IsSlotAt(group, 0)) return SlotAt(group, 0);
  // Digits only but more than one slot: operands side by side ('2x').
  if (!group.empty() && std::all_of(group.begin(), group.end(), IsDigit)) Fail<ESyntaxError>(Msg[2]);
  ThrowIncomplete(group);
}

int TMathsParser::ReduceGroups(std::string text) {
  std::size_t open;
  while ((open = text.rfind('(')) != std::string::npos) {
    std::size_t close = text.find(')', open);
    if (close == std::string::npos) Fail<EMissMatchingBracket>(Msg[1]);
    int slot = ReduceGroup(text.substr(open + 1, close - open - 1));
    const std::optional<OperationCode> function =
        open >= 3 ? FunctionAt(text, open - 3) : std::nullopt;
    if (function) {
      slot = AddOperation(*function, slot, 0, 1);
      open -= 3;
    }
    text.replace(open, close - open + 1, TwoDigits(slot));
  }
  if (text.find(')') != std::string::npos) Fail<EMissMatchingBracket>(Msg[1]);
  // Brackets that match only by count ('x)+(a') leave operators outside any
  // group: they are reduced as one more group.
  return ReduceGroup(text);
}

void TMathsParser::SetExpression(const std::string& text) {
  ReloadMessages();
  RemoveDuplicateNames();
  Ready = false;
  NumOperation = 0;
  numSlopes_ = 0;  // the slots may hold other things now
  fast_[0] = {};  // step by step until compiled
  k_ = 0;
  try {
    std::string x = LowerCase(WithoutBlanks(text));
    if (x.empty()) throw EConvertError(kEmptyExpression);
    // Marker characters typed by the user would be read as names or functions.
    if (x.find_first_of(kMarkerChars) != std::string::npos) Fail<ESyntaxError>(Msg[2]);
    x = "(" + x + ")";
    for (char& c : x) {
      if (c == '[' || c == '{') c = '(';
      if (c == ']' || c == '}') c = ')';
    }
    ReplaceAll(x, ")(", ")*(");
    if (CountString('(', x) != CountString(')', x)) Fail<EMissMatchingBracket>(Msg[1]);
    ReplaceAll(x, "+-", "-");
    ReplaceAll(x, "(-", "(0-");
    for (const FunctionName& f : kFunctions) ReplaceAll(x, f.name, f.code);
    // pi next to a number ('2pi') would merge with it into another number.
    for (std::size_t i = 0; (i = x.find("pi", i)) != std::string::npos; i += kPiText.size()) {
      if ((i > 0 && (IsDigit(x[i - 1]) || x[i - 1] == '.')) ||
          (i + 2 < x.size() && (IsDigit(x[i + 2]) || x[i + 2] == '.')))
        Fail<ESyntaxError>(Msg[2]);
      x.replace(i, 2, kPiText);
    }
    SortLengthOfVariable();
    x = ReplaceVariableCodes(StoreConstants(ReplaceNames(x)));
    CheckLeftOver(x);
    ResultSlot = ReduceGroups(x);
  } catch (const EConvertError& e) {
    ErrMsg = e.what();
    throw;
  }
  NumOperation = k_;
  for (int k = 1; k <= NumOperation; ++k)
    steps_[k] = {OperationCode(Operation[k]), Former[k], Latter[k], NumParam + k, double(Sign[k])};
  numUsedVariables_ = 0;
  for (int v = 1; v <= 8; ++v)
    if (!VName[v].empty()) usedVariables_[numUsedVariables_++] = v;
  PrepareFastEvaluation();
  Ready = true;
}

void TMathsParser::DetectVariables(const std::string& expression, const std::string& exception) {
  std::string text = WithoutBlanks(expression);
  for (const FunctionName& f : kFunctions) ReplaceAll(text, f.name, "", true);
  ReplaceAll(text, "pi", "", true);

  std::vector<std::string> excluded;
  std::string item;
  for (char c : exception + ",") {
    if (c != ',') {
      item += c;
      continue;
    }
    excluded.push_back(WithoutBlanks(item));
    item.clear();
  }

  std::vector<std::string> names;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsLetter(text[i])) {
      ++i;
      continue;
    }
    // GetValueName: the name runs over letters, digits and underscores. Any
    // other character ends it, so that a stray "=", "<", "?" or "," is left
    // in the formula, where the compilation refuses it as improper, instead
    // of becoming part of a parameter named "y=a".
    std::size_t end = i;
    while (end < text.size() && IsNameCharacter(text[end])) ++end;
    std::string name = text.substr(i, end - i);
    i = end;
    bool isExcluded = std::any_of(excluded.begin(), excluded.end(),
                                  [&](const std::string& e) { return EqualNoCase(e, name); });
    if (!isExcluded && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  for (int v = 1; v <= 8; ++v) VName[v] = v <= int(names.size()) ? names[v - 1] : std::string();
}
