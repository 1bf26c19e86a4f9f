// The closing section of the results report, the same text in both layouts: the
// log-likelihoods, the score and likelihood-ratio tests (and the test of the terms just
// added) and the criteria under which the fit ran.
#include "core/state.h"
#include "model/model.h"
#include "report/report.h"
#include "report/results_layout.h"

namespace {

void writeLine(ResultsSink sink, const std::string& text)
{
    emitText(sink, text);
    emitEndLine(sink);
}

std::string testColumns(Real statistic, int degrees)
{
    double x = toDouble(statistic);
    return formatFixed(x, 12, 4) + formatInteger(degrees, 7) +
           formatFixed(chiSquareTailProbability(x, degrees), 11, 4);
}

// The added terms, first variable in 9 columns, an interaction as first*second.
std::string addedTerms()
{
    std::string text;
    for (int t = state.previousTermCount + 1; t <= state.termCount; ++t) {
        text += formatText(state.variableNames[state.termFirstVariable[t]], 9);
        if (state.termSecondVariable[t] != 0) text += "*" + state.variableNames[state.termSecondVariable[t]];
    }
    return text;
}

void writeLogLikelihoods(ResultsSink sink, const ResultsSummary& s)
{
    writeLine(sink, "LOG-LIKELIHOOD (CYCLE  1) = " + formatFixed(toDouble(state.initialLogLikelihood), 12, 4));
    writeLine(sink, "LOG-LIKELIHOOD (CYCLE " + formatInteger(s.cycles, 2) + ") = " +
                        formatFixed(toDouble(s.logLikelihood), 12, 4));
    emitEndLine(sink);
    writeLine(sink, "-2*MAXIMIZED LOG-LIKELIHOOD= " + formatFixed(toDouble(Real(-2) * s.logLikelihood), 12, 4));
    emitEndLine(sink);
    emitEndLine(sink);
}

void writeTests(ResultsSink sink, const ResultsSummary& s)
{
    writeLine(sink, "       TEST          " + formatText("STATISTIC", 12) + formatText("D.F.", 7) +
                        formatText("P-VALUE", 11) + formatText("VARIABLES", 18));
    writeLine(sink, "       ----          " + formatText("---------", 12) + formatText("----", 7) +
                        formatText("-------", 11) + formatText("---------", 18));
    writeLine(sink, "SCORE                " + testColumns(s.scoreStatistic, s.degreesOfFreedom));
    writeLine(sink, "LIKELIHOOD RATIO     " + testColumns(s.likelihoodRatio, s.degreesOfFreedom));
    // Two fits of different records give no likelihood-ratio test: the line says so.
    if (state.extendingModel && s.additionTested)
        emitText(sink, "LIKELIHOOD RATIO     " + testColumns(s.additionRatio, s.additionDegrees) + addedTerms());
    else if (state.extendingModel)
        emitText(sink, "LIKELIHOOD RATIO     NO TEST: " + std::to_string(state.recordCount) + " RECORDS AGAINST " +
                           std::to_string(s.previousRecords) + " OF THE PREVIOUS MODEL");
    emitEndLine(sink);
    emitEndLine(sink);
}

// The warning line: no convergence, and the terms of the model line that contribute no
// parameter (a factor left with one category), which the fit has left out.
std::string warningText(const ResultsSummary& s)
{
    std::string text = s.converged ? "" : " NO CONVERGENCE";
    std::string terms;
    for (int t = 1; t <= state.termCount; ++t) {
        if (termParameterCount(t) != 0) continue;
        terms += " " + state.variableNames[state.termFirstVariable[t]];
        if (state.termSecondVariable[t] != 0) terms += "*" + state.variableNames[state.termSecondVariable[t]];
    }
    if (!terms.empty()) text += (text.empty() ? " NO PARAMETERS:" : "; NO PARAMETERS:") + terms;
    return text.empty() ? formatText("NONE", 15) : text;
}

void writeCriteria(ResultsSink sink, const ResultsSummary& s)
{
    writeLine(sink, "CRITERIA AND MODEL-BUILDING CHARACTERISTICS:");
    writeLine(sink, "-------------------------------------------");
    writeLine(sink, "ANALYSIS (LIKELIHOOD)........ " +
                        formatText(state.analysisMethod == methodConditional ? "CONDITIONAL" : "UNCONDITIONAL", 15));
    writeLine(sink, "TOLERANCE ................... " + formatFixed(toDouble(state.inversionTolerance), 15, 10));
    writeLine(sink, "CONVERGENCE ................. " + formatFixed(toDouble(state.convergenceCriterion), 15, 10));
    writeLine(sink, "ITERATIONS .................. " + formatInteger(state.maxIterations, 15));
    writeLine(sink, "CONFIDENCE LEVEL ............ " + formatInteger(state.confidenceLevel, 14) + "%");
    writeLine(sink, "RECORDS IN ANALYSIS ......... " + formatInteger(state.recordCount, 15));
    if (state.analysisMethod == methodConditional && state.setCodeRecords != 0)
        writeLine(sink, "RECORDS WITH SET CODE MISSING " + formatInteger(state.setCodeRecords, 15));
    writeLine(sink, "ERROR OR WARNING MESSAGES ... " + warningText(s));
    writeLine(sink, "TIME (SECONDS) .............. " + formatFixed(toDouble(s.elapsedSeconds), 15, 3));
}

}  // namespace

void writeClosingSection(ResultsSink sink, const ResultsSummary& s)
{
    writeLogLikelihoods(sink, s);
    writeTests(sink, s);
    writeCriteria(sink, s);
}
