// Ordering of the active records by matched set, cases first within each set, and the
// counts of the sets. Rows are moved by copying their contents, their record numbers
// with them; handles never move.
// Records already in order are left as they are: a fit after a change of method, or
// data written set by set with the cases first, cost one pass over the records that
// checks the order and counts the sets together.
#include <cmath>
#include <cstring>
#include <new>

#include "core/datamatrix.h"
#include "core/state.h"
#include "dataset/dataset.h"

namespace {

inline double keyOf(int r) { return toDouble(cellAt(r, state.matchedSetVariable)); }
inline double outcomeOf(int r) { return toDouble(cellAt(r, state.outcomeVariable)); }

Cell* obtainWorkRow()
{
    Cell* work = new (std::nothrow) Cell[std::size_t(state.variableCount) + 1];
    if (work == nullptr) stopForMemory();
    return work;
}

// The work row's cell 0, which no row uses, carries the record number of the row it holds.
inline void toWork(Cell* work, int r)
{
    std::memcpy(&work[1], &state.rows[r][1], state.rowBytes);
    work[0] = Cell(double(state.recordNumbers[r]));
}
inline void fromWork(int r, const Cell* work)
{
    std::memcpy(&state.rows[r][1], &work[1], state.rowBytes);
    state.recordNumbers[r] = RecordCount(toDouble(work[0]));
}

void exchange(int a, int b, Cell* work)
{
    if (a == b) return;
    toWork(work, a);
    copyRow(a, b);
    fromWork(b, work);
}

}  // namespace

void sortBySet()
{
    int n = state.recordCount;
    int r = 2;
    while (r <= n && keyOf(r - 1) <= keyOf(r)) ++r;
    if (r > n) return;   // every key in ascending order: the sort would move nothing
    Cell* work = obtainWorkRow();
    int key = state.matchedSetVariable;
    int h = 1;
    do h = 3 * h + 1; while (h <= n);
    do {
        h /= 3;
        for (int i = h + 1; i <= n; ++i) {
            if (!(keyOf(i - h) > keyOf(i))) continue;   // in place already
            toWork(work, i);
            double k = toDouble(work[key]);
            int j = i;
            while (keyOf(j - h) > k) {
                copyRow(j, j - h);
                j -= h;
                if (j <= h) break;
            }
            fromWork(j, work);
        }
    } while (h != 1);
    delete[] work;
}

void quicksortDescending(int left, int right, Cell* work)
{
    // Recursion only into runs of one matched set, so its depth is bounded by a set's size.
    if (right <= left) return;
    double x = outcomeOf(right);
    int i = left - 1;
    int j = right;
    do {
        do ++i; while (outcomeOf(i) > x);
        do --j; while (outcomeOf(j) < x && j != left);
        exchange(i, j, work);
    } while (j > i);
    exchange(i, j, work);   // the last exchange crossed over: take it back
    exchange(i, right, work);
    quicksortDescending(left, i - 1, work);
    quicksortDescending(i + 1, right, work);
}

namespace {

// Orders records first..last by descending outcome unless they are in that order.
void orderRun(int first, int last, Cell*& work)
{
    int r = first + 1;
    while (r <= last && outcomeOf(r - 1) >= outcomeOf(r)) ++r;
    if (r > last) return;
    if (work == nullptr) work = obtainWorkRow();
    quicksortDescending(first, last, work);
}

}  // namespace

void orderWithinSets()
{
    int n = state.recordCount;
    Cell* work = nullptr;   // obtained for the first run out of order
    int first = 1;
    int last = 1;
    for (int r = 2; r <= n; ++r) {
        if (keyOf(r) == keyOf(r - 1)) {
            last = r;
        } else {
            orderRun(first, last, work);
            first = r;
        }
    }
    orderRun(first, last, work);
    delete[] work;
}

void countSets()
{
    int n = state.recordCount;
    for (int s = 1; s <= n; ++s) {
        state.setSizes[s] = 0;
        state.setCases[s] = 0;
    }
    double previous = -999999.0;
    int sets = 0;
    for (int r = 1; r <= n; ++r) {
        double k = keyOf(r);
        if (k != previous) ++sets;
        state.setCases[sets] = SetCaseCount(state.setCases[sets] + int(std::trunc(outcomeOf(r))));
        ++state.setSizes[sets];
        previous = k;
    }
    state.setCount = RecordCount(sets);
}

namespace {

// One pass that counts the sets as countSets does while it checks that the records are
// in set order already: keys ascending, outcomes descending within a set. False at the
// first record out of order; the counts are then incomplete and are made again.
bool countSetsInOrder()
{
    int n = state.recordCount;
    double previousKey = -999999.0;
    double previousOutcome = 0.0;
    int sets = 0;
    for (int r = 1; r <= n; ++r) {
        double k = keyOf(r);
        double y = outcomeOf(r);
        if (r > 1 && (!(previousKey <= k) || (k == previousKey && !(previousOutcome >= y)))) return false;
        if (r == 1 || k != previousKey) {
            ++sets;
            state.setSizes[sets] = 0;
            state.setCases[sets] = 0;
        }
        state.setCases[sets] = SetCaseCount(state.setCases[sets] + int(std::trunc(y)));
        ++state.setSizes[sets];
        previousKey = k;
        previousOutcome = y;
    }
    for (int s = sets + 1; s <= n; ++s) {
        state.setSizes[s] = 0;
        state.setCases[s] = 0;
    }
    state.setCount = RecordCount(sets);
    return true;
}

}  // namespace

void prepareMatchedSets()
{
    // Data that come in set order (written set by set, or ordered by an earlier
    // preparation) cost one pass and move nothing.
    if (countSetsInOrder()) return;
    sortBySet();
    orderWithinSets();
    countSets();
}
