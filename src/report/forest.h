// Forest plots of the odds ratios of the last fit: one row per tested parameter, the
// odds ratio as a mark and its limits as a line on a common logarithmic axis with a line
// at 1. The text plot of the additional statistics and the SVG file share the rows and
// one rule for the axis.
#pragma once

#include <string>
#include <vector>

#include "core/fit_report.h"
#include "core/state.h"

// ---- The axis (forest_axis.cpp) ----
//
// The axis runs between two values of the grid 1, 2, 5 x 10^k chosen to hold every
// value given and 1. Its ticks are the grid values of the richest of the series
// {1, 2, 5}, {1, 5}, {1} x 10^k, then 10^k for k a multiple of 2, 5, 10, 20, 50 ...
// whose labels, centred on their cells, stand apart by at least one blank within
// `cells` cells.

constexpr int maxAxisTicks = 64;

struct ForestAxis {
    double low;                     // left end, a grid value <= 1
    double high;                    // right end, a grid value >= 1
    int cells;                      // text cells the axis spans (columns 0..cells-1)
    int tickCount;
    double ticks[maxAxisTicks];     // ascending; 1 among them
};

// Whether a value has a place on the logarithmic axis: from 1E-300 to 1E300.
bool onLogAxis(double value);
// The axis for the values (those off the axis are passed over) in `cells` cells (3 or
// more).
ForestAxis chooseForestAxis(const std::vector<double>& values, int cells);
// Where a value lies between the ends: 0 at low, 1 at high, by its logarithm (values
// beyond the ends give fractions beyond 0 and 1).
double axisFraction(const ForestAxis& axis, double value);
// The cell of 1: its place on the axis, kept off an end that has values beyond it.
int oneCell(const ForestAxis& axis);
// The cell of a value on the axis, on the same side of the cell of 1 as the value is
// of 1 (so that a mark left of the line at 1 always means an odds ratio below 1).
int valueCell(const ForestAxis& axis, double value);
// The cell of tick t, and the first cell of its label (centred on the tick, kept on the
// axis).
int tickCell(const ForestAxis& axis, int t);
int tickLabelStart(const ForestAxis& axis, int t);
// The label of a tick: 0.001 ... 50000 written out, beyond that 1E-5, 2E6 ...
std::string tickLabel(double value);

// ---- The rows (forest_rows.cpp) ----

// The row types (ForestFigure, ForestRow, ForestPlot) are part of the fit's report
// value (core/fit_report.h), which holds the plot's rows.

// The rows of a fit from the figures of its report value: every parameter but the
// constant of the unconditional method, with the figures and the "ND" rule of the
// results report. A parameter whose
// estimate runs off (the separation check of the reported fit) shows no estimate:
// divergingText in place of its odds ratio, an arrow at the end of the axis it runs
// towards, no limits, and no say in the axis.
void collectForestRows(const FitReport& report, ForestPlot& plot);
extern const char divergingText[];
// The legend of such rows, and whether the plot has any.
extern const char divergingLegend[];
bool anyDiverging(const ForestPlot& plot);
// The values of the plot that the axis must hold.
std::vector<double> forestAxisValues(const ForestPlot& plot);

// ---- The text plot (forest_text.cpp) ----
//
// Lines of at most 79 columns, in code page 437 characters: label, O.R., LOWER and
// UPPER right-aligned in columns as wide as their longest text (and two blanks for the
// figures), two blanks and the bar.

struct ForestTextLayout {
    int labelWidth;
    int numberWidth;
    ForestAxis axis;
};

ForestTextLayout forestTextLayout(const ForestPlot& plot);
std::string forestTitleLine(const ForestPlot& plot);
std::string forestHeadingLine(const ForestTextLayout& layout);
std::string forestDashesLine(const ForestTextLayout& layout);
std::string forestRowLine(const ForestTextLayout& layout, const ForestRow& row);
std::string forestAxisLine(const ForestTextLayout& layout);
std::string forestTickLine(const ForestTextLayout& layout);
// The text plot of the fit through the report channel: on the screen from a
// cleared screen and paged with the MORE box, printed after a page header; every page
// holds the column heading and the axis.
void writeForestPlot(const FitReport& report);

// ---- The SVG file (forest_svg.cpp) ----

struct ForestSvgTitles {
    std::string title;    // the dataset's title (its data file name when it has none)
    std::string method;   // the method line
    std::string model;    // the model line
};

// Geometry of the drawing, in pixels.
constexpr int svgWidth = 940;
constexpr int svgPlotLeft = 530;    // x of the left end of the axis
constexpr int svgPlotRight = 910;   // x of the right end
constexpr int svgCellPixels = 8;    // width given to one character when ticks are chosen

ForestSvgTitles forestSvgTitles();
// A standalone SVG 1.1 document of the plot.
std::string forestSvgText(const ForestPlot& plot, const ForestSvgTitles& titles);
// Text for XML character data and attribute values: markup characters as entities,
// characters outside printable ASCII as the Unicode of their code page 437 glyph.
std::string xmlText(const std::string& text);

// The plot file named on the command line (empty: none) and the file of the n-th fit
// of the run: the name itself for the first, then NAME-2.svg, NAME-3.svg ...
void setPlotFileName(const std::string& name);
std::string plotFileName();
std::string numberedPlotFileName(const std::string& name, int fit);
// After every reported fit when a plot file was named: writes that fit's plot to its
// numbered file, atomically; a file that cannot be written is told, and the run goes on.
void writePlotFile(const FitReport& report);
