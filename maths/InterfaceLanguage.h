#pragma once
// The interface language: every message table of the program loaded at once
// from the language file, so that no message is left in English because its
// table was never given the file.
#include <string>

class MessageTable;

// Loads every message table below the windows from the language file at
// `lngPath` (LanguageFilePath of the program folder): `main` from section
// "Main", the expression parser's texts from "MathsParser" and the curve
// dialog's from "CurveDialog". Without such a file every table holds its
// built-in English texts. Every parser, curve generator and curve dialog
// table made afterwards starts with the loaded texts, so a bad converter, a
// bad curve formula or a fit that cannot run speaks the user's language
// wherever it is found. Call it once at start-up, where the main table is
// loaded, before other threads run.
void LoadInterfaceLanguage(const std::string& lngPath, MessageTable& main);
