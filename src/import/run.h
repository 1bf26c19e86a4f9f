// The pieces of one braxel-import run, shared by its files: the options, the columns
// as they are coded, and the messages.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "import/import.h"

namespace importing {

// Set ids above this are not all distinct in the build's Cells (above 2^24 as 32-bit
// floats; the classic builds share their files, so braxel-soft keeps braxel87's limit).
constexpr double largestExactSetId(const BuildLimits& build)
{
    return build.classic ? braxel87Limits.exactWholeLimit : build.exactWholeLimit;
}

struct Options {
    std::string input;                   // the CSV file
    std::string name;                    // the output files are name.DAT, .DIC, .TXT
    std::string outcome;                 // --outcome COL; empty = none
    std::string sets;                    // --sets COL; empty = none
    std::string title;                   // --title TEXT
    bool haveTitle = false;              // --title was given
    std::vector<std::string> missingMarkers{"", "NA", "."};   // and those of --na
    char separator = 0;                  // 0: found on the first line
    bool header = true;                  // false for --no-header
    const BuildLimits* build = &braxel87Limits;               // --build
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

struct Run {
    Options options;
    std::FILE* out;            // what was done
    std::FILE* err;            // errors
    std::vector<CsvRow> rows;  // the file's rows, the heading first (if any)
    std::vector<Column> columns;
    long records = 0;          // rows that are records
    long firstRecordRow = 0;   // index in rows of the first record
    int outcomeColumn = 0;     // 1-based; 0 = none
    int setColumn = 0;
    long setCount = 0;
};

// Blanks and tabs around a text removed; a text in upper case; two texts equal but for case.
std::string trimmed(const std::string& s);
std::string upper(std::string s);
bool sameWithoutCase(const std::string& a, const std::string& b);
// Messages: returns status after "braxel-import: message" on err; failAt puts the file,
// line and column (with its heading when known) in front; usageError adds the pointer
// to --help and returns 2.
int fail(Run& run, int status, const std::string& message);
int failAt(Run& run, long line, int column, const std::string& message);
int usageError(Run& run, const std::string& message);
// A number as the data file writes it: the shortest text that reads back as the same
// double, so that each build's reader makes the same Cell of it as of the input.
std::string numberText(double x);

// The command line into run.options; false with status set when the program is to end
// (status 2 after a message), help set for --help.
bool parseOptions(Run& run, int argc, char** argv, bool& help, int& status);
extern const char usageText[];

// The 1-based column that text names (a heading, then a variable name); 0 when none.
int findColumn(const Run& run, const std::string& text);
// The line a record starts on (record 0-based).
long lineOf(const Run& run, long record);
// Reads column c (1-based): the outcome checked, set ids kept or numbered, text coded,
// missing values given their code. 0, or the exit status after a message.
int codeColumn(Run& run, int c);

// The dictionary put into the state for the dictionary writer; the data file's text;
// the codes line of a text column; the description of variable v for the codebook.
void fillDictionary(const Run& run);
std::string dataText(const Run& run);
std::string codesLine(const Column& col);
std::string kindText(const Run& run, int v);

}  // namespace importing
