#pragma once
// The Help button of a modal dialog opens the dialog's own page, as F1
// does: the help window would not take input while the dialog holds it.
#include "ui/HelpSearch.h"
#include "ui/HelpTreeView.h"

// `Dialog` has a `HelpClick` function its Help button runs.
template <class Dialog>
void HelpFromPages(Dialog& dialog, THelpSearch* help) {
  dialog.HelpClick = [&dialog, help] { help->HelpTreeView()->AppHelp(&dialog); };
}
