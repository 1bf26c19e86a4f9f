// Estimation: the fit driver and Newton-Raphson iteration, the packed Cholesky
// inversion and the conditional contributions of matched sets.
#pragma once

#include <cstdint>

#include "control/config.h"

struct CycleOutcome {
    int cycles;              // cycles run
    bool singular;           // the information matrix could not be inverted
    Real logLikelihood;      // log-likelihood of the last cycle
    Real scoreStatistic;     // score statistic of cycle 1
};

void fitModel(bool resultsOnScreen);
CycleOutcome iterateFit(bool showCycles);

Real boundedExp(Real x);
Real upperOddsLimit(Real b, Real se);
Real lowerOddsLimit(Real b, Real se);

// Packed lower triangle, 1-based, n rows. status: 0 ok, >0 pivot below tolerance at a
// later row (see the routine), <0 not positive definite.
void choleskyPacked(Cell* a, int n, Real tolerance, int& status);
void invertPacked(Cell* a, int n, Real tolerance, int& status);
