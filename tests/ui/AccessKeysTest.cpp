// Access keys, in English and with the German language file: within every
// menu of the main window (menu bar, sub-menus, pop-up menu) and of the title
// editor no two items share a key and every item with a fixed caption has
// one; within every dialog the buttons, check boxes, labels with a buddy,
// group boxes and tabs that show together have keys of their own. A shared
// key only moves the focus between its owners instead of acting.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <functional>
#include <map>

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
#include "ui/HelpSearch.h"
#include "ui/IntegralDialog.h"
#include "ui/LegendDialog.h"
#include "ui/MyMessageDlg.h"
#include "ui/SlideProgram.h"
#include "ui/TitleEditor.h"

namespace {

// The keys a caption gives: each character after a single "&" ("&&" shows
// an ampersand), in upper case as the keyboard matches it.
QStringList AccessKeys(const QString& caption) {
  QStringList keys;
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] != QLatin1Char('&')) keys << caption[i + 1].toUpper();
    ++i;
  }
  return keys;
}

// Collects the keys of one menu or dialog and the faults among them.
class KeyTable {
 public:
  KeyTable(QString where, QStringList& faults) : where_(std::move(where)), faults_(faults) {}
  void Add(const QString& caption, bool needsKey) {
    const QStringList keys = AccessKeys(caption);
    if (keys.size() > 1) faults_ << where_ + QStringLiteral(": '%1' has %2 keys").arg(caption).arg(keys.size());
    if (keys.isEmpty()) {
      if (needsKey) faults_ << where_ + QStringLiteral(": '%1' has no key").arg(caption);
      return;
    }
    const auto [it, fresh] = owners_.emplace(keys.front(), caption);
    if (!fresh)
      faults_ << where_ + QStringLiteral(": '%1' and '%2' share %3").arg(it->second, caption, keys.front());
  }

 private:
  QString where_;
  QStringList& faults_;
  std::map<QString, QString> owners_;
};

// Items whose captions show the user's files and legends: they are numbered
// while there are digits for them, and their own texts give no key.
bool ShowsUserText(const QAction* a) {
  const QString name = a->objectName();
  return name.startsWith(QLatin1String("RecentFile")) || name.startsWith(QLatin1String("PURF")) ||
         name.startsWith(QLatin1String("Legend"));
}

void CheckMenu(const QString& where, const QMenu* menu, QStringList& faults) {
  KeyTable keys(where, faults);
  for (const QAction* a : menu->actions()) {
    // Unused slots of the recent files and legends have no caption.
    if (a->isSeparator() || a->text().isEmpty()) continue;
    keys.Add(a->text(), !ShowsUserText(a));
    if (a->menu() != nullptr) CheckMenu(where + QStringLiteral(" > ") + a->text(), a->menu(), faults);
  }
}

// The controls of `dialog` that show together and take a key.
void CheckDialog(const QString& where, QWidget* dialog, QStringList& faults) {
  KeyTable keys(where, faults);
  const auto shown = [dialog](const QWidget* w) { return w->isVisibleTo(dialog); };
  for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
    if (shown(b)) keys.Add(b->text(), false);
  for (const QLabel* l : dialog->findChildren<QLabel*>())
    if (shown(l) && l->buddy() != nullptr) keys.Add(l->text(), false);
  for (const QGroupBox* g : dialog->findChildren<QGroupBox*>())
    if (shown(g)) keys.Add(g->title(), false);
  for (const QTabBar* tabs : dialog->findChildren<QTabBar*>())
    if (shown(tabs))
      for (int k = 0; k < tabs->count(); ++k) keys.Add(tabs->tabText(k), false);
  // A pop-up menu of the dialog (the title editor's) is a menu of its own.
  for (const QMenu* menu : dialog->findChildren<QMenu*>())
    CheckMenu(where + QStringLiteral(" menu ") + menu->objectName(), menu, faults);
}

}  // namespace

class AccessKeysTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init() { Init(); }
  void cleanup() {
    qputenv("QUILLPLOT_HOME", kept_);
    Cleanup();
  }

  void MenusGiveEveryItemAKeyOfItsOwn_data() { Languages(); }
  void MenusGiveEveryItemAKeyOfItsOwn();
  void DialogControlsHaveKeysOfTheirOwn_data() { Languages(); }
  void DialogControlsHaveKeysOfTheirOwn();

 private:
  static void Languages() {
    QTest::addColumn<bool>("german");
    QTest::newRow("English") << false;
    QTest::newRow("German") << true;
  }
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
  static FigureModel Model() {
    FigureModel m;
    m.SetInitialParameters();
    m.AppPath = FindAppPath();
    return m;
  }
  // Every dialog and window of the program besides the main window, in each
  // of the modes that show other controls, handed to `check` by name.
  void ForEachDialog(const std::function<void(const QString&, QWidget*)>& check);

  QByteArray kept_ = qgetenv("QUILLPLOT_HOME");
};

void AccessKeysTest::MenusGiveEveryItemAKeyOfItsOwn() {
  QFETCH(bool, german);
  if (german) UseGerman();
  Start();
  // Five legends fill the Legends sub-menu; an ampersand of a legend's text
  // is shown, not taken for a second key.
  FigureModel& m = w_->Model();
  m.NumLegend = 10;
  const char* legends[] = {"Alpha", "R&D", "Gamma", "&Delta", "Eps"};
  for (int k = 0; k < 5; ++k) m.Legend[6 + k] = legends[k];
  w_->ListLegends();
  QCOMPARE(A("Legend2")->text(), QStringLiteral("&2  R&&D.."));

  QStringList faults;
  KeyTable bar(QStringLiteral("menu bar"), faults);
  for (const QAction* a : w_->menuBar()->actions()) {
    bar.Add(a->text(), true);
    CheckMenu(a->text(), a->menu(), faults);
  }
  CheckMenu(QStringLiteral("pop-up menu"), w_->findChild<QMenu*>(QStringLiteral("myPopupMenu")), faults);
  // Both output types give the image item its caption.
  for (const char* type : {"mmEnhancedMetafile", "mmAsBMP"}) {
    A(type)->trigger();
    CheckMenu(QStringLiteral("File with %1").arg(QLatin1String(type)), A("mmFile")->menu(), faults);
  }
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void AccessKeysTest::DialogControlsHaveKeysOfTheirOwn() {
  QFETCH(bool, german);
  if (german) UseGerman();
  QStringList faults;
  int checked = 0;
  ForEachDialog([&](const QString& name, QWidget* dialog) {
    CheckDialog(name, dialog, faults);
    ++checked;
  });
  QCOMPARE(checked, 19);
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void AccessKeysTest::ForEachDialog(const std::function<void(const QString&, QWidget*)>& check) {
  ScriptedQuestions ui;
  TSlideProgram slides("/talk/talk.fgs", {"a.qpf"}, ui, {});
  check(QStringLiteral("slide list"), &slides);
  THelpSearch help;
  check(QStringLiteral("help window"), &help);
  TTitleEditor editor;
  editor.FrameEnter();
  check(QStringLiteral("title editor"), &editor);
  TAboutBox about(QStringLiteral("/help"));
  check(QStringLiteral("about box"), &about);
  TMyMessageDlg box;
  box.PrepareMessage(QStringLiteral("?"), QStringLiteral("Quillplot"), QStringLiteral("YesNoCancelHelp"), 1);
  check(QStringLiteral("message box"), &box);
  THyperText renderer;
  TFontSelector fonts(renderer, {"Arial"});
  check(QStringLiteral("font selector"), &fonts);

  // The two data series dialogs on a series of a small file, and the list.
  {
    FigureModel m = Model();
    m.FigFileName[0] = (home_->path() + QStringLiteral("/figure.qpf")).toStdString();
    m.NumDataSeries = 1;
    m.DS = 1;
    m.DataSeries[1] = WritePoints(home_->path(), QStringLiteral("s1.txt"), {{1, 2}, {2, 4}, {3, 6}}).toStdString();
    const MessageTable msg;
    TDataSeriesDialog series(m, ui, msg);
    series.FormShow();
    check(QStringLiteral("data series dialog"), &series);
    m.Scatter = false;
    TDataSeriesDialogForContour contour(m, ui, msg);
    contour.FormShow();
    check(QStringLiteral("contour series dialog"), &contour);
    m.Scatter = true;
    TDSlist list(m, ui, nullptr);
    for (bool picking : {false, true}) {
      list.ObjectSelecting = picking;
      WhenModal([&](QWidget*) {
        check(picking ? QStringLiteral("series list picking") : QStringLiteral("series list"), &list);
        list.reject();
      });
      list.Run();
    }
  }
  // The curve dialog drawing a curve and fitting one, the integral and the
  // common parameters.
  {
    MessageTable main;
    LoadInterfaceLanguage(LanguageFilePath(FindAppPath()), main);
    FigureModel m = Model();
    m.NumDataSeries = 2;
    m.DS = 1;
    TCurveDialog drawn(m, ui, "");
    drawn.FormShow();
    check(QStringLiteral("curve dialog"), &drawn);
    m.DS = 2;
    m.CurveMode[2] = 2;
    m.ObjDataSeries[2] = 1;
    m.DataSeries[2] = " y = a*x+b  <>  ?";
    TCurveDialog fit(m, ui, "");
    fit.FormShow();
    check(QStringLiteral("curve dialog fitting"), &fit);
    TIntegralDialog integral(m, ui, nullptr, nullptr);
    integral.FormShow();
    check(QStringLiteral("integral"), &integral);
    TGlobalVariablesDialog common(m, ui);
    common.FormShow();
    check(QStringLiteral("common parameters"), &common);
  }
  // The axis dialog on an x and a y axis, the frame, a legend and an arrow.
  {
    FigureModel m = Model();
    for (int axis : {1, 3}) {
      m.AxisMode = static_cast<std::int8_t>(axis);
      TAxisDialog dialog(m, ui, renderer);
      dialog.FormShow();
      check(QStringLiteral("axis dialog %1").arg(axis), &dialog);
    }
    TFrameDialog frame(m, ui, renderer, nullptr);
    frame.FormShow();
    check(QStringLiteral("frame dialog"), &frame);
    m.target = 6;
    TLegendDialog legend(m, ui, renderer);
    legend.FormShow();
    check(QStringLiteral("legend dialog"), &legend);
    m.NA = 1;
    TArrowProperties arrow(m, ui, true);
    arrow.FormShow();
    check(QStringLiteral("arrow dialog"), &arrow);
  }
}

QTEST_MAIN(AccessKeysTest)
#include "AccessKeysTest.moc"
