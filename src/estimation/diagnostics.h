// Per-record fitted values and diagnostics of a fit, and the score test of added terms
// (record_diagnostics.cpp, conditional_diagnostics.cpp, added_terms_score.cpp). They read
// only their arguments.
#pragma once

#include <vector>

#include "core/config.h"
#include "core/fit_values.h"
#include "core/record_diagnostics.h"

// What every record's diagnostics are computed from: the coefficients of the fit and
// the inverse of the information at them (full p x p, row-major, 0-based), summed again
// at the final coefficients so that the leverages are those of the estimates, not of
// the cycle before them.
struct DiagnosticsWork {
    int p = 0;                                  // parameters, the constant included
    Real beta[maxFitParameters + 1] = {};
    std::vector<double> covariance;             // p * p
    bool ready = false;                         // the information could be inverted
};
// Where the next block of records begins.
struct DiagnosticsCursor {
    int row = 1;   // the next row of the analysis
    int set = 1;   // conditional: the set that row opens
};

// Sets work up for the fit; false when the information at its coefficients cannot be
// inverted (no diagnostics then).
bool prepareRecordDiagnostics(DiagnosticsWork& work, const FitProblem& problem, const FitResult& fit);
// The rows of the next block of records from cursor on, in the order of the analysis:
// about a block of design rows, whole matched sets for the conditional method. rows is
// emptied first; empty at the end.
void nextRecordDiagnostics(const DiagnosticsWork& work, const FitProblem& problem, DiagnosticsCursor& cursor,
                           std::vector<RecordDiagnostics>& rows);
// The rows of one matched set (records first..first+n-1 of the problem, set s), given
// their design rows x (n x p, row-major); appended to rows.
void conditionalSetDiagnostics(const DiagnosticsWork& work, const FitProblem& problem, int s, int first, int n,
                               const std::vector<double>& x, std::vector<RecordDiagnostics>& rows);

// The score test of the terms a model adds to a smaller one, on the same records: the
// score statistic U' I^-1 U of the bigger model at the smaller model's estimates, the
// coefficients of the added parameters 0. small holds the smaller model's coefficients
// (its parameters smallParameters, the unconditional constant last); the bigger model's
// first parameters are the smaller one's. False when the information there cannot be
// inverted.
bool addedTermsScore(const FitProblem& problem, const Real* small, int smallParameters, Real& statistic);

// Akaike's and Schwarz's criteria of a fit of k parameters with maximised log-likelihood
// logLikelihood on n observations: -2 LL + 2k and -2 LL + k log n.
struct InformationCriteria {
    Real aic;
    Real bic;
    int n;        // records, or informative matched sets of a conditional fit
};
InformationCriteria informationCriteria(Real logLikelihood, int k, int n);
