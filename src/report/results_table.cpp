// The results table: a CSV file that gains one row per parameter of every reported fit,
// so that the figures can be read by other programs without copying them from a report.
// The columns are listed once, in resultColumns; each takes its text from the row.
//
// With the additional statistics the parameter rows also carry their profile limits,
// the penalised (Firth) figures and the test of their term as a whole, every row the
// fit's matched sets, c-statistic and Hosmer-Lemeshow test; and rows of two more kinds
// follow: an odds ratio within a level of an interaction ("level"), and the trend of a
// factor ("trend"), whose term-test columns hold the test of departure from a linear
// trend.
//
// The descriptive statistics with the additional statistics append rows of kind "table":
// one per two-by-two comparison, its crude odds ratio with Woolf's limits in the
// odds-ratio columns and its stratified figures in columns of their own at the end; of
// the fit's columns only those that describe the run (fit number, date, data file,
// method, level, records, title) are filled.
#include "report/results_table.h"

#include <cmath>
#include <cstdio>

#include "console/console.h"
#include "core/state.h"
#include "core/fit_report.h"
#include "model/model.h"
#include "report/report.h"

namespace {

std::string tablePath;      // empty: no table
int fitsWritten = 0;        // fits this session wrote to the table
bool failureTold = false;   // a write failure is told once a session
AppendFile stream;          // the table while rows go in; a pipe's for the whole session

// What every column of one row may show.
struct ResultsRow {
    int fit;
    const ClockReading* clock;
    const FitReport* report;
    const ResultsSummary* summary;
    const char* kind;        // "parameter", "level" or "trend"
    int p;                   // the parameter of a parameter row, else 0
    std::string term;        // the label of the row
    std::string cutpoint;
    std::string label;       // the text of a factor category ("35-44"), or empty
    bool odds;               // the row has an odds ratio
    bool limits;             // ... and its limits
    ParameterFigures figures;
    const ExtendedFigures* extended;   // the additional statistics, or nullptr
    const TermTest* test;    // the test of the parameter's term as a whole, or nullptr
    const TrendTest* trend;  // a trend row's test
    const TwoByTwoRow* table;        // a table row's comparison, or nullptr
    const TwoByTwoTable* tables;     // ... and the call it belongs to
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


// A limit that overflowed the bounded exponential has no figure; nor have the limits of
// an interaction's design variable, which the report leaves out as well.
std::string limit(const ResultsRow& r, Real value)
{
    if (!r.limits || !r.figures.defined) return "";
    if (toDouble(value) >= 1.0e30) return "";
    return full(value);
}

// The additional statistics of a parameter row.
bool extendedParameter(const ResultsRow& r) { return r.extended != nullptr && r.p > 0; }

std::string profileLimit(const ResultsRow& r, ProfileLimit ProfileLimits::*side)
{
    if (!extendedParameter(r)) return "";
    const ProfileLimit& l = r.extended->limits[r.p].*side;
    return l.status == limitFound ? full(l.value) : "";
}

std::string profileNote(const ResultsRow& r)
{
    if (!extendedParameter(r)) return "";
    const ProfileLimits& l = r.extended->limits[r.p];
    if (l.lower.status == limitInfinite || l.upper.status == limitInfinite) return "INFINITE";
    if (l.lower.status == limitNotFound || l.upper.status == limitNotFound) return "NOT FOUND";
    return "";
}

bool firthRow(const ResultsRow& r) { return extendedParameter(r) && r.extended->separation && r.extended->firth.fitted; }

std::string firthLimit(const ResultsRow& r, ProfileLimit ProfileLimits::*side)
{
    if (!firthRow(r)) return "";
    const ProfileLimit& l = r.extended->firth.limits[r.p].*side;
    return l.status == limitFound ? full(l.value) : "";
}

bool discrimination(const ResultsRow& r) { return r.extended != nullptr && r.extended->discrimination; }
bool matchedSets(const ResultsRow& r) { return r.extended != nullptr && r.extended->conditional; }

// A figure of a table row, nothing for the other rows and where defined is false.
std::string tableFigure(const ResultsRow& r, double TwoByTwoFigures::*figure, bool TwoByTwoFigures::*defined = nullptr)
{
    if (r.table == nullptr) return "";
    const TwoByTwoFigures& f = r.table->figures;
    if (defined != nullptr && !(f.*defined)) return "";
    return full(f.*figure);
}

std::string tableCount(const ResultsRow& r, double TwoByTwo::*count)
{
    return r.table == nullptr ? "" : full(r.table->figures.crude.*count);
}

std::string stratifiedFigure(const ResultsRow& r, double TwoByTwoFigures::*figure, bool TwoByTwoFigures::*defined)
{
    if (r.table == nullptr || !r.table->figures.stratified) return "";
    return tableFigure(r, figure, defined);
}

bool homogeneityRow(const ResultsRow& r)
{
    return r.table != nullptr && r.table->figures.stratified && r.table->figures.homogeneity == homogeneityTested;
}

bool pairsRow(const ResultsRow& r) { return r.table != nullptr && r.table->figures.pairs; }

// A chi-square P-value to full precision; nothing where the tail has no value (a
// negative statistic, no degrees of freedom).
std::string chiSquareP(double tail) { return tail < 0 ? std::string() : full(tail); }

// The exact figures of a parameter row: the model's parameters have them, the constant
// of the unconditional method (conditioned out) has none.
bool exactTested(const ResultsRow& r)
{
    return r.p > 0 && r.report->exact && r.p <= r.report->exactCount && r.report->exactFigures[r.p].status == exactDone;
}
const ExactFigures& exactOf(const ResultsRow& r) { return r.report->exactFigures[r.p]; }
bool exactRow(const ResultsRow& r) { return exactTested(r) && exactOf(r).kind != exactNone; }
// The test of the added terms: the model extends the one reported before, on its records.
bool addedTested(const ResultsRow& r) { return state.extendingModel && r.summary->additionTested; }
bool addedScored(const ResultsRow& r) { return addedTested(r) && r.summary->additionScored; }

struct ResultsColumn {
    const char* heading;
    std::string (*text)(const ResultsRow&);
    bool words = false;   // a text cell (a name, a label), not a number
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
    {"data_file", [](const ResultsRow&) { return state.dataFileName; }, true},
    {"analysis", [](const ResultsRow&) { return std::string(state.analysisMethod == methodConditional ? "CONDITIONAL" : "UNCONDITIONAL"); }, true},
    {"model", [](const ResultsRow&) { return trimmed(termsLineText()); }, true},
    {"term", [](const ResultsRow& r) { return r.term; }, true},
    {"cutpoint", [](const ResultsRow& r) { return r.cutpoint; }, true},
    {"coefficient", [](const ResultsRow& r) { return full(r.figures.coefficient); }},
    {"standard_error", [](const ResultsRow& r) { return r.figures.defined ? full(r.figures.standardError) : ""; }},
    {"z", [](const ResultsRow& r) { return r.figures.defined ? full(r.figures.zScore) : ""; }},
    // The report's P-value is exact to its four decimals; the table's is the two-sided
    // normal tail to full precision, also beyond |Z| = 5, where the report shows 0.
    {"p_value", [](const ResultsRow& r) { return r.figures.defined ? full(r.figures.fullPValue) : ""; }},
    {"odds_ratio", [](const ResultsRow& r) { return r.odds ? full(r.figures.oddsRatio) : ""; }},
    {"lower", [](const ResultsRow& r) { return limit(r, r.figures.lower); }},
    {"upper", [](const ResultsRow& r) { return limit(r, r.figures.upper); }},
    {"confidence_level", [](const ResultsRow&) { return std::to_string(state.confidenceLevel); }},
    {"minus2_log_likelihood", [](const ResultsRow& r) { return full(Real(-2) * r.summary->logLikelihood); }},
    {"score", [](const ResultsRow& r) { return full(r.summary->scoreStatistic); }},
    {"score_df", [](const ResultsRow& r) { return std::to_string(r.summary->degreesOfFreedom); }},
    {"score_p", [](const ResultsRow& r) { return chiSquareP(r.summary->scoreP); }},
    {"likelihood_ratio", [](const ResultsRow& r) { return full(r.summary->likelihoodRatio); }},
    {"likelihood_ratio_df", [](const ResultsRow& r) { return std::to_string(r.summary->degreesOfFreedom); }},
    {"likelihood_ratio_p",
     [](const ResultsRow& r) { return chiSquareP(r.summary->likelihoodRatioP); }},
    {"records", [](const ResultsRow&) { return std::to_string(state.recordCount); }},
    {"sets", [](const ResultsRow&) { return state.analysisMethod == methodConditional ? std::to_string(state.setCount) : std::string(); }},
    {"cycles", [](const ResultsRow& r) { return std::to_string(r.summary->cycles); }},
    {"warning", [](const ResultsRow& r) { return std::string(r.summary->converged ? "" : "NO CONVERGENCE"); }, true},
    // The additional statistics (empty without them).
    {"row", [](const ResultsRow& r) { return std::string(r.kind); }, true},
    {"profile_lower", [](const ResultsRow& r) { return profileLimit(r, &ProfileLimits::lower); }},
    {"profile_upper", [](const ResultsRow& r) { return profileLimit(r, &ProfileLimits::upper); }},
    {"profile_note", [](const ResultsRow& r) { return profileNote(r); }, true},
    {"diverging", [](const ResultsRow& r) {
         return extendedParameter(r) ? std::string(r.extended->diverging[r.p] ? "1" : "0") : "";
     }},
    {"firth_coefficient", [](const ResultsRow& r) { return firthRow(r) ? full(r.extended->firth.coefficient[r.p]) : ""; }},
    {"firth_standard_error", [](const ResultsRow& r) {
         return firthRow(r) && toDouble(r.extended->firth.standardError[r.p]) > 0 ? full(r.extended->firth.standardError[r.p]) : "";
     }},
    {"firth_lower", [](const ResultsRow& r) { return firthLimit(r, &ProfileLimits::lower); }},
    {"firth_upper", [](const ResultsRow& r) { return firthLimit(r, &ProfileLimits::upper); }},
    {"term_test_df", [](const ResultsRow& r) {
         if (r.trend) return r.trend->fitted ? std::to_string(r.trend->departureDegrees) : std::string();
         return r.test ? std::to_string(r.test->degrees) : std::string();
     }},
    {"term_wald", [](const ResultsRow& r) { return r.test && r.test->waldDefined ? full(r.test->wald) : ""; }},
    {"term_wald_p", [](const ResultsRow& r) { return r.test && r.test->waldDefined ? full(r.test->waldP) : ""; }},
    {"term_likelihood_ratio", [](const ResultsRow& r) {
         if (r.trend) return r.trend->fitted ? full(r.trend->departure) : std::string();
         return r.test && r.test->ratioDefined ? full(r.test->likelihoodRatio) : "";
     }},
    {"term_likelihood_ratio_p", [](const ResultsRow& r) {
         if (r.trend)
             return r.trend->fitted && toDouble(r.trend->departurePValue) >= 0 ? full(r.trend->departurePValue) : std::string();
         return r.test && r.test->ratioDefined ? full(r.test->ratioP) : "";
     }},
    {"informative_sets", [](const ResultsRow& r) { return matchedSets(r) ? std::to_string(r.extended->sets.informative) : ""; }},
    {"uninformative_sets",
     [](const ResultsRow& r) { return matchedSets(r) ? std::to_string(r.extended->sets.uninformative) : ""; }},
    {"largest_set", [](const ResultsRow& r) { return matchedSets(r) ? std::to_string(r.extended->sets.largest) : ""; }},
    {"c_statistic", [](const ResultsRow& r) { return discrimination(r) ? full(r.extended->cStatistic) : ""; }},
    {"c_lower", [](const ResultsRow& r) { return discrimination(r) ? full(r.extended->cLower) : ""; }},
    {"c_upper", [](const ResultsRow& r) { return discrimination(r) ? full(r.extended->cUpper) : ""; }},
    {"hosmer_lemeshow", [](const ResultsRow& r) { return discrimination(r) ? full(r.extended->hosmerLemeshow) : ""; }},
    {"hosmer_lemeshow_df",
     [](const ResultsRow& r) { return discrimination(r) ? std::to_string(r.extended->hosmerDegrees) : ""; }},
    {"hosmer_lemeshow_p", [](const ResultsRow& r) {
         return discrimination(r) && r.extended->hosmerDegrees > 0 && !r.extended->saturated ? full(r.extended->hosmerP)
                                                                                               : "";
     }},
    // After the columns of earlier tables, so that their readers find theirs in place.
    {"label", [](const ResultsRow& r) { return r.label; }, true},
    {"title", [](const ResultsRow&) { return state.title; }, true},
    {"exact_kind", [](const ResultsRow& r) { return exactRow(r) ? std::string(exactOf(r).kind == exactMue ? "MUE" : "CMLE") : ""; }},
    {"exact_estimate", [](const ResultsRow& r) { return exactRow(r) ? full(exactOf(r).estimate) : ""; }},
    {"exact_lower", [](const ResultsRow& r) {
         return exactRow(r) && !exactOf(r).lowerInfinite ? full(exactOf(r).lower) : "";
     }},
    {"exact_upper", [](const ResultsRow& r) {
         return exactRow(r) && !exactOf(r).upperInfinite ? full(exactOf(r).upper) : "";
     }},
    {"exact_p_probability", [](const ResultsRow& r) { return exactTested(r) ? full(exactOf(r).pProbability) : ""; }},
    {"exact_p_score", [](const ResultsRow& r) { return exactTested(r) ? full(exactOf(r).pScore) : ""; }},
    {"exact_p_mid", [](const ResultsRow& r) { return exactTested(r) ? full(exactOf(r).pMid) : ""; }},
    // The fit's information criteria (a conditional fit's n is its informative sets)
    // and the score test of the terms it added, beside their likelihood-ratio test.
    {"aic", [](const ResultsRow& r) { return full(r.report->criteria.aic); }},
    {"bic", [](const ResultsRow& r) { return r.report->criteria.n > 0 ? full(r.report->criteria.bic) : ""; }},
    {"bic_n", [](const ResultsRow& r) { return std::to_string(r.report->criteria.n); }},
    {"added_likelihood_ratio", [](const ResultsRow& r) { return addedTested(r) ? full(r.summary->additionRatio) : ""; }},
    {"added_score", [](const ResultsRow& r) { return addedScored(r) ? full(r.summary->additionScore) : ""; }},
    {"added_df", [](const ResultsRow& r) { return addedTested(r) ? std::to_string(r.summary->additionDegrees) : ""; }},
    {"added_score_p", [](const ResultsRow& r) { return addedScored(r) ? chiSquareP(r.summary->additionScoreP) : ""; }},
    // The two-by-two tables of the descriptive statistics (rows of kind "table").
    {"stratified_by", [](const ResultsRow& r) {
         return r.table && r.table->figures.stratified ? r.tables->stratification : std::string();
     }, true},
    {"exposed_cases", [](const ResultsRow& r) { return tableCount(r, &TwoByTwo::a); }},
    {"exposed_controls", [](const ResultsRow& r) { return tableCount(r, &TwoByTwo::b); }},
    {"unexposed_cases", [](const ResultsRow& r) { return tableCount(r, &TwoByTwo::c); }},
    {"unexposed_controls", [](const ResultsRow& r) { return tableCount(r, &TwoByTwo::d); }},
    {"records_left_out", [](const ResultsRow& r) { return tableFigure(r, &TwoByTwoFigures::excluded); }},
    {"strata", [](const ResultsRow& r) {
         return r.table && r.table->figures.stratified ? std::to_string(r.table->figures.strata) : "";
     }},
    {"uninformative_strata", [](const ResultsRow& r) {
         return r.table && r.table->figures.stratified ? std::to_string(r.table->figures.uninformative) : "";
     }},
    {"mh_odds_ratio", [](const ResultsRow& r) {
         return stratifiedFigure(r, &TwoByTwoFigures::mhOddsRatio, &TwoByTwoFigures::mhDefined);
     }},
    {"mh_lower", [](const ResultsRow& r) {
         return stratifiedFigure(r, &TwoByTwoFigures::mhLower, &TwoByTwoFigures::mhLimitsDefined);
     }},
    {"mh_upper", [](const ResultsRow& r) {
         return stratifiedFigure(r, &TwoByTwoFigures::mhUpper, &TwoByTwoFigures::mhLimitsDefined);
     }},
    {"mh_chi_square", [](const ResultsRow& r) {
         return stratifiedFigure(r, &TwoByTwoFigures::mhChiSquare, &TwoByTwoFigures::mhTestDefined);
     }},
    {"mh_p", [](const ResultsRow& r) { return stratifiedFigure(r, &TwoByTwoFigures::mhP, &TwoByTwoFigures::mhTestDefined); }},
    {"homogeneity_chi_square", [](const ResultsRow& r) {
         return homogeneityRow(r) ? full(r.table->figures.homogeneityChiSquare) : "";
     }},
    {"homogeneity_df", [](const ResultsRow& r) {
         return homogeneityRow(r) ? std::to_string(r.table->figures.homogeneityDegrees) : "";
     }},
    {"homogeneity_p", [](const ResultsRow& r) { return homogeneityRow(r) ? full(r.table->figures.homogeneityP) : ""; }},
    {"concordant_pairs", [](const ResultsRow& r) { return pairsRow(r) ? full(r.table->figures.concordantPairs) : ""; }},
    {"case_exposed_pairs", [](const ResultsRow& r) { return pairsRow(r) ? full(r.table->figures.caseExposedPairs) : ""; }},
    {"control_exposed_pairs",
     [](const ResultsRow& r) { return pairsRow(r) ? full(r.table->figures.controlExposedPairs) : ""; }},
    {"mcnemar", [](const ResultsRow& r) {
         return pairsRow(r) ? tableFigure(r, &TwoByTwoFigures::mcNemar, &TwoByTwoFigures::mcNemarDefined) : "";
     }},
    {"mcnemar_p", [](const ResultsRow& r) {
         return pairsRow(r) ? tableFigure(r, &TwoByTwoFigures::mcNemarP, &TwoByTwoFigures::mcNemarDefined) : "";
     }},
    {"pairs_exact_lower", [](const ResultsRow& r) {
         return pairsRow(r) ? tableFigure(r, &TwoByTwoFigures::exactLower, &TwoByTwoFigures::mcNemarDefined) : "";
     }},
    {"pairs_exact_upper", [](const ResultsRow& r) {
         return pairsRow(r) ? tableFigure(r, &TwoByTwoFigures::exactUpper, &TwoByTwoFigures::mcNemarDefined) : "";
     }},
};

// The columns of the fit that a table row fills as well: those of the run.
const char* const tableRunColumns[] = {"fit", "date", "time", "data_file", "analysis", "confidence_level", "records",
                                        "sets", "row", "title"};

// The text of column c in a table row: its own columns, the run's, the crude odds ratio
// in the odds-ratio columns and the comparison in term, cutpoint and label.
std::string tableColumnText(const ResultsColumn& c, const ResultsRow& r)
{
    const std::string heading = c.heading;
    for (const char* name : tableRunColumns)
        if (heading == name) return c.text(r);
    const TwoByTwoFigures& f = r.table->figures;
    if (heading == "term") return r.table->variable;
    if (heading == "cutpoint") return r.table->label;
    if (heading == "label") return r.table->comparison;
    if (heading == "odds_ratio") return f.crudeDefined ? full(f.crudeOddsRatio) : "";
    if (heading == "lower") return f.woolfDefined ? full(f.woolfLower) : "";
    if (heading == "upper") return f.woolfDefined ? full(f.woolfUpper) : "";
    // The table's own columns, from stratified_by on.
    bool own = false;
    for (const ResultsColumn& other : resultColumns) {
        if (std::string(other.heading) == "stratified_by") own = true;
        if (&other == &c) return own ? c.text(r) : "";
    }
    return "";
}

// The row of parameter p of the fit.
ResultsRow parameterRow(const ResultsRow& base, int p)
{
    ResultsRow r = base;
    r.kind = "parameter";
    r.p = p;
    const ReportedParameter& parameter = base.report->parameters[p];
    r.term = trimmed(parameter.label);
    r.cutpoint = trimmed(parameter.cutpoint);
    r.label = parameter.category;
    // The odds-ratio columns belong to the tested parameters (not the constant).
    r.odds = p <= base.summary->degreesOfFreedom;
    r.limits = r.odds && parameter.role != roleInteraction;
    r.figures = parameter.figures;
    if (r.extended)
        for (int i = 1; i <= r.extended->testCount; ++i) {
            const TermTest& t = r.extended->tests[i];
            if (p >= t.first && p < t.first + t.degrees) r.test = &t;
        }
    return r;
}

ResultsRow levelRow(const ResultsRow& base, const LevelOddsRow& level, const ParameterFigures& figures)
{
    ResultsRow r = base;
    r.kind = "level";
    // "SMOKE*AGEGRP: SMOKE IN AGEGRP(2)", "SMOKE*CHOL: SMOKE AT P25 = 188.0000", and for
    // two factors the combination "AGEGRP*EXPYRS: AGEGR(2)EXPYR(1)".
    r.term = state.variableNames[state.termFirstVariable[level.term]] + "*" +
             state.variableNames[state.termSecondVariable[level.term]] + ": ";
    if (level.exposure != 0)
        r.term += state.variableNames[level.exposure] +
                  (state.termKind[level.term] == termSingleBySingle ? " AT " : " IN ");
    r.term += trimmed(level.label);
    r.odds = true;
    r.limits = !level.reference;
    r.figures = figures;
    return r;
}

ResultsRow trendRow(const ResultsRow& base, const TrendTest& trend, const ParameterFigures& figures)
{
    ResultsRow r = base;
    r.kind = "trend";
    r.term = state.variableNames[trend.variable] + " TREND";
    r.odds = r.limits = trend.fitted;
    r.figures = figures;
    r.trend = &trend;
    return r;
}

// A CSV field, quoted when it holds a separator, a quote, a line end or edge blanks. A
// text cell that begins with =, +, - or @ would be taken by a spreadsheet for a formula
// (which could run a command); a leading apostrophe makes the spreadsheet show it as
// text. Numbers, negative ones too, stay as they are.
std::string csvField(const std::string& cell, bool words)
{
    std::string text = cell;
    if (words && !text.empty() && std::string("=+-@").find(text.front()) != std::string::npos) text.insert(0, 1, '\'');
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

// The largest fit number among the rows of a table (0 for none), so that the next fit
// gets a number no other row of the table has, whichever session wrote them.
int largestFitNumber(const std::string& table)
{
    int largest = 0;
    std::size_t at = 0;
    while (at < table.size()) {
        std::size_t end = table.find('\n', at);
        if (end == std::string::npos) end = table.size();
        long number = 0;
        std::size_t i = at;
        while (i < end && table[i] >= '0' && table[i] <= '9' && number < 1000000000) number = number * 10 + (table[i++] - '0');
        if (i > at && i < end && table[i] == ',' && number > largest) largest = int(number);
        at = end + 1;
    }
    return largest;
}

std::string headerRow()
{
    std::string text;
    bool first = true;
    for (const ResultsColumn& c : resultColumns) {
        if (!first) text += ',';
        text += c.heading;
        first = false;
    }
    return text + '\n';
}

void tellFailure()
{
    failureTold = true;
    tellAndWait("Cannot write the results table to " + tablePath + ".");
}

}  // namespace

void useResultsTable(const std::string& path)
{
    closeAppendFile(stream);
    tablePath = path;
    fitsWritten = 0;
    failureTold = false;
}

std::string resultsRowsText(const FitReport& report, int fitNumber, const ClockReading& clock, bool header)
{
    std::string text;
    if (header) text += headerRow();
    auto add = [&text](const ResultsRow& row) {
        bool first = true;
        for (const ResultsColumn& c : resultColumns) {
            if (!first) text += ',';
            text += csvField(c.text(row), c.words);
            first = false;
        }
        text += '\n';
    };
    ResultsRow base{};
    base.fit = fitNumber;
    base.clock = &clock;
    base.report = &report;
    base.summary = &report.summary;
    base.kind = "parameter";
    if (report.extended) base.extended = &report.extendedFigures;
    for (int p = 1; p <= report.parameterCount; ++p) add(parameterRow(base, p));
    if (report.extended) {
        const LevelOddsTable& levels = report.levels;
        for (int i = 1; i <= levels.rowCount; ++i) add(levelRow(base, levels.rows[i], report.levelFigures[i]));
        const TrendTable& trends = report.trends;
        for (int i = 1; i <= trends.count; ++i) add(trendRow(base, trends.tests[i], report.trendFigures[i]));
    }
    return text;
}

namespace {

// Appends the rows that rowsText gives for the next fit number (the header row first
// when header is set).
template <class RowsText>
void appendNumberedRows(RowsText rowsText)
{
    // Under the table's lock the fit is numbered after the rows already there and its
    // rows go in with one write; a table that is new, or was emptied, starts with its
    // header row. A pipe cannot be read back: its fits are numbered from 1 in every
    // session, and the session's first fit sends the header. It stays open for the
    // session, since its reader takes the first close for the end of the table.
    bool written = stream.fd >= 0 || openAppendFile(stream, resolvePath(tablePath));
    if (written) {
        std::string rows;
        int fit = fitsWritten + 1;
        bool header = fitsWritten == 0;
        if (stream.seekable) {
            written = readAppendFile(stream, rows);
            fit = largestFitNumber(rows) + 1;
            header = stream.lengthBefore == 0;
        }
        written = written && appendWhole(stream, rowsText(fit, header));
        if (written) ++fitsWritten;
    }
    if ((stream.seekable || !written) && !closeAppendFile(stream)) written = false;
    if (!written && !failureTold) tellFailure();
}

}  // namespace

void appendResultsRows(const FitReport& report)
{
    if (tablePath.empty()) return;
    appendNumberedRows([&](int fit, bool header) { return resultsRowsText(report, fit, readClock(), header); });
}

std::string tableRowsText(const TwoByTwoTable& table, int fitNumber, const ClockReading& clock, bool header)
{
    std::string text;
    if (header) text += headerRow();
    ResultsRow base{};
    base.fit = fitNumber;
    base.clock = &clock;
    base.kind = "table";
    base.tables = &table;
    for (int i = 1; i <= table.rowCount; ++i) {
        ResultsRow r = base;
        r.table = &table.rows[i];
        bool first = true;
        for (const ResultsColumn& c : resultColumns) {
            if (!first) text += ',';
            text += csvField(tableColumnText(c, r), c.words);
            first = false;
        }
        text += '\n';
    }
    return text;
}

void appendTableRows(const TwoByTwoTable& table)
{
    if (tablePath.empty() || table.rowCount == 0) return;
    appendNumberedRows([&](int fit, bool header) { return tableRowsText(table, fit, readClock(), header); });
}
