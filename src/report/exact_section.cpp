// The EXACT CONDITIONAL INFERENCE block: for each parameter of the model, the others
// conditioned out, the observed value of its sufficient statistic and the range of its
// conditional distribution; then the exact estimate (CMLE, or MUE where the observed
// value is at an end of the range) with its exact limits, and the two-sided P-values of
// the probability test, its mid-P, and the scores test. A parameter without a
// distribution says why in place of its figures. Everything comes from the report
// value; nothing is computed here.
#include <cmath>

#include "console/console.h"
#include "core/fit_report.h"
#include "core/format.h"
#include "core/state.h"
#include "report/exact_section.h"
#include "report/extended_report.h"
#include "report/report.h"

namespace {

constexpr int labelWidth = 14;

std::string parameterName(const FitReport& report, int j)
{
    const ReportedParameter& p = report.parameters[j];
    std::string name = p.label;
    // A single variable's second label says only SINGLE; a design variable's names its category.
    if (!p.cutpoint.empty() && p.cutpoint != "SINGLE") name += " " + p.cutpoint;
    if (name.size() > std::size_t(labelWidth - 1)) name.resize(std::size_t(labelWidth - 1));
    name.resize(std::size_t(labelWidth), ' ');
    return name;
}

// Why a parameter has no figures, or "" when it has them.
std::string missingText(const ExactFigures& x)
{
    switch (x.status) {
    case exactNotOnGrid: return "NOT EXACT: VALUES NOT ON A GRID";
    case exactTooLarge: return "NOT EXACT: DISTRIBUTION TOO LARGE";
    case exactStopped: return "NOT EXACT: STOPPED BY THE USER";
    case exactNoRecords: return "NOT EXACT: NO CASES OR NO CONTROLS";
    case exactDone: break;
    }
    return "";
}

bool whole(double x) { return std::fabs(x - std::nearbyint(x)) < 1e-9; }

std::string statisticLine(const FitReport& report, int j)
{
    const ExactFigures& x = report.exactFigures[j];
    std::string line = parameterName(report, j);
    const std::string missing = missingText(x);
    if (!missing.empty()) return line + "  " + missing;
    const int decimals = whole(x.observed) && whole(x.lowest) && whole(x.highest) ? 0 : 3;
    return line + formatFixed(x.observed, 12, decimals) + formatFixed(x.lowest, 12, decimals) +
           formatFixed(x.highest, 12, decimals) + formatInteger(x.valueCount, 9);
}

std::string limitText(bool infinite, double value, const char* infinity)
{
    return infinite ? formatText(infinity, 10) : formatFixed(value, 10, 4);
}

std::string estimateLine(const FitReport& report, int j)
{
    const ExactFigures& x = report.exactFigures[j];
    std::string line = parameterName(report, j);
    const std::string missing = missingText(x);
    if (!missing.empty()) return line + "  " + missing;
    if (x.kind == exactNone) return line + "  NOT ESTIMABLE: ONE VALUE ONLY" + formatFixed(x.pProbability, 23, 4);
    line += formatText(x.kind == exactMue ? "MUE" : "CMLE", 5);
    line += formatFixed(x.estimate, 10, 4);
    line += limitText(x.lowerInfinite, x.lower, "-INFINITY");
    line += limitText(x.upperInfinite, x.upper, "INFINITY");
    line += formatFixed(x.pProbability, 12, 4) + formatFixed(x.pMid, 9, 4) + formatFixed(x.pScore, 9, 4);
    return line;
}

}  // namespace

std::vector<std::string> exactLines(const FitReport& report)
{
    std::vector<std::string> lines;
    const bool conditional = state.analysisMethod == methodConditional;
    lines.push_back(std::string("EXACT CONDITIONAL INFERENCE, ") +
                    (conditional ? "THE MATCHED SETS CONDITIONED OUT" : "THE CONSTANT CONDITIONED OUT"));
    lines.push_back("EACH PARAMETER WITH THE OTHER PARAMETERS CONDITIONED OUT");
    for (int j = 1; j <= report.exactCount; ++j)
        if (report.exactFigures[j].status == exactStopped) {
            lines.push_back("THE ENUMERATION WAS STOPPED BY THE USER: PARAMETERS NOT FINISHED HAVE NO");
            lines.push_back("EXACT FIGURES. THE RESULTS OF THE FIT ABOVE STAND.");
            break;
        }
    lines.push_back("");
    const std::string heading = std::string("PARAMETER") + std::string(labelWidth - 9, ' ');
    lines.push_back(std::string(labelWidth, ' ') + "        SUFFICIENT STATISTIC");
    lines.push_back(heading + "    OBSERVED     MINIMUM     MAXIMUM   VALUES");
    for (int j = 1; j <= report.exactCount; ++j) lines.push_back(statisticLine(report, j));
    lines.push_back("");
    const std::string level = std::to_string(report.exactLevel) + "%";
    lines.push_back(std::string(labelWidth + 5, ' ') + "     EXACT" + formatText(level + " EXACT LIMITS", 19) +
                    "      EXACT TWO-SIDED P");
    lines.push_back(heading + "       ESTIMATE     LOWER     UPPER PROBABILITY    MID-P   SCORES");
    for (int j = 1; j <= report.exactCount; ++j) lines.push_back(estimateLine(report, j));
    lines.push_back("");
    lines.push_back("CMLE: CONDITIONAL MAXIMUM LIKELIHOOD ESTIMATE. MUE: MEDIAN UNBIASED ESTIMATE,");
    lines.push_back("WHERE THE OBSERVED VALUE IS AT AN END OF ITS RANGE (ONE LIMIT INFINITE).");
    lines.push_back("MID-P: THE PROBABILITY TEST LESS HALF THE PROBABILITY OF THE OBSERVED VALUE.");
    return lines;
}

void writeExactSection(const FitReport& report, bool resultsOnScreen)
{
    writeSectionLines(exactLines(report), resultsOnScreen);
}
