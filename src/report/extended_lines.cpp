// The text of the additional statistics, line by line (at most 79 columns), the same
// for the screen and the printed layouts.
#include <cmath>

#include <span>

#include "core/fit_report.h"
#include "core/state.h"
#include "report/extended_report.h"
#include "report/report.h"
#include "report/results_layout.h"
#include "report/table_columns.h"

namespace {

// Only separation() breaks its lines by this width while running. The tables keep within 79
// columns through their fixed column widths: those of profileColumns add up to 20 + 11 + 11 + 12 +
// 12 + 12 = 78, which leaves one column to spare before a row is too long.
constexpr int lineWidth = 79;

// A label padded with dots to 29 columns and one blank, as in the criteria block.
std::string dotted(const std::string& label)
{
    // A label of 28 characters or more gets no dots and is not cut, so it would push its figure to
    // the right of the others. The 26 characters of "UNINFORMATIVE SETS DROPPED" leave room for
    // two dots.
    std::string text = label + " ";
    while (text.size() < 29) text += '.';
    return text + " ";
}

// Builds "AGEGRP" for a single variable and "AGEGRP*SMOKE" for an interaction; a second variable
// of 0 means the term has none. The names come from the global state, not from the report, so
// state must still describe the fitted model when the lines are made.
std::string termName(int t)
{
    std::string name = state.variableNames[state.termFirstVariable[t]];
    if (state.termSecondVariable[t] != 0) name += "*" + state.variableNames[state.termSecondVariable[t]];
    return name;
}

// The level is read from state and not from the report, so it has to be unchanged since the limits
// were taken, or the headings would name another level.
std::string percentText() { return std::to_string(state.confidenceLevel) + "%"; }

// A coefficient limit F(w,4), "ND" when it has no finite value.
std::string coefficientLimit(const ProfileLimit& limit, int width)
{
    // Infinite limits and failed searches both give "ND" here; noteOf() tells the two apart in the
    // NOTE column.
    if (limit.status != limitFound) return formatText("ND", width);
    return formatFixed(toDouble(limit.value), width, 4);
}

// An odds-ratio limit (odds, the limit's exponential) in the results report's odds-ratio
// form; "ND" when the limit or its exponential has no finite value.
std::string oddsLimit(const ProfileLimit& limit, Real odds, int width)
{
    // The status belongs to the limit on the coefficient scale and is tested first, so odds is not
    // used when no limit was found. A limit that was found can still print "ND" when its
    // exponential is out of range.
    if (limit.status != limitFound) return formatText("ND", width);
    return oddsLimitText(odds, width);
}

std::string noteOf(const ProfileLimits& l, int width)
{
    // An infinite side takes precedence over a failed one, since the column holds one word. With
    // the lower limit infinite and the upper not found the note says INFINITE, and limitsLegend()
    // still adds a line for the upper.
    if (l.lower.status == limitInfinite || l.upper.status == limitInfinite) return formatText("INFINITE", width);
    if (l.lower.status == limitNotFound || l.upper.status == limitNotFound) return formatText("NOT FOUND", width);
    // Unpadded, which is possible because NOTE is the last column of its tables.
    return "";
}

// Decides whether a table needs its legend: one side of one parameter without a limit is enough.
// The limits are indexed from 1 to p, so element 0 is not looked at.
bool anyNotDetermined(const ProfileLimits* limits, int p)
{
    for (int j = 1; j <= p; ++j)
        if (limits[j].lower.status != limitFound || limits[j].upper.status != limitFound) return true;
    return false;
}

// "1 PARAMETER", "8 PARAMETERS".
std::string counted(int n, const std::string& noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "S"); }

// Adds an empty string, which becomes an empty line.
void blank(std::vector<std::string>& out) { out.emplace_back(); }

// Each section title brings its own empty line before it, so a section need not end with one. The
// dashes take the length of the text, colon included.
void heading(std::vector<std::string>& out, const std::string& text)
{
    blank(out);
    out.push_back(text);
    out.push_back(std::string(text.size(), '-'));
}

void matchedSets(std::vector<std::string>& out, const MatchedSetCounts& c)
{
    heading(out, "MATCHED SETS:");
    out.push_back(dotted("SETS IN ANALYSIS") + formatInteger(c.sets, 15));
    out.push_back(dotted("INFORMATIVE SETS") + formatInteger(c.informative, 15));
    out.push_back(dotted("  THEIR CASES") + formatInteger(c.cases, 15));
    out.push_back(dotted("  THEIR CONTROLS") + formatInteger(c.controls, 15));
    out.push_back(dotted("UNINFORMATIVE SETS DROPPED") + formatInteger(c.uninformative, 15));
    out.push_back(dotted("LARGEST SET (RECORDS)") + formatInteger(c.largest, 15));
}

// A term's parameters stand next to each other in the fit: with first = 3 and degrees = 2,
// parameters 3 and 4 are looked at. One diverging parameter marks the whole term.
bool termRunsOff(const ExtendedFigures& x, const TermTest& t)
{
    // The range test keeps the index inside the fitted parameters, whatever first and degrees
    // hold.
    for (int j = t.first; j < t.first + t.degrees; ++j)
        if (j >= 1 && j <= x.parameters && x.diverging[j]) return true;
    return false;
}

// A column of the tests of terms; a statistic that could not be had leaves the mark in
// its column and its P-value column blank (the likelihood ratio's the line's end).
const TableColumn<TermTest> termTestColumns[] = {
    {"TERM", 20, [](const TermTest& t, int w) { return formatText(termName(t.term), w); }},
    {"D.F.", 6, [](const TermTest& t, int w) { return formatInteger(t.degrees, w); }},
    {"WALD", 14, [](const TermTest& t, int w) {
         return t.waldDefined ? formatFixed(toDouble(t.wald), w, 4) : formatText(undefinedMark, w);
     }},
    {"P-VALUE", 10, [](const TermTest& t, int w) {
         return t.waldDefined ? formatFixed(toDouble(t.waldP), w, 4) : formatText("", w);
     }},
    {"LIK. RATIO", 14, [](const TermTest& t, int w) {
         return t.ratioDefined ? formatFixed(toDouble(t.likelihoodRatio), w, 4) : formatText("NOT FOUND", w);
     }},
    {"P-VALUE", 10, [](const TermTest& t, int w) {
         return t.ratioDefined ? formatFixed(toDouble(t.ratioP), w, 4) : std::string();
     }},
};

void termTests(std::vector<std::string>& out, const ExtendedFigures& x)
{
    heading(out, "TESTS OF TERMS AS A WHOLE:");
    if (x.testCount == 0) {
        out.push_back("NO FACTOR, NOR INTERACTION WITH MORE THAN ONE PARAMETER, IN THE MODEL.");
        return;
    }
    // Headings, dashes and cells are all made from this one array, so a changed width or a new
    // column moves the three together.
    std::span<const TableColumn<TermTest>> columns(termTestColumns);
    out.push_back(columnHeadings(columns));
    out.push_back(columnDashes(columns));
    bool marked = false;
    for (int k = 1; k <= x.testCount; ++k) {
        const TermTest& t = x.tests[k];
        std::string row = columnCells(columns, t);
        if (termRunsOff(x, t)) {
            row = formatText(row, 74) + " *";
            marked = true;
        }
        out.push_back(row);
    }
    // A coefficient running off has a standard error that grows faster than it does, so
    // its Wald statistic falls towards 0 however strong the effect.
    if (marked) out.push_back("*: ESTIMATES OF THE TERM DIVERGE; ITS WALD TEST IS MEANINGLESS.");
}

// One line for a limit whose search stopped, saying which and why, within 79 columns.
std::string failureLine(const ProfileLimit& limit, const char* side, const std::string& label)
{
    std::string at = formatFixed(toDouble(limit.stoppedAt), 0, 4);
    std::string line = std::string(side) + " LIMIT OF " + label + " NOT FOUND: ";
    switch (limit.failure) {
    case failedInversion: return line + "SINGULAR FIT AT " + at + ".";
    case failedReach: return line + "NOT REACHED BY " + at + ".";
    // Takes all other failures, so a new kind of failure falls under this wording until it has a
    // case of its own.
    default: return line + "NO ROOT IN THE TRIALS (AT " + at + ").";
    }
}

// Serves both the ordinary and the penalised limits, which the caller passes in; the labels come
// from the report in either case. Callers ask anyNotDetermined() first, so a table with every
// limit found has no legend.
void limitsLegend(std::vector<std::string>& out, const FitReport& report, const ProfileLimits* limits, int p)
{
    out.push_back("ND: NOT DETERMINED. INFINITE: THE LIKELIHOOD DOES NOT FALL TO THE LIMIT ON THAT");
    out.push_back("SIDE (SEPARATION). NOT FOUND: THE CONSTRAINED FITS DID NOT CONVERGE.");
    for (int j = 1; j <= p; ++j) {
        const std::string& label = report.parameters[j].label;
        // Only failed searches get a line, because an infinite limit is already explained by the
        // legend. A parameter that failed on both sides gets two lines, lower first.
        if (limits[j].lower.status == limitNotFound) out.push_back(failureLine(limits[j].lower, "LOWER", label));
        if (limits[j].upper.status == limitNotFound) out.push_back(failureLine(limits[j].upper, "UPPER", label));
    }
}

// A row of the limits tables: parameter j of the fit.
struct LimitRow {
    // Not owned: the row only points at the report, which must outlive it. The tables build each
    // row as LimitRow{&report, j}, so these two members must keep their order.
    const FitReport* report;
    int j;
    const ExtendedFigures& figures() const { return report->extendedFigures; }
    const ExtendedOdds& odds() const { return report->extendedOdds; }
    // Parameters 1 to tested have odds ratios, and any after them, such as the constant, do not.
    // This relies on the constant standing behind the others in the fit.
    bool tested() const { return j <= figures().tested; }
};

std::string labelCell(const LimitRow& r, int w) { return formatText(r.report->parameters[r.j].label, w); }

// The ordinary profile limits; a parameter without an odds ratio (the constant) leaves
// its odds-ratio columns blank.
const TableColumn<LimitRow> profileColumns[] = {
    {"TERM", 20, labelCell},
    {"LOWER", 11, [](const LimitRow& r, int w) { return coefficientLimit(r.figures().limits[r.j].lower, w); }},
    {"UPPER", 11, [](const LimitRow& r, int w) { return coefficientLimit(r.figures().limits[r.j].upper, w); }},
    {"LOWER", 12, [](const LimitRow& r, int w) {
         // The coefficient's limit supplies the status and the odds entry the value, so both must
         // be for the same side. Without an odds ratio the cell is still filled to its width,
         // which keeps NOTE in its column.
         return r.tested() ? oddsLimit(r.figures().limits[r.j].lower, r.odds().limits[r.j].lower, w) : formatText("", w);
     }},
    {"UPPER", 12, [](const LimitRow& r, int w) {
         return r.tested() ? oddsLimit(r.figures().limits[r.j].upper, r.odds().limits[r.j].upper, w) : formatText("", w);
     }},
    {"NOTE", 12, [](const LimitRow& r, int w) { return noteOf(r.figures().limits[r.j], w); }},
};

// The penalised fit's coefficients beside the ordinary ones, with their profile limits.
const TableColumn<LimitRow> firthColumns[] = {
    {"TERM", 20, labelCell},
    {"ORDINARY", 11, [](const LimitRow& r, int w) {
         return formatFixed(toDouble(r.report->parameters[r.j].figures.coefficient), w, 4);
     }},
    {"FIRTH", 11, [](const LimitRow& r, int w) { return formatFixed(toDouble(r.figures().firth.coefficient[r.j]), w, 4); }},
    {"S.E.", 11, [](const LimitRow& r, int w) {
         Real se = r.figures().firth.standardError[r.j];
         // The comparison is also false for a NaN, so a standard error that is zero, negative or
         // not a number prints the mark.
         return toDouble(se) > 0.0 ? formatFixed(toDouble(se), w, 4) : formatText(undefinedMark, w);
     }},
    {"LOWER", 11, [](const LimitRow& r, int w) { return coefficientLimit(r.figures().firth.limits[r.j].lower, w); }},
    {"UPPER", 11, [](const LimitRow& r, int w) { return coefficientLimit(r.figures().firth.limits[r.j].upper, w); }},
};

// Their odds ratios.
const TableColumn<LimitRow> firthOddsColumns[] = {
    {"TERM", 20, labelCell},
    {"O.R.", 12, [](const LimitRow& r, int w) { return oddsLimitText(r.odds().firthOddsRatio[r.j], w); }},
    {"LOWER", 12, [](const LimitRow& r, int w) {
         return oddsLimit(r.figures().firth.limits[r.j].lower, r.odds().firthLimits[r.j].lower, w);
     }},
    {"UPPER", 12, [](const LimitRow& r, int w) {
         return oddsLimit(r.figures().firth.limits[r.j].upper, r.odds().firthLimits[r.j].upper, w);
     }},
    {"NOTE", 12, [](const LimitRow& r, int w) { return noteOf(r.figures().firth.limits[r.j], w); }},
};

// Removes the blanks that empty odds-ratio and note cells leave at the end of a row. The row is
// taken by value, so the caller's string stays as it was; a row of blanks only becomes empty.
std::string trimmedRight(std::string row)
{
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

void profileTable(std::vector<std::string>& out, const FitReport& report)
{
    const ExtendedFigures& x = report.extendedFigures;
    std::span<const TableColumn<LimitRow>> columns(profileColumns);
    heading(out, "PROFILE-LIKELIHOOD CONFIDENCE LIMITS (" + percentText() + "):");
    // Over the two coefficient columns and the two odds-ratio columns.
    out.push_back(formatText("COEFFICIENT", columns[0].width + columns[1].width + columns[2].width) +
                  formatText("ODDS RATIO", columns[3].width + columns[4].width));
    out.push_back(columnHeadings(columns));
    out.push_back(columnDashes(columns));
    // Runs over all parameters, the constant included, since each has coefficient limits; only the
    // odds-ratio cells depend on tested().
    for (int j = 1; j <= x.parameters; ++j) out.push_back(trimmedRight(columnCells(columns, LimitRow{&report, j})));
    if (anyNotDetermined(x.limits, x.parameters)) limitsLegend(out, report, x.limits, x.parameters);
}

void separation(std::vector<std::string>& out, const FitReport& report)
{
    const ExtendedFigures& x = report.extendedFigures;
    heading(out, "SEPARATION:");
    // Without separation this one sentence is the whole section, and extendedLines() leaves out
    // the penalised fit as well.
    if (!x.separation) {
        out.push_back("NONE: THE ESTIMATES CONVERGE TO A FINITE MAXIMUM.");
        return;
    }
    std::string line = "ESTIMATES DIVERGE IN:";
    bool any = false;
    for (int j = 1; j <= x.parameters; ++j) {
        if (!x.diverging[j]) continue;
        any = true;
        const std::string& label = report.parameters[j].label;
        // The 1 is the blank put before the label. The opening text has 21 characters, so with
        // labels of 10 each adds 11: five reach 76, and the sixth would reach 87 and starts a new
        // line.
        if (int(line.size() + 1 + label.size()) > lineWidth) {
            out.push_back(line);
            line = "   ";
        }
        line += " " + label;
    }
    // Separation can be reported without one parameter being flagged as diverging; the line would
    // otherwise end at its colon.
    if (!any) line += " NO SINGLE ESTIMATE";
    // The loop writes a line only when the next label does not fit, so the last one is still
    // pending here.
    out.push_back(line);
    // A conditional fit has no such line; the count is given for unconditional fits only.
    if (!x.conditional) out.push_back(dotted("RECORDS FITTED AS 0 OR 1") + formatInteger(x.extremeRecords, 15));
}

void firthTables(std::vector<std::string>& out, const FitReport& report)
{
    const ExtendedFigures& x = report.extendedFigures;
    const FirthFigures& f = x.firth;
    heading(out, std::string("PENALISED LIKELIHOOD (FIRTH") + (x.conditional ? ", CONDITIONAL" : "") + ") FIT:");
    // Nothing below may be printed from a fit that failed, so the section ends here with its
    // reason.
    if (!f.fitted) {
        out.push_back("THE PENALISED FIT DID NOT CONVERGE.");
        return;
    }
    std::span<const TableColumn<LimitRow>> columns(firthColumns);
    int width = 0;
    for (const TableColumn<LimitRow>& c : columns) width += c.width;
    // Over the limit columns, right-aligned with the table.
    out.push_back(formatText("PROFILE LIMITS (" + percentText() + ")", width));
    out.push_back(columnHeadings(columns));
    out.push_back(columnDashes(columns));
    for (int j = 1; j <= x.parameters; ++j) out.push_back(columnCells(columns, LimitRow{&report, j}));
    blank(out);
    std::span<const TableColumn<LimitRow>> oddsColumns(firthOddsColumns);
    out.push_back(columnHeadings(oddsColumns));
    out.push_back(columnDashes(oddsColumns));
    // Stops at tested, unlike the coefficient table above, because the constant has no odds ratio.
    for (int j = 1; j <= x.tested; ++j) out.push_back(trimmedRight(columnCells(oddsColumns, LimitRow{&report, j})));
    // Checks every parameter, not just the tested ones: the constant's limits are in the
    // coefficient table and may show "ND" there too.
    if (anyNotDetermined(f.limits, x.parameters)) limitsLegend(out, report, f.limits, x.parameters);
    blank(out);
    out.push_back(dotted("PENALISED LOG-LIKELIHOOD") + formatFixed(toDouble(f.penalisedLogLikelihood), 15, 4));
    out.push_back(dotted("CYCLES") + formatInteger(f.cycles, 15));
}

void discrimination(std::vector<std::string>& out, const ExtendedFigures& x)
{
    heading(out, "DISCRIMINATION AND CALIBRATION:");
    out.push_back(dotted("C-STATISTIC (ROC AREA)") + formatFixed(toDouble(x.cStatistic), 15, 4));
    out.push_back(dotted("  LOWER " + percentText() + " LIMIT") + formatFixed(toDouble(x.cLower), 15, 4));
    out.push_back(dotted("  UPPER " + percentText() + " LIMIT") + formatFixed(toDouble(x.cUpper), 15, 4));
    out.push_back(dotted("HOSMER-LEMESHOW STATISTIC") + formatFixed(toDouble(x.hosmerLemeshow), 15, 4));
    out.push_back(dotted("  GROUPS") + formatInteger(x.hosmerGroups, 15));
    // Fewer than three groups leave no degree of freedom for the test.
    const bool tested = x.hosmerDegrees >= 1;
    // Without a degree of freedom both this line and the P-value show the mark, while the
    // statistic and the number of groups are still printed.
    out.push_back(dotted("  D.F.") + (tested ? formatInteger(x.hosmerDegrees, 15) : formatText(undefinedMark, 15)));
    // A saturated model fits every pattern's proportion of cases: the statistic is 0 by
    // construction, and its P-value of 1 would read as a good fit.
    std::string p = !tested ? formatText(undefinedMark, 15)
                    : x.saturated ? formatText("NOT INFORMATIVE", 15)
                                  : formatFixed(toDouble(x.hosmerP), 15, 4);
    out.push_back(dotted("  P-VALUE") + p);
    // Saturation is tested first here, but the P-value above puts the missing degree of freedom
    // first. A saturated model with too few groups therefore shows the mark as its P-value and
    // gives saturation as the reason.
    if (x.saturated) {
        out.push_back("NOT INFORMATIVE: THE MODEL IS SATURATED (" + counted(x.patterns, "COVARIATE PATTERN") + ", " +
                      counted(x.parameters, "PARAMETER") + "),");
        out.push_back("EVERY FITTED PROBABILITY IS THE OBSERVED PROPORTION OF CASES OF ITS PATTERN.");
    } else if (!tested) {
        out.push_back("NOT INFORMATIVE: FEWER THAN 3 GROUPS OF FITTED PROBABILITIES.");
    }
}

// Akaike's and Schwarz's criteria, with the k and the n they were taken with.
void criteria(std::vector<std::string>& out, const FitReport& report)
{
    const FitCriteria& c = report.criteria;
    const bool sets = report.extendedFigures.conditional;
    heading(out, "INFORMATION CRITERIA:");
    out.push_back(dotted("AIC = -2 LL + 2 K") + formatFixed(toDouble(c.aic), 15, 4));
    // The logarithm of N has no finite value at N = 0, so the mark stands in for the figure. AIC
    // does not use N and is printed regardless.
    out.push_back(dotted("BIC = -2 LL + K LOG(N)") +
                  (c.n > 0 ? formatFixed(toDouble(c.bic), 15, 4) : formatText(undefinedMark, 15)));
    out.push_back(dotted("  K, PARAMETERS") + formatInteger(c.parameters, 15));
    // The label follows the kind of fit, because a conditional fit counts informative sets where
    // the other counts records.
    out.push_back(dotted(sets ? "  N, INFORMATIVE SETS" : "  N, RECORDS") + formatInteger(c.n, 15));
}

}  // namespace

// Lays out figures already held in the report and fits nothing itself. The order of the calls is
// the order on the page, and each section appends to the same vector.
std::vector<std::string> extendedLines(const FitReport& report)
{
    const ExtendedFigures& x = report.extendedFigures;
    std::vector<std::string> out;
    out.push_back("ADDITIONAL STATISTICS");
    out.push_back("=====================");
    if (x.conditional) matchedSets(out, x.sets);
    termTests(out, x);
    profileTable(out, report);
    separation(out, report);
    // The penalised fit is shown only under separation, directly after the section that names the
    // diverging estimates it is an answer to.
    if (x.separation) firthTables(out, report);
    if (x.discrimination) discrimination(out, x);
    criteria(out, report);
    return out;
}
