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

// The 1-based column that text names: a heading, then a variable name; 0 when none.
int findColumn(const Run& run, const std::string& text)
{
    for (std::size_t c = 0; c < run.columns.size(); ++c)
        if (trimmed(run.columns[c].heading) == text) return int(c) + 1;
    for (std::size_t c = 0; c < run.columns.size(); ++c)
        if (sameWithoutCase(trimmed(run.columns[c].heading), text)) return int(c) + 1;
    for (std::size_t c = 0; c < run.columns.size(); ++c)
        if (sameWithoutCase(run.columns[c].name, text)) return int(c) + 1;
    return 0;
}

bool isMissing(const Run& run, const std::string& value)
{
    for (const std::string& m : run.options.missingMarkers)
        if (value == m) return true;
    return false;
}

const std::string& fieldOf(const Run& run, long record, int column)
{
    return run.rows[std::size_t(run.firstRecordRow + record)].fields[std::size_t(column) - 1];
}

long lineOf(const Run& run, long record) { return run.rows[std::size_t(run.firstRecordRow + record)].line; }

// Reads one column's values: numbers, text coded by sorted value, or set ids.
int codeColumn(Run& run, int c)
{
    Column& col = run.columns[std::size_t(c) - 1];
    bool isOutcome = c == run.outcomeColumn, isSets = c == run.setColumn;
    col.values.assign(std::size_t(run.records), std::nan(""));
    std::vector<std::string> texts(std::size_t(run.records));
    std::vector<bool> present(std::size_t(run.records), false);
    long firstText = -1;
    for (long r = 0; r < run.records; ++r) {
        std::string v = trimmed(fieldOf(run, r, c));
        if (isMissing(run, v)) {
            if (isOutcome) return failAt(run, lineOf(run, r), c, "the outcome is missing; every record needs 0 or 1");
            if (isSets) return failAt(run, lineOf(run, r), c, "the matched-set id is missing; every record needs one");
            ++col.missing;
            continue;
        }
        present[std::size_t(r)] = true;
        double x;
        bool outOfRange;
        if (parseNumber(v, *run.options.build, run.options.separator, x, outOfRange)) {
            if (outOfRange)
                return failAt(run, lineOf(run, r), c, "the value " + v + " is beyond the range of " +
                                                          run.options.build->program);
            col.values[std::size_t(r)] = x;
        } else if (firstText < 0) {
            firstText = r;
        }
        texts[std::size_t(r)] = v;
    }

    if (isOutcome) {
        for (long r = 0; r < run.records; ++r) {
            double x = col.values[std::size_t(r)];
            if (!(x == 0.0 || x == 1.0))
                return failAt(run, lineOf(run, r), c,
                              "the outcome holds " + texts[std::size_t(r)] + "; only 0 and 1 are allowed");
        }
        return 0;
    }
    if (isSets) {
        std::set<double> distinct;
        if (firstText >= 0) {
            // Any text among the ids: every id is numbered in order of first appearance.
            col.kind = ColumnKind::text;
            std::map<std::string, double> number;
            for (long r = 0; r < run.records; ++r) {
                auto it = number.find(texts[std::size_t(r)]);
                if (it == number.end()) {
                    it = number.emplace(texts[std::size_t(r)], double(number.size() + 1)).first;
                    col.setIds.push_back(texts[std::size_t(r)]);
                }
                col.values[std::size_t(r)] = it->second;
            }
            run.setCount = long(number.size());
            return 0;
        }
        for (long r = 0; r < run.records; ++r) {
            double x = col.values[std::size_t(r)];
            const std::string& t = texts[std::size_t(r)];
            if (x < 0) return failAt(run, lineOf(run, r), c, "the matched-set id " + t + " is negative");
            if (x != std::floor(x)) return failAt(run, lineOf(run, r), c, "the matched-set id " + t + " is not a whole number");
            // The program refuses a set id at the limit as well: there a Cell may hold a
            // rounded id of the next whole number up.
            if (x >= largestExactSetId(*run.options.build))
                return failAt(run, lineOf(run, r), c, "the matched-set id " + t + " is not below " + numberText(largestExactSetId(*run.options.build)) +
                                                          ", from where ids are not kept apart");
            distinct.insert(x);
        }
        run.setCount = long(distinct.size());
        return 0;
    }

    double largest = 0;   // the sweep of all-nines codes starts from 0 as well
    long largestRecord = -1;
    if (firstText >= 0) {
        col.kind = ColumnKind::text;
        std::set<std::string> distinct;
        for (long r = 0; r < run.records; ++r) {
            if (!present[std::size_t(r)]) continue;
            distinct.insert(texts[std::size_t(r)]);
            if (distinct.size() > std::size_t(maxCategories))
                return failAt(run, lineOf(run, r), c,
                              "a text column may hold at most " + std::to_string(maxCategories) +
                                  " distinct values; this is the " + std::to_string(maxCategories + 1) + "th (" +
                                  texts[std::size_t(r)] + ")");
        }
        col.levels.assign(distinct.begin(), distinct.end());
        for (long r = 0; r < run.records; ++r)
            if (present[std::size_t(r)]) {
                auto at = std::lower_bound(col.levels.begin(), col.levels.end(), texts[std::size_t(r)]);
                col.values[std::size_t(r)] = double(at - col.levels.begin() + 1);
            }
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
    } else {
        for (long r = 0; r < run.records; ++r)
            if (present[std::size_t(r)] && storedAbove(*run.options.build, col.values[std::size_t(r)]) >= largest) {
                largest = storedAbove(*run.options.build, col.values[std::size_t(r)]);
                largestRecord = r;
            }
    }

    if (col.missing > 0) {
        col.missingCode = allNinesCodeAbove(largest);
        if (col.missingCode == 0)
            return failAt(run, lineOf(run, largestRecord), c,
                          "the values reach 9999999, so no all-nines code is left for the " +
                              std::to_string(col.missing) + " missing values of " + col.name);
        for (double& x : col.values)
            if (std::isnan(x)) x = col.missingCode;
    } else if (col.kind == ColumnKind::numeric && largestRecord >= 0 && isAllNinesCode(Real(largest))) {
        col.note = "note: the largest value of " + col.name + " (" + numberText(largest) +
                   ") is an all-nines code; the sweep of all-nines codes would take it as missing";
    }
    return 0;
}

}  // namespace importing
