// Working sums of one Newton-Raphson cycle and the two procedures that fill them.
// Internal to the estimation subsystem (and its tests and benchmarks).
#pragma once

#include "core/config.h"
#include "core/fit_values.h"
#include "estimation/fit_work.h"

// Log-likelihood, score vector and packed information matrix of the given
// coefficients, summed at the working precision.
struct CycleSums {
    Real logLikelihood;
    Real score[maxFitParameters + 1];          // 1-based
    Real information[maxPacked + 1];           // packed lower triangle, 1-based
    // Asked now and then while the sums run, on the main thread (the one that may read
    // the keyboard); true stops the cycle, with stopped set and the sums unfinished.
    bool (*stopWanted)() = nullptr;
    bool stopped = false;
};

// The records summed between two questions of stopWanted within a cycle.
constexpr int stopCheckRecords = 4096;
// Asks sums.stopWanted (on the main thread only) and remembers a yes.
bool cycleStopAsked(CycleSums& sums);

// Sets every sum of sums to zero for a model of p parameters (and forgets a stop).
void clearCycleSums(CycleSums& sums, int p);
// Adds the sums of a part of the records to the cycle's: the log-likelihood, then the
// score and the packed information entry by entry.
void addCycleSums(CycleSums& sums, const CycleSums& part, int p);

// Adds the records of the problem, in blocks of designBlockRows, for a model of p
// parameters whose last is the constant, at the coefficients beta (1-based). The sums
// are those of the model whose design columns are the rows less work.centre, at the
// coefficients of that model; the rows work keeps are read where they serve.
void addUnconditionalContributions(CycleSums& sums, const FitProblem& problem, const FitWork& work, int p,
                                   const Real* beta);
// The work of a cycle, records times p(p+1)/2, from which braxel87 and braxel-large cut
// the records into a fixed number of parts summed side by side on the threads of
// runParts and added in part order: the figures then depend on the records and the
// model alone, never on the number of threads. Smaller cycles run on one thread as one
// sum. Benchmarks may move it.
extern double threadedCycleWork;
// True when a cycle of p parameters on n records is summed in parts.
bool cycleInParts(int n, int p);

// Sets work.centre of columns 1..p-1 to their means over the records, and keeps the
// fit's centred design rows in work where memory allows.
void centreDesignColumns(FitWork& work, const FitProblem& problem, int p);
// Sets every centre back to 0 and gives back the kept design rows of the fit.
void clearDesignCentres(FitWork& work);

// Adds the matched sets of the problem (records ordered by set) for a model of p
// parameters without a constant, at the coefficients beta.
void addConditionalContributions(CycleSums& sums, const FitProblem& problem, const FitWork& work, int p,
                                 const Real* beta);

// The cases of the records: why an unconditional fit cannot start.
FitDataProblem unconditionalDataProblem(const FitRecords& records, int& cases);

// The sums of either method at beta, with the rows of work where they serve.
void addContributions(CycleSums& sums, const FitProblem& problem, const FitWork& work, int p, const Real* beta);
