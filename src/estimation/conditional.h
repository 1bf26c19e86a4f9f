// How addConditionalContributions (contributions.h) shares its work among threads.
// Internal to the estimation subsystem (and its tests and benchmarks).
#pragma once

#include "core/fit_values.h"

// Multiply-adds of one cycle over the matched sets for p parameters, roughly: the
// weighted covariance of the rows of a set with one case, the levels of the recursion
// of any other.
double conditionalCycleWork(const FitRecords& records, int p);

// A cycle of at least this work, whose design rows the fit keeps, is summed in parts
// of consecutive sets over the threads; a smaller one in one pass, in set order.
extern double conditionalPartedWork;
