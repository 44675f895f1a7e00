#pragma once
// What the axis, frame, legend and arrow dialogs share: the OK, Cancel and
// Help buttons, the texts of the language file (the caption of each named
// control, combo item lists and the dialog's messages), the mark-up title
// editor wired to the main window's renderer, and an OK step that reads
// every field before it writes any, so a text that does not convert is
// reported and leaves both the model and the open dialog as they were.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "ui/NamedWidget.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class THyperText;
class TTitleEditor;
class UserQuestions;
struct FigureModel;

class TEditorDialog : public QDialog {
  Q_OBJECT
 public:
  QPushButton *OKButton = nullptr, *CancelButton = nullptr, *HelpButton = nullptr;
  QWidget* Panel1 = nullptr;  // the button panel
  // Run by the Help button; the main window points it at the help pages.
  std::function<void()> HelpClick;

 protected:
  // `section`: the dialog's section of the language file and its object name;
  // `helpContext`: the page of the dialog, for its Help button and F1.
  TEditorDialog(FigureModel& m, UserQuestions& ui, const char* section, int helpContext, QWidget* parent);

  // The button panel at the bottom of `layout`; OK runs `ok`.
  void AddButtonPanel(QBoxLayout* layout, const std::function<void()>& ok);
  // A title editor wired to `renderer` that starts its text in the numeral
  // font, black, each time the focus comes into it.
  TTitleEditor* AddTitleEditor(THyperText& renderer);

  // Captions of the named labels, buttons, check boxes and group boxes, the
  // item lists of `itemLists`, and (when `captionKey` is given) the caption.
  void ApplyLanguage(const std::vector<QComboBox*>& itemLists, const char* captionKey);
  // Message `key` ("Msg1" ..) of the dialog's section, `def` without a file.
  std::string LanguageMessage(const std::string& key, const std::string& def) const;

  // Runs `read`, which converts the fields; an error is shown and false
  // returned, with the dialog left open.
  bool Convert(const std::function<void()>& read);

  FigureModel& m_;
  UserQuestions& ui_;
  const std::string section_;
};

// Number fields as the run time reads them; throw ConversionError.
int FieldInt(const QLineEdit* edit);
double FieldFloat(const QLineEdit* edit);
// A caption label named `name`.
QLabel* Caption(QWidget* parent, const char* name, const QString& text);
class QGridLayout;
// A row of `grid`: the caption label `label` and, beside it, `field`.
void AddRow(QGridLayout* grid, int row, const char* label, const QString& caption, QWidget* field);
// The border styles of a title or legend box, by their codes 0..3.
QStringList BorderStyleItems();
// The lines of a title editor, and its text from lines.
std::vector<std::string> EditorLines(const TTitleEditor* editor);
void ShowLines(TTitleEditor* editor, const std::vector<std::string>& lines);
