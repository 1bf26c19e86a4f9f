// testTerms: tests of terms as a whole, for every factor and every interaction term
// with more than one parameter.
//
// tests    filled 1..count (returned): the term, its parameters, the Wald chi-square
//          b' V^-1 b of its coefficients b with V their block of the fit's covariance,
//          and the likelihood-ratio statistic 2 (maximum - LL without the term).
// p, beta  parameters and coefficients at the maximum; maximum its log-likelihood.
//
// The fit without the term is the fit with its coefficients held at 0, which is the
// same likelihood on the same records as the model without its columns; it starts
// from the full fit's other coefficients.
#include <cmath>

#include "estimation/estimation.h"
#include "estimation/extended.h"
#include "estimation/tails.h"
#include "model/model.h"

namespace {

bool tested(const FitModel& model, int t, int width)
{
    switch (model.termKind[t]) {
    case termFactor: return width >= 1;
    case termSingleByFactor:
    case termFactorBySingle:
    case termFactorByFactor: return width > 1;
    default: return false;
    }
}

// Parameters of terms 1..t, by the model's own count.
int parametersUpTo(const FitModel& model, int t) { return modelTermFirstParameter(model, t + 1) - 1; }

void waldTest(TermTest& test, const Real* covariance, const Real* beta)
{
    Real block[maxPacked + 1];
    const int k = test.degrees;
    for (int a = 1; a <= k; ++a)
        for (int b = 1; b <= a; ++b)
            block[packedIndex(a, b)] = covariance[packedIndex(test.first + a - 1, test.first + b - 1)];
    int status = 0;
    invertPacked(block, k, Real(0.0), status);
    test.waldDefined = status >= 0;
    if (!test.waldDefined) return;
    double w = 0.0;
    for (int a = 1; a <= k; ++a)
        for (int b = 1; b <= k; ++b)
            w += toDouble(beta[test.first + a - 1]) * toDouble(block[a >= b ? packedIndex(a, b) : packedIndex(b, a)]) *
                 toDouble(beta[test.first + b - 1]);
    test.waldDefined = std::isfinite(w);
    test.wald = Real(w);
    test.waldP = Real(chiSquareTailProbability(w, k));
}

}  // namespace

int testTerms(TermTest* tests, const FitProblem& problem, const Real* covariance, int p, const Real* beta,
              Real maximum)
{
    const FitModel& model = problem.model;
    int count = 0;
    int before = 0;
    for (int t = 1; t <= model.termCount && t <= maxTerms; ++t) {
        int upTo = parametersUpTo(model, t);
        int width = upTo - before;
        if (tested(model, t, width) && upTo <= p) {
            TermTest& test = tests[++count];
            test = TermTest{};
            test.term = t;
            test.first = before + 1;
            test.degrees = width;
            waldTest(test, covariance, beta);

            bool held[maxFitParameters + 1];
            Real start[maxFitParameters + 1];
            for (int i = 1; i <= p; ++i) {
                held[i] = i >= test.first && i < test.first + width;
                start[i] = held[i] ? Real(0.0) : beta[i];
            }
            ConstrainedOutcome out = fitConstrained(problem, p, held, start, false, 50);
            test.ratioDefined = out.converged;
            if (out.converged) {
                double lr = 2.0 * toDouble(maximum - out.objective);
                test.likelihoodRatio = Real(lr);
                test.ratioP = Real(chiSquareTailProbability(lr, width));
            }
        }
        before = upTo;
    }
    return count;
}
