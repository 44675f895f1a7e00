#include "ui/HelpSearch.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include "ui/HelpTreeView.h"
#include "ui/LanguageSection.h"

namespace {

// The help context of the window, whatever its tab: the page on the help
// window itself (the numbers of other windows' pages would lead there).
constexpr int kHelpContext = 41;

}  // namespace

THelpSearch::THelpSearch(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HelpSearch"));
  setWindowTitle(QStringLiteral("Help"));
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setProperty("helpContext", kHelpContext);
  resize(412, 356);

  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("TabControl"));
  tabs_->addTab(QStringLiteral("Contents"));
  tabs_->addTab(QStringLiteral("Keywords"));
  tabs_->addTab(QStringLiteral("Search"));
  edSearch_ = new QLineEdit(this);
  edSearch_->setObjectName(QStringLiteral("edSearch"));
  edSearch_->installEventFilter(this);
  btnSearch_ = new QPushButton(QStringLiteral("Search"), this);
  btnSearch_->setObjectName(QStringLiteral("btnSearch"));
  btnSearch_->setAutoDefault(false);
  tree_ = new THelpTreeView(this);
  tree_->setMouseTracking(true);

  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(edSearch_, 1);
  searchRow->addWidget(btnSearch_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(searchRow);
  layout->addWidget(tree_, 1);
  setTabOrder(edSearch_, btnSearch_);
  setTabOrder(btnSearch_, tree_);

  connect(tabs_, &QTabBar::currentChanged, this, &THelpSearch::TabControlChange);
  connect(btnSearch_, &QPushButton::clicked, this, &THelpSearch::btnSearchClick);
  // F1 anywhere in the program asks this window's tree for the page.
  qApp->installEventFilter(this);
  ApplyLanguage();
}

// Section "HelpSearch" of the language file: the caption, the three tab
// names (one per line of "TabControl.Tabs.Text"), the search button and the
// tree's messages. A key the file lacks keeps the built-in text.
void THelpSearch::ApplyLanguage() {
  const LanguageSection lng(objectName().toStdString());
  if (!lng.Exists()) return;
  setWindowTitle(lng.Text("Caption", windowTitle()));
  const QStringList tabs = lng.Text("TabControl.Tabs.Text", QString(), true).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  for (int k = 0; k < tabs.size() && k < tabs_->count(); ++k) tabs_->setTabText(k, tabs[k]);
  btnSearch_->setText(lng.Text("btnSearch.Caption", btnSearch_->text()));
  tree_->MsgNoContents = lng.Text("Msg1", tree_->MsgNoContents, true);
  tree_->MsgNoIndex = lng.Text("Msg2", tree_->MsgNoIndex, true);
}

void THelpSearch::ShowTab(Tab tab) {
  const bool changed = tabs_->currentIndex() != tab;
  tabs_->setCurrentIndex(tab);
  // The first showing, or a showing on the tab it already has, reloads too.
  if (!changed) TabControlChange();
  show();
  raise();
  activateWindow();
}

void THelpSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = this->screen()) {
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
  edSearch_->setFocus();
}

void THelpSearch::TabControlChange() {
  btnSearch_->setEnabled(false);
  switch (tabs_->currentIndex()) {
    case Contents:
      tree_->ShowContents();
      edSearch_->setEnabled(false);
      break;
    case Keywords:
      tree_->ShowIndex();
      edSearch_->setEnabled(true);
      break;
    default:
      btnSearch_->setEnabled(true);
      edSearch_->setEnabled(true);
      tree_->clear();
      break;
  }
}

void THelpSearch::btnSearchClick() { tree_->SearchText(edSearch_->text()); }

bool THelpSearch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    // The widget the key went to; a key that came to a window first goes
    // on to its focused widget.
    QWidget* focus = qobject_cast<QWidget*>(watched);
    if (focus == nullptr) focus = QApplication::focusWidget();
    if (focus == nullptr) focus = QApplication::activeWindow();
    tree_->AppHelp(focus);
    return true;
  }
  if (watched == edSearch_ && event->type() == QEvent::KeyRelease) {
    // Every key in the search box selects the last keyword holding its
    // text; the box keeps the focus, so the next letter goes on the word.
    tree_->SearchIndex(edSearch_->text());
  } else if (watched == edSearch_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (tabs_->currentIndex() == Search) btnSearchClick();
      if (tree_->topLevelItemCount() > 0) tree_->setFocus();
      return true;
    }
    if (key == Qt::Key_Down && tree_->currentItem() != nullptr) {
      tree_->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
