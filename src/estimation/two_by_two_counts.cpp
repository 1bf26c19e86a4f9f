// The two-by-two tables of an exposure split over records 1..count, stratum by stratum,
// and every figure of them (twoByTwoFigures).
//
// A record takes part when the split gives it an exposure (1 or 0) and, stratified by a
// variable, a stratum; the others are counted as left out. Matched sets are the
// records' own (setSizes, in record order); a stratum holding no record of the
// comparison does not count. A stratum without cases or without controls adds nothing to
// the Mantel-Haenszel sums; it is counted as uninformative and the first of them are
// named. The crude table is the sum of all strata, so that the crude and the stratified
// figures rest on the same records.
//
// The test of homogeneity is taken only when every informative stratum holds more than
// one case: with one case per stratum (1:M matched sets) the Breslow-Day statistic has
// no chi-square distribution. The figures of pairs are given when every informative
// stratum is a pair of one case and one control.
#include "estimation/two_by_two.h"
#include "model/model.h"

namespace {

// What one pass over the strata gathers.
struct StratumPass {
    TwoByTwo crude;
    MantelHaenszelSums sums;
    bool allPairs = true;        // every informative stratum one case and one control
    bool severalCases = true;    // every informative stratum more than one case
    double concordant = 0, caseExposed = 0, controlExposed = 0;
};

void addStratum(TwoByTwoFigures& f, StratumPass& pass, const TwoByTwo& t, int stratum, int record)
{
    if (t.total() <= 0) return;
    ++f.strata;
    pass.crude.a += t.a;
    pass.crude.b += t.b;
    pass.crude.c += t.c;
    pass.crude.d += t.d;
    if (t.cases() <= 0 || t.controls() <= 0) {
        if (f.uninformative < maxNamedStrata) {
            f.uninformativeStratum[f.uninformative + 1] = stratum;
            f.uninformativeRecord[f.uninformative + 1] = record;
            f.namedStrata = f.uninformative + 1;
        }
        ++f.uninformative;
        return;
    }
    addMantelHaenszel(pass.sums, t);
    if (t.cases() < 2) pass.severalCases = false;
    if (t.cases() != 1 || t.controls() != 1) {
        pass.allPairs = false;
        return;
    }
    if (t.a + t.b != 1) pass.concordant += 1;
    else if (t.a == 1) pass.caseExposed += 1;
    else pass.controlExposed += 1;
}

void addRecord(TwoByTwo& t, const FitRecords& records, int r, int exposure)
{
    const bool isCase = records.isCase(r);
    if (exposure == 1) (isCase ? t.a : t.b) += 1;
    else (isCase ? t.c : t.d) += 1;
}

// The table of records first..last.
TwoByTwo setTable(const FitRecords& records, const ExposureSplit& exposure, int first, int last, double& excluded)
{
    TwoByTwo t;
    for (int r = first; r <= last; ++r) {
        const int e = exposureOf(records, exposure, r);
        if (e < 0) excluded += 1;
        else addRecord(t, records, r, e);
    }
    return t;
}

// Strata of a variable: the categories of a factor (at most maxCategories + 1 of them in
// the dictionary's table) or the values 0 and 1.
constexpr int maxVariableStrata = maxCategories + 1;

// Runs over the strata: each stratum's table to add(table, stratum, a record of it).
template <class Add>
void eachStratum(const FitRecords& records, const ExposureSplit& exposure, const StratumSplit& strata,
                 double& excluded, Add add)
{
    if (strata.matchedSets) {
        int first = 1;
        for (int s = 1; s <= records.setCount; ++s) {
            const int last = first + int(records.setSizes[s]) - 1;
            add(setTable(records, exposure, first, last, excluded), s, first);
            first = last + 1;
        }
        return;
    }
    TwoByTwo tables[maxVariableStrata + 1];
    int firstRecord[maxVariableStrata + 1] = {};
    int count = strata.variable == 0 ? 1 : (strata.cutpointCount == 0 ? 2 : strata.cutpointCount + 1);
    if (count > maxVariableStrata) count = maxVariableStrata;
    for (int r = 1; r <= records.count; ++r) {
        const int e = exposureOf(records, exposure, r);
        const int s = strata.variable == 0 ? 1 : stratumOf(records, strata, r);
        if (e < 0 || s < 1 || s > count) {
            excluded += 1;
            continue;
        }
        addRecord(tables[s], records, r, e);
        if (firstRecord[s] == 0) firstRecord[s] = r;
    }
    for (int s = 1; s <= count; ++s) add(tables[s], s, firstRecord[s]);
}

}  // namespace

int exposureOf(const FitRecords& records, const ExposureSplit& split, int r)
{
    const double x = toDouble(records.cell(r, split.variable));
    if (split.missingCode > 0 && x == split.missingCode) return -1;
    if (split.cutpointCount == 0) return x == 1.0 ? 1 : (x == 0.0 ? 0 : -1);
    const int k = categoryAmongCutpoints(x, split.cutpoints, split.variable, split.cutpointCount);
    if (k == split.exposed) return 1;
    return k == split.reference ? 0 : -1;
}

int stratumOf(const FitRecords& records, const StratumSplit& split, int r)
{
    const double x = toDouble(records.cell(r, split.variable));
    if (split.missingCode > 0 && x == split.missingCode) return 0;
    if (split.cutpointCount == 0) return x == 1.0 ? 2 : (x == 0.0 ? 1 : 0);
    return categoryAmongCutpoints(x, split.cutpoints, split.variable, split.cutpointCount);
}

bool holdsZeroOne(const FitRecords& records, int variable, double missingCode)
{
    for (int r = 1; r <= records.count; ++r) {
        const double x = toDouble(records.cell(r, variable));
        if (x != 0.0 && x != 1.0 && !(missingCode > 0 && x == missingCode)) return false;
    }
    return true;
}

TwoByTwoFigures twoByTwoFigures(const FitRecords& records, const ExposureSplit& exposure, const StratumSplit& strata,
                                int level, double z)
{
    TwoByTwoFigures f;
    StratumPass pass;
    f.stratified = strata.matchedSets || strata.variable != 0;
    eachStratum(records, exposure, strata, f.excluded,
                [&](const TwoByTwo& t, int s, int record) { addStratum(f, pass, t, s, record); });
    crudeOddsRatio(pass.crude, z, f);
    if (!f.stratified) {
        // One stratum of every record: its counts are no stratification.
        f.strata = f.uninformative = f.namedStrata = 0;
        return f;
    }
    mantelHaenszelFigures(pass.sums, z, f);
    if (!f.mhLimitsDefined) {
        f.homogeneity = homogeneityUndefined;
    } else if (!pass.severalCases) {
        f.homogeneity = homogeneityOneCase;
    } else {
        BreslowDaySums sums;
        double unused = 0;
        eachStratum(records, exposure, strata, unused, [&](const TwoByTwo& t, int, int) {
            if (t.cases() > 0 && t.controls() > 0) addBreslowDay(sums, t, f.mhOddsRatio);
        });
        taroneBreslowDay(sums, f);
    }
    f.pairs = strata.matchedSets && pass.allPairs && f.strata > f.uninformative;
    if (f.pairs) {
        f.concordantPairs = pass.concordant;
        matchedPairFigures(pass.caseExposed, pass.controlExposed, level, f);
    }
    return f;
}
