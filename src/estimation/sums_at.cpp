// sumsAt: the log-likelihood, score and information of a model at given coefficients,
// for the additional statistics.
//
// sums     overwritten with the sums of the problem's records (unconditional: the
//          constant is parameter p) or of its matched sets (conditional).
// problem  the model and the records of the fit.
// p        parameters, the constant included.
// beta     the coefficients, 1-based, as a fit holds them (storedCoefficient).
//
// The fit's own contributions do the work, so every statistic sees the likelihood the
// fit maximised.
#include "estimation/contributions.h"
#include "estimation/extended.h"

Real storedCoefficient(Real x) { return Real(toDouble(Real(toDouble(x)))); }

void addContributions(CycleSums& sums, const FitProblem& problem, const FitWork& work, int p, const Real* beta)
{
    if (problem.model.conditional())
        addConditionalContributions(sums, problem, work, p, beta);
    else
        addUnconditionalContributions(sums, problem, work, p, beta);
}

void sumsAt(CycleSums& sums, const FitProblem& problem, int p, const Real* beta)
{
    Real at[maxFitParameters + 1] = {};
    for (int i = 1; i <= p; ++i) at[i] = storedCoefficient(beta[i]);
    FitWork none;
    clearCycleSums(sums, p);
    addContributions(sums, problem, none, p, at);
}
