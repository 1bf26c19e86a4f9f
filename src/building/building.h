// Model building: the program parameters menu, automatic mode and the fit of a model
// with its report.
#pragma once

#include <cstdint>
#include <string>

#include "core/config.h"
#include "estimation/estimation.h"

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
CycleOutcome iterateFitShowingCycles();
void fitModel(bool resultsOnScreen);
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
