/*
 * Reads the language file once and gives it to the main message table, the expression parser's
 * default texts and the curve dialog's default texts, each of which otherwise keeps its built-in
 * texts.
 */
#include "maths/InterfaceLanguage.h"

#include <filesystem>
#include <system_error>

#include "maths/CurveDialogMessages.h"
#include "maths/MathsParser.h"
#include "model/IniFile.h"
#include "model/MessageTable.h"

void LoadInterfaceLanguage(const std::string& lngPath, MessageTable& main) {
  // With this error code, is_regular_file reports a filesystem error as false instead of throwing.
  std::error_code ec;
  IniFile lng;
  // An unreadable file counts as no file: the built-in texts stay.
  const bool present = !lngPath.empty() && std::filesystem::is_regular_file(lngPath, ec) && lng.Load(lngPath);
  if (present) {
    main.SetLanguage(lng);
  } else {
    main.SetLanguage(std::string());
  }
  TMathsParser::SetDefaultMessages(present ? &lng : nullptr);
  CurveDialogMessages curve = CurveDialogMessages::BuiltIn();
  if (present) curve.SetLanguage(lng);
  CurveDialogMessages::SetDefaults(curve);
}
