// Model building: the program parameters menu, automatic mode and the fit of a model
// with its report.
#pragma once

#include <cstdint>
#include <string>

#include "core/config.h"
#include "core/fit_report.h"
#include "estimation/estimation.h"
#include "estimation/separation.h"

// The session's records, model and options as one problem (session_fit.cpp); a fit's
// result stored as the session's current fit (coefficients, covariance, information,
// the unconditional constant's label); and the two together.
FitProblem sessionProblem();
void storeSessionFit(const FitProblem& problem, const FitResult& result);
FitResult fitSessionModel();
// After a completed fit of an extended model on other records than the previous
// reported fit: fits the previous model (terms 1..previousTermCount) on this fit's
// records and puts its likelihood-ratio statistic in previousLikelihoodRatio (and its
// estimates in previousCoefficients, for the score test), or sets
// additionUntested when that model cannot be fitted (added_terms.cpp).
void refitPreviousModel();

void changeParameters();
void defineAllMissingValues();
bool isAllNinesCode(Real value);
void automaticMode();

// Automatic mode: one marking screen under heading; marks[v] := 1 for every variable
// the user marked, 0 for the others (marks has room for maxVariables + 1 entries).
void markVariables(const std::string& heading, std::uint8_t* marks);
// Checks, prepares, fits and reports the model that stands in the term arrays.
void fitAutomaticModel();

// The fit of the model that stands in the term arrays, on the screen and in the report.
// iterateFitShowingCycles runs the Newton-Raphson cycles under a heading and lists the
// log-likelihood of each; fitModel runs them and, when the fit completes, writes its
// results report (else a short error report).
FitResult iterateFitShowingCycles();
void fitModel(bool resultsOnScreen);
// Esc typed on the terminal (and noted in a recording), asked at most every everyMillis
// since lastAsked, which it moves on when it asks: a long computation's question whether
// to stop, cheap however often it is put.
bool stopTypedAtMostEvery(std::int32_t everyMillis, std::int32_t& lastAsked);
// An automatic run's fits, between startAutomaticRun and endAutomaticRun: a fit stopped
// by the user puts back the model fitted before the run, and its report says that the
// run stops. fitStoppedByUser: the last fit was stopped by the user.
void startAutomaticRun();
void endAutomaticRun();
bool fitStoppedByUser();
// WAIT, missing-value exclusion for this fit, the matched-set preparation of the
// conditional method, the fit and its report, and the record count restored: the fit
// sequence of the main menu and automatic mode share it.
void fitOnPreparedRecords(bool resultsOnScreen);
// On the fit's screen, above its cycles: a line for each variable of the model without a missing code whose
// largest value is 99, 999, ... or 9999999 above its other values, which looks like an
// undeclared code; true when there was one.
bool warnUndeclaredCodes();
// One pass over the active records for the smallest and largest value of every variable
// of the current model, which the session's problems then carry (FitRecords low, high)
// while the same records stay active; released when the fit's report is done.
void measureModelVariables();
void releaseModelVariables();
// The measured smallest and largest value of variable v; false when not measured for
// the active records (or none is active).
bool measuredExtremes(int v, double& low, double& high);

// The report value of the fit just completed, from its figures in the state, the
// outcome of its cycles and its clock readings: every writer of its report reads it.
// With the additional statistics it computes them too (under the WAIT box when the
// results go to the screen). separation is the check of which estimates run off
// (checkReportedFit); without it none does. The value stays until the next call.
const FitReport& buildFitReport(bool resultsOnScreen, std::int32_t startMillis, std::int32_t endMillis,
                                Real logLikelihood, Real scoreStatistic, int cycles,
                                const SeparationCheck& separation = SeparationCheck{});
// With --exact: the exact conditional inference of each of the model's parameters
// into report (exact_report.cpp); on the screen with its progress, Esc stopping it.
void computeExactReport(FitReport& report, const FitProblem& problem, bool resultsOnScreen);
// Its part for the effect modification section: the odds ratios within levels of the
// fit in the state, the tests for trend (refits of its records) against its maximised
// log-likelihood, and the figures the results table shows of both.
void computeEffectModification(FitReport& report, Real logLikelihood);
// After the report of that fit: its likelihood-ratio statistic, records and parameters,
// which the next test of added terms compares against.
void rememberReportedFit(const FitReport& reported);
// After the report of a fit, with a per-record table named (--fitted): the fitted
// values and diagnostics of every record of the problem written to the fit's file
// (fitted_records.cpp).
void writeFittedRecords(const FitProblem& problem, const FitResult& fitted);
