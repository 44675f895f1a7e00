/*
 * Holds the program's numbered user messages and fills them either from the built-in English texts
 * or from section "Main" of a language file. SetBuiltInTexts always runs first, so each entry the
 * file lacks keeps its English text. Entries 53..56 stay empty unless the file supplies them, and
 * 58..60 stay empty in every case. ReadLanguageText turns "<br>" into CR LF for messages, and
 * FillPlaceHolders later puts values into %1..%9 of a text such as FileChanged.
 */
#include "model/MessageTable.h"

#include <filesystem>
#include <system_error>

#include "model/IniFile.h"

namespace {

const char* const kSection = "Main";

// Entries 1..52; entry 57 follows separately.
const char* const kBuiltIn[53] = {
    "",
    "Welcome to Quillplot! Please have a look at the sample figures (Spline.qpf etc.).",
    "The file already exists. Overwrite it?",
    "Changes you make to the figures cannot be saved in \"Slide-Show Mode\".",
    "Do you want to delete the graph package file (*.fgb) that has just been extracted?",
    "        Size of this display = ",
    "Would you like to save the properties of the current figure?",
    "Do you want to remove the current figure(s) from the screen?",
    "You are moving on to \"multiple editing mode\", where all changes are saved automatically and existing "
    "settings files (*.qpf) are overwritten. Are you sure?",
    "There are too many data points to interpolate with the spline method (fewer than 100 in this program).",
    "The pasted data series is saved as a text file. Please name the file.",
    "There is no text on the clipboard.",
    "Please make a file to hold the slide-show program.",
    "Changes you make to the figures cannot be saved in \"Slide-Show Mode\".",
    "Please select the data series you want to fit.",
    "Please enter the print magnification you want.",
    "You cannot use \"Default\" as a file name.",
    "Would you like to save the properties of the modified figure :?",
    "Please save the current figure.",
    "Sorry, the number of arrows must be less than 21.",
    "Would you like to copy the current graph to the clipboard?\r\n"
    "(If you want to create an image file, click \"No\".)",
    "Please select the data series you want to integrate.",
    "Please select the folder into which the file(s) are extracted.",
    "To include the changes made since the last save in the back-up file, you have to save the figure property "
    "file. Do you want to save it now?",
    "The file name is not the same as the original. Please try again.",
    "Output as an EPS file",
    "Output as a PNG file",
    "Output as an Enhanced Metafile",
    "Output as a Bitmap File",
    "Spline",
    "Error Bar",
    "Painted Curves",
    "Log Scale",
    "Extremely large or small values",
    "Data Labels",
    "Regression line",
    "ContourMap",
    "Legend",
    "Date",
    "Fitting",
    " does not exist in ",
    ". Please find the file and double-click it.",
    "Magnification of Display",
    "Magnification of Print",
    "You deleted data point(s) in ",
    ". Do you want to save the changed data series?",
    " has been created in",
    ".",
    "Please select \"print to PDF\" in the following dialog box.",
    "Then, please select the PDF file.",
    "Because the data series has the same x-value more than once (",
    "), \r\nthe spline curve cannot be computed. Please remove the repeated data and try again.",
    "Please enter the display magnification you want. ",
};

const char* const kBuiltIn57 = "Please select the data series whose y-value you want to know.";

const char* const kBuiltInFileChanged =
    "The file \"%1\" was changed by another program since it was opened or last saved. Overwrite it?";

// Entries the language file may replace; 58..60 are never filled.
constexpr int kLastLanguageEntry = 57;

// True when the four characters at k are "<br>" in any letter case; the bound check comes first,
// so a "<b" at the end of the text is never read past its size.
bool IsBrAt(const std::string& s, std::size_t k) {
  if (k + 4 > s.size() || s[k] != '<' || s[k + 3] != '>') return false;
  char b = s[k + 1], r = s[k + 2];
  return (b == 'b' || b == 'B') && (r == 'r' || r == 'R');
}

// Entries 0, 53..56 and 58..60 have no built-in text and are left empty by the clear.
void SetBuiltInTexts(std::array<std::string, 61>& msg) {
  for (auto& m : msg) m.clear();
  for (int k = 1; k <= 52; ++k) msg[k] = kBuiltIn[k];
  msg[57] = kBuiltIn57;
}

}  // namespace

// Scans left to right and skips the four matched characters, so "a<BR>b<br>" becomes "a\r\nb\r\n",
// while a "<br" without its ">" is copied as it is.
std::string ReplaceBr(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size();) {
    if (IsBrAt(text, k)) {
      out += "\r\n";
      k += 4;
    } else {
      out += text[k++];
    }
  }
  return out;
}

MessageTable::MessageTable() : FileChanged(kBuiltInFileChanged) { SetBuiltInTexts(Msg); }

void MessageTable::SetLanguage(const std::string& lngPath) {
  std::error_code ec;
  IniFile lng;
  // An unreadable file counts as no file: the built-in texts stay.
  if (!lngPath.empty() && std::filesystem::is_regular_file(lngPath, ec) && lng.Load(lngPath)) {
    SetLanguage(lng);
    return;
  }
  // Without a usable file every field returns to the built-in state, so a later call with an empty
  // path undoes an earlier language.
  SetBuiltInTexts(Msg);
  // 0 marks the built-in texts; a loaded file without a LANG key gives 1 instead.
  LANG = 0;
  FontNameM.clear();
  FontNameG.clear();
  FileChanged = kBuiltInFileChanged;
}

// Starts from the built-in texts so that an object which held another language keeps none of it.
void MessageTable::SetLanguage(const IniFile& lng) {
  SetBuiltInTexts(Msg);
  LANG = lng.ReadInteger(kSection, "LANG", 1);
  for (int k = 1; k <= kLastLanguageEntry; ++k) {
    // A message missing from the file keeps its built-in text: an empty
    // message box would tell the user nothing.
    Msg[k] = ReadLanguageText(lng, kSection, "Msg" + std::to_string(k), Msg[k], true);
  }
  // The font names are copied from entries 53 and 54 after the loop, so they are empty unless the
  // file holds Msg53 and Msg54.
  FontNameM = Msg[53];
  FontNameG = Msg[54];
  FileChanged = ReadLanguageText(lng, kSection, "MsgFileChanged", kBuiltInFileChanged, true);
}

// Msg has 61 places, so k = 1..60 is served, while 0, negatives and 61 upward get the one static
// empty string, whose reference stays valid.
const std::string& MessageTable::operator[](int k) const {
  static const std::string empty;
  if (k < 1 || k >= static_cast<int>(Msg.size())) return empty;
  return Msg[static_cast<std::size_t>(k)];
}

std::string ReadLanguageText(const IniFile& lng, const std::string& section, const std::string& key,
                             const std::string& def, bool isMessage) {
  // A missing key returns def untouched, without ReplaceBr; a present key's value passes through
  // ReplaceBr only for messages.
  if (!lng.HasKey(section, key)) return def;
  std::string value = lng.ReadString(section, key, def);
  return isMessage ? ReplaceBr(value) : value;
}

std::string FillPlaceHolders(const std::string& text, std::initializer_list<std::string> values) {
  // Replaces %1, %2, ... in one pass, so a value that itself holds "%2" is
  // left as it is.
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    // Only one digit is read: with values {"a","b"}, "%2 of %1" gives "b of a", "%10" gives "a0",
    // and "%3" or "%0" is copied unchanged.
    if (c == '%' && k + 1 < text.size() && text[k + 1] >= '1' && text[k + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[k + 1] - '1');
      if (n < values.size()) {
        out += *(values.begin() + n);
        ++k;
        continue;
      }
    }
    out += c;
  }
  return out;
}
