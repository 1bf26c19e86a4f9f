// The closing section of the results report, the same text in both layouts: the
// log-likelihoods, the score and likelihood-ratio tests (and the test of the terms just
// added) and the criteria under which the fit ran.
#include <utility>
#include <vector>

#include "core/state.h"
#include "estimation/separation.h"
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

bool addedTermsDiverge()
{
    for (int t = state.previousTermCount + 1; t <= state.termCount; ++t)
        if (termDiverges(t)) return true;
    return false;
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
    // Added terms whose estimates run off leave the likelihood without a maximum: the
    // test is marked on the line after it, which is otherwise blank.
    if (state.extendingModel && s.additionTested && addedTermsDiverge())
        emitText(sink, "  * ESTIMATES OF THE ADDED TERMS DIVERGE: THE TEST IS MEANINGLESS.");
    emitEndLine(sink);
}

std::string termText(int t)
{
    std::string name = state.variableNames[state.termFirstVariable[t]];
    if (state.termSecondVariable[t] != 0) name += "*" + state.variableNames[state.termSecondVariable[t]];
    return name;
}

// The warning lines: no convergence, the terms of the model line that contribute no
// parameter (a factor left with one category), which the fit has left out, and the
// terms (and the constant) whose estimates run off. The first line follows the label;
// names that do not fit go on to lines of their own, aligned under it.
std::vector<std::string> warningLines(const ResultsSummary& s)
{
    constexpr int width = 79 - 30;
    // Pieces of text, each with the separator before it: "; " before a new kind of
    // message, a blank before the next name of a list.
    std::vector<std::pair<std::string, std::string>> pieces;
    auto add = [&](bool opens, const std::string& text) { pieces.emplace_back(opens ? "; " : " ", text); };
    if (!s.converged) add(true, "NO CONVERGENCE");
    bool opens = true;
    for (int t = 1; t <= state.termCount; ++t) {
        if (termParameterCount(t) != 0) continue;
        add(opens, (opens ? "NO PARAMETERS: " : "") + termText(t));
        opens = false;
    }
    opens = true;
    for (int t = 1; t <= state.termCount; ++t) {
        if (termParameterCount(t) == 0 || !termDiverges(t)) continue;
        add(opens, (opens ? "ESTIMATES DIVERGE: " : "") + termText(t));
        opens = false;
    }
    const int constant = state.parameterCount;
    if (state.analysisMethod != methodConditional && constant >= 1 && reportedSeparation().diverging[constant])
        add(opens, (opens ? "ESTIMATES DIVERGE: " : "") + std::string("CONSTANT"));
    if (pieces.empty()) return {formatText("NONE", 15)};
    std::vector<std::string> lines{" " + pieces[0].second};
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::string& text = pieces[i].second;
        if (int(lines.back().size() + pieces[i].first.size() + text.size()) <= width)
            lines.back() += pieces[i].first + text;
        else
            lines.push_back(" " + text);
    }
    return lines;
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
    std::vector<std::string> warnings = warningLines(s);
    writeLine(sink, "ERROR OR WARNING MESSAGES ... " + warnings[0]);
    for (std::size_t i = 1; i < warnings.size(); ++i) writeLine(sink, std::string(30, ' ') + warnings[i]);
    writeLine(sink, "TIME (SECONDS) .............. " + formatFixed(toDouble(s.elapsedSeconds), 15, 3));
}

}  // namespace

void writeClosingSection(ResultsSink sink, const ResultsSummary& s)
{
    writeLogLikelihoods(sink, s);
    writeTests(sink, s);
    writeCriteria(sink, s);
}
