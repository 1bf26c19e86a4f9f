// Estimation: the Newton-Raphson iteration, the packed Cholesky
// inversion and the conditional contributions of matched sets.
#pragma once

#include <cstdint>

#include "core/config.h"

struct CycleOutcome {
    int cycles;              // cycles run
    bool singular;           // the information matrix could not be inverted
    Real logLikelihood;      // log-likelihood of the last cycle
    Real scoreStatistic;     // score statistic of cycle 1
    int inversionStatus;     // status of the last inversion (0 when the fit completed)
    int dataProblem;         // unconditional: 0, or why no cycle ran (FitDataProblem)
    int dependentParameter;  // singular: the first parameter dependent on those before it, or 0
};

// After a completed fit of an extended model on other records than the previous
// reported fit: fits the previous model (terms 1..previousTermCount) again on this
// fit's records and puts its likelihood-ratio statistic in previousLikelihoodRatio, or
// sets additionUntested when that model cannot be fitted. The extended fit's results
// are left as they were.
void refitPreviousModel();
// The Newton-Raphson cycles; leaves coefficients, covariance and initialLogLikelihood
// in the state.
CycleOutcome iterateFit();
// The same cycles one at a time: startFitIteration sets the fit up (status fitStopped
// at once when an unconditional fit has no records, cases or controls), each
// fitNextCycle runs one cycle and leaves the cycle's number and log-likelihood in
// cycle and cycleLogLikelihood; the fit has ended when status is no longer fitIterating.
// abandonFitIteration ends a fit between its cycles (the user asked to stop it): status
// fitAbandoned, the coefficients as far as they came, no covariance.
enum FitIterationStatus { fitIterating, fitConverged, fitStopped, fitAbandoned };
struct FitIteration {
    CycleOutcome outcome;
    FitIterationStatus status;
    int cycle;                  // the cycle fitNextCycle last summed
    Real cycleLogLikelihood;    // and its log-likelihood
    int parameters;             // with the constant of the unconditional method
    bool centred;               // unconditional: design columns centred
    Real scoreSum;              // the score statistic of cycle 1, as it is summed
};
void startFitIteration(FitIteration& fit);
void fitNextCycle(FitIteration& fit);
void abandonFitIteration(FitIteration& fit);

// e^x, 0 below expLowerBound, and the overflow value expOverflowValue (core/config.h)
// above expUpperBound or wherever e^x has no finite working real.
Real boundedExp(Real x);
// The odds-ratio limits boundedExp(b +- z se); without z, at the rounded multiplier of
// the results report (state.confidenceZ).
Real upperOddsLimit(Real b, Real se);
Real lowerOddsLimit(Real b, Real se);
Real upperOddsLimit(Real b, Real se, Real z);
Real lowerOddsLimit(Real b, Real se, Real z);
// The exact normal quantile of state.confidenceLevel, which the additional statistics
// use: 1.6448536..., 1.9599640..., 2.5758293... (quantiles.cpp).
Real exactConfidenceZ();

// Packed lower triangle, 1-based, n rows. status: 0 ok, >0 pivot below tolerance at a
// later row (see the routine), <0 not positive definite.
// The first parameter whose information depends on the parameters before it, or 0
// (dependent_parameter.cpp).
int firstDependentParameter(const Real* information, int p, Real tolerance);
void choleskyPacked(Real* a, int n, Real tolerance, int& status);
void invertPacked(Real* a, int n, Real tolerance, int& status);
