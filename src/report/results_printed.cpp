// The printed layout of the results report: one 129-column line per parameter after a
// page header, then the closing section, written to the report stream.
#include "core/state.h"
#include "report/report.h"
#include "report/results_layout.h"

void writePrintedResults(const ResultsSummary& s)
{
    startPage();
    writeRecordNotes();
    reportEndLine();
    reportWrite(formatText("CUTPOINT", 12) + formatText("TERM", 18) + formatText("COEFF.", 12) +
                formatText("S.E.", 12) + formatText("Z-SCORE", 12) + formatText("P-VALUE", 12) +
                formatText("O.R.", 12) + formatText("LOWER", 12) + formatText("UPPER", 12) +
                formatText("REF.CATEG.", 15));
    reportEndLine();
    reportWrite(formatText("--------", 12) + formatText("----", 18) + formatText("------", 12) +
                formatText("----", 12) + formatText("-------", 12) + formatText("-------", 12) +
                formatText("----", 12) + formatText("-----", 12) + formatText("-----", 12) +
                formatText("----------", 15));
    for (int p = 1; p <= state.parameterCount; ++p) {
        ParameterFigures f = parameterFigures(p);
        reportEndLine();
        reportWrite(coefficientColumns(p, f));
        // The constant row of the unconditional method ends after its P-value.
        if (p <= s.degreesOfFreedom) reportWrite(oddsRatioColumns(p, f));
    }
    reportEndLine();
    reportEndLine();
    writeClosingSection(ResultsSink::stream, s);
    reportEndLine();
}
