// countMatchedSets: the matched sets of a conditional fit after its exclusions (records
// 1..recordCount ordered by set, setSizes of setCount sets): how many take part, how
// many inform the likelihood (at least one case and one control) with their cases and
// controls, how many carry no information, and the size of the largest. The cases of a
// set are its count setCases[s], formed with the sets; the records are read only where
// no counts come with them.
#include <algorithm>

#include "estimation/extended.h"

MatchedSetCounts countMatchedSets(const FitRecords& records)
{
    MatchedSetCounts c{};
    c.sets = records.setCount;
    int r = 1;
    for (int s = 1; s <= records.setCount; ++s) {
        int n = records.setSizes[s];
        int m = 0;
        if (records.setCases != nullptr)
            m = records.setCases[s];
        else
            for (int k = r; k < r + n; ++k)
                if (records.isCase(k)) ++m;
        if (m > 0 && m < n) {
            ++c.informative;
            c.cases += m;
            c.controls += n - m;
        } else {
            ++c.uninformative;
        }
        c.largest = std::max(c.largest, n);
        r += n;
    }
    return c;
}
