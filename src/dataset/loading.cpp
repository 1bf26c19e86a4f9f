// loadRecords: reads the data file value by value into rows 1, 2, ... with a live
// record counter ending at column 76 of screen row 1. Values are converted where they
// lie in the read buffer; the counter is redrawn every few hundred records and at the end.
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

// Writes the count of complete records at the counter, once there is one.
void showCount(int records)
{
    if (records == 0) return;
    char counter[16];
    std::snprintf(counter, sizeof counter, "%*d", recordCounterDigits, records);
    writeAt(counter, counterColumn, 1);
}

[[noreturn]] void stopReading(int y, int records, const std::string& message)
{
    showCount(records);
    closeDataStream(stream);
    gotoXY(1, y);
    endLine();
    stopOnDataError(message);
}

}  // namespace

void loadRecords()
{
    int y = whereY();
    state.recordCount = 0;
    if (state.variableCount < 1 || state.variableCount > maxVariables) return;   // no dataset defined
    int records = 0;
    int k = 0;
    writeAt("Record# ", labelColumn, 1);
    if (!openDataStream(stream, dataFilePath())) {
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
                showCount(records - 1);
                gotoXY(1, y);
                closeDataStream(stream);
                stopOnDataError("PROGRAM ABORTED - ADDITIONAL MEMORY REQUIRED.");
            }
            if (largeBuild) allocateRow(records);
            std::memcpy(&state.rows[records][1], &recordBuffer[1], state.rowBytes);
            state.recordCount = RecordCount(records);
            k = 0;
            if (records % refreshEvery == 0) {
                showCount(records);
                refreshTerminal();
            }
        }
    }
    showCount(records);
    bool failed = stream.failed;
    closeDataStream(stream);
    gotoXY(1, y);
    if (failed) {
        endLine();
        stopOnDataError("Error detected in reading file.\nThe file cannot be read.");
    }
    writeText(std::to_string(records) + " records read");
    endLine();
}
