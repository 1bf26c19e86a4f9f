// The columns of the CSV file coded for braxel: numbers copied, text coded 1..k in
// sorted order, set ids kept or numbered, and each column's missing values given the
// smallest all-nines code above its values.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "building/building.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "import/run.h"

namespace importing {

namespace {

// A CSV value as a number, with the data file's number syntax and the range of the
// target build; "-.5" and "+.5" have their zero put in, and with semicolons a decimal
// comma is read as a point.
bool parseNumber(const std::string& text, const BuildLimits& build, char separator, double& value, bool& outOfRange)
{
    outOfRange = false;
    std::string t = text;
    if (separator == ';' && t.find('.') == std::string::npos && std::count(t.begin(), t.end(), ',') == 1)
        std::replace(t.begin(), t.end(), ',', '.');
    if (t.size() >= 2 && (t[0] == '-' || t[0] == '+') && t[1] == '.') t.insert(1, "0");
    ValueStatus status = convertDataValue(t.data(), t.size(), value, build.cellMaximum);
    if (status == valueOutOfRange) outOfRange = true;
    return status != valueNotNumber;
}

// The value as the programs that read the file store it, the larger where they differ:
// a file for braxel87 or braxel-soft may be read by either; one for braxel-large, whose
// limits are its own, by braxel-large.
double storedAbove(const BuildLimits& build, double x)
{
    if (!build.classic) return build.cellValue(x);
    double in87 = braxel87Limits.cellValue(x);
    double inSoft = braxelSoftLimits.cellValue(x);
    return in87 > inSoft ? in87 : inSoft;
}

}  // namespace

// The 1-based column among those kept that text names; 0 when none.
int findColumn(const Run& run, const std::string& text) { return findColumnIn(run.columns, text); }

namespace {

bool isMissing(const Run& run, const std::string& value)
{
    for (const std::string& m : run.options.missingMarkers)
        if (value == m) return true;
    return false;
}

// An outcome value that is the case value of --outcome COL=VALUE: the same text, or
// the same number ("2.0" for 2).
bool isCaseValue(const Run& run, const std::string& value)
{
    if (value == run.caseValue) return true;
    double x, caseNumber;
    bool outOfRange;
    const BuildLimits& build = *run.options.build;
    return parseNumber(value, build, run.options.separator, x, outOfRange) &&
           parseNumber(run.caseValue, build, run.options.separator, caseNumber, outOfRange) && x == caseNumber;
}

void noteFault(std::string& fault, long& faultLine, long line, const std::string& message)
{
    if (!fault.empty()) return;
    fault = message;
    faultLine = line;
}

}  // namespace

// One value of the first pass. Each kind of fault keeps its first line, so that
// finishColumn names the same fault as a reading of the whole column in record order.
void scanValue(Run& run, int c, long line, const std::string& field)
{
    Column& col = run.columns[std::size_t(c) - 1];
    if (!col.fault.empty()) return;   // the column's message is decided
    bool isOutcome = c == run.outcomeColumn, isSets = c == run.setColumn;
    std::string v = trimmed(field);
    if (isMissing(run, v)) {
        if (isOutcome) return noteFault(col.fault, col.faultLine, line, "the outcome is missing; every record needs 0 or 1");
        if (isSets) return noteFault(col.fault, col.faultLine, line, "the matched-set id is missing; every record needs one");
        ++col.missing;
        return;
    }
    const BuildLimits& build = *run.options.build;
    double x = std::nan("");
    bool outOfRange;
    if (parseNumber(v, build, run.options.separator, x, outOfRange)) {
        if (outOfRange)
            return noteFault(col.fault, col.faultLine, line, "the value " + v + " is beyond the range of " + build.program);
    } else {
        col.anyText = true;
    }

    if (isOutcome) {
        if (col.texts.size() <= std::size_t(maxCategories)) col.texts.emplace(v, line);
        if (run.haveCaseValue) {
            if (isCaseValue(run, v)) col.caseSeen = true;
        } else if (!(x == 0.0 || x == 1.0)) {
            noteFault(col.kindFault, col.kindFaultLine, line, "the outcome holds " + v + "; only 0 and 1 are allowed");
        }
        return;
    }
    if (isSets) {
        col.setNumbers.emplace(v, double(col.setNumbers.size() + 1));
        if (col.anyText || !col.kindFault.empty()) return;
        if (x < 0) return noteFault(col.kindFault, col.kindFaultLine, line, "the matched-set id " + v + " is negative");
        if (x != std::floor(x))
            return noteFault(col.kindFault, col.kindFaultLine, line, "the matched-set id " + v + " is not a whole number");
        // The program refuses a set id at the limit as well: there a Cell may hold a
        // rounded id of the next whole number up.
        if (x >= largestExactSetId(build))
            noteFault(col.kindFault, col.kindFaultLine, line,
                      "the matched-set id " + v + " is not below " + numberText(largestExactSetId(build)) +
                          ", from where ids are not kept apart");
        return;
    }
    if (col.tooManyLine == 0) {
        col.texts.emplace(v, line);
        if (col.texts.size() > std::size_t(maxCategories)) {
            col.tooManyLine = line;
            col.kindFault = "a text column may hold at most " + std::to_string(maxCategories) +
                            " distinct values; this is the " + std::to_string(maxCategories + 1) + "th (" + v +
                            "); leave the column out with --drop " + col.name + " (an identifier, say) or write it as numbers";
        }
    }
    if (!std::isnan(x) && storedAbove(build, x) >= col.largest) {
        col.largest = storedAbove(build, x);
        col.largestLine = line;
    }
}

namespace {

// The outcome once every record was scanned: 0 and 1, or text with the case value given.
int finishOutcome(Run& run, int c)
{
    Column& col = run.columns[std::size_t(c) - 1];
    std::string values;
    for (const auto& entry : col.texts) values += (values.empty() ? "" : ", ") + entry.first;
    if (run.haveCaseValue) {
        if (!col.caseSeen)
            return failInColumn(run, run.headingLine, c,
                                "no record has the case value " + run.caseValue + " (the outcome holds " + values + ")");
        return 0;
    }
    if (col.kindFault.empty()) return 0;
    std::string form = "--outcome " + run.outcomeColumnText + "=";
    if (col.anyText && col.texts.size() == 2) {
        const std::string& a = col.texts.begin()->first;
        const std::string& b = col.texts.rbegin()->first;
        return failInColumn(run, col.kindFaultLine, c,
                            "the outcome holds the two values " + a + " and " + b + "; say which is the case: " + form +
                                b + " (or " + form + a + ")");
    }
    if (col.anyText) col.kindFault += "; or say which value is the case: " + form + "VALUE";
    return failInColumn(run, col.kindFaultLine, c, col.kindFault);
}

}  // namespace

// The column's kind and codes, once every record was scanned.
int finishColumn(Run& run, int c)
{
    Column& col = run.columns[std::size_t(c) - 1];
    if (!col.fault.empty()) return failInColumn(run, col.faultLine, c, col.fault);
    if (c == run.outcomeColumn) return finishOutcome(run, c);
    if (c == run.setColumn) {
        if (col.anyText) {
            // Any text among the ids: every id is numbered in order of first appearance.
            col.kind = ColumnKind::text;
            col.setIds.resize(col.setNumbers.size());
            for (const auto& [id, number] : col.setNumbers) col.setIds[std::size_t(number) - 1] = id;
            run.setCount = long(col.setNumbers.size());
            return 0;
        }
        if (!col.kindFault.empty()) return failInColumn(run, col.kindFaultLine, c, col.kindFault);
        // Ids written differently ("7" and "7.0") are one set.
        std::set<double> distinct;
        for (const auto& entry : col.setNumbers) {
            double x;
            bool outOfRange;
            parseNumber(entry.first, *run.options.build, run.options.separator, x, outOfRange);
            distinct.insert(x);
        }
        run.setCount = long(distinct.size());
        return 0;
    }

    double largest = col.largest;   // the sweep of all-nines codes starts from 0 as well
    if (!col.anyText && col.givenLevels != nullptr) return refuseNumericLevels(run, c);
    if (col.anyText) {
        col.kind = ColumnKind::text;
        if (col.tooManyLine != 0) return failInColumn(run, col.tooManyLine, c, col.kindFault);
        if (int s = orderLevels(run, c)) return s;
        col.texts.clear();
        largest = double(col.levels.size());
        // The missing code is the top category, above the last cutpoint, so that the
        // sweep of all-nines codes takes that category away again.
        int k = int(col.levels.size());
        int categories = k + (col.missing > 0 ? 1 : 0);
        if (categories > maxCategories) {
            col.note = col.name + ": " + std::to_string(k) + " values and a missing code are more than the " +
                       std::to_string(maxCategories) + " categories of a factor; coded 1.." + std::to_string(k) +
                       " but not made a factor";
        } else if (categories >= 2) {
            col.categories = categories;
        }
    }
    col.texts.clear();

    if (col.missing > 0) {
        col.missingCode = allNinesCodeAbove(largest);
        if (col.missingCode == 0)
            return failInColumn(run, col.largestLine, c,
                          "the values reach 9999999, so no all-nines code is left for the " +
                              std::to_string(col.missing) + " missing values of " + col.name);
    } else if (col.kind == ColumnKind::numeric && col.largestLine != 0 && isAllNinesCode(Real(largest))) {
        col.note = "note: the largest value of " + col.name + " (" + numberText(largest) +
                   ") is an all-nines code; the sweep of all-nines codes would take it as missing";
    }
    return 0;
}

bool codedValue(const Run& run, int c, const std::string& field, double& value)
{
    const Column& col = run.columns[std::size_t(c) - 1];
    std::string v = trimmed(field);
    bool isOutcome = c == run.outcomeColumn, isSets = c == run.setColumn;
    if (isMissing(run, v)) {
        value = col.missingCode;
        return !isOutcome && !isSets;
    }
    if (isSets && col.kind == ColumnKind::text) {
        auto it = col.setNumbers.find(v);
        if (it == col.setNumbers.end()) return false;
        value = it->second;
        return true;
    }
    if (col.kind == ColumnKind::text) {
        auto at = std::find(col.levels.begin(), col.levels.end(), v);
        if (at == col.levels.end()) return false;
        value = double(at - col.levels.begin() + 1);
        return true;
    }
    if (isOutcome && run.haveCaseValue) {
        value = isCaseValue(run, v) ? 1 : 0;
        return true;
    }
    bool outOfRange;
    return parseNumber(v, *run.options.build, run.options.separator, value, outOfRange) && !outOfRange &&
           (!isOutcome || value == 0.0 || value == 1.0);
}

}  // namespace importing
