// Main menu choice 11: descriptive statistics of the named variables against the
// outcome. The table is always shown on the screen; when the destination is the
// printer or a file it is written there a second time, with page headers.
#include "auxreports/auxreports.h"
#include "auxreports/descriptive.h"
#include "report/report.h"

namespace {

void writeTables(const VariableList& list, ReportCopy copy)
{
    openForReport(copy);
    tabulateVariables(list);
    closeReport();
}

}  // namespace

void descriptiveStatistics()
{
    VariableList list;
    if (!readVariableList(list)) return;
    if (!isScreen()) writeTables(list, ReportCopy::alsoOnScreen);
    writeTables(list, ReportCopy::toDestination);
}
