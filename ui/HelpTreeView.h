#pragma once
// The help tree: the contents, the keyword index or the pages a search
// found, in one tree, each entry knowing its page. A double click shows
// the page in the help reader, the program's own window for the pages.
//
// AppHelp answers every help request of the program (F1 anywhere): the
// help context of the focused control, or of its window, leads through
// "HelpContextID.txt" to a page.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <string>
#include <vector>

class QImage;
class THelpReader;

// Help context of a window or a control: the property "helpContext".
int HelpContextOf(const QWidget* widget);
// The context a help request from `focus` asks for: that of the focused
// control or of the nearest widget holding it that has one of at least 1,
// up to its window; a window without one takes that of the window it was
// opened from; 0 becomes 1. A panel that windows embed (a widget with the
// property "helpPanel") yields to the window: the focus often starts in it,
// and the window's page is the one the user asks for then (it leads on to
// the panel's page).
int HelpContextFor(const QWidget* focus);

class THelpTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit THelpTreeView(QWidget* parent = nullptr);

  // The help folder below the program folder, and the browser the user
  // chose (stored only: pages open with the desktop's default application).
  QString HelpDir = QStringLiteral("Help");
  QString Browser;
  // The tree's messages (the help window's language texts replace them).
  QString MsgNoContents = QStringLiteral("Sorry, failed to load contents file.");
  QString MsgNoIndex = QStringLiteral("Cannot open file \"%1\".");

  // The resolved help folder, ending in "/".
  QString HelpDirectory() const;
  void ShowContents();
  void ShowIndex();
  void SearchText(const QString& text);
  // Selects the last entry containing `text` (in any letter case).
  void SearchIndex(const QString& text);
  // Opens the page of the current entry, or turns a heading's book icon.
  void DblClick();
  // Opens the page for the help context of `focus` (see HelpContextFor).
  void AppHelp(const QWidget* focus);
  // Shows `page` (a file name in the help folder) in the help reader.
  void OpenPage(const QString& page);
  // The reader the pages are shown in, made at the first page.
  THelpReader* Reader();

  // The page file of each entry, in tree order ("" for headings).
  const std::vector<QString>& FN() const { return fn_; }
  // Every entry in tree order.
  QList<QTreeWidgetItem*> Entries() const;

 signals:
  // A page was shown in the reader (its full path).
  void PageOpened(const QString& path);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void LoadIcons();
  void SetIcons(bool contents);
  void Clear();

  std::vector<QString> fn_;
  std::vector<QIcon> icons_;
  bool iconsLoaded_ = false;
  QPointer<THelpReader> reader_;
};
