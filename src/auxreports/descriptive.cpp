// Main menu choice 11: descriptive statistics of the named variables against the
// outcome. The table is always shown on the screen; when the destination is the
// printer or a file it is written there a second time, with page headers. With the
// additional statistics (--extended) the crude and stratified odds ratios of the named
// variables follow the table, and their rows go into the results table.
#include "auxreports/auxreports.h"
#include "auxreports/descriptive.h"
#include "report/report.h"
#include "report/results_table.h"

namespace {

void writeTables(const VariableList& list, ReportCopy copy, bool oddsRatios, const OddsRatioSection& section)
{
    openForReport(copy);
    tabulateVariables(list);
    if (oddsRatios) writeOddsRatioSection(section);
    closeReport();
}

}  // namespace

void descriptiveStatistics()
{
    // The odds-ratio section of the call: large, so kept out of the stack, and set aside
    // at the first call, so that a session without descriptive statistics never
    // constructs its texts.
    static OddsRatioSection section;
    VariableList list;
    if (!readVariableList(list)) return;
    const bool oddsRatios = state.extendedReport;
    if (oddsRatios) buildOddsRatioSection(list, readStratificationVariable(), section);
    if (!isScreen()) writeTables(list, ReportCopy::alsoOnScreen, oddsRatios, section);
    writeTables(list, ReportCopy::toDestination, oddsRatios, section);
    if (oddsRatios) appendTableRows(section.table);
}
