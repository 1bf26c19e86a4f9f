// writeFittedRecords: the per-record table of a reported fit. The diagnostics are
// computed a block of records at a time and handed to the table's writer at once, so
// that no more than a block of rows is held whatever the records.
#include "building/building.h"
#include "core/state.h"
#include "estimation/diagnostics.h"
#include "report/fitted_table.h"

void writeFittedRecords(const FitProblem& problem, const FitResult& fitted)
{
    if (fittedFileName().empty()) return;
    const bool conditional = problem.model.conditional();
    FittedTable table;
    if (!openFittedTable(table, conditional)) return;
    DiagnosticsWork work;
    // Information that cannot be inverted at the estimates leaves the table its header.
    if (prepareRecordDiagnostics(work, problem, fitted)) {
        DiagnosticsCursor cursor;
        std::vector<RecordDiagnostics> rows;
        std::vector<double> keys;
        for (;;) {
            nextRecordDiagnostics(work, problem, cursor, rows);
            if (rows.empty()) break;
            keys.resize(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i)
                keys[i] = conditional ? toDouble(problem.records.cell(rows[i].row, state.matchedSetVariable)) : 0.0;
            appendFittedRows(table, rows.data(), keys.data(), int(rows.size()));
        }
    }
    finishFittedTable(table);
}
