#pragma once
// The user's choice of one data series for the numerical tools.
#include <optional>
#include <string>
#include <vector>

struct FigureModel;
class UserQuestions;

// One row per stored series, as the data series list shows them: a data
// file's name without folder and extension, or the first 40 characters of a
// curve definition.
std::vector<std::string> SeriesRows(const FigureModel& m);

// Shows `prompt`, then lets the user pick one of the stored series.
// Returns its number (1-based), or nothing when no row was picked.
std::optional<int> PickDataSeries(const FigureModel& m, UserQuestions& ui, const std::string& prompt);
