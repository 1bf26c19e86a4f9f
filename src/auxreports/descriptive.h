// Descriptive statistics (main menu choice 11): the working storage of one call and the
// steps shared by its files.
#pragma once

#include <string>

#include "core/config.h"
#include "core/state.h"
#include "core/two_by_two_values.h"

// Characters the input line holds; further keys are refused with a beep.
constexpr int maxVariableListLine = 500;
// Characters of a word that take part in the lookup and in the message.
constexpr int maxVariableListWord = 20;
// Rows of one variable's table: 9 categories and the category of the missing-value code.
constexpr int maxCategoryRows = maxCategories + 1;

// The variables to tabulate, in the order typed (or in variable order for ALL).
struct VariableList {
    int count;
    int variables[maxVariables + 1];   // 1-based
};

// Counts of one variable over records 1..recordCount: one row for a single variable,
// one per category (and one for a missing-value code) for a factor.
struct CategoryCounts {
    int rows;
    int total[maxCategoryRows + 1];           // 1-based
    int cases[maxCategoryRows + 1];
    int controls[maxCategoryRows + 1];
};

enum ListProblem { listOk, listUnknownName, listFull };

// The input dialogue; false when the line named no usable list (its message has been
// shown and a key read).
bool readVariableList(VariableList& list);
// The list of one upper-case input line as readVariableList builds it; on
// listUnknownName, badWord holds the word that ended it.
ListProblem variableListFromLine(const std::string& line, VariableList& list, std::string& badWord);
void countCategories(int v, CategoryCounts& counts);
// The range of row k of factor v's table of rows rows: "<= c1", "(c(k-1),ck]", "> c(rows-1)".
std::string categoryRangeText(int v, int k, int rows);
// Counts and writes the table of every listed variable to the open report channel.
void tabulateVariables(const VariableList& list);

// The odds-ratio tables of the additional statistics (--extended).

// Why a listed variable has no odds-ratio table.
enum OddsRatioProblem { oddsRatioRows, oddsRatioManyValues, oddsRatioNotZeroOne };

// One listed variable: its comparisons rows first..first + count - 1 of the table, or
// the problem that skipped it.
struct OddsRatioEntry {
    int variable;
    int first;
    int count;
    int problem;
};

// The section of one call: the comparisons of every listed variable and how they are
// stratified.
struct OddsRatioSection {
    bool matchedSets;            // stratified by the matched sets (conditional method)
    int stratification;          // else the stratification variable, or 0
    int entryCount;
    OddsRatioEntry entries[maxVariables + 1];   // 1-based
    TwoByTwoTable table;
};

// Under the unconditional method asks for the stratification variable (Enter: none)
// until the answer is usable; 0 for none.
int readStratificationVariable();
// The figures of every listed variable over the session's active records. Under the
// conditional method the records are ordered by matched set first, as for a fit (the
// records without a set code left out).
void buildOddsRatioSection(const VariableList& list, int stratification, OddsRatioSection& section);
// Writes the section to the open report channel, paged as the table of counts.
void writeOddsRatioSection(const OddsRatioSection& section);
