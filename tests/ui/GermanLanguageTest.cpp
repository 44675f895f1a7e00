// The German language file shipped with the program, loaded as the
// program's language file: every caption, hint, tab, button, group title,
// item list and message of the main window and of each dialog takes the
// file's text, none is left empty and none stays in English, except words
// that are the same in both.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <map>

#include "maths/CurveDialogMessages.h"
#include "maths/InterfaceLanguage.h"
#include "model/IniFile.h"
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
#include "ui/HelpReader.h"
#include "ui/HelpSearch.h"
#include "ui/HelpTreeView.h"
#include "ui/IntegralDialog.h"
#include "ui/LegendDialog.h"
#include "ui/MyMessageDlg.h"
#include "ui/SlideProgram.h"
#include "ui/TitleEditor.h"

namespace {

// Texts that read the same in German, and texts that are no language at
// all (numbers, names of programs).
bool SameInGerman(const QString& text) {
  const QString plain = QString(text).remove(QLatin1Char('&'));
  static const QStringList same = {QStringLiteral("Integral"), QStringLiteral("Browser"), QStringLiteral("OK"),
                                   QStringLiteral("O K")};
  static const QStringList names = {QStringLiteral("Konqueror"), QStringLiteral("Mozilla"), QStringLiteral("Netscape"),
                                    QStringLiteral("Firefox")};
  bool number = false;
  plain.toInt(&number);
  // Signs with one letter at most ("x =", "3-D") are no words either.
  const auto letters = std::count_if(plain.begin(), plain.end(), [](QChar c) { return c.isLetter(); });
  // The window titles name the program and the figure file.
  // Paths are no words either.
  return number || letters <= 1 || same.contains(plain) || names.contains(plain) || plain.startsWith(QLatin1String("Quillplot")) ||
         plain.startsWith(QLatin1Char('/')) ||
         plain.size() <= 2;
}

// Every text a person reads in `root`, by the name of what shows it.
std::map<QString, QString> Texts(QWidget* root) {
  std::map<QString, QString> texts;
  texts[QStringLiteral("window title")] = root->windowTitle();
  for (QAction* a : root->findChildren<QAction*>()) {
    if (a->objectName().isEmpty() || a->isSeparator()) continue;
    // Recent files and legends show file names and figure texts.
    if (a->objectName().startsWith(QLatin1String("RecentFile")) || a->objectName().startsWith(QLatin1String("PURF")) ||
        a->objectName().startsWith(QLatin1String("Legend")) || a->objectName().startsWith(QLatin1String("slide")))
      continue;
    texts[a->objectName() + QStringLiteral(" caption")] = a->text();
    if (a->toolTip() != a->text() && !a->toolTip().isEmpty())
      texts[a->objectName() + QStringLiteral(" hint")] = a->toolTip();
  }
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
    if (!b->objectName().isEmpty()) texts[b->objectName() + QStringLiteral(" button")] = b->text();
  for (QToolButton* b : root->findChildren<QToolButton*>())
    if (!b->objectName().isEmpty() && !b->toolTip().isEmpty())
      texts[b->objectName() + QStringLiteral(" hint")] = b->toolTip();
  for (QLabel* l : root->findChildren<QLabel*>())
    if (!l->objectName().isEmpty() && !l->text().startsWith(QLatin1Char('[')))
      texts[l->objectName() + QStringLiteral(" label")] = l->text();
  for (QTabBar* tabs : root->findChildren<QTabBar*>())
    for (int k = 0; k < tabs->count(); ++k) texts[tabs->objectName() + QStringLiteral(" tab %1").arg(k)] = tabs->tabText(k);
  for (QGroupBox* box : root->findChildren<QGroupBox*>())
    if (!box->objectName().isEmpty()) texts[box->objectName() + QStringLiteral(" title")] = box->title();
  return texts;
}

// The items of combo boxes whose lists are words (not column names or fonts).
void AddItems(std::map<QString, QString>& texts, std::initializer_list<const QComboBox*> combos) {
  for (const QComboBox* combo : combos)
    for (int k = 0; k < combo->count(); ++k)
      texts[combo->objectName() + QStringLiteral(" item %1").arg(k)] = combo->itemText(k);
}

// Texts of `list` in its editing and its picking mode.
void AddSeriesList(std::map<QString, std::map<QString, QString>>& all, TDSlist& list) {
  for (bool picking : {false, true}) {
    list.ObjectSelecting = picking;
    WhenModal([&](QWidget*) { list.reject(); });
    list.Run();
    all[picking ? QStringLiteral("series list picking") : QStringLiteral("series list")] = Texts(&list);
  }
}

}  // namespace

class GermanLanguageTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init() { Init(); }
  void cleanup() {
    qputenv("QUILLPLOT_HOME", kept_);
    Cleanup();
  }

  void MainWindowTakesEveryCaptionAndHint();
  void EveryDialogTakesItsTexts();
  void EveryMessageOfTheMainWindowIsGerman();
  void EveryMessageOfTheCurveDialogIsGerman();
  void ValueLookupAsksInGerman();

 private:
  // A program folder whose language file is the German example.
  void UseGerman() {
    const QString folder = home_->path() + QStringLiteral("/program");
    QDir().mkpath(folder);
    QFile::copy(Source(QStringLiteral("Default.qpf")), folder + QStringLiteral("/Default.qpf"));
    QFile::link(Source(QStringLiteral("Help")), folder + QStringLiteral("/Help"));
    QVERIFY(QFile::copy(Source(QStringLiteral("quillplot-German.lng")),
                        folder + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".lng")));
    qputenv("QUILLPLOT_HOME", folder.toUtf8());
  }
  // Each English text of `english` is in `german`, not empty, and changed.
  static void Compare(const std::map<QString, QString>& english, const std::map<QString, QString>& german) {
    QStringList faults;
    for (const auto& [name, text] : english) {
      if (text.isEmpty() || SameInGerman(text)) continue;
      const auto it = german.find(name);
      if (it == german.end() || it->second.isEmpty()) faults << name + QStringLiteral(" empty");
      else if (it->second == text) faults << name + QStringLiteral(" still '") + text + QLatin1Char('\'');
      // An item list is split at its line breaks: no item keeps a part of one.
      else if (name.contains(QLatin1String(" item ")) &&
               (it->second.contains(QLatin1Char('\r')) || it->second.contains(QLatin1Char('\n'))))
        faults << name + QStringLiteral(" holds a line break");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
  }
  // Every window and dialog of the program, its texts by name.
  std::map<QString, std::map<QString, QString>> AllTexts() {
    std::map<QString, std::map<QString, QString>> all;
    ScriptedQuestions ui;
    TSlideProgram slides("/talk/talk.fgs", {"a.qpf"}, ui, {});
    all[QStringLiteral("slide list")] = Texts(&slides);
    THelpSearch help;
    all[QStringLiteral("help window")] = Texts(&help);
    all[QStringLiteral("help messages")] = {{QStringLiteral("1"), help.HelpTreeView()->MsgNoContents},
                                            {QStringLiteral("2"), help.HelpTreeView()->MsgNoIndex}};
    THelpReader reader(nullptr);
    all[QStringLiteral("help reader")] = Texts(&reader);
    all[QStringLiteral("help reader")][QStringLiteral("missing page")] = reader.MsgMissing();
    TTitleEditor editor;
    editor.FrameEnter();
    AddItems(all[QStringLiteral("title editor")] = Texts(&editor), {editor.findChild<QComboBox*>(QStringLiteral("ColorBox"))});
    TAboutBox about(QStringLiteral("/help"));
    all[QStringLiteral("about box")] = Texts(&about);
    TMyMessageDlg box;
    box.PrepareMessage(QStringLiteral("?"), QStringLiteral("Quillplot"), QStringLiteral("YesNoCancelHelp"), 1);
    all[QStringLiteral("message box")] = Texts(&box);
    box.PrepareMessage(QStringLiteral("?"), QStringLiteral("Quillplot"), QStringLiteral("OK"), 1);
    all[QStringLiteral("message box OK")] = Texts(&box);
    THyperText renderer;
    TFontSelector fonts(renderer, {"Arial"});
    all[QStringLiteral("font selector")] = Texts(&fonts);
    AddSeriesWindows(all);
    AddCurveAndToolDialogs(all);
    AddEditorDialogs(all);
    return all;
  }
  // A model whose program folder is the one the language file is looked up in.
  static FigureModel Model() {
    FigureModel m;
    m.SetInitialParameters();
    m.AppPath = FindAppPath();
    return m;
  }
  // The texts of `dialog` once shown, with the items of `combos`; a title
  // editor's texts come as the focus comes into it.
  template <class Dialog>
  static void AddShown(std::map<QString, std::map<QString, QString>>& all, const QString& name, Dialog& dialog,
                       std::initializer_list<const QComboBox*> combos = {}) {
    dialog.FormShow();
    if constexpr (requires { dialog.TitleEditor; }) dialog.TitleEditor->FrameEnter();
    AddItems(all[name] = Texts(&dialog), combos);
  }
  // The curve dialog drawing a curve and fitting one, the integral and the
  // common parameters. The curve dialog's messages are loaded at start-up.
  void AddCurveAndToolDialogs(std::map<QString, std::map<QString, QString>>& all) {
    MessageTable main;
    LoadInterfaceLanguage(LanguageFilePath(FindAppPath()), main);
    FigureModel m = Model();
    ScriptedQuestions ui;
    m.NumDataSeries = 2;
    m.DS = 1;
    TCurveDialog drawn(m, ui, "");
    AddShown(all, QStringLiteral("curve dialog"), drawn, {drawn.cbBorderStyle});
    m.DS = 2;
    m.CurveMode[2] = 2;
    m.ObjDataSeries[2] = 1;
    m.DataSeries[2] = " y = a*x+b  <>  ?";
    TCurveDialog fit(m, ui, "");
    AddShown(all, QStringLiteral("curve dialog fitting"), fit);
    TIntegralDialog integral(m, ui, nullptr, nullptr);
    AddShown(all, QStringLiteral("integral"), integral);
    TGlobalVariablesDialog common(m, ui);
    AddShown(all, QStringLiteral("common parameters"), common);
    for (int c = 0; c < 2; ++c)
      all[QStringLiteral("common parameters")][QStringLiteral("header %1").arg(c)] = common.Table->item(0, c)->text();
  }
  // The axis dialog on an x and a y axis, the frame, a legend and an arrow.
  void AddEditorDialogs(std::map<QString, std::map<QString, QString>>& all) {
    FigureModel m = Model();
    ScriptedQuestions ui;
    THyperText renderer;
    for (int axis : {1, 3}) {
      m.AxisMode = static_cast<std::int8_t>(axis);
      TAxisDialog dialog(m, ui, renderer);
      AddShown(all, QStringLiteral("axis dialog %1").arg(axis), dialog);
    }
    TFrameDialog frame(m, ui, renderer, nullptr);
    AddShown(all, QStringLiteral("frame dialog"), frame, {frame.cbBorderStyle});
    m.target = 6;
    TLegendDialog legend(m, ui, renderer);
    AddShown(all, QStringLiteral("legend dialog"), legend, {legend.cbBorderStyle});
    m.NA = 1;
    TArrowProperties arrow(m, ui, true);
    AddShown(all, QStringLiteral("arrow dialog"), arrow, {arrow.cbStyle});
  }
  // The two data series dialogs on a series of a small file, and the list.
  void AddSeriesWindows(std::map<QString, std::map<QString, QString>>& all) {
    FigureModel m;
    m.SetInitialParameters();
    m.AppPath = FindAppPath();
    m.FigFileName[0] = (home_->path() + QStringLiteral("/figure.qpf")).toStdString();
    const QString data = home_->path() + QStringLiteral("/s1.txt");
    QFile f(data);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("1 2 3\n2 4 5\n3 6 7\n");
    f.close();
    m.NumDataSeries = 1;
    m.DS = 1;
    m.DataSeries[1] = data.toStdString();
    ScriptedQuestions ui;
    const MessageTable msg;
    TDataSeriesDialog series(m, ui, msg);
    series.FormShow();
    auto& seriesTexts = all[QStringLiteral("data series dialog")] = Texts(&series);
    AddItems(seriesTexts, {series.cbLineStyle, series.cbMarkStyle, series.cbReadEnd});
    m.Scatter = false;
    TDataSeriesDialogForContour contour(m, ui, msg);
    contour.FormShow();
    auto& contourTexts = all[QStringLiteral("contour series dialog")] = Texts(&contour);
    AddItems(contourTexts, {contour.cbLineStyle, contour.cbReadEnd});
    m.Scatter = true;
    TDSlist list(m, ui, nullptr);
    AddSeriesList(all, list);
  }

  QByteArray kept_ = qgetenv("QUILLPLOT_HOME");
};

void GermanLanguageTest::MainWindowTakesEveryCaptionAndHint() {
  Start();
  const std::map<QString, QString> english = Texts(w_.get());
  Cleanup();
  Init();
  UseGerman();
  Start();
  const std::map<QString, QString> german = Texts(w_.get());
  Compare(english, german);
  // The texts are the file's, as they stand.
  IniFile lng;
  QVERIFY(lng.Load(Source(QStringLiteral("quillplot-German.lng")).toStdString()));
  QCOMPARE(A("mmFile")->text(), QString::fromStdString(lng.ReadString("Main", "mmFile.Caption", "")));
  QCOMPARE(A("tbZoomIn")->toolTip(), QString::fromStdString(lng.ReadString("Main", "tbZoomIn.Hint", "")));
  QCOMPARE(A("mmExit")->text(), QStringLiteral("&Beenden"));
}

void GermanLanguageTest::EveryDialogTakesItsTexts() {
  const auto english = AllTexts();
  UseGerman();
  const auto german = AllTexts();
  for (const auto& [window, texts] : english) {
    qInfo("%s: %d texts", qPrintable(window), int(texts.size()));
    Compare(texts, german.at(window));
  }
}

void GermanLanguageTest::EveryMessageOfTheMainWindowIsGerman() {
  const MessageTable english;
  MessageTable german;
  german.SetLanguage(Source(QStringLiteral("quillplot-German.lng")).toStdString());
  for (int k = 1; k <= 57; ++k) {
    if (english[k].empty()) continue;
    QVERIFY2(!german[k].empty(), qPrintable(QString::number(k)));
    // The sample figures' names are file names; "." is no word.
    const bool fileName = k >= 29 && k <= 39;
    if (!fileName && k != 47) QVERIFY2(german[k] != english[k], qPrintable(QString::number(k)));
  }
  QVERIFY(german.FileChanged != english.FileChanged);
  QVERIFY(QString::fromStdString(german.FileChanged).contains(QStringLiteral("\u201E%1\u201C")));
  QCOMPARE(german.LANG, 1);
}

void GermanLanguageTest::EveryMessageOfTheCurveDialogIsGerman() {
  const CurveDialogMessages english = CurveDialogMessages::BuiltIn();
  IniFile lng;
  QVERIFY(lng.Load(Source(QStringLiteral("quillplot-German.lng")).toStdString()));
  CurveDialogMessages german = CurveDialogMessages::BuiltIn();
  german.SetLanguage(lng);
  for (int k = 1; k < static_cast<int>(english.Msg.size()); ++k) {
    QVERIFY2(!german[k].empty(), qPrintable(QString::number(k)));
    if (!SameInGerman(QString::fromStdString(english[k])))
      QVERIFY2(german[k] != english[k], qPrintable(QString::number(k)));
  }
}

// The look-up's question and its title come from section "ValueLookup";
// its input box leads to the look-up's page.
void GermanLanguageTest::ValueLookupAsksInGerman() {
  UseGerman();
  Start();
  FigureModel& wm = w_->Model();
  wm.NumDataSeries = 1;
  wm.DataSeries[1] = WritePoints(home_->path(), QStringLiteral("line.txt"), {{0, 0}, {1, 2}, {2, 4}}).toStdString();
  wm.Xb[1] = 1;
  wm.Yl[1] = 2;
  w_->mmReloadDataClick();
  int inputContext = 0;
  QString report, title;
  WhenModal([&](QWidget* w) {
    auto* input = qobject_cast<TMyMessageDlg*>(w);
    if (input == nullptr) {
      w->close();
      return;
    }
    inputContext = HelpContextOf(input);
    WhenModal(
        [&](QWidget* box) {
          report = qobject_cast<QMessageBox*>(box) != nullptr ? qobject_cast<QMessageBox*>(box)->text() : QString();
          title = box->windowTitle();
          box->close();
        },
        input);
    input->InputField()->setText(QStringLiteral("0.5"));
    QTest::mouseClick(input->btnOK(), Qt::LeftButton);
  });
  A("mmYvalue")->trigger();
  IniFile lng;
  QVERIFY(lng.Load(Source(QStringLiteral("quillplot-German.lng")).toStdString()));
  QCOMPARE(report, QStringLiteral("y = 1") + QString::fromStdString(lng.ReadString("ValueLookup", "Msg1", "")));
  QCOMPARE(title, QString::fromStdString(lng.ReadString("ValueLookup", "Msg2", "")));
  QCOMPARE(inputContext, 39);
}

QTEST_MAIN(GermanLanguageTest)
#include "GermanLanguageTest.moc"
