// The closing section of the results report, the same text in both layouts: the
// log-likelihoods, the score and likelihood-ratio tests (and the test of the terms just
// added) and the criteria under which the fit ran.
#include <utility>
#include <vector>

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

// One line of the tests table: the statistic, its degrees of freedom and P-value, and
// the terms tested (for the test of the added terms).
struct TestRow {
    Real statistic;
    int degrees;
    double pValue;
    std::string variables;
};

const TableColumn<TestRow> testColumns[] = {
    {"STATISTIC", 12, [](const TestRow& t, int w) { return formatFixed(toDouble(t.statistic), w, 4); }},
    {"D.F.", 7, [](const TestRow& t, int w) { return formatInteger(t.degrees, w); }},
    {"P-VALUE", 11, [](const TestRow& t, int w) { return formatFixed(t.pValue, w, 4); }},
    // The names follow the P-value as they are, however wide.
    {"VARIABLES", 18, [](const TestRow& t, int) { return t.variables; }},
};

// The name of a test, left-aligned in the 21 columns before the table's.
constexpr std::size_t testNameWidth = 21;

std::string testLine(const std::string& name, const TestRow& row)
{
    return name + std::string(testNameWidth - name.size(), ' ') +
           columnCells(std::span<const TableColumn<TestRow>>(testColumns), row);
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
    std::span<const TableColumn<TestRow>> columns(testColumns);
    writeLine(sink, "       TEST          " + columnHeadings(columns));
    writeLine(sink, "       ----          " + columnDashes(columns));
    writeLine(sink, testLine("SCORE", {s.scoreStatistic, s.degreesOfFreedom, s.scoreP, ""}));
    writeLine(sink, testLine("LIKELIHOOD RATIO", {s.likelihoodRatio, s.degreesOfFreedom, s.likelihoodRatioP, ""}));
    // Two fits of different records give no likelihood-ratio test: the line says so.
    if (state.extendingModel && s.additionTested)
        emitText(sink, testLine("LIKELIHOOD RATIO", {s.additionRatio, s.additionDegrees, s.additionP, addedTerms()}));
    else if (state.extendingModel)
        emitText(sink, "LIKELIHOOD RATIO     NO TEST: " + std::to_string(state.recordCount) + " RECORDS AGAINST " +
                           std::to_string(s.previousRecords) + " OF THE PREVIOUS MODEL");
    emitEndLine(sink);
    // Added terms whose estimates run off leave the likelihood without a maximum: the
    // test is marked on the line after it, which is otherwise blank.
    const bool marked = state.extendingModel && s.additionTested && s.addedTermsDiverge;
    if (marked) emitText(sink, "  * ESTIMATES OF THE ADDED TERMS DIVERGE: THE TEST IS MEANINGLESS.");
    // The score test of the same two fits follows, on its own line: it needs no maximum
    // of the bigger model, only the smaller model's estimates.
    if (state.extendingModel && s.additionTested && s.additionScored) {
        if (marked) emitEndLine(sink);
        emitText(sink, testLine("SCORE", {s.additionScore, s.additionDegrees, s.additionScoreP, addedTerms()}));
        emitEndLine(sink);
    }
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
std::vector<std::string> warningLines(const FitReport& report)
{
    constexpr int width = 79 - 30;
    // Pieces of text, each with the separator before it: "; " before a new kind of
    // message, a blank before the next name of a list.
    std::vector<std::pair<std::string, std::string>> pieces;
    auto add = [&](bool opens, const std::string& text) { pieces.emplace_back(opens ? "; " : " ", text); };
    if (!report.summary.converged) add(true, "NO CONVERGENCE");
    bool opens = true;
    for (int t = 1; t <= state.termCount; ++t) {
        if (termParameterCount(t) != 0) continue;
        add(opens, (opens ? "NO PARAMETERS: " : "") + termText(t));
        opens = false;
    }
    opens = true;
    for (int t = 1; t <= state.termCount; ++t) {
        if (termParameterCount(t) == 0 || t > maxTerms || !report.termDiverging[t]) continue;
        add(opens, (opens ? "ESTIMATES DIVERGE: " : "") + termText(t));
        opens = false;
    }
    if (report.constantDiverging)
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

void writeCriteria(ResultsSink sink, const FitReport& report)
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
    std::vector<std::string> warnings = warningLines(report);
    writeLine(sink, "ERROR OR WARNING MESSAGES ... " + warnings[0]);
    for (std::size_t i = 1; i < warnings.size(); ++i) writeLine(sink, std::string(30, ' ') + warnings[i]);
    writeLine(sink, "TIME (SECONDS) .............. " + formatFixed(toDouble(report.summary.elapsedSeconds), 15, 3));
}

}  // namespace

void writeClosingSection(ResultsSink sink, const FitReport& report)
{
    writeLogLikelihoods(sink, report.summary);
    writeTests(sink, report.summary);
    writeCriteria(sink, report);
}
