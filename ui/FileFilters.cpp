#include "ui/FileFilters.h"

#include <QRegularExpression>

QStringList NameFilters(const QString& filterText) {
  QStringList filters;
  const QStringList parts = filterText.split(QLatin1Char('|'));
  for (int k = 0; k + 1 < parts.size(); k += 2) {
    const QString description = parts[k].trimmed();
    QStringList patterns = parts[k + 1].split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    // The patterns in the last parentheses are the ones the dialog uses,
    // so a description that names its own patterns keeps them as text.
    filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  if (filters.isEmpty()) filters << QStringLiteral("All files (*)");
  return filters;
}
