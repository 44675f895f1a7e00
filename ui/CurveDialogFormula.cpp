// The curve dialog's formula box: typing in it, moving through its list of
// formulas, registering a formula in the list and leaving the box.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "maths/CurveDialogText.h"
#include "model/FigureModel.h"
#include "model/UserQuestions.h"
#include "ui/CurveDialog.h"
#include "ui/SeriesDialogBase.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void TCurveDialog::GetDependentVariable() {
  const std::string before = Curve.Caption;
  Curve.GetDependentVariable(Formula(), Mode());
  if (Curve.Caption == before) return;
  Panel5->setText(Q(Curve.Caption));
  // A range that was the default one follows the axis of the new variable.
  if (defaultRange_) {
    m_.CXmin[ds_] = "0";
    m_.CXmax[ds_] = "0";
  }
  try {
    Curve.GetLimitValue(m_, ds_);
  } catch (const CurveLimitError&) {
    return;  // the boxes keep what the user typed
  }
  ShowRange(true);
}

void TCurveDialog::ShowRange(bool exchangeWhenNotPositive) {
  const bool exchange = exchangeWhenNotPositive && !(Curve.C_Xmax > 0);
  edFrom->setText(NumberText(exchange ? Curve.C_Xmax : Curve.C_Xmin));
  edTo->setText(NumberText(exchange ? Curve.C_Xmin : Curve.C_Xmax));
}

void TCurveDialog::cbExpressionClick() {
  const int index = cbExpression->currentIndex();
  if (index < 0 || index == OldItemIndex) return;
  OldItemIndex = index;
  if (Mode() == 1) return;
  const CurveItem item = SplitCurveItem(cbExpression->itemText(index).toStdString());
  const bool was = loading_;
  loading_ = true;
  cbExpression->setItemText(index, Q(item.formula));
  cbExpression->setEditText(Q(item.formula));
  edReplace->setText(Q(item.replacement));
  edName->setText(Q(item.name));
  loading_ = was;
  GetDependentVariable();
  SetVariables();
}

bool TCurveDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cbExpression && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts of the dialog's buttons (Alt+E) pass by a list of forms.
    const bool shortcut = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (!(shortcut && Mode() == 1) && !cbExpressionKeyDown(key->key())) return true;
  } else if (watched == cbExpression && event->type() == QEvent::KeyRelease) {
    cbExpressionKeyUp(static_cast<QKeyEvent*>(event)->key());
  }
  return QDialog::eventFilter(watched, event);
}

// False when the key is used up here.
bool TCurveDialog::cbExpressionKeyDown(int key) {
  if (Mode() == 1) {
    // Keys that move through the forms or the dialog edit nothing.
    switch (key) {
      case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp:
      case Qt::Key_PageDown: case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Shift: case Qt::Key_Control:
      case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_Escape:
        return true;
      default: break;
    }
    ui_.Tell(Msg[11], "Quillplot", MessageKind::Warning);
    OK->setFocus();
    return false;
  }
  const bool upDown = key == Qt::Key_Up || key == Qt::Key_Down;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (upDown) {
    if (EqModified) {
      const Answer a = ui_.Ask(Msg[12], "Quillplot", Buttons::YesNoCancel, MessageKind::Confirmation);
      if (a == Answer::Cancel) return false;
      if (a == Answer::Yes) ui_.SetClipboardText(Formula());
    }
    EqModified = false;
    return true;
  }
  if (enter) {
    if (ui_.Ask(Msg[13], "Quillplot", Buttons::YesNo, MessageKind::Confirmation) == Answer::Yes) RegisterFormula();
    return false;  // Enter registers; it does not press OK
  }
  if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) EqModified = true;
  return true;
}

void TCurveDialog::cbExpressionKeyUp(int key) {
  if (Mode() == 1) return;
  GetDependentVariable();
  if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) {
    SetVariables();
    // The fault shown was that of the formula before this key.
    if (EqModified) {
      Curve.FormulaError.clear();
      ShowFormulaError();
    }
  }
}

void TCurveDialog::RegisterFormula() {
  try {
    GetParameters(ds_);
  } catch (const std::exception& e) {
    ui_.Tell(e.what(), "Quillplot", MessageKind::Error);
    return;
  }
  const QString formula = cbExpression->currentText();
  const QString registered = Q(TextAfterEquals(m_.DataSeries[ds_], kFittedFormulaLength));
  loading_ = true;
  cbExpression->insertItem(1, registered);
  while (cbExpression->count() > kHistoryItems) cbExpression->removeItem(cbExpression->count() - 1);
  cbExpression->setCurrentIndex(0);
  cbExpression->setEditText(formula);
  OldItemIndex = 0;
  loading_ = false;
  EqModified = false;
  SaveHistory();
}

