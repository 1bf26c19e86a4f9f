// The distinct values of a variable over the active records, shown before its
// categories are asked for: a sorted heap copy, at most 10 values listed.
#include <new>

#include "console/console.h"
#include "core/datamatrix.h"
#include "core/format.h"
#include "core/state.h"
#include "model/model.h"

namespace {

constexpr int maxListedLevels = 10;

// Shell sort of a[1..n] ascending, increments 1, 4, 13, 40, ... from the largest not
// above n.
void shellSort(double* a, int n)
{
    int h = 1;
    while (3 * h + 1 <= n) h = 3 * h + 1;
    for (; h >= 1; h /= 3) {
        for (int i = h + 1; i <= n; ++i) {
            double x = a[i];
            int j = i;
            while (j > h && a[j - h] > x) {
                a[j] = a[j - h];
                j -= h;
            }
            a[j] = x;
        }
    }
}

}  // namespace

void showDistinctLevels(int v)
{
    endLine();
    int n = state.recordCount;
    // Room for every record the data matrix holds, as the copy of any selection.
    int room = state.recordCapacity > n ? state.recordCapacity : n;
    double* values = new (std::nothrow) double[std::size_t(room) + 1];
    if (values == nullptr) stopForMemory();
    for (int r = 1; r <= n; ++r) values[r] = toDouble(cellAt(r, v));
    shellSort(values, n);

    double levels[maxListedLevels + 1];
    int count = 0;
    for (int r = 1; r <= n; ++r) {
        if (r > 1 && values[r] == values[r - 1]) continue;
        ++count;
        if (count <= maxListedLevels) levels[count] = values[r];
    }
    delete[] values;

    endLine();
    if (count > maxListedLevels) {
        beep();
        writeLine("WARNING : This variable has " + std::to_string(count) + " levels.");
        return;
    }
    writeLine("This variable has " + std::to_string(count) + " distinct levels:");
    for (int i = 1; i <= count; ++i) writeText(formatFixed(levels[i], 10, 4));
    endLine();
}
