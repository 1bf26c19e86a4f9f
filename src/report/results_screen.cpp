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

void writeEstimatesTable(const FitReport& report, int first, int last)
{
    writeText(reportProgramTitle);
    endLine();
    endLine();
    endLine();
    writeText(columnHeadings(estimateColumns()));
    endLine();
    writeText(columnDashes(estimateColumns()));
    for (int p = first; p <= last; ++p) {
        endLine();
        writeText(coefficientColumns(report, p));
    }
}

void writeOddsRatioTable(const FitReport& report, int first, int last)
{
    endLine();
    endLine();
    writeText(columnHeadings(termColumn()) + columnHeadings(oddsRatioColumnList()));
    endLine();
    writeText(columnDashes(termColumn()) + columnDashes(oddsRatioColumnList()));
    for (int p = first; p <= last; ++p) {
        endLine();
        writeText(columnCells(termColumn(), report.parameters[p]) + oddsRatioColumns(report, p));
    }
    endLine();
}

void writeEstimatesTable(const FitReport& report) { writeEstimatesTable(report, 1, report.parameterCount); }

// The constant of the unconditional method (the last parameter) has no odds ratio.
void writeOddsRatioTable(const FitReport& report) { writeOddsRatioTable(report, 1, report.summary.degreesOfFreedom); }

void writeResultsScreens(const FitReport& report)
{
    const int parameters = report.parameterCount;
    const int tested = report.summary.degreesOfFreedom;
    int first = 1;
    do {
        int last = lastOnPage(first, parameters);
        clearScreen();
        writeEstimatesTable(report, first, last);
        showMore();
        first = last + 1;
    } while (first <= parameters && !screenPagesSkipped());
    if (screenPagesSkipped()) return;
    first = 1;
    do {
        int last = lastOnPage(first, tested);
        clearScreen();
        writeOddsRatioTable(report, first, last);
        showMore();
        first = last + 1;
    } while (first <= tested && !screenPagesSkipped());
    if (screenPagesSkipped()) return;
    clearScreen();
    endLine();
    endLine();
    writeClosingSection(ResultsSink::console, report);
    showMore();
}
