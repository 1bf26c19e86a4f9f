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
    std::string outcome;                 // --outcome COL or COL=VALUE; empty = none
    std::string sets;                    // --sets COL; empty = none
    std::string count;                   // --count COL: each row repeated COL times; empty = none
    std::string cases, controls;         // --cases COL --controls COL: each row as that many
                                         // records of the outcome CASE = 1 and CASE = 0
    std::string title;                   // --title TEXT
    bool haveTitle = false;              // --title was given
    std::vector<std::string> missingMarkers{"", "NA", "."};   // and those of --na
    char separator = 0;                  // 0: found on the first line
    bool header = true;                  // false for --no-header
    const BuildLimits* build = &braxel87Limits;               // --build
    std::vector<std::pair<std::string, std::vector<std::string>>> levels;   // --levels COL=A,B,C
    std::vector<std::string> drop;       // --drop COL,...
    std::vector<std::string> keep;       // --keep COL,... (empty: every column)
};

// How a text column's values were put in order, for the codebook.
enum class LevelOrder { text, natural, given };

enum class ColumnKind { numeric, text };

struct Column {
    std::string heading;                 // as in the file
    std::string name;                    // the variable name
    ColumnKind kind = ColumnKind::numeric;
    int field = 0;                       // 0-based field of the CSV record
    std::vector<std::string> levels;     // text values in order, coded 1..k
    LevelOrder order = LevelOrder::text;
    const std::vector<std::string>* givenLevels = nullptr;   // from --levels; null = none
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
    bool caseSeen = false;               // the outcome: a record holds the case value
    std::map<std::string, long> texts;   // distinct present values and their first lines, at most maxCategories + 1
    long tooManyLine = 0;                // where the values first became more than maxCategories
    double largest = 0;                  // the largest stored value, from 0
    long largestLine = 0;                // its (last) line; 0 when no value reached 0
};

// Rows of counts: the columns that hold them and what the first pass found of them.
struct Counts {
    int countColumn = 0;       // 1-based columns among those kept; 0 = none
    int casesColumn = 0;
    int controlsColumn = 0;
    double total = 0;          // the records the rows make, while within the build's limit
    long faultLine = 0;        // the first bad count, or where the total passed the limit
    int faultColumn = 0;
    std::string fault;         // empty: none
    int countFields[2] = {-1, -1};        // the fields of a row that hold the counts, once laid out
    bool madeOutcome = false;             // the last variable is CASE, written per copy
    std::string line;                     // what the counts did, said and put in the codebook
};

struct Run {
    Options options;
    std::FILE* out;            // what was done
    std::FILE* err;            // errors
    std::vector<Column> columns;           // the columns kept, in the file's order
    std::vector<std::string> headings;     // every column's heading, for messages
    std::size_t fieldCount = 0;            // fields of a record
    std::string outcomeColumnText;         // --outcome without =VALUE
    std::string caseValue;                 // the VALUE of --outcome COL=VALUE
    bool haveCaseValue = false;
    long headingLine = 0;      // the first line (the heading, or the first record)
    long records = 0;          // rows that are records
    int outcomeColumn = 0;     // 1-based; 0 = none
    int setColumn = 0;
    long setCount = 0;
    Counts counts;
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

// What the command line asks for besides an import: --help or --version, which answer
// and end.
enum class Answer { none, help, version };
// The command line into run.options; false with status set when the program is to end
// (status 2 after a message), answer set for --help and --version.
bool parseOptions(Run& run, int argc, char** argv, Answer& answer, int& status);
extern const char usageText[];
// The line of --version: "braxel-import 1.0.0".
extern const char versionText[];

// The 1-based column that text names (a heading, then a variable name); 0 when none.
int findColumn(const Run& run, const std::string& text);
// The same among columns: the heading as typed, the heading without case, the name
// without case.
int findColumnIn(const std::vector<Column>& columns, const std::string& text);
// The order of text values: by the number each starts with where every one starts
// with a number, in byte order otherwise; natural tells which it was.
std::vector<std::string> naturalOrder(std::vector<std::string> values, bool& natural);
// The options that choose columns and codes (--drop, --keep, --levels) into options;
// false with a message when the value is not of their form.
bool takeColumnOption(Run& run, const std::string& option, const std::string& value, int& status);
bool isColumnOption(const std::string& option);
// After the heading: the columns of all kept by --drop or --keep, the outcome and its
// case value, the set column and the --levels given to each column, with no message.
// checkChosenColumns then names what was not found: 0, or the exit status after a message.
void chooseColumns(Run& run, const std::vector<Column>& all);
int checkChosenColumns(Run& run, const std::vector<Column>& all);
// The codes of text column c: the order of --levels, checked against the values met,
// or the natural order; 0, or the exit status after a message. --levels given to a
// column of numbers is refused by refuseNumericLevels.
int orderLevels(Run& run, int c);
int refuseNumericLevels(Run& run, int c);
// failAt for kept column c (1-based): the message names its column of the file.
int failInColumn(Run& run, long line, int c, const std::string& message);
// The first pass: one field of column c (1-based) of a record on line, its value
// checked and counted. finishColumn then decides the column's kind, codes and missing
// code: 0, or the exit status after a message naming the first fault in the column.
void scanValue(Run& run, int c, long line, const std::string& field);
int finishColumn(Run& run, int c);
// The second pass: the number the data file holds for a field of column c; false
// when the first pass did not meet that value (the file changed between the passes).
bool codedValue(const Run& run, int c, const std::string& field, double& value);

// Rows of counts (--count, or --cases and --controls). countsGiven: either was asked for;
// findCountColumns finds the columns once the heading is read; isCountColumn: column c
// (1-based) is one of them, neither scanned nor written as a variable.
bool countsGiven(const Options& o);
void findCountColumns(Run& run);
bool isCountColumn(const Run& run, int c);
// The first pass: the counts of one row checked and added up; the records the row makes
// (0 after a fault, which is kept with its line and column).
double scanCounts(Run& run, long line, const std::vector<std::string>& fields);
// Once every row was scanned: 0, or the exit status after a message naming the first
// bad count, the total beyond the build's limit or a wrong choice of columns.
int checkCounts(Run& run);
// Once every column was finished: the count columns taken out, CASE added as the
// outcome, the records set to the counts' total.
void countsLayout(Run& run);
// The second pass: copies[0] records of the row (CASE = 1 with --cases), copies[1]
// with CASE = 0; false when a count is not what the first pass found (the file
// changed). fieldOf: the field of variable c (0-based), -1 for CASE.
bool rowCopies(const Run& run, const std::vector<std::string>& fields, long (&copies)[2]);
int fieldOf(const Run& run, std::size_t c);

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
// The codes of an outcome given with its case value (--outcome COL=VALUE).
std::string outcomeLine(const Run& run);
std::string valuesText(const Run& run);
std::string kindText(const Run& run, int v);

}  // namespace importing
