// The columns of one parameter row, listed once and shared by the screen and the
// printed layouts, and the two places a piece of the results report can go.
#include <cmath>

#include "console/screen.h"
#include "core/state.h"
#include "model/model.h"
#include "report/report.h"
#include "report/results_layout.h"

const char undefinedMark[] = "UNDEFINED";
const char reportProgramTitle[] =
    "braxel - MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS";

namespace {

// Bounds of the fixed-point form of an odds ratio or limit, at the build's precision,
// so that exactly 0.001 and exactly 99999999.999 stay in fixed-point form.
double smallestFixed() { return roundToReal(0.001); }
double largestFixed() { return roundToReal(99999999.999); }
// The overflow value of the bounded exponential.
double overflowValue() { return roundToReal(expOverflowValue); }

std::string roleText(int role)
{
    switch (role) {
    case roleBaseline: return formatText("BASELINE", 15);
    case rolePreceding: return formatText("PRECEDING", 15);
    case roleInteraction: return formatText("INT.TERM.", 15);
    default: return "";
    }
}

using Column = TableColumn<ReportedParameter>;

// A figure that the covariance matrix leaves undefined shows the mark instead.
std::string definedFixed(const ReportedParameter& p, Real value, int width)
{
    return p.figures.defined ? formatFixed(toDouble(value), width, 4) : formatText(undefinedMark, width);
}

// An interaction's design variable has no limits of its own.
std::string limitCell(const ReportedParameter& p, Real value, int width)
{
    if (p.role == roleInteraction) return formatText("-  ", width);
    if (!p.figures.defined) return formatText(undefinedMark, width);
    return oddsLimitText(value, width);
}

const Column parameterColumns[] = {
    {"CUTPOINT", 12, [](const ReportedParameter& p, int w) { return formatText(p.cutpoint, w); }},
    {"TERM", 18, [](const ReportedParameter& p, int w) { return formatText(p.label, w); }},
    {"COEFF.", 12, [](const ReportedParameter& p, int w) { return formatFixed(toDouble(p.figures.coefficient), w, 4); }},
    {"S.E.", 12, [](const ReportedParameter& p, int w) { return definedFixed(p, p.figures.standardError, w); }},
    {"Z-SCORE", 12, [](const ReportedParameter& p, int w) { return definedFixed(p, p.figures.zScore, w); }},
    {"P-VALUE", 12, [](const ReportedParameter& p, int w) { return definedFixed(p, p.figures.pValue, w); }},
    {"O.R.", 12, [](const ReportedParameter& p, int w) { return oddsRatioText(p.figures.oddsRatio, w); }},
    {"LOWER", 12, [](const ReportedParameter& p, int w) { return limitCell(p, p.figures.lower, w); }},
    {"UPPER", 12, [](const ReportedParameter& p, int w) { return limitCell(p, p.figures.upper, w); }},
    // Only a parameter with a role fills its column; the others' rows end before it.
    {"REF.CATEG.", 15, [](const ReportedParameter& p, int) { return roleText(p.role); }},
};

constexpr std::size_t firstOddsColumn = 6;

}  // namespace

std::string oddsRatioText(Real value, int width)
{
    double x = std::fabs(toDouble(value));
    if (x < smallestFixed() || x > largestFixed()) return formatScientific(toDouble(value), width);
    return formatFixed(toDouble(value), width, 3);
}

std::string oddsLimitText(Real value, int width)
{
    double x = toDouble(value);
    // An exponent beyond the bound gives no determinable limit.
    if (x == overflowValue() || std::isinf(x)) return formatText("ND", width);
    return oddsRatioText(value, width);
}

void emitText(ResultsSink sink, const std::string& text)
{
    if (sink == ResultsSink::console) writeText(text);
    else reportWrite(text);
}

void emitEndLine(ResultsSink sink)
{
    if (sink == ResultsSink::console) endLine();
    else reportEndLine();
}

std::span<const TableColumn<ReportedParameter>> estimateColumns()
{
    return std::span<const Column>(parameterColumns).first(firstOddsColumn);
}

std::span<const TableColumn<ReportedParameter>> termColumn() { return std::span<const Column>(parameterColumns).subspan(1, 1); }

std::span<const TableColumn<ReportedParameter>> oddsRatioColumnList()
{
    return std::span<const Column>(parameterColumns).subspan(firstOddsColumn);
}

std::string coefficientColumns(const FitReport& report, int p)
{
    return columnCells(estimateColumns(), report.parameters[p]);
}

std::string oddsRatioColumns(const FitReport& report, int p)
{
    return columnCells(oddsRatioColumnList(), report.parameters[p]);
}
