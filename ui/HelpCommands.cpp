// The Help menu: the help window on its contents or on its index, and the
// stored choice of browser.
#include <QAction>

#include "ui/HelpSearch.h"
#include "ui/HelpTreeView.h"
#include "ui/MainWindow.h"

void TMain::mmContentsClick() { HelpSearch_->ShowTab(THelpSearch::Contents); }

void TMain::mmIndexClick() { HelpSearch_->ShowTab(THelpSearch::Keywords); }

void TMain::SetBrowser(const QString& name) {
  // Kept for the settings only: pages open with the desktop's default application.
  HelpSearch_->HelpTreeView()->Browser = name;
  for (const char* item : {"mmKonqueror", "mmMozilla", "mmNetscape", "mmFirefox"})
    Action(QString::fromLatin1(item))->setChecked(QLatin1String(item + 2) == name);
}
