// Design rows of a whole dataset in blocks of 70, as one cycle of a fit builds them:
// maxRecords records and a model with every kind of term (two 5-category factors).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/state.h"
#include "model/model.h"

namespace {

// Owns the cells that state.rows points into, so it must outlive every use of state. Records and
// variables count from 1; index 0 is left unused.
struct Dataset {
    std::vector<std::vector<Cell>> storage;
    std::vector<Cell*> rows;

    explicit Dataset(int records)
    {
        resetAnalysisState(true);
        state.variableCount = 6;
        const char* names[] = {"", "CASE", "SET", "X", "Y", "F", "G"};
        for (int v = 1; v <= 6; ++v) state.variableNames[v] = names[v];
        storage.assign(std::size_t(records) + 1, std::vector<Cell>(7, Cell(0.0)));
        rows.assign(std::size_t(records) + 1, nullptr);
        for (int r = 1; r <= records; ++r) {
            Cell* row = storage[std::size_t(r)].data();
            rows[std::size_t(r)] = row;
            row[3] = 0.25 * (r % 17);
            row[4] = 1.5 * (r % 5);
            row[5] = r % 5 + 1;
            // F and G both run through the codes 1 to 5 but in different orders: r = 1, 2, 3 gives
            // F 2, 3, 4 and G 3, 5, 2.
            row[6] = (r * 7) % 5 + 1;
        }
        state.rows = rows.data();
        state.recordCount = RecordCount(records);
        for (int v = 5; v <= 6; ++v) {
            // Cutpoints 1.5 to 4.5 fall between the integer codes, so each code is a category of
            // its own.
            for (int k = 1; k <= 4; ++k) state.cutpoints[k][v] = k + 0.5;
            state.categoryCount[v] = 5;
            state.codingScheme[v] = std::uint8_t(v == 5 ? 1 : 2);
        }
        // Variable numbers of each term; a second number of 0 leaves a term of one variable.
        const int terms[][2] = {{3, 0}, {3, 4}, {3, 6}, {5, 0}, {5, 4}, {5, 6}};
        state.termCount = 6;
        for (int t = 1; t <= 6; ++t) {
            state.termFirstVariable[t] = std::uint8_t(terms[t - 1][0]);
            state.termSecondVariable[t] = std::uint8_t(terms[t - 1][1]);
        }
        // These calls take no arguments, so factors and terms must already be in state.
        deriveTermKinds();
        state.parameterCount = std::uint16_t(countParameters());
    }
};

void designRowsOfAllRecords(benchmark::State& bench)
{
    Dataset data(maxRecords);
    // As a fit builds them: the model and the records taken once, the rows block by block.
    const FitModel model = sessionModel();
    const FitRecords records = sessionRecords();
    static DesignRow block[designBlockRows + 1];
    for (auto _ : bench) {
        for (int first = 1; first <= maxRecords; first += designBlockRows) {
            int last = first + designBlockRows - 1 < maxRecords ? first + designBlockRows - 1 : maxRecords;
            buildModelRows(model, records, block, first, last);
            benchmark::DoNotOptimize(block[1][1]);
        }
    }
    bench.SetItemsProcessed(bench.iterations() * maxRecords);
}

}  // namespace

BENCHMARK(designRowsOfAllRecords)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
