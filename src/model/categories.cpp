// Categories of a factor and the design values of its coding scheme.
//
// With k cutpoints c1..ck a value x falls into category 1 when x <= c1, into the
// smallest i in 2..k with c(i-1) < x <= ci, else into category k + 1: a value equal to
// a cutpoint belongs to the category below it. Cutpoints out of ascending order are
// taken as they are.
#include "model/model.h"

#include "core/state.h"

int categoryAmongCutpoints(double x, const Cell (*cutpoints)[maxVariables + 1], int v, int cutpointCount)
{
    if (cutpointCount < 1) return 1;
    // The cutpoint and coding tables stop at 9 cutpoints and 10 categories.
    if (cutpointCount > maxCategories) cutpointCount = maxCategories;
    if (x <= toDouble(cutpoints[1][v])) return 1;
    for (int i = 2; i <= cutpointCount; ++i)
        if (toDouble(cutpoints[i - 1][v]) < x && x <= toDouble(cutpoints[i][v])) return i;
    return cutpointCount + 1;
}

int categoryAmong(double x, int v, int cutpointCount)
{
    return categoryAmongCutpoints(x, state.cutpoints, v, cutpointCount);
}

int categoryOf(double x, int v)
{
    return categoryAmong(x, v, int(state.categoryCount[v]) - 1);
}

int designValue(int v, int f, double x)
{
    int c = categoryOf(x, v);
    return state.codingScheme[v] == 1 ? state.baselineTable[c][f] : state.precedingTable[c][f];
}
