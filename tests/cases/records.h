// A small data matrix for tests, held for the length of a scope: named variables and
// access to a record's values (see support/dataset.h).
#pragma once

#include <string>
#include <vector>

#include "support/dataset.h"

struct TestRecords {
    // Allocates room for `records` rows of the named variables; every cell is 0.
    void open(const std::vector<std::string>& names, int records) { makeRecords(names, records); }
    void close() { freeRows(); }
    ~TestRecords() { close(); }

    static void set(int record, const std::vector<double>& values) { setRecord(record, values); }
    static double value(int record, int variable) { return recordValue(record, variable); }
    static std::vector<double> column(int variable, int count) { return columnValues(variable, count); }
};
