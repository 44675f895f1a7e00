#pragma once
// The help reader: a window of the program that shows the help pages. A
// plain desktop has no application for HTML, and one that has it may start
// it slowly or not at all, so the pages are always read here: links between
// pages, pictures, Back and Forward work as in a browser. Links that leave
// the help folder (web addresses) go to the desktop.
//
// The reader is one window for the whole run. While a dialog holds the
// input, a page asked for from it is shown in a reader that belongs to the
// dialog (a window outside a modal dialog takes no input); when the dialog
// goes, the reader belongs to the program again and stays open.
#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;

class THelpReader : public QWidget {
  Q_OBJECT
 public:
  // `home`: the window the reader belongs to when no dialog holds the input.
  explicit THelpReader(QWidget* home);

  // Shows the page at `path` (a full path) and brings the window up. A page
  // that does not exist is named in the window instead.
  void ShowPage(const QString& path);
  // The file name of the page shown ("" before the first).
  QString Page() const;
  QTextBrowser* Browser() const { return browser_; }
  QPushButton* btnBack() const { return back_; }
  QPushButton* btnForward() const { return forward_; }
  QPushButton* btnClose() const { return close_; }
  // The text shown for a page that does not exist ("%1": its path).
  const QString& MsgMissing() const { return msgMissing_; }

  // The help context of the reader: the page on the help window.
  static constexpr int kHelpContext = 42;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyLanguage();
  void ShowTitle();
  // Makes `owner` the window the reader belongs to, keeping its place.
  void BelongTo(QWidget* owner);

  QWidget* home_;
  QPointer<QWidget> dialog_;
  QTextBrowser* browser_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* forward_ = nullptr;
  QPushButton* close_ = nullptr;
  QString caption_ = QStringLiteral("Help");
  QString msgMissing_ = QStringLiteral("The help page \"%1\" was not found.");
};
