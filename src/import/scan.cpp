// The first reading of the CSV file: the heading, the columns and every check that
// decides whether the file can be written, with nothing of the records kept but each
// column's counts, its few distinct texts and the set ids.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/state.h"
#include "import/run.h"

namespace importing {

namespace {

constexpr std::size_t copyBytes = 1 << 16;

// Copies the rest of from to a new unnamed temporary file (gone with the process,
// whatever ends it), positioned at its start; null when it cannot be made or written.
std::FILE* spool(std::FILE* from, int& error)
{
    std::FILE* to = std::tmpfile();
    if (to == nullptr) {
        error = errno;
        return nullptr;
    }
    std::vector<char> buffer(copyBytes);
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), from)) > 0)
        if (std::fwrite(buffer.data(), 1, got, to) != got) {
            error = errno;
            std::fclose(to);
            return nullptr;
        }
    if (std::ferror(from) || std::fflush(to) != 0 || std::fseek(to, 0, SEEK_SET) != 0) {
        error = errno;
        std::fclose(to);
        return nullptr;
    }
    return to;
}

}  // namespace

std::FILE* openInput(Run& run, int& status)
{
    const std::string& input = run.options.input;
    status = 1;
    std::FILE* f = std::fopen(input.c_str(), "rb");
    if (f == nullptr) {
        fail(run, 1, input + ": cannot be read: " + std::strerror(errno));
        return nullptr;
    }
    if (std::fseek(f, 0, SEEK_SET) == 0) return f;
    // A pipe is read once: its bytes are kept on the disk for the second reading.
    int error = 0;
    std::FILE* copy = spool(f, error);
    std::fclose(f);
    if (copy == nullptr) fail(run, 1, input + ": cannot be read: " + std::strerror(error ? error : EIO));
    return copy;
}

int scanInput(Run& run, std::FILE* input)
{
    Options& o = run.options;
    const BuildLimits& build = *o.build;
    CsvSource source;
    if (o.separator == 0) {
        openCsvFile(source, input);
        o.separator = detectSeparator(source);
        if (std::fseek(input, 0, SEEK_SET) != 0)
            return fail(run, 1, o.input + ": cannot be read: " + std::strerror(errno));
    }
    openCsvFile(source, input);

    std::vector<std::string> fields;
    long line = 0, rows = 0;
    std::size_t n = 0, kept = 0;   // fields of a record; columns kept
    std::vector<Column> all;        // every column of the file, before --drop and --keep
    bool scanning = false;          // the columns are within the limits: their values are checked
    long beyondLimitLine = 0;       // the record one past the build's limit
    long fieldsLine = 0;            // the first record of the wrong length, and its length
    std::size_t fieldsHave = 0;
    CsvError error;
    int got;
    while ((got = nextCsvRow(source, o.separator, fields, line, error)) > 0) {
        if (rows++ == 0) {
            run.headingLine = line;
            n = fields.size();
            std::vector<std::string> headings;
            if (o.header) headings = fields;
            else
                for (std::size_t c = 1; c <= n; ++c) headings.push_back("V" + std::to_string(c));
            std::vector<std::string> names = uniqueVariableNames(headings);
            run.headings = headings;
            run.fieldCount = n;
            for (std::size_t c = 0; c < n; ++c) {
                all.emplace_back();
                all.back().heading = headings[c];
                all.back().name = names[c];
                all.back().field = int(c);
            }
            chooseColumns(run, all);
            findCountColumns(run);
            kept = run.columns.size();
            scanning = kept <= std::size_t(build.maxVariables) && kept <= std::size_t(maxVariables);
            if (o.header) continue;
        }
        long record = ++run.records;
        // Rows of counts are limited by the records they make, which scanCounts adds up.
        if (record > build.maxRecords && !countsGiven(o)) {
            if (beyondLimitLine == 0) beyondLimitLine = line;
            continue;
        }
        if (fields.size() != n) {
            if (fieldsLine == 0) {
                fieldsLine = line;
                fieldsHave = fields.size();
            }
            continue;
        }
        // A row whose counts are 0 makes no record: its values are not taken.
        if (scanning && fieldsLine == 0 && (!countsGiven(o) || scanCounts(run, line, fields) > 0))
            for (std::size_t c = 0; c < kept; ++c)
                if (!isCountColumn(run, int(c) + 1))
                    scanValue(run, int(c) + 1, line, fields[std::size_t(run.columns[c].field)]);
    }
    if (source.readFailed) return fail(run, 1, o.input + ": cannot be read: " + std::strerror(errno ? errno : EIO));
    if (got < 0) {
        // A heading names the column of the fault; V1, V2, ... would not help.
        if (!o.header || rows == 0) run.headings.clear();
        return failAt(run, error.line, error.column, error.message);
    }
    if (rows == 0) return failAt(run, 1, 0, "the file holds no lines");

    long headingLine = run.headingLine;
    // The limits hold for the columns kept; the message points at the first one too many.
    auto fieldOf = [&](int c) { return run.columns[std::size_t(c)].field + 1; };
    if (kept > std::size_t(build.maxVariables))
        return failAt(run, headingLine, fieldOf(build.maxVariables),
                      std::to_string(kept) + " columns are more than the " + std::to_string(build.maxVariables) +
                          " variables of " + build.program);
    if (kept > std::size_t(maxVariables))
        return failAt(run, headingLine, fieldOf(maxVariables), "this braxel-import holds at most " +
                                                                   std::to_string(maxVariables) + " variables");
    if (kept < std::size_t(minVariables))
        return failAt(run, headingLine, 0, std::to_string(kept) + (kept == 1 ? " column is" : " columns are") +
                                               " fewer than the " + std::to_string(minVariables) +
                                               " variables braxel needs" + (kept < n ? " (after --drop or --keep)" : ""));
    if (run.records > build.maxRecords && !countsGiven(o))
        return failAt(run, beyondLimitLine, 0,
                      std::to_string(run.records) + " records are more than the " + std::to_string(build.maxRecords) +
                          " of " + build.program);
    if (run.records == 0) return failAt(run, headingLine, 0, "the file holds no records");
    if (fieldsLine != 0)
        return failAt(run, fieldsLine, int(std::min(fieldsHave, n)) + 1,
                      std::to_string(fieldsHave) + " fields where " + (o.header ? "the heading has " : "the first line has ") +
                          std::to_string(n));

    if (int s = checkChosenColumns(run, all)) return s;
    if (run.outcomeColumn != 0 && run.outcomeColumn == run.setColumn)
        return usageError(run, "--outcome and --sets name the same column");
    if (int s = checkCounts(run)) return s;
    for (int c = 1; c <= int(kept); ++c)
        if (!isCountColumn(run, c))
            if (int s = finishColumn(run, c)) return s;
    countsLayout(run);
    return 0;
}

}  // namespace importing
