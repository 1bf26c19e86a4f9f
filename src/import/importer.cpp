// runImport: reads a CSV file, checks it against the limits of the target build, codes
// its text columns and missing values, and writes NAME.DAT, NAME.DIC, NAME.TXT and NAME.VAL
// together, only when the whole input was good. The records are read twice and never
// held: the memory needed does not grow with the file (but for text set ids).
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>

#include "core/state.h"
#include "dataset/dataset.h"
#include "import/run.h"
#include "platform/platform.h"
#include "platform/temporaries.h"

using namespace importing;

namespace importing {

// Takes off blanks and tabs only, so a carriage return or other control character stays. A text
// made up of nothing else comes back empty, which as a --na item equals the built-in empty marker.
std::string trimmed(const std::string& s)
{
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Changes the bytes a to z and no others, whatever the locale, so the bytes of a UTF-8 letter pass
// through as they are. The argument is a copy, and the caller's text is not touched.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

bool sameWithoutCase(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

int fail(Run& run, int status, const std::string& message)
{
    std::fprintf(run.err, "braxel-import: %s\n", shownText(message).c_str());
    return status;
}

int failAt(Run& run, long line, int column, const std::string& message)
{
    std::string where = run.options.input + ", line " + std::to_string(line);
    if (column > 0) {
        where += ", column " + std::to_string(column);
        if (std::size_t(column) <= run.headings.size()) where += " (" + run.headings[std::size_t(column) - 1] + ")";
    }
    return fail(run, 1, where + ": " + message);
}

int failInColumn(Run& run, long line, int c, const std::string& message)
{
    return failAt(run, line, run.columns[std::size_t(c) - 1].field + 1, message);
}

int usageError(Run& run, const std::string& message)
{
    std::fprintf(run.err, "braxel-import: %s\nTry 'braxel-import --help'.\n", shownText(message).c_str());
    return 2;
}

// A number as the data file writes it: the shortest text that reads back as the same
// double, so that each build's reader makes the same Cell of it as of the input.
std::string numberText(double x)
{
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the conversion cannot run out of room. to_chars writes no terminating zero, hence the end
    // is taken from r.ptr. 3.0 becomes "3" and 0.1 becomes "0.1".
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, r.ptr);
}


}  // namespace importing

namespace {

int importFile(Run& run, int argc, char** argv)
{
    Answer answer = Answer::none;
    int status = 0;
    if (!parseOptions(run, argc, argv, answer, status)) return status;
    if (answer != Answer::none) {
        std::fputs(answer == Answer::help ? usageText : versionText, run.out);
        return 0;
    }
    Options& o = run.options;
    const BuildLimits& build = *o.build;

    // The file is read twice: once to check it and find the columns' codes, once to
    // write the data file. Nothing is kept of the records in between.
    std::FILE* input = openInput(run, status);
    if (input == nullptr) return status;
    status = scanInput(run, input);
    if (status != 0) {
        std::fclose(input);
        return status;
    }
    std::size_t n = run.columns.size();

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
            said.push_back("  " + shownText(run.columns[c].heading) + " -> " + run.columns[c].name);
    }
    if (!run.counts.line.empty()) said.push_back(run.counts.line);
    if (run.columns.size() < run.headings.size()) {
        std::string left;
        for (std::size_t f = 0; f < run.headings.size(); ++f)
            if (std::none_of(run.columns.begin(), run.columns.end(), [&](const Column& c) { return c.field == int(f); }))
                left += (left.empty() ? "" : ", ") + run.headings[f];
        said.push_back("Left out: " + left);
    }
    if (run.haveCaseValue) said.push_back(outcomeLine(run));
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

    std::string codebook = "braxel-import of " + shownText(o.input) + "\n\n";
    for (int v = 1; v <= int(n); ++v) {
        char line[64];
        std::snprintf(line, sizeof line, "%4d  %-8s  ", v, run.columns[std::size_t(v) - 1].name.c_str());
        codebook += line + shownText(run.columns[std::size_t(v) - 1].heading) + "  (" + kindText(run, v) + ")\n";
    }
    codebook += "\n";
    if (run.haveCaseValue) codebook += outcomeLine(run) + "\n";
    for (const Column& col : run.columns) {
        if (!col.levels.empty()) codebook += codesLine(col) + "\n";
        for (std::size_t i = 0; i < col.setIds.size(); ++i)
            codebook += col.name + ": " + std::to_string(i + 1) + " = " + shownText(col.setIds[i]) + "\n";
    }
    if (!run.counts.line.empty()) codebook += shownText(run.counts.line) + "\n";
    codebook += "\n" + summary + "\n";

    const std::string files[outputCount] = {o.name + ".DAT", o.name + ".DIC", o.name + ".TXT", o.name + ".VAL"};
    // A folder or device in the way would stop a rename half-way through the three.
    for (const std::string& file : files)
        if (isInTheWay(resolvePath(file))) {
            std::fclose(input);
            return fail(run, 1, file + ": is not a plain file; nothing was written");
        }
    status = writeOutputs(run, input, files, std::string(dictionary.begin(), dictionary.end()), codebook,
                          valuesText(run));
    std::fclose(input);
    if (status != 0) return status;

    for (const std::string& line : said) std::fprintf(run.out, "%s\n", shownText(line).c_str());
    std::fprintf(run.out, "%s; wrote %s, %s, %s, %s\n", shownText(summary).c_str(), shownText(files[0]).c_str(),
                 shownText(files[1]).c_str(), shownText(files[2]).c_str(), shownText(files[3]).c_str());
    return 0;
}

}  // namespace

int runImport(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    Run run;
    run.out = out;
    run.err = err;
    // Memory runs out as an exception of the library; it ends the run with a message,
    // the temporary files removed and the old outputs as they were.
    try {
        return importFile(run, argc, argv);
    } catch (const std::bad_alloc&) {
        removeTemporaries();
        std::fputs("braxel-import: out of memory; nothing was written\n", err);
        return 1;
    }
}
