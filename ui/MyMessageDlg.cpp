/*
 * Builds one reusable modal window in two forms: a message memo above a row of buttons chosen by
 * words in an option string, and a single input line between a prompt and a unit label. MsgBox and
 * ReceiveString each call a Prepare step, then run exec, read result_ or the field's text, and
 * call ReleaseControls. Each Prepare step frees the previous call's controls, makes new ones and
 * sizes the window from font metrics. OK and Help live as long as the dialog and are only shown,
 * hidden and moved. Yes, No, Cancel, the memo and the input widgets are made again for each call.
 * Every button ends the loop through Finish, which stores the button's name in result_.
 */
#include "ui/MyMessageDlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "model/NumberFormat.h"
#include "model/TextFields.h"
#include "ui/LanguageSection.h"

namespace {

constexpr int MemoLeft = 24, MemoTop = 16, MemoWidth = 361;
constexpr int PanelHeight = 40;
constexpr int MessageWindowWidth = 440;
constexpr int ButtonSpace = 85, HelpSpace = 65;
constexpr int ButtonWidth = 65, ButtonHeight = 22;
// Room beside a button's caption for its bevel.
constexpr int ButtonTextRoom = 16;
// The box's 11 pixels a line fit an 8-point face; a larger interface
// font needs its own line height or the memo would clip the message.
constexpr int BaseLineHeight = 11;

// Never below 11 pixels: a font whose lineSpacing is 15 gives 15, and one whose lineSpacing is 9
// gives 11.
int LineHeight(const QFontMetrics& fm) { return std::max(BaseLineHeight, fm.lineSpacing()); }

}  // namespace

// CR LF and lone CR become LF, so each break starts one paragraph, and each paragraph is filled
// greedily word by word. Example with width 50 and words 30 pixels wide: the candidate "aa bb"
// measures 65, so "aa" is pushed and "bb" starts the next line. Splitting on single blanks turns a
// double blank into an empty word.
QStringList WrappedLines(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  QString normal = text;
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  for (const QString& paragraph : normal.split(QLatin1Char('\n'))) {
    if (paragraph.isEmpty()) {
      lines << QString();
      continue;
    }
    QString line;
    const QStringList words = paragraph.split(QLatin1Char(' '));
    for (int k = 0; k < words.size(); ++k) {
      QString candidate = k == 0 ? words[k] : line + QLatin1Char(' ') + words[k];
      // The first word of a paragraph is taken without being measured; if it is too wide, the loop
      // below cuts it.
      if (k == 0 || metrics.horizontalAdvance(candidate) <= width) {
        line = candidate;
      } else {
        lines << line;
        line = words[k];
      }
      // A word wider than the memo is cut where it must be.
      while (line.size() > 1 && metrics.horizontalAdvance(line) > width) {
        // n starts one character short and shrinks until the prefix fits or is one character long.
        // Each cut therefore emits at least one character and the loop ends, even when a single
        // glyph is wider than the memo.
        int n = line.size() - 1;
        while (n > 1 && metrics.horizontalAdvance(line.left(n)) > width) --n;
        lines << line.left(n);
        line = line.mid(n);
      }
    }
    // The remaining part is always pushed, so every paragraph, even a one-word one, yields at
    // least one line.
    lines << line;
  }
  return lines;
}

// OK and Help are made once here, hidden and at a placeholder spot; each Prepare step moves and
// shows them. ApplyLanguage runs last because it reads the built-in captions as fallbacks.
TMyMessageDlg::TMyMessageDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Quillplot"));
  setProperty("helpContext", 1);
  setModal(true);
  resize(413, 104);
  Panel1_ = new QWidget(this);
  Panel1_->setObjectName(QStringLiteral("Panel1"));
  Panel1_->setGeometry(0, 0, 411, PanelHeight);
  btnOK_ = new QPushButton(QStringLiteral("&OK"), Panel1_);
  btnOK_->setObjectName(QStringLiteral("btnOK"));
  btnOK_->setGeometry(0, 0, ButtonWidth, ButtonHeight);
  btnOK_->setDefault(true);
  connect(btnOK_, &QPushButton::clicked, this, [this] { Finish(QStringLiteral("OK")); });
  btnHelp_ = new QPushButton(QStringLiteral("&Help"), Panel1_);
  btnHelp_->setObjectName(QStringLiteral("btnHelp"));
  btnHelp_->setGeometry(0, 0, ButtonWidth, ButtonHeight);
  btnHelp_->setAutoDefault(false);
  connect(btnHelp_, &QPushButton::clicked, this, &TMyMessageDlg::btnHelpClick);
  btnOK_->hide();
  btnHelp_->hide();
  ApplyLanguage();
}

TMyMessageDlg::~TMyMessageDlg() = default;

// The Yes, No and Cancel captions are only stored here, because MakeButton creates those buttons
// anew for each message.
void TMyMessageDlg::ApplyLanguage() {
  // A key the file lacks keeps the built-in caption.
  const LanguageSection lng("MyMessageDlg");
  btnOK_->setText(lng.Text("btnOK.Caption", btnOK_->text()));
  btnHelp_->setText(lng.Text("btnHelp.Caption", btnHelp_->text()));
  yesCaption_ = lng.Text("btnYes.Caption", yesCaption_);
  noCaption_ = lng.Text("btnNo.Caption", noCaption_);
  cancelCaption_ = lng.Text("btnCancel.Caption", cancelCaption_);
}

// The lambda copies result, so each button reports its own name. The width comes from
// buttonWidth_, which PrepareMessage sets before any call. Auto-default is off, so Enter presses
// only the button chosen as default.
QPushButton* TMyMessageDlg::MakeButton(const QString& caption, const QString& result, int left) {
  auto* b = new QPushButton(caption, Panel1_);
  b->setObjectName(QStringLiteral("btn") + result);
  b->setGeometry(left, 0, buttonWidth_, ButtonHeight);
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, [this, result] { Finish(result); });
  b->show();
  return b;
}

void TMyMessageDlg::PrepareMessage(const QString& Msg, const QString& Title, const QString& Option,
                                   int HelpContextID) {
  ReleaseControls();
  // A loop that ends without a button press reads as "Cancel".
  result_ = QStringLiteral("Cancel");

  // The memo is a frameless, read-only plain-text box on the window's background, so it looks like
  // a label but still wraps text.
  MsgBrd_ = new QPlainTextEdit(this);
  MsgBrd_->setObjectName(QStringLiteral("MsgBrd"));
  MsgBrd_->setFrameShape(QFrame::NoFrame);
  MsgBrd_->setReadOnly(true);
  MsgBrd_->setFocusPolicy(Qt::NoFocus);
  MsgBrd_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MsgBrd_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MsgBrd_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  MsgBrd_->document()->setDocumentMargin(0);
  MsgBrd_->setBackgroundRole(QPalette::Window);
  MsgBrd_->viewport()->setAutoFillBackground(false);
  MsgBrd_->setPlainText(Msg);

  // Lines after the first that begin with a comma, a full stop or a double
  // quote widen the memo a little, so the wrap does not strand them.
  const QFontMetrics fm(MsgBrd_->font());
  int width = MemoWidth;
  const QStringList lines = WrappedLines(Msg, fm, width);
  for (int k = 1; k < lines.size(); ++k) {
    const QString& line = lines[k];
    if (line.isEmpty()) continue;
    const QChar c = line.at(0);
    if (c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('"')) width += 6;
  }
  // Example: two continuation lines that start with '.' widen 361 to 373, and the lines are then
  // counted again at that width.
  const int shown = static_cast<int>(WrappedLines(Msg, fm, width).size());
  // One spare line beyond the count, plus 10 pixels: 3 lines at 11 pixels give (3+1)*11+10 = 54.
  const int memoHeight = (shown + 1) * LineHeight(fm) + 10;
  MsgBrd_->setGeometry(MemoLeft, MemoTop, width, memoHeight);

  // With a memo 54 high: panelTop = 16+54+10 = 80 and windowHeight = 80+40+20 = 140.
  const int panelTop = MemoTop + memoHeight + 10;
  const int windowHeight = panelTop + PanelHeight + 20;
  setWindowTitle(Title);
  // F1 leads to the page of the question's context, or of the box itself.
  setProperty("helpContext", HelpContextID > 0 ? HelpContextID : 1);
  btnOK_->hide();
  btnHelp_->hide();

  // Buttons are 65 pixels wide, 85 apart, unless a caption (of another
  // language, or in a larger font) needs more: then all of them widen alike.
  int buttonWidth = ButtonWidth;
  // '&' marks a mnemonic and is not drawn, so it is removed before measuring. Example: a caption
  // 70 pixels wide makes every button 86 wide. The step then becomes 106, the help step 86 and the
  // base width 482.
  for (const QString& caption : {yesCaption_, noCaption_, cancelCaption_, btnOK_->text(), btnHelp_->text()})
    buttonWidth = std::max(buttonWidth, btnOK_->fontMetrics().horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) +
                                            ButtonTextRoom);
  buttonWidth_ = buttonWidth;
  const int buttonSpace = ButtonSpace + buttonWidth - ButtonWidth;
  const int helpSpace = HelpSpace + buttonWidth - ButtonWidth;
  const int windowBase = MessageWindowWidth + 2 * (buttonWidth - ButtonWidth);

  const bool yes = Option.contains(QLatin1String("Yes"));
  const bool no = Option.contains(QLatin1String("No"));
  const bool ok = Option.contains(QLatin1String("OK"));
  const bool cancel = Option.contains(QLatin1String("Cancel"));
  const bool help = Option.contains(QLatin1String("Help"));
  // Example with "YesNoCancel" and default widths: w = 255 and x = (440-255)/2-85 = 7, so Yes
  // lands at 92, Cancel at 177 and No at 262. Buttons are placed in the order Yes, OK, Cancel, No,
  // Help.
  const int w = buttonSpace * (int(yes) + int(no) + int(ok) + int(cancel)) + (help ? helpSpace : 0);
  int x = (windowBase - w) / 2 - buttonSpace;  // integer division toward zero
  const int margin = x;

  if (yes) btnYes_ = MakeButton(yesCaption_, QStringLiteral("Yes"), x += buttonSpace);
  if (ok) {
    btnOK_->move(x += buttonSpace, 0);
    btnOK_->resize(buttonWidth, ButtonHeight);
    btnOK_->show();
  }
  if (cancel) btnCancel_ = MakeButton(cancelCaption_, QStringLiteral("Cancel"), x += buttonSpace);
  if (no) btnNo_ = MakeButton(noCaption_, QStringLiteral("No"), x += buttonSpace);
  if (help) {
    btnHelp_->move(x += buttonSpace, 0);
    btnHelp_->resize(buttonWidth, ButtonHeight);
    btnHelp_->show();
    // helpContext_ changes only when Help is shown; otherwise it keeps its earlier value.
    helpContext_ = HelpContextID;
  }
  // Tab order: Yes, No, OK, Cancel, Help.
  QWidget* order[] = {btnYes_, btnNo_, ok ? btnOK_ : nullptr, btnCancel_, help ? btnHelp_ : nullptr};
  QWidget* previous = nullptr;
  for (QWidget* wdg : order) {
    if (wdg == nullptr) continue;
    if (previous != nullptr) setTabOrder(previous, wdg);
    previous = wdg;
  }
  // Enter presses OK where there is one, else the first button.
  btnOK_->setDefault(ok);
  // With neither OK nor Yes, Cancel becomes the default; a box with No alone has no default
  // button.
  if (!ok) {
    if (btnYes_ != nullptr) btnYes_->setDefault(true);
    else if (btnCancel_ != nullptr) btnCancel_->setDefault(true);
  }

  // For the Yes, Cancel, No example: 7 + 262 + 2*85 = 439.
  const int windowWidth = margin + x + 2 * buttonSpace;
  // The panel is at least windowBase-2 wide, and wider when the last button reaches further.
  Panel1_->setGeometry(0, panelTop, std::max(windowBase - 2, x + buttonWidth), PanelHeight);
  setFixedSize(windowWidth, windowHeight);
  // Focus goes to Yes, else to OK, else to Cancel; when none of them exists, no button takes
  // focus.
  if (QWidget* first = btnYes_ != nullptr ? static_cast<QWidget*>(btnYes_) : ok ? btnOK_ : btnCancel_)
    first->setFocus();
}

// The widgets are laid out left to right: the prompt at 16, the field 5 pixels after the prompt
// text, the unit 5 pixels after the field. The window ends 24 pixels after the unit text. Example:
// prompt 100, TheWidth 80, unit 20 give field 121, unit 206, window 250.
void TMyMessageDlg::PrepareInput(const QString& ACaption, const QString& APrompt, const QString& TheUnit,
                                 const QString& Default, int TheWidth, int HelpContextID) {
  ReleaseControls();
  constexpr int FieldTop = 18, PromptTop = 20, PromptLeft = 16, PromptHeight = 14;
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("Edit"));
  prompt_ = new QLabel(APrompt, this);
  prompt_->setObjectName(QStringLiteral("Prompt"));
  unit_ = new QLabel(this);
  unit_->setObjectName(QStringLiteral("Unit"));

  const QFontMetrics labelFont(prompt_->font());
  const int promptWidth = labelFont.horizontalAdvance(APrompt);
  const int promptHeight = std::max(PromptHeight, labelFont.height());
  prompt_->setGeometry(PromptLeft, PromptTop, promptWidth, promptHeight);
  const int fieldLeft = PromptLeft + promptWidth + 5;
  const int fieldHeight = field_->sizeHint().height();
  field_->setGeometry(fieldLeft, FieldTop, TheWidth, fieldHeight);
  const int unitLeft = fieldLeft + TheWidth + 5;
  unit_->setText(TheUnit);
  const int unitWidth = QFontMetrics(font()).horizontalAdvance(TheUnit);
  // An empty unit still gets a width of 1.
  unit_->setGeometry(unitLeft, PromptTop, std::max(unitWidth, 1), promptHeight);
  const int windowWidth = unitWidth + unitLeft + 24;
  // The labels stand level with the text of the field.
  const int labelTop = FieldTop + (fieldHeight - promptHeight) / 2;
  // std::max keeps the labels at y 20 or lower, even when the field is shorter than the label.
  prompt_->move(PromptLeft, std::max(PromptTop, labelTop));
  unit_->move(unitLeft, std::max(PromptTop, labelTop));

  field_->setText(Default);
  const int panelTop = FieldTop + fieldHeight + 15;
  Panel1_->setGeometry(0, panelTop, windowWidth - 2, PanelHeight);
  helpContext_ = HelpContextID;
  setProperty("helpContext", HelpContextID > 0 ? HelpContextID : 1);
  setWindowTitle(ACaption);
  btnOK_->show();
  btnHelp_->show();
  btnOK_->setDefault(true);
  // A product formed in single precision, cut toward zero, then divided.
  btnOK_->move(static_cast<int>(static_cast<float>(windowWidth * 1.25f)) / 5, 0);
  btnHelp_->move(static_cast<int>(static_cast<float>(windowWidth * 2.75f)) / 5, 0);
  setFixedSize(windowWidth, panelTop + PanelHeight + 22);
  setTabOrder(field_, btnOK_);
  setTabOrder(btnOK_, btnHelp_);
  field_->setFocus();
  field_->selectAll();
  result_ = QStringLiteral("Cancel");
}

namespace {
// Deletes the widget and nulls the pointer, so the getters report null and a second
// ReleaseControls does nothing.
template <typename W>
void Release(W*& widget) {
  delete widget;
  widget = nullptr;
}
}  // namespace

// Panel1, OK and Help are not freed here; they stay for the dialog's whole life.
void TMyMessageDlg::ReleaseControls() {
  Release(btnYes_);
  Release(btnNo_);
  Release(btnCancel_);
  Release(MsgBrd_);
  Release(field_);
  Release(prompt_);
  Release(unit_);
}

QString TMyMessageDlg::MsgBox(const QString& Msg, const QString& Title, const QString& Option, int HelpContextID) {
  PrepareMessage(Msg, Title, Option, HelpContextID);
  exec();
  // The answer is copied before ReleaseControls, and the buttons' result reaches the caller only
  // through result_.
  const QString answer = result_;
  ReleaseControls();
  return answer;
}

QString TMyMessageDlg::ReceiveString(const QString& ACaption, const QString& APrompt, const QString& TheUnit,
                                     const QString& Default, int TheWidth, int HelpContextID) {
  PrepareInput(ACaption, APrompt, TheUnit, Default, TheWidth, HelpContextID);
  exec();
  // The field is read before ReleaseControls deletes it, and its text is returned even after
  // Cancel.
  const QString text = field_->text();
  ReleaseControls();
  return text;
}

std::optional<double> TMyMessageDlg::ReceiveFloat(const QString& ACaption, const QString& APrompt,
                                                  const QString& TheUnit, double Default, int TheWidth,
                                                  int HelpContextID) {
  // The default is written with FormatGeneral; the answer is trimmed and read by TryStrToFloat.
  // Text that cannot be read shows an error parented to the dialog's own parent and gives nullopt.
  const QString shown = QString::fromStdString(FormatGeneral(Default));
  const QString answer = ReceiveString(ACaption, APrompt, TheUnit, shown, TheWidth, HelpContextID);
  double value = 0;
  if (!TryStrToFloat(answer.trimmed().toStdString(), value)) {
    QMessageBox::critical(parentWidget(), QStringLiteral("Quillplot"),
                          QStringLiteral("'%1' is not a valid floating point value.").arg(answer));
    return std::nullopt;
  }
  return value;
}

void TMyMessageDlg::Finish(const QString& result) {
  result_ = result;
  // Only "Cancel" maps to Rejected. MsgBox reads result_, not the code that exec returns.
  done(result == QLatin1String("Cancel") ? QDialog::Rejected : QDialog::Accepted);
}

void TMyMessageDlg::reject() {
  result_ = QStringLiteral("Cancel");
  QDialog::reject();
}

void TMyMessageDlg::btnHelpClick() {
  // Only shows a fixed hint; the box stays open.
  QMessageBox::information(this, QStringLiteral("Quillplot"), HelpButtonText());
}
