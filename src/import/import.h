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

// The separator of the first line: the most frequent of comma, semicolon and tab
// outside quotes (comma on a tie or when there is none).
char detectSeparator(const std::string& text);
// Splits text (a byte-order mark already removed) into rows: RFC 4180 quoting (quoted
// separators, doubled quotes, quoted line breaks), LF, CR LF or CR line ends. Empty lines
// are skipped. Stops with false at a quoted field the text ends inside, or at text after
// a closing quote, rows then holding the rows before it; at most maxRows rows are kept
// (the rest are counted in rowCount).
bool readCsv(const std::string& text, char separator, std::size_t maxRows, std::vector<CsvRow>& rows,
             long& rowCount, CsvError& error);

// The variable name of a column heading: upper case, letters, digits and "_" (other
// characters become "_"), at most 8 characters; "V" and the column number when nothing
// is left.
std::string variableNameOf(const std::string& heading, int column);
// Unique names for the headings: a name met before gets a numeric tail (AGE, AGE2, ...)
// that clashes with no other column's name.
std::vector<std::string> uniqueVariableNames(const std::vector<std::string>& headings);

// The missing-value code of a column whose values reach largest: the smallest of 9, 99,
// ..., 9999999 above it; 0 when there is none.
double allNinesCodeAbove(double largest);

// The build whose limits the import keeps: "braxel87" or "braxel-soft"; null otherwise.
const BuildLimits* buildNamed(const std::string& name);

// The whole program: arguments as main receives them; messages to out and err. Exit
// status 0, 1 for an error in the input or the output, 2 for a wrong command line.
int runImport(int argc, char** argv, std::FILE* out, std::FILE* err);
