// The crude and stratified odds ratios of two-by-two tables: the counts from the
// records, Woolf's limits, the Mantel-Haenszel odds ratio with the Robins-Breslow-
// Greenland limits and its chi-square, Tarone's corrected Breslow-Day test of
// homogeneity, and for matched pairs McNemar's test and the exact limits of the
// conditional odds ratio. Every procedure reads only its arguments.
#pragma once

#include "core/fit_values.h"
#include "core/two_by_two_values.h"

// The sums over strata of the Mantel-Haenszel estimate, its variance and its test.
struct MantelHaenszelSums {
    double r = 0, s = 0;            // sums of a d / n and b c / n
    double pr = 0, psqr = 0, qs = 0; // of P R, P S + Q R and Q S (P = (a + d) / n, Q = (b + c) / n)
    double observed = 0, expected = 0, variance = 0;   // of a, of its mean and variance given the margins
};

// The sums of the Breslow-Day statistic at a common odds ratio.
struct BreslowDaySums {
    double statistic = 0;           // sum of (a - A)^2 / V
    double difference = 0;          // sum of a - A
    double variance = 0;            // sum of V
    int strata = 0;                 // strata whose a can vary given the margins
};

// The crude odds ratio of t and its limits at normal quantile z into f.
void crudeOddsRatio(const TwoByTwo& t, double z, TwoByTwoFigures& f);
// Adds stratum t to the sums (a stratum of fewer than two records adds nothing).
void addMantelHaenszel(MantelHaenszelSums& sums, const TwoByTwo& t);
// The estimate, its limits at z and the chi-square (no continuity correction) into f.
void mantelHaenszelFigures(const MantelHaenszelSums& sums, double z, TwoByTwoFigures& f);
// The expected count of exposed cases in t at common odds ratio psi, given its margins.
double breslowDayExpected(const TwoByTwo& t, double psi);
// Adds stratum t at common odds ratio psi (the Mantel-Haenszel estimate).
void addBreslowDay(BreslowDaySums& sums, const TwoByTwo& t, double psi);
// Tarone's corrected statistic, on the strata less one degrees of freedom, into f.
void taroneBreslowDay(const BreslowDaySums& sums, TwoByTwoFigures& f);
// McNemar's chi-square of the discordant pairs (no continuity correction), the
// conditional odds ratio and its exact limits at confidence level (percent) into f.
void matchedPairFigures(double caseExposed, double controlExposed, int level, TwoByTwoFigures& f);
// The regularised incomplete beta function I_x(a, b), a, b > 0.
double regularisedBeta(double x, double a, double b);

// 1 for an exposed record, 0 for an unexposed one, -1 for one left out.
int exposureOf(const FitRecords& records, const ExposureSplit& split, int r);
// The stratum of record r, 1.., or 0 for none (the missing-value code).
int stratumOf(const FitRecords& records, const StratumSplit& split, int r);
// True when every record of the column holds 0, 1 or the missing-value code.
bool holdsZeroOne(const FitRecords& records, int variable, double missingCode);
// Every figure of one exposure split over the records, stratified by strata (its
// variable 0 and matchedSets false: the crude figures only), at confidence level
// (percent) with normal quantile z. Matched sets are the records' sets, in order.
TwoByTwoFigures twoByTwoFigures(const FitRecords& records, const ExposureSplit& exposure, const StratumSplit& strata,
                                int level, double z);
