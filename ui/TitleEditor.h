#pragma once
// The mark-up editing panel that the axis, frame and legend dialogs embed: a
// plain multi-line text box and a tool bar that inserts the tags (font, size,
// colour, bold, italic, shadow, super- and subscript) instead of typing
// them. After every key and click in the text box the tool bar shows the
// font state at the caret, found by writing the text before the caret off
// screen with the renderer the panel is wired to.
//
// A dialog embeds it thus: SetRenderer(the main window's renderer), set
// DefaultFont to the numeral font in black, SetText(the text), and on the
// Entered signal call FrameEnter; on OK read Text().
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "Components/HyperText.h"
#include "Components/MarkupInsertion.h"
#include "Components/MarkupState.h"
#include "canvas/Canvas.h"

class QAction;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QToolButton;

class TTitleEditor : public QWidget {
  Q_OBJECT
 public:
  explicit TTitleEditor(QWidget* parent = nullptr);
  ~TTitleEditor() override;

  // ---- Wiring ----
  // The renderer whose font names, language and background the caret state
  // is found with; null goes back to the panel's own. The renderer must
  // outlive the panel; the panel never changes it.
  void SetRenderer(THyperText* renderer);
  THyperText& Renderer() const { return *HyperText_; }
  // The font that text starts in (the dialogs give the numeral font, black).
  CanvasFont DefaultFont;
  // The language file read at each entry; empty: the program's own.
  void SetLanguageFile(const std::string& path) { languageFile_ = path; }

  // ---- Text, with "\n" line ends ----
  void SetText(const std::string& text);
  std::string Text() const;

  // ---- Steps ----
  // Entering the panel: language texts, hints, shortcuts and the font items.
  void FrameEnter();
  // Shows the state at the caret in the tool bar (nothing while text is selected).
  void GetCurrentFont();
  // Moves the selection off any tag and keeps the text for the undo button.
  void PrepareInsertion();
  // "[S1]" at the caret, or the selection wrapped in "[S1]" and "[S2]".
  void InsertTag(const std::string& S1, const std::string& S2);

  // ---- Handlers ----
  void tbBoldClick() { InsertTag("b", "/b"); }
  void tbItalicClick() { InsertTag("i", "/i"); }
  void tbShadowClick() { InsertTag("#", "/#"); }
  void tbSuperClick() { InsertTag("^", "-"); }
  void tbSubClick() { InsertTag("_", "-"); }
  void tbUndoClick();
  void FontComboBoxChange(int item);
  void SizeComboBoxChange(int item);
  void ColorBoxChange(int item);
  void pmUndoClick();
  void pmCutClick();
  void pmCopyClick();
  void pmPasteClick();
  void pmSelectAllClick();

  // ---- Parts, for the dialogs and the tests ----
  QPlainTextEdit* Memo() const { return Memo_; }
  QComboBox* FontComboBox() const { return FontComboBox_; }
  QComboBox* SizeComboBox() const { return SizeComboBox_; }
  QComboBox* ColorBox() const { return ColorBox_; }
  QToolButton* Button(const QString& name) const;  // "tbBold" .. "tbUndo"
  QMenu* PopupMenu() const { return PopupMenu_; }
  QAction* MenuItem(const QString& name) const;    // "pmUndo" .. "pmSub"
  // The state found by the last caret update.
  const MarkupState& CaretState() const { return caretState_; }
  // Language texts 1..4 (1 and 2 name the mincho- and gothic-style fonts).
  const QString& Msg(int k) const { return Msg_[static_cast<std::size_t>(k)]; }

  // Insertion is allowed once a caret update has run, in any panel, and
  // never while the choosers are being set from the caret.
  static bool AllowInsertion;

 signals:
  // The focus came into the panel from outside it, or left it.
  void Entered();
  void Exited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The first showing enters the panel once, so that its choosers show
  // the names (in the program's language) and the state at the caret
  // before the user first clicks into the text.
  void showEvent(QShowEvent* event) override;

 private:
  QToolButton* AddButton(const char* name, const QString& caption, const QString& hint, void (TTitleEditor::*handler)());
  QAction* AddMenuItem(const char* name, const QString& caption, const QKeySequence& keys,
                       void (TTitleEditor::*handler)());
  // The memo's text and selection in UTF-8 bytes.
  std::string MemoText() const;
  TextRange MemoSelection() const;
  // Carries out an edit as one undoable step of the text box.
  void ApplyEdit(const TextReplacement& edit);
  void ShowChooserState();

  // The application's focus signal, watched for Entered and Exited.
  QMetaObject::Connection focusWatch_;
  THyperText ownRenderer_;
  THyperText* HyperText_ = &ownRenderer_;
  std::string languageFile_;
  QPlainTextEdit* Memo_ = nullptr;
  QToolBar* ToolBar1_ = nullptr;
  QComboBox *FontComboBox_ = nullptr, *SizeComboBox_ = nullptr, *ColorBox_ = nullptr;
  QMenu* PopupMenu_ = nullptr;
  MarkupState caretState_;
  std::array<QString, 5> Msg_;
  // The text before the last tag insertion, which the undo button restores.
  std::optional<QString> snapshot_;
  float asc = 0;
  double mags = 1.0;
  bool shown_ = false;
};
