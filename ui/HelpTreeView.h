#pragma once
// The help tree: the contents, the keyword index or the pages a search
// found, in one tree, each entry knowing its page. A double click opens
// the page with the desktop's default application for HTML, which runs on
// its own: the program never waits for it.
//
// AppHelp answers every help request of the program (F1 anywhere): the
// help context of the focused control, or of its window, leads through
// "HelpContextID.txt" to a page.
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

class QImage;

// Help context of a window or a control: the property "helpContext".
int HelpContextOf(const QWidget* widget);
// The context a help request from `focus` asks for: the focused control's
// when it has one of at least 1, else its window's; 0 becomes 1.
int HelpContextFor(const QWidget* focus);

class THelpTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  // Opens a page (a full path) with the desktop's application; false when
  // none could be started. The default uses QDesktopServices; tests replace it.
  using PageOpener = std::function<bool(const QString& path)>;
  static void SetPageOpener(PageOpener opener);

  explicit THelpTreeView(QWidget* parent = nullptr);

  // The help folder below the program folder, and the browser the user
  // chose (stored only: pages open with the desktop's default application).
  QString HelpDir = QStringLiteral("Help");
  QString Browser;
  // The tree's messages (the help window's language texts replace them).
  QString MsgNoContents = QStringLiteral("Sorry, failed to load contents file.");
  QString MsgNoIndex = QStringLiteral("Cannot open file \"%1\".");
  QString MsgNotOpened = QStringLiteral(
      "No application could be started to show the help page. You can open it in a web browser yourself:\n%1");

  // The resolved help folder, ending in "/".
  QString HelpDirectory() const;
  void ShowContents();
  void ShowIndex();
  void SearchText(const QString& text);
  // Selects the last entry containing `text` (letter case counting).
  void SearchIndex(const QString& text);
  // Opens the page of the current entry, or turns a heading's book icon.
  void DblClick();
  // Opens the page for the help context of `focus` (see HelpContextFor).
  void AppHelp(const QWidget* focus);
  // Opens `page` (a file name in the help folder). A page that no
  // application could open is named in a message instead; nothing blocks.
  void OpenPage(const QString& page);

  // The page file of each entry, in tree order ("" for headings).
  const std::vector<QString>& FN() const { return fn_; }
  // Every entry in tree order.
  QList<QTreeWidgetItem*> Entries() const;

 signals:
  // A page was handed to the desktop (its full path), or could not be.
  void PageOpened(const QString& path, bool opened);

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
};
