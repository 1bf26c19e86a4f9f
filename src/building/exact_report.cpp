// computeExactReport: the exact conditional inference of the fit just completed, put in
// its report value. Each parameter of the model is enumerated in turn, the others and
// the constant or the matched sets conditioned out (estimation/exact_distribution.cpp),
// its figures drawn from the distribution (estimation/exact_inference.cpp).
//
// On the screen a long enumeration shows its progress on its second line, whatever the
// destination of the report, and Esc stops it: the parameters not finished are marked so, the ordinary results
// stand. The cap of one enumeration's tables is --exact-memory, else half the memory
// the program can still obtain, shared by the parameters enumerated at once.
#include <cstdio>

#include "building/building.h"
#include "console/console.h"
#include "console/screen.h"
#include "core/state.h"
#include "estimation/exact.h"
#include "platform/platform.h"

namespace {

constexpr std::int32_t progressAfterMillis = 1000;   // a shorter enumeration shows nothing
constexpr std::int32_t progressEveryMillis = 250;
constexpr std::int32_t escapeEveryMillis = 100;

std::int32_t startedAt = 0;
std::int32_t lastProgress = 0;
std::int32_t lastEscape = 0;
bool progressShown = false;

std::int32_t elapsedSince(std::int32_t from) { return millisecondsBetween(from, millisecondsOfDay()); }

bool escapeWanted() { return stopTypedAtMostEvery(escapeEveryMillis, lastEscape); }

void showProgress(double share)
{
    if (elapsedSince(startedAt) < progressAfterMillis || elapsedSince(lastProgress) < progressEveryMillis) return;
    lastProgress = millisecondsOfDay();
    char text[80];
    std::snprintf(text, sizeof text, "EXACT CONDITIONAL INFERENCE: %3d%% ENUMERATED (Esc STOPS IT)", int(share * 100.0));
    gotoXY(1, 2);
    writeText(text);
    clearToEndOfLine();
    progressShown = true;
    refreshTerminal();
}

}  // namespace

void computeExactReport(FitReport& report, const FitProblem& problem, bool /*resultsOnScreen*/)
{
    report.exactCount = problem.model.parameterCount;
    report.exactLevel = state.confidenceLevel;
    ExactOptions options;
    options.memoryCap = state.exactMemoryMiB != 0 ? double(state.exactMemoryMiB) * 1048576.0
                                                  : double(availableMemory()) / 2.0;
    // Whatever the destination, the user waits at the screen: Esc stops the enumeration
    // and a long one shows its progress there.
    options.stopWanted = escapeWanted;
    options.progress = showProgress;
    startedAt = lastProgress = lastEscape = millisecondsOfDay();
    progressShown = false;
    static ExactDistribution distributions[maxFitParameters + 1];
    exactDistributions(problem, options, distributions);
    const double level = double(state.confidenceLevel) / 100.0;
    for (int j = 1; j <= report.exactCount; ++j) {
        report.exactFigures[j] = exactInference(distributions[j], level);
        distributions[j] = ExactDistribution{};   // the tables are not kept
    }
    if (progressShown) {
        gotoXY(1, 2);
        clearToEndOfLine();
        refreshTerminal();
    }
}
