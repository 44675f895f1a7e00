/*
 * Builds and drives the five-row block of text-box fields that the frame and legend dialogs share.
 * The constructor creates the widgets under the grid's parent widget and lays them out. Show
 * copies text slot k of a FigureModel into them, and Read converts them into a Values. The static
 * Write stores a Values back into slot k. Read converts every field before Write touches the
 * model, so a field that fails to convert leaves the model as it was.
 */
#include "ui/TextBoxFields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <algorithm>

#include "maths/DialogFields.h"
#include "model/FigureModel.h"
#include "model/NumberFormat.h"
#include "ui/EditorDialog.h"

TextBoxFields::TextBoxFields(QGridLayout* grid, int firstRow, const Names& names) {
  QWidget* parent = grid->parentWidget();
  spacing = Named<QLineEdit>(names.spacing, parent);
  right = Named<QLineEdit>(names.right, parent);
  down = Named<QLineEdit>(names.down, parent);
  margin = Named<QLineEdit>(names.margin, parent);
  // The combo box's object name is fixed here; it is not taken from names.
  border = Named<QComboBox>("cbBorderStyle", parent);
  border->addItems(BorderStyleItems());
  int row = firstRow;
  AddRow(grid, row++, names.spacingLabel, QStringLiteral("Line spacing (mm): "), spacing);
  AddRow(grid, row++, names.rightLabel, QStringLiteral("Rightward shift (mm) from the default position"), right);
  AddRow(grid, row++, names.downLabel, QStringLiteral("Downward shift (mm) from the default position"), down);
  AddRow(grid, row++, names.borderLabel, QStringLiteral("Border Style"), border);
  // The last row takes row without incrementing it, so the rows run from firstRow to firstRow + 4.
  AddRow(grid, row, names.marginLabel, names.marginCaption, margin);
  QLineEdit* field = margin;
  // Style item 0 disables the margin field. The lambda captures only the line edit, which is also
  // the connection's context, so the connection dies with that field.
  QObject::connect(border, &QComboBox::currentIndexChanged, field, [field](int style) { field->setEnabled(style != 0); });
}

void TextBoxFields::Show(const FigureModel& m, int k) {
  spacing->setText(QString::fromStdString(FormatOneDecimal(m.LegendLspacing[k])));
  right->setText(QString::fromStdString(FormatOneDecimal(m.LegendXshift[k])));
  down->setText(QString::fromStdString(FormatOneDecimal(m.LegendYshift[k])));
  // A stored style outside 0..3 is clamped. A 7 shows item 3, and -1 shows item 0.
  border->setCurrentIndex(std::clamp(m.lblBorderType[k], 0, 3));
  // This is set directly because setCurrentIndex emits no change signal when the index is already
  // the one shown.
  margin->setEnabled(border->currentIndex() != 0);
  margin->setText(QString::fromStdString(FormatGeneralSingle(m.lblMargin[k])));
}

TextBoxFields::Values TextBoxFields::Read() const {
  Values v;
  v.spacing = FieldFloat(spacing);
  v.right = FieldFloat(right);
  v.down = FieldFloat(down);
  v.border = border->currentIndex();
  // The margin is converted even while its field is disabled.
  v.margin = FieldFloat(margin);
  return v;
}

void TextBoxFields::Write(FigureModel& m, int k, const Values& v) {
  // The values are narrowed from double to the model's float fields.
  m.LegendLspacing[k] = static_cast<float>(v.spacing);
  m.LegendXshift[k] = static_cast<float>(v.right);
  m.LegendYshift[k] = static_cast<float>(v.down);
  m.lblBorderType[k] = v.border;
  m.lblMargin[k] = static_cast<float>(v.margin);
}
