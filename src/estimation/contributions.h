// Working sums of one Newton-Raphson cycle and the two procedures that fill them.
// Internal to the estimation subsystem (and its tests and benchmarks).
#pragma once

#include "core/config.h"
#include "core/state.h"

// Log-likelihood, score vector and packed information matrix of the current
// coefficients, summed at the working precision; the cycle stores the score and the
// information at Cell width before the inversion.
struct CycleSums {
    Real logLikelihood;
    Real score[maxFitParameters + 1];          // 1-based
    Real information[maxPacked + 1];           // packed lower triangle, 1-based
};

// Sets every sum of sums to zero for a model of p parameters.
void clearCycleSums(CycleSums& sums, int p);
// Adds the sums of a part of the records to the cycle's: the log-likelihood, then the
// score and the packed information entry by entry.
void addCycleSums(CycleSums& sums, const CycleSums& part, int p);

// Adds the records 1..recordCount, in blocks of designBlockRows, for a model of p
// parameters whose last is the constant. The sums are those of the model whose design
// columns are the rows less designCentre, at the coefficients of that model.
void addUnconditionalContributions(CycleSums& sums, int p);
// The work of a cycle, records times p(p+1)/2, from which braxel87 and braxel-large cut
// the records into a fixed number of parts summed side by side on the threads of
// runParts and added in part order: the figures then depend on the records and the
// model alone, never on the number of threads. Smaller cycles run on one thread as one
// sum. Benchmarks may move it.
extern double threadedCycleWork;
// True when a cycle of p parameters on the current records is summed in parts.
bool cycleInParts(int p);

// Centre of each design column of an unconditional fit; the constant's is 0. Zero
// unless a fit has set it.
extern Real designCentre[maxFitParameters + 1];
// Sets designCentre of columns 1..p-1 to their means over records 1..recordCount, and
// keeps the fit's centred design rows (fitDesign) where memory allows.
void centreDesignColumns(int p);
// Sets every centre back to 0 and gives back the kept design rows of the fit.
void clearDesignCentres();

// Adds the matched sets 1..setCount (records ordered by set, setSizes filled) for a
// model of p parameters without a constant.
void addConditionalContributions(CycleSums& sums, int p);

// The cases and records of the analysis: why an unconditional fit cannot start.
enum FitDataProblem { dataUsable = 0, dataNoRecords, dataNoCases, dataNoControls };
FitDataProblem unconditionalDataProblem(int& cases);
