// Cases and missing values: missing-value codes, exclusion of incomplete records,
// the record partition and case selection.
#pragma once

#include <cstdint>
#include <string>

#include "core/config.h"

void defineMissingValue();
bool modelUsesMissingValues();
RecordCount excludeIncompleteRecords();
// Moves the active records whose matched-set variable holds its missing code behind the
// others, for the time of a conditional fit; returns the number of the others.
RecordCount excludeRecordsWithoutSet();
// Reorders records 1..recordCount with their flags so that 0 comes before 1.
// flags[r] belongs to record r (1-based, room for maxRecords + 1 entries).
void partitionRecords(std::uint8_t* flags);
void selectCases();

// The largest value of a variable over the active records, starting from 0.
double largestActiveValue(int variable);
// Gives a variable without a missing value the code; a factor loses its top category.
void setMissingValue(int variable, double code);
// Asked before a code on a factor's top category takes other values with it: they join
// the category below, or a two-category factor loses its design variables. True when
// the code may be set: nothing to ask, or the answer Y. A sweep over many variables
// names the variable in the warning; choice 7 passes an empty name.
bool confirmPooling(int v, double code, const std::string& variableName);
// Removes a variable's missing value; a factor gets its top category back.
void clearMissingValue(int variable);
