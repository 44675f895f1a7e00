/*
 * Dialog that edits the list of slide lines of a slide-show program. The list widget holds the
 * only copy of the lines: each edit button reads them with Lines(), changes the vector, then
 * rebuilds the widget with SetLines() and a row to select. OK accepts, and the caller reads
 * Lines() afterwards. Hooks connect Help to the caller and, when openSlide is set, let a
 * double-click jump to a slide.
 */
#include "ui/SlideProgram.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/FigureDocuments.h"
#include "model/FilePaths.h"
#include "model/SlideShow.h"
#include "model/UserQuestions.h"
#include "ui/LanguageSection.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

struct ButtonSpec {
  const char* name;
  const char* caption;
};
// The first three buttons go in the bottom row and the rest in the side column, as the loop below
// sorts them by name.
const ButtonSpec kButtons[] = {{"btnOK", "&O K"},       {"btnCancel", "&Cancel"}, {"btnHelp", "&Help"},
                               {"btnAdd", "&Add"},      {"btnRemove", "&Remove"}, {"btnGoUp", " &Up   "},
                               {"btnGoDown", "&Down"}};

}  // namespace

TSlideProgram::TSlideProgram(const std::string& slideShowName, const std::vector<std::string>& slides,
                             UserQuestions& ui, Hooks hooks, QWidget* parent)
    : QDialog(parent), slideShowName_(slideShowName), ui_(ui), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("SlideProgram"));
  setWindowTitle(QStringLiteral("List of Slides"));
  setProperty("helpContext", kSlideListHelp);
  resize(460, 300);

  ListBox_ = new QListWidget(this);
  ListBox_->setObjectName(QStringLiteral("ListBox1"));
  ListBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* side = new QVBoxLayout;
  auto* bottom = new QHBoxLayout;
  for (const ButtonSpec& b : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
    button->setObjectName(QString::fromLatin1(b.name));
    // With auto-default off, Enter presses only OK, which is made the default below, and never the
    // button that last had focus.
    button->setAutoDefault(false);
    const QString name = button->objectName();
    if (name == QLatin1String("btnOK") || name == QLatin1String("btnCancel") || name == QLatin1String("btnHelp"))
      bottom->addWidget(button);
    else
      side->addWidget(button);
  }
  side->addStretch(1);
  // A stretch at index 0 pushes OK, Cancel and Help to the right edge.
  bottom->insertStretch(0, 1);
  auto* top = new QHBoxLayout;
  top->addWidget(ListBox_, 1);
  top->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);
  Button(QStringLiteral("btnOK"))->setDefault(true);

  connect(Button(QStringLiteral("btnOK")), &QPushButton::clicked, this, &QDialog::accept);
  connect(Button(QStringLiteral("btnCancel")), &QPushButton::clicked, this, &QDialog::reject);
  connect(Button(QStringLiteral("btnHelp")), &QPushButton::clicked, this, [this] {
    if (hooks_.help) hooks_.help();
  });
  connect(Button(QStringLiteral("btnAdd")), &QPushButton::clicked, this, &TSlideProgram::btnAddClick);
  connect(Button(QStringLiteral("btnRemove")), &QPushButton::clicked, this, &TSlideProgram::btnRemoveClick);
  connect(Button(QStringLiteral("btnGoUp")), &QPushButton::clicked, this, &TSlideProgram::btnGoUpClick);
  connect(Button(QStringLiteral("btnGoDown")), &QPushButton::clicked, this, &TSlideProgram::btnGoDownClick);
  connect(ListBox_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // Only in slide-show mode: the slide shows and the list closes.
    if (!hooks_.openSlide) return;
    // Rows are 0-based and slide numbers 1-based, so the third row opens slide 3.
    const int number = ListBox_->row(item) + 1;
    // Rejecting first means exec() returns Rejected, so the caller does not store the list, and
    // then the chosen slide is shown.
    reject();
    hooks_.openSlide(number);
  });

  ApplyLanguage();
  // The first slide is selected, or no row when the list is empty.
  SetLines(slides, slides.empty() ? -1 : 0);
}

QPushButton* TSlideProgram::Button(const QString& name) const { return findChild<QPushButton*>(name); }

void TSlideProgram::ApplyLanguage() {
  // Section "SlideProgram"; a key the file lacks keeps the built-in text.
  // The OK button keeps its caption.
  const LanguageSection lng(objectName().toStdString());
  // With no language section, every built-in text and the default font stay.
  if (!lng.Exists()) return;
  setWindowTitle(lng.Text("Caption", windowTitle()));
  for (const char* name : {"btnAdd", "btnRemove", "btnCancel", "btnGoUp", "btnGoDown", "btnHelp"}) {
    QPushButton* b = Button(QString::fromLatin1(name));
    b->setText(lng.Text(std::string(name) + ".Caption", b->text()));
  }
  const QString fontName = lng.Text("Font.Name", QString());
  if (!fontName.isEmpty()) {
    QFont f = font();
    f.setFamily(fontName);
    setFont(f);
  }
  msg1_ = lng.Text("Msg1", msg1_, true);
}

std::vector<std::string> TSlideProgram::Lines() const {
  std::vector<std::string> lines;
  for (int k = 0; k < ListBox_->count(); ++k) lines.push_back(ListBox_->item(k)->text().toStdString());
  return lines;
}

void TSlideProgram::SetLines(const std::vector<std::string>& lines, int selected) {
  ListBox_->clear();
  for (const std::string& line : lines) ListBox_->addItem(Q(line));
  // An out-of-range index, such as -1, leaves no current row after clear().
  if (selected >= 0 && selected < ListBox_->count()) ListBox_->setCurrentRow(selected);
}

void TSlideProgram::btnAddClick() {
  std::vector<std::string> lines = Lines();
  // A full program is refused with a warning before the file dialog opens.
  if (static_cast<int>(lines.size()) >= kMaxSlides) {
    ui_.Tell("A slide-show program holds at most " + std::to_string(kMaxSlides) + " slides.", "Quillplot",
             MessageKind::Warning);
    return;
  }
  FileDialogRequest request;
  // The file dialog starts in the folder of the program file.
  request.folder = FolderOf(slideShowName_);
  request.filter = kFigureOpenFilter;
  request.filterIndex = 1;
  request.defaultExt = ".qpf";
  const std::optional<std::string> chosen = ui_.ChooseOpenFile(request);
  // A cancelled dialog or an empty path adds nothing.
  if (!chosen || chosen->empty()) return;
  // Without a program name the chosen path is stored as it is; otherwise SlideLineFor builds the
  // line from the program name and the path.
  lines.push_back(slideShowName_.empty() ? *chosen : SlideLineFor(slideShowName_, *chosen));
  // The new last line becomes the selected row.
  SetLines(lines, static_cast<int>(lines.size()) - 1);
}

void TSlideProgram::btnRemoveClick() {
  const int row = ListBox_->currentRow();
  // Nothing happens without a current row, and msg1_ must be answered Yes.
  if (row < 0) return;
  if (ui_.Ask(msg1_.toStdString(), "Quillplot", Buttons::YesNo, MessageKind::Confirmation) != Answer::Yes) return;
  std::vector<std::string> lines = Lines();
  // RemoveSlide returns the row to select after the removal.
  const int selected = RemoveSlide(lines, row);
  SetLines(lines, selected);
}

void TSlideProgram::btnGoUpClick() {
  std::vector<std::string> lines = Lines();
  // The move helpers get the current row, possibly -1, and return the row that should stay
  // selected.
  const int selected = MoveSlideUp(lines, ListBox_->currentRow());
  SetLines(lines, selected);
}

void TSlideProgram::btnGoDownClick() {
  std::vector<std::string> lines = Lines();
  const int selected = MoveSlideDown(lines, ListBox_->currentRow());
  SetLines(lines, selected);
}
