// Fit driver: one fit of the current model and its report.
//
// fitModel(resultsOnScreen) times the Newton-Raphson cycles, listing the log-likelihood
// of every cycle on the screen as it runs them, and, when the
// fit completes, builds its report value, hands it to the results report (which writes
// the screen layout when resultsOnScreen is set) and keeps the fit for the test of
// added terms. A fit that cannot be completed writes a short error report instead: after
// the page header when the destination is not the console, a blank line, the terms and
// the error line; on the console it beeps and waits for a key. No results report is
// written then and previousParameterCount keeps its value; lastFitFailed tells the
// covariance report that the matrix in store belongs to no model. The fit of an
// extended model on other records than the previous fit has the previous model fitted
// again on its records first, for the test of the added terms. Before the report the
// separation check looks at fits that show signs of estimates running off.
//
// Esc typed on a terminal while the cycles run stops the fit after the cycle under way
// (keys from a keystroke file or a pipe are left for the questions that follow; a
// replayed recording stops where the session was stopped): the report says that the
// user stopped it, the screen says so and waits for a key, and the model fitted before
// (the one kept after each fit) is the current model again, with its terms, results
// and their state; after a stop with no such model, or one of another dataset, there
// is no current model. Within an automatic run the model put back is the one fitted
// before the run, and the run stops there too (automatic.cpp).
//
// When the long work ends (the cycles, and the previous model's refit) the keys typed
// on a terminal meanwhile are dropped: they answer no MORE box or question of the
// report, which the user has not seen yet. The MORE boxes of the report itself keep
// what is typed at them, so that pages can be turned as fast as the keys are pressed.
#include <cstring>

#include "building/building.h"
#include "console/console.h"
#include "core/format.h"
#include "core/state.h"
#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "building/kept_model.h"
#include "estimation/separation.h"
#include "model/model.h"
#include "report/report.h"

namespace {

// Row on which the next cycle line is written.
int cycleRow = 0;
bool stoppedByUser = false;   // the last cycles were stopped with Esc
bool automaticRun = false;    // the fits are those of an automatic run

// The current model after the last fit that ran to its end (completed or failed), put
// back when a later fit is stopped.
struct KeptModel {
    bool held = false;
    CurrentModelCopy fit;
    decltype(AnalysisState::termFirstVariable) firstVariable;
    decltype(AnalysisState::termSecondVariable) secondVariable;
    std::string names[maxTerms + 1][2];   // the names of the terms' variables then
    std::string dataFileName;
    bool failed = false;
    // What the test of added terms compares with: the last reported fit's figures.
    Real likelihoodRatio{};
    RecordCount recordCount = 0;
    std::int16_t parameterCount = 0;
};

// Both kept models are set aside at their first use: a session without a fit never
// constructs their texts.
KeptModel& kept()
{
    static KeptModel model;
    return model;
}

// Asked now and then within a long cycle: Esc typed since the last look. The keyboard is
// looked at no more often than every 50 ms, so that the question costs the sums nothing.
constexpr std::int32_t cycleStopEveryMillis = 50;
std::int32_t lastCycleStopQuestion = 0;

bool stopTypedWithinCycle()
{
    if (!stopTypedAtMostEvery(cycleStopEveryMillis, lastCycleStopQuestion)) return false;
    stoppedByUser = true;
    return true;
}
// The kept model as it was when the automatic run started.
KeptModel& keptBeforeRun()
{
    static KeptModel model;
    return model;
}

void keepCurrentModel()
{
    KeptModel& k = kept();
    k.held = true;
    copyCurrentModel(k.fit);
    std::memcpy(k.firstVariable, state.termFirstVariable, sizeof k.firstVariable);
    std::memcpy(k.secondVariable, state.termSecondVariable, sizeof k.secondVariable);
    for (int t = 1; t <= state.termCount; ++t) {
        k.names[t][0] = state.variableNames[state.termFirstVariable[t]];
        k.names[t][1] = state.variableNames[state.termSecondVariable[t]];
    }
    k.dataFileName = state.dataFileName;
    k.failed = state.lastFitFailed;
    k.likelihoodRatio = state.previousLikelihoodRatio;
    k.recordCount = state.previousRecordCount;
    k.parameterCount = state.previousParameterCount;
}

// The kept model belongs to this dataset when its file and the names of its terms'
// variables are still the same.
bool keptModelFits()
{
    const KeptModel& k = kept();
    if (!k.held || k.dataFileName != state.dataFileName) return false;
    for (int t = 1; t <= k.fit.termCount; ++t) {
        if (k.firstVariable[t] > state.variableCount || k.secondVariable[t] > state.variableCount) return false;
        if (state.variableNames[k.firstVariable[t]] != k.names[t][0] ||
            state.variableNames[k.secondVariable[t]] != k.names[t][1])
            return false;
    }
    return true;
}

void restoreCurrentModel()
{
    if (!keptModelFits()) {
        state.termCount = 0;
        state.parameterCount = 0;
        state.lastFitFailed = true;
        return;
    }
    const KeptModel& k = kept();
    putBackCurrentModel(k.fit);
    std::memcpy(state.termFirstVariable, k.firstVariable, sizeof k.firstVariable);
    std::memcpy(state.termSecondVariable, k.secondVariable, sizeof k.secondVariable);
    state.lastFitFailed = k.failed;
    state.previousLikelihoodRatio = k.likelihoodRatio;
    state.previousRecordCount = k.recordCount;
    state.previousParameterCount = k.parameterCount;
}

void showHeading()
{
    drawTitleBox();
    endLine();
    writeText(termsLineText());
    endLine();
    writeText("CYCLE    LOG-LIKELIHOOD");
    endLine();
    cycleRow = whereY();
}

void showCycle(int cycles, Real logLikelihood)
{
    showWait(false);
    if (cycleRow > 24) {
        showHeading();
    }
    gotoXY(1, cycleRow);
    writeText(formatInteger(cycles, 4) + formatFixed(toDouble(logLikelihood), 20, 10));
    endLine();
    showWait(true);
    ++cycleRow;
}

const char* failureText(const FitResult& outcome)
{
    switch (outcome.dataProblem) {
    case dataNoRecords: return "ERROR: NO RECORDS IN ANALYSIS. ";
    case dataNoCases: return "ERROR: NO CASES IN ANALYSIS. ";
    case dataNoControls: return "ERROR: NO CONTROLS IN ANALYSIS. ";
    default: return "ERROR: SINGULAR MATRIX. ";
    }
}

// The parameter that made the matrix singular, named in a line of its own.
std::string dependenceText(const FitResult& outcome)
{
    const int k = outcome.dependentParameter;
    if (outcome.dataProblem != 0 || k < 1 || k > maxFitParameters) return "";
    const std::string& label = state.parameterLabel[k];
    if (k == 1) return "PARAMETER " + label + " CARRIES NO INFORMATION: IT DOES NOT VARY.";
    return "PARAMETER " + label + " IS A LINEAR COMBINATION OF THE PARAMETERS BEFORE IT.";
}

void writeFailureReport(const char* message, const std::string& detail)
{
    const bool console = isScreen();
    if (!console) startPage();
    reportEndLine();
    reportEndLine();
    reportWrite(termsLineText());
    reportEndLine();
    reportWrite(message);
    reportEndLine();
    if (!detail.empty()) {
        reportWrite(detail);
        reportEndLine();
    }
    if (console) {
        beep();
        waitKey();
    }
}

// The stop in the report, and on the screen whatever the destination; within an
// automatic run a second line says that the run stops too.
void writeStopReport()
{
    const bool console = isScreen();
    const char runStopped[] = "AUTOMATIC MODE STOPPED BY THE USER: NO FURTHER MODELS FITTED. ";
    if (!console) startPage();
    reportEndLine();
    reportEndLine();
    reportWrite(termsLineText());
    reportEndLine();
    reportWrite("FIT STOPPED BY THE USER. ");
    reportEndLine();
    if (automaticRun) {
        reportWrite(runStopped);
        reportEndLine();
    }
    if (!console) {
        endLine();
        writeText("FIT STOPPED BY THE USER. ");
        endLine();
        if (automaticRun) {
            writeText(runStopped);
            endLine();
        }
    }
    writeText("The previous model is still the current one. Press any key...");
    waitKey();
}

}  // namespace

FitResult iterateFitShowingCycles()
{
    showHeading();
    // Above the cycles, where the fit's screen keeps it in view.
    if (warnUndeclaredCodes()) cycleRow = whereY();
    showWait(true);
    FitProblem problem = sessionProblem();
    problem.options.stopWanted = stopTypedWithinCycle;
    lastCycleStopQuestion = millisecondsOfDay();
    static FitIteration fit;
    startFitIteration(fit, problem);
    stoppedByUser = false;
    while (fit.status == fitIterating) {
        fitNextCycle(fit);
        if (fit.status == fitAbandoned) break;   // Esc within the cycle
        showCycle(fit.cycle, fit.cycleLogLikelihood);
        if (fit.status == fitIterating && fitStopTyped()) {
            abandonFitIteration(fit);
            stoppedByUser = true;
        }
    }
    showWait(false);
    dropTerminalTypeahead();
    if (fit.status != fitConverged) gotoXY(1, cycleRow);
    storeSessionFit(problem, fit.outcome);
    return fit.outcome;
}

void startAutomaticRun()
{
    automaticRun = true;
    stoppedByUser = false;
    keptBeforeRun() = kept();
}

void endAutomaticRun() { automaticRun = false; }

bool fitStoppedByUser() { return stoppedByUser; }

bool stopTypedAtMostEvery(std::int32_t everyMillis, std::int32_t& lastAsked)
{
    const std::int32_t now = millisecondsOfDay();
    if (millisecondsBetween(lastAsked, now) < everyMillis) return false;
    lastAsked = now;
    return fitStopTyped();
}

namespace {

void fitAndReport(bool resultsOnScreen)
{
    std::int32_t startMillis = millisecondsOfDay();
    FitResult outcome = iterateFitShowingCycles();
    if (stoppedByUser) {
        writeStopReport();
        if (automaticRun) kept() = keptBeforeRun();
        restoreCurrentModel();
        return;
    }
    state.lastFitFailed = outcome.singular;
    if (outcome.singular) {
        writeFailureReport(failureText(outcome), dependenceText(outcome));
        keepCurrentModel();
        return;
    }
    std::int32_t endMillis = millisecondsOfDay();
    state.additionUntested = false;
    if (state.extendingModel && state.recordCount != state.previousRecordCount) {
        refitPreviousModel();
        dropTerminalTypeahead();
    }
    // Which estimates run off, for the report's warning line, its tests and the plots.
    const bool converged = std::uint16_t(outcome.cycles) != std::uint16_t(state.maxIterations);
    const SeparationCheck separation = checkReportedFit(sessionProblem(), outcome, converged);
    const FitReport& report = buildFitReport(resultsOnScreen, startMillis, endMillis, outcome.logLikelihood,
                                             outcome.scoreStatistic, outcome.cycles, separation);
    writeResultsReport(report, resultsOnScreen);
    writeFittedRecords(sessionProblem(), sessionFit());
    rememberReportedFit(report);
    keepCurrentModel();
}

}  // namespace

void fitModel(bool resultsOnScreen)
{
    fitAndReport(resultsOnScreen);
    // The values measured before the fit served its report; a later problem measures anew.
    releaseModelVariables();
}
