// The per-record table of fitted values and diagnostics. Every row holds the record's
// number in the data file, its matched set (the value of the set variable; empty in an
// unconditional fit), its outcome and the figures of core/record_diagnostics.h in the
// shortest text that reads back to the same double; a figure the record does not have
// is an empty cell. Rows follow the order of the analysis (by matched set in a
// conditional fit); the record number keys them to the data file.
#include "report/fitted_table.h"

#include <charconv>
#include <cmath>

#include "console/console.h"
#include "report/forest.h"

namespace {

std::string tableName;   // empty: no table
int fitsWritten = 0;     // fits that have had a file (or tried to)

constexpr std::size_t flushBytes = std::size_t(1) << 20;

void addNumber(std::string& line, double x)
{
    line += ',';
    if (!std::isfinite(x)) return;
    char text[32];
    std::to_chars_result r = std::to_chars(text, text + sizeof text, x);
    line.append(text, r.ptr);
}

void tell(FittedTable& table, int error)
{
    if (table.failed) return;
    table.failed = true;
    // The results are read or printed by now; the menu redraws the screen after the key.
    clearScreen();
    endLine();
    tellAndWait("Cannot write the fitted values to " + table.name + ": " + fileErrorText(error) + ".");
}

void flush(FittedTable& table)
{
    if (!table.open || table.failed || table.buffer.empty()) return;
    if (!writeAtomicFile(table.file, table.buffer.data(), table.buffer.size())) {
        table.open = false;
        tell(table, table.file.error);
    }
    table.buffer.clear();
}

}  // namespace

void setFittedFileName(const std::string& name)
{
    tableName = name;
    fitsWritten = 0;
}

std::string fittedFileName() { return tableName; }

std::string fittedHeaderText(bool)
{
    return "record,set,outcome,linear_predictor,fitted,pearson_residual,deviance_residual,leverage,"
           "cooks_distance,delta_chi_square,delta_deviance,delta_beta\n";
}

std::string fittedRowText(const RecordDiagnostics& row, double setKey, bool conditional)
{
    std::string line = std::to_string(row.record);
    if (conditional) {
        addNumber(line, setKey);
    } else {
        line += ',';
    }
    line += row.isCase ? ",1" : ",0";
    addNumber(line, row.linearPredictor);
    addNumber(line, row.probability);
    addNumber(line, row.pearson);
    addNumber(line, row.deviance);
    addNumber(line, row.leverage);
    addNumber(line, row.cook);
    addNumber(line, row.deltaChiSquare);
    addNumber(line, row.deltaDeviance);
    addNumber(line, row.deltaBeta);
    line += '\n';
    return line;
}

bool openFittedTable(FittedTable& table, bool conditional)
{
    table = FittedTable{};
    if (tableName.empty()) return false;
    ++fitsWritten;
    table.name = numberedPlotFileName(tableName, fitsWritten);
    table.conditional = conditional;
    if (!openAtomicFile(table.file, resolvePath(table.name))) {
        tell(table, table.file.error);
        return false;
    }
    table.open = true;
    table.buffer = fittedHeaderText(conditional);
    return true;
}

void appendFittedRows(FittedTable& table, const RecordDiagnostics* rows, const double* setKeys, int count)
{
    if (!table.open) return;
    for (int i = 0; i < count; ++i)
        table.buffer += fittedRowText(rows[i], setKeys ? setKeys[i] : 0.0, table.conditional);
    if (table.buffer.size() >= flushBytes) flush(table);
}

void finishFittedTable(FittedTable& table)
{
    if (!table.open) return;
    flush(table);
    if (table.open && !commitAtomicFile(table.file)) tell(table, table.file.error);
    table.open = false;
}
