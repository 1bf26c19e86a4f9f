// checkSeparation: the continuation of a fit and the parameters that run off (see
// separation.h for the rule).
#include <cmath>

#include "estimation/estimation.h"
#include "estimation/extended.h"
#include "estimation/separation.h"

namespace {

constexpr int continuationCycles = 25;
constexpr double runOffLogOdds = 5.0;
// A fit run for many cycles may have gone so far that the score has vanished at the
// working precision and the continuation stands still: a coefficient that changes the
// log odds by more than 30 across its column's range (odds by 1e13) has run off too.
constexpr double farLogOdds = 30.0;
// Where records are fitted as 0 or 1 at the working precision (their log odds beyond
// about 27 in braxel-soft, 36 in double), a coefficient that changes the log odds by
// more than 15 across its column's range takes part in the separation.
constexpr double roundedLogOdds = 15.0;
// Fitted probabilities this close to 0 or 1 are 0 or 1 at the working precision.
constexpr double extremeProbability = 2.2e-15;

}  // namespace

ConstrainedOutcome checkSeparation(SeparationCheck& check, const FitProblem& problem, const Real* coefficients,
                                   int p, const Real* range, Real* beta, double* fitted)
{
    check = SeparationCheck{};
    const bool conditional = problem.model.conditional();
    Real start[maxFitParameters + 1];
    bool none[maxFitParameters + 1] = {};
    for (int i = 1; i <= p; ++i) {
        start[i] = beta[i] = coefficients[i];
        none[i] = false;
    }
    ConstrainedOutcome more = fitConstrained(problem, p, none, beta, false, continuationCycles);
    Real reached[maxFitParameters + 1];
    for (int i = 1; i <= p; ++i) reached[i] = beta[i];
    if (more.singular)
        for (int i = 1; i <= p; ++i) beta[i] = start[i];

    // Records whose fitted probability is 0 or 1 at the working precision of the fit
    // (in braxel-soft well before it is so in double) let a coefficient stand still.
    bool roundedRecords = false;
    if (!conditional && fitted != nullptr) {
        fittedProbabilities(problem, p, beta, fitted);
        for (int r = 0; r < problem.records.count; ++r) {
            double nearer = std::fmin(fitted[r], 1.0 - fitted[r]);
            if (nearer < extremeProbability) ++check.extremeRecords;
            if (toDouble(Real(1.0) + Real(nearer)) == 1.0) roundedRecords = true;
        }
    }

    // Judged on the point the continuation reached, also when its information became
    // singular there: estimates running off make the weights of the separated records
    // vanish, and with them the information of the terms that separate. A continuation
    // that converged with no record fitted as 0 or 1 reached a maximum: what it moved,
    // or a large coefficient there, does not run off.
    const bool standsStill = conditional || check.extremeRecords > 0 || roundedRecords;
    for (int i = 1; i <= p; ++i) {
        double moved = toDouble(realAbs(reached[i] - start[i]) * range[i]);
        double size = toDouble(realAbs(reached[i]) * range[i]);
        check.diverging[i] = ((!more.converged || standsStill) && moved > runOffLogOdds) ||
                             (standsStill && size > farLogOdds) || (roundedRecords && size > roundedLogOdds);
        if (check.diverging[i]) ++check.divergingCount;
    }
    check.separation = check.divergingCount > 0 || check.extremeRecords > 0;
    return more;
}
