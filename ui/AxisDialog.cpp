/*
 * Edits one of the four axes, Xb, Xt, Yl or Yr, chosen once from AxisMode. FormShow fills the
 * controls from the model and, for a new series, first fits the range to the data. Edits to the
 * range or the division count start Timer1; two seconds later Timer1Timer asks ProposeAxis for a
 * tidy range and rewrites the controls, retrying while typing looks unfinished. OKClick stores the
 * controls and accepts; done puts back the saved range on any other ending. ChangeAllowed is
 * shared by FormShow, Button1Click and CheckBox6Click so that ticking the stripe box from code
 * does not open the colour chooser.
 */
#include "ui/AxisDialog.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "maths/AxisRange.h"
#include "maths/DialogFields.h"
#include "model/FigureModel.h"
#include "model/NumberFormat.h"
#include "model/UserQuestions.h"
#include "ui/ColorSwatch.h"
#include "ui/TitleEditor.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Used as a repeating interval: the timer fires every two seconds until Timer1Timer stops it.
constexpr int kProposalDelayMs = 2000;
constexpr std::int32_t kWhite = 0xFFFFFF;

// Together with ToSerial, converts between the model's day serials and QDate through the calendar
// fields, so a date survives a round trip through the date field.
QDate ToQDate(int serial) {
  const CalendarDate d = DateOfSerial(serial);
  return QDate(d.year, d.month, d.day);
}

int ToSerial(const QDate& d) { return DateSerial({d.year(), d.month(), d.day()}); }

}  // namespace

// Msg holds the captions by axis number in 1 … 4, the range labels of x axes in 5 and 6 and of y
// axes in 7 and 8, and the three range refusals in 11 … 13; index 0 is never translated.
TAxisDialog::TAxisDialog(FigureModel& m, UserQuestions& ui, THyperText& renderer, QWidget* parent)
    : TEditorDialog(m, ui, "AxisDialog", kHelpContext, parent),
      Msg{"", "Xb axis", "Xt axis", "Yl axis", "Yr axis", "From", "to", "From", "to", "", "", kLogarithmicBoundMessage,
          kAxisTooWideMessage, kBeyondDecadesMessage} {
  // An AxisMode of 0 edits axis 1; a value above 4 edits axis 4.
  n_ = std::clamp<int>(m.AxisMode, 1, 4);
  auto* whole = new QVBoxLayout(this);

  // Title and its shifts.
  auto* title = new QGridLayout;
  TitleEditor = AddTitleEditor(renderer);
  TitleEditor->setMaximumHeight(90);
  Edit2 = Named<QLineEdit>("Edit2", this);
  Edit3 = Named<QLineEdit>("Edit3", this);
  title->addWidget(Caption(this, "Label4", QStringLiteral("Title")), 0, 0);
  title->addWidget(TitleEditor, 1, 0, 1, 2);
  AddRow(title, 2, "Label8", QStringLiteral("Rightward shift (mm) from the default position"), Edit2);
  AddRow(title, 3, "Label9", QStringLiteral("Downward shift (mm) from the default position"), Edit3);
  whole->addLayout(title);

  // Numerals.
  GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral(" Numerals "), this);
  auto* numerals = new QGridLayout(GroupBox1);
  Edit8 = Named<QLineEdit>("Edit8", GroupBox1);
  Edit9 = Named<QLineEdit>("Edit9", GroupBox1);
  CheckBox5 = Named<QCheckBox>("CheckBox5", QStringLiteral("Visible"), GroupBox1);
  chkExponential = Named<QCheckBox>("chkExponential", QStringLiteral("Exponential"), GroupBox1);
  AddRow(numerals, 0, "Label5", QStringLiteral("Rightward shift (mm) from the default position"), Edit8);
  AddRow(numerals, 1, "Label6", QStringLiteral("Downward shift (mm) from the default position"), Edit9);
  numerals->addWidget(CheckBox5, 2, 0);
  numerals->addWidget(chkExponential, 2, 1);
  whole->addWidget(GroupBox1);

  // Range, divisions, scale.
  auto* range = new QGridLayout;
  Label1 = Caption(this, "Label1", QStringLiteral("From"));
  Label2 = Caption(this, "Label2", QStringLiteral("to"));
  Edit4 = Named<QLineEdit>("Edit4", this);
  Edit5 = Named<QLineEdit>("Edit5", this);
  SpinEdit1 = Named<QSpinBox>("SpinEdit1", this);
  // The division count is kept in 1 … 20, matching the clamps in FormShow and Timer1Timer.
  SpinEdit1->setRange(1, 20);
  SpinEdit2 = Named<QSpinBox>("SpinEdit2", this);
  // −1 is allowed because a logarithmic axis stores −1 when CheckBox3 is ticked.
  SpinEdit2->setRange(-1, 100);
  Label7 = Caption(this, "Label7", QStringLiteral("Subdivision"));
  // Shares cell 1,2 with Label7 and SpinEdit2; ShowScaleControls shows one or the other.
  CheckBox3 = Named<QCheckBox>("CheckBox3", QStringLiteral("Subdivision"), this);
  CheckBox1 = Named<QCheckBox>("CheckBox1", QStringLiteral("Grid Line"), this);
  CheckBox2 = Named<QCheckBox>("CheckBox2", QStringLiteral("&Logarithmic scale"), this);
  range->addWidget(Label1, 0, 0);
  range->addWidget(Edit4, 0, 1);
  range->addWidget(Label2, 0, 2);
  range->addWidget(Edit5, 0, 3);
  AddRow(range, 1, "Label3", QStringLiteral("Division"), SpinEdit1);
  range->addWidget(Label7, 1, 2);
  range->addWidget(SpinEdit2, 1, 3);
  range->addWidget(CheckBox3, 1, 2, 1, 2);
  range->addWidget(CheckBox2, 2, 0, 1, 2);
  range->addWidget(CheckBox1, 2, 2, 1, 2);
  whole->addLayout(range);

  // Stripes of the left axis.
  auto* stripes = new QHBoxLayout;
  CheckBox6 = Named<QCheckBox>("CheckBox6", QStringLiteral("Striped grid   Color:"), this);
  // Clicking the swatch and clicking "<" both run Button1Click.
  Panel3 = Named<TColorSwatch>("Panel3", this);
  Panel3->setMinimumSize(40, 20);
  Button1 = Named<QPushButton>("Button1", QStringLiteral("<"), this);
  Button1->setMaximumWidth(30);
  stripes->addWidget(CheckBox6);
  stripes->addWidget(Panel3);
  stripes->addWidget(Button1);
  stripes->addStretch();
  whole->addLayout(stripes);

  // Dates of the x axes.
  auto* dates = new QGridLayout;
  CheckBox4 = Named<QCheckBox>("CheckBox4", QStringLiteral("&Express time as date setting                           as t=0"), this);
  DateEdit = Named<QDateEdit>("DateEdit", this);
  DateEdit->setCalendarPopup(true);
  lblDateFormat = Caption(this, "lblDateFormat", QStringLiteral("Date format"));
  edDateFormat = Named<QLineEdit>("edDateFormat", this);
  dates->addWidget(CheckBox4, 0, 0);
  dates->addWidget(DateEdit, 0, 1);
  dates->addWidget(lblDateFormat, 1, 0);
  dates->addWidget(edDateFormat, 1, 1);
  whole->addLayout(dates);

  AddButtonPanel(whole, [this] { OKClick(); });

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kProposalDelayMs);
  connect(Timer1, &QTimer::timeout, this, &TAxisDialog::Timer1Timer);
  // Any edit of either bound or of the division count asks for a proposal.
  connect(Edit4, &QLineEdit::textChanged, this, &TAxisDialog::RangeChanged);
  connect(Edit5, &QLineEdit::textChanged, this, &TAxisDialog::RangeChanged);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, &TAxisDialog::RangeChanged);
  // clicked, not toggled, so only the user's click reaches CheckBox2Click; FormShow and
  // Timer1Timer set the box from code and then adjust the controls themselves.
  connect(CheckBox2, &QCheckBox::clicked, this, &TAxisDialog::CheckBox2Click);
  connect(CheckBox4, &QCheckBox::toggled, this, &TAxisDialog::CheckBox4Click);
  // toggled also fires on setChecked from code, which is why CheckBox6Click checks ChangeAllowed.
  connect(CheckBox6, &QCheckBox::toggled, this, &TAxisDialog::CheckBox6Click);
  connect(Button1, &QPushButton::clicked, this, &TAxisDialog::Button1Click);
  connect(Panel3, &TColorSwatch::Clicked, this, &TAxisDialog::Button1Click);

  ApplyLanguage({}, nullptr);
  // Replaces Msg1 … Msg13 with the language file's texts, each built-in text passed as the
  // fallback.
  for (int k = 1; k < static_cast<int>(Msg.size()); ++k) Msg[k] = LanguageMessage("Msg" + std::to_string(k), Msg[k]);
}

void TAxisDialog::FormShow() {
  FigureModel& m = m_;
  const int n = n_;
  const bool xAxis = n <= AxisXt;
  // Caption and range labels.
  ChangeAllowed = false;
  // The caption by axis number, e.g. 3 shows "Yl axis".
  setWindowTitle(Q(Msg[n]));
  Label1->setText(Q(Msg[xAxis ? 5 : 7]));
  Label2->setText(Q(Msg[xAxis ? 6 : 8]));
  // Title and its shifts, exchanged on the y axes.
  TitleEditor->SetText(AxisTitleShown(m.Legend[n + 1]));
  Edit2->setText(Q(FormatOneDecimal(xAxis ? m.LegendXshift[n + 1] : m.LegendYshift[n + 1])));
  Edit3->setText(Q(FormatOneDecimal(xAxis ? m.LegendYshift[n + 1] : m.LegendXshift[n + 1])));
  // A new series' axis: its range from the data, which Cancel takes back.
  before_ = {m.Gmin[n], m.Gmax[n], m.Gdivision[n], m.Gminordivision[n]};
  if (m.NewDS == 1) FindAxisMaxMin(m, n);
  // Range, divisions, numeral shifts; the proposal comes two seconds later.
  Edit4->setText(Q(FormatGeneral(m.Gmin[n])));
  Edit5->setText(Q(FormatGeneral(m.Gmax[n])));
  SpinEdit1->setValue(std::clamp<int>(m.Gdivision[n], 1, 20));
  SpinEdit2->setValue(m.Gminordivision[n]);
  Edit8->setText(Q(FormatOneDecimal(m.GnumeralsXshift[n])));
  Edit9->setText(Q(FormatOneDecimal(m.GnumeralsYshift[n])));
  // Called explicitly so the proposal runs two seconds after showing, whether or not the setters
  // above emitted a change.
  RangeChanged();
  // Grid lines, scale, minor divisions and exponential numerals.
  CheckBox1->setChecked(m.GridLine[n] == 1);
  const bool logarithmic = m.logarithm[n] == 1;
  CheckBox2->setChecked(logarithmic);
  SpinEdit2->setEnabled(!logarithmic);
  // Ticked only on a logarithmic axis whose stored subdivision is −1.
  CheckBox3->setChecked(logarithmic && m.Gminordivision[n] == -1);
  chkExponential->setChecked(m.Exponential[n] == 1);
  // The controls of the scale; a logarithmic one is proposed at once.
  CheckBox2Click();
  // Dates.
  DateEdit->setDisplayFormat(Q(DateFieldFormat(m.DateFormat)));
  // Only an x axis with a linear range such as 0 … 10 can show dates; a minimum of −5 or a maximum
  // below 1 rules them out.
  const bool dateAllowed = xAxis && m.Gmax[n] >= 1 && m.Gmin[n] >= 0 && !logarithmic;
  CheckBox4->setEnabled(dateAllowed);
  if (dateAllowed) {
    // Without a stored origin the date field offers today; the model takes
    // a date only when OK finds the box ticked.
    const bool stored = m.OriginDay[n] >= 1;
    CheckBox4->setChecked(stored);
    DateEdit->setDate(ToQDate(stored ? m.OriginDay[n] : TodaySerial()));
  } else {
    // Unticked and disabled, so OK stores an origin of 0 for this x axis.
    CheckBox4->setChecked(false);
  }
  // Called directly because toggled fires only when the state changes.
  CheckBox4Click();
  // Whether the numerals are shown.
  CheckBox5->setChecked(m.NumVisible[n]);
  // Stripes, left axis only.
  const bool left = n == AxisYl;
  CheckBox6->setVisible(left);
  Panel3->setVisible(left);
  Button1->setVisible(left);
  if (left) {
    Panel3->SetColor(m.StripeColor);
    // Stripes count as on when their colour is neither the background nor white; ChangeAllowed is
    // still false, so this tick opens no chooser.
    CheckBox6->setChecked(m.StripeColor != m.BGcolor && m.StripeColor != kWhite);
    ChangeAllowed = true;
  }
  // The date format; the title cannot be edited in the mathematics style.
  edDateFormat->setText(Q(m.DateFormat));
  TitleEditor->setEnabled(!m.For_Math);
}

// Edits at 0 s and 1.5 s both belong to a proposal at 2 s, since a running timer is not restarted.
void TAxisDialog::RangeChanged() {
  // Switching on a running timer keeps its count.
  if (!Timer1->isActive()) Timer1->start();
}

void TAxisDialog::Timer1Timer() {
  // The proposal goes into the controls only; OK writes what they then show.
  const AxisProposal p = ProposeAxis(Edit4->text().trimmed().toStdString(), Edit5->text().trimmed().toStdString(),
                                     SpinEdit1->value(), CheckBox2->isChecked());
  // Not finished typing: the timer runs on and tries again.
  if (!p.done) return;
  // setChecked does not emit clicked, so the linear controls are shown here directly.
  if (!p.logAllowed) {
    CheckBox2->setChecked(false);
    ShowScaleControls(false);
  }
  CheckBox2->setEnabled(p.logAllowed);
  // Setting the bounds emits textChanged, which calls RangeChanged; when this method ran straight
  // from CheckBox2Click that starts the timer, and the stop below cancels it.
  if (p.loText) Edit4->setText(Q(*p.loText));
  if (p.hiText) Edit5->setText(Q(*p.hiText));
  if (p.clearDecadeTicks) CheckBox3->setChecked(false);
  {
    // Blocked so the new count does not go through RangeChanged as though the user had typed it.
    const QSignalBlocker quiet(SpinEdit1);
    SpinEdit1->setValue(std::clamp(p.divisions, 1, 20));
  }
  if (p.exponential) chkExponential->setChecked(*p.exponential);
  Timer1->stop();
}

// A linear axis shows the subdivision count; a logarithmic one shows CheckBox3 in the same cell
// instead.
void TAxisDialog::ShowScaleControls(bool logarithmic) {
  Label7->setVisible(!logarithmic);
  SpinEdit2->setVisible(!logarithmic);
  SpinEdit2->setEnabled(!logarithmic);
  CheckBox3->setVisible(logarithmic);
}

void TAxisDialog::CheckBox2Click() {
  const bool logarithmic = CheckBox2->isChecked();
  ShowScaleControls(logarithmic);
  // A logarithmic scale gets its proposal at once instead of two seconds later.
  if (logarithmic) Timer1Timer();
}

void TAxisDialog::CheckBox4Click() {
  const bool on = CheckBox4->isChecked();
  DateEdit->setEnabled(on);
  edDateFormat->setEnabled(on);
  lblDateFormat->setEnabled(on);
}

void TAxisDialog::Button1Click() {
  // The swatch holds the colour until OK stores it.
  const std::optional<std::int32_t> color = ChooseSeriesColor(this, Panel3->Color());
  if (color) {
    Panel3->SetColor(*color);
    // Choosing the background colour means no stripes; the box is unticked silently so
    // CheckBox6Click does not run.
    if (*color == m_.BGcolor) {
      const QSignalBlocker quiet(CheckBox6);
      CheckBox6->setChecked(false);
    } else {
      // Off while the box is ticked, so CheckBox6Click returns instead of opening the chooser a
      // second time.
      ChangeAllowed = false;
      CheckBox6->setChecked(true);
      // Stripes go with one subdivision, which draws no minor ticks between them.
      SpinEdit2->setValue(1);
      ChangeAllowed = true;
    }
  }
  Panel3->update();
}

// Unticking paints the swatch in the background colour, which OK then stores on Yl and which
// FormShow reads as no stripes; ticking opens the chooser with the guard off so that Button1Click
// cannot start it again.
void TAxisDialog::CheckBox6Click() {
  if (!ChangeAllowed) return;
  if (!CheckBox6->isChecked()) {
    Panel3->SetColor(m_.BGcolor);
  } else {
    ChangeAllowed = false;
    Button1Click();
    ChangeAllowed = true;
  }
}

void TAxisDialog::OKClick() {
  FigureModel& m = m_;
  const int n = n_;
  const bool xAxis = n <= AxisXt;
  double titleA = 0, titleB = 0, numX = 0, numY = 0, lo = 0, hi = 0;
  // If any field cannot be read nothing is stored, the dialog stays open and the timer keeps
  // running.
  const bool read = Convert([&] {
    titleA = FieldFloat(Edit2);
    titleB = FieldFloat(Edit3);
    numX = FieldFloat(Edit8);
    numY = FieldFloat(Edit9);
    lo = FieldFloat(Edit4);
    hi = FieldFloat(Edit5);
  });
  if (!read) return;
  Timer1->stop();
  // Title and shifts.
  m.Legend[n + 1] = AxisTitleStored(TitleEditor->Text());
  (xAxis ? m.LegendXshift : m.LegendYshift)[n + 1] = static_cast<float>(titleA);
  (xAxis ? m.LegendYshift : m.LegendXshift)[n + 1] = static_cast<float>(titleB);
  m.GnumeralsXshift[n] = numX;
  m.GnumeralsYshift[n] = numY;
  // Divisions, grid lines of both partners, scale.
  m.Gdivision[n] = static_cast<std::int8_t>(SpinEdit1->value());
  m.Gminordivision[n] = static_cast<std::int8_t>(SpinEdit2->value());
  const std::int8_t grid = CheckBox1->isChecked() ? 1 : 0;
  // The grid setting goes to both axes of a pair: an x axis writes entries 1 and 2, a y axis 3 and
  // 4.
  m.GridLine[xAxis ? 1 : 3] = grid;
  m.GridLine[xAxis ? 2 : 4] = grid;
  const bool logarithmic = CheckBox2->isChecked();
  m.logarithm[n] = logarithmic ? 1 : 0;
  // On a logarithmic axis the subdivision count typed earlier is replaced by −1 or 0 from
  // CheckBox3.
  if (logarithmic) m.Gminordivision[n] = CheckBox3->isChecked() ? -1 : 0;
  // Range.
  const ConfirmedRange range = ConfirmAxisRange(lo, hi, logarithmic, m.Gmin[n], m.Gmax[n]);
  m.Gmin[n] = range.min;
  m.Gmax[n] = range.max;
  // Date origin, numeral visibility and the stripe colour.
  if (xAxis) m.OriginDay[n] = CheckBox4->isChecked() ? ToSerial(DateEdit->date()) : 0;
  m.NumVisible[n] = CheckBox5->isChecked();
  if (n == AxisYl) m.StripeColor = Panel3->Color();
  // Exponential numerals and the date format; the figure is now modified.
  m.Exponential[n] = chkExponential->isChecked() ? 1 : 0;
  m.Modified[m.NumFigure] = 1;
  m.DateFormat = edDateFormat->text().toStdString();
  if (range.refused) {
    // TooWide uses Msg12, BeyondDecades Msg13 and any other refusal Msg11.
    const int message = range.why == RangeRefusal::TooWide ? 12 : range.why == RangeRefusal::BeyondDecades ? 13 : 11;
    ui_.Tell(Msg[message], "Quillplot", MessageKind::Warning);
  }
  // The dialog closes after a refusal too; the warning only reports it.
  accept();
}

// Runs for OK, Cancel and closing alike; the timer is stopped so no proposal arrives after the
// dialog has gone.
void TAxisDialog::done(int result) {
  Timer1->stop();
  // Cancel leaves the axis as it was, also the range found for a new series.
  if (result != Accepted) {
    m_.Gmin[n_] = before_.min;
    m_.Gmax[n_] = before_.max;
    m_.Gdivision[n_] = before_.divisions;
    m_.Gminordivision[n_] = before_.subdivisions;
  }
  // After OK, FormShow's saved values are simply discarded.
  QDialog::done(result);
}
