// Ordering of the active records by matched set, cases first within each set, and the
// counts of the sets. Rows are moved by copying their contents, their record numbers
// with them; handles never move.
// Records already in order are left as they are: data written set by set with the
// cases first cost one pass over the records that checks the order and counts the sets
// together (in parts on several cores where the records are many). A fit that follows the preparation at the change of method, with no record
// moved in between, costs no pass at all (prepareMatchedSetsUnlessPrepared).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/datamatrix.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "platform/parallel.h"

namespace {

// What the last preparation left in order: the rows, the active records, the set and
// outcome variables. Records loaded or moved since (state.recordMoves) make it void.
struct PreparedSets {
    bool held = false;
    std::uint32_t recordMoves = 0;
    Cell* const* rows = nullptr;
    int count = 0;
    int key = 0;
    int outcome = 0;
    int variables = 0;
};
PreparedSets prepared;

bool preparedForNow()
{
    return prepared.held && prepared.recordMoves == state.recordMoves && prepared.rows == state.rows &&
           prepared.count == state.recordCount && prepared.key == state.matchedSetVariable &&
           prepared.outcome == state.outcomeVariable && prepared.variables == state.variableCount;
}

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

void forgetSetOrder() { prepared.held = false; }

}  // namespace

void sortBySet()
{
    forgetSetOrder();
    ++state.recordMoves;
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
    forgetSetOrder();
    ++state.recordMoves;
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
    forgetSetOrder();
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
    // Locals throughout: a store to the counts in state could otherwise be taken to
    // change the rows or the variables, and they would be read again for every record.
    const int n = state.recordCount;
    Cell* const* rows = state.rows;
    const int key = state.matchedSetVariable;
    const int outcome = state.outcomeVariable;
    RecordCount* sizes = state.setSizes;
    SetCaseCount* cases = state.setCases;
    int sets = 0;
    if (n >= 1) {
        double previousKey = toDouble(rows[1][key]);
        double previousOutcome = toDouble(rows[1][outcome]);
        int size = 1;
        int caseSum = int(std::trunc(previousOutcome));
        for (int r = 2; r <= n; ++r) {
            const double k = toDouble(rows[r][key]);
            const double y = toDouble(rows[r][outcome]);
            if (!(previousKey <= k) || (k == previousKey && !(previousOutcome >= y))) return false;
            if (k != previousKey) {
                ++sets;
                sizes[sets] = RecordCount(size);
                cases[sets] = SetCaseCount(caseSum);
                size = 0;
                caseSum = 0;
            }
            ++size;
            caseSum += int(std::trunc(y));
            previousKey = k;
            previousOutcome = y;
        }
        ++sets;
        sizes[sets] = RecordCount(size);
        cases[sets] = SetCaseCount(caseSum);
    }
    for (int s = sets + 1; s <= n; ++s) {
        sizes[s] = 0;
        cases[s] = 0;
    }
    state.setCount = RecordCount(sets);
    return true;
}

// The same check and count over many records, in parts of consecutive records cut by
// the count alone and run on the threads of runParts: first every part checks its
// records (against the record before it, too) and counts the sets that start in it;
// then, each part knowing the number of its first set from the counts before it, the
// parts count the records and cases of the sets that start in them, and the records at
// the head of a part, before its first set starts, are added to the set they continue.
// Whole numbers throughout, so the counts are those of the one pass.

struct OrderPass {
    Cell* const* rows = nullptr;
    int key = 0;
    int outcome = 0;
    int records = 0;
    int parts = 0;
    RecordCount* sizes = nullptr;
    SetCaseCount* cases = nullptr;
    bool inOrder[mostRecordParts];
    int starts[mostRecordParts];      // sets that start in the part
    int setBefore[mostRecordParts];   // the sets started before the part
    int headSize[mostRecordParts];    // records before the part's first set start, and their cases
    int headCases[mostRecordParts];
    int first(int q) const { return firstRecordOfPart(records, q, parts); }
    int last(int q) const { return first(q + 1) - 1; }
    double keyAt(int r) const { return toDouble(rows[r][key]); }
    double outcomeAt(int r) const { return toDouble(rows[r][outcome]); }
};

void checkOrderPart(int q, void* context)
{
    OrderPass& o = *static_cast<OrderPass*>(context);
    const int first = o.first(q), last = o.last(q);
    int starts = 0;
    o.inOrder[q] = false;
    double previousKey = 0.0, previousOutcome = 0.0;
    int r = first;
    if (first == 1) {
        previousKey = o.keyAt(1);
        previousOutcome = o.outcomeAt(1);
        starts = 1;
        r = 2;
    } else {
        previousKey = o.keyAt(first - 1);
        previousOutcome = o.outcomeAt(first - 1);
    }
    for (; r <= last; ++r) {
        const double k = o.keyAt(r);
        const double y = o.outcomeAt(r);
        if (!(previousKey <= k) || (k == previousKey && !(previousOutcome >= y))) return;
        if (k != previousKey) ++starts;
        previousKey = k;
        previousOutcome = y;
    }
    o.starts[q] = starts;
    o.inOrder[q] = true;
}

void countOrderPart(int q, void* context)
{
    OrderPass& o = *static_cast<OrderPass*>(context);
    const int first = o.first(q), last = o.last(q);
    int s = o.setBefore[q];
    int size = 0, caseSum = 0, headSize = 0, headCases = 0;
    bool started = false;
    double previousKey = first > 1 ? o.keyAt(first - 1) : 0.0;
    for (int r = first; r <= last; ++r) {
        const double k = o.keyAt(r);
        const int y = int(std::trunc(o.outcomeAt(r)));
        if (r == 1 || k != previousKey) {
            if (started) {
                o.sizes[s] = RecordCount(size);
                o.cases[s] = SetCaseCount(caseSum);
            }
            ++s;
            started = true;
            size = 0;
            caseSum = 0;
        }
        if (started) {
            ++size;
            caseSum += y;
        } else {
            ++headSize;
            headCases += y;
        }
        previousKey = k;
    }
    if (started) {
        o.sizes[s] = RecordCount(size);
        o.cases[s] = SetCaseCount(caseSum);
    }
    o.headSize[q] = headSize;
    o.headCases[q] = headCases;
}

bool countSetsInOrderInParts(int parts)
{
    static OrderPass o;
    o.rows = state.rows;
    o.key = state.matchedSetVariable;
    o.outcome = state.outcomeVariable;
    o.records = state.recordCount;
    o.parts = parts;
    o.sizes = state.setSizes;
    o.cases = state.setCases;
    runParts(parts, checkOrderPart, &o);
    int sets = 0;
    for (int q = 0; q < parts; ++q) {
        if (!o.inOrder[q]) return false;
        o.setBefore[q] = sets;
        sets += o.starts[q];
    }
    runParts(parts, countOrderPart, &o);
    // A part's head continues the last set started before it (part 0 has no head).
    for (int q = 1; q < parts; ++q) {
        if (o.headSize[q] == 0) continue;
        const int s = o.setBefore[q];
        o.sizes[s] = RecordCount(o.sizes[s] + o.headSize[q]);
        o.cases[s] = SetCaseCount(o.cases[s] + o.headCases[q]);
    }
    std::fill(o.sizes + sets + 1, o.sizes + o.records + 1, RecordCount(0));
    std::fill(o.cases + sets + 1, o.cases + o.records + 1, SetCaseCount(0));
    state.setCount = RecordCount(sets);
    return true;
}

// The one pass, or the parts where the records are many.
bool setsCountedInOrder()
{
    const int parts = recordPassParts(state.recordCount);
    if (parts == 1) return countSetsInOrder();
    return countSetsInOrderInParts(parts);
}

}  // namespace

void prepareMatchedSets()
{
    // Data that come in set order (written set by set, or ordered by an earlier
    // preparation) cost one pass and move nothing.
    if (!setsCountedInOrder()) {
        sortBySet();
        orderWithinSets();
        countSets();
    }
    prepared.held = true;
    prepared.recordMoves = state.recordMoves;
    prepared.rows = state.rows;
    prepared.count = state.recordCount;
    prepared.key = state.matchedSetVariable;
    prepared.outcome = state.outcomeVariable;
    prepared.variables = state.variableCount;
}

void prepareMatchedSetsUnlessPrepared()
{
    if (!preparedForNow()) prepareMatchedSets();
}
