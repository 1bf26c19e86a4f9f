// runImport: reads a CSV file, checks it against the limits of the target build, codes
// its text columns and missing values, and writes NAME.DAT, NAME.DIC and NAME.TXT
// together, only when the whole input was good.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "control/state.h"
#include "dataset/dataset.h"
#include "import/import.h"
#include "building/building.h"
#include "platform/atomic_write.h"
#include "platform/platform.h"

namespace {

constexpr const char* usageText =
    "usage: braxel-import [options] INPUT.csv [NAME]\n"
    "\n"
    "Writes NAME.DAT (the data, one record a line), NAME.DIC (the dictionary) and\n"
    "NAME.TXT (the codes used) for braxel87 and braxel-soft. NAME defaults to the\n"
    "input's base name cut to 8 characters, in upper case.\n"
    "\n"
    "  --outcome COL     the outcome variable (values 0 and 1 only)\n"
    "  --sets COL        the variable identifying the matched sets (non-negative\n"
    "                    integers are kept, any other ids numbered 1, 2, ...)\n"
    "  --title TEXT      the title of the dataset (at most 80 characters)\n"
    "  --na TEXT         a further marker of a missing value (besides an empty field,\n"
    "                    NA and .); may be given more than once, or as a list a,b\n"
    "  --sep SEP         the separator: , ; or tab (default: found on the first line)\n"
    "  --no-header       the first line is data; the columns are named V1, V2, ...\n"
    "  --build PROGRAM   braxel87 (default) or braxel-soft: the limits to keep\n"
    "  --help            this text\n"
    "\n"
    "COL is a column heading as in the file, or its variable name. Text columns\n"
    "(at most 9 distinct values) are coded 1..k in sorted order and made factors;\n"
    "missing values get the smallest all-nines code above the column's values, for\n"
    "the sweep of all-nines codes in the parameters menu.\n";

// Set ids above this are not all distinct as 32-bit floats.
constexpr double largestExactSetId = 16777216.0;

struct Options {
    std::string input;
    std::string name;
    std::string outcome;
    std::string sets;
    std::string title;
    bool haveTitle = false;
    std::vector<std::string> missingMarkers{"", "NA", "."};
    char separator = 0;   // 0: found on the first line
    bool header = true;
    const BuildLimits* build = &braxel87Limits;
};

enum class ColumnKind { numeric, text };

struct Column {
    std::string heading;                 // as in the file
    std::string name;                    // the variable name
    ColumnKind kind = ColumnKind::numeric;
    std::vector<double> values;          // per record; NaN where missing
    std::vector<std::string> levels;     // text values in sorted order, coded 1..k
    std::vector<std::string> setIds;     // text set ids in order of first appearance
    long missing = 0;
    double missingCode = 0;
    int categories = 0;                  // 0 = not a factor
    std::string note;                    // said once, after the codes
};

struct ImportError {
    bool raised = false;
    int status = 1;
};

struct Run {
    Options options;
    std::FILE* out;
    std::FILE* err;
    std::vector<CsvRow> rows;
    std::vector<Column> columns;
    long records = 0;
    long firstRecordRow = 0;   // index in rows of the first record
    int outcomeColumn = 0;     // 1-based; 0 = none
    int setColumn = 0;
    long setCount = 0;
};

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

std::string figure(double x) { return numberText(x); }

// A CSV value as a number, with the data file's number syntax; "-.5" and "+.5" have
// their zero put in, and with semicolons a decimal comma is read as a point.
bool parseNumber(const std::string& text, char separator, double& value, bool& outOfRange)
{
    outOfRange = false;
    std::string t = text;
    if (separator == ';' && t.find('.') == std::string::npos && std::count(t.begin(), t.end(), ',') == 1)
        std::replace(t.begin(), t.end(), ',', '.');
    if (t.size() >= 2 && (t[0] == '-' || t[0] == '+') && t[1] == '.') t.insert(1, "0");
    ValueStatus status = convertDataValue(t, value);
    if (status == valueOutOfRange) outOfRange = true;
    return status != valueNotNumber;
}

// The value as each build stores it, the larger of the two.
double storedAbove(double x)
{
    double asFloat = double(float(x));
    double asReal48 = roundToReal48(x);
    return asFloat > asReal48 ? asFloat : asReal48;
}

bool parseOptions(Run& run, int argc, char** argv, bool& help, int& status)
{
    Options& o = run.options;
    std::vector<std::string> positional;
    help = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            inlineValue = true;
        }
        auto takeValue = [&](std::string& into) {
            if (inlineValue) {
                into = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            help = true;
            return true;
        }
        if (arg == "--no-header") {
            o.header = false;
        } else if (arg == "--outcome" || arg == "--sets" || arg == "--title" || arg == "--na" || arg == "--sep" ||
                   arg == "--build") {
            std::string v;
            if (!takeValue(v)) {
                status = usageError(run, "option " + arg + " needs a value");
                return false;
            }
            if (arg == "--outcome") o.outcome = v;
            if (arg == "--sets") o.sets = v;
            if (arg == "--title") {
                o.title = v;
                o.haveTitle = true;
            }
            if (arg == "--na") {
                std::size_t from = 0;
                for (;;) {
                    std::size_t comma = v.find(',', from);
                    o.missingMarkers.push_back(trimmed(v.substr(from, comma - from)));
                    if (comma == std::string::npos) break;
                    from = comma + 1;
                }
            }
            if (arg == "--sep") {
                if (v == "," || v == "comma") o.separator = ',';
                else if (v == ";" || v == "semicolon") o.separator = ';';
                else if (v == "tab" || v == "\t" || v == "\\t") o.separator = '\t';
                else {
                    status = usageError(run, "--sep takes , ; or tab, not '" + v + "'");
                    return false;
                }
            }
            if (arg == "--build") {
                o.build = buildNamed(v);
                if (o.build == nullptr) {
                    status = usageError(run, "--build takes braxel87 or braxel-soft, not '" + v + "'");
                    return false;
                }
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            status = usageError(run, "unknown option " + arg);
            return false;
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (positional.empty() || positional.size() > 2) {
        status = usageError(run, positional.empty() ? "no input file named" : "too many file names");
        return false;
    }
    o.input = positional[0];
    if (positional.size() == 2) {
        o.name = positional[1];
    } else {
        std::string base = o.input.substr(o.input.find_last_of('/') == std::string::npos ? 0 : o.input.find_last_of('/') + 1);
        std::size_t dot = base.find_last_of('.');
        if (dot != std::string::npos && dot > 0) base.resize(dot);
        o.name = upper(base.substr(0, maxNameLength));
    }
    if (o.name.empty() || o.name.back() == '/') {
        status = usageError(run, "no name for the output files");
        return false;
    }
    if (o.haveTitle && o.title.size() > std::size_t(maxTitleLength)) {
        status = usageError(run, "the title is longer than " + std::to_string(maxTitleLength) + " characters");
        return false;
    }
    return true;
}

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
        if (parseNumber(v, run.options.separator, x, outOfRange)) {
            if (outOfRange || std::fabs(x) > run.options.build->cellMaximum)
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
            if (x > largestExactSetId)
                return failAt(run, lineOf(run, r), c, "the matched-set id " + t + " is above " + figure(largestExactSetId) +
                                                          ", beyond which ids are not kept apart");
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
            if (present[std::size_t(r)] && storedAbove(col.values[std::size_t(r)]) >= largest) {
                largest = storedAbove(col.values[std::size_t(r)]);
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
        col.note = "note: the largest value of " + col.name + " (" + figure(largest) +
                   ") is an all-nines code; the sweep of all-nines codes would take it as missing";
    }
    return 0;
}

// Puts the dictionary into the state, where the dictionary writer takes it from.
void fillDictionary(const Run& run)
{
    int n = int(run.columns.size());
    state.variableCount = std::uint16_t(n);
    state.outcomeVariable = std::int16_t(run.outcomeColumn);
    state.matchedSetVariable = std::int16_t(run.setColumn);
    state.title = run.options.haveTitle ? upper(run.options.title) : upper(run.options.name.substr(
                                                                          run.options.name.find_last_of('/') == std::string::npos
                                                                              ? 0
                                                                              : run.options.name.find_last_of('/') + 1));
    for (int v = 1; v <= n; ++v) {
        const Column& col = run.columns[std::size_t(v) - 1];
        state.variableNames[v] = col.name;
        state.categoryCount[v] = std::uint8_t(col.categories);
        state.codingScheme[v] = col.categories > 0 ? 1 : 0;
        state.missingValue[v] = Cell(0);
        for (int k = 1; k <= 10; ++k) state.cutpoints[k][v] = Cell(k < col.categories ? k + 0.5 : 0.0);
    }
}

std::string dataText(const Run& run)
{
    std::string text;
    text.reserve(std::size_t(run.records) * run.columns.size() * 4);
    for (long r = 0; r < run.records; ++r) {
        for (std::size_t c = 0; c < run.columns.size(); ++c) {
            if (c > 0) text += ' ';
            text += numberText(run.columns[c].values[std::size_t(r)]);
        }
        text += '\n';
    }
    return text;
}

std::string codesLine(const Column& col)
{
    std::string line = col.name + ":";
    for (std::size_t i = 0; i < col.levels.size(); ++i)
        line += (i ? ", " : " ") + std::to_string(i + 1) + " = " + col.levels[i];
    return line;
}

std::string kindText(const Run& run, int v)
{
    const Column& col = run.columns[std::size_t(v) - 1];
    std::string kind = v == run.outcomeColumn ? "outcome"
                       : v == run.setColumn   ? (col.kind == ColumnKind::text ? "matched sets, ids numbered" : "matched sets")
                       : col.kind == ColumnKind::text ? "text, coded 1.." + std::to_string(col.levels.size())
                                                      : "number";
    if (col.categories > 0) kind += ", factor of " + std::to_string(col.categories) + " categories (baseline)";
    if (col.missing > 0) kind += ", " + std::to_string(col.missing) + " missing = " + figure(col.missingCode);
    return kind;
}

}  // namespace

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
                           (col.missing == 1 ? "" : "s") + ", code " + figure(col.missingCode));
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
        if (fileIsInTheWay(file)) return fail(run, 1, file + ": is not a plain file; nothing was written");
    const std::string contents[3] = {dataText(run), std::string(dictionary.begin(), dictionary.end()), codebook};
    PendingFile pending[3];
    std::string error;
    for (int i = 0; i < 3; ++i)
        if (!writePendingFile(files[i], contents[i], pending[i], error)) {
            for (int j = 0; j < i; ++j) discardPendingFile(pending[j]);
            return fail(run, 1, files[i] + ": cannot be written: " + error);
        }
    for (int i = 0; i < 3; ++i)
        if (!commitPendingFile(pending[i], error)) {
            for (int j = i + 1; j < 3; ++j) discardPendingFile(pending[j]);
            return fail(run, 1, files[i] + ": cannot be written: " + error);
        }

    for (const std::string& line : said) std::fprintf(out, "%s\n", line.c_str());
    std::fprintf(out, "%s; wrote %s, %s, %s\n", summary.c_str(), files[0].c_str(), files[1].c_str(), files[2].c_str());
    return 0;
}
