// The per-record table (--fitted FILE.csv): after every reported fit, one row per record
// of its analysis with the fitted values and diagnostics, written to the fit's numbered
// file (FILE.csv, FILE-2.csv, ...) atomically, a block of rows at a time.
#pragma once

#include <string>

#include "core/record_diagnostics.h"
#include "platform/platform.h"

// Names the table (empty: none); the fits are numbered from 1 again.
void setFittedFileName(const std::string& name);
std::string fittedFileName();

// One fit's file while its rows go in.
struct FittedTable {
    AtomicFile file;
    std::string name;        // as numbered, for the message
    bool open = false;
    bool conditional = false;
    bool failed = false;     // a write failed: the rest of the fit's rows are dropped
    std::string buffer;      // rows waiting for their write
};
// Opens the file of the next fit (a new number whether it opens or not) and writes the
// header row. False, with the failure told, when there is no table or it cannot be
// opened; nothing more is written for the fit then.
bool openFittedTable(FittedTable& table, bool conditional);
// Adds rows; setKeys[i] is the value of the matched-set variable of rows[i] (a
// conditional fit), or nullptr.
void appendFittedRows(FittedTable& table, const RecordDiagnostics* rows, const double* setKeys, int count);
// Writes what is left and puts the file in place; a failure is told once, and the old
// file stays as it was.
void finishFittedTable(FittedTable& table);
// The header row and the text of one row (tests).
std::string fittedHeaderText(bool conditional);
std::string fittedRowText(const RecordDiagnostics& row, double setKey, bool conditional);
