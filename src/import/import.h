// braxel-import: a CSV file in; a data file, a dictionary file and a codebook out, ready
// for braxel87 or braxel-soft.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/config.h"

// One record of the CSV file: its fields and the line it starts on.
struct CsvRow {
    long line;
    std::vector<std::string> fields;
};

// Where the reading stopped: the line and field (1-based) and what went wrong.
struct CsvError {
    long line;
    int column;
    std::string message;
};

// The longest field (heading or value) taken, in bytes: a longer one is refused where
// it stands, before it is kept, shown or written.
constexpr std::size_t maxFieldBytes = 256;

// CSV text read a buffer at a time, from a file or from a text in memory (file null).
struct CsvSource {
    std::FILE* file = nullptr;
    std::string buffer;          // the bytes read and not yet taken (from at on)
    std::size_t at = 0;
    bool readFailed = false;     // the file could not be read to its end
    long line = 1;               // the line of the next byte
};

// Starts reading text, or file from its current position; a UTF-8 byte-order mark at
// the start is passed over.
void openCsvText(CsvSource& source, const std::string& text);
void openCsvFile(CsvSource& source, std::FILE* file);

// The separator of the first line: the most frequent of comma, semicolon and tab
// outside quotes (comma on a tie or when there is none). The file form reads the first
// line (at most a megabyte of it) and leaves the source spent.
char detectSeparator(const std::string& text);
char detectSeparator(CsvSource& source);

// The next record of the source into fields, with the line it starts on: RFC 4180
// quoting (quoted separators, doubled quotes, quoted line breaks), LF, CR LF or CR line
// ends, empty lines skipped. 1 for a record, 0 at the end, -1 at a quoted field the text
// ends inside, at text after a closing quote or at a field longer than maxFieldBytes
// (error says where).
int nextCsvRow(CsvSource& source, char separator, std::vector<std::string>& fields, long& line, CsvError& error);

// The whole of a text split into rows as nextCsvRow does it: at most maxRows rows are
// kept (the rest are counted in rowCount); false at the first error, rows then holding
// the rows before it.
bool readCsv(const std::string& text, char separator, std::size_t maxRows, std::vector<CsvRow>& rows,
             long& rowCount, CsvError& error);

// The variable name of a column heading: upper case, letters, digits and "_" (other
// characters become "_"), at most 8 characters; "V" and the column number when nothing
// is left.
std::string variableNameOf(const std::string& heading, int column);
// Unique names for the headings: a name met before gets a numeric tail (AGE, AGE2, ...)
// that clashes with no other column's name.
std::vector<std::string> uniqueVariableNames(const std::vector<std::string>& headings);

// A text as it may be shown on a terminal or written to the codebook: control bytes
// (C0, DEL and the C1 range written in UTF-8) and bytes that are not UTF-8 become \xHH,
// so that no byte of a CSV file can move the cursor, change the colours or retitle a
// window; other UTF-8 text is kept as it is.
std::string shownText(const std::string& text);

// The missing-value code of a column whose values reach largest: the smallest of 9, 99,
// ..., 9999999 above it; 0 when there is none.
double allNinesCodeAbove(double largest);

// The build whose limits the import keeps: "braxel87" or "braxel-soft"; null otherwise.
const BuildLimits* buildNamed(const std::string& name);

// The whole program: arguments as main receives them; messages to out and err. Exit
// status 0, 1 for an error in the input or the output, 2 for a wrong command line.
int runImport(int argc, char** argv, std::FILE* out, std::FILE* err);
