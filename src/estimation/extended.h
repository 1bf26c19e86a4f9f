// The additional statistics of a completed fit: matched-set counts, tests of terms as
// a whole, profile-likelihood limits, separation and the penalised (Firth) refit, and
// for unconditional fits the c-statistic and the Hosmer-Lemeshow test.
//
// Every figure is computed on the records and the model of the fit it is handed (the
// records ordered by set for the conditional method) and gathered in one
// ExtendedFigures, which the report section and any table writer read. Nothing here
// touches the screen or anything but its arguments.
// Limits are taken at the exact normal quantile of the confidence level
// (exactConfidenceZ), the profile ones where the likelihood-ratio statistic reaches its
// square, the chi-square quantile of one degree of freedom.
#pragma once

#include "core/config.h"
#include "core/extended_figures.h"
#include "core/fit_values.h"

// The figures of the fit of the problem (its coefficients and covariance, the constant
// of the unconditional method last), for maximum log-likelihood logLikelihood, with
// limits at z.
void computeExtendedFigures(ExtendedFigures& figures, const FitProblem& problem, const FitResult& fit,
                            Real logLikelihood, Real z);

// The building blocks, one per file.

// Outcome of a fit in which some parameters are held at given values.
struct ConstrainedOutcome {
    bool converged;
    bool singular;          // the information of the free parameters could not be inverted
    int cycles;
    Real objective;         // log-likelihood (plus half the log-determinant when penalised)
    Real score[maxFitParameters + 1];    // gradient of the objective at beta
};

// Maximises the log-likelihood of the problem's model (p parameters) over the
// parameters not held, with Newton steps warm-started from beta; the held ones keep
// their values. penalised adds half the log-determinant of the whole information
// matrix (Firth's penalty). beta is overwritten by the solution.
// holdVanishing holds free parameters whose information vanishes (they run off) and
// goes on with the others instead of stopping singular.
ConstrainedOutcome fitConstrained(const FitProblem& problem, int p, const bool* held, Real* beta, bool penalised, int maxCycles,
                                  bool holdVanishing = false);

// Log-likelihood, score and packed information of the problem at beta (p parameters),
// at working precision.
struct CycleSums;
void sumsAt(CycleSums& sums, const FitProblem& problem, int p, const Real* beta);
// The value a coefficient x takes once held as a fit holds it.
Real storedCoefficient(Real x);

// Half the log-determinant of information (packed, p rows, at beta), and its gradient
// with respect to the parameters flagged in wanted (the others 0). False when the
// information is not positive definite.
bool penaltyAt(const FitProblem& problem, int p, const Real* beta, const Real* information, const bool* wanted, Real& halfLogDet,
               Real* gradient);

// Lower and upper profile limits of parameter j: where twice the drop of the
// (penalised) profile log-likelihood from maximum equals z^2. beta holds the maximum,
// se the parameter's standard error there, scale the range of its design column,
// covariance (packed, or null) the covariance of the estimates there.
ProfileLimits profileLimits(const FitProblem& problem, int p, int j, const Real* beta, Real maximum, Real se, Real scale, Real z,
                            bool penalised, const Real* covariance);

// Ranges of the design columns over the records of the analysis (the constant: 1).
void designRanges(const FitProblem& problem, int p, Real* range);

MatchedSetCounts countMatchedSets(const FitRecords& records);

// Wald and likelihood-ratio tests of every factor and every interaction term with more
// than one parameter; beta holds the fit's maximum, covariance its covariance.
int testTerms(TermTest* tests, const FitProblem& problem, const Real* covariance, int p, const Real* beta,
              Real maximum);

// Fitted probabilities of the records at beta (unconditional, constant last).
void fittedProbabilities(const FitProblem& problem, int p, const Real* beta, double* fitted);
// Area under the ROC curve of the fitted probabilities, with DeLong's standard error.
void cStatistic(const FitRecords& records, const double* fitted, Real& c, Real& se);
// Hosmer-Lemeshow statistic over groups of the fitted probabilities cut at their
// deciles (ties in one group); returns the number of groups.
int hosmerLemeshow(const FitRecords& records, const double* fitted, Real& statistic);
// Distinct covariate patterns (design rows) of the records of the fit, counted up to
// limit + 1.
int covariatePatterns(const FitProblem& problem, int limit);
