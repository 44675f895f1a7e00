#pragma once
// The main window's message table and the interface language file.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

class IniFile;

// Replaces every "<br>" (any letter case) by a line break.
std::string ReplaceBr(const std::string& text);

// The text with %1, %2, ... replaced by the values given, in order; a
// message keeps its place-holders where a translation may move them.
std::string FillPlaceHolders(const std::string& text, std::initializer_list<std::string> values);

class MessageTable {
 public:
  MessageTable();  // the built-in English texts
  // Entries 1..60 (58..60 are never filled).
  std::array<std::string, 61> Msg;
  std::int32_t LANG = 0;
  // Font names for the [m] and [g] tags of the mark-up (entries 53, 54).
  std::string FontNameM, FontNameG;
  // Save's question when the figure file was changed on disk by someone else
  // since it was read or saved; %1 is the file's path (key "MsgFileChanged").
  std::string FileChanged;

  // Sets the built-in texts, then reads section "Main" of the language file at
  // `lngPath` when it exists. A key missing from the file keeps its built-in
  // text, so no message is ever shown empty.
  void SetLanguage(const std::string& lngPath);
  // The same from an already loaded file.
  void SetLanguage(const IniFile& lng);
  // Text of entry k ("" outside 1..60).
  const std::string& operator[](int k) const;
};

// One text of a dialog's section of the language file: the value with "<br>"
// turned into line breaks when `isMessage`, else `def` when the key is missing.
std::string ReadLanguageText(const IniFile& lng, const std::string& section, const std::string& key,
                             const std::string& def, bool isMessage);
