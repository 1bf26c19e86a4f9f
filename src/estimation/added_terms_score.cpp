// addedTermsScore: the score test of the terms added to a model, beside the
// likelihood-ratio test of the same two fits.
//
// problem         the bigger model and the records both fits saw.
// small           the smaller model's estimates, 1..smallParameters (the constant of
//                 the unconditional method last).
// statistic       overwritten with U' I^-1 U.
// Returns false when the information cannot be inverted.
//
// The bigger model's parameters begin with the smaller one's (its terms come first);
// the unconditional constant is the last of both. At b = (the smaller estimates, 0 for
// each added parameter, the constant) the score U and the information I of the bigger
// model are summed by the fit's own contributions, and the statistic is U' I^-1 U, with
// as many degrees of freedom as parameters were added. The smaller model's part of U is
// zero at its maximum, so the statistic is that of the added parameters alone (Rao's
// test, as R's anova(..., test = "Rao") computes it).
#include "estimation/contributions.h"
#include "estimation/diagnostics.h"
#include "estimation/estimation.h"
#include "estimation/extended.h"

bool addedTermsScore(const FitProblem& problem, const Real* small, int smallParameters, Real& statistic)
{
    statistic = Real(0);
    const int p = problem.model.fitParameters();
    if (smallParameters < 0 || smallParameters > p) return false;
    Real beta[maxFitParameters + 1] = {};
    if (problem.model.conditional()) {
        for (int i = 1; i <= smallParameters; ++i) beta[i] = small[i];
    } else {
        if (smallParameters < 1) return false;
        for (int i = 1; i < smallParameters; ++i) beta[i] = small[i];
        beta[p] = small[smallParameters];
    }
    static CycleSums sums;
    sumsAt(sums, problem, p, beta);
    static Real inverse[maxPacked + 1];
    for (int k = 1; k <= packedSize(p); ++k) inverse[k] = sums.information[k];
    int status = 0;
    invertPacked(inverse, p, problem.options.inversionTolerance, status);
    if (status != 0) return false;
    double sum = 0.0;
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= p; ++j) {
            const double v = toDouble(inverse[i >= j ? packedIndex(i, j) : packedIndex(j, i)]);
            sum += toDouble(sums.score[i]) * v * toDouble(sums.score[j]);
        }
    statistic = Real(sum);
    return true;
}
