#pragma once
// Titles and legends: the figure title, the four axis titles and up to
// fifteen legends live in one table of text slots (1 = figure title,
// 2..5 = titles of Xb, Xt, Yl, Yr, 6..20 = legends) and are laid out here.
//
// A slot holds lines of mark-up, each ending with the two characters "\n".
// A line starting with "%" begins with an indicator naming a data series,
// drawn as a sample of the series' line and mark left of the text.
// Layout fills the derived fields of each slot (xo, yo, the box lbl* and
// LegendWithIndicator) and, afterwards, the figure extent GT* of `Fig`.
#include <array>
#include <string>

#include "Components/HyperText.h"
#include "Components/StyleLine.h"
#include "model/FigureModel.h"
#include "render/Axes.h"

// What one layout pass draws with: the pass surface (its canvas, scale,
// zoom and mark-up renderer; `hyperText` must be set), the main window's
// state for the mark-up writer (axis menu items, gray scale) and the style
// line used for indicator samples.
struct LegendSurface {
  const AxisSurface& surface;
  const HyperTextContext& context;
  TStyleLine& styleLine;
};

// The caption of a legend in the Legends submenu: every "[...]" tag
// removed, then the first line break "\n" (backslash, n), then cut to its
// first 12 characters. A "]" with no "[" before it stays as text.
std::string ExtractText(std::string S);

// Replaces "?1" .. "?10" by Gval[1..10], in that order (so "?10" reads as
// Gval[1] followed by "0").
std::string SubstituteCommonValues(const std::string& text, const std::array<std::string, 11>& Gval);

// Series number named by the indicator at the start of `line` (which
// begins with "%"): two digits after the "%" when they read as a number,
// else the one digit after it. The prefix is removed from `line`. A "%"
// not followed by a digit names no series (0) and only the "%" is removed,
// so the text the user typed still shows.
int TakeIndicator(std::string& line);

// Strips the indicator prefix from `line` and, while writing is allowed,
// draws the sample of the series it names ending at x, centred on the
// first text line at y. An indicator naming no series draws nothing.
void DrawLegendIndicator(FigureModel& m, const LegendSurface& s, std::string& line, int x, int y);

// Lays out slots ist..iend (and writes them when m.AllowWrite is set), then
// recomputes the figure extent. Slots outside 1..20 are ignored.
void WriteLegend(FigureModel& m, const LegendSurface& s, int ist, int iend);

// The single, shadowed and double borders of the slots in use.
void DrawLegendBorders(FigureModel& m, const LegendSurface& s);

// The passes of one drawing: measure slots 1..NumLegend, measure the title
// again so it centres on its new width, draw the borders, then lay out and
// write every slot. AllowWrite is left as it was found.
void DrawLegends(FigureModel& m, const LegendSurface& s);

// The figure extent GT* of figure `Fig` from the boxes of slots 1..10 and
// the frame, at scale a.
void UpdateFigureExtent(FigureModel& m, double a);

// One item of the Legends submenu (items 1..5 show slots 6..10).
struct LegendMenuItem {
  bool visible = false;
  std::string caption;
};
// The items after the legend slots were compacted: item n is visible when
// NumLegend >= 5 + n, captioned "&n  " + ExtractText(Legend[5 + n]) + "..".
std::array<LegendMenuItem, 6> LegendMenuItems(const FigureModel& m);
