#pragma once
// The questions of the model answered by the user through the program's
// message boxes, the toolkit's standard boxes and file dialogs.
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "model/UserQuestions.h"

class QWidget;
class TMyMessageDlg;

class DialogQuestions : public UserQuestions {
 public:
  // `owner` parents the boxes; `box` is the program's message box, kept for the whole run.
  DialogQuestions(QWidget* owner, TMyMessageDlg& box) : owner_(owner), box_(box) {}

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

 private:
  std::optional<std::string> ChooseFile(const FileDialogRequest& request, bool save);
  QWidget* owner_;
  TMyMessageDlg& box_;
};

// The words of the program's message box for a set of buttons with Help
// ("OKHelp", "YesNoCancelHelp"); empty for the sets without Help, which the
// toolkit's standard box shows.
QString MessageBoxOption(Buttons buttons);
// The answer named by the program's message box ("OK", "Cancel", "Yes", "No").
Answer AnswerOf(const QString& result);
