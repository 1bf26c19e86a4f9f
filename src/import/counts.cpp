// Rows of counts made records: --count COL repeats each row COL times (frequency
// weights); --cases COL --controls COL makes each row that many records of a new
// outcome CASE, 1 for the cases and 0 for the controls, so that a fit of the records is
// the binomial fit of the counts. The counts are checked and added up in the first
// pass, so that nothing is written when one is bad or the total is beyond the build's
// limit; the second pass writes the copies as it reads each row.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/state.h"
#include "import/run.h"

namespace importing {

namespace {

// The count of a field: a whole number, 0 or more; false with why set otherwise.
bool countOf(const Run& run, const std::string& field, double& n, std::string& why)
{
    std::string v = trimmed(field);
    for (const std::string& m : run.options.missingMarkers)
        if (v == m) {
            why = "the count is missing; every row needs one (0 when it has no records)";
            return false;
        }
    // Decimal forms only (strtod would take hexadecimal, inf and nan as well); a count
    // too large for a double is beyond every build's limit, which the total says.
    char* end = nullptr;
    errno = 0;
    n = std::strtod(v.c_str(), &end);
    if (v.empty() || v.find_first_not_of("0123456789.eE+-") != std::string::npos || end != v.c_str() + v.size()) {
        why = "the count " + v + " is not a number";
        return false;
    }
    bool underflow = errno == ERANGE && std::fabs(n) < 1;
    if (n < 0) {
        why = "the count " + v + " is negative; a count is a number of records, 0 or more";
        return false;
    }
    if (underflow || n != std::floor(n)) {
        why = "the count " + v + " is not a whole number of records";
        return false;
    }
    return true;
}

// The columns that hold counts, in the order they are read.
int countColumns(const Counts& k, int (&columns)[2])
{
    if (k.countColumn != 0) {
        columns[0] = k.countColumn;
        return 1;
    }
    columns[0] = k.casesColumn;
    columns[1] = k.controlsColumn;
    return 2;
}

}  // namespace

bool countsGiven(const Options& o) { return !o.count.empty() || !o.cases.empty() || !o.controls.empty(); }

void findCountColumns(Run& run)
{
    const Options& o = run.options;
    if (!o.count.empty()) run.counts.countColumn = findColumn(run, o.count);
    if (!o.cases.empty()) run.counts.casesColumn = findColumn(run, o.cases);
    if (!o.controls.empty()) run.counts.controlsColumn = findColumn(run, o.controls);
}

bool isCountColumn(const Run& run, int c)
{
    const Counts& k = run.counts;
    return c != 0 && (c == k.countColumn || c == k.casesColumn || c == k.controlsColumn);
}

double scanCounts(Run& run, long line, const std::vector<std::string>& fields)
{
    Counts& k = run.counts;
    if (!k.fault.empty()) return 0;
    int columns[2];
    int m = countColumns(k, columns);
    double rowTotal = 0;
    for (int i = 0; i < m; ++i) {
        int c = columns[i];
        if (c == 0 || std::size_t(c) > fields.size()) return 0;   // named wrongly: said at the end
        double n;
        std::string why;
        if (!countOf(run, fields[std::size_t(run.columns[std::size_t(c) - 1].field)], n, why)) {
            k.fault = why;
        } else if (k.total + rowTotal + n > double(run.options.build->maxRecords)) {
            const BuildLimits& build = *run.options.build;
            k.fault = "the counts make more than the " + std::to_string(build.maxRecords) + " records of " +
                      build.program;
            if (build.classic)
                k.fault += "; braxel-large takes up to " + std::to_string(braxelLargeLimits.maxRecords) +
                           " (--build braxel-large)";
        } else {
            rowTotal += n;
            continue;
        }
        k.faultLine = line;
        k.faultColumn = c;
        return 0;
    }
    k.total += rowTotal;
    return rowTotal;
}

int checkCounts(Run& run)
{
    const Options& o = run.options;
    Counts& k = run.counts;
    if (!countsGiven(o)) return 0;
    const std::string* names[3] = {&o.count, &o.cases, &o.controls};
    const int found[3] = {k.countColumn, k.casesColumn, k.controlsColumn};
    for (int i = 0; i < 3; ++i)
        if (!names[i]->empty() && found[i] == 0) return failAt(run, run.headingLine, 0, "no column is named " + *names[i]);
    if (k.casesColumn != 0 && k.casesColumn == k.controlsColumn)
        return usageError(run, "--cases and --controls name the same column");
    for (int i = 0; i < 3; ++i)
        if (found[i] != 0 && (found[i] == run.outcomeColumn || found[i] == run.setColumn))
            return usageError(run, std::string(i == 0 ? "--count" : i == 1 ? "--cases" : "--controls") + " and " +
                                       (found[i] == run.outcomeColumn ? "--outcome" : "--sets") +
                                       " name the same column");
    if (run.columns.size() - 1 < std::size_t(minVariables))
        return failAt(run, run.headingLine, 0, "without the counts, " + std::to_string(run.columns.size() - 1) +
                                                   " variables are fewer than the " + std::to_string(minVariables) +
                                                   " braxel needs");
    if (!k.fault.empty()) return failAt(run, k.faultLine, k.faultColumn, k.fault);
    if (k.total == 0) return failAt(run, run.headingLine, 0, "every count is 0, so the file holds no records");
    return 0;
}

void countsLayout(Run& run)
{
    Counts& k = run.counts;
    if (!countsGiven(run.options)) return;
    int columns[2];
    int m = countColumns(k, columns);
    for (int i = 0; i < m; ++i) k.countFields[i] = run.columns[std::size_t(columns[i]) - 1].field;
    std::vector<Column> kept;
    int outcome = 0, sets = 0;
    for (int c = 1; c <= int(run.columns.size()); ++c) {
        if (isCountColumn(run, c)) continue;
        kept.push_back(std::move(run.columns[std::size_t(c) - 1]));
        if (c == run.outcomeColumn) outcome = int(kept.size());
        if (c == run.setColumn) sets = int(kept.size());
    }
    long rows = run.records;
    run.records = long(k.total);
    std::string from = std::to_string(rows) + (rows == 1 ? " row of counts makes " : " rows of counts make ") +
                       std::to_string(run.records) + (run.records == 1 ? " record" : " records");
    if (k.countColumn != 0) {
        k.line = from + ", each row as many as " + run.columns[std::size_t(k.countColumn) - 1].name + " says";
    } else {
        // CASE, or with a column of that name kept, the first of CASE2, CASE3, ... left free.
        std::string name = "CASE";
        for (int tail = 2;; ++tail) {
            bool taken = false;
            for (const Column& col : kept) taken = taken || sameWithoutCase(col.name, name);
            if (!taken) break;
            name = "CASE" + std::to_string(tail);
        }
        const Column& cases = run.columns[std::size_t(k.casesColumn) - 1];
        const Column& controls = run.columns[std::size_t(k.controlsColumn) - 1];
        Column made;
        made.name = name;
        made.heading = "1 per case of " + cases.heading + ", 0 per control of " + controls.heading;
        made.field = -1;
        kept.push_back(made);
        k.madeOutcome = true;
        outcome = int(kept.size());
        k.line = from + ": " + cases.name + " with " + name + " = 1, " + controls.name + " with " + name + " = 0";
        if (name != "CASE") k.line += " (CASE is a column of the file)";
    }
    run.columns = std::move(kept);
    run.outcomeColumn = outcome;
    run.setColumn = sets;
}

int fieldOf(const Run& run, std::size_t c) { return run.columns[c].field; }

bool rowCopies(const Run& run, const std::vector<std::string>& fields, long (&copies)[2])
{
    const Counts& k = run.counts;
    copies[0] = 1;
    copies[1] = 0;
    if (!countsGiven(run.options)) return true;
    const int m = k.countColumn != 0 ? 1 : 2;
    for (int i = 0; i < m; ++i) {
        double n;
        std::string why;
        if (!countOf(run, fields[std::size_t(k.countFields[i])], n, why) || n > double(run.records)) return false;
        copies[i] = long(n);
    }
    return true;
}

}  // namespace importing
