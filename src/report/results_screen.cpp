// The screen layout of the results report: the estimates of every parameter, the odds
// ratios of the tested ones and the closing section, on successive screens of the
// console, each table page closed by the MORE box.
//
// The closing screen waits for a key whatever the destination: with a printer or a
// file the printed layout follows, and the log-likelihoods and tests would otherwise
// be gone as soon as the menu is drawn again.
//
// Esc or q at a MORE box skips the pages that are left.
//
// A table page repeats the table's opening lines and then takes as many parameter rows
// as fit below them without scrolling: the estimates start on row 6 and may use the
// last row, the odds ratios start on row 5 and end with a line end, so either table
// holds screen rows - 5 parameters a page. Row 1, where the MORE box stands, holds the
// program title or nothing, never a figure.
#include "console/console.h"
#include "core/state.h"
#include "report/report.h"
#include "report/results_layout.h"

namespace {

int rowsPerPage() { return screen.rows - 5 > 1 ? screen.rows - 5 : 1; }

int lastOnPage(int first, int last)
{
    int end = first + rowsPerPage() - 1;
    return end < last ? end : last;
}

}  // namespace

void writeEstimatesTable(int first, int last)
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
    for (int p = first; p <= last; ++p) {
        endLine();
        writeText(coefficientColumns(p, parameterFigures(p)));
    }
}

void writeOddsRatioTable(int first, int last)
{
    endLine();
    endLine();
    writeText(formatText("TERM", 18) + formatText("O.R.", 12) + formatText("LOWER", 12) +
              formatText("UPPER", 12) + formatText("REF.CATEG.", 15));
    endLine();
    writeText(formatText("----", 18) + formatText("----", 12) + formatText("-----", 12) +
              formatText("-----", 12) + formatText("----------", 15));
    for (int p = first; p <= last; ++p) {
        endLine();
        writeText(formatText(state.parameterLabel[p], 18) + oddsRatioColumns(p, parameterFigures(p)));
    }
    endLine();
}

void writeEstimatesTable() { writeEstimatesTable(1, state.parameterCount); }

// The constant of the unconditional method (the last parameter) has no odds ratio.
void writeOddsRatioTable(const ResultsSummary& s) { writeOddsRatioTable(1, s.degreesOfFreedom); }

void writeResultsScreens(const ResultsSummary& s)
{
    int first = 1;
    do {
        int last = lastOnPage(first, state.parameterCount);
        clearScreen();
        writeEstimatesTable(first, last);
        showMore();
        first = last + 1;
    } while (first <= state.parameterCount && !screenPagesSkipped());
    if (screenPagesSkipped()) return;
    first = 1;
    do {
        int last = lastOnPage(first, s.degreesOfFreedom);
        clearScreen();
        writeOddsRatioTable(first, last);
        showMore();
        first = last + 1;
    } while (first <= s.degreesOfFreedom && !screenPagesSkipped());
    if (screenPagesSkipped()) return;
    clearScreen();
    endLine();
    endLine();
    writeClosingSection(ResultsSink::console, s);
    showMore();
}
