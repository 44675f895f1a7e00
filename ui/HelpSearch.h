#pragma once
// The help window: the contents, the keyword index and a full-text search
// over the help pages, in tabs above one help tree. It lives for the whole
// run, is shown without blocking, and keeps its tab and search text
// between showings. It also takes F1 everywhere in the program and answers
// it with the page of the focused window's help context. Pages are shown in
// the help reader (HelpTreeView()->Reader()).
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabBar;
class THelpTreeView;

class THelpSearch : public QDialog {
  Q_OBJECT
 public:
  enum Tab { Contents = 0, Keywords = 1, Search = 2 };
  explicit THelpSearch(QWidget* parent = nullptr);

  // Shows the window on `tab` ("&Contents" and "&Index and Search").
  void ShowTab(Tab tab);
  THelpTreeView* HelpTreeView() const { return tree_; }
  QTabBar* TabControl() const { return tabs_; }
  QLineEdit* edSearch() const { return edSearch_; }
  QPushButton* btnSearch() const { return btnSearch_; }

  void TabControlChange();
  void btnSearchClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyLanguage();
  QTabBar* tabs_ = nullptr;
  QLineEdit* edSearch_ = nullptr;
  QPushButton* btnSearch_ = nullptr;
  THelpTreeView* tree_ = nullptr;
};
