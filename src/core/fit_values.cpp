// The session's records and options as the values a fit is handed.
#include "core/fit_values.h"

#include <cstring>

#include "core/state.h"

// Borrows the session's tables without copying them, so the value must not be used after
// freeDataMatrix; low and high stay null.
FitRecords sessionRecords()
{
    FitRecords r;
    r.rows = state.rows;
    r.count = int(state.recordCount);
    r.outcome = state.outcomeVariable;
    r.setCount = int(state.setCount);
    r.setSizes = state.setSizes;
    r.setCases = state.setCases;
    r.numbers = state.recordNumbers;
    return r;
}

// stopWanted stays null, so a caller wanting an interruptible fit must set it.
FitOptions sessionOptions()
{
    FitOptions o;
    o.maxIterations = state.maxIterations;
    o.convergenceCriterion = state.convergenceCriterion;
    o.inversionTolerance = state.inversionTolerance;
    return o;
}

// Only cycle 1's log-likelihood is carried over; logLikelihood, scoreStatistic and cycles keep
// their zero defaults.
FitResult sessionFit()
{
    FitResult f;
    f.parameters = state.parameterCount;
    // Sized by the destination, so the session's array must be at least as large.
    std::memcpy(f.coefficients, state.coefficients, sizeof f.coefficients);
    std::memcpy(f.covariance, state.covariance, sizeof f.covariance);
    f.initialLogLikelihood = state.initialLogLikelihood;
    return f;
}
