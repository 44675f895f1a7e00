/*
 * Gives the axis, frame, legend and arrow dialogs their shared pieces: field converters, caption
 * rows, and line splitting for the title editor. TEditorDialog names each dialog after its
 * language section and stores its help page, and it is always modal. A subclass builds its own
 * layout, adds its title editor and button panel, and then calls ApplyLanguage. ApplyLanguage
 * comes last because it keeps OKButton's caption, so the button must already exist. The OK handler
 * reads every field inside Convert before it writes anything.
 */
#include "ui/EditorDialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/Platform.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"
#include "ui/LanguageSection.h"
#include "ui/TitleEditor.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The text is trimmed first; whatever StrToInt throws on a bad number goes up to the caller, which
// in the dialogs is Convert.
int FieldInt(const QLineEdit* edit) { return StrToInt(edit->text().trimmed().toStdString()); }

double FieldFloat(const QLineEdit* edit) { return StrToFloat(edit->text().trimmed().toStdString()); }

QLabel* Caption(QWidget* parent, const char* name, const QString& text) { return Named<QLabel>(name, text, parent); }

void AddRow(QGridLayout* grid, int row, const char* label, const QString& caption, QWidget* field) {
  grid->addWidget(Caption(grid->parentWidget(), label, caption), row, 0);
  grid->addWidget(field, row, 1);
}

QStringList BorderStyleItems() {
  return {QStringLiteral("None"), QStringLiteral("Single"), QStringLiteral("Single with shadow"),
          QStringLiteral("Double")};
}

// "a\nb\n" gives {"a", "b", ""} and "\n" gives {"", ""}, but an empty box gives no lines at all.
std::vector<std::string> EditorLines(const TTitleEditor* editor) {
  std::vector<std::string> lines;
  const std::string text = editor->Text();
  std::size_t from = 0;
  // Every line of the box, the last one included even when empty.
  while (true) {
    const std::size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  if (lines.size() == 1 && lines[0].empty()) lines.clear();
  return lines;
}

// Joins with '\n' and adds no newline after the last line: {"a", "b"} gives "a\nb", which
// EditorLines splits back into the same two lines.
void ShowLines(TTitleEditor* editor, const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) text += (k > 0 ? "\n" : "") + lines[k];
  editor->SetText(text);
}

TEditorDialog::TEditorDialog(FigureModel& m, UserQuestions& ui, const char* section, int helpContext,
                             QWidget* parent)
    : QDialog(parent), m_(m), ui_(ui), section_(section) {
  setObjectName(QString::fromLatin1(section));
  // The Help button and F1 read this property to find the dialog's page.
  setProperty("helpContext", helpContext);
  setModal(true);
}

// OK runs `ok` instead of accept, so the subclass decides whether the dialog closes; only Cancel
// rejects directly.
void TEditorDialog::AddButtonPanel(QBoxLayout* layout, const std::function<void()>& ok) {
  Panel1 = Named<QWidget>("Panel1", this);
  auto* buttons = new QHBoxLayout(Panel1);
  buttons->setContentsMargins(0, 0, 0, 0);
  OKButton = Named<QPushButton>("OKButton", QStringLiteral("OK"), Panel1);
  OKButton->setDefault(true);
  CancelButton = Named<QPushButton>("CancelButton", QStringLiteral("Cancel"), Panel1);
  HelpButton = Named<QPushButton>("HelpButton", QStringLiteral("&Help"), Panel1);
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(HelpButton);
  layout->addWidget(Panel1);
  connect(OKButton, &QPushButton::clicked, this, ok);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // HelpClick is checked at each click, so it can be set after the panel is built; while it is
  // empty, Help does nothing.
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    if (HelpClick) HelpClick();
  });
}

TTitleEditor* TEditorDialog::AddTitleEditor(THyperText& renderer) {
  auto* editor = Named<TTitleEditor>("TitleEditor", this);
  editor->SetRenderer(&renderer);
  editor->SetLanguageFile(LanguageFilePath(m_.AppPath));
  // Each time the focus comes in, this reads the model's current numeral font, forces it to black,
  // and turns off the renderer's shadow before FrameEnter.
  const auto enter = [this, editor] {
    CanvasFont font;
    font.name = m_.FontName;
    font.size = m_.FontSize;
    font.color = 0x000000;
    editor->DefaultFont = font;
    editor->Renderer().Shadow = false;
    editor->FrameEnter();
  };
  connect(editor, &TTitleEditor::Entered, this, enter);
  // The state at the caret needs the default font before the first key.
  CanvasFont font;
  font.name = m_.FontName;
  font.size = m_.FontSize;
  editor->DefaultFont = font;
  return editor;
}

void TEditorDialog::ApplyLanguage(const std::vector<QComboBox*>& itemLists, const char* captionKey) {
  // Without a language file, every caption and item list keeps its built-in text.
  const LanguageSection lng(section_, m_.AppPath);
  if (!lng.Exists()) return;
  if (captionKey != nullptr) setWindowTitle(lng.Text(captionKey, windowTitle()));
  // The confirm button keeps its caption.
  lng.ApplyCaptions(this, {OKButton});
  for (QComboBox* combo : itemLists) lng.ApplyItems(combo);
}

std::string TEditorDialog::LanguageMessage(const std::string& key, const std::string& def) const {
  return LanguageSection(section_, m_.AppPath).Text(key, Q(def), true).toStdString();
}

// `read` stores into the caller's locals only, so an exception thrown partway through leaves the
// model untouched. Only std::exception is caught here; the message goes to the user as an error
// and the caller keeps the dialog open.
bool TEditorDialog::Convert(const std::function<void()>& read) {
  try {
    read();
    return true;
  } catch (const std::exception& e) {
    ui_.Tell(e.what(), "Quillplot", MessageKind::Error);
    return false;
  }
}
