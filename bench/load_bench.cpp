// Loading speed: loadRecords on a 16000-record, 60-variable data file (about 6 MB)
// against two plain buffered passes over the same bytes that do nothing with them:
//   BM_PlainCharacterPass  getc on a stream with an 8192-byte buffer, one character at
//                          a time, as the file format is read;
//   BM_PlainBlockPass      8192-byte fread blocks scanned by a loop the compiler
//                          vectorises: the floor set by the memory and the file cache.
// Loading should stay within 3 times the character pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "control/state.h"
#include "dataset/dataset.h"
#include "support/keys.h"

namespace {

constexpr int benchRecords = 16000;
constexpr int benchVariables = 60;

const std::string& dataFile()
{
    static std::string path;
    if (!path.empty()) return path;
    path = (std::filesystem::temp_directory_path() / ("braxel-load-bench-" + std::to_string(::getpid()) + ".dat")).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::mt19937 rng(1988);
    char value[32];
    for (int r = 1; r <= benchRecords; ++r) {
        for (int v = 1; v <= benchVariables; ++v) {
            // A mix of the usual kinds: 0/1 codes, small integers, one-decimal and
            // three-decimal measurements.
            switch (v % 4) {
            case 0: std::snprintf(value, sizeof value, "%u", unsigned(rng() % 2)); break;
            case 1: std::snprintf(value, sizeof value, "%u", unsigned(rng() % 1000)); break;
            case 2: std::snprintf(value, sizeof value, "%.1f", double(rng() % 20000) / 10.0); break;
            default: std::snprintf(value, sizeof value, "%.3f", double(rng() % 1000000) / 1000.0 - 500.0); break;
            }
            std::fputs(value, f);
            std::fputc(v == benchVariables ? '\n' : ' ', f);
        }
    }
    std::fclose(f);
    std::atexit([] { std::remove(path.c_str()); });
    return path;
}

void allocateRows()
{
    state.variableCount = benchVariables;
    state.rowBytes = std::uint16_t(benchVariables * cellBytes);
    state.recordCapacity = benchRecords;
    state.rows = new Cell*[benchRecords + 1]();
    for (int r = 1; r <= benchRecords; ++r) state.rows[r] = new Cell[benchVariables + 1]();
}

void BM_LoadRecords(benchmark::State& st)
{
    resetConsoleForTest();
    allocateRows();
    state.dataFileName = dataFile();
    for (auto _ : st) {
        gotoXY(1, 10);
        loadRecords();
        benchmark::DoNotOptimize(state.rows[benchRecords][benchVariables]);
    }
    if (state.recordCount != benchRecords) st.SkipWithError("not every record was read");
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(std::filesystem::file_size(dataFile())));
}

void BM_PlainCharacterPass(benchmark::State& st)
{
    const std::string& path = dataFile();
    static char buffer[8192];
    for (auto _ : st) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
        std::size_t separators = 0;
        int c;
        while ((c = std::getc(f)) != EOF) separators += c == ' ' || c == '\n';
        std::fclose(f);
        benchmark::DoNotOptimize(separators);
    }
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(std::filesystem::file_size(path)));
}

void BM_PlainBlockPass(benchmark::State& st)
{
    const std::string& path = dataFile();
    static unsigned char buffer[8192];
    for (auto _ : st) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::size_t separators = 0;
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            for (std::size_t i = 0; i < n; ++i) separators += buffer[i] == ' ' || buffer[i] == '\n';
        std::fclose(f);
        benchmark::DoNotOptimize(separators);
    }
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(std::filesystem::file_size(path)));
}

BENCHMARK(BM_PlainCharacterPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBlockPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
