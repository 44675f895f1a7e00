/*
 * Implements the mark-up editing panel: a plain-text memo under a tool bar of font, size and
 * colour choosers and toggle buttons, plus a context menu carrying the same actions and shortcuts.
 * Each key release and mouse release in the memo runs GetCurrentFont, which asks the renderer for
 * the mark-up state before the caret and mirrors it in the tool bar. Each tool-bar action first
 * runs PrepareInsertion, which moves the selection off tags and keeps a snapshot. It then builds a
 * TextReplacement and lets ApplyEdit carry it out as one undoable insert and refresh the caret
 * state. The memo counts UTF-16 positions while the mark-up helpers count UTF-8 bytes;
 * MemoPosition and MemoSelection convert between the two.
 */
#include "ui/TitleEditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolBar>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/FilePaths.h"
#include "model/IniFile.h"
#include "model/MessageTable.h"
#include "model/Platform.h"

// This starts false, so no chooser or button inserts a tag until some panel has run a caret
// update.
bool TTitleEditor::AllowInsertion = false;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// UTF-16 length of the first `bytes` bytes of UTF-8 text: a memo position.
int MemoPosition(const std::string& utf8, std::size_t bytes) {
  // The byte count is capped at the text size. For example, with "aéb" and 3 bytes, the prefix is
  // "aé", which gives memo position 2.
  return static_cast<int>(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(std::min(bytes, utf8.size()))).size());
}

QIcon Swatch(std::int32_t color) {
  QPixmap pixmap(16, 12);
  // The colour integer is read with red in its low byte, green in the next and blue in the third.
  pixmap.fill(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  // The outline is 15 by 11 so that the one-pixel frame stays inside the 16 by 12 pixmap.
  p.drawRect(0, 0, 15, 11);
  return QIcon(pixmap);
}

// Item texts of the size chooser, as they stand.
const char* const kSizeItems[10] = {" 7", " 8 ", " 9", "10", "11", "12", "14", "16", "20", "24"};

}  // namespace

TTitleEditor::TTitleEditor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TitleEditor"));
  // Text starts in black until the embedding dialog sets its own DefaultFont.
  DefaultFont.color = 0x000000;

  Memo_ = new QPlainTextEdit(this);
  Memo_->setObjectName(QStringLiteral("Memo"));
  Memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo_->setProperty("helpContext", 4);
  // Inside a dialog, F1 opens the dialog's page, which leads on to this one.
  setProperty("helpPanel", true);
  Memo_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Key releases reach the memo itself, but mouse releases reach its viewport, so both are
  // filtered.
  Memo_->installEventFilter(this);
  Memo_->viewport()->installEventFilter(this);

  ToolBar1_ = new QToolBar(this);
  ToolBar1_->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1_->setIconSize(QSize(16, 16));

  FontComboBox_ = new QComboBox(this);
  FontComboBox_->setObjectName(QStringLiteral("FontComboBox"));
  FontComboBox_->setMinimumContentsLength(12);
  // Names change with the language and the renderer's fonts: the choosers
  // grow to their longest name.
  FontComboBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ToolBar1_->addWidget(FontComboBox_);
  // activated fires only on a user choice, not on setCurrentIndex. Setting the choosers from the
  // caret therefore never inserts a tag.
  connect(FontComboBox_, &QComboBox::activated, this, &TTitleEditor::FontComboBoxChange);

  SizeComboBox_ = new QComboBox(this);
  SizeComboBox_->setObjectName(QStringLiteral("SizeComboBox"));
  for (const char* item : kSizeItems) SizeComboBox_->addItem(QString::fromLatin1(item));
  ToolBar1_->addWidget(SizeComboBox_);
  connect(SizeComboBox_, &QComboBox::activated, this, &TTitleEditor::SizeComboBoxChange);

  // Only the colours that have a tag: any other would give a tag the
  // renderer does not know.
  ColorBox_ = new QComboBox(this);
  ColorBox_->setObjectName(QStringLiteral("ColorBox"));
  ColorBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Each item's data holds the colour integer. ShowChooserState finds it with findData, and
  // ColorBoxChange reads it back.
  for (const TagColor& c : TagColors()) ColorBox_->addItem(Swatch(c.color), QString::fromLatin1(c.name), c.color);
  ToolBar1_->addWidget(ColorBox_);
  connect(ColorBox_, &QComboBox::activated, this, &TTitleEditor::ColorBoxChange);

  AddButton("tbBold", QStringLiteral("B"), QStringLiteral("Bold"), &TTitleEditor::tbBoldClick);
  AddButton("tbItalic", QStringLiteral("I"), QStringLiteral("Italic"), &TTitleEditor::tbItalicClick);
  AddButton("tbShadow", QStringLiteral("S"), QStringLiteral("Shadow"), &TTitleEditor::tbShadowClick);
  AddButton("tbSuper", QStringLiteral("x\u00B2"), QStringLiteral("Superscript"), &TTitleEditor::tbSuperClick);
  AddButton("tbSub", QStringLiteral("x\u2082"), QStringLiteral("Subscript"), &TTitleEditor::tbSubClick);
  AddButton("tbUndo", QStringLiteral("\u21B6"), QStringLiteral("Undo"), &TTitleEditor::tbUndoClick);
  // Only the five style toggles show a checked state; the undo button does not.
  for (const char* name : {"tbBold", "tbItalic", "tbShadow", "tbSuper", "tbSub"}) Button(QString::fromLatin1(name))->setCheckable(true);
  QFont bold = Button(QStringLiteral("tbBold"))->font();
  bold.setBold(true);
  Button(QStringLiteral("tbBold"))->setFont(bold);
  QFont italic = Button(QStringLiteral("tbItalic"))->font();
  italic.setItalic(true);
  Button(QStringLiteral("tbItalic"))->setFont(italic);

  PopupMenu_ = new QMenu(this);
  PopupMenu_->setObjectName(QStringLiteral("PopupMenu"));
  AddMenuItem("pmUndo", QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")), &TTitleEditor::pmUndoClick);
  PopupMenu_->addSeparator()->setObjectName(QStringLiteral("N1"));
  AddMenuItem("pmCut", QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")), &TTitleEditor::pmCutClick);
  AddMenuItem("pmCopy", QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")), &TTitleEditor::pmCopyClick);
  AddMenuItem("pmPaste", QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")), &TTitleEditor::pmPasteClick);
  AddMenuItem("pmSelectAll", QStringLiteral("Select &All"), QKeySequence(QStringLiteral("Ctrl+A")),
              &TTitleEditor::pmSelectAllClick);
  PopupMenu_->addSeparator()->setObjectName(QStringLiteral("N2"));
  AddMenuItem("pmBold", QStringLiteral("&Bold"), QKeySequence(QStringLiteral("Ctrl+B")), &TTitleEditor::tbBoldClick);
  AddMenuItem("pmItalic", QStringLiteral("&Italic"), QKeySequence(QStringLiteral("Ctrl+I")), &TTitleEditor::tbItalicClick);
  AddMenuItem("pmSup", QStringLiteral("Supe&rscript"), QKeySequence(), &TTitleEditor::tbSuperClick);
  AddMenuItem("pmSub", QStringLiteral("&Subscript"), QKeySequence(), &TTitleEditor::tbSubClick);
  connect(Memo_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu_->popup(Memo_->viewport()->mapToGlobal(at)); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(ToolBar1_);
  // A stretch factor of 1 gives the memo all the extra height.
  layout->addWidget(Memo_, 1);

  // The panel's enter and exit events: the focus crossing its edge.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Focus moving between two widgets inside the panel is neither entry nor exit, so no signal is
    // sent.
    const bool wasInside = old != nullptr && isAncestorOf(old);
    const bool isInside = now != nullptr && isAncestorOf(now);
    if (isInside && !wasInside) emit Entered();
    if (wasInside && !isInside) emit Exited();
  });
}

// QWidget's destructor moves the focus off the children it takes down, after
// this panel's own part is gone: the watch must not reach the panel then.
TTitleEditor::~TTitleEditor() { disconnect(focusWatch_); }

QToolButton* TTitleEditor::AddButton(const char* name, const QString& caption, const QString& hint,
                                     void (TTitleEditor::*handler)()) {
  auto* button = new QToolButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setToolTip(hint);
  button->setStatusTip(hint);
  // Clicking a button does not take the focus. The caret and selection stay in the memo, and the
  // click does not count as leaving the panel.
  button->setFocusPolicy(Qt::NoFocus);
  ToolBar1_->addWidget(button);
  // A click toggles the button's check. After an insert, ApplyEdit's caret update sets the check
  // again from the text.
  connect(button, &QToolButton::clicked, this, handler);
  return button;
}

QAction* TTitleEditor::AddMenuItem(const char* name, const QString& caption, const QKeySequence& keys,
                                   void (TTitleEditor::*handler)()) {
  auto* item = new QAction(caption, this);
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcut(keys);
  // The keys work while the focus is anywhere in the panel.
  item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Adding the action to the panel makes its shortcut work without the menu being open.
  addAction(item);
  PopupMenu_->addAction(item);
  connect(item, &QAction::triggered, this, handler);
  return item;
}

// Returns null for a name that no button carries. Callers here pass only the names that the
// constructor creates.
QToolButton* TTitleEditor::Button(const QString& name) const { return findChild<QToolButton*>(name); }

QAction* TTitleEditor::MenuItem(const QString& name) const { return findChild<QAction*>(name); }

// Passing null goes back to the panel's own renderer.
void TTitleEditor::SetRenderer(THyperText* renderer) { HyperText_ = renderer != nullptr ? renderer : &ownRenderer_; }

void TTitleEditor::SetText(const std::string& text) {
  Memo_->setPlainText(Q(text));
  // New text drops the snapshot, so the undo button cannot bring back text from before it.
  snapshot_.reset();
}

std::string TTitleEditor::Text() const { return MemoText(); }

std::string TTitleEditor::MemoText() const { return Memo_->toPlainText().toStdString(); }

TextRange TTitleEditor::MemoSelection() const {
  const QString text = Memo_->toPlainText();
  const QTextCursor c = Memo_->textCursor();
  // Converts a memo position to the UTF-8 size of the text before it. For example, in "éa"
  // position 1 gives 2 bytes.
  const auto bytes = [&](int pos) { return static_cast<std::size_t>(text.left(pos).toUtf8().size()); };
  const std::size_t start = bytes(c.selectionStart());
  return {start, bytes(c.selectionEnd()) - start};
}

void TTitleEditor::FrameEnter() {
  // The language texts of section "TitleEditor"; a key the file lacks
  // keeps the built-in text.
  const std::string path = languageFile_.empty() ? LanguageFilePath(FindAppPath()) : languageFile_;
  IniFile lng;
  // A missing or unreadable file leaves every language text as it is. The hints below are still
  // rebuilt from the current captions.
  if (FileExists(path) && lng.Load(path)) {
    const std::string section = objectName().toStdString();
    for (const char* name :
         {"pmUndo", "pmCut", "pmCopy", "pmPaste", "pmSelectAll", "pmBold", "pmItalic", "pmSup", "pmSub"}) {
      QAction* item = MenuItem(QString::fromLatin1(name));
      // The current caption is the default, so a key the file lacks keeps what the item already
      // shows.
      item->setText(Q(ReadLanguageText(lng, section, std::string(name) + ".Caption", item->text().toStdString(), false)));
    }
    QToolButton* shadow = Button(QStringLiteral("tbShadow"));
    shadow->setToolTip(Q(ReadLanguageText(lng, section, "tbShadow.Hint", shadow->toolTip().toStdString(), false)));
    // Only slots 1 to 4 are read; Msg_[0] is not set here.
    for (int k = 1; k <= 4; ++k)
      Msg_[static_cast<std::size_t>(k)] =
          Q(ReadLanguageText(lng, section, "Msg" + std::to_string(k), Msg_[static_cast<std::size_t>(k)].toStdString(), true));
    // The colour names, one a line in the order of the fifteen tag colours.
    const QStringList names =
        Q(ReadLanguageText(lng, section, "ColorBox.Items.Text", "", true)).split(QRegularExpression(QStringLiteral("\\r?\\n")));
    // The loop stops at the shorter of the item list and the name list. An empty line keeps the
    // item's current name.
    for (int k = 0; k < ColorBox_->count() && k < names.size(); ++k)
      if (!names[k].isEmpty()) ColorBox_->setItemText(k, names[k]);
  }
  // The buttons' hints are the menu captions without their access keys.
  const char* pairs[][2] = {
      {"tbBold", "pmBold"}, {"tbItalic", "pmItalic"}, {"tbSuper", "pmSup"}, {"tbSub", "pmSub"}, {"tbUndo", "pmUndo"}};
  for (const auto& pair : pairs) {
    // Ampersands are removed, so "Supe&rscript" gives the hint "Superscript".
    const QString hint = MenuItem(QString::fromLatin1(pair[1]))->text().remove(QLatin1Char('&'));
    Button(QString::fromLatin1(pair[0]))->setToolTip(hint);
    Button(QString::fromLatin1(pair[0]))->setStatusTip(hint);
  }
  const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  asc = static_cast<float>((screen != nullptr ? screen->size().height() : 1080) / 213.36);
  mags = 1.0;
  // The superscript and subscript shortcuts are assigned at each entry; the constructor leaves
  // them empty.
  MenuItem(QStringLiteral("pmSup"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Up")));
  MenuItem(QStringLiteral("pmSub"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Down")));

  // The panel is entered again whenever the focus comes back from a
  // chooser's open list, before that list reports the item chosen: the
  // items are renamed in place, never taken out, so that the choice and the
  // item shown survive.
  const QSignalBlocker quiet(FontComboBox_);
  const FontChooserNames names = FontChooserItems(*HyperText_);
  // If the renderer has fewer names than the chooser has items, the surplus old items stay.
  for (int k = 0; k < static_cast<int>(names.size()); ++k) {
    if (k < FontComboBox_->count()) FontComboBox_->setItemText(k, Q(names[static_cast<std::size_t>(k)]));
    else FontComboBox_->addItem(Q(names[static_cast<std::size_t>(k)]));
  }
  // A chooser with nothing selected shows its first item.
  if (FontComboBox_->currentIndex() < 0) FontComboBox_->setCurrentIndex(0);
  // The tool bar keeps its choosers whole: a dialog narrower than it would
  // squeeze them and cut their names.
  ToolBar1_->setMinimumWidth(ToolBar1_->sizeHint().width());
}

void TTitleEditor::GetCurrentFont() {
  // With a selection, the tool bar keeps its last state and AllowInsertion is left unchanged.
  if (Memo_->textCursor().hasSelection()) return;
  AllowInsertion = false;
  const int c = Memo_->textCursor().position();
  // The UTF-16 prefix before the caret is converted to UTF-8 for the renderer.
  caretState_ = StateAtCaret(*HyperText_, DefaultFont, Memo_->toPlainText().left(c).toStdString());
  ShowChooserState();
  QTextCursor cursor = Memo_->textCursor();
  cursor.setPosition(c);
  Memo_->setTextCursor(cursor);
  AllowInsertion = true;
}

void TTitleEditor::ShowChooserState() {
  const MarkupState& s = caretState_;
  Button(QStringLiteral("tbBold"))->setChecked(s.font.bold);
  Button(QStringLiteral("tbItalic"))->setChecked(s.font.italic);
  // In this state, subscript 1 marks subscript and -1 marks superscript.
  Button(QStringLiteral("tbSub"))->setChecked(s.subscript == 1);
  Button(QStringLiteral("tbSuper"))->setChecked(s.subscript == -1);
  Button(QStringLiteral("tbShadow"))->setChecked(s.shadow);
  const QSignalBlocker q1(FontComboBox_), q2(SizeComboBox_), q3(ColorBox_);
  // A font item beyond the chooser's items shows no item.
  FontComboBox_->setCurrentIndex(s.fontItem < FontComboBox_->count() ? s.fontItem : -1);
  SizeComboBox_->setCurrentIndex(s.sizeItem);
  // A colour without a tag (white text on navy) shows no item.
  ColorBox_->setCurrentIndex(ColorBox_->findData(static_cast<int>(s.font.color)));
}

void TTitleEditor::PrepareInsertion() {
  const std::string text = MemoText();
  // The adjusted byte range becomes the memo selection, anchored at its start and ending at its
  // end.
  const TextRange r = KeepOutOfTags(text, MemoSelection());
  QTextCursor cursor = Memo_->textCursor();
  cursor.setPosition(MemoPosition(text, r.start));
  cursor.setPosition(MemoPosition(text, r.start + r.length), QTextCursor::KeepAnchor);
  Memo_->setTextCursor(cursor);
  // Moving the selection does not change the text, so the snapshot is the text before the insert.
  snapshot_ = Memo_->toPlainText();
}

void TTitleEditor::ApplyEdit(const TextReplacement& edit) {
  const std::string text = MemoText();
  std::string after = text;
  // The edited text is built in UTF-8 so that edit.caret, a byte offset into it, can be turned
  // into a memo position.
  after.replace(edit.start, edit.length, edit.text);
  QTextCursor cursor = Memo_->textCursor();
  cursor.setPosition(MemoPosition(text, edit.start));
  cursor.setPosition(MemoPosition(text, edit.start + edit.length), QTextCursor::KeepAnchor);
  // insertText replaces the selection as one step of the memo's own undo.
  cursor.insertText(Q(edit.text));
  cursor.setPosition(MemoPosition(after, edit.caret));
  Memo_->setTextCursor(cursor);
  // The focus goes back to the memo after a chooser took it.
  Memo_->setFocus();
  // The tool bar shows the state the inserted tags leave at the caret.
  GetCurrentFont();
}

void TTitleEditor::InsertTag(const std::string& S1, const std::string& S2) {
  if (!AllowInsertion) return;
  PrepareInsertion();
  // The text and selection are read again because PrepareInsertion may have moved the selection.
  ApplyEdit(::InsertTag(MemoText(), MemoSelection(), S1, S2));
}

void TTitleEditor::SizeComboBoxChange(int item) {
  if (!AllowInsertion || item < 0) return;
  PrepareInsertion();
  // The tag that returns from the chosen size is built from the default font's size.
  ApplyEdit(InsertSizeTag(MemoText(), MemoSelection(), item, SizeReturnTag(static_cast<int>(DefaultFont.size))));
}

void TTitleEditor::FontComboBoxChange(int item) {
  if (!AllowInsertion || item < 0) return;
  PrepareInsertion();
  // The tag that returns from the chosen font is built from the caret's font name and language
  // texts 1 and 2.
  const std::string back = FontReturnTag(caretState_.font.name, Msg_[1].toStdString(), Msg_[2].toStdString());
  ApplyEdit(InsertFontTag(MemoText(), MemoSelection(), item, back));
}

void TTitleEditor::ColorBoxChange(int item) {
  // Even when nothing is inserted, the focus goes back to the memo.
  if (!AllowInsertion || item < 0) {
    Memo_->setFocus();
    return;
  }
  const std::optional<char> letter = ColorTagLetter(ColorBox_->itemData(item).toInt());
  // A colour with no tag letter inserts nothing and leaves the selection where it was.
  if (!letter) return;
  PrepareInsertion();
  // When the caret state has no colour letter, 'K' is passed as the return letter.
  ApplyEdit(InsertColorTag(MemoText(), MemoSelection(), *letter, caretState_.colorLetter.value_or('K')));
}

void TTitleEditor::tbUndoClick() {
  // Before any tag insertion, or after SetText, the button acts as the memo's own undo.
  if (!snapshot_) {
    Memo_->undo();
    return;
  }
  // One undoable step of the text box, so that its own undo can take it back.
  QTextCursor cursor = Memo_->textCursor();
  // The whole document is replaced with the snapshot as a single memo step. The snapshot is kept,
  // so pressing the button again restores the same text.
  cursor.select(QTextCursor::Document);
  cursor.insertText(*snapshot_);
  Memo_->setTextCursor(cursor);
}

void TTitleEditor::pmUndoClick() { Memo_->undo(); }
void TTitleEditor::pmCutClick() { Memo_->cut(); }
void TTitleEditor::pmCopyClick() { Memo_->copy(); }
void TTitleEditor::pmPasteClick() { Memo_->paste(); }
void TTitleEditor::pmSelectAllClick() { Memo_->selectAll(); }

void TTitleEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first showing enters the panel; later showings only run the base handler.
  if (shown_) return;
  shown_ = true;
  FrameEnter();
  GetCurrentFont();
}

bool TTitleEditor::eventFilter(QObject* watched, QEvent* event) {
  // MemoKeyUp and MemoMouseUp.
  if ((watched == Memo_ && event->type() == QEvent::KeyRelease) ||
      (watched == Memo_->viewport() && event->type() == QEvent::MouseButtonRelease)) {
    // The filter runs before the memo gets the release, but the key press or click has already
    // moved the caret. The base result, which lets the event on to the memo, is returned after the
    // caret update.
    const bool result = QWidget::eventFilter(watched, event);
    GetCurrentFont();
    return result;
  }
  return QWidget::eventFilter(watched, event);
}
