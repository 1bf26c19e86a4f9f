// Page headers and page breaks of the reports.
#include "report/report.h"

#include "console/console.h"
#include "core/state.h"

namespace {

const char programName[] = "braxel";
const char heading[] = "MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS";

}  // namespace

// Form feed and shift-in (condensed print) start every sheet; the screen has no use for
// them, so there only the line end is written.
void writeSheetStart()
{
    if (!isScreen()) reportWrite("\f\x0f");
    reportEndLine();
}

void startPage()
{
    // The page count is 0 only before the first page of a run.
    if (state.pageNumber == 0) setRunHeaderWritten(false);
    ++state.pageNumber;
    if (!isScreen() && !runHeaderWrittenInRun()) {
        writeRunHeader();
        setRunHeaderWritten(true);
    }
    writeSheetStart();
    reportWrite(std::string(programName) + " - " + heading + "  -   " + dateText() + "   " + timeText() +
                "   Page " + formatInteger(state.pageNumber, 3));
    reportEndLine();
    reportEndLine();
}

void newPage()
{
    if (isScreen()) {
        showMore();
        clearScreen();
        return;
    }
    startPage();
}
