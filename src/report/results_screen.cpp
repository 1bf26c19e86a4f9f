// The screen layout of the results report: the estimates of every parameter, the odds
// ratios of the tested ones and the closing section, on three screens of the console,
// each of the first two closed by the MORE box.
#include "console/console.h"
#include "control/state.h"
#include "report/report.h"
#include "report/results_layout.h"

void writeEstimatesTable()
{
    writeText(reportProgramTitle);
    endLine();
    endLine();
    endLine();
    writeText(formatText("CUTPOINT", 12) + formatText("TERM", 18) + formatText("COEFF.", 12) +
              formatText("S.E.", 12) + formatText("Z-SCORE", 12) + formatText("P-VALUE", 12));
    endLine();
    writeText(formatText("--------", 12) + formatText("----", 18) + formatText("------", 12) +
              formatText("----", 12) + formatText("-------", 12) + formatText("-------", 12));
    for (int p = 1; p <= state.parameterCount; ++p) {
        endLine();
        writeText(coefficientColumns(p, parameterFigures(p)));
    }
}

void writeOddsRatioTable(const ResultsSummary& s)
{
    endLine();
    endLine();
    writeText(formatText("TERM", 18) + formatText("O.R.", 12) + formatText("LOWER", 12) +
              formatText("UPPER", 12) + formatText("REF.CATEG.", 15));
    endLine();
    writeText(formatText("----", 18) + formatText("----", 12) + formatText("-----", 12) +
              formatText("-----", 12) + formatText("----------", 15));
    // The constant of the unconditional method (the last parameter) has no odds ratio.
    for (int p = 1; p <= s.degreesOfFreedom; ++p) {
        endLine();
        writeText(formatText(state.parameterLabel[p], 18) + oddsRatioColumns(p, parameterFigures(p)));
    }
    endLine();
}

void writeResultsScreens(const ResultsSummary& s)
{
    clearScreen();
    writeEstimatesTable();
    showMore();
    clearScreen();
    writeOddsRatioTable(s);
    showMore();
    clearScreen();
    endLine();
    endLine();
    writeClosingSection(ResultsSink::console, s);
    // With a printed destination the printed layout follows at once.
    if (isScreen()) showMore();
}
