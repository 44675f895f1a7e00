#pragma once
// The program's own message box: a memo over a row of buttons laid out from
// a text option ("YesNoCancelHelp"), answering with the name of the button
// pressed; and a one-value input box built on the same window.
//
// The geometry follows fixed pixel rules (button row centred on a 440-pixel
// window, 85 pixels a button), so every caller sees the same layout.
#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TMyMessageDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TMyMessageDlg(QWidget* parent = nullptr);
  ~TMyMessageDlg() override;

  // Shows `Msg` under `Title` with the buttons named in `Option` (the words
  // "Yes", "No", "OK", "Cancel" and "Help" found in it) and returns "OK",
  // "Cancel", "Yes" or "No"; closing the window by its frame gives "Cancel".
  QString MsgBox(const QString& Msg, const QString& Title, const QString& Option, int HelpContextID);
  // One line of input between a prompt and a units text; returns the text
  // however the box was closed.
  QString ReceiveString(const QString& ACaption, const QString& APrompt, const QString& TheUnit,
                        const QString& Default, int TheWidth, int HelpContextID);
  // ReceiveString with a number: the default written in the locale's form,
  // the answer read back the same way. Text that is no number is reported
  // in a message and gives nothing, which ends the command that asked.
  std::optional<double> ReceiveFloat(const QString& ACaption, const QString& APrompt, const QString& TheUnit,
                                     double Default, int TheWidth, int HelpContextID);

  // The two halves of MsgBox and ReceiveString without the modal loop, so
  // that the layout can be looked at before the box is shown.
  void PrepareMessage(const QString& Msg, const QString& Title, const QString& Option, int HelpContextID);
  void PrepareInput(const QString& ACaption, const QString& APrompt, const QString& TheUnit,
                    const QString& Default, int TheWidth, int HelpContextID);
  // Frees what a message or an input made.
  void ReleaseControls();

  QString Result() const { return result_; }
  int HelpContext() const { return helpContext_; }

  // Controls of the current message or input (null when not made).
  QPlainTextEdit* MsgBrd() const { return MsgBrd_; }
  QWidget* Panel1() const { return Panel1_; }
  QPushButton* btnYes() const { return btnYes_; }
  QPushButton* btnNo() const { return btnNo_; }
  QPushButton* btnCancel() const { return btnCancel_; }
  QPushButton* btnOK() const { return btnOK_; }
  QPushButton* btnHelp() const { return btnHelp_; }
  QLineEdit* InputField() const { return field_; }
  QLabel* PromptLabel() const { return prompt_; }
  QLabel* UnitLabel() const { return unit_; }

  // The text that the Help button shows.
  static QString HelpButtonText() { return QStringLiteral("Press [F1] key to invoke help"); }

 protected:
  void reject() override;  // Esc and the frame's close button: "Cancel"

 private:
  QPushButton* MakeButton(const QString& caption, const QString& result, int left);
  // The button captions of section "MyMessageDlg" of the language file.
  void ApplyLanguage();
  void Finish(const QString& result);
  void btnHelpClick();

  QWidget* Panel1_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnHelp_ = nullptr;
  QPushButton *btnYes_ = nullptr, *btnNo_ = nullptr, *btnCancel_ = nullptr;
  QPlainTextEdit* MsgBrd_ = nullptr;
  QLineEdit* field_ = nullptr;
  QLabel *prompt_ = nullptr, *unit_ = nullptr;
  QString result_;
  int helpContext_ = 1;
  int buttonWidth_ = 65;  // of this message's buttons
  QString yesCaption_ = QStringLiteral("&Yes"), noCaption_ = QStringLiteral("&No"),
          cancelCaption_ = QStringLiteral("&Cancel");
};

// The lines a memo `width` pixels wide shows for `text` in the widget's
// font: each paragraph broken at blanks (a word wider than the memo is cut
// where it must be). An empty paragraph is one empty line.
QStringList WrappedLines(const QString& text, const QFontMetrics& metrics, int width);
