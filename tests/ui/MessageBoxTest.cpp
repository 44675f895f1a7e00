// The program's message box and input box through their real widgets.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "model/TextFields.h"
#include "tests/ui/ModalAnswer.h"
#include "ui/MyMessageDlg.h"
#include "ui/SplashMessage.h"

// A Qt Test suite that drives the program's message box (TMyMessageDlg) and splash message
// (TSplashMessage) through their real widgets and checks their geometry, answers and texts. Each
// test named with _data fills a table of rows, and the test of the same name reads the current row
// back with QFETCH. Calls such as MsgBox and ReceiveString block while their dialog runs, so the
// answer is registered beforehand with WhenModal as a callback that is given the dialog widget. A
// second box opened over the first is answered by a nested WhenModal that is passed the outer
// widget. The global decimal separator is changed in one test and put back before any check.
class MessageBoxTest : public QObject {
  Q_OBJECT
 private slots:
  void ButtonRowsFollowTheOption_data();
  void ButtonRowsFollowTheOption();
  void ButtonsAnswerWithTheirNames_data();
  void ButtonsAnswerWithTheirNames();
  void ClosingByTheFrameIsCancel();
  void HelpShowsItsHintAndLeavesTheBoxOpen();
  void LinesStartingWithPunctuationWidenTheMemo();
  void EmptyLinesAreShown();
  void InputBoxPlacesPromptFieldUnitsAndButtons();
  void InputBoxGivesItsTextHoweverClosed();
  void FloatInputUsesTheLocaleSeparator();
  void FloatInputThatIsNoNumberGivesNothing();
  void SplashClosesItself();
};

using Lefts = QList<int>;
// Registers QList<int> with the meta-type system so it can be a QTest column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Lefts)

// Option, the buttons from left to right with their left edges, and the window width.
void MessageBoxTest::ButtonRowsFollowTheOption_data() {
  QTest::addColumn<QString>("option");
  QTest::addColumn<QStringList>("order");
  QTest::addColumn<Lefts>("lefts");
  QTest::addColumn<int>("width");
  // Neighbouring buttons sit 85 pixels apart, which is the 65-pixel button width plus a 20-pixel
  // gap: 145 + 85 = 230.
  QTest::newRow("OKHelp") << "OKHelp" << QStringList{"btnOK", "btnHelp"} << Lefts{145, 230} << 460;
  QTest::newRow("OKCancelHelp") << "OKCancelHelp" << QStringList{"btnOK", "btnCancel", "btnHelp"}
                                << Lefts{102, 187, 272} << 459;
  // Cancel is expected between Yes and No, not last of the three.
  QTest::newRow("YesNoCancelHelp") << "YesNoCancelHelp" << QStringList{"btnYes", "btnCancel", "btnNo", "btnHelp"}
                                   << Lefts{60, 145, 230, 315} << 460;
  QTest::newRow("YesNo") << "YesNo" << QStringList{"btnYes", "btnNo"} << Lefts{135, 220} << 440;
  // w = 235: Margin = (440 - 235) div 2 - 85 = 17.
  QTest::newRow("YesNoHelp") << "YesNoHelp" << QStringList{"btnYes", "btnNo", "btnHelp"} << Lefts{102, 187, 272}
                             << 459;
}

void MessageBoxTest::ButtonRowsFollowTheOption() {
  QFETCH(QString, option);
  QFETCH(QStringList, order);
  QFETCH(Lefts, lefts);
  QFETCH(int, width);
  TMyMessageDlg box;
  box.PrepareMessage(QStringLiteral("Would you like to save the properties of the current figure?"),
                     QStringLiteral("Quillplot"), option, 7);
  QCOMPARE(box.width(), width);
  QCOMPARE(box.windowTitle(), QStringLiteral("Quillplot"));
  // Buttons that were never created are nullptr, so they are skipped along with hidden ones.
  // Sorting by x makes the check follow the on-screen order, not the order of this array.
  QPushButton* all[] = {box.btnYes(), box.btnNo(), box.btnOK(), box.btnCancel(), box.btnHelp()};
  QStringList shown;
  Lefts shownLefts;
  QList<QPushButton*> visible;
  for (QPushButton* b : all)
    if (b != nullptr && !b->isHidden()) visible << b;
  std::sort(visible.begin(), visible.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  for (QPushButton* b : visible) {
    shown << b->objectName();
    shownLefts << b->x();
    // Every visible button has the same 65 by 22 size and sits at the top edge of Panel1.
    QCOMPARE(b->width(), 65);
    QCOMPARE(b->height(), 22);
    QCOMPARE(b->y(), 0);
  }
  QCOMPARE(shown, order);
  QCOMPARE(shownLefts, lefts);
  // Panel1 keeps the same 438 by 40 size even though the window is 440, 459 or 460 wide.
  QCOMPARE(box.Panel1()->width(), 438);
  QCOMPARE(box.Panel1()->height(), 40);
  // The help context is only checked for options that include a Help button.
  if (option.contains(QLatin1String("Help"))) QCOMPARE(box.HelpContext(), 7);
}

void MessageBoxTest::ButtonsAnswerWithTheirNames_data() {
  QTest::addColumn<QString>("option");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("answer");
  QTest::newRow("OK") << "OKHelp" << "btnOK" << "OK";
  QTest::newRow("Cancel") << "OKCancelHelp" << "btnCancel" << "Cancel";
  QTest::newRow("Yes") << "YesNoCancelHelp" << "btnYes" << "Yes";
  QTest::newRow("No") << "YesNoCancelHelp" << "btnNo" << "No";
  QTest::newRow("No of two") << "YesNo" << "btnNo" << "No";
}

void MessageBoxTest::ButtonsAnswerWithTheirNames() {
  QFETCH(QString, option);
  QFETCH(QString, button);
  QFETCH(QString, answer);
  TMyMessageDlg box;
  // The answer must be registered before MsgBox, because MsgBox does not return until the box is
  // closed. The callback finds the button by its object name.
  WhenModal([button](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton); });
  // The answer is the button's object name without its "btn" prefix, as the table gives it.
  QCOMPARE(box.MsgBox(QStringLiteral("Question?"), QStringLiteral("Quillplot"), option, 0), answer);
  // The buttons made for the message are gone again.
  QVERIFY(box.btnYes() == nullptr && box.btnNo() == nullptr && box.btnCancel() == nullptr);
  // The memo made for the message is released as well as the buttons.
  QVERIFY(box.MsgBrd() == nullptr);
}

void MessageBoxTest::ClosingByTheFrameIsCancel() {
  TMyMessageDlg box;
  // Closing through the window gives "Cancel" even for OKHelp, which shows no Cancel button.
  WhenModal([](QWidget* w) { w->close(); });
  QCOMPARE(box.MsgBox(QStringLiteral("Text"), QStringLiteral("Quillplot"), QStringLiteral("OKHelp"), 0),
           QStringLiteral("Cancel"));
}

void MessageBoxTest::HelpShowsItsHintAndLeavesTheBoxOpen() {
  TMyMessageDlg box;
  QString hint;
  bool stillOpen = false;
  WhenModal([&](QWidget* w) {
    // The hint box comes up over the message box; read it, close it, then press OK.
    WhenModal(
        [&](QWidget* h) {
          auto* mb = qobject_cast<QMessageBox*>(h);
          if (mb != nullptr) hint = mb->text();
          h->close();
          // The click is deferred to the event loop, so it runs after the hint box has closed.
          // Reading isVisible at that point shows that Help did not end the message box.
          QTimer::singleShot(0, [&] {
            stillOpen = box.isVisible();
            QTest::mouseClick(box.btnOK(), Qt::LeftButton);
          });
        },
        w);
    // This click opens the hint box, and the nested callback above answers it.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnHelp")), Qt::LeftButton);
  });
  QCOMPARE(box.MsgBox(QStringLiteral("Text"), QStringLiteral("Quillplot"), QStringLiteral("OKHelp"), 0),
           QStringLiteral("OK"));
  QCOMPARE(hint, QStringLiteral("Press [F1] key to invoke help"));
  QVERIFY(stillOpen);
}

void MessageBoxTest::LinesStartingWithPunctuationWidenTheMemo() {
  TMyMessageDlg box;
  const QFontMetrics fm(box.font());
  // A first line that just fills the memo, so the comma starts the second one.
  QString word;
  while (fm.horizontalAdvance(word + QLatin1Char('x')) <= 361) word += QLatin1Char('x');
  box.PrepareMessage(word + QStringLiteral("\n, and more"), QStringLiteral("Quillplot"), QStringLiteral("OKHelp"), 0);
  // A second line that starts with a comma widens the memo by 6 pixels, from 361 to 367.
  QCOMPARE(box.MsgBrd()->width(), 367);
  box.PrepareMessage(word + QStringLiteral("\nand more"), QStringLiteral("Quillplot"), QStringLiteral("OKHelp"), 0);
  QCOMPARE(box.MsgBrd()->width(), 361);
  // PrepareMessage was called directly rather than through MsgBox, so the controls it built are
  // released here.
  box.ReleaseControls();
}

void MessageBoxTest::EmptyLinesAreShown() {
  TMyMessageDlg box;
  box.PrepareMessage(QStringLiteral("One\n\nThree"), QStringLiteral("Quillplot"), QStringLiteral("YesNo"), 0);
  // The second PrepareMessage lays the same box out again, so the two heights can be compared.
  const int three = box.MsgBrd()->height();
  box.PrepareMessage(QStringLiteral("One"), QStringLiteral("Quillplot"), QStringLiteral("YesNo"), 0);
  const int one = box.MsgBrd()->height();
  QVERIFY(three > one);
  // The button row sits 10 pixels under the memo, the window 20 under the row.
  QCOMPARE(box.Panel1()->y(), 16 + one + 10);
  QCOMPARE(box.height(), box.Panel1()->y() + 40 + 20);
  box.ReleaseControls();
}

void MessageBoxTest::InputBoxPlacesPromptFieldUnitsAndButtons() {
  TMyMessageDlg box;
  const QString prompt = QStringLiteral("Please enter the display magnification you want. ");
  box.PrepareInput(QStringLiteral("Quillplot"), prompt, QStringLiteral("%"), QStringLiteral("100"), 40, 3);
  const QFontMetrics labels(box.PromptLabel()->font());
  const int promptWidth = labels.horizontalAdvance(prompt);
  QCOMPARE(box.PromptLabel()->x(), 16);
  QCOMPARE(box.PromptLabel()->width(), promptWidth);
  // Left to right: the prompt at 16, then a 5-pixel gap, the field 40 wide, another 5-pixel gap
  // and the units label.
  QCOMPARE(box.InputField()->x(), 16 + promptWidth + 5);
  QCOMPARE(box.InputField()->width(), 40);
  QCOMPARE(box.InputField()->y(), 18);
  QCOMPARE(box.UnitLabel()->text(), QStringLiteral("%"));
  const int unitLeft = 16 + promptWidth + 5 + 40 + 5;
  QCOMPARE(box.UnitLabel()->x(), unitLeft);
  // The window is the units text width plus unitLeft plus a 24-pixel margin, so wider units widen
  // the window.
  const int width = QFontMetrics(box.font()).horizontalAdvance(QStringLiteral("%")) + unitLeft + 24;
  QCOMPARE(box.width(), width);
  QCOMPARE(box.Panel1()->width(), width - 2);
  // OK sits at a quarter of the window width and Help at 55 percent. The float product is
  // truncated before the integer division: a width of 400 gives 500 / 5 = 100 and 1100 / 5 = 220.
  QCOMPARE(box.btnOK()->x(), static_cast<int>(static_cast<float>(width * 1.25f)) / 5);
  QCOMPARE(box.btnHelp()->x(), static_cast<int>(static_cast<float>(width * 2.75f)) / 5);
  QVERIFY(!box.btnOK()->isHidden() && !box.btnHelp()->isHidden());
  // Panel1 starts 15 pixels below the field, and the window ends 22 pixels below Panel1's 40-pixel
  // height.
  QCOMPARE(box.Panel1()->y(), 18 + box.InputField()->height() + 15);
  QCOMPARE(box.height(), box.Panel1()->y() + 40 + 22);
  QCOMPARE(box.InputField()->text(), QStringLiteral("100"));
  QCOMPARE(box.HelpContext(), 3);
  // A longer units text widens the window by its width.
  box.PrepareInput(QStringLiteral("Quillplot"), prompt, QStringLiteral("inch      "), QStringLiteral("14"), 40, 36);
  QCOMPARE(box.width(), QFontMetrics(box.font()).horizontalAdvance(QStringLiteral("inch      ")) + unitLeft + 24);
  box.ReleaseControls();
}

void MessageBoxTest::InputBoxGivesItsTextHoweverClosed() {
  TMyMessageDlg box;
  WhenModal([](QWidget* w) {
    // findChild without a name returns the first line edit it finds, the input box's field.
    auto* field = w->findChild<QLineEdit*>();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("150"));
    QTest::keyClick(field, Qt::Key_Return);
  });
  QCOMPARE(box.ReceiveString(QStringLiteral("Quillplot"), QStringLiteral("Zoom "), QStringLiteral("%"),
                             QStringLiteral("100"), 40, 3),
           QStringLiteral("150"));
  // The second call reuses the same box. Typing "7" after End appends to "100", and closing
  // through the window still returns the edited text "1007".
  WhenModal([](QWidget* w) {
    auto* field = w->findChild<QLineEdit*>();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("7"));
    w->close();
  });
  QCOMPARE(box.ReceiveString(QStringLiteral("Quillplot"), QStringLiteral("Zoom "), QStringLiteral("%"),
                             QStringLiteral("100"), 40, 3),
           QStringLiteral("1007"));
}

void MessageBoxTest::FloatInputUsesTheLocaleSeparator() {
  // The decimal separator is global, so it is saved and put back before the QCOMPAREs. A failing
  // QCOMPARE returns at once and would otherwise leave the comma in place.
  const char kept = DecimalSeparator();
  SetDecimalSeparator(',');
  TMyMessageDlg box;
  QString shown;
  WhenModal([&](QWidget* w) {
    auto* field = w->findChild<QLineEdit*>();
    shown = field->text();
    field->setText(QStringLiteral("2,25"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
  });
  const std::optional<double> value =
      box.ReceiveFloat(QStringLiteral("Quillplot"), QStringLiteral("Value "), QStringLiteral("%"), 1.5, 40, 3);
  SetDecimalSeparator(kept);
  // The default value 1.5 is shown using the comma separator.
  QCOMPARE(shown, QStringLiteral("1,5"));
  QVERIFY(value.has_value());
  QCOMPARE(*value, 2.25);
}

void MessageBoxTest::FloatInputThatIsNoNumberGivesNothing() {
  TMyMessageDlg box;
  QString report;
  WhenModal([&](QWidget* w) {
    w->findChild<QLineEdit*>()->setText(QStringLiteral("abc"));
    // Text that is no number brings up an error box over the input box, and this nested callback
    // records that box's text.
    WhenModal(
        [&](QWidget* error) {
          if (auto* mb = qobject_cast<QMessageBox*>(error)) report = mb->text();
          error->close();
        },
        w);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
  });
  const std::optional<double> value =
      box.ReceiveFloat(QStringLiteral("Quillplot"), QStringLiteral("Value "), QStringLiteral("%"), 1.5, 40, 3);
  // An input that cannot be read as a number gives an empty optional, not a default value.
  QVERIFY(!value.has_value());
  QVERIFY2(report.contains(QStringLiteral("abc")), qPrintable(report));
}

void MessageBoxTest::SplashClosesItself() {
  TSplashMessage splash;
  // The duration is given in seconds, so 1 becomes a timer interval of 1000 ms.
  splash.Prepare(QStringLiteral("Welcome"), 1);
  QCOMPARE(splash.Timer1()->interval(), 1000);
  QCOMPARE(splash.Label1()->palette().color(QPalette::WindowText), QColor(Qt::blue));
  // The splash is 84 pixels wider than its text.
  QCOMPARE(splash.width(), QFontMetrics(splash.Label1()->font()).horizontalAdvance(QStringLiteral("Welcome")) + 84);
  QElapsedTimer clock;
  clock.start();
  splash.MyMessage(QStringLiteral("Welcome"), 1);
  // MyMessage returns only after the timer has closed the splash. The 900 ms lower bound allows
  // for timer slack.
  QVERIFY(clock.elapsed() >= 900);
  QVERIFY(!splash.isVisible());
}

// The test class is declared in this .cpp with Q_OBJECT, so its moc output must be included here.
QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
