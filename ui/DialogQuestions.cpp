/*
 * Answers the model's questions with message boxes, file dialogs and a list picker, each parented
 * to `owner_`. Ask sends button sets with Help to the program's own message box by their option
 * word and maps the word it returns back to an Answer. Every other set, and every Tell, goes to
 * the toolkit's standard box, with an icon and buttons taken from the kind and the set. File
 * choices go through one toolkit file dialog whose filters come from NameFilters. Strings are
 * turned into QStrings and back at each call.
 */
#include "ui/DialogQuestions.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include "ui/FileFilters.h"
#include "ui/MyMessageDlg.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Plain, and any kind not listed, gets a box with no icon.
QMessageBox::Icon IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Plain: break;
  }
  return QMessageBox::NoIcon;
}

// Help sets never reach this from Ask, because MessageBoxOption sends them to the program's box
// first; every set not listed gets a lone Ok button.
QMessageBox::StandardButtons StandardButtonsOf(Buttons buttons) {
  switch (buttons) {
    case Buttons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
  }
}

}  // namespace

// A non-empty word is what Ask uses to choose the program's box; the empty string means the
// standard box.
QString MessageBoxOption(Buttons buttons) {
  switch (buttons) {
    case Buttons::OKHelp: return QStringLiteral("OKHelp");
    case Buttons::OKCancelHelp: return QStringLiteral("OKCancelHelp");
    case Buttons::YesNoHelp: return QStringLiteral("YesNoHelp");
    case Buttons::YesNoCancelHelp: return QStringLiteral("YesNoCancelHelp");
    default: return QString();
  }
}

// Any word other than these three counts as Cancel.
Answer AnswerOf(const QString& result) {
  if (result == QLatin1String("OK")) return Answer::OK;
  if (result == QLatin1String("Yes")) return Answer::Yes;
  if (result == QLatin1String("No")) return Answer::No;
  return Answer::Cancel;
}

// The Help check comes first, so a set with Help never builds a standard box.
Answer DialogQuestions::Ask(const std::string& text, const std::string& caption, Buttons buttons,
                            MessageKind kind, int helpContext) {
  const QString option = MessageBoxOption(buttons);
  if (!option.isEmpty()) return AnswerOf(box_.MsgBox(Q(text), Q(caption), option, helpContext));
  QMessageBox box(IconOf(kind), Q(caption), Q(text), StandardButtonsOf(buttons), owner_);
  // Both Enter and Esc then give No, so a stray key never confirms.
  if (buttons == Buttons::YesNoDefaultNo) {
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
  }
  // exec returns the standard button that was clicked, so each case maps one button back to an
  // Answer.
  switch (box.exec()) {
    case QMessageBox::Ok: return Answer::OK;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: break;
  }
  // A Yes/No box closed by its frame has no Cancel; the toolkit reports No's role.
  return Answer::Cancel;
}

void DialogQuestions::Tell(const std::string& text, const std::string& caption, MessageKind kind) {
  QMessageBox box(IconOf(kind), Q(caption), Q(text), QMessageBox::Ok, owner_);
  box.exec();
}

// Cancelling, or accepting with no file, gives nullopt; otherwise only the first selected path is
// returned.
std::optional<std::string> DialogQuestions::ChooseFile(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(owner_, Q(request.title));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(Q(request.filter));
  dialog.setNameFilters(filters);
  // filterIndex counts from 1. For example, 2 selects the second filter, while 0 or an index past
  // the end leaves the dialog's first filter.
  const int index = request.filterIndex - 1;
  if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
  if (!request.folder.empty()) dialog.setDirectory(Q(request.folder));
  QString ext = Q(request.defaultExt);
  // A default extension of ".dat" becomes "dat", the form setDefaultSuffix expects.
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  if (!ext.isEmpty()) dialog.setDefaultSuffix(ext);
  if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> DialogQuestions::ChooseOpenFile(const FileDialogRequest& request) {
  return ChooseFile(request, false);
}

std::optional<std::string> DialogQuestions::ChooseSaveFile(const FileDialogRequest& request) {
  return ChooseFile(request, true);
}

std::optional<std::string> DialogQuestions::ReceiveString(const std::string& caption, const std::string& prompt,
                                                          const std::string& unit,
                                                          const std::string& defaultText, int helpContext) {
  constexpr int FieldWidth = 40;
  // FieldWidth is passed on to the program's box with the other texts.
  return box_.ReceiveString(Q(caption), Q(prompt), Q(unit), Q(defaultText), FieldWidth, helpContext).toStdString();
}

// The list opens on its first row and cannot be edited, so the chosen text is always one of the
// rows.
std::optional<int> DialogQuestions::PickRow(const std::string& prompt, const std::vector<std::string>& rows) {
  QStringList items;
  for (const std::string& r : rows) items << Q(r);
  bool ok = false;
  const QString chosen =
      QInputDialog::getItem(owner_, QStringLiteral("Quillplot"), Q(prompt), items, 0, false, &ok);
  if (!ok) return std::nullopt;
  // The row is found again by its text, so when two rows have the same text the first one's index
  // is returned.
  const int row = static_cast<int>(items.indexOf(chosen));
  if (row < 0) return std::nullopt;
  return row;
}

void DialogQuestions::SetClipboardText(const std::string& text) {
  // Replaces whatever the system clipboard held before with `text`.
  QApplication::clipboard()->setText(Q(text));
}
