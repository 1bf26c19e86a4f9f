// Tables of working figures: packed triangles of the fit's matrices, and work tables with
// an entry per record.
#pragma once

#include <cstddef>
#include <vector>

#include "core/config.h"

// Entries of the packed lower triangle of an n x n matrix, and the 1-based index of
// element (i, j), j <= i.
constexpr int packedSize(int n) { return n * (n + 1) / 2; }
inline int packedIndex(int i, int j) { return i * (i - 1) / 2 + j; }
static_assert(maxPacked == packedSize(maxFitParameters), "the fit's matrices hold their packed triangle");

// A work table with an entry per record, 1..count: a fixed table of the build's record
// limit in the classic builds, grown to the dataset when used in braxel-large.
template <class T>
struct RecordTable {
#if BRAXEL_LARGE
    std::vector<T> entries;
    T* fit(int count)
    {
        if (entries.size() < std::size_t(count) + 1) entries.resize(std::size_t(count) + 1);
        return entries.data();
    }
#else
    T entries[maxRecords + 1];
    T* fit(int) { return entries; }
#endif
};

