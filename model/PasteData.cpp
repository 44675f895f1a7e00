/*
 * Turns clipboard text into a comma-separated data file. PasteData checks the text, asks the user,
 * gets a save path, writes PastedFileText's result and records the path in the model.
 */
#include "model/PasteData.h"

#include "model/FigureDocuments.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/MessageTable.h"
#include "model/UserQuestions.h"

std::string PastedFileText(const std::string& clipboardText) {
  std::string out;
  out.reserve(clipboardText.size() + clipboardText.size() / 8);
  // "1\t2\r\n3\t4" becomes "1, 2\n3, 4\n"; a final newline is added when the text lacks one.
  for (std::size_t k = 0; k < clipboardText.size(); ++k) {
    const char c = clipboardText[k];
    if (c == '\t') {
      out += ", ";
    } else if (c == '\r') {
      // "\r\n" and a lone "\r" both end a line.
      out += '\n';
      if (k + 1 < clipboardText.size() && clipboardText[k + 1] == '\n') ++k;
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

bool PasteData(FigureModel& m, const std::optional<std::string>& clipboardText, UserQuestions& ui,
               const MessageTable& msg) {
  if (!clipboardText || clipboardText->empty()) {
    ui.Tell(msg[11], "Quillplot", MessageKind::Warning);
    return false;
  }
  // Only Cancel stops here; any other answer goes on to the save dialog.
  if (ui.Ask(msg[10], "Quillplot", Buttons::OKCancelHelp, MessageKind::Information, 32) == Answer::Cancel) {
    return false;
  }
  FileDialogRequest request;
  request.folder = m.DefDataDir;
  request.defaultExt = ".csv";
  request.filter = kFigureSaveFilter;
  request.filterIndex = 4;  // "Text file"
  request.fileName = "Pasted data.csv";
  const std::optional<std::string> chosen = ui.ChooseSaveFile(request);
  if (!chosen || chosen->empty()) return false;
  // Whatever extension the user typed, the written path is the chosen one through WithoutExtension
  // plus ".csv".
  const std::string path = WithoutExtension(*chosen) + ".csv";
  std::string error;
  if (!WriteFileAtomically(path, PastedFileText(*clipboardText), &error)) {
    ui.Tell("The pasted data could not be saved. " + error, "Quillplot", MessageKind::Error);
    return false;
  }
  // DroppedDataFile is set only after a successful write, so a failed save leaves the model
  // unchanged.
  m.DroppedDataFile = path;
  return true;
}
