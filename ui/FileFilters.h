#pragma once
// File dialog filters written as the program's own filter texts
// ("Text File|*.dat; *.txt|Image Files|*.jpg;*.png") turned into the
// toolkit's name filters ("Text File (*.dat *.txt)").
#include <QString>
#include <QStringList>

QStringList NameFilters(const QString& filterText);
