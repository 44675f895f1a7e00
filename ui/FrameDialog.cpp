/*
 * Edits the figure's frame, numeral font, title box, and background picture. The constructor lays
 * out the controls; FormShow copies the model into them, with `loading_` set so the font-size
 * handler leaves the spacing the model gives. OKClick converts every field first and checks the
 * frame size, and only then writes the model and accepts. The background button's callback can
 * load a new picture while the dialog is open, so FormShow records the picture and the figure's
 * modified flag, and done puts both back when the dialog closes without OK.
 */
#include "ui/FrameDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "maths/DialogFields.h"
#include "model/FigureFile.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "model/UserQuestions.h"
#include "ui/TextBoxFields.h"
#include "ui/TitleEditor.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The size combo lists these sizes in order, so an item's index is its size minus 6: index 0 is 6
// and index 14 is 20.
constexpr int kSmallestFontSize = 6;
constexpr int kLargestFontSize = 20;

}  // namespace

TFrameDialog::TFrameDialog(FigureModel& m, UserQuestions& ui, THyperText& renderer,
                           std::function<void()> chooseBackground, QWidget* parent)
    : TEditorDialog(m, ui, "FrameDialog", kHelpContext, parent), chooseBackground_(std::move(chooseBackground)) {
  setWindowTitle(QStringLiteral("Settings of Title and Frame"));
  auto* whole = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  whole->addLayout(columns);

  // Frame and numeral font.
  auto* left = new QVBoxLayout;
  columns->addLayout(left);
  auto* frame = new QGridLayout;
  left->addLayout(frame);
  // Each entry fills one of the Edit1..Edit5 pointers and lays it in the next grid row, with its
  // caption.
  const struct {
    QLineEdit** edit;
    const char *name, *label;
    QString caption;
  } fields[] = {{&Edit1, "Edit1", "Label1", QStringLiteral("Left Margin (mm):")},
                {&Edit2, "Edit2", "Label2", QStringLiteral("Top Margin (mm):")},
                {&Edit3, "Edit3", "Label3", QStringLiteral("Width (mm):")},
                {&Edit4, "Edit4", "Label4", QStringLiteral("Height (mm):")},
                {&Edit5, "Edit5", "Label5", QStringLiteral("Width of line (mm):")}};
  int row = 0;
  for (const auto& f : fields) {
    *f.edit = Named<QLineEdit>(f.name, this);
    frame->addWidget(Caption(this, f.label, f.caption), row, 0);
    frame->addWidget(*f.edit, row++, 1);
  }
  auto* fontBox = Named<QGroupBox>("GroupBox1", QStringLiteral(" Font of numerals "), this);
  auto* fontGrid = new QGridLayout(fontBox);
  cbFont = Named<QComboBox>("cbFont", fontBox);
  cbFontSize = Named<QComboBox>("cbFontSize", fontBox);
  for (int size = kSmallestFontSize; size <= kLargestFontSize; ++size) cbFontSize->addItem(QString::number(size));
  fontGrid->addWidget(cbFont, 0, 0, 1, 2);
  AddRow(fontGrid, 1, "Label10", QStringLiteral("Size :"), cbFontSize);
  left->addWidget(fontBox);
  CheckBox1 = Named<QCheckBox>("CheckBox1", QStringLiteral("For Mathematics"), this);
  CheckBox2 = Named<QCheckBox>("CheckBox2", QStringLiteral("Auto O-x-y labels"), this);
  left->addWidget(CheckBox1);
  left->addWidget(CheckBox2);
  left->addStretch();

  // Title.
  auto* titleBox = Named<QGroupBox>("GroupBox2", QStringLiteral(" Title "), this);
  auto* title = new QGridLayout(titleBox);
  columns->addWidget(titleBox);
  TitleEditor = AddTitleEditor(renderer);
  title->addWidget(TitleEditor, 0, 0, 1, 2);
  // TextBoxFields lays out the title box's spacing, shifts, margin and border from grid row 1.
  // Edit6..Edit9 and cbBorderStyle point at its widgets, so the font-size handler can write the
  // spacing.
  box_ = std::make_unique<TextBoxFields>(
      title, 1,
      TextBoxFields::Names{"Edit6", "Edit7", "Edit8", "Edit9", "Label6", "Label7", "Label8", "Label11", "Label9",
                           QStringLiteral("Margin            mm")});
  Edit6 = box_->spacing;
  Edit7 = box_->right;
  Edit8 = box_->down;
  Edit9 = box_->margin;
  cbBorderStyle = box_->border;

  // Background picture.
  auto* picture = Named<QGroupBox>("GroupBox3", QStringLiteral(" Background Picture "), this);
  auto* pictureGrid = new QGridLayout(picture);
  Edit10 = Named<QLineEdit>("Edit10", picture);
  bbPicOpen = Named<QPushButton>("bbPicOpen", QStringLiteral("Open..."), picture);
  Edit11 = Named<QLineEdit>("Edit11", picture);
  Edit12 = Named<QLineEdit>("Edit12", picture);
  pictureGrid->addWidget(Edit10, 0, 0, 1, 3);
  pictureGrid->addWidget(bbPicOpen, 0, 3);
  AddRow(pictureGrid, 1, "Label12", QStringLiteral("Shift (pixels)  x:"), Edit11);
  pictureGrid->addWidget(Caption(picture, "Label13", QStringLiteral("y:")), 1, 2);
  pictureGrid->addWidget(Edit12, 1, 3);
  whole->addWidget(picture);

  AddButtonPanel(whole, [this] { OKClick(); });

  // These connections are made after the layout; the handlers test `loading_` and the widgets they
  // touch.
  connect(cbFontSize, &QComboBox::currentIndexChanged, this, &TFrameDialog::cbFontSizeChange);
  // "Auto O-x-y labels" can only be changed while "For Mathematics" is checked.
  connect(CheckBox1, &QCheckBox::toggled, CheckBox2, &QWidget::setEnabled);
  connect(bbPicOpen, &QPushButton::clicked, this, &TFrameDialog::bbPicOpenClick);

  // This runs after AddButtonPanel because OKButton is passed in to keep its caption. The size
  // message is read once, here.
  ApplyLanguage({cbBorderStyle}, "FrameDialog.Caption");
  sizeMessage_ = LanguageMessage("Msg7", kFrameSizeMessage);
}

TFrameDialog::~TFrameDialog() = default;

void TFrameDialog::FormShow() {
  FigureModel& m = m_;
  loading_ = true;
  backgroundBefore_ = m.BackgroundImage;
  // The recorded flag uses an index clamped to 0..20.
  modifiedBefore_ = m.Modified[std::clamp<int>(m.NumFigure, 0, 20)];
  // 1. Numeral size and the font list.
  cbFontSize->setCurrentIndex(std::clamp(m.FontSize, kSmallestFontSize, kLargestFontSize) - kSmallestFontSize);
  // The font list is rebuilt on every show, so a name added below does not pile up over repeated
  // opens.
  cbFont->clear();
  for (const std::string& name : m.AvFonts) cbFont->addItem(Q(name));
  // 2. Frame.
  Edit1->setText(QString::number(m.Glmargin));
  Edit2->setText(QString::number(m.Gtmargin));
  Edit3->setText(QString::number(m.Gwidth));
  Edit4->setText(QString::number(m.Gheight));
  Edit5->setText(Q(FormatOneDecimal(m.FLine_Width)));
  // 3. The numeral font, or the last of the list.
  int font = cbFont->findText(Q(m.FontName));
  if (font < 0) {
    // A font that is not installed is still offered, so OK does not change it.
    cbFont->addItem(Q(m.FontName));
    font = cbFont->count() - 1;
  }
  cbFont->setCurrentIndex(font);
  // 4. Title lines.
  ShowLines(TitleEditor, TextToLines(m.Legend[1]));
  // 5, 6. Spacing, shifts, border.
  box_->Show(m, 1);
  // 7. Mathematics style.
  CheckBox1->setChecked(m.For_Math);
  CheckBox2->setChecked(m.AutoOxy);
  // 8, 9. Background picture.
  ShowBackgroundPath();
  Edit11->setText(QString::number(m.BIxshift));
  Edit12->setText(QString::number(m.BIyshift));
  // 10.
  CheckBox2->setEnabled(CheckBox1->isChecked());
  loading_ = false;
}

// The field is left as it was when there is no picture or its file is missing; otherwise it shows
// the path relative to the figure's folder.
void TFrameDialog::ShowBackgroundPath() {
  if (!m_.BackgroundImage.empty() && FileExists(m_.BackgroundImage))
    Edit10->setText(Q(GetRelativeDirectory(m_.FigDir, m_.BackgroundImage)));
}

// At the smallest size, 6, (6 - 7) * 0.4 = -0.4 truncates toward zero to 0, which gives a spacing
// of 4.
void TFrameDialog::cbFontSizeChange() {
  if (loading_) return;
  // Line spacing that suits the numeral size: size 10 gives 5, 20 gives 9.
  const int size = cbFontSize->currentIndex() + kSmallestFontSize;
  const int spacing = static_cast<int>(std::trunc((size - 7) * 0.4)) + 4;
  Edit6->setText(QString::number(spacing) + QStringLiteral(".0"));
}

// The callback may set and load a new picture in the model; the field then shows it, if its file
// exists.
void TFrameDialog::bbPicOpenClick() {
  if (chooseBackground_) chooseBackground_();
  ShowBackgroundPath();
}

void TFrameDialog::OKClick() {
  FigureModel& m = m_;
  int left = 0, top = 0, width = 0, height = 0, bx = 0, by = 0;
  double line = 0;
  TextBoxFields::Values box;
  const bool read = Convert([&] {
    left = FieldInt(Edit1);
    top = FieldInt(Edit2);
    width = FieldInt(Edit3);
    height = FieldInt(Edit4);
    line = FieldFloat(Edit5);
    box = box_->Read();
    bx = FieldInt(Edit11);
    by = FieldInt(Edit12);
  });
  // Convert has already shown the error. The dialog stays open with the model unchanged.
  if (!read) return;
  // The size check comes after all conversions, so a bad number is reported before a frame that is
  // too small. The focus goes to the field at fault, width first.
  if (width < kSmallestFrameSize || height < kSmallestFrameSize) {
    ui_.Tell(sizeMessage_, "Quillplot", MessageKind::Error);
    (width < kSmallestFrameSize ? Edit3 : Edit4)->setFocus();
    return;
  }
  // 1. Frame.
  m.Glmargin = left;
  m.Gtmargin = top;
  m.Gwidth = width;
  m.Gheight = height;
  m.FLine_Width = line;
  // 2. Numeral font.
  if (cbFont->currentIndex() >= 0) m.FontName = cbFont->currentText().toStdString();
  m.FontSize = cbFontSize->currentIndex() + kSmallestFontSize;
  // 3 .. 5. Title.
  m.Legend[1] = FrameTitleFromLines(EditorLines(TitleEditor));
  TextBoxFields::Write(m, 1, box);
  // 6. Mathematics style.
  m.For_Math = CheckBox1->isChecked();
  m.AutoOxy = CheckBox2->isChecked();
  // 7, 8. Background picture.
  const std::string path = Edit10->text().trimmed().toStdString();
  // An empty field removes the background; a relative path is resolved against the figure's folder
  // before the picture is loaded.
  m.BackgroundImage = path.empty() ? std::string() : GetAbsoluteDirectory(m.FigDir, path);
  LoadBackgroundImage(m);
  m.BIxshift = bx;
  m.BIyshift = by;
  // 9.
  m.Modified[m.NumFigure] = 1;
  accept();
}

void TFrameDialog::done(int result) {
  // A picture chosen and shown meanwhile is not the user's choice after Cancel.
  if (result != Accepted && m_.BackgroundImage != backgroundBefore_) {
    m_.BackgroundImage = backgroundBefore_;
    LoadBackgroundImage(m_);
    m_.Modified[std::clamp<int>(m_.NumFigure, 0, 20)] = modifiedBefore_;
  }
  TEditorDialog::done(result);
}
