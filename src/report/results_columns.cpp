// The columns of one parameter row, shared by the screen and the printed layouts, and
// the two places a piece of the results report can go.
#include <cmath>

#include "console/screen.h"
#include "core/state.h"
#include "estimation/estimation.h"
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

}  // namespace

std::string oddsRatioText(Real value)
{
    double x = std::fabs(toDouble(value));
    if (x < smallestFixed() || x > largestFixed()) return formatScientific(toDouble(value), 12);
    return formatFixed(toDouble(value), 12, 3);
}

std::string oddsLimitText(Real value)
{
    double x = toDouble(value);
    // An exponent beyond the bound gives no determinable limit.
    if (x == overflowValue() || std::isinf(x)) return formatText("ND", 12);
    return oddsRatioText(value);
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

std::string coefficientColumns(int p, const ParameterFigures& f)
{
    std::string row = formatText(state.parameterCutpointLabel[p], 12) + formatText(state.parameterLabel[p], 18) +
                      formatFixed(toDouble(f.coefficient), 12, 4);
    if (!f.defined) return row + formatText(undefinedMark, 12) + formatText(undefinedMark, 12) +
                           formatText(undefinedMark, 12);
    return row + formatFixed(toDouble(f.standardError), 12, 4) + formatFixed(toDouble(f.zScore), 12, 4) +
           formatFixed(toDouble(f.pValue), 12, 4);
}

std::string oddsRatioColumns(int p, const ParameterFigures& f)
{
    std::string row = oddsRatioText(f.oddsRatio);
    if (state.parameterRole[p] == roleInteraction) row += formatText("-  ", 12) + formatText("-  ", 12);
    else if (!f.defined) row += formatText(undefinedMark, 12) + formatText(undefinedMark, 12);
    else row += oddsLimitText(f.lower) + oddsLimitText(f.upper);
    return row + roleText(state.parameterRole[p]);
}
