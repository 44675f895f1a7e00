#pragma once
// "P&aste Data" (mmPasteDataClick, tbPaste) after the window has read the
// clipboard: the text is saved as a data file the user names, and the file
// is left in DroppedDataFile for the next redraw to add as a data series.
#include <optional>
#include <string>

struct FigureModel;
class UserQuestions;
class MessageTable;

// `clipboardText` is nullopt (or empty) when the clipboard holds no text:
// message 11 as a warning. Otherwise message 10 (OK, Cancel, Help), the save
// dialog ("Pasted data.csv" in DefDataDir, the "Text file" filter), tabs
// written as ", ", the name (with ".csv") put into DroppedDataFile.
// True when the file was written; the caller then requests a redraw.
bool PasteData(FigureModel& m, const std::optional<std::string>& clipboardText, UserQuestions& ui,
               const MessageTable& msg);
// The clipboard text as the file's content: every tab becomes ", ", lines end in "\n".
std::string PastedFileText(const std::string& clipboardText);
