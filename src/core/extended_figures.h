// The additional statistics of a fit as figures: matched-set counts, tests of terms
// as a whole, profile-likelihood limits, separation and the penalised (Firth) refit,
// and the c-statistic and Hosmer-Lemeshow test. The estimation routines fill them and
// the report writers read them.
#pragma once

#include "core/config.h"
#include "core/state.h"

struct MatchedSetCounts {
    int sets;               // sets in the analysis
    int informative;        // sets with at least one case and one control
    int cases;              // cases in the informative sets
    int controls;           // controls in the informative sets
    int uninformative;      // sets dropped: all cases or all controls
    int largest;            // records of the largest set
};

// A test of one term's parameters first..first+degrees-1 together.
struct TermTest {
    int term;               // term number
    int first;              // its first parameter
    int degrees;            // its parameters
    bool waldDefined;       // its block of the covariance could be inverted
    Real wald;
    Real waldP;
    bool ratioDefined;      // the fit without it converged
    Real likelihoodRatio;   // 2 (LL of the fit - LL without the term)
    Real ratioP;
};

enum LimitStatus { limitFound = 0, limitInfinite, limitNotFound };

// Why a search stopped without a limit.
enum LimitFailure { failedNone = 0, failedInversion, failedTrials, failedReach };

struct ProfileLimit {
    LimitStatus status;
    Real value;             // on the coefficient scale, when found
    LimitFailure failure;   // when not found
    Real stoppedAt;         // the coefficient where the search stopped, when not found
};

struct ProfileLimits {
    ProfileLimit lower;
    ProfileLimit upper;
};

struct FirthFigures {
    bool fitted;                                   // the penalised fit converged
    int cycles;
    Real penalisedLogLikelihood;
    Real coefficient[maxFitParameters + 1];
    Real standardError[maxFitParameters + 1];      // 0 where undefined
    ProfileLimits limits[maxFitParameters + 1];
};

struct ExtendedFigures {
    bool conditional;
    int parameters;                                // parameters of the fit, the constant included
    int tested;                                    // parameters with an odds ratio
    MatchedSetCounts sets;                         // conditional fits

    int testCount;
    TermTest tests[maxTerms + 1];                  // 1..testCount

    ProfileLimits limits[maxFitParameters + 1];    // ordinary profile limits

    bool separation;                               // estimates diverge
    bool diverging[maxFitParameters + 1];          // parameters that run off
    int extremeRecords;                            // unconditional: fitted probability 0 or 1
    FirthFigures firth;                            // when separation

    bool discrimination;                           // unconditional fits
    Real cStatistic;
    Real cLower, cUpper;                           // c -+ z se, within 0..1
    int hosmerGroups;
    Real hosmerLemeshow;
    int hosmerDegrees;
    Real hosmerP;
    int patterns;                                  // covariate patterns, counted to parameters + 1
    bool saturated;                                // as many patterns as parameters: the fitted
                                                   // probabilities are the observed proportions
};
