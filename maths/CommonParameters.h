#pragma once
// The six common parameters of a figure as the "Common Parameters" table
// shows and takes them: one row per slot, name and value as text.
#include <array>
#include <string>

struct FigureModel;

struct CommonParameterRow {
  std::string name;
  std::string value;
};

// Rows 1..6 (index 0 unused).
using CommonParameterRows = std::array<CommonParameterRow, 7>;

// The rows to show: a slot with a name shows it and its value in the general
// number form; an unused slot shows an empty row.
CommonParameterRows CommonParameterRowsToShow(const FigureModel& m);

// Takes the rows as typed, in order 1..6: each name is stored trimmed; a slot
// with a name takes its value converted with the locale's separator, a slot
// without one is cleared and keeps its old value. A value that is not a number
// throws ConversionError and nothing is taken over.
void StoreCommonParameterRows(FigureModel& m, const CommonParameterRows& rows);
