// loadRecords: reads the data file value by value into rows 1, 2, ... with a live
// record counter ending at column 76 of screen row 1. Values are converted where they
// lie in the read buffer; the counter is redrawn every few hundred records and at the end.
// A large file is read in parts on several threads first (or chunk by chunk in one
// pass); whatever that reading cannot take (bad data above all) is read again here,
// serially, so that every message and the record it names stay as they are.
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "core/datamatrix.h"
#include "core/state.h"
#include "dataset/dataset.h"

namespace {

// The counter ends at column 76 whatever its digits.
constexpr int counterColumn = 77 - recordCounterDigits;
constexpr int labelColumn = counterColumn - 8;
constexpr int refreshEvery = 256;   // records between redraws of the counter

DataStream stream;                  // one data file is read at a time
Cell recordBuffer[maxVariables + 1];
// More records than the memory holds: beyond the capacity, or a row that cannot be had.
const char* const memoryStopText = "PROGRAM ABORTED - ADDITIONAL MEMORY REQUIRED.";

[[noreturn]] void stopReading(int y, int records, const std::string& message)
{
    showRecordCount(records);
    closeDataStream(stream);
    gotoXY(1, y);
    endLine();
    stopOnDataError(message);
}

void endLoading(int records)
{
    writeText(std::to_string(records) + " records read");
    endLine();
}

void loadSerially(int y, const std::string& path, std::int64_t bytes)
{
    int records = 0;
    int k = 0;
    if (!openDataStream(stream, path)) {
        gotoXY(1, y);
        endLine();
        stopOnDataError("Error detected in reading file.\nThe file cannot be opened.");
    }
    double value = 0.0;
    ValueStatus status;
    while (readValue(stream, value, status)) {
        ++k;
        if (status != valueNumber) {
            std::string where = "Record # " + std::to_string(records + 1) + "  Variable # " + std::to_string(k);
            if (status == valueNotNumber)
                stopReading(y, records, "Error detected in reading file.\nOnly numeric data.\n" + where);
            stopReading(y, records, "Error detected in reading file.\nValue beyond the range of the program.\n" + where);
        }
        recordBuffer[k] = Cell(value);
        if (k == state.variableCount) {
            ++records;
            if (records > state.recordCapacity) {
                showRecordCount(records - 1);
                gotoXY(1, y);
                closeDataStream(stream);
                stopOnDataError(memoryStopText);
            }
            if (!reserveRowsFor(records, bytes)) {
                showRecordCount(records - 1);
                gotoXY(1, y);
                closeDataStream(stream);
                stopOnDataError(memoryStopText);
            }
            std::memcpy(&state.rows[records][1], &recordBuffer[1], state.rowBytes);
            state.recordCount = RecordCount(records);
            k = 0;
            if (records % refreshEvery == 0) {
                showRecordCount(records);
                refreshTerminal();
            }
        }
    }
    showRecordCount(records);
    bool failed = stream.failed;
    closeDataStream(stream);
    gotoXY(1, y);
    if (failed) {
        endLine();
        stopOnDataError("Error detected in reading file.\nThe file cannot be read.");
    }
    endLoading(records);
}

}  // namespace

// From 1 MiB: below it the threads' start costs about what the parts save (measured on
// the classic programs as on braxel-large).
PartedLoading partedLoading = {std::int64_t(1) << 20, std::size_t(4) << 20, 0};

void showRecordCount(int records)
{
    if (records == 0) return;
    char counter[16];
    std::snprintf(counter, sizeof counter, "%*d", recordCounterDigits, records);
    writeAt(counter, counterColumn, 1);
}

bool reserveRowsFor(int r, std::int64_t bytes)
{
    if (!largeBuild || state.rows[r]) return true;
    // Every value takes a byte and a separator, but the last, which may end the file; and
    // the values after the last complete record take a row too.
    std::int64_t fit = (bytes + 1) / 2 / state.variableCount + 1;
    std::int64_t want = r > fit ? 2 * std::int64_t(r) : fit;
    if (want > state.recordCapacity) want = state.recordCapacity;
    // The capacity is an estimate of the memory; where the block that size cannot be had,
    // less is asked for, down to the r rows needed now.
    for (;;) {
        if (tryReserveRows(int(want))) return true;
        if (want <= r) return false;
        want = r + (want - r) / 2;
    }
}

void loadRecords()
{
    int y = whereY();
    state.recordCount = 0;
    if (state.variableCount < 1 || state.variableCount > maxVariables) return;   // no dataset defined
    writeAt("Record# ", labelColumn, 1);
    std::string path = dataFilePath();
    std::int64_t bytes = dataFileBytes(path);
    int records = 0;
    if (bytes >= partedLoading.fromBytes && loadInParts(path, bytes, records)) {
        state.recordCount = RecordCount(records);
        numberRecordsInFileOrder(records);
        showRecordCount(records);
        gotoXY(1, y);
        endLoading(records);
        return;
    }
    state.recordCount = 0;
    loadSerially(y, path, bytes);
    numberRecordsInFileOrder(state.recordCount);
}
