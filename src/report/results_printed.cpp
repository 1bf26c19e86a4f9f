// The printed layout of the results report: one 129-column line per parameter after a
// page header, then the closing section, written to the report stream.
#include "report/report.h"
#include "report/results_layout.h"

void writePrintedResults(const FitReport& report)
{
    const ResultsSummary& s = report.summary;
    startPage();
    writeRecordNotes();
    reportEndLine();
    reportWrite(columnHeadings(estimateColumns()) + columnHeadings(oddsRatioColumnList()));
    reportEndLine();
    reportWrite(columnDashes(estimateColumns()) + columnDashes(oddsRatioColumnList()));
    for (int p = 1; p <= report.parameterCount; ++p) {
        reportEndLine();
        reportWrite(coefficientColumns(report, p));
        // The constant row of the unconditional method ends after its P-value.
        if (p <= s.degreesOfFreedom) reportWrite(oddsRatioColumns(report, p));
    }
    reportEndLine();
    reportEndLine();
    writeClosingSection(ResultsSink::stream, report);
    reportEndLine();
}
