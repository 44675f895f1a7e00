#pragma once
// What the model and the numerical tools must ask of the user.
//
// The windows answer with dialogs; tests and headless runs answer with a
// script (ScriptedQuestions), so no code below the windows waits on a person.
#include <optional>
#include <string>
#include <vector>

enum class Answer { OK, Cancel, Yes, No };

enum class MessageKind { Plain, Information, Warning, Error, Confirmation };

// The buttons of a question, as the message box names them. YesNoDefaultNo:
// Yes and No with No the default button, for a question whose Yes gives up
// something of the user's (a file replaced, a private file sent on), so
// that Enter or a closed box never says Yes.
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, OKHelp, OKCancelHelp, YesNoHelp, YesNoCancelHelp, YesNoDefaultNo };

struct FileDialogRequest {
  std::string title;
  std::string folder;
  std::string filter;       // "Text File | *.txt"
  std::string fileName;     // proposed name
  std::string defaultExt;   // ".txt"
  int filterIndex = 1;      // 1-based: the filter shown first
};

class UserQuestions {
 public:
  virtual ~UserQuestions() = default;
  // A message with buttons; returns the button pressed (Cancel when closed).
  virtual Answer Ask(const std::string& text, const std::string& caption, Buttons buttons,
                     MessageKind kind = MessageKind::Plain, int helpContext = 0) = 0;
  // A one-button message.
  virtual void Tell(const std::string& text, const std::string& caption = "Quillplot",
                    MessageKind kind = MessageKind::Plain) = 0;
  // File dialogs: the chosen path, or nothing when cancelled.
  virtual std::optional<std::string> ChooseOpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) = 0;
  // One value typed by the user; nothing when the text is not accepted.
  // `helpContext`: the page F1 opens in the box (0: the box's own).
  virtual std::optional<std::string> ReceiveString(const std::string& caption, const std::string& prompt,
                                                   const std::string& unit, const std::string& defaultText,
                                                   int helpContext = 0) = 0;
  // Picks one of `rows` (series list in picking mode); nothing when none is selected.
  virtual std::optional<int> PickRow(const std::string& prompt, const std::vector<std::string>& rows) = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
};

// Answers from a script: each question takes the next scripted answer, or the
// default answer once the script is used up. Every question is logged, and
// optionally echoed as one line on standard error.
class ScriptedQuestions : public UserQuestions {
 public:
  struct Record {
    std::string kind;     // "ask", "tell", "open", "save", "input", "pick", "clipboard"
    std::string text;     // the message or the title
    std::string caption;
  };

  explicit ScriptedQuestions(bool echoToStderr = false) : echo_(echoToStderr) {}

  // Queues answers consumed in order by Ask.
  void QueueAnswer(Answer a) { answers_.push_back(a); }
  // Queues file names consumed in order by the file dialogs (nullopt = cancel).
  void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
  void QueueInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }
  void QueuePick(std::optional<int> row) { picks_.push_back(row); }
  // Ask's answer when no answer is queued: Cancel for OK/Cancel boxes, No for
  // Yes/No boxes, OK for OK-only boxes.
  Answer DefaultFor(Buttons b) const;

  Answer Ask(const std::string& text, const std::string& caption, Buttons buttons, MessageKind kind,
             int helpContext) override;
  void Tell(const std::string& text, const std::string& caption, MessageKind kind) override;
  std::optional<std::string> ChooseOpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> ReceiveString(const std::string& caption, const std::string& prompt,
                                           const std::string& unit, const std::string& defaultText,
                                           int helpContext = 0) override;
  std::optional<int> PickRow(const std::string& prompt, const std::vector<std::string>& rows) override;
  void SetClipboardText(const std::string& text) override;

  const std::vector<Record>& Log() const { return log_; }
  const std::string& Clipboard() const { return clipboard_; }
  // Number of logged records of one kind.
  int Count(const std::string& kind) const;

 private:
  void Note(const std::string& kind, const std::string& text, const std::string& caption);
  bool echo_;
  std::vector<Answer> answers_;
  std::vector<std::optional<std::string>> files_, inputs_;
  std::vector<std::optional<int>> picks_;
  std::size_t nextAnswer_ = 0, nextFile_ = 0, nextInput_ = 0, nextPick_ = 0;
  std::vector<Record> log_;
  std::string clipboard_;
};
