/*
 * A modal list of the model's data series: each row draws its series number, its name and a sample
 * of its line and mark. With ObjectSelecting set it only picks a target series; otherwise it
 * edits, removes, moves or reads a series. Run clears dumint, loads the rows through FormShow and
 * runs exec. Each button stores its result in the model (DS or ObjDataSeries) or in dumint before
 * accept. done stops the auto-select timer and puts SelectedDS back to 1, so each showing starts
 * with row 1 unless SelectedDS is set again first.
 */
#include "ui/DSlist.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "Components/Marks.h"
#include "Components/StyleLine.h"
#include "maths/SeriesChoice.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/IniFile.h"
#include "model/MessageTable.h"
#include "model/Platform.h"
#include "model/SeriesSlots.h"
#include "model/UserQuestions.h"
#include "render/QtCanvas.h"
#include "ui/FigureView.h"
#include "ui/NamedWidget.h"

namespace {

constexpr int kItemHeight = 21;
constexpr int kSampleWidth = 60;
// When AutoSelect is set, this single-shot delay presses Edit on its own after the list appears.
constexpr int kAutoSelectMs = 500;
constexpr double kSampleScale = 5.3;
// Pixels per mm of a 96-dpi screen, for a list shown before any drawing.
constexpr double kScreenScale = 96 / 25.4;

// The sample of series k: its line across, its mark in the middle.
QPixmap Sample(const FigureModel& m, int k) {
  QPixmap pixmap(kSampleWidth, kItemHeight);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  QtCanvas canvas(painter, ScreenPixelsPerInch);
  const int y = kItemHeight / 2;
  // Style 0 draws no line. A mark is drawn only when scatter drawing is on and the series has a
  // mark style.
  if (m.LineStyle[k] != 0) {
    TStyleLine line;
    SetLineProperty(canvas, line, kSampleScale, k, m, true, false);
    line.MoveTo(2, y);
    line.LineTo(kSampleWidth - 2, y);
  }
  if (m.MarkStyle[k] != 0 && m.Scatter) {
    // Before any drawing asc is 0, so a 96-dpi screen is assumed. For example, MarkSize 3 gives 3
    // × 0.5 × 3.78 = 5.67, which ceil turns into 6 px for PlotMark.
    const double asc = m.asc > 0 ? m.asc : kScreenScale;
    canvas.SetPen(0, 1, PenStyle::Solid);
    canvas.SetBrush(m.MarkColor[k], BrushStyle::Solid);
    PlotMark(canvas, kSampleWidth / 2, y, static_cast<int>(std::ceil(m.MarkSize[k] * 0.5 * asc)), k, m, false);
  }
  canvas.Flush();
  return pixmap;
}

constexpr int kNumberRight = 20;
constexpr int kTextLeft = 30;
constexpr int kSampleRole = Qt::UserRole;
constexpr int kNumberRole = Qt::UserRole + 1;

// A row: its series number right-aligned at the left, the name, and the
// sample of line and mark at the right end.
class SeriesRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The number goes into a right-aligned box 20 px wide at the left edge. The name starts 30 px in
  // and ends 4 px before the sample, and the sample is centred vertically at the right edge.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    const QRect r = option.rect;
    painter->drawText(QRect(r.left(), r.top(), kNumberRight, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                      index.data(kNumberRole).toString());
    const QPixmap sample = index.data(kSampleRole).value<QPixmap>();
    // For a row spanning x 0..359 with a 60 px sample, the sample starts at 299 and the name gets
    // 299 − 30 − 4 = 265 px.
    const int sampleLeft = r.right() - sample.width();
    painter->drawText(QRect(r.left() + kTextLeft, r.top(), sampleLeft - r.left() - kTextLeft - 4, r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->drawPixmap(sampleLeft, r.top() + (r.height() - sample.height()) / 2, sample);
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    // The width is the name's own width plus the 30 px lead, the sample and 8 px of margin. The
    // height is always kItemHeight.
    return {kTextLeft + text.width() + kSampleWidth + 8, kItemHeight};
  }
};

}  // namespace

TDSlist::TDSlist(FigureModel& m, UserQuestions& ui, std::function<void()> editSeries, QWidget* parent)
    : QDialog(parent), m_(m), ui_(ui), editSeries_(std::move(editSeries)) {
  setObjectName(QStringLiteral("DSlist"));
  setProperty("helpContext", kHelpContext);
  setModal(true);
  Msg[1] = "Please select the target data series.";
  Msg[2] = "Select";
  Msg[3] = "Are you sure you want to remove this data series?";
  Msg[4] = "List of Data Series";
  Msg[5] = "&Edit";

  ListBox = Named<QListWidget>("ListBox", this);
  ListBox->setItemDelegate(new SeriesRowDelegate(ListBox));
  ListBox->setMinimumWidth(360);
  btnEdit = Named<QPushButton>("btnEdit", this);
  btnEdit->setDefault(true);
  btnRemove = Named<QPushButton>("btnRemove", QStringLiteral("&Remove"), this);
  btnReadValue = Named<QPushButton>("btnReadValue", QStringLiteral("Read &Value"), this);
  btnGoUp = Named<QPushButton>("btnGoUp", QStringLiteral(" &Up   "), this);
  btnGoDown = Named<QPushButton>("btnGoDown", QStringLiteral("&Down"), this);
  Timer1 = Named<QTimer>("Timer1", this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(kAutoSelectMs);

  auto* whole = new QVBoxLayout(this);
  whole->addWidget(ListBox, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {btnEdit, btnRemove, btnReadValue, btnGoUp, btnGoDown}) buttons->addWidget(b);
  whole->addLayout(buttons);

  connect(btnEdit, &QPushButton::clicked, this, &TDSlist::btnEditClick);
  connect(btnRemove, &QPushButton::clicked, this, &TDSlist::btnRemoveClick);
  connect(btnReadValue, &QPushButton::clicked, this, &TDSlist::btnReadValueClick);
  connect(btnGoUp, &QPushButton::clicked, this, &TDSlist::btnGoUpClick);
  connect(btnGoDown, &QPushButton::clicked, this, &TDSlist::btnGoDownClick);
  connect(ListBox, &QListWidget::itemDoubleClicked, this, &TDSlist::btnEditClick);
  // Every change of the row, by click or by key, sets the move buttons.
  connect(ListBox, &QListWidget::currentRowChanged, this, &TDSlist::ListBoxClick);
  connect(Timer1, &QTimer::timeout, this, [this] {
    AutoSelect = false;
    btnEditClick();
  });
  ApplyLanguage();
}

void TDSlist::ApplyLanguage() {
  IniFile lng;
  const std::string path = LanguageFilePath(m_.AppPath);
  if (!FileExists(path) || !lng.Load(path)) return;
  for (int k = 1; k <= 5; ++k) Msg[k] = ReadLanguageText(lng, "DSlist", "Msg" + std::to_string(k), Msg[k], true);
  for (QPushButton* b : {btnRemove, btnReadValue, btnGoUp, btnGoDown}) {
    const std::string key = b->objectName().toStdString() + ".Caption";
    b->setText(QString::fromStdString(ReadLanguageText(lng, "DSlist", key, b->text().toStdString(), false)));
  }
}

int TDSlist::Run() {
  dumint = 0;
  // Loaded before the window appears, so it comes up with its caption.
  FormShow();
  return exec();
}

void TDSlist::FillRows() {
  ListBox->clear();
  std::vector<std::string> rows = SeriesRows(m_);
  // DS is clamped so that an out-of-range value cannot index CurveMode.
  const int ds = std::clamp<int>(m_.DS, 0, NDS);
  // A new fitted curve is not offered as its own object.
  if (ObjectSelecting && !rows.empty() && ds == static_cast<int>(rows.size()) && m_.CurveMode[ds] != 0)
    rows.pop_back();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int series = static_cast<int>(k) + 1;
    auto* item = new QListWidgetItem(QString::fromStdString(rows[k]));
    // The stored number is 1-based, the same count that Row() returns.
    item->setData(kNumberRole, series);
    item->setData(kSampleRole, Sample(m_, series));
    ListBox->addItem(item);
  }
}

void TDSlist::FormShow() {
  FillRows();
  // The list is made tall enough for every row. For example, 8 rows give 8 × 21 + 10 = 178 px.
  ListBox->setMinimumHeight(ListBox->count() * kItemHeight + 10);
  setWindowTitle(QString::fromStdString(ObjectSelecting ? Msg[1] : Msg[4]));
  btnEdit->setText(QString::fromStdString(ObjectSelecting ? Msg[2] : Msg[5]));
  for (QPushButton* b : {btnRemove, btnReadValue, btnGoUp, btnGoDown}) b->setVisible(!ObjectSelecting);
  btnGoUp->setEnabled(false);
  btnGoDown->setEnabled(false);
  // A SelectedDS outside the rows leaves no current row, and ListBoxClick then disables Edit,
  // Remove and Read Value.
  if (SelectedDS >= 1 && SelectedDS <= ListBox->count()) ListBox->setCurrentRow(SelectedDS - 1);
  ListBoxClick();
  if (AutoSelect) Timer1->start();
}

// This is 0 when no row is current, because currentRow() is then -1.
int TDSlist::Row() const { return ListBox->currentRow() + 1; }

void TDSlist::ListBoxClick() {
  const int row = Row();
  btnGoUp->setEnabled(row > 1);
  // Down is enabled only when a row exists below the current one.
  btnGoDown->setEnabled(row >= 1 && row < ListBox->count());
  btnEdit->setEnabled(row >= 1);
  btnRemove->setEnabled(row >= 1);
  btnReadValue->setEnabled(row >= 1);
}

void TDSlist::btnEditClick() {
  const int row = Row();
  if (row < 1) return;
  // When picking a target, the chosen row goes into the current series' ObjDataSeries entry.
  // Otherwise the chosen row becomes the current series.
  if (ObjectSelecting) m_.ObjDataSeries[std::clamp<int>(m_.DS, 1, NDS)] = row;
  else m_.DS = static_cast<std::int8_t>(row);
  hide();
  // The edit callback is skipped when ForIntegral is set. The dialog accepts afterwards in either
  // case.
  if (!ForIntegral && editSeries_) editSeries_();
  accept();
}

void TDSlist::btnReadValueClick() {
  const int row = Row();
  if (row < 1) return;
  // dumint marks this close as Read Value. Run reset it to 0, so other closes do not carry this
  // mark.
  dumint = kReadValue;
  m_.DS = static_cast<std::int8_t>(row);
  accept();
}

void TDSlist::btnRemoveClick() {
  const int row = Row();
  if (row < 1) return;
  if (ui_.Ask(Msg[3], "Quillplot", Buttons::YesNo, MessageKind::Confirmation) != Answer::Yes) return;
  RemoveDataSeries(m_, row);
  FillRows();
  // The same row number stays current, or the last row when the removed one was last. For example,
  // removing row 4 of 4 makes row 3 current; an emptied list gets index -1, so no row is current.
  ListBox->setCurrentRow(std::min(row, ListBox->count()) - 1);
  ListBoxClick();
}

void TDSlist::SwapDataSeries(bool up) {
  const int row = Row();
  // When the model refuses the move, the list is left as it was. After a move the selection
  // follows the moved series: moving up from row r makes index r − 2 (row r − 1) current, and
  // moving down makes index r (row r + 1) current.
  if (!::SwapDataSeries(m_, row, up)) return;
  FillRows();
  ListBox->setCurrentRow(up ? row - 2 : row);
  ListBoxClick();
}

void TDSlist::done(int result) {
  Timer1->stop();
  // This runs on every close, by a button, Escape or the window.
  SelectedDS = 1;
  QDialog::done(result);
}
