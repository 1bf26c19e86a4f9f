// levelOddsRatios(table, problem, fit, names, z): the odds ratios within levels of every
// interaction term of a fit, from sums of its coefficients and their covariance matrix.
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
#include "estimation/effect_modification.h"
#include "model/model.h"

namespace {

// Where the rows go, with the fit they come from and the combination of the current row.
struct RowWriter {
    LevelOddsTable& table;
    const FitProblem& problem;
    const FitResult& fit;
    const std::string* names;
    Real z;
    Real weights[maxFitParameters + 1];

    LevelOddsRow* next()
    {
        if (table.rowCount >= maxLevelRows) return nullptr;
        LevelOddsRow* row = &table.rows[++table.rowCount];
        *row = LevelOddsRow{};
        return row;
    }

    void clearWeights()
    {
        for (int i = 0; i <= maxFitParameters; ++i) weights[i] = Real(0.0);
    }

    int designOf(int v, int category, int f) const
    {
        const FitModel& m = problem.model;
        return m.codingScheme[v] == 1 ? m.baselineTable[category][f] : m.precedingTable[category][f];
    }

    // Adds the weights of the main effect of v at category c (a factor) or per unit (a
    // single variable, c = 0).
    void addMainEffect(int v, int category)
    {
        const FitModel& m = problem.model;
        int t = modelMainEffectTerm(m, v);
        if (t == 0) return;
        int p = modelTermFirstParameter(m, t);
        if (m.termKind[t] == termSingle) {
            weights[p] += Real(1.0);
            return;
        }
        for (int f = 1; f <= modelTermParameters(m, t); ++f) weights[p + f - 1] += Real(designOf(v, category, f));
    }

    void finish(LevelOddsRow* row)
    {
        row->figures = combinedOddsRatio(weights, fit.parameters, fit.coefficients, fit.covariance, z);
    }
};

std::string level(const std::string& name, int category) { return name + "(" + std::to_string(category) + ")"; }

// X per unit in each category of factor f; the interaction parameters start at p.
void singleByFactor(RowWriter& out, int t, int x, int factor, int p)
{
    int k = out.problem.model.categoryCount[factor];
    for (int c = 1; c <= k; ++c) {
        LevelOddsRow* row = out.next();
        if (row == nullptr) return;
        out.clearWeights();
        out.addMainEffect(x, 0);
        for (int f = 1; f < k; ++f) out.weights[p + f - 1] += Real(out.designOf(factor, c, f));
        row->term = t;
        row->group = 1;
        row->exposure = x;
        row->modifier = factor;
        row->level = c;
        row->label = level(out.names[factor], c);
        out.finish(row);
    }
}

void factorByFactor(RowWriter& out, int t, int a, int b, int p)
{
    int ka = out.problem.model.categoryCount[a], kb = out.problem.model.categoryCount[b];
    for (int i = 1; i <= ka; ++i)
        for (int j = 1; j <= kb; ++j) {
            LevelOddsRow* row = out.next();
            if (row == nullptr) return;
            out.clearWeights();
            out.addMainEffect(a, i);
            out.addMainEffect(b, j);
            for (int f = 1; f < ka; ++f)
                for (int g = 1; g < kb; ++g)
                    out.weights[p + (f - 1) * (kb - 1) + g - 1] += Real(out.designOf(a, i, f) * out.designOf(b, j, g));
            row->term = t;
            row->group = 1;
            row->modifier = a;
            row->level = i;
            row->secondLevel = j;
            row->reference = i == 1 && j == 1;
            row->label = level(out.names[a].substr(0, 5), i) + level(out.names[b].substr(0, 5), j);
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
        Real at = recordPercentile(out.problem.records, z, percent);
        out.clearWeights();
        out.addMainEffect(x, 0);
        out.weights[p] += at;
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

void levelOddsRatios(LevelOddsTable& table, const FitProblem& problem, const FitResult& fit,
                     const std::string* names, Real z)
{
    table.rowCount = 0;
    RowWriter out{table, problem, fit, names, z, {}};
    const FitModel& m = problem.model;
    for (int t = 1; t <= m.termCount && t <= maxTerms; ++t) {
        int a = m.termFirstVariable[t], b = m.termSecondVariable[t];
        if (b == 0 || a == b || modelTermParameters(m, t) == 0) continue;
        int p = modelTermFirstParameter(m, t);
        // The parameters of a model refused for their number are not all there.
        if (p + modelTermParameters(m, t) - 1 > maxParameters) break;
        switch (m.termKind[t]) {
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
