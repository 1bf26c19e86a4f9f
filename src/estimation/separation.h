// The separation check: whether the estimates of a fit run off to infinity, as they do
// when a combination of the terms separates the cases from the controls.
//
// The fit is continued from its coefficients by up to 25 Newton cycles. A parameter
// runs off when the continuation moved its coefficient by more than 5 units of log odds
// across its column's range, or when it stands beyond 30 units (odds by 1e13); for the
// unconditional method either counts only where the continuation did not settle or
// records are fitted as 0 or 1 at the working precision (where the likelihood has
// stopped changing); where records are so fitted, beyond 15 units is enough. So a large coefficient that the likelihood determines poorly (a
// column nearly the copy of another), or one that a fit stopped early still had to
// move, is not taken for one that runs off.
#pragma once

#include "core/config.h"
#include "estimation/extended.h"

struct SeparationCheck {
    bool separation;                          // estimates diverge, or records fitted as 0 or 1
    bool diverging[maxFitParameters + 1];     // parameters that run off
    int divergingCount;
    int extremeRecords;                       // unconditional: fitted probability 0 or 1
};

// The check of the fit of the problem at its coefficients (p parameters, design column
// ranges range). beta receives the point the continuation reached (the fit's
// coefficients where the information became singular on the way), fitted
// (unconditional, one per record, or null) the fitted probabilities there. Returns the
// outcome of the continuation.
ConstrainedOutcome checkSeparation(SeparationCheck& check, const FitProblem& problem, const Real* coefficients,
                                   int p, const Real* range, Real* beta, double* fitted);

// The check of a fit for its report's warning line, its tests and its plots. It runs
// only when the fit shows signs of estimates running off (the cycle limit reached, a
// coefficient or standard error beyond 10 units of log odds across its column's range,
// or a variance that is not positive); otherwise nothing diverges.
SeparationCheck checkReportedFit(const FitProblem& problem, const FitResult& fit, bool converged);
