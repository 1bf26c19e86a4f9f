// A small data matrix for tests: rows allocated like the program's (1-based, each with
// variableCount + 1 cells), named variables, and access to a record's values.
#pragma once

#include <string>
#include <vector>

#include "control/state.h"

struct TestRecords {
    int capacity = 0;

    // Allocates room for `records` rows of the named variables; every cell is 0.
    void open(const std::vector<std::string>& names, int records)
    {
        close();
        state.variableCount = std::uint16_t(names.size());
        for (int v = 1; v <= int(names.size()); ++v) state.variableNames[v] = names[v - 1];
        state.rowBytes = std::uint16_t(names.size() * sizeof(Cell));
        capacity = records;
        state.recordCapacity = std::uint16_t(records);
        state.rows = new Cell*[records + 1];
        state.rows[0] = nullptr;
        for (int r = 1; r <= records; ++r) {
            state.rows[r] = new Cell[names.size() + 1];
            for (int v = 0; v <= int(names.size()); ++v) state.rows[r][v] = Cell(0.0);
        }
        state.setSizes = new std::uint16_t[records + 1]();
        state.setCases = new std::int16_t[records + 1]();
        state.recordCount = std::uint16_t(records);
    }

    void close()
    {
        if (state.rows == nullptr) return;
        for (int r = 1; r <= capacity; ++r) delete[] state.rows[r];
        delete[] state.rows;
        delete[] state.setSizes;
        delete[] state.setCases;
        state.rows = nullptr;
        state.setSizes = nullptr;
        state.setCases = nullptr;
        state.recordCount = 0;
        capacity = 0;
    }

    ~TestRecords() { close(); }

    // Stores one record's values, variables 1, 2, ... in turn.
    static void set(int record, const std::vector<double>& values)
    {
        for (int v = 1; v <= int(values.size()); ++v) cellAt(record, v) = Cell(values[v - 1]);
    }

    static double value(int record, int variable) { return toDouble(cellAt(record, variable)); }

    // The values of one variable over records 1..count, in record order.
    static std::vector<double> column(int variable, int count)
    {
        std::vector<double> out;
        for (int r = 1; r <= count; ++r) out.push_back(value(r, variable));
        return out;
    }
};
