/*
 * Answers the model's questions from queued replies instead of dialogs, and logs each question as
 * a kind, a text and a caption. Ask reads the answer queue, and both file dialogs share one file
 * queue. Inputs and picks each have their own queue. Every queue has a cursor that only moves
 * forward, and once a queue is used up a fixed fallback answers. Only "ask" and "tell" records can
 * be echoed to standard error.
 */
#include "model/UserQuestions.h"

#include <cstdio>

namespace {
// Gives the suffix of an ask record's caption, so a test can see which buttons were offered; a
// value outside the enum gives an empty name.
const char* ButtonsText(Buttons b) {
  switch (b) {
    case Buttons::OK: return "OK";
    case Buttons::OKCancel: return "OKCancel";
    case Buttons::YesNo: return "YesNo";
    case Buttons::YesNoCancel: return "YesNoCancel";
    case Buttons::OKHelp: return "OKHelp";
    case Buttons::OKCancelHelp: return "OKCancelHelp";
    case Buttons::YesNoHelp: return "YesNoHelp";
    case Buttons::YesNoCancelHelp: return "YesNoCancelHelp";
    case Buttons::YesNoDefaultNo: return "YesNoDefaultNo";
  }
  return "";
}

// Message texts may span lines; a headless log keeps one line per question.
std::string OneLine(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c == '\r') continue;
    // A "\r\n" line end becomes a single space, so "a\r\nb" prints as "a b".
    s += (c == '\n') ? ' ' : c;
  }
  return s;
}
}  // namespace

// Yes/No/Cancel boxes and every other box not listed fall to Cancel, as a closed box does.
Answer ScriptedQuestions::DefaultFor(Buttons b) const {
  switch (b) {
    case Buttons::OK:
    case Buttons::OKHelp: return Answer::OK;
    case Buttons::YesNo:
    case Buttons::YesNoHelp:
    case Buttons::YesNoDefaultNo: return Answer::No;
    default: return Answer::Cancel;
  }
}

void ScriptedQuestions::Note(const std::string& kind, const std::string& text, const std::string& caption) {
  // Every kind is logged whether or not it is echoed, so Count sees all of them.
  log_.push_back({kind, text, caption});
  // Only what a window would show as a message is echoed: the dialogs that
  // follow a message have nothing to add to it.
  if (echo_ && (kind == "ask" || kind == "tell")) std::fprintf(stderr, "quillplot: %s\n", OneLine(text).c_str());
}

int ScriptedQuestions::Count(const std::string& kind) const {
  int n = 0;
  // Compares whole kind strings, so an unknown kind counts 0.
  for (const auto& r : log_) n += (r.kind == kind);
  return n;
}

Answer ScriptedQuestions::Ask(const std::string& text, const std::string& caption, Buttons buttons, MessageKind,
                              int) {
  // A queued answer is returned as it stands, without checking it against the buttons offered.
  Note("ask", text, caption + " [" + ButtonsText(buttons) + "]");
  if (nextAnswer_ < answers_.size()) return answers_[nextAnswer_++];
  return DefaultFor(buttons);
}

void ScriptedQuestions::Tell(const std::string& text, const std::string& caption, MessageKind) {
  Note("tell", text, caption);
}

std::optional<std::string> ScriptedQuestions::ChooseOpenFile(const FileDialogRequest& request) {
  Note("open", request.title, request.folder);
  // Open and save dialogs read the same queue, so files must be queued in the order the dialogs
  // come; a queued nullopt acts as a cancel and still uses up its place.
  if (nextFile_ < files_.size()) return files_[nextFile_++];
  return std::nullopt;
}

std::optional<std::string> ScriptedQuestions::ChooseSaveFile(const FileDialogRequest& request) {
  // A save dialog with no title logs the proposed file name instead; the folder goes into the
  // caption.
  Note("save", request.title.empty() ? request.fileName : request.title, request.folder);
  if (nextFile_ < files_.size()) return files_[nextFile_++];
  return std::nullopt;
}

std::optional<std::string> ScriptedQuestions::ReceiveString(const std::string& caption, const std::string& prompt,
                                                            const std::string&, const std::string& defaultText,
                                                            int) {
  Note("input", prompt, caption);
  if (nextInput_ < inputs_.size()) return inputs_[nextInput_++];
  // Unlike the dialogs, a used-up input queue accepts the default text instead of returning
  // nothing.
  return defaultText;
}

std::optional<int> ScriptedQuestions::PickRow(const std::string& prompt, const std::vector<std::string>&) {
  Note("pick", prompt, "");
  // The returned row is not checked against the size of rows.
  if (nextPick_ < picks_.size()) return picks_[nextPick_++];
  return std::nullopt;
}

void ScriptedQuestions::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  // Logged directly rather than through Note, so it is never echoed.
  log_.push_back({"clipboard", text, ""});
}
