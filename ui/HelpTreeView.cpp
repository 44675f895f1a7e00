/*
 * Fills one tree with the contents file, the keyword index or the results of a full-text search.
 * The vector fn_ holds each entry's page at the entry's position in Entries(), so DblClick finds a
 * page by position. Clear empties the tree and fn_ together. Pages open in a reader window made at
 * the first request, and the pointer to it is kept. AppHelp turns the focused widget into a help
 * context with HelpContextFor, then into a page name through the context file, and adds ".htm".
 * The book and topic pictures are loaded once, at the first SetIcons call.
 */
#include "ui/HelpTreeView.h"

#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>

#include "model/FilePaths.h"
#include "model/HelpFiles.h"
#include "model/IniFile.h"
#include "model/Platform.h"
#include "ui/HelpReader.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Icons by position: closed book, open book, topic.
constexpr int kClosedBook = 0, kOpenBook = 1, kTopic = 2;

bool IsHelpPanel(const QWidget* widget) { return widget->property("helpPanel").toBool(); }

}  // namespace

// A widget without the property yields 0, which callers treat as no context.
int HelpContextOf(const QWidget* widget) {
  if (widget == nullptr) return 0;
  const QVariant v = widget->property("helpContext");
  return v.isValid() ? v.toInt() : 0;
}

// The outer loop takes one window per pass. The inner loop climbs to just below that window and
// leaves w on the window, so the next pass starts at the window it was opened from. For example,
// focus in a "helpPanel" widget with context 7, inside a window with context 5, gives 5; without
// the panel flag it gives 7.
int HelpContextFor(const QWidget* focus) {
  for (const QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
    const QWidget* window = w->window();
    int context = 0;
    bool inPanel = false;
    for (; w != window; w = w->parentWidget()) {
      // The test `context < 1` keeps the first context found, which belongs to the widget nearest
      // the focus.
      if (context < 1) context = HelpContextOf(w);
      inPanel = inPanel || IsHelpPanel(w);
    }
    if (inPanel && HelpContextOf(window) >= 1) return HelpContextOf(window);
    if (context >= 1) return context;
    if (HelpContextOf(window) >= 1) return HelpContextOf(window);
    // A window of its own without a page (the about box, a file or colour
    // chooser) goes on with the window it was opened from.
  }
  // Reached only when nothing on the whole chain has a context of at least 1.
  return 1;
}

THelpTreeView::THelpTreeView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("HelpTreeView"));
  setHeaderHidden(true);
  setColumnCount(1);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setRootIsDecorated(true);
  setExpandsOnDoubleClick(true);
  // A heading's book opens and shuts with it.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    // This matches SetIcons, which sets no icons at all when fewer than two pictures were loaded.
    if (kOpenBook < static_cast<int>(icons_.size()) && icons_.size() > 1) item->setIcon(0, icons_[kOpenBook]);
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (kClosedBook < static_cast<int>(icons_.size()) && icons_.size() > 1) item->setIcon(0, icons_[kClosedBook]);
  });
}

QString THelpTreeView::HelpDirectory() const { return Q(FindAppPath()) + HelpDir + QLatin1Char('/'); }

void THelpTreeView::LoadIcons() {
  // The flag is set first, so a folder without the pictures is not read again on every refresh.
  iconsLoaded_ = true;
  // A missing picture moves those after it down one place, as an image
  // list would.
  for (const char* name : {"bookshut.bmp", "bookopen.bmp", "helpindex.bmp"}) {
    QImage image(HelpDirectory() + QLatin1String(name));
    if (image.isNull()) continue;
    // The bottom-left pixel is the transparent colour.
    const QColor key = image.pixelColor(0, image.height() - 1);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(key));
    icons_.emplace_back(pixmap);
  }
}

void THelpTreeView::SetIcons(bool contents) {
  if (!iconsLoaded_) LoadIcons();
  // With fewer than two pictures, the entries are left without icons.
  if (icons_.size() <= 1) return;
  for (QTreeWidgetItem* item : Entries()) {
    // Missing pictures shift the indexes. For example, if "bookshut.bmp" is missing, icons_ holds
    // the open book and the topic picture. A collapsed heading then gets the open book (index 0),
    // an expanded heading gets the topic picture (1), and a topic (2) is out of range and gets an
    // empty icon.
    const int k = contents && item->childCount() > 0 ? (item->isExpanded() ? kOpenBook : kClosedBook) : kTopic;
    item->setIcon(0, k < static_cast<int>(icons_.size()) ? icons_[k] : QIcon());
  }
}

QList<QTreeWidgetItem*> THelpTreeView::Entries() const {
  QList<QTreeWidgetItem*> all;
  // The iterator walks the tree in pre-order, parents before their children, which is the order
  // fn_ is filled in. It needs a non-const tree, hence the const_cast.
  for (QTreeWidgetItemIterator it(const_cast<THelpTreeView*>(this)); *it; ++it) all << *it;
  return all;
}

void THelpTreeView::Clear() {
  clear();
  fn_.clear();
}

void THelpTreeView::ShowContents() {
  std::string text;
  if (!ReadWholeFile((HelpDirectory() + QLatin1String(kHelpContentsFile)).toStdString(), text)) {
    // The tree keeps what it showed.
    QMessageBox::information(this, QStringLiteral("Quillplot"), MsgNoContents);
    return;
  }
  Clear();
  std::vector<QTreeWidgetItem*> parents;
  for (const HelpNode& node : ParseHelpContents(text)) {
    // Here parents works as an ancestor stack: resizing it to the node's level drops deeper
    // branches. For levels 0, 1, 1, 0, the first node is top-level, the next two are its children,
    // and the last is top-level again.
    parents.resize(static_cast<std::size_t>(node.level));
    auto* item = parents.empty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parents.back());
    item->setText(0, Q(node.title));
    item->setToolTip(0, Q(node.title));
    parents.push_back(item);
    // Lines come in tree order, so the pages do too.
    fn_.push_back(Q(node.page));
  }
  SetIcons(true);
}

void THelpTreeView::ShowIndex() {
  std::string text;
  const QString path = HelpDirectory() + QLatin1String(kHelpIndexFile);
  if (!ReadWholeFile(path.toStdString(), text)) {
    QMessageBox::warning(this, QStringLiteral("Quillplot"), MsgNoIndex.arg(path));
    return;
  }
  Clear();
  for (const HelpEntry& e : ParseHelpIndex(text)) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, Q(e.text));
    // The index is flat, so each top-level item pairs with one page.
    fn_.push_back(Q(e.page));
  }
  SetIcons(false);
}

void THelpTreeView::SearchText(const QString& text) {
  Clear();
  for (const HelpEntry& e : SearchHelpPages(HelpDirectory().toStdString(), text.toStdString())) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, Q(e.text));
    // In the search results, the tooltip shows the page file name rather than the title.
    item->setToolTip(0, Q(e.page));
    fn_.push_back(Q(e.page));
  }
  SetIcons(false);
}

void THelpTreeView::SearchIndex(const QString& text) {
  std::vector<std::string> texts;
  const QList<QTreeWidgetItem*> all = Entries();
  for (const QTreeWidgetItem* item : all) texts.push_back(item->text(0).toStdString());
  // The result indexes `all`, which has the same order as `texts`; a negative value means no entry
  // matched, and the selection stays where it was.
  const int k = LastMatch(texts, text.toStdString());
  if (k < 0) return;
  setCurrentItem(all[k]);
  scrollToItem(all[k]);
}

void THelpTreeView::DblClick() {
  QTreeWidgetItem* item = currentItem();
  // Headings open no page; Enter toggles them in keyPressEvent, and the base class expands them on
  // a double click.
  if (item == nullptr || item->childCount() > 0) return;
  const int k = Entries().indexOf(item);
  // This skips entries that fn_ holds no page for, or whose page name is empty.
  if (k < 0 || k >= static_cast<int>(fn_.size()) || fn_[k].isEmpty()) return;
  // A topic whose page is missing does nothing.
  if (!QFile::exists(HelpDirectory() + fn_[k])) return;
  OpenPage(fn_[k]);
}

void THelpTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  DblClick();
}

void THelpTreeView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter is used up here and not passed to the base class: a topic opens its page, and a
    // heading opens or closes.
    DblClick();
    if (currentItem() != nullptr && currentItem()->childCount() > 0)
      currentItem()->setExpanded(!currentItem()->isExpanded());
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

THelpReader* THelpTreeView::Reader() {
  // The reader is parented to the help window. QPointer becomes null if the reader is destroyed,
  // and then a new reader is made.
  if (reader_ == nullptr) reader_ = new THelpReader(window());
  return reader_;
}

void THelpTreeView::OpenPage(const QString& page) {
  const QString path = HelpDirectory() + page;
  Reader()->ShowPage(path);
  emit PageOpened(path);
}

void THelpTreeView::AppHelp(const QWidget* focus) {
  IniFile map;
  // The context file is read again on every request.
  map.Load((HelpDirectory() + QLatin1String(kHelpContextFile)).toStdString());
  OpenPage(Q(HelpPageForContext(map, HelpContextFor(focus))) + QStringLiteral(".htm"));
}
