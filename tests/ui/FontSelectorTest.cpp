// Options > "&Font" through the real window: the boxes show the renderer's
// names, OK writes them to the renderer and, at close, to the settings, and
// asks for a redraw; Cancel changes nothing.
#include <QComboBox>

#include "model/IniFile.h"
#include "tests/ui/WindowFixture.h"
#include "ui/FontSelector.h"

class FontSelectorTest : public QObject, protected WindowFixture {
  Q_OBJECT
 private slots:
  void init() { Init(); }
  void cleanup() { Cleanup(); }

  void BoxesShowTheCurrentNames();
  void OkWritesTheRendererAndTheSettings();
  void CancelChangesNothing();

 private:
  // Opens the selector from its menu item and lets `act` work on it.
  void RunSelector(const std::function<void(TFontSelector*)>& act) {
    bool seen = false;
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<TFontSelector*>(w);
      if (dialog == nullptr) {
        w->close();
        return;
      }
      seen = true;
      act(dialog);
    });
    A("mmFont")->trigger();
    QVERIFY(seen);
  }
  QString First() const { return QString::fromStdString(w_->Model().AvFonts.front()); }
};

void FontSelectorTest::BoxesShowTheCurrentNames() {
  Start();
  QVERIFY(A("mmFont")->isEnabled());
  QVERIFY(!w_->Model().AvFonts.empty());
  // A current name that is the first installed font selects that font.
  w_->Renderer().FontNameV = First().toStdString();
  QString a, g, v;
  int vItem = -1;
  RunSelector([&](TFontSelector* d) {
    a = d->Box(QStringLiteral("cbA"))->currentText();
    g = d->Box(QStringLiteral("cbG"))->currentText();
    v = d->Box(QStringLiteral("cbV"))->currentText();
    vItem = d->Box(QStringLiteral("cbV"))->currentIndex();
    QCOMPARE(d->Box(QStringLiteral("cbA"))->count(), static_cast<int>(w_->Model().AvFonts.size()));
    QTest::mouseClick(d->OKButton(), Qt::LeftButton);
  });
  // Names that are not installed fonts (Arial is found by substitution,
  // [g] has none) are shown and kept as they are.
  QCOMPARE(a, QStringLiteral("Arial"));
  QCOMPARE(g, QString());
  QCOMPARE(v, First());
  QCOMPARE(vItem, 0);
  QCOMPARE(w_->Renderer().FontNameA, std::string("Arial"));
  QCOMPARE(w_->Renderer().FontNameG, std::string());
  QCOMPARE(w_->Renderer().FontNameS, std::string("Symbol"));
}

void FontSelectorTest::OkWritesTheRendererAndTheSettings() {
  Start();
  const QString last = QString::fromStdString(w_->Model().AvFonts.back());
  const int before = w_->RedrawCount();
  RunSelector([&](TFontSelector* d) {
    d->Box(QStringLiteral("cbA"))->setCurrentIndex(0);
    QComboBox* g = d->Box(QStringLiteral("cbG"));
    g->setFocus();
    g->lineEdit()->selectAll();
    QTest::keyClicks(g->lineEdit(), QStringLiteral("Noto Sans CJK JP"));
    d->Box(QStringLiteral("cbUI"))->setCurrentIndex(d->Box(QStringLiteral("cbUI"))->count() - 1);
    QTest::mouseClick(d->OKButton(), Qt::LeftButton);
  });
  QCOMPARE(QString::fromStdString(w_->Renderer().FontNameA), First());
  QCOMPARE(w_->Renderer().FontNameG, std::string("Noto Sans CJK JP"));
  QCOMPARE(w_->Renderer().FontNameR, std::string("Times New Roman"));
  QCOMPARE(QApplication::font().family(), last);
  QTRY_VERIFY(w_->RedrawCount() > before);

  w_->close();
  IniFile ini;
  QVERIFY(ini.Load(Ini().toStdString()));
  QCOMPARE(QString::fromStdString(ini.ReadString("Options", "FontNameA", "")), First());
  QCOMPARE(ini.ReadString("Options", "FontNameG", ""), std::string("Noto Sans CJK JP"));
  QCOMPARE(ini.ReadString("Options", "FontNameV", ""), std::string("Verdana"));
  QCOMPARE(QString::fromStdString(ini.ReadString("Options", "Main.Font.Name", "")), last);
  w_.reset();
}

void FontSelectorTest::CancelChangesNothing() {
  Start();
  const QString family = QApplication::font().family();
  RunSelector([&](TFontSelector* d) {
    d->Box(QStringLiteral("cbA"))->setCurrentIndex(0);
    d->Box(QStringLiteral("cbUI"))->setCurrentIndex(0);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Cancel")), Qt::LeftButton);
  });
  QCOMPARE(w_->Renderer().FontNameA, std::string("Arial"));
  QCOMPARE(QApplication::font().family(), family);
}

QTEST_MAIN(FontSelectorTest)
#include "FontSelectorTest.moc"
