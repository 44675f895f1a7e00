/*
 * Edits one curve slot of the model: a drawn formula (mode 0), a linear fit (mode 1) or a
 * non-linear fit (mode 2). FormShow snapshots the slot, and AssignParameters fills the controls
 * from it. GetParameters writes the controls back, and then OK or the cancel button computes the
 * range, runs the fit and makes the points. The loading_ flag, saved and restored by nested
 * loaders, stops control signals from reacting to the dialog's own changes. done drops a new curve
 * that was never drawn, restores the snapshot otherwise, and saves the formula history.
 */
#include "ui/CurveDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "maths/CurveDialogText.h"
#include "maths/FormulaText.h"
#include "maths/LinearFitting.h"
#include "maths/NonLinearFitting.h"
#include "maths/SeriesChoice.h"
#include "model/ExpressionHistory.h"
#include "model/FigureModel.h"
#include "model/FilePaths.h"
#include "model/FitTargets.h"
#include "model/NumberFormat.h"
#include "model/SeriesSlots.h"
#include "model/TextFields.h"
#include "model/UserQuestions.h"
#include "ui/ColorSwatch.h"
#include "ui/SeriesDialogBase.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The cursor of a long fit, back to normal however the fit ends.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// ds_ is clamped to 1..NDS, so an out-of-range current series edits the nearest end slot.
TCurveDialog::TCurveDialog(FigureModel& m, UserQuestions& ui, const std::string& settingsPath, QWidget* parent)
    : QDialog(parent), m_(m), ui_(ui), settingsPath_(settingsPath), ds_(std::clamp<int>(m.DS, 1, NDS)) {
  setObjectName(QStringLiteral("CurveDialog"));
  setProperty("helpContext", kHelpContext);
  // True when the slot's text has nothing after its equals sign; done uses it to give up a curve
  // that was never drawn.
  newSlot_ = TextAfterEquals(m.DataSeries[ds_], kFittedFormulaLength).empty();
  setModal(true);
  Curve.ReferSyntaxQuestion = Msg[21];
  BuildControls();
  ApplyLanguage();
  for (const std::string& item : LoadExpressionHistory(settingsPath_)) cbExpression->addItem(Q(item));
  // The caption shows whether slot NDS already holds a copied curve ready for pasting.
  CopyButton->setText(Q(m_.IsCurvePastingReady ? Msg[19] : Msg[20]));

  cbExpression->installEventFilter(this);
  edReplace->installEventFilter(this);
  // Index changes made while loading_ is set come from the dialog's own loaders and are not
  // treated as a choice.
  connect(cbExpression, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) cbExpressionClick();
  });
  connect(OK, &QPushButton::clicked, this, &TCurveDialog::OKClick);
  connect(CancelButton, &QPushButton::clicked, this, &TCurveDialog::CancelButtonClick);
  connect(CopyButton, &QPushButton::clicked, this, &TCurveDialog::CopyButtonClick);
  auto chooseColor = [this] {
    if (const auto color = ChooseSeriesColor(this, Panel1->Color())) Panel1->SetColor(*color);
  };
  connect(btnColor, &QPushButton::clicked, this, chooseColor);
  connect(Panel1, &TColorSwatch::Clicked, this, chooseColor);
  for (QCheckBox* c : {chkXb, chkXt, chkYl, chkYr})
    connect(c, &QCheckBox::clicked, this, [this, c] { ReferChanged(c); });
  connect(cbTarget, &QComboBox::activated, this, &TCurveDialog::TargetChosen);
  // Parameters are numbered 1..7; entry 0 of chkFixed is never connected.
  for (int k = 1; k <= 7; ++k) connect(chkFixed[k], &QCheckBox::clicked, this, [this, k] { FixedClicked(k); });
  connect(StringGrid, &QTableWidget::cellChanged, this, &TCurveDialog::GridCellChanged);
  // Leaving the formula or the replacement box for another control of the
  // dialog (the combo box passes its focus to its own edit line and back).
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    auto inFormula = [this](QWidget* w) {
      return w != nullptr && (w == cbExpression || cbExpression->isAncestorOf(w) || w == edReplace);
    };
    // The exit runs only for a real move inside this visible dialog. Focus going to another window
    // or to null does not count, and neither does focus passing within the combo box.
    if (isVisible() && inFormula(old) && now != nullptr && now != old && isAncestorOf(now) &&
        !(cbExpression->isAncestorOf(now) || now == cbExpression))
      cbExpressionExit();
  });
  // Typing in either bound marks the range as the user's, so a later target change no longer
  // resets it.
  connect(edFrom, &QLineEdit::textEdited, this, [this] { defaultRange_ = false; });
  connect(edTo, &QLineEdit::textEdited, this, [this] { defaultRange_ = false; });
}

// QWidget's destructor moves the focus off the controls it takes down, after
// this dialog's own part (and the controls the watch looks at) is gone.
TCurveDialog::~TCurveDialog() { disconnect(focusWatch_); }

int TCurveDialog::Mode() const { return m_.CurveMode[ds_]; }

std::string TCurveDialog::Formula() const { return cbExpression->currentText().toStdString(); }

// ---- Showing and loading ----

void TCurveDialog::FormShow() {
  setResult(0);
  // Snapshot of the fields that done restores when the dialog closes without drawing.
  slotBefore_ = {m_.Pfix[ds_], m_.Precision[ds_], m_.LineStyle[ds_], m_.MarkStyle[ds_], m_.PaintBelow[ds_]};
  AssignParameters(ds_);
  // Copying writes to slot NDS, so it is disabled once the series count reaches NDS.
  CopyButton->setEnabled(m_.NumDataSeries != NDS);
  EqModified = false;
  cbExpressionClick();
  SetVariables();
  // Typing starts in the formula; a Tab or two later, in the first value.
  StringGrid->setCurrentCell(0, 1);
  cbExpression->setFocus();
}

void TCurveDialog::AssignParameters(int i) {
  // AssignParameters also loads slot NDS when pasting, so slot_ records which slot the controls
  // show. loading_ stays set until the controls are filled.
  loading_ = true;
  slot_ = i;
  autoFixed_ = {};
  // Backslashes in the stored text become slashes before anything reads it.
  ReplaceAll(m_.DataSeries[i], "\\", "/");
  const std::string& text = m_.DataSeries[i];
  const int mode = m_.CurveMode[i];
  Curve.GetDependentVariable(TextAfterEquals(text, kFittedFormulaLength), mode);
  Panel5->setText(Q(Curve.Caption));

  edWidth->setText(NumberText(m_.Line_Width[i]));
  // A style above 6 falls back to 1. The combo offers 0..5, so a stored 6 shows as 5.
  if (m_.LineStyle[i] > 6) m_.LineStyle[i] = 1;
  cbBorderStyle->setCurrentIndex(std::clamp(m_.LineStyle[i], 0, 5));
  Panel1->SetColor(m_.LineColor[i]);

  for (int k = 1; k <= 7; ++k) chkFixed[k]->setChecked(m_.Pfix[i][k]);
  chkPaint->setChecked(m_.PaintBelow[i]);
  ShowAxes(i);

  const std::string target = TargetCaption(i);
  const bool fit = mode != 0;
  lblTarget->setVisible(fit);
  cbTarget->setVisible(fit);
  FillTargets();
  lblFixed->setVisible(mode == 2);
  for (int k = 1; k <= 7; ++k) chkFixed[k]->setVisible(mode == 2);
  for (const char* name : {"lblReplace", "Panel6", "lblName"})
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setVisible(mode != 1);
  for (QWidget* w : {static_cast<QWidget*>(edReplace), static_cast<QWidget*>(edName),
                     static_cast<QWidget*>(edDivision), static_cast<QWidget*>(lblDivision)})
    w->setVisible(mode != 1);
  // A linear fit shows only three rows. With 7 rows and mode 1, rows 3..6 are hidden and the grid
  // is sized to 3 rows plus its frame.
  for (int r = 3; r < StringGrid->rowCount(); ++r) StringGrid->setRowHidden(r, mode == 1);
  const int shownRows = mode == 1 ? 3 : StringGrid->rowCount();
  StringGrid->setFixedHeight(shownRows * StringGrid->rowHeight(0) + 2 * StringGrid->frameWidth());
  // Only non-linear fits fix unused parameters automatically on leaving the formula.
  AutoFix = mode == 2;

  // A drawn curve has the page of curves, a fit the page of fitting.
  setProperty("helpContext", fit ? kFitHelpContext : kHelpContext);
  cbExpression->setCurrentIndex(-1);
  if (mode == 1) {
    setWindowTitle(Q(target));
    cbExpression->clear();
    // The linear combo lists fixed forms. ReadEnd holds the index of the chosen form, clamped into
    // the list.
    for (int f = 0; f < kLinearFormCount; ++f) cbExpression->addItem(QString::fromLatin1(LinearFormText(f)));
    cbExpression->setCurrentIndex(std::clamp(m_.ReadEnd[i], 0, kLinearFormCount - 1));
    OK->setText(Q(Msg[3]));
    CancelButton->setText(Q(Msg[7]));
  } else {
    if (mode == 0) {
      setWindowTitle(Q(Msg[1]));
      if (m_.Precision[i] < 5) m_.Precision[i] = 50;
      OK->setText(QStringLiteral("&O K"));
      CancelButton->setText(Q(Msg[7]));
      lblDivision->setText(divisionCaption_);
    } else {
      setWindowTitle(Q(target));
      lblDivision->setText(Q(Msg[4]));
      if (m_.Precision[i] < 10) m_.Precision[i] = 1000;
      OK->setText(Q(Msg[3]));
      CancelButton->setText(Q(Msg[5]));
    }
    // A slot that still names a data file has no formula to show.
    // The curve's own formula goes to the top of the list; the formulas of
    // the list stay below it.
    if (!FileExists(text)) {
      const QString item = Q(TextAfterEquals(text, fit ? kFittedFormulaLength : kDrawnFormulaLength));
      // Inserted only when it is not already the top item, so reopening the same curve adds no
      // duplicate.
      if (cbExpression->count() == 0 || cbExpression->itemText(0) != item) cbExpression->insertItem(0, item);
    }
    cbExpression->setCurrentIndex(0);
  }
  OldItemIndex = -1;
  loading_ = false;
  // Runs once, after loading_ is cleared, on the item the loader settled on.
  cbExpressionClick();
  ShowGridValues(i);
  SetVariables();
  // A non-linear fit starts with its unnamed parameters fixed.
  if (mode == 2) FixNoName();

  // The window fits the controls this mode shows.
  adjustSize();
  edDivision->setText(NumberText(m_.Precision[i]));
  // Both bounds stored as "0" mean the default range, which a target change may replace.
  defaultRange_ = m_.CXmin[i] == "0" && m_.CXmax[i] == "0";
  // A range that cannot be computed is reported but does not stop the dialog from opening.
  try {
    Curve.GetLimitValue(m_, i);
  } catch (const CurveLimitError& e) {
    ui_.Tell(e.what(), "Quillplot", MessageKind::Error);
  }
  // When the computed upper bound is neither positive nor above the lower one, the stored bounds
  // are shown swapped. For example, C_Xmin = -1 and C_Xmax = -3 put CXmax in From and CXmin in To.
  const bool exchange = !(Curve.C_Xmax > 0) && !(Curve.C_Xmax > Curve.C_Xmin);
  edFrom->setText(Q(exchange ? m_.CXmax[i] : m_.CXmin[i]));
  edTo->setText(Q(exchange ? m_.CXmin[i] : m_.CXmax[i]));
}

// The target's number is clamped to 0..NDS only for looking up its file name; the caption shows
// the unclamped number.
std::string TCurveDialog::TargetCaption(int i) const {
  // The message ends in a blank already: one blank before the number.
  return TrimBlanksAndControls(Msg[2]) + " " + std::to_string(m_.ObjDataSeries[i]) + " - [" +
         FileNameOf(m_.DataSeries[std::clamp<int>(m_.ObjDataSeries[i], 0, NDS)]) + "].";
}

void TCurveDialog::ShowAxes(int i) {
  // A fit first takes its axes from its target, so the boxes below show the axes it will be drawn
  // on.
  FollowFitTarget(m_, i);
  (m_.Xb[i] == 0 ? chkXt : chkXb)->setChecked(true);
  (m_.Xb[i] == 0 ? chkXb : chkXt)->setChecked(false);
  (m_.Yl[i] == 0 ? chkYr : chkYl)->setChecked(true);
  (m_.Yl[i] == 0 ? chkYl : chkYr)->setChecked(false);
  // The boxes of a fit that follows a target are disabled, because GetParameters overrides them
  // anyway.
  const bool followsTarget = FitTargetOf(m_, i) != 0;
  for (QCheckBox* c : {chkXb, chkXt, chkYl, chkYr}) c->setEnabled(!followsTarget);
  // Painting below is unavailable while the top x axis is chosen.
  chkPaint->setEnabled(!chkXt->isChecked());
}

void TCurveDialog::FillTargets() {
  // The earlier loading_ value is restored afterwards, so a call from AssignParameters keeps that
  // loader's guard on.
  const bool was = loading_;
  loading_ = true;
  cbTarget->clear();
  const std::vector<std::string> rows = SeriesRows(m_);
  for (const int o : FitTargetChoices(m_, ds_)) {
    // Choice o maps to row o-1 of SeriesRows; a choice past the rows gets an empty caption.
    const std::string row = o <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(o - 1)] : "";
    cbTarget->addItem(Q(std::to_string(o) + " - " + row), o);
  }
  // A fit whose target was removed shows no target until one is chosen.
  cbTarget->setCurrentIndex(cbTarget->findData(FitTargetOf(m_, ds_)));
  loading_ = was;
}

void TCurveDialog::TargetChosen(int index) {
  // Ignored during loading, for a cleared combo (index -1) and for drawn curves, which have no
  // target.
  if (loading_ || index < 0 || Mode() == 0) return;
  const int o = cbTarget->itemData(index).toInt();
  // Choosing the current target again changes nothing, so the range stays.
  if (o == m_.ObjDataSeries[ds_]) return;
  m_.ObjDataSeries[ds_] = o;
  setWindowTitle(Q(TargetCaption(ds_)));
  ShowAxes(ds_);
  if (chkXt->isChecked()) chkPaint->setChecked(false);
  // A range that was the default one follows the axis of the new target.
  if (!defaultRange_) return;
  // Bounds of "0" ask GetLimitValue for the default range of the new target's axis. If that fails,
  // the model keeps "0" and the boxes keep their old text.
  m_.CXmin[ds_] = "0";
  m_.CXmax[ds_] = "0";
  try {
    Curve.GetLimitValue(m_, ds_);
  } catch (const CurveLimitError&) {
    return;
  }
  ShowRange(true);
}

void TCurveDialog::ShowGridValues(int i) {
  const bool was = loading_;
  loading_ = true;
  // Parameter j goes to row j-1, rounded to 7 significant digits: 3.14159265 shows as 3.141593.
  for (int j = 1; j <= 7; ++j) StringGrid->item(j - 1, 1)->setText(NumberText(RoundToDecimalSF(m_.p[i][j], 7)));
  loading_ = was;
}

// ---- Storing ----

void TCurveDialog::GetParameters(int i) {
  // Every number is read before anything is written: a text that does not
  // convert throws and leaves the slot as it was.
  const double width = ReadFloat(edWidth);
  // A linear fit has no division box to read, so its stored count is kept.
  const double division = Mode() == 1 ? m_.Precision[i] : ReadFloat(edDivision);
  std::array<double, 8> values{};
  // The values are parsed here but written only at the end, after every other read has succeeded.
  if (Mode() != 1)
    for (int j = 1; j <= 7; ++j) values[j] = StrToFloat(StringGrid->item(j - 1, 1)->text().trimmed().toStdString());

  const CurveItem item{Formula(), edReplace->text().toStdString(), edName->text().toStdString()};
  // The slot text is rebuilt from the caption and the three boxes; the points are later made from
  // UsersEquation.
  m_.DataSeries[i] = CurveDefinitionText(Curve.Caption, item);
  Curve.UsersEquation = item.formula;
  // Settler wraps the replacement in parentheses and stands in for each #. For example, formula
  // a*# with replacement x+1 parses as a*(x+1).
  Curve.Settler = "(" + item.replacement + ")";
  // The parameter names of the formula as stored, whatever the boxes showed
  // last: the points and the range formulas are computed with them.
  std::string parsed = item.formula;
  ReplaceAll(parsed, "#", Curve.Settler);
  Curve.Parser.DetectVariables(parsed, "x,y");
  Curve.Parser.VName[8] = "x";
  auto noBlanks = [](QString s) { return s.remove(QLatin1Char(' ')).toStdString(); };
  // Blanks are stripped from the bounds, so "1 000" is stored as "1000".
  m_.CXmin[i] = noBlanks(edFrom->text());
  m_.CXmax[i] = noBlanks(edTo->text());
  // No selection (-1) is stored as style 0.
  m_.LineStyle[i] = std::max(0, cbBorderStyle->currentIndex());
  m_.Line_Width[i] = width;
  m_.Precision[i] = division;
  m_.Xb[i] = chkXb->isChecked() ? 1 : 0;
  // Xt and Yr are always the complements of Xb and Yl, read from the same box.
  m_.Xt[i] = chkXb->isChecked() ? 0 : 1;
  m_.Yl[i] = chkYl->isChecked() ? 1 : 0;
  m_.Yr[i] = chkYl->isChecked() ? 0 : 1;
  // A fit is drawn against its target's axes, whatever the boxes say.
  FollowFitTarget(m_, i);
  if (Mode() != 1)
    for (int j = 1; j <= 7; ++j) m_.p[i][j] = values[j];
  m_.LineColor[i] = Panel1->Color();
}

// ---- Parameter names ----

void TCurveDialog::SetVariables() {
  const bool was = loading_;
  loading_ = true;
  const std::string formula = Formula();
  const bool linear = Mode() == 1;
  // A blank formula only blanks the name column; no parameters are detected.
  if (TrimBlanksAndControls(formula).empty()) {
    for (int r = 0; r < 7; ++r) StringGrid->item(r, 0)->setText(QStringLiteral("     ="));
    loading_ = was;
    return;
  }
  const std::string replacement = edReplace->text().toStdString();
  const ParameterNames names = CurveParameterNames(formula, replacement);
  // When the dependent variable is x, a parameter name containing y is refused. The warning shows
  // once, the first y and the first Y are cut from the formula text, and the rest of the pass is
  // skipped. For example, "ay+bY" becomes "a+b".
  if (Curve.Caption == " x =") {
    for (int k = 1; k <= 7; ++k) {
      if (names[k].find_first_of("yY") == std::string::npos) continue;
      ui_.Tell(Msg[18], "Quillplot", MessageKind::Warning);
      QString text = cbExpression->currentText();
      for (QChar y : {QLatin1Char('y'), QLatin1Char('Y')}) {
        const qsizetype at = text.indexOf(y);
        if (at >= 0) text.remove(at, 1);
      }
      cbExpression->setEditText(text);
      cbExpression->setFocus();
      loading_ = was;
      return;
    }
  }
  std::string parsed = formula;
  // This is the same # substitution as GetParameters, so the parser sees the variables the stored
  // curve will use.
  ReplaceAll(parsed, "#", "(" + replacement + ")");
  Curve.Parser.DetectVariables(parsed, "x,y");
  Curve.Parser.VName[8] = "x";
  for (int k = 1; k <= 7; ++k) StringGrid->item(k - 1, 0)->setText(Q("  " + names[k] + " ="));
  // For a linear fit the third row holds R, where OKClick later writes the fit's r.
  if (linear) StringGrid->item(2, 0)->setText(QStringLiteral("  R ="));
  // In rows 1..6, outside linear fits, a name for which CommonParameterValue gives a value shows
  // that value instead of the one typed.
  for (int k = 1; k <= 6 && !linear; ++k)
    if (const auto common = CommonParameterValue(m_, names[k])) StringGrid->item(k - 1, 1)->setText(NumberText(*common));
  loading_ = was;
}

void TCurveDialog::Fix(int k) {
  // autoFixed_ marks only boxes this code checked; a box that was already fixed keeps counting as
  // the user's.
  if (!m_.Pfix[ds_][k]) autoFixed_[k] = true;
  m_.Pfix[ds_][k] = true;
  chkFixed[k]->setChecked(true);
}

void TCurveDialog::FixNoName() {
  const ParameterNames names = CurveParameterNames(Formula(), edReplace->text().toStdString());
  // Every parameter without a name is fixed, and all seven are fixed when the formula is blank.
  for (int k = 1; k <= 7; ++k)
    if (names[k].empty() || TrimBlanksAndControls(Formula()).empty()) Fix(k);
}

void TCurveDialog::cbExpressionExit() {
  SetVariables();
  // Drawn curves and linear fits stop after refreshing the names; only AutoFix goes on to fix and
  // free parameters.
  if (!AutoFix) return;
  const std::string replacement = edReplace->text().toStdString();
  const ParameterNames names = CurveParameterNames(Formula(), replacement);
  const std::array<bool, 8> unused = UnusedParameters(Formula(), replacement, names);
  for (int k = 1; k <= 7; ++k) {
    if (unused[k]) {
      Fix(k);
    } else if (autoFixed_[k]) {
      // Fixed only because the formula did not use it: now that it does,
      // the parameter is free again. A box the user checked stays.
      autoFixed_[k] = false;
      m_.Pfix[ds_][k] = false;
      chkFixed[k]->setChecked(false);
    }
  }
  FixNoName();
}

void TCurveDialog::FixedClicked(int k) {
  // A click makes the box the user's, so it is no longer freed automatically.
  autoFixed_[k] = false;
  m_.Pfix[ds_][k] = chkFixed[k]->isChecked();
}

void TCurveDialog::GridCellChanged(int row, int column) {
  // Only rows 0..5 of the value column are watched, and not for linear fits. The loading_ guard
  // around setText below keeps this handler from running again.
  if (loading_ || column != 1 || row >= 6 || Mode() == 1) return;
  const auto common = CommonParameterValue(m_, StringGrid->item(row, 0)->text().toStdString());
  if (!common) return;
  double typed = 0;
  // A typed value equal to the shared one is accepted. Anything else, unparsable text included, is
  // put back with a warning: typing 2 where the shared value is 1.5 shows 1.5 again.
  if (TryStrToFloat(StringGrid->item(row, 1)->text().trimmed().toStdString(), typed) && typed == *common) return;
  loading_ = true;
  StringGrid->item(row, 1)->setText(NumberText(*common));
  loading_ = false;
  ui_.Tell(Msg[23], "Quillplot", MessageKind::Warning);
}

// ---- Buttons ----

bool TCurveDialog::StoreAndRange() {
  // Any std::exception from reading the boxes or computing the range is reported and stops the
  // button. GetParameters reads everything before writing, so a bad number leaves the slot
  // unchanged.
  try {
    GetParameters(ds_);
    Curve.GetLimitValue(m_, ds_);
  } catch (const std::exception& e) {
    ui_.Tell(e.what(), "Quillplot", MessageKind::Error);
    return false;
  }
  return true;
}

void TCurveDialog::OKClick() {
  // A blank formula does nothing and leaves the dialog open.
  if (TrimBlanksAndControls(Formula()).empty()) return;
  if (!StoreAndRange()) return;
  const int mode = Mode();
  {
    // The wait cursor covers only the fit. It is restored when this block ends, on the early
    // returns too, before the points are made.
    WaitCursor wait;
    if (mode == 1) {
      const auto fit = LinearFitting(m_, ds_, cbExpression->currentIndex(), Curve.C_Xmin, Curve.C_Xmax, ui_, Msg);
      if (!fit) return;
      loading_ = true;
      // The linear fit fills the three rows it shows with a, b and r.
      const double values[3] = {fit->a, fit->b, fit->r};
      for (int r = 0; r < 3; ++r) StringGrid->item(r, 1)->setText(Q(" " + FormatReport(values[r])));
      loading_ = false;
      // The points of a linear fit are made from the whole slot text rather than the typed
      // formula.
      Curve.UsersEquation = m_.DataSeries[ds_];
      // After a fit, the cancel button switches to the caption that closes the dialog accepted
      // (see CancelButtonClick).
      CancelButton->setText(Q(Msg[6]));
    } else if (mode == 2) {
      const auto fit = NonLinearFitting(m_, ds_, Formula(), edReplace->text().toStdString(), Curve.C_Xmin,
                                        Curve.C_Xmax, ui_, Msg);
      if (!fit) {
        cbExpression->setFocus();
        return;
      }
      if (fit->replaced) {
        loading_ = true;
        // Only parameters the fit left non-zero overwrite their rows.
        for (int k = 1; k <= 7; ++k)
          if (fit->a[k] != 0) StringGrid->item(k - 1, 1)->setText(Q(" " + FormatGeneral(RoundToDecimalSF(fit->a[k], 7))));
        loading_ = false;
      }
      CancelButton->setText(Q(Msg[6]));
    }
  }
  // When the points cannot be made, the dialog stays open and drawn_ stays false.
  if (!MakeDots()) return;
  drawn_ = true;
  // The figure index is clamped to 0..20 before the figure is marked modified.
  m_.Modified[std::clamp<int>(m_.NumFigure, 0, 20)] = 1;
  if (mode != 1) {
    const int index = cbExpression->currentIndex();
    // A chosen history item moves to the top. setEditText comes afterwards because setCurrentIndex
    // would replace the edited formula with the item's text.
    if (index > 0) {
      loading_ = true;
      const QString formula = cbExpression->currentText();
      const QString item = cbExpression->itemText(index);
      cbExpression->removeItem(index);
      cbExpression->insertItem(0, item);
      cbExpression->setCurrentIndex(0);
      cbExpression->setEditText(formula);
      OldItemIndex = 0;
      loading_ = false;
    }
    // For a linear fit, Paint Below is taken later by the cancel button instead.
    m_.PaintBelow[ds_] = chkPaint->isChecked();
  }
  // Only a drawn curve closes on OK; a fit stays open showing its results.
  if (mode == 0) accept();
}

bool TCurveDialog::MakeDots() {
  const bool made = Curve.MakeDots(m_, Curve.UsersEquation, ds_, ui_);
  ShowFormulaError();
  return made;
}

void TCurveDialog::ShowFormulaError() {
  lblFormulaError->setText(Q(Curve.FormulaError));
  lblFormulaError->setVisible(!Curve.FormulaError.empty());
}

void TCurveDialog::CancelButtonClick() {
  // "Paint Below" is taken when the button confirms (View, O K), not by Cancel.
  if (CancelButton->text().toStdString() != Msg[7]) m_.PaintBelow[ds_] = chkPaint->isChecked();
  if (TrimBlanksAndControls(Formula()).empty()) {
    reject();
    return;
  }
  const std::string caption = CancelButton->text().toStdString();
  // The caption picks the action. Msg[5], shown by a non-linear fit not yet run, stores and draws
  // the curve before closing. Msg[6], shown after a fit, closes accepted. Any other caption
  // rejects.
  if (caption == Msg[5]) {
    if (!StoreAndRange()) return;
    if (!MakeDots()) return;
    drawn_ = true;
    m_.Modified[std::clamp<int>(m_.NumFigure, 0, 20)] = 1;
    accept();
  } else if (caption == Msg[6]) {
    accept();
  } else {
    reject();
  }
}

void TCurveDialog::CopyButtonClick() {
  if (!m_.IsCurvePastingReady) {
    try {
      // First press: the current boxes are stored into slot NDS without touching this curve's
      // slot.
      GetParameters(NDS);
    } catch (const std::exception& e) {
      ui_.Tell(e.what(), "Quillplot", MessageKind::Error);
      return;
    }
    m_.IsCurvePastingReady = true;
    CopyButton->setText(Q(Msg[19]));
    ui_.Tell(Msg[24], "Quillplot", MessageKind::Information);
    return;
  }
  // Second press: slot NDS takes this curve's target and mode, so the copied definition loads as
  // this kind of curve. The controls are then filled from it.
  m_.ObjDataSeries[NDS] = m_.ObjDataSeries[ds_];
  m_.CurveMode[NDS] = m_.CurveMode[ds_];
  // The copied curve's parameters and fixed flags become this curve's.
  m_.Pfix[ds_] = m_.Pfix[NDS];
  AssignParameters(NDS);
  // AssignParameters left slot_ at NDS, so it is pointed back at this curve.
  slot_ = ds_;
  const bool was = AutoFix;
  // AutoFix is forced on for one exit pass, so parameters the pasted formula leaves unused get
  // fixed whatever the mode.
  AutoFix = true;
  cbExpressionExit();
  AutoFix = was;
  m_.IsCurvePastingReady = false;
  CopyButton->setText(Q(Msg[20]));
}

void TCurveDialog::ReferChanged(QCheckBox* changed) {
  // Xb pairs with Xt and Yl with Yr. The partner always takes the opposite state, so one box of
  // each pair stays checked.
  QCheckBox* partner = changed == chkXb ? chkXt : changed == chkXt ? chkXb : changed == chkYl ? chkYr : chkYl;
  partner->setChecked(!changed->isChecked());
  chkPaint->setEnabled(!chkXt->isChecked());
  if (chkXt->isChecked()) chkPaint->setChecked(false);
}

// ---- Closing ----

std::vector<std::string> TCurveDialog::History() const {
  std::vector<std::string> items;
  // A linear fit's combo holds the fixed forms, not formulas, so it yields no history.
  if (Mode() == 1) return items;
  for (int k = 0; k < cbExpression->count(); ++k) items.push_back(cbExpression->itemText(k).toStdString());
  return items;
}

void TCurveDialog::SaveHistory() {
  if (Mode() == 1 || settingsPath_.empty()) return;
  SaveExpressionHistory(settingsPath_, History());
}

void TCurveDialog::done(int result) {
  const int mode = Mode();
  const bool noFormula = TextAfterEquals(m_.DataSeries[ds_], kFittedFormulaLength).empty();
  // A curve is given up only when the dialog was not accepted, it is the last stored series, and
  // it either has no formula or was new and never drawn.
  if (result != Accepted && (noFormula || (newSlot_ && !drawn_)) && ds_ == m_.StoredSeriesCount()) {
    // A new curve closed without a formula, or before any of its points
    // were drawn (a fit that was refused), is given up.
    const std::int8_t modified = m_.Modified[std::clamp<int>(m_.NumFigure, 0, 20)];
    RemoveDataSeries(m_, ds_);
    m_.Modified[std::clamp<int>(m_.NumFigure, 0, 20)] = modified;
    m_.NewDataSeries = false;
  } else {
    // Curves carry no marks; MarkStyle is zeroed unless the snapshot below restores it.
    m_.MarkStyle[ds_] = 0;
    // Closed without drawing: the fields FormShow snapshotted are restored.
    if (result != Accepted && !drawn_) {
      m_.Pfix[ds_] = slotBefore_.Pfix;
      m_.Precision[ds_] = slotBefore_.Precision;
      m_.LineStyle[ds_] = slotBefore_.LineStyle;
      m_.MarkStyle[ds_] = slotBefore_.MarkStyle;
      m_.PaintBelow[ds_] = slotBefore_.PaintBelow;
    }
  }
  if (mode != 1) {
    const CurveItem item{Formula(), edReplace->text().toStdString(), edName->text().toStdString()};
    loading_ = true;
    // The typed formula, with its replacement and name, replaces the top item when that item is
    // selected and is otherwise inserted above the list. The list is then saved.
    if (cbExpression->currentIndex() == 0) cbExpression->setItemText(0, Q(CurveItemText(item)));
    else cbExpression->insertItem(0, Q(CurveItemText(item)));
    loading_ = false;
    if (!settingsPath_.empty()) SaveExpressionHistory(settingsPath_, History());
  }
  QDialog::done(result);
}
