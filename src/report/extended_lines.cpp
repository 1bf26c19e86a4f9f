// The text of the additional statistics, line by line (at most 79 columns), the same
// for the screen and the printed layouts.
#include <cmath>

#include "core/state.h"
#include "estimation/estimation.h"
#include "estimation/extended.h"
#include "report/extended_report.h"
#include "report/report.h"
#include "report/results_layout.h"

namespace {

constexpr int lineWidth = 79;

// A label padded with dots to 29 columns and one blank, as in the criteria block.
std::string dotted(const std::string& label)
{
    std::string text = label + " ";
    while (text.size() < 29) text += '.';
    return text + " ";
}

std::string termName(int t)
{
    std::string name = state.variableNames[state.termFirstVariable[t]];
    if (state.termSecondVariable[t] != 0) name += "*" + state.variableNames[state.termSecondVariable[t]];
    return name;
}

std::string percentText() { return std::to_string(state.confidenceLevel) + "%"; }

// A coefficient limit F(w,4), "ND" when it has no finite value.
std::string coefficientLimit(const ProfileLimit& limit, int width)
{
    if (limit.status != limitFound) return formatText("ND", width);
    return formatFixed(toDouble(limit.value), width, 4);
}

// An odds-ratio limit: fixed-point F(w,3) from 0.001 to 99999999.999, else scientific;
// "ND" when the limit or its exponential has no finite value.
std::string oddsLimit(const ProfileLimit& limit, int width)
{
    if (limit.status != limitFound) return formatText("ND", width);
    double x = toDouble(boundedExp(limit.value));
    if (x == roundToReal(expOverflowValue)) return formatText("ND", width);
    if (x < roundToReal(0.001) || x > roundToReal(99999999.999)) return formatScientific(x, width);
    return formatFixed(x, width, 3);
}

std::string noteOf(const ProfileLimits& l)
{
    if (l.lower.status == limitInfinite || l.upper.status == limitInfinite) return formatText("INFINITE", 12);
    if (l.lower.status == limitNotFound || l.upper.status == limitNotFound) return formatText("NOT FOUND", 12);
    return "";
}

bool anyNotDetermined(const ProfileLimits* limits, int p)
{
    for (int j = 1; j <= p; ++j)
        if (limits[j].lower.status != limitFound || limits[j].upper.status != limitFound) return true;
    return false;
}

// "1 PARAMETER", "8 PARAMETERS".
std::string counted(int n, const std::string& noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "S"); }

void blank(std::vector<std::string>& out) { out.emplace_back(); }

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

bool termRunsOff(const ExtendedFigures& x, const TermTest& t)
{
    for (int j = t.first; j < t.first + t.degrees; ++j)
        if (j >= 1 && j <= x.parameters && x.diverging[j]) return true;
    return false;
}

void termTests(std::vector<std::string>& out, const ExtendedFigures& x)
{
    heading(out, "TESTS OF TERMS AS A WHOLE:");
    if (x.testCount == 0) {
        out.push_back("NO FACTOR, NOR INTERACTION WITH MORE THAN ONE PARAMETER, IN THE MODEL.");
        return;
    }
    out.push_back(formatText("TERM", 20) + formatText("D.F.", 6) + formatText("WALD", 14) + formatText("P-VALUE", 10) +
                  formatText("LIK. RATIO", 14) + formatText("P-VALUE", 10));
    out.push_back(formatText("----", 20) + formatText("----", 6) + formatText("----", 14) + formatText("-------", 10) +
                  formatText("----------", 14) + formatText("-------", 10));
    bool marked = false;
    for (int k = 1; k <= x.testCount; ++k) {
        const TermTest& t = x.tests[k];
        std::string row = formatText(termName(t.term), 20) + formatInteger(t.degrees, 6);
        row += t.waldDefined ? formatFixed(toDouble(t.wald), 14, 4) + formatFixed(toDouble(t.waldP), 10, 4)
                             : formatText(undefinedMark, 14) + formatText("", 10);
        row += t.ratioDefined ? formatFixed(toDouble(t.likelihoodRatio), 14, 4) + formatFixed(toDouble(t.ratioP), 10, 4)
                              : formatText("NOT FOUND", 14);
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
std::string failureLine(const ProfileLimit& limit, const char* side, int j)
{
    std::string at = formatFixed(toDouble(limit.stoppedAt), 0, 4);
    std::string line = std::string(side) + " LIMIT OF " + state.parameterLabel[j] + " NOT FOUND: ";
    switch (limit.failure) {
    case failedInversion: return line + "SINGULAR FIT AT " + at + ".";
    case failedReach: return line + "NOT REACHED BY " + at + ".";
    default: return line + "NO ROOT IN THE TRIALS (AT " + at + ").";
    }
}

void limitsLegend(std::vector<std::string>& out, const ProfileLimits* limits, int p)
{
    out.push_back("ND: NOT DETERMINED. INFINITE: THE LIKELIHOOD DOES NOT FALL TO THE LIMIT ON THAT");
    out.push_back("SIDE (SEPARATION). NOT FOUND: THE CONSTRAINED FITS DID NOT CONVERGE.");
    for (int j = 1; j <= p; ++j) {
        if (limits[j].lower.status == limitNotFound) out.push_back(failureLine(limits[j].lower, "LOWER", j));
        if (limits[j].upper.status == limitNotFound) out.push_back(failureLine(limits[j].upper, "UPPER", j));
    }
}

void profileTable(std::vector<std::string>& out, const ExtendedFigures& x)
{
    heading(out, "PROFILE-LIKELIHOOD CONFIDENCE LIMITS (" + percentText() + "):");
    out.push_back(formatText("COEFFICIENT", 42) + formatText("ODDS RATIO", 24));
    out.push_back(formatText("TERM", 20) + formatText("LOWER", 11) + formatText("UPPER", 11) + formatText("LOWER", 12) +
                  formatText("UPPER", 12) + formatText("NOTE", 12));
    out.push_back(formatText("----", 20) + formatText("-----", 11) + formatText("-----", 11) + formatText("-----", 12) +
                  formatText("-----", 12) + formatText("----", 12));
    for (int j = 1; j <= x.parameters; ++j) {
        const ProfileLimits& l = x.limits[j];
        std::string row = formatText(state.parameterLabel[j], 20) + coefficientLimit(l.lower, 11) +
                          coefficientLimit(l.upper, 11);
        row += j <= x.tested ? oddsLimit(l.lower, 12) + oddsLimit(l.upper, 12) : formatText("", 24);
        row += noteOf(l);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out.push_back(row);
    }
    if (anyNotDetermined(x.limits, x.parameters)) limitsLegend(out, x.limits, x.parameters);
}

void separation(std::vector<std::string>& out, const ExtendedFigures& x)
{
    heading(out, "SEPARATION:");
    if (!x.separation) {
        out.push_back("NONE: THE ESTIMATES CONVERGE TO A FINITE MAXIMUM.");
        return;
    }
    std::string line = "ESTIMATES DIVERGE IN:";
    bool any = false;
    for (int j = 1; j <= x.parameters; ++j) {
        if (!x.diverging[j]) continue;
        any = true;
        const std::string& label = state.parameterLabel[j];
        if (int(line.size() + 1 + label.size()) > lineWidth) {
            out.push_back(line);
            line = "   ";
        }
        line += " " + label;
    }
    if (!any) line += " NO SINGLE ESTIMATE";
    out.push_back(line);
    if (!x.conditional) out.push_back(dotted("RECORDS FITTED AS 0 OR 1") + formatInteger(x.extremeRecords, 15));
}

void firthTables(std::vector<std::string>& out, const ExtendedFigures& x)
{
    const FirthFigures& f = x.firth;
    heading(out, std::string("PENALISED LIKELIHOOD (FIRTH") + (x.conditional ? ", CONDITIONAL" : "") + ") FIT:");
    if (!f.fitted) {
        out.push_back("THE PENALISED FIT DID NOT CONVERGE.");
        return;
    }
    out.push_back(formatText("PROFILE LIMITS (" + percentText() + ")", 75));
    out.push_back(formatText("TERM", 20) + formatText("ORDINARY", 11) + formatText("FIRTH", 11) + formatText("S.E.", 11) +
                  formatText("LOWER", 11) + formatText("UPPER", 11));
    out.push_back(formatText("----", 20) + formatText("--------", 11) + formatText("-----", 11) + formatText("----", 11) +
                  formatText("-----", 11) + formatText("-----", 11));
    for (int j = 1; j <= x.parameters; ++j) {
        std::string se = toDouble(f.standardError[j]) > 0.0 ? formatFixed(toDouble(f.standardError[j]), 11, 4)
                                                           : formatText(undefinedMark, 11);
        out.push_back(formatText(state.parameterLabel[j], 20) + formatFixed(toDouble(Real(state.coefficients[j])), 11, 4) +
                      formatFixed(toDouble(f.coefficient[j]), 11, 4) + se + coefficientLimit(f.limits[j].lower, 11) +
                      coefficientLimit(f.limits[j].upper, 11));
    }
    blank(out);
    out.push_back(formatText("TERM", 20) + formatText("O.R.", 12) + formatText("LOWER", 12) + formatText("UPPER", 12) +
                  formatText("NOTE", 12));
    out.push_back(formatText("----", 20) + formatText("----", 12) + formatText("-----", 12) + formatText("-----", 12) +
                  formatText("----", 12));
    for (int j = 1; j <= x.tested; ++j) {
        ProfileLimit point{limitFound, f.coefficient[j], failedNone, f.coefficient[j]};
        std::string row = formatText(state.parameterLabel[j], 20) + oddsLimit(point, 12) +
                          oddsLimit(f.limits[j].lower, 12) + oddsLimit(f.limits[j].upper, 12) + noteOf(f.limits[j]);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out.push_back(row);
    }
    if (anyNotDetermined(f.limits, x.parameters)) limitsLegend(out, f.limits, x.parameters);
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
    out.push_back(dotted("  D.F.") + (tested ? formatInteger(x.hosmerDegrees, 15) : formatText(undefinedMark, 15)));
    // A saturated model fits every pattern's proportion of cases: the statistic is 0 by
    // construction, and its P-value of 1 would read as a good fit.
    std::string p = !tested ? formatText(undefinedMark, 15)
                    : x.saturated ? formatText("NOT INFORMATIVE", 15)
                                  : formatFixed(toDouble(x.hosmerP), 15, 4);
    out.push_back(dotted("  P-VALUE") + p);
    if (x.saturated) {
        out.push_back("NOT INFORMATIVE: THE MODEL IS SATURATED (" + counted(x.patterns, "COVARIATE PATTERN") + ", " +
                      counted(x.parameters, "PARAMETER") + "),");
        out.push_back("EVERY FITTED PROBABILITY IS THE OBSERVED PROPORTION OF CASES OF ITS PATTERN.");
    } else if (!tested) {
        out.push_back("NOT INFORMATIVE: FEWER THAN 3 GROUPS OF FITTED PROBABILITIES.");
    }
}

}  // namespace

std::vector<std::string> extendedLines(const ExtendedFigures& x)
{
    std::vector<std::string> out;
    out.push_back("ADDITIONAL STATISTICS");
    out.push_back("=====================");
    if (x.conditional) matchedSets(out, x.sets);
    termTests(out, x);
    profileTable(out, x);
    separation(out, x);
    if (x.separation) firthTables(out, x);
    if (x.discrimination) discrimination(out, x);
    return out;
}
