// The pages of the odds-ratio tables: after the table of counts, one block for each
// comparison (its counts, the crude and the stratified odds ratios, the tests) or a line
// for a variable skipped, under a heading repeated on every page; a block that would
// pass the page length starts a new page (on the screen after the MORE box). Every line
// stays within 79 columns.
#include <cmath>
#include <vector>

#include "auxreports/descriptive.h"
#include "console/console.h"
#include "report/report.h"
#include "report/results_layout.h"

namespace {

constexpr int labelWidth = 30;   // "  LABEL ......" before the first figure
constexpr int figureWidth = 12;
// The limit the wrapping in strataLines keeps to; the other lines are built from fixed columns. A
// chi-square line, for example, takes 30 + 12 + 6 + 4 + 9 + 9 = 70.
constexpr int lineWidth = 79;

// Set by sectionHeader and advanced by writeBlock, so a header must be written before the first
// block is measured against the page.
int lineCount;   // lines of the current page

// Pads with dots up to the figure column. A label of 27 characters, such as "MANTEL-HAENSZEL, RBG
// LIMITS", fills the 30 columns exactly and gets no dot; a longer one is not cut and would push
// its figures to the right.
std::string dotted(const std::string& label)
{
    std::string text = "  " + label + " ";
    while (int(text.size()) < labelWidth) text += '.';
    return text;
}

// An odds ratio or limit: the results report's form; INFINITE for one without bound,
// ND for one that has no value.
std::string oddsText(bool defined, double value)
{
    // The flag is tested first, so the value of an undefined figure is never formatted.
    if (!defined) return formatText("ND", figureWidth);
    if (std::isinf(value)) return formatText("INFINITE", figureWidth);
    return oddsRatioText(Real(value), figureWidth);
}

std::string countText(double count) { return formatInteger(long(count), figureWidth); }

std::string chiSquareLine(const std::string& label, double chi, int degrees, double p)
{
    return dotted(label) + formatFixed(chi, figureWidth, 4) + "  D.F." + formatInteger(degrees, 4) + "  P-VALUE" +
           formatFixed(p, 9, 4);
}

// The name of uninformative stratum i of the figures.
std::string stratumName(const OddsRatioSection& section, const TwoByTwoFigures& f, int i)
{
    const int s = f.uninformativeStratum[i];
    if (section.matchedSets) {
        const int v = state.matchedSetVariable;
        // The set is named by its code, read from the dataset at the moment of writing. The stored
        // record number is only good while the records keep the order they had when the section
        // was built. The loop stops once the point is gone, so zeros of the whole part survive:
        // 12.5000 becomes 12.5 and 10.0000 becomes 10, not 1.
        std::string key = formatFixed(toDouble(cellAt(f.uninformativeRecord[i], v)), 0, 4);
        while (key.find('.') != std::string::npos && (key.back() == '0' || key.back() == '.')) key.pop_back();
        return state.variableNames[v] + " " + key;
    }
    const int v = section.stratification;
    // Strata count from 1 while a single variable's values start at 0, so stratum 1 is shown as "=
    // 0" and stratum 2 as "= 1". For a factor the stratum number is the category itself.
    if (state.categoryCount[v] == 0) return state.variableNames[v] + " = " + std::to_string(s - 1);
    return state.variableNames[v] + "(" + std::to_string(s) + ")";
}

// The strata line and the names of the uninformative ones, wrapped.
void strataLines(std::vector<std::string>& out, const OddsRatioSection& section, const TwoByTwoFigures& f)
{
    out.push_back(dotted("STRATA") + formatInteger(f.strata, figureWidth));
    if (f.uninformative == 0) return;
    out.push_back(dotted("UNINFORMATIVE STRATA") + formatInteger(f.uninformative, figureWidth) +
                  "  (NO CASES OR NO CONTROLS)");
    std::string line = "    ";
    for (int i = 1; i <= f.namedStrata; ++i) {
        // The comma belongs to the name before the width is tested, and the last name gets one too
        // when "AND n MORE" follows it.
        std::string name = stratumName(section, f, i) + (i < f.namedStrata || f.uninformative > f.namedStrata ? "," : "");
        // The 1 is the blank that joins a name to the line: 60 columns and a name of 18 make 79
        // and fit, while a name of 19 starts a new line.
        if (int(line.size() + name.size()) + 1 > lineWidth) {
            out.push_back(line);
            line = "    ";
        }
        // A line longer than its 4-column indent already holds a name and needs the joining blank.
        line += (line.size() > 4 ? " " : "") + name;
    }
    // The figures may name fewer strata than they count: with 50 uninformative and 8 named, the
    // list ends in "AND 42 MORE".
    if (f.uninformative > f.namedStrata) {
        std::string more = "AND " + std::to_string(f.uninformative - f.namedStrata) + " MORE";
        if (int(line.size() + more.size()) + 1 > lineWidth) {
            out.push_back(line);
            line = "    ";
        }
        line += (line.size() > 4 ? " " : "") + more;
    }
    out.push_back(line);
}

void homogeneityLine(std::vector<std::string>& out, const TwoByTwoFigures& f)
{
    const std::string label = "HOMOGENEITY, TARONE";
    switch (f.homogeneity) {
    case homogeneityTested:
        out.push_back(chiSquareLine(label, f.homogeneityChiSquare, f.homogeneityDegrees, f.homogeneityP));
        break;
    case homogeneityOneCase: out.push_back(dotted(label) + " NOT TESTED: A STRATUM OF ONE CASE"); break;
    case homogeneityOneStratum: out.push_back(dotted(label) + " NOT TESTED: FEWER THAN TWO STRATA"); break;
    default: out.push_back(dotted(label) + " NOT TESTED: NO COMMON ODDS RATIO"); break;
    }
}

// "SMOKE = 1 AGAINST SMOKE = 0", "AGEGRP(2) (1.5,2.5] AGAINST AGEGRP(1) <= 1.5".
std::string comparisonTitle(int v, int k)
{
    const std::string& name = state.variableNames[v];
    if (state.categoryCount[v] == 0) return name + " = 1 AGAINST " + name + " = 0";
    // Only the real categories count here, without the extra row the table of counts gives a
    // missing-value code, so the last category reads "> c(n-1)".
    const int n = state.categoryCount[v];
    return name + "(" + std::to_string(k) + ") " + categoryRangeText(v, k, n) + " AGAINST " + name + "(1) " +
           categoryRangeText(v, 1, n);
}

std::vector<std::string> blockLines(const OddsRatioSection& section, const TwoByTwoFigures& f, int v, int k)
{
    std::vector<std::string> out;
    // The blank line that separates blocks is part of the block, so it is included when writeBlock
    // measures the page.
    out.emplace_back();
    out.push_back(comparisonTitle(v, k));
    out.push_back(std::string(labelWidth, ' ') + formatText("CASES", figureWidth) + formatText("CONTROLS", figureWidth));
    out.push_back(dotted("EXPOSED") + countText(f.crude.a) + countText(f.crude.b));
    out.push_back(dotted("UNEXPOSED") + countText(f.crude.c) + countText(f.crude.d));
    if (f.excluded > 0) out.push_back(dotted("RECORDS LEFT OUT") + countText(f.excluded));
    out.push_back(std::string(labelWidth, ' ') + formatText("O.R.", figureWidth) + formatText("LOWER", figureWidth) +
                  formatText("UPPER", figureWidth));
    out.push_back(dotted("CRUDE, WOOLF LIMITS") + oddsText(f.crudeDefined, f.crudeOddsRatio) +
                  oddsText(f.woolfDefined, f.woolfLower) + oddsText(f.woolfDefined, f.woolfUpper));
    // Without stratification the block ends at the crude figures; the reason is given only when
    // the listed variable is itself the stratification variable.
    if (!f.stratified) {
        if (section.stratification == v) out.push_back("  NOT STRATIFIED BY ITSELF: THE CRUDE FIGURES ONLY");
        return out;
    }
    out.push_back(dotted("MANTEL-HAENSZEL, RBG LIMITS") + oddsText(f.mhDefined, f.mhOddsRatio) +
                  oddsText(f.mhLimitsDefined, f.mhLower) + oddsText(f.mhLimitsDefined, f.mhUpper));
    if (f.mhTestDefined)
        out.push_back(chiSquareLine("MANTEL-HAENSZEL CHI-SQUARE", f.mhChiSquare, 1, f.mhP));
    else
        out.push_back(dotted("MANTEL-HAENSZEL CHI-SQUARE") + formatText("ND", figureWidth));
    homogeneityLine(out, f);
    strataLines(out, section, f);
    if (!f.pairs) return out;
    out.push_back(dotted("CONCORDANT PAIRS") + countText(f.concordantPairs));
    out.push_back(dotted("CASE EXPOSED, CONTROL NOT") + countText(f.caseExposedPairs));
    out.push_back(dotted("CONTROL EXPOSED, CASE NOT") + countText(f.controlExposedPairs));
    // Without a McNemar figure the block ends here, and the conditional odds ratio and its exact
    // limits are left out as well.
    if (!f.mcNemarDefined) {
        out.push_back(dotted("MCNEMAR CHI-SQUARE") + formatText("ND", figureWidth));
        return out;
    }
    out.push_back(chiSquareLine("MCNEMAR CHI-SQUARE", f.mcNemar, 1, f.mcNemarP));
    // Passed as defined, since this point is reached only with a McNemar figure; an unbounded
    // value still prints as INFINITE.
    out.push_back(dotted("CONDITIONAL, EXACT LIMITS") + oddsText(true, f.pairOddsRatio) + oddsText(true, f.exactLower) +
                  oddsText(true, f.exactUpper));
    return out;
}

std::vector<std::string> skippedLines(int v, int problem)
{
    const std::string& name = state.variableNames[v];
    std::vector<std::string> out;
    out.emplace_back();
    if (problem == oddsRatioManyValues)
        out.push_back(name + " HAS MORE THAN TWO CATEGORIES: SKIPPED (MAKE IT A FACTOR, CHOICE 6)");
    else
        out.push_back(name + " HOLDS VALUES OTHER THAN 0 AND 1: SKIPPED (MAKE IT A FACTOR, CHOICE 6)");
    return out;
}

void sectionHeader(const OddsRatioSection& section, bool first)
{
    if (isScreen()) {
        // The table of counts closed with its MORE box.
        if (!first) showMore();
        clearScreen();
        drawTitleBox();
        endLine();
    } else {
        startPage();
    }
    const std::string level = std::to_string(state.confidenceLevel) + "%";
    std::string title = section.matchedSets || section.stratification != 0
                            ? "CRUDE AND STRATIFIED ODDS RATIOS (" + level + " LIMITS)"
                            : "CRUDE ODDS RATIOS (" + level + " LIMITS)";
    reportEndLine();
    reportWrite(title);
    reportEndLine();
    if (section.matchedSets) {
        reportWrite("STRATIFIED BY THE MATCHED SETS (" + state.variableNames[state.matchedSetVariable] + ")");
        reportEndLine();
    } else if (section.stratification != 0) {
        reportWrite("STRATIFIED BY " + state.variableNames[section.stratification]);
        reportEndLine();
    }
    reportWrite(std::string(title.size(), '-'));
    reportEndLine();
    // On the screen the cursor row also accounts for the title box and the optional STRATIFIED BY
    // line; a printed page starts from a fixed count.
    lineCount = isScreen() ? whereY() : 9;
}

void writeBlock(const OddsRatioSection& section, const std::vector<std::string>& lines)
{
    // A block is moved whole, never split by this test, and one that ends exactly on the page
    // length still fits. The header resets lineCount, so the addition below starts from the new
    // page.
    if (lineCount + int(lines.size()) > pageLength()) sectionHeader(section, false);
    for (const std::string& line : lines) {
        reportWrite(line);
        reportEndLine();
    }
    lineCount += int(lines.size());
}

}  // namespace

void writeOddsRatioSection(const OddsRatioSection& section)
{
    sectionHeader(section, true);
    // Every block is written once the next is known, so that the legend goes with the
    // last one onto its page.
    std::vector<std::string> pending;
    for (int i = 1; i <= section.entryCount; ++i) {
        const OddsRatioEntry& e = section.entries[i];
        const bool factor = state.categoryCount[e.variable] != 0;
        // A skipped variable gives one block whatever its count says.
        for (int j = 0; j < (e.problem == oddsRatioRows ? e.count : 1); ++j) {
            if (!pending.empty()) writeBlock(section, pending);
            // Category 1 of a factor is the reference, so its first comparison (j = 0) is category
            // 2; a single variable has just the comparison of 1 against 0.
            pending = e.problem != oddsRatioRows
                          ? skippedLines(e.variable, e.problem)
                          : blockLines(section, section.table.rows[e.first + j].figures, e.variable, factor ? j + 2 : 1);
        }
    }
    // Added to the waiting block before it is measured, so the legend cannot be parted from it;
    // with no entries the legend forms a block of its own.
    for (const char* line : {"", "ND: NOT DETERMINED (A ZERO COUNT). RBG: ROBINS-BRESLOW-GREENLAND.",
                             "CHI-SQUARES WITHOUT CONTINUITY CORRECTION."})
        pending.push_back(line);
    writeBlock(section, pending);
    if (isScreen()) showMore();
}
