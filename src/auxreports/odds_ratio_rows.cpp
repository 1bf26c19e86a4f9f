// The odds-ratio tables of the descriptive statistics: the stratification dialogue and
// the comparisons of the listed variables, counted over the session's active records.
//
// A single variable holding 0 and 1 (besides its missing-value code) gives one
// comparison, 1 against 0; a factor one for each category from the second against the
// first, its reference, by the categories its design variables give a value (a missing
// code left out). A single variable of other values is skipped with the reason: more
// than two values need a factor (choice 6) to be compared category by category. The
// stratification variable, asked under the unconditional method, is a factor or a
// single variable of 0 and 1 for the same reason. The outcome and the matched-set
// variable are skipped without a word, as in the table of counts; the stratification
// variable itself gets its crude figures only.
#include "auxreports/descriptive.h"
#include "cases/cases.h"
#include "console/console.h"
#include "dataset/dataset.h"
#include "estimation/estimation.h"
#include "estimation/two_by_two.h"
#include "model/model.h"

namespace {

// How many values (up to 3) a single variable takes over the active records, its
// missing-value code left out, and whether they are 0 and 1 only.
struct ValueKinds {
    int distinct;
    bool zeroOne;
};

ValueKinds valueKinds(int v)
{
    ValueKinds k{0, true};
    const double code = toDouble(state.missingValue[v]);
    double seen[2] = {0, 0};
    for (int r = 1; r <= state.recordCount && k.distinct < 3; ++r) {
        const double x = toDouble(cellAt(r, v));
        if (code > 0 && x == code) continue;
        bool known = false;
        for (int i = 0; i < k.distinct && i < 2; ++i) known = known || seen[i] == x;
        if (known) continue;
        if (k.distinct < 2) seen[k.distinct] = x;
        ++k.distinct;
        if (x != 0.0 && x != 1.0) k.zeroOne = false;
    }
    return k;
}

// Why single variable v cannot be split in two, or oddsRatioRows when it can.
int singleProblem(int v)
{
    const ValueKinds k = valueKinds(v);
    if (k.distinct > 2) return oddsRatioManyValues;
    return k.zeroOne ? oddsRatioRows : oddsRatioNotZeroOne;
}

void refuse(const std::string& message)
{
    writeText(message);
    endLine();
    beep();
}

ExposureSplit exposureSplit(int v, int exposed)
{
    ExposureSplit e;
    e.variable = v;
    e.missingCode = toDouble(state.missingValue[v]);
    if (state.categoryCount[v] != 0) {
        e.cutpointCount = state.categoryCount[v] - 1;
        e.cutpoints = state.cutpoints;
        e.exposed = exposed;
        e.reference = 1;
    }
    return e;
}

StratumSplit stratumSplit(bool matchedSets, int v)
{
    StratumSplit s;
    s.matchedSets = matchedSets;
    if (matchedSets || v == 0) return s;
    s.variable = v;
    s.missingCode = toDouble(state.missingValue[v]);
    if (state.categoryCount[v] != 0) {
        s.cutpointCount = state.categoryCount[v] - 1;
        s.cutpoints = state.cutpoints;
    }
    return s;
}

void addComparisons(int v, const FitRecords& records, const StratumSplit& strata, double z, OddsRatioSection& section)
{
    TwoByTwoTable& table = section.table;
    OddsRatioEntry& entry = section.entries[++section.entryCount];
    entry = {v, table.rowCount + 1, 0, oddsRatioRows};
    const bool factor = state.categoryCount[v] != 0;
    if (!factor) entry.problem = singleProblem(v);
    if (entry.problem != oddsRatioRows) return;
    const int last = factor ? state.categoryCount[v] : 1;
    for (int k = factor ? 2 : 1; k <= last && table.rowCount < maxTwoByTwoRows; ++k) {
        TwoByTwoRow& row = table.rows[++table.rowCount];
        row.variable = state.variableNames[v];
        row.comparison = factor ? std::to_string(k) + " VS 1" : "1 VS 0";
        row.label = factor ? categoryRangeText(v, k, state.categoryCount[v]) : "";
        // A variable is not stratified by itself: its strata would hold one exposure each.
        const StratumSplit own = v == strata.variable && !strata.matchedSets ? StratumSplit() : strata;
        row.figures = twoByTwoFigures(records, exposureSplit(v, k), own, state.confidenceLevel, z);
        ++entry.count;
    }
}

}  // namespace

int readStratificationVariable()
{
    if (state.analysisMethod == methodConditional) return 0;
    for (;;) {
        endLine();
        writeText("Stratification variable? ([ENTER] if none) ");
        std::string name = readEchoedLine(maxVariableListWord);
        endLine();
        const std::size_t first = name.find_first_not_of(' ');
        if (first == std::string::npos) return 0;
        name = name.substr(first, name.find_last_not_of(' ') - first + 1);
        const int v = findVariable(name, state.variableCount);
        if (v == 0) refuse("VARIABLE " + name + " NOT IN DATA LIST");
        else if (v == state.outcomeVariable) refuse(name + " IS THE OUTCOME: IT CANNOT STRATIFY");
        else if (state.categoryCount[v] != 0) return v;
        else if (singleProblem(v) == oddsRatioManyValues)
            refuse(name + " HAS MORE THAN TWO CATEGORIES: NAME A FACTOR (CHOICE 6) OR A 0/1 VARIABLE");
        else if (singleProblem(v) == oddsRatioNotZeroOne)
            refuse(name + " IS NOT 0/1: NAME A FACTOR (CHOICE 6) OR A 0/1 VARIABLE");
        else return v;
    }
}

void buildOddsRatioSection(const VariableList& list, int stratification, OddsRatioSection& section)
{
    section.matchedSets = state.analysisMethod == methodConditional && state.matchedSetVariable != 0;
    section.stratification = section.matchedSets ? 0 : stratification;
    section.entryCount = 0;
    TwoByTwoTable& table = section.table;
    table.rowCount = 0;
    table.confidenceLevel = state.confidenceLevel;
    table.stratification = section.matchedSets ? "MATCHED SETS"
                           : stratification != 0 ? state.variableNames[stratification]
                                                 : "";
    // The sets as a conditional fit forms them: the records without a set code behind
    // the others and out of the count, the rest ordered by set.
    const RecordCount active = state.recordCount;
    if (section.matchedSets) {
        state.recordCount = excludeRecordsWithoutSet();
        prepareMatchedSets();
    }
    const FitRecords records = sessionRecords();
    const StratumSplit strata = stratumSplit(section.matchedSets, section.stratification);
    const double z = toDouble(exactConfidenceZ(state.confidenceLevel));
    for (int i = 1; i <= list.count; ++i) {
        const int v = list.variables[i];
        if (v == state.matchedSetVariable || v == state.outcomeVariable) continue;
        addComparisons(v, records, strata, z, section);
    }
    state.recordCount = active;
}
