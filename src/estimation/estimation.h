// Estimation: the Newton-Raphson iteration, the packed Cholesky
// inversion and the conditional contributions of matched sets.
#pragma once

#include <cstdint>

#include "core/config.h"
#include "core/fit_values.h"
#include "estimation/contributions.h"
#include "estimation/fit_work.h"

// The fit of a model to records (iterate.cpp): the Newton-Raphson cycles from zero
// coefficients, the unconditional constant from the log odds of being a case. Reads
// nothing but its arguments; a refit is another call with another model value.
FitResult fit(const FitModel& model, const FitRecords& records, const FitOptions& options);
FitResult fit(const FitProblem& problem);

// The same cycles one at a time: startFitIteration sets the fit up (status fitStopped
// at once when an unconditional fit has no records, cases or controls), each
// fitNextCycle runs one cycle and leaves the cycle's number and log-likelihood in
// cycle and cycleLogLikelihood; the fit has ended when status is no longer fitIterating.
// abandonFitIteration ends a fit between its cycles (the user asked to stop it): status
// fitAbandoned, the coefficients as far as they came, no covariance. The problem must
// outlive the iteration.
enum FitIterationStatus { fitIterating, fitConverged, fitStopped, fitAbandoned };
struct FitIteration {
    const FitProblem* problem = nullptr;
    FitResult outcome;
    FitIterationStatus status = fitIterating;
    int cycle = 0;                  // the cycle fitNextCycle last summed
    Real cycleLogLikelihood = Real(0.0);   // and its log-likelihood
    int parameters = 0;             // with the constant of the unconditional method
    bool centred = false;           // unconditional: design columns centred
    Real scoreSum = Real(0.0);      // the score statistic of cycle 1, as it is summed
    CycleSums sums;                 // the cycle's sums at working precision
    FitWork work;                   // kept design rows and centres
};
void startFitIteration(FitIteration& fit, const FitProblem& problem);
void fitNextCycle(FitIteration& fit);
void abandonFitIteration(FitIteration& fit);

// e^x, 0 below expLowerBound, and the overflow value expOverflowValue (core/config.h)
// above expUpperBound or wherever e^x has no finite working real.
Real boundedExp(Real x);
// The odds-ratio limits boundedExp(b +- z se).
Real upperOddsLimit(Real b, Real se, Real z);
Real lowerOddsLimit(Real b, Real se, Real z);
// The exact normal quantile of a confidence level in percent, which the additional
// statistics use: 1.6448536..., 1.9599640..., 2.5758293... for 90, 95, 99 (quantiles.cpp).
Real exactConfidenceZ(int level);

// Packed lower triangle, 1-based, n rows. status: 0 ok, >0 pivot below tolerance at a
// later row (see the routine), <0 not positive definite.
// The first parameter whose information depends on the parameters before it, or 0
// (dependent_parameter.cpp).
int firstDependentParameter(const Real* information, int p, Real tolerance);
void choleskyPacked(Real* a, int n, Real tolerance, int& status);
void invertPacked(Real* a, int n, Real tolerance, int& status);
