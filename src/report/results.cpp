// writeResultsReport: the report of a completed fit, on the screen, to the printed
// destination or both, and the likelihood-ratio statistic kept for the next test of
// added terms.
#include "control/state.h"
#include "report/forest.h"
#include "report/report.h"
#include "report/results_layout.h"

void writeResultsReport(bool resultsOnScreen, std::int32_t startMillis, std::int32_t endMillis,
                        Real logLikelihood, Real scoreStatistic, int cycles)
{
    ResultsSummary s = summariseResults(startMillis, endMillis, logLikelihood, scoreStatistic, cycles);
    if (resultsOnScreen) writeResultsScreens(s);
    if (!isScreen()) writePrintedResults(s);
    writePlotFile();
    if (extendedSectionRequested()) writeForestPlot();
    if (extendedSectionRequested()) writeEffectModificationSection(logLikelihood);
    state.previousLikelihoodRatio = s.likelihoodRatio;
}
