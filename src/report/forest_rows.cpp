// The rows of the forest plots: each tested parameter's label, odds ratio and limits as
// the results table prints them, and where each figure goes on the axis. Positions are
// taken from the printed figures, so a mark stands where the number beside it says.
#include <charconv>
#include <cmath>

#include "core/fit_report.h"
#include "core/state.h"
#include "model/model.h"
#include "report/forest.h"
#include "report/report.h"
#include "report/results_layout.h"

namespace {

std::string trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The printed text read back as a number, whatever the locale's decimal point (C
// parsing would follow it; the report's numbers may carry it).
double printedValue(std::string text)
{
    for (char& c : text)
        if (c == ',') c = '.';
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool isOverflow(Real value)
{
    double x = toDouble(value);
    return x == roundToReal(expOverflowValue) || std::isinf(x);
}

ForestFigure figure(const std::string& printed, Real value)
{
    ForestFigure f;
    f.text = trimmed(printed);
    f.value = printedValue(f.text);
    if (f.text == "ND" || isOverflow(value)) f.place = AxisPlace::above;
    else if (onLogAxis(f.value)) f.place = AxisPlace::on;
    else f.place = f.value > 1.0 ? AxisPlace::above : AxisPlace::below;
    return f;
}

ForestFigure noFigure(const std::string& text) { return ForestFigure{text, 0.0, AxisPlace::none}; }

}  // namespace

const char divergingText[] = "DIVERGES";
const char divergingLegend[] = "DIVERGES: THE ESTIMATE RUNS OFF TO INFINITY (SEPARATION), AS THE ARROW SHOWS.";

bool anyDiverging(const ForestPlot& plot)
{
    for (int r = 1; r <= plot.rowCount; ++r)
        if (plot.rows[r].diverging) return true;
    return false;
}

void collectForestRows(const FitReport& report, ForestPlot& plot)
{
    plot.confidenceLevel = state.confidenceLevel;
    // The constant of the unconditional method (the last parameter) has no odds ratio.
    plot.rowCount = report.summary.degreesOfFreedom;
    if (plot.rowCount < 0) plot.rowCount = 0;
    for (int p = 1; p <= plot.rowCount; ++p) {
        ForestRow& row = plot.rows[p];
        const ReportedParameter& parameter = report.parameters[p];
        const ParameterFigures& f = parameter.figures;
        row.label = parameter.label;
        row.category = parameter.category;
        row.diverging = parameter.diverging;
        if (row.diverging) {
            AxisPlace end = toDouble(f.coefficient) < 0.0 ? AxisPlace::below : AxisPlace::above;
            row.oddsRatio = ForestFigure{divergingText, 0.0, end};
            row.lower = row.upper = noFigure("-");
            continue;
        }
        row.oddsRatio = figure(oddsRatioText(f.oddsRatio), f.oddsRatio);
        // As in the results table: no limits for a design variable of an interaction or
        // where the covariance matrix leaves the standard error undefined.
        if (parameter.role == roleInteraction) {
            row.lower = row.upper = noFigure("-");
        } else if (!f.defined) {
            row.lower = row.upper = noFigure(undefinedMark);
        } else {
            row.lower = figure(oddsLimitText(f.lower), f.lower);
            row.upper = figure(oddsLimitText(f.upper), f.upper);
        }
    }
}

std::vector<double> forestAxisValues(const ForestPlot& plot)
{
    std::vector<double> values;
    for (int r = 1; r <= plot.rowCount; ++r) {
        const ForestRow& row = plot.rows[r];
        for (const ForestFigure* f : {&row.oddsRatio, &row.lower, &row.upper})
            if (f->place == AxisPlace::on) values.push_back(f->value);
    }
    return values;
}
