// The dialogs as laid out on the screen, in English and with the German
// language file: every dialog fits a 1280 x 1024 screen, and every label,
// button, check box and combo box item shown has room for its whole text
// (measured in the control's font). And the curve dialog's own layout: its
// fixed boxes beside their parameters, the formula's fault in a label.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTableWidget>
#include <memory>

#include "maths/InterfaceLanguage.h"
#include "model/MessageTable.h"
#include "model/Platform.h"
#include "model/UserQuestions.h"
#include "tests/ui/CurveFixture.h"
#include "tests/ui/WindowFixture.h"
#include "ui/AboutBox.h"
#include "ui/ArrowDialog.h"
#include "ui/AxisDialog.h"
#include "ui/CurveDialog.h"
#include "ui/DSlist.h"
#include "ui/DataSeriesDialog.h"
#include "ui/DataSeriesDialogForContour.h"
#include "ui/FontSelector.h"
#include "ui/FrameDialog.h"
#include "ui/GlobalVariablesDialog.h"
#include "ui/IntegralDialog.h"
#include "ui/LegendDialog.h"
#include "ui/MyMessageDlg.h"
#include "ui/SlideProgram.h"
#include "ui/TitleEditor.h"

namespace {

// The screen every dialog must fit, less a window manager's frame.
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
constexpr int kFrameWidth = 10, kFrameHeight = 40;

QString Plain(QString text) {
  text.remove(QLatin1Char('&'));
  return text;
}

// The widest line of `text`.
int TextWidth(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// Every control of `dialog` that shows too little of its text, and the
// dialog itself when it is larger than the screen.
QStringList Clipped(QWidget* dialog) {
  QStringList faults;
  const QSize size = dialog->frameGeometry().size();
  if (size.width() + kFrameWidth > kScreenWidth || size.height() + kFrameHeight > kScreenHeight)
    faults << QStringLiteral("the window is %1 x %2").arg(size.width()).arg(size.height());
  const auto name = [](const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  };
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(dialog) || label->text().isEmpty() || label->wordWrap() ||
        label->textFormat() == Qt::RichText || !label->pixmap().isNull())
      continue;
    const int need = TextWidth(label->fontMetrics(), Plain(label->text()));
    if (need > label->contentsRect().width())
      faults << QStringLiteral("label %1 '%2' needs %3 px, has %4").arg(name(label), label->text()).arg(need)
                    .arg(label->contentsRect().width());
  }
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(dialog) || button->text().isEmpty() || button->inherits("QToolButton")) continue;
    // The part of the control the style draws its text in.
    QStyleOptionButton option;
    option.initFrom(button);
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button) != nullptr) contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button) != nullptr) contents = QStyle::SE_RadioButtonContents;
    const int room = button->style()->subElementRect(contents, &option, button).width();
    const int need = TextWidth(button->fontMetrics(), Plain(button->text()));
    if (need > room)
      faults << QStringLiteral("button %1 '%2' needs %3 px, has %4").arg(name(button), button->text()).arg(need).arg(room);
  }
  for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
    if (!combo->isVisibleTo(dialog) || combo->isEditable()) continue;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    const int room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
    for (int k = 0; k < combo->count(); ++k) {
      int need = combo->fontMetrics().horizontalAdvance(combo->itemText(k));
      if (!combo->itemIcon(k).isNull()) need += combo->iconSize().width() + 4;
      if (need > room)
        faults << QStringLiteral("combo box %1 item '%2' needs %3 px, has %4").arg(name(combo), combo->itemText(k))
                      .arg(need).arg(room);
    }
  }
  for (QGroupBox* box : dialog->findChildren<QGroupBox*>()) {
    if (!box->isVisibleTo(dialog) || box->title().isEmpty()) continue;
    const int need = box->fontMetrics().horizontalAdvance(Plain(box->title())) + 8;
    if (need > box->width())
      faults << QStringLiteral("group %1 '%2' needs %3 px, has %4").arg(name(box), box->title()).arg(need).arg(box->width());
  }
  return faults;
}

}  // namespace

class DialogLayoutTest : public QObject, protected CurveFixture {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // The program's interface font: the toolkit's face at 10 points.
    QFont font = QApplication::font();
    font.setPointSize(10);
    QApplication::setFont(font);
  }
  void init() { Init(); }
  void cleanup() {
    qputenv("QUILLPLOT_HOME", kept_);
    Cleanup();
  }

  void EveryDialogFitsTheScreenAndItsTexts_data();
  void EveryDialogFitsTheScreenAndItsTexts();
  void FixedBoxesStandBesideTheirParameters();
  void FormulaFaultShowsInTheDialog();
  void PreviewColumnsHoldTheirNumbers();
  void TitleEditorShowsItsNamesBeforeTheFirstClick();

 private:
  // A program folder whose language file is the German one.
  void UseGerman() {
    const QString folder = home_->path() + QStringLiteral("/program");
    QDir().mkpath(folder);
    QFile::copy(Source(QStringLiteral("Default.qpf")), folder + QStringLiteral("/Default.qpf"));
    QFile::link(Source(QStringLiteral("Help")), folder + QStringLiteral("/Help"));
    QVERIFY(QFile::copy(Source(QStringLiteral("quillplot-German.lng")),
                        folder + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".lng")));
    qputenv("QUILLPLOT_HOME", folder.toUtf8());
  }
  // A figure model on a small data file, its program folder the language's.
  std::unique_ptr<FigureModel> Model() {
    auto m = std::make_unique<FigureModel>();
    m->SetInitialParameters();
    m->AppPath = FindAppPath();
    m->FigFileName[0] = (home_->path() + QStringLiteral("/figure.qpf")).toStdString();
    const QString data = home_->path() + QStringLiteral("/s1.txt");
    QFile f(data);
    if (f.open(QIODevice::WriteOnly)) f.write("1 0.987179 3\n2 4 5\n3 6 7\n");
    m->NumDataSeries = 1;
    m->DS = 1;
    m->DataSeries[1] = data.toStdString();
    // The numeral font of a figure, which the title editors start in.
    m->FontName = "Arial";
    m->FontSize = 10;
    return m;
  }
  // Shows `dialog` as the program does (loaded, then shown) and lists its faults.
  template <class Dialog>
  void Check(QStringList& faults, const QString& name, Dialog& dialog) {
    if constexpr (requires { dialog.FormShow(); }) dialog.FormShow();
    dialog.show();
    QApplication::processEvents();
    for (const QString& f : Clipped(&dialog)) faults << name + QStringLiteral(": ") + f;
    dialog.hide();
  }

  QByteArray kept_ = qgetenv("QUILLPLOT_HOME");
};

void DialogLayoutTest::EveryDialogFitsTheScreenAndItsTexts_data() {
  QTest::addColumn<bool>("german");
  QTest::newRow("English") << false;
  QTest::newRow("German") << true;
}

void DialogLayoutTest::EveryDialogFitsTheScreenAndItsTexts() {
  QFETCH(bool, german);
  if (german) UseGerman();
  MessageTable msg;
  LoadInterfaceLanguage(LanguageFilePath(FindAppPath()), msg);
  ScriptedQuestions ui;
  THyperText renderer;
  QStringList faults;

  auto m = Model();
  {
    TDataSeriesDialog series(*m, ui, msg);
    Check(faults, QStringLiteral("data series dialog"), series);
    m->Scatter = false;
    TDataSeriesDialogForContour contour(*m, ui, msg);
    Check(faults, QStringLiteral("contour series dialog"), contour);
    m->Scatter = true;
    TDSlist list(*m, ui, nullptr);
    list.show();
    QApplication::processEvents();
    for (const QString& f : Clipped(&list)) faults << QStringLiteral("series list: ") + f;
    list.hide();
  }
  {
    m->NumDataSeries = 2;
    m->DS = 2;
    m->DataSeries[2] = " y = a*x+b  <>  ?";
    TCurveDialog drawn(*m, ui, "");
    Check(faults, QStringLiteral("curve dialog"), drawn);
    m->CurveMode[2] = 2;
    m->ObjDataSeries[2] = 1;
    TCurveDialog fit(*m, ui, "");
    Check(faults, QStringLiteral("curve dialog fitting"), fit);
    m->CurveMode[2] = 1;
    TCurveDialog linear(*m, ui, "");
    Check(faults, QStringLiteral("curve dialog linear"), linear);
    TIntegralDialog integral(*m, ui, nullptr, nullptr);
    Check(faults, QStringLiteral("integral"), integral);
    TGlobalVariablesDialog common(*m, ui);
    Check(faults, QStringLiteral("common parameters"), common);
  }
  {
    auto e = Model();
    for (int axis : {1, 3}) {
      e->AxisMode = static_cast<std::int8_t>(axis);
      TAxisDialog dialog(*e, ui, renderer);
      Check(faults, QStringLiteral("axis dialog %1").arg(axis), dialog);
    }
    TFrameDialog frame(*e, ui, renderer, nullptr);
    Check(faults, QStringLiteral("frame dialog"), frame);
    e->target = 6;
    TLegendDialog legend(*e, ui, renderer);
    Check(faults, QStringLiteral("legend dialog"), legend);
    e->NA = 1;
    TArrowProperties arrow(*e, ui, true);
    Check(faults, QStringLiteral("arrow dialog"), arrow);
  }
  TSlideProgram slides("/talk/talk.fgs", {"a.qpf"}, ui, {});
  Check(faults, QStringLiteral("slide list"), slides);
  TAboutBox about(QStringLiteral("/help"));
  Check(faults, QStringLiteral("about box"), about);
  TFontSelector fonts(renderer, {"Arial"});
  Check(faults, QStringLiteral("font selector"), fonts);
  TMyMessageDlg box;
  for (const char* option : {"YesNoCancelHelp", "OKCancelHelp"}) {
    box.PrepareMessage(QStringLiteral("?"), QStringLiteral("Quillplot"), QString::fromLatin1(option), 1);
    Check(faults, QStringLiteral("message box ") + QString::fromLatin1(option), box);
  }
  QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n  ") + faults.join(QStringLiteral("\n  "))));
}

// Fixed box k stands level with parameter k of the grid, in every mode
// that shows the boxes.
void DialogLayoutTest::FixedBoxesStandBesideTheirParameters() {
  auto m = Model();
  ScriptedQuestions ui;
  m->NumDataSeries = 2;
  m->DS = 2;
  m->CurveMode[2] = 2;
  m->ObjDataSeries[2] = 1;
  m->DataSeries[2] = " y = a*x+b  <>  ?";
  TCurveDialog dialog(*m, ui, "");
  dialog.FormShow();
  dialog.show();
  QApplication::processEvents();
  for (int k = 1; k <= 7; ++k) {
    QCheckBox* box = dialog.chkFixed[k];
    QVERIFY(box->isVisible());
    const QRect cell = dialog.StringGrid->visualRect(dialog.StringGrid->model()->index(k - 1, 1));
    const QRect row(dialog.StringGrid->viewport()->mapTo(&dialog, cell.topLeft()), cell.size());
    const int centre = box->mapTo(&dialog, box->rect().center()).y();
    QVERIFY2(centre >= row.top() && centre <= row.bottom(),
             qPrintable(QStringLiteral("box %1 at y %2, its parameter's row %3..%4").arg(k).arg(centre).arg(row.top())
                            .arg(row.bottom())));
    // Beside it, not over it.
    QVERIFY(box->mapTo(&dialog, QPoint(0, 0)).x() >= row.right());
  }
}

// A formula that does not compile says why in a label of the dialog.
void DialogLayoutTest::FormulaFaultShowsInTheDialog() {
  auto m = Model();
  ScriptedQuestions ui;
  m->NumDataSeries = 2;
  m->DS = 2;
  m->DataSeries[2] = " y = a*x+b  <>  ?";
  TCurveDialog dialog(*m, ui, "");
  dialog.FormShow();
  dialog.show();
  auto* fault = dialog.findChild<QLabel*>(QStringLiteral("lblFormulaError"));
  QVERIFY2(fault != nullptr, "the dialog has no place for the formula's fault");
  QVERIFY(!fault->isVisible());
  dialog.cbExpression->setEditText(QStringLiteral("a*(x+b"));
  QTest::mouseClick(dialog.OK, Qt::LeftButton);
  QVERIFY(fault->isVisible());
  QVERIFY2(!fault->text().isEmpty(), "the fault is shown empty");
  QVERIFY(dialog.isVisible());
  // Put right, the fault goes.
  dialog.cbExpression->setEditText(QStringLiteral("a*(x+b)"));
  QTest::mouseClick(dialog.OK, Qt::LeftButton);
  QVERIFY(!fault->isVisible());
}

// The preview's columns hold their numbers whole, also a long one that
// follows a short one in the same column.
void DialogLayoutTest::PreviewColumnsHoldTheirNumbers() {
  auto m = Model();
  QFile f(QString::fromStdString(m->DataSeries[1]));
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("1 0.5 3\n2 0.987179 -12345.678\n");
  f.close();
  ScriptedQuestions ui;
  const MessageTable msg;
  TDataSeriesDialog dialog(*m, ui, msg);
  dialog.FormShow();
  dialog.show();
  QApplication::processEvents();
  const QFontMetrics fm = dialog.StringGrid->fontMetrics();
  for (const auto& [column, text] : {std::pair{1, QStringLiteral("0.987179")}, std::pair{2, QStringLiteral("-12345.678")}}) {
    const int need = fm.horizontalAdvance(text) + 6;
    QVERIFY2(dialog.StringGrid->columnWidth(column) >= need,
             qPrintable(QStringLiteral("column %1 is %2 px for '%3' (%4 px)").arg(column).arg(dialog.StringGrid->columnWidth(column))
                            .arg(text).arg(need)));
  }
}

// The frame dialog's title editor shows its font and colour names (in the
// language of the program) as soon as it is shown, not after a first click.
void DialogLayoutTest::TitleEditorShowsItsNamesBeforeTheFirstClick() {
  UseGerman();
  auto m = Model();
  ScriptedQuestions ui;
  THyperText renderer;
  TFrameDialog frame(*m, ui, renderer, nullptr);
  frame.FormShow();
  frame.show();
  QApplication::processEvents();
  auto* editor = frame.findChild<TTitleEditor*>();
  QVERIFY(editor != nullptr);
  QVERIFY2(!editor->Memo()->hasFocus(), "the test wants the focus elsewhere");
  QVERIFY2(editor->FontComboBox()->count() > 0, "no font names");
  QVERIFY(!editor->FontComboBox()->currentText().isEmpty());
  QCOMPARE(editor->ColorBox()->currentText(), QStringLiteral("Schwarz"));
}

QTEST_MAIN(DialogLayoutTest)
#include "DialogLayoutTest.moc"
