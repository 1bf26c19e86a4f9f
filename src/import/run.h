// The pieces of one braxel-import run, shared by its files: the options, the columns
// as they are coded, and the messages.
#pragma once

#include <cstdio>
#include <map>
#include <set>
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
    std::vector<std::string> levels;     // text values in sorted order, coded 1..k
    std::vector<std::string> setIds;     // text set ids in order of first appearance
    std::map<std::string, double> setNumbers;   // the set column: each id text, numbered in order of first appearance
    long missing = 0;
    double missingCode = 0;
    int categories = 0;                  // 0 = not a factor
    std::string note;                    // said once, after the codes

    // What the first pass found, for finishColumn.
    long faultLine = 0;                  // the first fault of any column: a missing outcome or set id,
    std::string fault;                   // a value beyond the build's range (empty: none)
    long kindFaultLine = 0;              // the first outcome not 0 or 1, or numeric set id that
    std::string kindFault;               // cannot be one (empty: none)
    bool anyText = false;                // a present value is no number
    std::set<std::string> texts;         // distinct present values, at most maxCategories + 1
    long tooManyLine = 0;                // where the values first became more than maxCategories
    double largest = 0;                  // the largest stored value, from 0
    long largestLine = 0;                // its (last) line; 0 when no value reached 0
};

struct Run {
    Options options;
    std::FILE* out;            // what was done
    std::FILE* err;            // errors
    std::vector<Column> columns;
    long headingLine = 0;      // the first line (the heading, or the first record)
    long records = 0;          // rows that are records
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
// The first pass: one field of column c (1-based) of a record on line, its value
// checked and counted. finishColumn then decides the column's kind, codes and missing
// code: 0, or the exit status after a message naming the first fault in the column.
void scanValue(Run& run, int c, long line, const std::string& field);
int finishColumn(Run& run, int c);
// The second pass: the number the data file holds for a field of column c; false
// when the first pass did not meet that value (the file changed between the passes).
bool codedValue(const Run& run, int c, const std::string& field, double& value);

// The input opened for two readings (a file that cannot seek, such as a pipe, copied
// to an unnamed temporary file first); null after a message, with status set.
std::FILE* openInput(Run& run, int& status);
// The first reading: the separator when not given, the headings and columns, the
// record count, every check of the rows and every column finished. 0, or the exit
// status after a message.
int scanInput(Run& run, std::FILE* input);
// The four outputs (.DAT, .DIC, .TXT, .VAL in files): the data file is written by a
// second reading of the input, then all four are renamed into place; 0, or the exit
// status after a message (nothing replaced then).
constexpr int outputCount = 4;
int writeOutputs(Run& run, std::FILE* input, const std::string (&files)[outputCount], const std::string& dictionary,
                 const std::string& codebook, const std::string& values);

// The dictionary put into the state for the dictionary writer; the codes line of a
// text column; the description of variable v for the codebook (both shown safely).
void fillDictionary(const Run& run);
std::string codesLine(const Column& col);
std::string valuesText(const Run& run);
std::string kindText(const Run& run, int v);

}  // namespace importing
