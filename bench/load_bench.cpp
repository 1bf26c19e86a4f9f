// Loading speed: loadRecords on a data file of 16000 records (braxel-soft: 9000) of 60
// variables (about 6 MB; 3.4 MB), as the build reads it, serially and in parts (on one
// thread and on every thread), against plain passes over the same bytes:
//   BM_ReferenceParse/T/K  the file read once, cut at line ends into T parts (T: 1, or
//                          0 for the program's own count), the records of each part
//                          counted by memchr and every value parsed where it lies, as
//                          below, into its cell of the data matrix: the least a
//                          parallel reader of this file must do; its buffer fresh for
//                          each load as in a program (K 0) or kept from the last (K 1).
//                          BM_LoadRecordsInParts/T reads it the program's way on as
//                          many threads;
//   BM_PlainInPlaceParse   8192-byte fread blocks, each value parsed where it lies
//                          (sign, digits, point, digits; one multiplication or division
//                          by a power of ten) and stored as a Cell in one block: the
//                          least a reader of this format must do;
//   BM_PlainCharacterPass  getc on a stream with an 8192-byte buffer, one character at
//                          a time, doing nothing with them;
//   BM_PlainBlockPass      8192-byte fread blocks scanned by a loop the compiler
//                          vectorises: the floor set by the memory and the file cache.
// Loading should stay within 1.5 times the reference parse on the same threads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/datamatrix.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "platform/parallel.h"
#include "support/keys.h"

namespace {

// 16000 records, or as many as the build holds (braxel-soft: 9000).
constexpr int benchRecords = maxRecords < 16000 ? maxRecords : 16000;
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

// The program's data matrix, its rows set aside (braxel-large: as its loader would) and
// touched once, so that every run of every benchmark finds the same memory.
void allocateRows()
{
    if (state.rows) return;
    state.variableCount = benchVariables;
    allocateDataMatrix();
    reserveRows(benchRecords);
    for (int r = 1; r <= benchRecords; ++r) std::memset(&state.rows[r][1], 0, state.rowBytes);
}

// The threads of a benchmark: its first argument, or with 0 the program's own count, taken
// when the benchmark runs (it is decided on the main thread, after the registration).
int threadsOf(benchmark::State& st)
{
    int threads = st.range(0) > 0 ? int(st.range(0)) : workerThreads();
    st.counters["threads"] = threads;
    return threads;
}

void loadEach(benchmark::State& st, PartedLoading how)
{
    if (how.threads == -1) how.threads = threadsOf(st);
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

// As the build reads this file (in parts, on every thread).
void BM_LoadRecords(benchmark::State& st) { loadEach(st, partedLoading); }
// The serial reader alone, and the reading in parts as for the argument's threads (1: in
// one pass; more: counted parts on every thread, which BRAXEL_THREADS sets).
void BM_LoadRecordsSerially(benchmark::State& st) { loadEach(st, {INT64_MAX, partedLoading.chunkBytes, 0}); }
void BM_LoadRecordsInParts(benchmark::State& st) { loadEach(st, {0, partedLoading.chunkBytes, -1}); }

constexpr int mostParts = 1024;

struct ReferenceParse {
    const unsigned char* bytes;
    std::size_t begin[mostParts + 1];   // part p is bytes begin[p]..begin[p + 1]
    int firstRecord[mostParts + 1];
};

// The records of a part: its line ends.
void countLines(int p, void* context)
{
    ReferenceParse& job = *static_cast<ReferenceParse*>(context);
    const unsigned char* at = job.bytes + job.begin[p];
    const unsigned char* end = job.bytes + job.begin[p + 1];
    int lines = 0;
    while ((at = static_cast<const unsigned char*>(std::memchr(at, '\n', std::size_t(end - at)))) != nullptr) {
        ++lines;
        ++at;
    }
    job.firstRecord[p + 1] = lines;
}

// The values of a part into their cells: decimal numerals with an optional minus sign,
// one blank or line end after each.
// The value that starts at t (sign, digits, point, digits: one multiplication or division
// by a power of ten), t left on the byte after it.
inline double plainNumber(const unsigned char*& t)
{
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    bool negative = *t == '-';
    t += negative;
    std::uint64_t m = 0;
    int scale = 0;
    for (; *t >= '0' && *t <= '9'; ++t) m = m * 10 + (*t - '0');
    if (*t == '.')
        for (++t; *t >= '0' && *t <= '9'; ++t, ++scale) m = m * 10 + (*t - '0');
    double x = double(m) / powers[scale];
    return negative ? -x : x;
}

void parseLines(int p, void* context)
{
    ReferenceParse& job = *static_cast<ReferenceParse*>(context);
    const unsigned char* t = job.bytes + job.begin[p];
    const unsigned char* end = job.bytes + job.begin[p + 1];
    int r = job.firstRecord[p] + 1;
    Cell* row = state.rows[r];
    int v = 1;
    while (t < end) {
        row[v++] = Cell(plainNumber(t));
        if (*t++ == '\n' && t < end) {
            row = state.rows[++r];
            v = 1;
        }
    }
}

void BM_ReferenceParse(benchmark::State& st)
{
    const std::string& path = dataFile();
    allocateRows();
    const int threads = threadsOf(st);
    const int parts = threads < mostParts ? threads : mostParts;
    std::size_t size = std::size_t(std::filesystem::file_size(path));
    ReferenceParse job;
    for (auto _ : st) {
        // A buffer of its own for each load, as a program that loads once has: with
        // st.range(1) 0 it is taken anew (its pages fresh), with 1 kept from the last.
        static unsigned char* kept = nullptr;
        unsigned char* buffer = kept ? kept : static_cast<unsigned char*>(std::malloc(size + 1));
        job.bytes = buffer;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (std::fread(buffer, 1, size, f) != size) st.SkipWithError("the file was not read");
        std::fclose(f);
        buffer[size] = 0;
        // Parts of equal length, each moved on to begin a line.
        job.begin[0] = 0;
        for (int p = 1; p < parts; ++p) {
            std::size_t at = size / std::size_t(parts) * std::size_t(p);
            if (at < job.begin[p - 1]) at = job.begin[p - 1];
            const void* line = std::memchr(buffer + at, '\n', size - at);
            job.begin[p] = line ? std::size_t(static_cast<const unsigned char*>(line) - buffer) + 1 : size;
        }
        job.begin[parts] = size;
        job.firstRecord[0] = 0;
        runParts(parts, countLines, &job);
        for (int p = 1; p <= parts; ++p) job.firstRecord[p] += job.firstRecord[p - 1];
        runParts(parts, parseLines, &job);
        if (job.firstRecord[parts] != benchRecords) st.SkipWithError("not every record was read");
        benchmark::DoNotOptimize(state.rows[benchRecords][benchVariables]);
        if (st.range(1) == 0) {
            std::free(buffer);
        } else {
            kept = buffer;
        }
    }
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(size));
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

// The plain parser knows the bench file: decimal numerals with an optional minus sign,
// one blank or line end after each; a value cut by the end of a block is carried over.
void BM_PlainInPlaceParse(benchmark::State& st)
{
    const std::string& path = dataFile();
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
                cells[stored++] = Cell(plainNumber(t));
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
BENCHMARK(BM_ReferenceParse)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecordsSerially)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecordsInParts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
