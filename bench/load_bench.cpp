// Loading speed: loadRecords on a 16000-record, 60-variable data file (about 6 MB), as
// the build reads it, serially and in parts on several threads, against plain passes
// over the same bytes:
//   BM_PlainInPlaceParse   8192-byte fread blocks, each value parsed where it lies
//                          (sign, digits, point, digits; one multiplication or division
//                          by a power of ten) and stored as a Cell in one block: the
//                          least a reader of this format must do;
//   BM_PlainCharacterPass  getc on a stream with an 8192-byte buffer, one character at
//                          a time, doing nothing with them;
//   BM_PlainBlockPass      8192-byte fread blocks scanned by a loop the compiler
//                          vectorises: the floor set by the memory and the file cache.
// Loading should stay within 1.5 times the in-place parse.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/state.h"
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

void loadEach(benchmark::State& st, PartedLoading how)
{
    PartedLoading saved = partedLoading;
    partedLoading = how;
    resetConsoleForTest();
    allocateRows();
    state.dataFileName = dataFile();
    for (auto _ : st) {
        gotoXY(1, 10);
        loadRecords();
        benchmark::DoNotOptimize(state.rows[benchRecords][benchVariables]);
    }
    partedLoading = saved;
    if (state.recordCount != benchRecords) st.SkipWithError("not every record was read");
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(std::filesystem::file_size(dataFile())));
}

// As the build reads this file (braxel-large: in parts, on every thread).
void BM_LoadRecords(benchmark::State& st) { loadEach(st, partedLoading); }
// The serial reader alone, and the reading in parts in any build (BRAXEL_THREADS sets
// the threads).
void BM_LoadRecordsSerially(benchmark::State& st) { loadEach(st, {INT64_MAX, partedLoading.chunkBytes, 0}); }
void BM_LoadRecordsInParts(benchmark::State& st) { loadEach(st, {0, partedLoading.chunkBytes, 0}); }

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

// The plain parser knows the bench file: decimal numerals with an optional minus sign,
// one blank or line end after each; a value cut by the end of a block is carried over.
void BM_PlainInPlaceParse(benchmark::State& st)
{
    const std::string& path = dataFile();
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    static unsigned char buffer[8192 + 64];
    std::vector<Cell> cells(std::size_t(benchRecords) * (benchVariables + 1));
    for (auto _ : st) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::size_t stored = 0, kept = 0, n;
        while ((n = std::fread(buffer + kept, 1, 8192, f)) > 0) {
            const unsigned char* c = buffer;
            const unsigned char* end = buffer + kept + n;
            for (;;) {
                const unsigned char* start = c;
                while (c < end && (*c == ' ' || *c == '\n')) ++c;
                start = c;
                while (c < end && *c != ' ' && *c != '\n') ++c;
                if (c == end) {   // cut: keep the part for the next block
                    kept = std::size_t(end - start);
                    std::memmove(buffer, start, kept);
                    break;
                }
                const unsigned char* t = start;
                bool negative = *t == '-';
                t += negative;
                std::uint64_t m = 0;
                int scale = 0;
                for (; *t >= '0' && *t <= '9'; ++t) m = m * 10 + (*t - '0');
                if (*t == '.')
                    for (++t; *t >= '0' && *t <= '9'; ++t, ++scale) m = m * 10 + (*t - '0');
                double x = double(m) / powers[scale];
                cells[stored++] = Cell(negative ? -x : x);
                ++c;
            }
        }
        std::fclose(f);
        if (stored != std::size_t(benchRecords) * benchVariables) st.SkipWithError("not every value was read");
        benchmark::DoNotOptimize(cells.data());
    }
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(std::filesystem::file_size(path)));
}

BENCHMARK(BM_PlainInPlaceParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCharacterPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBlockPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecordsSerially)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecordsInParts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
