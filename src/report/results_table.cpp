// The results table: a CSV file that gains one row per parameter of every reported fit,
// so that the figures can be read by other programs without copying them from a report.
// The columns are listed once, in resultColumns; each takes its text from the row.
#include "report/results_table.h"

#include <cmath>
#include <cstdio>

#include "console/console.h"
#include "core/state.h"
#include "model/model.h"
#include "report/report.h"

namespace {

std::string tablePath;      // empty: no table
int fitsWritten = 0;        // fits reported since the start (the fit column)
bool failureTold = false;   // a write failure is told once a session

// What every column of one row may show.
struct ResultsRow {
    int fit;
    const ClockReading* clock;
    const ResultsSummary* summary;
    int p;                   // the parameter of the row
    ParameterFigures figures;
};

// A working real or a double, in full precision; nothing for a value that is not finite.
template <class Number>
std::string full(Number value)
{
    double x = toDouble(value);
    if (!std::isfinite(x)) return "";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

std::string twoDigits(int x)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", x);
    return text;
}

std::string trimmed(const std::string& s)
{
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string modelLine()
{
    std::string line;
    for (int t = 1; t <= state.termCount; ++t) {
        if (t > 1) line += ' ';
        line += state.variableNames[state.termFirstVariable[t]];
        if (state.termSecondVariable[t] != 0) line += "*" + state.variableNames[state.termSecondVariable[t]];
    }
    return line;
}

// The odds-ratio columns belong to the tested parameters (not the constant).
bool tested(const ResultsRow& r) { return r.p <= r.summary->degreesOfFreedom; }

// A limit that overflowed the bounded exponential has no figure; nor have the limits of
// an interaction's design variable, which the report leaves out as well.
std::string limit(const ResultsRow& r, Real value)
{
    if (!tested(r) || !r.figures.defined || state.parameterRole[r.p] == roleInteraction) return "";
    if (toDouble(value) >= 1.0e30) return "";
    return full(value);
}

// A chi-square P-value to full precision; nothing where the tail has no value (a
// negative statistic, no degrees of freedom).
std::string chiSquareP(Real statistic, int df)
{
    double tail = chiSquareTailProbability(toDouble(statistic), df);
    return tail < 0 ? std::string() : full(tail);
}

struct ResultsColumn {
    const char* heading;
    std::string (*text)(const ResultsRow&);
};

const ResultsColumn resultColumns[] = {
    {"fit", [](const ResultsRow& r) { return std::to_string(r.fit); }},
    {"date", [](const ResultsRow& r) {
         char text[16];
         std::snprintf(text, sizeof text, "%04d-", r.clock->year);
         return text + twoDigits(r.clock->month) + "-" + twoDigits(r.clock->day);
     }},
    {"time", [](const ResultsRow& r) {
         return twoDigits(r.clock->hours) + ":" + twoDigits(r.clock->minutes) + ":" + twoDigits(r.clock->seconds);
     }},
    {"data_file", [](const ResultsRow&) { return state.dataFileName; }},
    {"analysis", [](const ResultsRow&) { return std::string(state.analysisMethod == methodConditional ? "CONDITIONAL" : "UNCONDITIONAL"); }},
    {"model", [](const ResultsRow&) { return modelLine(); }},
    {"term", [](const ResultsRow& r) { return trimmed(state.parameterLabel[r.p]); }},
    {"cutpoint", [](const ResultsRow& r) { return trimmed(state.parameterCutpointLabel[r.p]); }},
    {"coefficient", [](const ResultsRow& r) { return full(r.figures.coefficient); }},
    {"standard_error", [](const ResultsRow& r) { return r.figures.defined ? full(r.figures.standardError) : ""; }},
    {"z", [](const ResultsRow& r) { return r.figures.defined ? full(r.figures.zScore) : ""; }},
    // The report's P-value is exact to its four decimals; the table's is the two-sided
    // normal tail to full precision, also beyond |Z| = 5, where the report shows 0.
    {"p_value", [](const ResultsRow& r) {
         return r.figures.defined ? full(std::erfc(std::fabs(toDouble(r.figures.zScore)) / std::sqrt(2.0))) : "";
     }},
    {"odds_ratio", [](const ResultsRow& r) { return tested(r) ? full(r.figures.oddsRatio) : ""; }},
    {"lower", [](const ResultsRow& r) { return limit(r, r.figures.lower); }},
    {"upper", [](const ResultsRow& r) { return limit(r, r.figures.upper); }},
    {"confidence_level", [](const ResultsRow&) { return std::to_string(state.confidenceLevel); }},
    {"minus2_log_likelihood", [](const ResultsRow& r) { return full(Real(-2) * r.summary->logLikelihood); }},
    {"score", [](const ResultsRow& r) { return full(r.summary->scoreStatistic); }},
    {"score_df", [](const ResultsRow& r) { return std::to_string(r.summary->degreesOfFreedom); }},
    {"score_p", [](const ResultsRow& r) { return chiSquareP(r.summary->scoreStatistic, r.summary->degreesOfFreedom); }},
    {"likelihood_ratio", [](const ResultsRow& r) { return full(r.summary->likelihoodRatio); }},
    {"likelihood_ratio_df", [](const ResultsRow& r) { return std::to_string(r.summary->degreesOfFreedom); }},
    {"likelihood_ratio_p",
     [](const ResultsRow& r) { return chiSquareP(r.summary->likelihoodRatio, r.summary->degreesOfFreedom); }},
    {"records", [](const ResultsRow&) { return std::to_string(state.recordCount); }},
    {"sets", [](const ResultsRow&) { return state.analysisMethod == methodConditional ? std::to_string(state.setCount) : std::string(); }},
    {"cycles", [](const ResultsRow& r) { return std::to_string(r.summary->cycles); }},
    {"warning", [](const ResultsRow& r) { return std::string(r.summary->converged ? "" : "NO CONVERGENCE"); }},
};

// A CSV field, quoted when it holds a separator, a quote, a line end or edge blanks.
std::string csvField(const std::string& text)
{
    bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                 (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    std::string q = "\"";
    for (char c : text) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

void tellFailure()
{
    failureTold = true;
    if (whereX() != 1) endLine();
    writeText("Cannot write the results table to " + tablePath + ".");
    endLine();
    writeText("Press any key to continue...");
    endLine();
    beep();
    waitKey();
}

}  // namespace

void useResultsTable(const std::string& path)
{
    tablePath = path;
    fitsWritten = 0;
    failureTold = false;
}

std::string resultsRowsText(const ResultsSummary& s, int fitNumber, const ClockReading& clock, bool header)
{
    std::string text;
    if (header) {
        bool first = true;
        for (const ResultsColumn& c : resultColumns) {
            if (!first) text += ',';
            text += c.heading;
            first = false;
        }
        text += '\n';
    }
    for (int p = 1; p <= state.parameterCount; ++p) {
        ResultsRow row{fitNumber, &clock, &s, p, parameterFigures(p)};
        bool first = true;
        for (const ResultsColumn& c : resultColumns) {
            if (!first) text += ',';
            text += csvField(c.text(row));
            first = false;
        }
        text += '\n';
    }
    return text;
}

void appendResultsRows(const ResultsSummary& s)
{
    if (tablePath.empty()) return;
    ++fitsWritten;
    // A table that is new, or was emptied, starts with its header row.
    std::FILE* f = std::fopen(resolvePath(tablePath).c_str(), "ab");
    bool written = f != nullptr && std::fseek(f, 0, SEEK_END) == 0;
    if (written) {
        std::string text = resultsRowsText(s, fitsWritten, readClock(), std::ftell(f) == 0);
        written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    }
    if (f != nullptr && std::fclose(f) != 0) written = false;
    if (!written && !failureTold) tellFailure();
}
