#pragma once
// The figure model as one JSON object (the --dump output).
#include <ostream>

struct FigureModel;

// Streams the object so large figures need no text copy in memory.
void WriteFigureJson(const FigureModel& m, std::ostream& out);
