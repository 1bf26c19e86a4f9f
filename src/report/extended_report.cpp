// writeExtendedSection: the additional statistics after a results report.
//
// The figures come from the fit's report value, written in the results report's
// places: on the screen (when the report was shown there) in pages of the screen's
// rows less two, each closed by the MORE box like the result screens, and to the
// printer or file after the printed results, without a page break. The section's last
// page waits for a key too, so that every page can be read.
#include "console/console.h"
#include "core/fit_report.h"
#include "core/state.h"
#include "report/extended_report.h"
#include "report/report.h"

namespace {

void writeScreens(const std::vector<std::string>& lines)
{
    const int pageRows = state.screenRows - 2;
    clearScreen();
    endLine();
    int row = 0;
    for (const std::string& line : lines) {
        if (row == pageRows) {
            showMore();
            clearScreen();
            endLine();
            row = 0;
        }
        writeText(line);
        endLine();
        ++row;
    }
    showMore();
}

}  // namespace

void writeExtendedSection(const FitReport& report, bool resultsOnScreen)
{
    writeSectionLines(extendedLines(report), resultsOnScreen);
}

void writeSectionLines(const std::vector<std::string>& lines, bool resultsOnScreen)
{
    if (resultsOnScreen) writeScreens(lines);
    if (isScreen()) return;
    for (const std::string& line : lines) {
        reportWrite(line);
        reportEndLine();
    }
    reportEndLine();
}
