// levelOddsRatios(table): the odds ratios within levels of every interaction term of
// the last fit, from sums of its coefficients and their covariance matrix.
//
// With the design value D_f(c) of category c of a factor under its coding scheme (the
// reference category 1 has every D_f = 0):
//   single X by factor F (either order), interaction parameters g_f, f = 1..k-1:
//       log OR of X per unit in category c of F = b_X + sum_f D_f(c) g_f
//   factors A by B, main effects a_f and b_g, interaction parameters d_fg:
//       log OR of categories (i, j) against (1, 1)
//           = sum_f D_f(i) a_f + sum_g D_g(j) b_g + sum_fg D_f(i) D_g(j) d_fg
//   single X by single Z, interaction parameter d:
//       log OR of X per unit at Z = z is b_X + d z, for z the 25th, 50th and 75th
//       percentiles of Z among the records of the fit; then Z per unit at those of X.
// A main effect that the model leaves out counts as 0. The coding tables make the
// figures the same under baseline and preceding coding. An interaction of a variable
// with itself, and one with a factor of a single category (no parameter), gives no
// rows. The variance of each sum is a'Va with its covariances (combinedOddsRatio).
#include <string>

#include "core/format.h"
#include "core/state.h"
#include "estimation/effect_modification.h"
#include "model/model.h"

namespace {

Real weights[maxFitParameters + 1];   // the combination of the current row

void clearWeights()
{
    for (int i = 0; i <= maxFitParameters; ++i) weights[i] = Real(0.0);
}

int designOf(int v, int category, int f)
{
    return state.codingScheme[v] == 1 ? state.baselineTable[category][f] : state.precedingTable[category][f];
}

// Adds the weights of the main effect of v at category c (a factor) or per unit (a
// single variable, c = 0).
void addMainEffect(int v, int category)
{
    int t = mainEffectTerm(v);
    if (t == 0) return;
    int p = termFirstParameter(t);
    if (state.termKind[t] == termSingle) {
        weights[p] += Real(1.0);
        return;
    }
    for (int f = 1; f <= termParameterCount(t); ++f) weights[p + f - 1] += Real(designOf(v, category, f));
}

std::string level(const std::string& name, int category) { return name + "(" + std::to_string(category) + ")"; }

struct RowWriter {
    LevelOddsTable& table;

    LevelOddsRow* next()
    {
        if (table.rowCount >= maxLevelRows) return nullptr;
        LevelOddsRow* row = &table.rows[++table.rowCount];
        *row = LevelOddsRow{};
        return row;
    }

    void finish(LevelOddsRow* row) { row->figures = combinedOddsRatio(weights, state.parameterCount); }
};

// X per unit in each category of factor f; the interaction parameters start at p.
void singleByFactor(RowWriter& out, int t, int x, int factor, int p)
{
    int k = state.categoryCount[factor];
    for (int c = 1; c <= k; ++c) {
        LevelOddsRow* row = out.next();
        if (row == nullptr) return;
        clearWeights();
        addMainEffect(x, 0);
        for (int f = 1; f < k; ++f) weights[p + f - 1] += Real(designOf(factor, c, f));
        row->term = t;
        row->group = 1;
        row->exposure = x;
        row->modifier = factor;
        row->level = c;
        row->label = level(state.variableNames[factor], c);
        out.finish(row);
    }
}

void factorByFactor(RowWriter& out, int t, int a, int b, int p)
{
    int ka = state.categoryCount[a], kb = state.categoryCount[b];
    for (int i = 1; i <= ka; ++i)
        for (int j = 1; j <= kb; ++j) {
            LevelOddsRow* row = out.next();
            if (row == nullptr) return;
            clearWeights();
            addMainEffect(a, i);
            addMainEffect(b, j);
            for (int f = 1; f < ka; ++f)
                for (int g = 1; g < kb; ++g)
                    weights[p + (f - 1) * (kb - 1) + g - 1] += Real(designOf(a, i, f) * designOf(b, j, g));
            row->term = t;
            row->group = 1;
            row->modifier = a;
            row->level = i;
            row->secondLevel = j;
            row->reference = i == 1 && j == 1;
            row->label = level(state.variableNames[a].substr(0, 5), i) + level(state.variableNames[b].substr(0, 5), j);
            out.finish(row);
        }
}

// X per unit at the quartiles of z; the interaction parameter is p.
void singleBySingle(RowWriter& out, int t, int group, int x, int z, int p)
{
    static const int percents[] = {25, 50, 75};
    for (int percent : percents) {
        LevelOddsRow* row = out.next();
        if (row == nullptr) return;
        Real at = recordPercentile(z, percent);
        clearWeights();
        addMainEffect(x, 0);
        weights[p] += at;
        row->term = t;
        row->group = group;
        row->exposure = x;
        row->modifier = z;
        row->level = percent;
        row->at = at;
        row->label = "P" + std::to_string(percent) + " = " + formatFixed(toDouble(at), 0, 4);
        out.finish(row);
    }
}

}  // namespace

void levelOddsRatios(LevelOddsTable& table)
{
    table.rowCount = 0;
    RowWriter out{table};
    for (int t = 1; t <= state.termCount && t <= maxTerms; ++t) {
        int a = state.termFirstVariable[t], b = state.termSecondVariable[t];
        if (b == 0 || a == b || termParameterCount(t) == 0) continue;
        int p = termFirstParameter(t);
        // The parameters of a model refused for their number are not all there.
        if (p + termParameterCount(t) - 1 > maxParameters) break;
        switch (state.termKind[t]) {
        case termSingleByFactor: singleByFactor(out, t, a, b, p); break;
        case termFactorBySingle: singleByFactor(out, t, b, a, p); break;
        case termFactorByFactor: factorByFactor(out, t, a, b, p); break;
        case termSingleBySingle:
            singleBySingle(out, t, 1, a, b, p);
            singleBySingle(out, t, 2, b, a, p);
            break;
        default: break;
        }
    }
}
