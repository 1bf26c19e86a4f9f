// writeResultsReport: the report of a completed fit, on the screen, to the printed
// destination or both, with the sections, the plot file and the table rows that follow
// it, all written from the fit's report value.
#include "report/exact_section.h"
#include "report/extended_report.h"
#include "report/forest.h"
#include "report/report.h"
#include "report/results_layout.h"
#include "report/results_table.h"

void writeResultsReport(const FitReport& report, bool resultsOnScreen)
{
    if (resultsOnScreen) writeResultsScreens(report);
    if (!isScreen()) writePrintedResults(report);
    // The additional statistics: the figures of the fit, its forest plot, and the
    // effect modification of its interactions with the trend of its factors last.
    if (report.extended) {
        writeExtendedSection(report, resultsOnScreen);
        writeForestPlot(report);
        writeEffectModificationSection(report);
    }
    if (report.exact) writeExactSection(report, resultsOnScreen);
    writePlotFile(report);
    appendResultsRows(report);
}
