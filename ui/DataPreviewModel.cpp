/*
 * Adapts a DataPreview to Qt's table model. Open resets the model around loading the file, and the
 * view then pulls each cell's text, background and alignment through data. Qt's 0-based indexes
 * become the preview's 1-based rows and columns. SetChoices keeps the column choices and signals
 * only a background change, so visible cells are recoloured without reloading the file.
 */
#include "ui/DataPreviewModel.h"

#include <QBrush>
#include <QColor>

#include "render/QtCanvas.h"

DataPreviewModel::DataPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataPreviewModel::Open(const std::string& path) {
  beginResetModel();
  preview_.Open(path);
  endResetModel();
}

void DataPreviewModel::SetChoices(const ColumnChoices& choices) {
  choices_ = choices;
  // With no rows, index(0, 0) would be invalid, so no signal is sent for an empty preview.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

int DataPreviewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : preview_.LineCount();
}

int DataPreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : DataPreview::kColumns;
}

QVariant DataPreviewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // View row 0, column 2 reads Cell(1, 3), and ColumnColor gets column 3.
  const int row = index.row() + 1, column = index.column() + 1;
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(preview_.Cell(row, column));
    case Qt::BackgroundRole:
      return QBrush(ToQColor(ColumnColor(choices_, column)));
    case Qt::TextAlignmentRole: {
      const bool number = DataPreview::IsNumeral(preview_.Cell(row, column));
      return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
      return {};
  }
}

QVariant DataPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::DisplayRole) {
    if (orientation == Qt::Horizontal) return QString::fromStdString(ColumnName(section + 1));
    // Row headers are padded to five characters: row 7 shows as four spaces then 7.
    return QString::number(section + 1).rightJustified(5, QLatin1Char(' '));
  }
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(orientation == Qt::Horizontal ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
  return {};
}
