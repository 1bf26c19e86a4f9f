// writeEffectModificationSection(fittedLogLikelihood): the odds ratios within levels of
// every interaction term of the last fit and the test for trend of every factor with a
// term of its own and three categories or more, written through the report channel in
// 80 columns after the results report. Nothing is written for a model with neither.
//
// Layout (T(w) text right-aligned in w columns, F(w,d) fixed-point, as in the results
// report):
//   ODDS RATIOS WITHIN LEVELS, then per interaction term (two groups for two single
//   variables) a heading that names the term and what its rows give, the column
//   heading, and one row per level, combination or percentile: label T(19), COEFF.
//   F(12,4), S.E. F(12,4), O.R., LOWER and UPPER in the results report's odds-ratio
//   forms ("ND" for a limit beyond the bounded exponential). The combination of both
//   reference categories shows 0.0000, an odds ratio of 1 and "-  " elsewhere.
//   TEST FOR TREND: per factor FACTOR T(10), COEFF., S.E. and the Wald P-VALUE F(11,4),
//   O.R. per category, LOWER, UPPER; under the table, for each factor in an
//   interaction, where its trend is taken and its departure's degrees of freedom term
//   by term ("AGEGRP: TREND AT SMOKE = 0; DEPARTURE D.F. 4 = 2 (AGEGRP) + 2
//   (AGEGRP*SMOKE)", wrapped at 79 columns); then the departure from linear trend per
//   factor: FACTOR T(10), STATISTIC F(12,4), D.F. I(7), P-VALUE F(11,4) ("-  " without a degree
//   of freedom).
// On the screen the section starts on a cleared screen and pages with the MORE box, a
// table's heading repeated after a break; printed, it starts after a page header and
// takes a new one every pageLength lines.
#include <string>
#include <vector>

#include "console/console.h"
#include "core/state.h"
#include "estimation/effect_modification.h"
#include "model/model.h"
#include "report/report.h"
#include "report/results_layout.h"

namespace {

constexpr int headerLines = 3;   // sheet start, page header, empty line

struct SectionPage {
    bool screen;
    int lines;                             // lines of the current page
    int limit;                             // lines a page holds
    std::vector<std::string> tableHeading; // written again after a break inside a table
};

SectionPage page;

void rawLine(const std::string& text)
{
    reportWrite(text);
    reportEndLine();
    ++page.lines;
}

void breakPage()
{
    newPage();
    page.lines = page.screen ? 0 : headerLines;
    // The MORE box stands in the first row of the screen.
    if (page.screen) rawLine("");
}

void startSection()
{
    page.screen = isScreen();
    page.tableHeading.clear();
    if (page.screen) {
        clearScreen();
        page.lines = 0;
        page.limit = state.screenRows - 1;
        rawLine("");
    } else {
        startPage();
        page.lines = headerLines;
        page.limit = pageLength();
    }
}

void line(const std::string& text)
{
    if (page.lines >= page.limit) {
        breakPage();
        for (const std::string& h : page.tableHeading) rawLine(h);
    }
    rawLine(text);
}

// Starts a block of lines on a new page unless its first `count` lines fit on this one.
void keepTogether(int count)
{
    int first = page.screen ? 1 : headerLines;
    if (page.lines + count > page.limit && page.lines > first) breakPage();
}

// A section's title, kept with the `following` lines after it.
void sectionHeading(const std::string& title, int following)
{
    page.tableHeading.clear();
    keepTogether(3 + following);
    line("");
    line(title);
    line(std::string(title.size(), '-'));
}

// A table: its heading lines, kept with the first row and repeated after a break.
void tableHeading(const std::vector<std::string>& heading)
{
    page.tableHeading.clear();
    keepTogether(int(heading.size()) + 1);
    for (const std::string& h : heading) line(h);
    page.tableHeading = heading;
}

std::string termText(int t)
{
    std::string text = state.variableNames[state.termFirstVariable[t]];
    if (state.termSecondVariable[t] != 0) text += "*" + state.variableNames[state.termSecondVariable[t]];
    return text;
}

std::string groupTitle(const LevelOddsRow& r)
{
    std::string name = state.variableNames[r.exposure];
    std::string modifier = state.variableNames[r.modifier];
    switch (state.termKind[r.term]) {
    case termSingleBySingle: return termText(r.term) + ": " + name + " PER UNIT AT PERCENTILES OF " + modifier;
    case termFactorByFactor: {
        int b = state.termSecondVariable[r.term];
        return termText(r.term) + ": EACH COMBINATION AGAINST " + modifier + "(1) AND " +
               state.variableNames[b] + "(1)";
    }
    default: return termText(r.term) + ": " + name + " PER UNIT WITHIN EACH LEVEL OF " + modifier;
    }
}

std::string levelColumnTitle(const LevelOddsRow& r)
{
    switch (state.termKind[r.term]) {
    case termSingleBySingle: return "PERCENTILE";
    case termFactorByFactor: return "LEVELS";
    default: return "LEVEL";
    }
}

const std::string dash = "-  ";

std::string levelRow(const LevelOddsRow& r)
{
    std::string row = formatText(r.label, 19);
    if (r.reference)
        return row + formatFixed(0.0, 12, 4) + formatText(dash, 12) + oddsRatioText(Real(1.0)) +
               formatText(dash, 12) + formatText(dash, 12);
    const CombinedOddsRatio& f = r.figures;
    row += formatFixed(toDouble(f.logOdds), 12, 4);
    if (!f.defined)
        return row + formatText(undefinedMark, 12) + oddsRatioText(f.oddsRatio) + formatText(undefinedMark, 12) +
               formatText(undefinedMark, 12);
    return row + formatFixed(toDouble(f.standardError), 12, 4) + oddsRatioText(f.oddsRatio) +
           oddsLimitText(f.lower) + oddsLimitText(f.upper);
}

void writeLevelOddsRatios(const LevelOddsTable& table)
{
    if (table.rowCount == 0) return;
    sectionHeading("ODDS RATIOS WITHIN LEVELS", 5);   // the first group's heading and row
    for (int i = 1; i <= table.rowCount; ++i) {
        const LevelOddsRow& r = table.rows[i];
        bool first = i == 1 || r.term != table.rows[i - 1].term || r.group != table.rows[i - 1].group;
        if (first) {
            page.tableHeading.clear();
            keepTogether(5);   // an empty line, the group's heading and its first row
            line("");
            std::string title = levelColumnTitle(r);
            tableHeading({groupTitle(r),
                          formatText(title, 19) + formatText("COEFF.", 12) + formatText("S.E.", 12) +
                              formatText("O.R.", 12) + formatText("LOWER", 12) + formatText("UPPER", 12),
                          formatText(std::string(title.size(), '-'), 19) + formatText("------", 12) +
                              formatText("----", 12) + formatText("----", 12) + formatText("-----", 12) +
                              formatText("-----", 12)});
        }
        line(levelRow(r));
    }
}

std::string trendRow(const TrendTest& t)
{
    std::string row = formatText(state.variableNames[t.variable], 10);
    if (!t.fitted) return row + "   TREND MODEL NOT FITTED: SINGULAR MATRIX";
    const CombinedOddsRatio& f = t.perCategory;
    row += formatFixed(toDouble(f.logOdds), 11, 4);
    if (!f.defined)
        return row + formatText(undefinedMark, 11) + formatText(undefinedMark, 11) + oddsRatioText(f.oddsRatio) +
               formatText(undefinedMark, 12) + formatText(undefinedMark, 12);
    return row + formatFixed(toDouble(f.standardError), 11, 4) + formatFixed(toDouble(t.pValue), 11, 4) +
           oddsRatioText(f.oddsRatio) + oddsLimitText(f.lower) + oddsLimitText(f.upper);
}

std::string departureRow(const TrendTest& t)
{
    std::string row = formatText(state.variableNames[t.variable], 10) + formatFixed(toDouble(t.departure), 12, 4) +
                      formatInteger(t.departureDegrees, 7);
    if (t.departureDegrees < 1) return row + formatText(dash, 11);
    return row + formatFixed(toDouble(t.departurePValue), 11, 4);
}

// Pieces joined into lines of at most 79 columns, a line that follows indented by two.
std::vector<std::string> wrapped(const std::vector<std::string>& pieces)
{
    std::vector<std::string> out(1);
    for (const std::string& piece : pieces) {
        if (!out.back().empty() && out.back().size() + piece.size() > 79) {
            while (out.back().back() == ' ') out.back().pop_back();
            out.emplace_back("  ");
        }
        out.back() += piece;
    }
    return out;
}

// For a factor that interacts: where its trend is taken, and what the degrees of
// freedom of its departure hold, term by term. No lines for a factor alone.
std::vector<std::string> trendNote(const TrendTest& t)
{
    const int v = t.variable;
    std::vector<std::string> at, parts;
    for (int u = 1; u <= state.termCount && u <= maxTerms; ++u) {
        int a = state.termFirstVariable[u], b = state.termSecondVariable[u];
        if ((a != v && b != v) || termParameterCount(u) == 0) continue;
        int degrees = trendDepartureDegrees(v, u);
        if (b != 0) {
            int other = a == v ? b : a;
            at.push_back(state.variableNames[other] + (state.categoryCount[other] != 0 ? "(1)" : " = 0"));
        }
        if (degrees != 0) parts.push_back(std::to_string(degrees) + " (" + termText(u) + ")");
    }
    if (at.empty()) return {};
    std::vector<std::string> pieces;
    pieces.push_back(state.variableNames[v] + ": TREND AT ");
    for (std::size_t i = 0; i < at.size(); ++i) pieces.push_back(at[i] + (i + 1 < at.size() ? ", " : "; "));
    pieces.push_back("DEPARTURE D.F. " + std::to_string(t.departureDegrees) + " = ");
    for (std::size_t i = 0; i < parts.size(); ++i) pieces.push_back(parts[i] + (i + 1 < parts.size() ? " + " : ""));
    return wrapped(pieces);
}

void writeTrendTests(const TrendTable& table)
{
    if (table.count == 0) return;
    sectionHeading("TEST FOR TREND", 5);   // the note, the table heading and a row
    line("EACH FACTOR REPLACED BY ONE VARIABLE HOLDING 0, 1, 2, ... OVER ITS CATEGORIES");
    line("");
    tableHeading({formatText("FACTOR", 10) + formatText("COEFF.", 11) + formatText("S.E.", 11) +
                      formatText("P-VALUE", 11) + formatText("O.R.", 12) + formatText("LOWER", 12) +
                      formatText("UPPER", 12),
                  formatText("------", 10) + formatText("------", 11) + formatText("----", 11) +
                      formatText("-------", 11) + formatText("----", 12) + formatText("-----", 12) +
                      formatText("-----", 12)});
    for (int i = 1; i <= table.count; ++i) line(trendRow(table.tests[i]));
    page.tableHeading.clear();

    std::vector<std::string> notes;
    for (int i = 1; i <= table.count; ++i)
        if (table.tests[i].fitted)
            for (const std::string& n : trendNote(table.tests[i])) notes.push_back(n);
    for (int i = 1; i <= table.count; ++i)
        if (table.tests[i].fitted && !table.tests[i].converged)
            notes.push_back("NO CONVERGENCE IN THE TREND MODEL OF " + state.variableNames[table.tests[i].variable]);
    for (const std::string& n : notes) line(n);

    keepTogether(5);   // an empty line, the title, the table heading and a row
    line("");
    line("DEPARTURE FROM LINEAR TREND (LIKELIHOOD RATIO AGAINST THE DESIGN VARIABLES)");
    tableHeading({formatText("FACTOR", 10) + formatText("STATISTIC", 12) + formatText("D.F.", 7) +
                      formatText("P-VALUE", 11),
                  formatText("------", 10) + formatText("---------", 12) + formatText("----", 7) +
                      formatText("-------", 11)});
    for (int i = 1; i <= table.count; ++i)
        if (table.tests[i].fitted) line(departureRow(table.tests[i]));
    page.tableHeading.clear();
}

LevelOddsTable levels;
TrendTable trends;

}  // namespace

const LevelOddsTable& lastLevelOddsTable() { return levels; }
const TrendTable& lastTrendTable() { return trends; }

void writeEffectModificationSection(Real fittedLogLikelihood)
{
    // The odds ratios read the fit itself, so they come before the refits of the trend.
    levelOddsRatios(levels);
    trendTests(fittedLogLikelihood, trends);
    // Keys typed during the refits answer none of the section's MORE boxes.
    dropTerminalTypeahead();
    if (levels.rowCount == 0 && trends.count == 0) return;
    startSection();
    writeLevelOddsRatios(levels);
    writeTrendTests(trends);
    if (page.screen) showMore();
}
