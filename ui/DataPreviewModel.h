#pragma once
// The preview grid's table: the lines of a data file in columns A .. BZ,
// each chosen column in the colour of its choice and numbers right-aligned.
// Cells are split only when the view asks for them, so a file of 100000
// lines shows its first rows at once.
#include <QAbstractTableModel>
#include <memory>

#include "model/DataPreview.h"
#include "model/SeriesColumns.h"

class DataPreviewModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DataPreviewModel(QObject* parent = nullptr);

  // Shows the file at `path` (no rows when it cannot be read).
  void Open(const std::string& path);
  const DataPreview& Preview() const { return preview_; }
  // Recolours the columns after a change of the choices.
  void SetChoices(const ColumnChoices& choices);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  DataPreview preview_;
  ColumnChoices choices_;
};
