// The data file read in parts on several threads. A value's place in the data (record
// and variable) depends only on how many values come before it, and a value ends at the
// first separator; so a chunk of the file cut right after a separator (blank, CR, LF or
// comma) can be read apart from the bytes before it. Each chunk is cut into a fixed
// number of such parts; a first pass over the parts counts their values, a second
// converts each value where it lies and stores it in its row. Anything the serial reader
// reports (a comma that opens an empty value, a value that is not a number or beyond the
// range, the end-of-file mark, a read error, more records than the capacity or than the
// memory gives rows for) makes the reading give up, and the caller reads the file again
// serially. On one thread the counting would be a pass of its own for nothing, and on
// two in the classic programs it costs more than the second thread gains: each chunk is
// then one part, converted at once, its values counted as they are stored.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "platform/parallel.h"

namespace {

constexpr int chunkParts = 64;   // parts per chunk, whatever the number of threads
// Read in one pass, a chunk at most this long stays in the cache between its read and its
// conversion, and its buffers cost few faults of fresh pages.
constexpr std::size_t onePassChunkBytes = std::size_t(256) << 10;
constexpr const DataByteClasses& classes = dataByteClasses;

struct Part {
    std::size_t begin, end;   // bytes of the chunk
    std::int64_t first;       // index in the data of the part's first value
    std::int64_t count;       // its values
};

struct Chunk {
    const unsigned char* bytes;
    Part parts[chunkParts];
    int partCount;            // chunkParts, or 1 when read in one pass
    int variables;
    std::int64_t storable;    // values of the records that have rows
    std::atomic<bool> refused{false};
    // The next chunk is read while this one is converted: wanted bytes from file to next.
    std::FILE* file;
    unsigned char* next;      // null when this chunk is the last
    std::size_t wanted;
    std::size_t got;
    bool readFailed;
};

// Eight bytes at a time: the bytes of a word that equal c, as the low bit of each byte.
inline std::uint64_t bytesEqual(std::uint64_t word, unsigned char c)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    std::uint64_t x = word ^ (0x0101010101010101ULL * c);
    // The top bit of a byte is set exactly when the byte is 0 (no carry leaves a byte).
    return (~(((x & low7) + low7) | x | low7)) >> 7;
}

// Counts the values of a part: a value begins at a value byte after a separator (or at
// the part's start). A comma that does not end a value opens an empty one, and the
// end-of-file mark ends the data: both are the serial reader's to handle. The bytes are
// taken eight at a time, each a bit of a word: separators, and value bytes that follow
// one.
void countPart(int p, void* context)
{
    Chunk& chunk = *static_cast<Chunk*>(context);
    Part& part = chunk.parts[p];
    const unsigned char* bytes = chunk.bytes;
    constexpr std::uint64_t lowBits = 0x0101010101010101ULL;
    std::int64_t count = 0;
    std::uint64_t refused = 0;
    std::uint64_t before = 1;   // the byte before the part is a separator
    std::size_t i = part.begin;
    for (; i + 8 <= part.end; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);   // byte k of the part is bits 8k..8k+7
        std::uint64_t commas = bytesEqual(word, ',');
        std::uint64_t marks = bytesEqual(word, endOfFileMark);
        std::uint64_t separators = bytesEqual(word, ' ') | bytesEqual(word, '\r') | bytesEqual(word, '\n') | commas | marks;
        std::uint64_t after = (separators << 8) | before;   // the byte before each is a separator
        // One bit a byte: the product sums the bytes into the top one.
        count += std::int64_t(((~separators & after & lowBits) * lowBits) >> 56);
        refused |= (commas & after) | marks;
        before = separators >> 56;
    }
    for (; i < part.end; ++i) {
        DataByteClass k = classes.of[bytes[i]];
        count += k == partOfValue && before;
        refused |= (k == comma && before) || k == fileMark;
        before = k != partOfValue;
    }
    if (refused) chunk.refused = true;
    part.count = count;
}

// Converts the values of a part and stores them, value i of the data in record
// i / variables + 1 and variable i % variables + 1; the part's count becomes the values
// it converted. Whatever the counting pass would refuse (a comma that opens an empty
// value, the end-of-file mark) is refused here too, so one pass may do without it.
void convertPart(int p, void* context)
{
    Chunk& chunk = *static_cast<Chunk*>(context);
    Part& part = chunk.parts[p];
    const unsigned char* ubytes = chunk.bytes;
    const char* bytes = reinterpret_cast<const char*>(ubytes);
    const int n = chunk.variables;
    std::int64_t i = part.first;
    int record = int(i / n) + 1;
    int v = int(i % n) + 1;
    Cell* row = i < chunk.storable ? state.rows[record] : nullptr;
    std::size_t at = part.begin;
    const std::size_t end = part.end;
    for (;;) {
        while (at < end && classes.of[ubytes[at]] == skipped) ++at;
        if (at >= end) break;
        // The usual numeral (an optional minus sign, digits, optionally a point and
        // digits, 15 digits at most) is converted as it is scanned, by the exact
        // arithmetic of convertDataValue; anything else goes to convertDataValue whole.
        std::size_t start = at;
        double value;
        std::size_t c = scanPlainNumeral(ubytes, at, end, value);
        if (c != 0 && (c == end || classes.of[ubytes[c]] != partOfValue)) {
            at = c;
        } else {
            at = start;
            while (at < end && classes.of[ubytes[at]] == partOfValue) ++at;
            if (convertDataValue(bytes + start, at - start, value) != valueNumber) {
                chunk.refused = true;
                break;
            }
        }
        // The end-of-file mark ends the data where it stands: the serial reader's to handle.
        if (at < end && classes.of[ubytes[at]] == fileMark) {
            chunk.refused = true;
            break;
        }
        if (row) row[v] = Cell(value);
        ++at;   // the separator
        if (++v > n) {
            v = 1;
            ++record;
            row = (i + 1) < chunk.storable ? state.rows[record] : nullptr;
        }
        ++i;
    }
    part.count = i - part.first;
}

// Rows first..last back to zeros, as the serial reader finds them.
void clearRows(std::int64_t first, std::int64_t last)
{
    for (std::int64_t r = first; r <= last; ++r) std::memset(&state.rows[r][1], 0, state.rowBytes);
}

// The first part (number 0) reads the next chunk (its bytes are its own); the others
// convert this one.
void convertOrRead(int p, void* context)
{
    Chunk& chunk = *static_cast<Chunk*>(context);
    if (p > 0) {
        convertPart(p - 1, context);
    } else if (chunk.next) {
        chunk.got = std::fread(chunk.next, 1, chunk.wanted, chunk.file);
        chunk.readFailed = std::ferror(chunk.file) != 0;
    }
}

// The end of the chunk's first length bytes after its last separator; 0 when there is none.
std::size_t afterLastSeparator(const unsigned char* bytes, std::size_t length)
{
    for (std::size_t i = length; i > 0; --i)
        if (classes.of[bytes[i - 1]] != partOfValue) return i;
    return 0;
}

// Cuts bytes begin..end into the chunk's parts, each beginning after a separator.
void cutParts(Chunk& chunk, std::size_t begin, std::size_t end)
{
    const int parts = chunk.partCount;
    std::size_t at = begin;
    for (int p = 0; p < parts; ++p) {
        std::size_t next = p + 1 == parts ? end : begin + (end - begin) / parts * std::size_t(p + 1);
        if (next < at) next = at;
        while (next < end && next > begin && classes.of[chunk.bytes[next - 1]] == partOfValue) ++next;
        chunk.parts[p].begin = at;
        chunk.parts[p].end = next;
        chunk.parts[p].count = 0;
        at = next;
    }
}

}  // namespace

bool loadInParts(const std::string& path, std::int64_t bytes, int& records)
{
    records = 0;
    const int threads = partedLoading.threads > 0 ? partedLoading.threads : workerThreads();
    // On two threads the counting and its chunk buffers cost 5 to 7 ms of CPU time in a
    // 6 MB file, which the second thread wins back in braxel-large (counted parts 0.84
    // times one pass on 100000 x 22 values) but not in the classic programs, whose
    // capacity keeps their files small (1.29 times one pass on 16000 x 59; 1.00 in
    // braxel-soft, whose conversion is slower).
    const bool onePass = threads == 1 || (threads == 2 && !largeBuild);
    std::size_t chunkBytes = partedLoading.chunkBytes;
    if (onePass && chunkBytes > onePassChunkBytes) chunkBytes = onePassChunkBytes;
    if (chunkBytes < 2) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    // Two chunk buffers: one converted while the other is filled.
    unsigned char* buffers[2] = {static_cast<unsigned char*>(std::malloc(chunkBytes)),
                                 static_cast<unsigned char*>(std::malloc(chunkBytes))};
    const int n = state.variableCount;
    const std::int64_t capacity = state.recordCapacity;
    Chunk chunk;
    chunk.partCount = onePass ? 1 : chunkParts;
    chunk.variables = n;
    chunk.file = file;
    std::int64_t values = 0;   // values read so far
    std::int64_t written = 0;  // rows values were stored in
    bool sound = buffers[0] && buffers[1];
    int current = 0;
    std::size_t length = 0;
    bool last = true;
    if (sound) {
        length = std::fread(buffers[0], 1, chunkBytes, file);
        last = length < chunkBytes;
        sound = !std::ferror(file);
    }
    for (bool first = true; sound; first = false) {
        unsigned char* buffer = buffers[current];
        chunk.bytes = buffer;
        std::size_t begin = 0;
        // A UTF-8 byte-order mark, which editors write unseen, is not part of the first value.
        if (first && length >= 3 && buffer[0] == 0xEF && buffer[1] == 0xBB && buffer[2] == 0xBF) begin = 3;
        // At the end of the file the last value runs to the end; before it, the chunk ends
        // after its last separator and the rest waits for the next chunk.
        std::size_t end = last ? length : afterLastSeparator(buffer, length);
        if (end <= begin && !last) {   // one value longer than a chunk
            sound = false;
            break;
        }
        cutParts(chunk, begin, end);
        std::int64_t total = values;
        if (onePass) {
            // Not counted yet: at most a value for every two bytes, a value and its
            // separator (the last value may end the file without one).
            chunk.parts[0].first = values;
            total = values + std::int64_t(end - begin + 1) / 2;
        } else {
            runParts(chunkParts, countPart, &chunk);
            if (chunk.refused) {
                sound = false;
                break;
            }
            for (Part& part : chunk.parts) {
                part.first = total;
                total += part.count;
            }
            if (total / n > capacity) {
                sound = false;
                break;
            }
        }
        // Rows for every value, the record left incomplete at the end included (when it
        // is within the capacity).
        std::int64_t rowsWanted = (total + n - 1) / n;
        if (rowsWanted > capacity) rowsWanted = capacity;
        // Rows the memory cannot give are left to the serial reader, which needs no chunk
        // buffers and stops on the record that does not fit.
        if (rowsWanted > 0 && !reserveRowsFor(int(rowsWanted), bytes)) {
            sound = false;
            break;
        }
        chunk.storable = rowsWanted * n;
        if (!onePass) written = rowsWanted;
        // The bytes after the last separator begin the next chunk.
        std::size_t kept = length - end;
        chunk.next = nullptr;
        if (!last) {
            std::memcpy(buffers[1 - current], buffer + end, kept);
            chunk.next = buffers[1 - current] + kept;
            chunk.wanted = chunkBytes - kept;
            chunk.got = 0;
            chunk.readFailed = false;
        }
        if (onePass) {
            convertPart(0, &chunk);
            total = values + chunk.parts[0].count;
            std::int64_t rowsStored = (total + n - 1) / n;
            written = rowsStored < rowsWanted ? rowsStored : rowsWanted;
            if (!chunk.refused) convertOrRead(0, &chunk);
        } else {
            runParts(chunkParts + 1, convertOrRead, &chunk);
        }
        if (chunk.refused || (!last && chunk.readFailed) || total / n > capacity) {
            sound = false;
            break;
        }
        values = total;
        records = int(values / n);
        showRecordCount(records);
        refreshTerminal();
        if (last) break;
        length = kept + chunk.got;
        last = length < chunkBytes;
        current = 1 - current;
    }
    std::free(buffers[0]);
    std::free(buffers[1]);
    std::fclose(file);
    // Nothing is left of the values the rows do not keep: of the record left incomplete
    // at the end, or of every record when the file is read again.
    if (!sound) records = 0;
    clearRows(std::int64_t(records) + 1, written);
    return sound;
}
