// A generated dataset for the benchmarks, set straight into the state: records of
// 1 SET, 2 CASE and one variable per term, each term a single variable; unmatched
// (setSize 0, the outcome drawn from a logistic model of the first three terms) or in
// sets of setSize records with casesPerSet cases each.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"
#include "model/model.h"

struct Dataset {
    std::vector<std::vector<Cell>> storage;
    std::vector<Cell*> rows;
    std::vector<RecordCount> sizes;
    std::vector<SetCaseCount> cases;

    // Variables: 1 SET, 2 CASE, 3.. the terms. setSize 0 = unmatched.
    Dataset(int records, int terms, int setSize, int casesPerSet)
    {
        resetAnalysisState(true);
        const int vars = terms + 2;
        state.variableCount = std::uint16_t(vars);
        for (int v = 1; v <= vars; ++v) state.variableNames[v] = "V" + std::to_string(v);
        storage.assign(std::size_t(records) + 1, std::vector<Cell>(std::size_t(vars) + 1, Cell(0.0)));
        rows.assign(std::size_t(records) + 1, nullptr);
        std::uint32_t seed = 2024;
        auto next = [&]() {
            seed = seed * 1664525u + 1013904223u;
            return double(seed >> 8) / double(1 << 24);
        };
        for (int r = 1; r <= records; ++r) {
            Cell* row = storage[std::size_t(r)].data();
            rows[std::size_t(r)] = row;
            double eta = -1.0;
            for (int v = 3; v <= vars; ++v) {
                double x = v % 3 == 0 ? double(next() < 0.4) : std::round(next() * 8.0) / 2.0 - 2.0;
                row[v] = Cell(x);
                if (v < 6) eta += 0.3 * x;
            }
            if (setSize == 0) {
                row[2] = Cell(next() < 1 / (1 + std::exp(-eta)) ? 1.0 : 0.0);
            } else {
                int j = (r - 1) % setSize;
                row[1] = Cell(double((r - 1) / setSize + 1));
                row[2] = Cell(j < casesPerSet ? 1.0 : 0.0);
            }
        }
        state.rows = rows.data();
        state.recordCount = RecordCount(records);
        state.outcomeVariable = 2;
        state.termCount = std::uint16_t(terms);
        for (int t = 1; t <= terms; ++t) state.termFirstVariable[t] = std::uint8_t(t + 2);
        deriveTermKinds();
        state.parameterCount = std::uint16_t(countParameters());
        if (setSize > 0) {
            state.analysisMethod = methodConditional;
            state.matchedSetVariable = 1;
            int sets = records / setSize;
            sizes.assign(std::size_t(sets) + 1, RecordCount(setSize));
            cases.assign(std::size_t(sets) + 1, SetCaseCount(casesPerSet));
            state.setCount = RecordCount(sets);
            state.setSizes = sizes.data();
            state.setCases = cases.data();
        }
        for (int p = 1; p <= maxFitParameters; ++p) state.coefficients[p] = Cell(0.05 * (p % 7) - 0.15);
    }
};
