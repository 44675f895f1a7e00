/*
 * Shared base of the data series dialogs. It makes the column combos, row range, converters, line
 * and colour controls, a preview grid of the data file and the OK, Cancel and Help buttons;
 * derived dialogs place the groups into a grid. LoadShared fills the controls from series i_ of
 * the FigureModel while loading_ mutes change signals, and AxisChanged with ShowAxes keeps axes_
 * and the combos in step. Confirm runs a write step that usually reads with ReadShared and stores
 * with WriteShared. If the write step throws, Confirm reports the error and keeps the dialog open;
 * otherwise it reloads the series and accepts. Colours go into the model as soon as they are
 * chosen, and reject restores them.
 */
#include "ui/SeriesDialogBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QFileInfo>
#include <QGroupBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "maths/MathsParser.h"
#include "model/DataFileReader.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/MessageTable.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"
#include "render/QtCanvas.h"
#include "ui/ColorSwatch.h"
#include "ui/DataPreviewModel.h"
#include "ui/LanguageSection.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kPreviewRowHeight = 14;
constexpr int kHeaderColumnWidth = 30;
// Room each side of a preview cell's text (the grid's own margin and more).
constexpr int kPreviewCellPadding = 8;

// Enter in the read-end box adds the typed row number instead of closing the dialog.
class EnterFilter : public QObject {
 public:
  // Return and Enter are consumed here so they do not reach the dialog's default button; all other
  // events pass on.
  EnterFilter(QObject* parent, std::function<void()> onEnter) : QObject(parent), onEnter_(std::move(onEnter)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        onEnter_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onEnter_;
};

}  // namespace

// Parses the formula only to check it; the parsed result is discarded. Variable slots 8 and 1 are
// named first. An exception with an empty message is rethrown with the parser's ErrMsg instead.
void CompileConverter(const std::string& formula, const char* firstVariable) {
  TMathsParser parser;
  parser.VName[8] = "x";
  parser.VName[1] = firstVariable;
  try {
    parser.SetExpression(formula);
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what()[0] != '\0' ? std::string(e.what()) : parser.ErrMsg);
  }
}

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text) {
  return Named<QLabel>(name, text, parent);
}

QPushButton* ColorButton(QWidget* parent, const char* name) {
  auto* button = Named<QPushButton>(name, QStringLiteral("<"), parent);
  button->setMaximumWidth(30);
  return button;
}

QString NumberText(double v) { return Q(FormatGeneral(v)); }

std::vector<int> PreviewColumnWidths(const DataPreview& preview, const QFontMetrics& metrics, int rows) {
  // The widths the file's lengths of text give in points, and never less
  // than what its texts measure in the grid's own font: a rule of thumb of
  // half the point size a character would cut "0.987179" short.
  const int pointSize = metrics.height() > 0 ? std::max(1, metrics.height() * 3 / 4) : 10;
  std::vector<int> widths = preview.ColumnWidths(pointSize, rows);
  const int last = std::min(rows, preview.LineCount());
  // Rows 1 to min(rows, LineCount) are measured. Empty cells and cells beyond the known widths are
  // skipped. A cell measuring 50 pixels gives a column at least 66 wide.
  for (int r = 1; r <= last; ++r) {
    const std::vector<std::string> cells = preview.Row(r);
    for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
      if (cells[c].empty()) continue;
      widths[c] = std::max(widths[c], metrics.horizontalAdvance(Q(cells[c])) + 2 * kPreviewCellPadding);
    }
  }
  return widths;
}

int ReadInt(const QLineEdit* edit) { return StrToInt(edit->text().trimmed().toStdString()); }

double ReadFloat(const QLineEdit* edit) { return StrToFloat(edit->text().trimmed().toStdString()); }

TSeriesDialogBase::TSeriesDialogBase(FigureModel& m, UserQuestions& ui, const MessageTable& msg, const char* section,
                                     QWidget* parent)
    : QDialog(parent), m_(m), ui_(ui), msg_(msg), section_(section), i_(std::clamp<int>(m.DS, 1, NDS)) {
  setObjectName(QString::fromLatin1(section));
  setModal(true);
  // The selected point belongs to the series as they were.
  m_.SelectedDS = 1;
  BuildShared();
}

// Item index equals the column code for letters 0..kLastLetterColumn, which ShowAxes relies on
// when it sets the index straight from a code.
QComboBox* TSeriesDialogBase::ColumnCombo(const char* name, bool rowNumber) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QString::fromLatin1(name));
  for (int code = 0; code <= kLastLetterColumn; ++code) combo->addItem(Q(ColumnName(code)));
  if (rowNumber) combo->addItem(Q(ColumnName(kRowNumberColumn)));
  combo->setMaxVisibleItems(20);
  return combo;
}

// Groups fill the grid in call order: group n goes to row n / kGroupsPerRow, column n %
// kGroupsPerRow.
QGroupBox* TSeriesDialogBase::AddGroup(const char* name, const QString& title) {
  auto* box = new QGroupBox(title, this);
  box->setObjectName(QString::fromLatin1(name));
  // Rows of a few groups: one row of all of them is wider than a screen
  // in a language with longer words.
  groups_->addWidget(box, groupCount_ / kGroupsPerRow, groupCount_ % kGroupsPerRow, Qt::AlignTop);
  ++groupCount_;
  return box;
}

// The controls are made here but placed only by the Add*Group calls. The preview grid takes the
// spare height with stretch 1.
void TSeriesDialogBase::BuildShared() {
  auto* whole = new QVBoxLayout(this);
  groups_ = new QGridLayout;
  whole->addLayout(groups_);

  cbXb = ColumnCombo("cbXb", true);
  cbYl = ColumnCombo("cbYl", true);
  edReadStart = Named<QLineEdit>("edReadStart", this);
  cbReadEnd = Named<QComboBox>("cbReadEnd", this);
  cbReadEnd->setEditable(true);
  cbReadEnd->setInsertPolicy(QComboBox::NoInsert);
  cbReadEnd->addItem(QStringLiteral("end"));
  // The filter is owned by the dialog, and Enter in the read-end box runs ReadEndEntered.
  cbReadEnd->lineEdit()->installEventFilter(new EnterFilter(this, [this] { ReadEndEntered(); }));
  chkXconvert = Named<QCheckBox>("chkXconvert", QStringLiteral("x ="), this);
  chkYconvert = Named<QCheckBox>("chkYconvert", QStringLiteral("y ="), this);
  edXconverter = Named<QLineEdit>("edXconverter", this);
  edYconverter = Named<QLineEdit>("edYconverter", this);
  edXconverter->setMinimumWidth(140);
  edYconverter->setMinimumWidth(140);
  // The converter boxes lead to the page on formulas.
  for (QWidget* w : {static_cast<QWidget*>(chkXconvert), static_cast<QWidget*>(chkYconvert),
                     static_cast<QWidget*>(edXconverter), static_cast<QWidget*>(edYconverter)})
    w->setProperty("helpContext", kConverterHelp);
  // Ticking a box enables its formula. LoadShared also sets the enabled state itself, because
  // setChecked emits toggled only when the state changes.
  connect(chkXconvert, &QCheckBox::toggled, edXconverter, &QWidget::setEnabled);
  connect(chkYconvert, &QCheckBox::toggled, edYconverter, &QWidget::setEnabled);
  cbLineStyle = Named<QComboBox>("cbLineStyle", this);
  cbLineStyle->addItems({QStringLiteral("None"), QStringLiteral("Solid"), QStringLiteral("Dash"),
                         QStringLiteral("Dot"), QStringLiteral("DashDot"), QStringLiteral("DashDotDot")});
  edLineWidth = Named<QLineEdit>("edLineWidth", this);
  Panel3 = Named<TColorSwatch>("Panel3", this);
  Button1 = ColorButton(this, "Button1");
  connect(Button1, &QPushButton::clicked, this, &TSeriesDialogBase::ChooseLineColorClick);
  connect(Panel3, &TColorSwatch::Clicked, this, &TSeriesDialogBase::ChooseLineColorClick);
  SetDefaultOnSwatchFocus(Panel3);

  preview_ = new DataPreviewModel(this);
  StringGrid = Named<QTableView>("StringGrid", this);
  StringGrid->setModel(preview_);
  StringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid->verticalHeader()->setDefaultSectionSize(kPreviewRowHeight + 4);
  StringGrid->verticalHeader()->setMinimumWidth(kHeaderColumnWidth);
  StringGrid->horizontalHeader()->setDefaultSectionSize(60);
  StringGrid->setSelectionMode(QAbstractItemView::NoSelection);
  StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid->setMinimumHeight(180);
  whole->addWidget(StringGrid, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKButton = Named<QPushButton>("OKButton", QStringLiteral("OK"), this);
  OKButton->setDefault(true);
  CancelButton = Named<QPushButton>("CancelButton", QStringLiteral("Cancel"), this);
  HelpButton = Named<QPushButton>("HelpButton", QStringLiteral("&Help"), this);
  HelpButton->setAutoDefault(false);
  // HelpClick may be unset, in which case Help does nothing.
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    if (HelpClick) HelpClick();
  });
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(HelpButton);
  whole->addLayout(buttons);
  // Only Cancel is wired here; each derived dialog connects OK itself.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // Only Xb and Yl are set here; any other axis slot left null is skipped by ShowAxes,
  // ShowChoiceColors and WriteShared.
  for (QComboBox* combo : {cbXb, cbYl}) {
    const int axis = combo == cbXb ? AxisXb : AxisYl;
    axisCombo_[axis] = combo;
    connect(combo, &QComboBox::currentIndexChanged, this, [this, axis] { AxisChanged(axis); });
  }
}

void TSeriesDialogBase::AddColumnsGroup(const std::vector<ColumnRow>& rows) {
  QGroupBox* box = AddGroup("GroupBoxColumns", QStringLiteral("Columns"));
  auto* grid = new QGridLayout(box);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    grid->addWidget(NamedLabel(box, rows[r].label, rows[r].caption), r, 0);
    grid->addWidget(rows[r].combo, r, 1);
  }
}

void TSeriesDialogBase::AddRowsGroup() {
  QGroupBox* box = AddGroup("GroupBoxRows", QStringLiteral("Rows"));
  auto* grid = new QGridLayout(box);
  auto* from = Named<QLabel>("lblReadStart", QStringLiteral("From"), box);
  auto* to = Named<QLabel>("lblReadEnd", QStringLiteral("To"), box);
  grid->addWidget(from, 0, 0);
  grid->addWidget(edReadStart, 0, 1);
  grid->addWidget(to, 1, 0);
  grid->addWidget(cbReadEnd, 1, 1);
}

void TSeriesDialogBase::AddConverterGroup() {
  QGroupBox* box = AddGroup("GroupBoxConverters", QStringLiteral("Converters"));
  auto* grid = new QGridLayout(box);
  grid->addWidget(chkXconvert, 0, 0);
  grid->addWidget(edXconverter, 0, 1);
  grid->addWidget(chkYconvert, 1, 0);
  grid->addWidget(edYconverter, 1, 1);
}

QGroupBox* TSeriesDialogBase::AddLineGroup(const QString& title) {
  QGroupBox* box = AddGroup("GroupBoxLine", title);
  auto* grid = new QGridLayout(box);
  auto* width = Named<QLabel>("lblLineWidth", QStringLiteral("Width (mm)"), box);
  grid->addWidget(cbLineStyle, 0, 0, 1, 3);
  grid->addWidget(width, 1, 0);
  grid->addWidget(edLineWidth, 1, 1, 1, 2);
  grid->addWidget(Panel3, 2, 0, 1, 2);
  grid->addWidget(Button1, 2, 2);
  return box;
}

void TSeriesDialogBase::SetDefaultOnSwatchFocus(TColorSwatch* swatch) {
  // Space on a focused swatch opens its colours; OK is not the default meanwhile.
  connect(swatch, &TColorSwatch::FocusChanged, this, [this](bool in) { OKButton->setDefault(!in); });
}

void TSeriesDialogBase::ApplyLanguage(const std::vector<QComboBox*>& itemLists) {
  const LanguageSection lng(section_, m_.AppPath);
  // With no language section nothing changes. LoadShared reads captionPrefix_ for its title, so
  // this must run before it for the title to be translated.
  if (!lng.Exists()) return;
  setWindowTitle(lng.Text("Caption", windowTitle()));
  captionPrefix_ = lng.Text("Msg1", Q(captionPrefix_), true).toStdString();
  converterMessage_ = lng.Text("Msg2", Q(converterMessage_), true).toStdString();
  lng.ApplyCaptions(this);
  for (QComboBox* combo : itemLists) lng.ApplyItems(combo);
  // Item 0, the "end" entry, is renamed from its own key.
  cbReadEnd->setItemText(0, lng.Text("cbReadEnd.Items.Strings[0]", cbReadEnd->itemText(0)));
}

void TSeriesDialogBase::LoadShared() {
  // loading_ stays true for the whole fill, so combo signals do not rewrite axes_.
  loading_ = true;
  const int i = i_;
  // The snapshot taken here is what reject restores; NumFigure is clamped to 0..20 wherever it
  // indexes.
  colorsBefore_ = {m_.LineColor[i], m_.MarkColor[i], m_.Modified[std::clamp<int>(m_.NumFigure, 0, 20)]};
  // 1. The file, relative to the figure, and its time to the minute.
  const std::string figFolder = m_.FigDir.empty() ? FolderOf(m_.FigFileName[std::clamp<int>(m_.NumFigure, 0, 20)])
                                                  : m_.FigDir;
  const QFileInfo info(Q(m_.DataSeries[i]));
  // A missing file leaves the time empty, so the title ends with ": ".
  const QString when = info.exists() ? info.lastModified().toString(QStringLiteral("yyyy/MM/dd hh:mm")) : QString();
  setWindowTitle(Q(captionPrefix_) + Q(GetRelativeDirectory(figFolder, m_.DataSeries[i])) + QStringLiteral(": ") +
                 when);
  unsetCursor();

  // 2. Columns.
  axes_ = {m_.Xb[i], axisCombo_[AxisXt] ? m_.Xt[i] : 0, m_.Yl[i], axisCombo_[AxisYr] ? m_.Yr[i] : 0};
  ShowAxes(axes_);

  // 3. Rows.
  edReadStart->setText(QString::number(m_.ReadStart[i]));
  // ReadEnd 0 selects the "end" item. Another value is added once, then selected.
  if (m_.ReadEnd[i] == 0) {
    cbReadEnd->setCurrentIndex(0);
  } else {
    const QString end = QString::number(m_.ReadEnd[i]);
    if (cbReadEnd->findText(end) < 0) cbReadEnd->addItem(end);
    cbReadEnd->setCurrentIndex(cbReadEnd->findText(end));
  }

  // 4. Line, converters, colours.
  edLineWidth->setText(NumberText(std::round(m_.Line_Width[i] * 10) / 10));
  // Only the stored value 1 ticks a box.
  chkXconvert->setChecked(m_.XConvert[i] == 1);
  chkYconvert->setChecked(m_.YConvert[i] == 1);
  edXconverter->setText(Q(m_.XConverter[i]));
  edYconverter->setText(Q(m_.YConverter[i]));
  edXconverter->setEnabled(chkXconvert->isChecked());
  edYconverter->setEnabled(chkYconvert->isChecked());
  Panel3->SetColor(m_.LineColor[i]);

  // 5. The preview.
  preview_->Open(m_.DataSeries[i]);
  const std::vector<int> widths = PreviewColumnWidths(preview_->Preview(), StringGrid->fontMetrics());
  // Columns keep their measured widths; extra columns keep the grid's default width of 60.
  for (int c = 0; c < static_cast<int>(widths.size()); ++c) StringGrid->setColumnWidth(c, widths[c]);
  loading_ = false;
}

AxisColumns TSeriesDialogBase::Axes() const { return axes_; }

void TSeriesDialogBase::ShowAxes(const AxisColumns& c) {
  // The previous flag is restored, so a call made during LoadShared stays muted. A code outside
  // the combo's range shows index 0.
  const bool was = loading_;
  loading_ = true;
  const int codes[5] = {0, c.Xb, c.Xt, c.Yl, c.Yr};
  for (int axis = 1; axis <= 4; ++axis) {
    QComboBox* combo = axisCombo_[axis];
    if (combo == nullptr) continue;
    const int code = codes[axis];
    combo->setCurrentIndex(code >= 0 && code < combo->count() ? code : 0);
  }
  loading_ = was;
  ChoicesShown();
  ShowChoiceColors();
}

void TSeriesDialogBase::AxisChanged(int axis) {
  if (loading_) return;
  // ChooseAxisColumn rules on axes_ with the new index, and every combo is then redrawn from the
  // result.
  ChooseAxisColumn(axes_, axis, axisCombo_[axis]->currentIndex());
  ShowAxes(axes_);
}

ColumnChoices TSeriesDialogBase::Choices() const {
  ColumnChoices c;
  c.axes = axes_;
  return c;
}

void TSeriesDialogBase::ColorCombo(QComboBox* combo, std::int32_t color) {
  // The colour is kept in the "highlight" property and also painted as the combo's background.
  combo->setProperty("highlight", color);
  const QColor c = ToQColor(color);
  combo->setStyleSheet(QStringLiteral("QComboBox { background-color: %1; }").arg(c.name()));
}

void TSeriesDialogBase::ShowChoiceColors() {
  const ColumnChoices c = Choices();
  const std::int32_t x = kXColumnColor, y = kYColumnColor;
  const int codes[5] = {0, c.axes.Xb, c.axes.Xt, c.axes.Yl, c.axes.Yr};
  for (int axis = 1; axis <= 4; ++axis)
    if (axisCombo_[axis] != nullptr) ColorCombo(axisCombo_[axis], codes[axis] != 0 ? (axis <= 2 ? x : y) : kWhite);
  preview_->SetChoices(c);
}

void TSeriesDialogBase::ReadEndEntered() {
  const QString text = cbReadEnd->currentText().trimmed();
  // Text that ReadEndOf reads as 0 is ignored. Text already in the list is selected, not added
  // again.
  if (ReadEndOf(text.toStdString()) == 0) return;
  int at = cbReadEnd->findText(text);
  if (at < 0) {
    cbReadEnd->addItem(text);
    at = cbReadEnd->count() - 1;
  }
  cbReadEnd->setCurrentIndex(at);
}

void TSeriesDialogBase::LineColorChosen(std::int32_t color) { ChooseLineColor(m_, i_, color); }

void TSeriesDialogBase::ChooseLineColorClick() {
  const std::optional<std::int32_t> color = ChooseSeriesColor(this, m_.LineColor[i_]);
  // A cancelled chooser changes nothing; otherwise the model is updated at once and the swatch
  // shows the stored value.
  if (!color) return;
  LineColorChosen(*color);
  Panel3->SetColor(m_.LineColor[i_]);
  MarkModified();
}

void TSeriesDialogBase::reject() {
  // Colours are taken into the series when chosen; Cancel puts them back.
  m_.LineColor[i_] = colorsBefore_.lineColor;
  m_.MarkColor[i_] = colorsBefore_.markColor;
  m_.Modified[std::clamp<int>(m_.NumFigure, 0, 20)] = colorsBefore_.modified;
  QDialog::reject();
}

void TSeriesDialogBase::MarkModified() { m_.Modified[std::clamp<int>(m_.NumFigure, 0, 20)] = 1; }

TSeriesDialogBase::SharedValues TSeriesDialogBase::ReadShared() const {
  SharedValues v;
  v.axes = axes_;
  v.readStart = ReadInt(edReadStart);
  v.readEnd = ReadEndOf(cbReadEnd->currentText().toStdString());
  // An index of -1 (no selection) becomes 0.
  v.lineStyle = std::max(0, cbLineStyle->currentIndex());
  v.lineWidth = ReadFloat(edLineWidth);
  v.xConvert = chkXconvert->isChecked();
  v.yConvert = chkYconvert->isChecked();
  // A formula that does not name its variable converts nothing: one that is
  // switched on or newly typed is refused; a blank one keeps the old one.
  const std::string x = edXconverter->text().toStdString(), y = edYconverter->text().toStdString();
  // These checks run before the values are taken, so a refused formula throws and nothing is
  // returned.
  RefuseConverter(edXconverter, 'x', m_.XConverter[i_], v.xConvert);
  RefuseConverter(edYconverter, 'y', m_.YConverter[i_], v.yConvert);
  // A formula without its variable, or a blank one, keeps the stored one.
  v.xConverter = NamesVariable(x, 'x') ? x : m_.XConverter[i_];
  v.yConverter = NamesVariable(y, 'y') ? y : m_.YConverter[i_];
  return v;
}

void TSeriesDialogBase::RefuseConverter(QLineEdit* edit, char variable, const std::string& stored, bool on) const {
  const std::string typed = edit->text().toStdString();
  if (!ConverterRefused(typed, variable, stored, on)) return;
  // The box is re-enabled and focused before the throw, so the user lands on the formula the
  // message names. The placeholders take the variable letter and the typed text.
  edit->setEnabled(true);
  edit->setFocus();
  throw std::runtime_error(FillPlaceHolders(converterMessage_, {std::string(1, variable), typed}));
}

void TSeriesDialogBase::CheckConverters(const SharedValues& v) const {
  if (v.xConvert) CompileConverter(v.xConverter, "Y");
  if (v.yConvert) CompileConverter(v.yConverter, "Y");
}

void TSeriesDialogBase::WriteShared(const SharedValues& v) {
  const int i = i_;
  m_.Xb[i] = v.axes.Xb;
  m_.Yl[i] = v.axes.Yl;
  // Xt and Yr are written only when their combos exist; otherwise the model keeps its values.
  if (axisCombo_[AxisXt] != nullptr) m_.Xt[i] = v.axes.Xt;
  if (axisCombo_[AxisYr] != nullptr) m_.Yr[i] = v.axes.Yr;
  m_.ReadStart[i] = v.readStart;
  m_.ReadEnd[i] = v.readEnd;
  m_.LineStyle[i] = v.lineStyle;
  m_.Line_Width[i] = v.lineWidth;
  m_.XConverter[i] = v.xConverter;
  m_.YConverter[i] = v.yConverter;
  m_.XConvert[i] = v.xConvert ? 1 : 0;
  m_.YConvert[i] = v.yConvert ? 1 : 0;
}

void TSeriesDialogBase::Confirm(const std::function<void()>& write) {
  try {
    // A throw from the write step shows its message and leaves the dialog open with nothing
    // reloaded.
    write();
  } catch (const std::exception& e) {
    ui_.Tell(e.what(), "Quillplot", MessageKind::Error);
    return;
  }
  // The series is read again from its file before the figure is marked modified and the dialog
  // closes.
  LoadDataSeries(m_, ui_, msg_);
  MarkModified();
  accept();
}
