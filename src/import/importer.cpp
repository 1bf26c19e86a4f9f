// runImport: reads a CSV file, checks it against the limits of the target build, codes
// its text columns and missing values, and writes NAME.DAT, NAME.DIC and NAME.TXT
// together, only when the whole input was good.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "core/state.h"
#include "dataset/dataset.h"
#include "import/run.h"
#include "platform/platform.h"

using namespace importing;

namespace importing {

std::string trimmed(const std::string& s)
{
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

bool sameWithoutCase(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

int fail(Run& run, int status, const std::string& message)
{
    std::fprintf(run.err, "braxel-import: %s\n", message.c_str());
    return status;
}

int failAt(Run& run, long line, int column, const std::string& message)
{
    std::string where = run.options.input + ", line " + std::to_string(line);
    if (column > 0) {
        where += ", column " + std::to_string(column);
        if (std::size_t(column) <= run.columns.size()) where += " (" + run.columns[std::size_t(column) - 1].heading + ")";
    }
    return fail(run, 1, where + ": " + message);
}

int usageError(Run& run, const std::string& message)
{
    std::fprintf(run.err, "braxel-import: %s\nTry 'braxel-import --help'.\n", message.c_str());
    return 2;
}

// A number as the data file writes it: the shortest text that reads back as the same
// double, so that each build's reader makes the same Cell of it as of the input.
std::string numberText(double x)
{
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, r.ptr);
}


}  // namespace importing

int runImport(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    Run run;
    run.out = out;
    run.err = err;
    bool help = false;
    int status = 0;
    if (!parseOptions(run, argc, argv, help, status)) return status;
    if (help) {
        std::fputs(usageText, out);
        return 0;
    }
    Options& o = run.options;
    const BuildLimits& build = *o.build;

    // The whole input is read before anything is written.
    std::string text;
    std::FILE* f = std::fopen(o.input.c_str(), "rb");
    if (f == nullptr) return fail(run, 1, o.input + ": cannot be read: " + std::strerror(errno));
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    bool readFailed = std::ferror(f) != 0;
    int readErrno = errno;
    std::fclose(f);
    if (readFailed) return fail(run, 1, o.input + ": cannot be read: " + std::strerror(readErrno));
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (o.separator == 0) o.separator = detectSeparator(text);

    long rowCount = 0;
    CsvError csvError;
    std::size_t keep = std::size_t(build.maxRecords) + 2;   // the heading, the records, one too many
    if (!readCsv(text, o.separator, keep, run.rows, rowCount, csvError)) {
        // The rows read before the fault include the heading, which names the column.
        if (o.header && !run.rows.empty() && csvError.line > run.rows[0].line)
            for (const std::string& heading : run.rows[0].fields) {
                run.columns.emplace_back();
                run.columns.back().heading = heading;
            }
        return failAt(run, csvError.line, csvError.column, csvError.message);
    }
    text.clear();
    text.shrink_to_fit();
    if (run.rows.empty()) return failAt(run, 1, 0, "the file holds no lines");

    std::vector<std::string> headings;
    std::size_t n = run.rows[0].fields.size();
    if (o.header) {
        headings = run.rows[0].fields;
        run.firstRecordRow = 1;
    } else {
        for (std::size_t c = 1; c <= n; ++c) headings.push_back("V" + std::to_string(c));
    }
    std::vector<std::string> names = uniqueVariableNames(headings);
    for (std::size_t c = 0; c < n; ++c) {
        run.columns.emplace_back();
        run.columns.back().heading = headings[c];
        run.columns.back().name = names[c];
    }
    long headingLine = run.rows[0].line;
    if (n > std::size_t(build.maxVariables))
        return failAt(run, headingLine, build.maxVariables + 1,
                      std::to_string(n) + " columns are more than the " + std::to_string(build.maxVariables) +
                          " variables of " + build.program);
    if (n > std::size_t(maxVariables))
        return failAt(run, headingLine, maxVariables + 1, "this braxel-import holds at most " +
                                                              std::to_string(maxVariables) + " variables");
    if (n < std::size_t(minVariables))
        return failAt(run, headingLine, 0, std::to_string(n) + (n == 1 ? " column is" : " columns are") +
                                               " fewer than the " + std::to_string(minVariables) +
                                               " variables braxel needs");
    run.records = rowCount - run.firstRecordRow;
    if (run.records > build.maxRecords)
        return failAt(run, run.rows[std::size_t(run.firstRecordRow + build.maxRecords)].line, 0,
                      std::to_string(run.records) + " records are more than the " + std::to_string(build.maxRecords) +
                          " of " + build.program);
    if (run.records == 0) return failAt(run, headingLine, 0, "the file holds no records");
    for (long r = 0; r < run.records; ++r) {
        std::size_t have = run.rows[std::size_t(run.firstRecordRow + r)].fields.size();
        if (have != n)
            return failAt(run, lineOf(run, r), int(std::min(have, n)) + 1,
                          std::to_string(have) + " fields where " + (o.header ? "the heading has " : "the first line has ") +
                              std::to_string(n));
    }

    if (!o.outcome.empty() && (run.outcomeColumn = findColumn(run, o.outcome)) == 0)
        return failAt(run, headingLine, 0, "no column is named " + o.outcome);
    if (!o.sets.empty() && (run.setColumn = findColumn(run, o.sets)) == 0)
        return failAt(run, headingLine, 0, "no column is named " + o.sets);
    if (run.outcomeColumn != 0 && run.outcomeColumn == run.setColumn)
        return usageError(run, "--outcome and --sets name the same column");

    for (int c = 1; c <= int(n); ++c)
        if (int s = codeColumn(run, c)) return s;
    run.rows.clear();
    run.rows.shrink_to_fit();

    // Everything is built before any file is touched.
    fillDictionary(run);
    std::vector<std::uint8_t> dictionary;
    encodeDictionary(dictionary);   // the cutpoints are small halves: always encodable

    std::vector<std::string> said;
    bool renamed = false;
    for (std::size_t c = 0; c < n; ++c) renamed = renamed || run.columns[c].name != run.columns[c].heading;
    if (renamed) {
        said.push_back("Variable names:");
        for (std::size_t c = 0; c < n; ++c)
            said.push_back("  " + run.columns[c].heading + " -> " + run.columns[c].name);
    }
    long missingTotal = 0;
    int factors = 0;
    for (std::size_t c = 0; c < n; ++c) {
        const Column& col = run.columns[c];
        if (!col.levels.empty()) said.push_back(codesLine(col));
        if (!col.setIds.empty())
            said.push_back(col.name + ": " + std::to_string(col.setIds.size()) +
                           " set ids numbered 1.." + std::to_string(col.setIds.size()) +
                           " in order of first appearance (listed in " + o.name + ".TXT)");
        if (col.missing > 0)
            said.push_back(col.name + ": " + std::to_string(col.missing) + " missing value" +
                           (col.missing == 1 ? "" : "s") + ", code " + numberText(col.missingCode));
        if (!col.note.empty()) said.push_back(col.note);
        missingTotal += col.missing;
        factors += col.categories > 0 ? 1 : 0;
    }
    std::string summary = o.name + ": " + std::to_string(run.records) + " records, " + std::to_string(n) +
                          " variables, " + std::to_string(factors) + (factors == 1 ? " factor, " : " factors, ") +
                          std::to_string(missingTotal) + " missing values, " +
                          (run.setColumn ? std::to_string(run.setCount) + " sets" : "no sets") + " (for " +
                          build.program + ")";

    std::string codebook = "braxel-import of " + o.input + "\n\n";
    for (int v = 1; v <= int(n); ++v) {
        char line[64];
        std::snprintf(line, sizeof line, "%4d  %-8s  ", v, run.columns[std::size_t(v) - 1].name.c_str());
        codebook += line + run.columns[std::size_t(v) - 1].heading + "  (" + kindText(run, v) + ")\n";
    }
    codebook += "\n";
    for (const Column& col : run.columns) {
        if (!col.levels.empty()) codebook += codesLine(col) + "\n";
        for (std::size_t i = 0; i < col.setIds.size(); ++i)
            codebook += col.name + ": " + std::to_string(i + 1) + " = " + col.setIds[i] + "\n";
    }
    codebook += "\n" + summary + "\n";

    const std::string files[3] = {o.name + ".DAT", o.name + ".DIC", o.name + ".TXT"};
    // A folder or device in the way would stop a rename half-way through the three.
    for (const std::string& file : files)
        if (isInTheWay(resolvePath(file))) return fail(run, 1, file + ": is not a plain file; nothing was written");
    const std::string contents[3] = {dataText(run), std::string(dictionary.begin(), dictionary.end()), codebook};
    // All three are complete on the disk before any is renamed over an old one.
    AtomicFile pending[3];
    auto dropAll = [&pending] { for (AtomicFile& f : pending) abortAtomicFile(f); };
    for (int i = 0; i < 3; ++i)
        if (!openAtomicFile(pending[i], resolvePath(files[i])) ||
            !writeAtomicFile(pending[i], contents[i].data(), contents[i].size()) || !finishAtomicFile(pending[i])) {
            std::string error = fileErrorText(pending[i].error);
            dropAll();
            return fail(run, 1, files[i] + ": cannot be written: " + error);
        }
    for (int i = 0; i < 3; ++i)
        if (!commitAtomicFile(pending[i])) {
            std::string error = fileErrorText(pending[i].error);
            dropAll();
            return fail(run, 1, files[i] + ": cannot be written: " + error);
        }

    for (const std::string& line : said) std::fprintf(out, "%s\n", line.c_str());
    std::fprintf(out, "%s; wrote %s, %s, %s\n", summary.c_str(), files[0].c_str(), files[1].c_str(), files[2].c_str());
    return 0;
}
