// writeResultsReport: the report of a completed fit, on the screen, to the printed
// destination or both, and the likelihood-ratio statistic kept for the next test of
// added terms, with the records it was computed on.
#include "core/state.h"
#include "report/extended_report.h"
#include "report/forest.h"
#include "report/report.h"
#include "report/results_layout.h"
#include "report/results_table.h"

void writeResultsReport(bool resultsOnScreen, std::int32_t startMillis, std::int32_t endMillis,
                        Real logLikelihood, Real scoreStatistic, int cycles)
{
    ResultsSummary s = summariseResults(startMillis, endMillis, logLikelihood, scoreStatistic, cycles);
    if (resultsOnScreen) writeResultsScreens(s);
    if (!isScreen()) writePrintedResults(s);
    // The additional statistics: the figures of the fit, its forest plot, and the
    // effect modification of its interactions with the trend of its factors last.
    if (state.extendedReport) {
        writeExtendedSection(resultsOnScreen, logLikelihood);
        writeForestPlot();
        writeEffectModificationSection(logLikelihood);
    }
    writePlotFile();
    appendResultsRows(s);
    state.previousLikelihoodRatio = s.likelihoodRatio;
    state.previousRecordCount = state.recordCount;
}
