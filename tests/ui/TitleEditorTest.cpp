// The title editor through its real widgets: tag buttons and their keys, the
// three choosers, the tool bar following the caret, undo, the language texts
// and the wiring to another renderer.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "Components/HyperText.h"
#include "model/FigureModel.h"
#include "model/UserQuestions.h"
#include "ui/LegendDialog.h"
#include "ui/TitleEditor.h"

class TitleEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup() { e_.reset(); }

  void BoldWrapsTheSelectionOnce();
  void ChoosersInsertSizeFontAndColourTags();
  void FontChooserOfADialogInsertsItsTag();
  void ColourChooserOffersOnlyTagColours();
  void ToolBarFollowsTheCaret();
  void UndoRestoresTheTextBeforeTheLastTag();
  void TextGoesInAndOutWithLineBreaks();
  void LanguageFileGivesCaptionsHintsAndFontNames();
  void WiredRendererGivesTheFontItems();
  void FocusCrossingThePanelSignalsEnterAndExit();
  void PanelDeletedWithTheFocusSignalsNothing();

 private:
  QPlainTextEdit* Memo() const { return e_->Memo(); }
  QToolButton* B(const char* name) const { return e_->Button(QString::fromLatin1(name)); }
  // Text, caret at its end, after a click in the text box (which is what
  // first allows tags to be inserted).
  void Type(const QString& text) {
    e_->SetText(text.toStdString());
    QTest::mouseClick(Memo()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(Memo(), Qt::Key_End, Qt::ControlModifier);
  }
  void Select(int start, int end) {
    QTextCursor c = Memo()->textCursor();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    Memo()->setTextCursor(c);
  }
  void Caret(int pos) { Select(pos, pos); }
  // Picks item `k` from the chooser's open list with the mouse.
  static void Choose(QComboBox* box, int k) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    // A list just opened takes no click within a double-click's time.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect r = view->visualRect(view->model()->index(k, 0));
    // Near the left edge: the item rectangle may be wider than the list.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(4, r.center().y()));
    QTRY_VERIFY(!view->isVisible());
  }
  QString Text() const { return Memo()->toPlainText(); }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TTitleEditor> e_;
};

void TitleEditorTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  e_ = std::make_unique<TTitleEditor>();
  e_->SetLanguageFile((dir_->path() + QStringLiteral("/none.lng")).toStdString());
  e_->DefaultFont = CanvasFont{.name = "Arial", .size = 10, .color = 0};
  e_->resize(520, 200);
  e_->show();
  QVERIFY(QTest::qWaitForWindowExposed(e_.get()));
  e_->FrameEnter();
}

void TitleEditorTest::BoldWrapsTheSelectionOnce() {
  Type(QStringLiteral("abc"));
  Select(0, 3);
  QTest::mouseClick(B("tbBold"), Qt::LeftButton);
  QCOMPARE(Text(), QStringLiteral("[b]abc[/b]"));
  // The caret stands behind the insertion, whose state the tool bar shows.
  QCOMPARE(Memo()->textCursor().position(), 10);
  QVERIFY(!B("tbBold")->isChecked());

  // All of it selected and Bold again: the old pair goes, one pair stays.
  QTest::keyClick(Memo(), Qt::Key_A, Qt::ControlModifier);
  QTest::mouseClick(B("tbBold"), Qt::LeftButton);
  QCOMPARE(Text(), QStringLiteral("[b]abc[/b]"));

  // The menu keys do the same as the buttons.
  Type(QStringLiteral("x2"));
  Select(1, 2);
  QTest::keyClick(Memo(), Qt::Key_Up, Qt::ControlModifier);
  QCOMPARE(Text(), QStringLiteral("x[^]2[-]"));
  Select(0, 1);
  QTest::keyClick(Memo(), Qt::Key_I, Qt::ControlModifier);
  QCOMPARE(Text(), QStringLiteral("[i]x[/i][^]2[-]"));

  // A caret between the b and the bracket of a leading [b] goes behind it.
  Type(QStringLiteral("[b]abc"));
  Caret(2);
  QTest::mouseClick(B("tbShadow"), Qt::LeftButton);
  QCOMPARE(Text(), QStringLiteral("[b][#]abc"));
}

void TitleEditorTest::ChoosersInsertSizeFontAndColourTags() {
  // "20" for a selected x with a 10-point default font.
  Type(QStringLiteral("x"));
  Select(0, 1);
  Choose(e_->SizeComboBox(), 8);
  QCOMPARE(Text(), QStringLiteral("[8]x[3]"));

  // Nothing selected: "16" inserts only [7].
  Type(QStringLiteral("ab"));
  Caret(1);
  QTest::mouseClick(Memo()->viewport(), Qt::LeftButton, {}, Memo()->cursorRect().center());
  Choose(e_->SizeComboBox(), 7);
  QCOMPARE(Text(), QStringLiteral("a[7]b"));

  // Red for a selected y while the caret font is black.
  Type(QStringLiteral("y"));
  Select(0, 1);
  Choose(e_->ColorBox(), e_->ColorBox()->findText(QStringLiteral("Red")));
  QCOMPARE(Text(), QStringLiteral("[R]y[K]"));

  // The Symbol item for a selection in Times returns to [r] behind it.
  Type(QStringLiteral("[r]p"));
  Select(3, 4);
  Choose(e_->FontComboBox(), 1);
  QCOMPARE(Text(), QStringLiteral("[r][s]p[r]"));
}

// In a dialog the panel is entered again whenever the focus comes back from
// a chooser's list; the font chooser must still insert the font chosen there
// and show it.
void TitleEditorTest::FontChooserOfADialogInsertsItsTag() {
  e_.reset();
  FigureModel m;
  m.SetInitialParameters();
  m.FontName = "Arial";
  m.target = 6;
  m.Legend[6] = "ab";
  ScriptedQuestions q;
  THyperText renderer;
  TLegendDialog d(m, q, renderer);
  d.FormShow();
  d.show();
  QVERIFY(QTest::qWaitForWindowActive(&d));
  TTitleEditor* editor = d.TitleEditor;
  QPlainTextEdit* memo = editor->Memo();
  QComboBox* fonts = editor->FontComboBox();
  auto select = [memo](int start, int end) {
    QTextCursor c = memo->textCursor();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
  };
  struct Case {
    const char* what;
    int start, end;
    int item;
    QString text;
    int shown;  // the item the chooser shows afterwards
  };
  const Case cases[] = {
      {"caret placed", 1, 1, 2, QStringLiteral("a[r]b"), 2},
      {"text selected", 0, 1, 3, QStringLiteral("[v]a[a]b"), 0},
  };
  for (const Case& c : cases) {
    editor->SetText("ab");
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    select(c.start, c.start);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect().center());
    select(c.start, c.end);
    Choose(fonts, c.item);
    QVERIFY2(memo->toPlainText() == c.text, qPrintable(QString::fromLatin1(c.what) + ": " + memo->toPlainText()));
    QVERIFY2(fonts->currentIndex() == c.shown, c.what);
    QCOMPARE(fonts->count(), 6);
  }
}

void TitleEditorTest::ColourChooserOffersOnlyTagColours() {
  QComboBox* box = e_->ColorBox();
  QCOMPARE(box->count(), 15);
  for (int k = 0; k < box->count(); ++k)
    QVERIFY2(ColorTagLetter(box->itemData(k).toInt()).has_value(), qPrintable(box->itemText(k)));
  // White text (a [K] on navy) has no item: the box shows none.
  THyperText navy;
  navy.BGcolor = 0x800000;
  e_->SetRenderer(&navy);
  Type(QStringLiteral("[K]w"));
  QCOMPARE(box->currentIndex(), -1);
  e_->SetRenderer(nullptr);
}

void TitleEditorTest::ToolBarFollowsTheCaret() {
  Type(QStringLiteral("a[b]b[/b]c[^]2[-][R]d[#]e[s]f[9]g"));
  struct Stop {
    int caret;
    bool bold, super, shadow;
    QString colour;
    int font, size;
  };
  const Stop stops[] = {
      {1, false, false, false, QStringLiteral("Black"), 0, 3},
      {5, true, false, false, QStringLiteral("Black"), 0, 3},
      {10, false, false, false, QStringLiteral("Black"), 0, 3},
      {14, false, true, false, QStringLiteral("Black"), 0, 3},
      {21, false, false, false, QStringLiteral("Red"), 0, 3},
      {25, false, false, true, QStringLiteral("Red"), 0, 3},
      {29, false, false, true, QStringLiteral("Red"), 1, 3},
      {33, false, false, true, QStringLiteral("Red"), 1, 9},
  };
  // The tool bar moves with the arrow keys.
  QTest::keyClick(Memo(), Qt::Key_Home, Qt::ControlModifier);
  int at = 0;
  for (const Stop& s : stops) {
    while (at < s.caret) {
      QTest::keyClick(Memo(), Qt::Key_Right);
      ++at;
    }
    const QString where = QStringLiteral("caret %1").arg(s.caret);
    QVERIFY2(B("tbBold")->isChecked() == s.bold, qPrintable(where));
    QVERIFY2(B("tbSuper")->isChecked() == s.super, qPrintable(where));
    QVERIFY2(!B("tbSub")->isChecked(), qPrintable(where));
    QVERIFY2(B("tbShadow")->isChecked() == s.shadow, qPrintable(where));
    QVERIFY2(e_->ColorBox()->currentText() == s.colour, qPrintable(where));
    QCOMPARE(e_->FontComboBox()->currentIndex(), s.font);
    QVERIFY2(e_->SizeComboBox()->currentIndex() == s.size, qPrintable(where));
  }
  // And with a click.
  Caret(5);
  QTest::mouseClick(Memo()->viewport(), Qt::LeftButton, {}, Memo()->cursorRect().center());
  QVERIFY(B("tbBold")->isChecked());
  QCOMPARE(Memo()->textCursor().position(), 5);
  // While text is selected the tool bar keeps what it showed.
  Select(0, 20);
  QTest::keyClick(Memo(), Qt::Key_Right, Qt::ShiftModifier);
  QVERIFY(B("tbBold")->isChecked());
}

void TitleEditorTest::UndoRestoresTheTextBeforeTheLastTag() {
  // Before any tag: the text box's own undo.
  Type(QString());
  QTest::keyClicks(Memo(), QStringLiteral("abc"));
  QTest::mouseClick(B("tbUndo"), Qt::LeftButton);
  QCOMPARE(Text(), QString());

  // After a tag: the text as it was before it, blank and later lines kept.
  QString lines;
  for (int k = 1; k <= 12; ++k) lines += (k == 4 ? QString() : QStringLiteral("line %1").arg(k)) + QLatin1Char('\n');
  lines += QStringLiteral("xy");
  Type(lines);
  Select(lines.size() - 2, lines.size());
  QTest::mouseClick(B("tbBold"), Qt::LeftButton);
  QVERIFY(Text().endsWith(QStringLiteral("[b]xy[/b]")));
  QTest::keyClicks(Memo(), QStringLiteral("z"));
  QTest::mouseClick(B("tbUndo"), Qt::LeftButton);
  QCOMPARE(Text(), lines);
  // The undo button keeps restoring that one text.
  QTest::keyClicks(Memo(), QStringLiteral("q"));
  QTest::mouseClick(B("tbUndo"), Qt::LeftButton);
  QCOMPARE(Text(), lines);
  // The menu's undo is the text box's own: it takes the restore back.
  e_->MenuItem(QStringLiteral("pmUndo"))->trigger();
  QCOMPARE(Text(), lines + QStringLiteral("q"));
}

void TitleEditorTest::TextGoesInAndOutWithLineBreaks() {
  e_->SetText("Time [_]s[-]\n[i]t[/i] / \u00B0C\n");
  QCOMPARE(Memo()->blockCount(), 3);
  QCOMPARE(e_->Text(), std::string("Time [_]s[-]\n[i]t[/i] / \u00B0C\n"));
  // Positions count characters, not bytes: a tag after a degree sign.
  QTest::mouseClick(Memo()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
  Select(25, 26);
  QTest::mouseClick(B("tbBold"), Qt::LeftButton);
  QCOMPARE(e_->Text(), std::string("Time [_]s[-]\n[i]t[/i] / \u00B0[b]C[/b]\n"));
}

void TitleEditorTest::LanguageFileGivesCaptionsHintsAndFontNames() {
  const QString path = dir_->path() + QStringLiteral("/quillplot.lng");
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("[TitleEditor]\npmBold.Caption=&Fett\npmSup.Caption=Hoch\ntbShadow.Hint=Schatten\n"
          "Msg1=MS Mincho\nMsg2=MS Gothic\nMsg3=a<br>b\n");
  f.close();
  e_->SetLanguageFile(path.toStdString());
  e_->FrameEnter();
  QCOMPARE(e_->MenuItem(QStringLiteral("pmBold"))->text(), QStringLiteral("&Fett"));
  QCOMPARE(B("tbBold")->toolTip(), QStringLiteral("Fett"));
  QCOMPARE(B("tbSuper")->toolTip(), QStringLiteral("Hoch"));
  QCOMPARE(B("tbShadow")->toolTip(), QStringLiteral("Schatten"));
  // Keys the file lacks keep their texts.
  QCOMPARE(e_->MenuItem(QStringLiteral("pmCut"))->text(), QStringLiteral("Cu&t"));
  QVERIFY(e_->Msg(3).startsWith(QStringLiteral("a")) && e_->Msg(3).contains(QLatin1Char('\n')));
  QCOMPARE(e_->MenuItem(QStringLiteral("pmSup"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Up")));
  QCOMPARE(e_->MenuItem(QStringLiteral("pmSub"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Down")));

  // Msg1 names the mincho-style font: a selection in it returns to [m].
  THyperText japanese;
  japanese.LANG = 128;
  japanese.FontNameM = "MS Mincho";
  e_->SetRenderer(&japanese);
  e_->FrameEnter();
  Type(QStringLiteral("[m]ab"));
  Select(3, 4);
  Choose(e_->FontComboBox(), 0);
  QCOMPARE(Text(), QStringLiteral("[m][a]a[m]b"));
  e_->SetRenderer(nullptr);
}

void TitleEditorTest::WiredRendererGivesTheFontItems() {
  THyperText main;
  main.FontNameA = "Liberation Sans";
  main.FontNameG = "Noto Sans CJK JP";
  e_->SetRenderer(&main);
  e_->FrameEnter();
  QComboBox* box = e_->FontComboBox();
  QCOMPARE(box->count(), 6);
  const char* expected[] = {"Liberation Sans", "Symbol", "Times New Roman", "Verdana", "Noto Sans CJK JP", ""};
  for (int k = 0; k < 6; ++k) QCOMPARE(box->itemText(k), QString::fromLatin1(expected[k]));
  // A caret after [s] shows item 1; the renderer itself is not touched.
  main.Shadow = true;
  Type(QStringLiteral("[s]p"));
  QCOMPARE(box->currentIndex(), 1);
  QVERIFY(main.Shadow);
  QCOMPARE(main.TargetCanvas, nullptr);
  e_->SetRenderer(nullptr);
}

namespace {

// A dialog of its own: another field, then the panel.
struct PanelDialog {
  PanelDialog() {
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(other);
    layout->addWidget(editor);
  }
  QWidget dialog;
  QLineEdit* other = new QLineEdit(&dialog);
  TTitleEditor* editor = new TTitleEditor(&dialog);
};

}  // namespace

void TitleEditorTest::FocusCrossingThePanelSignalsEnterAndExit() {
  e_.reset();
  PanelDialog d;
  QWidget& dialog = d.dialog;
  QLineEdit* other = d.other;
  TTitleEditor* editor = d.editor;
  int entered = 0, exited = 0;
  connect(editor, &TTitleEditor::Entered, this, [&] { ++entered; });
  connect(editor, &TTitleEditor::Exited, this, [&] { ++exited; });
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  other->setFocus();
  QTRY_VERIFY(other->hasFocus());
  editor->Memo()->setFocus();
  QTRY_COMPARE(entered, 1);
  QCOMPARE(exited, 0);
  other->setFocus();
  QTRY_COMPARE(exited, 1);
  QCOMPARE(entered, 1);
}

// Deleting the panel while its memo holds the focus moves the focus during
// QWidget's destructor, when the panel is half gone: it must not answer.
void TitleEditorTest::PanelDeletedWithTheFocusSignalsNothing() {
  e_.reset();
  PanelDialog d;
  int exited = 0;
  connect(d.editor, &TTitleEditor::Exited, this, [&] { ++exited; });
  d.dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
  d.editor->Memo()->setFocus();
  QTRY_VERIFY(d.editor->Memo()->hasFocus());
  delete d.editor;
  QCOMPARE(exited, 0);
  QVERIFY(d.other->isVisible());
}

QTEST_MAIN(TitleEditorTest)
#include "TitleEditorTest.moc"
