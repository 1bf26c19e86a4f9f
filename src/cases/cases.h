// Cases and missing values: missing-value codes, exclusion of incomplete records,
// the record partition and case selection.
#pragma once

#include <cstdint>

#include "core/config.h"

void defineMissingValue();
bool modelUsesMissingValues();
RecordCount excludeIncompleteRecords();
// Reorders records 1..recordCount with their flags so that 0 comes before 1.
// flags[r] belongs to record r (1-based, room for maxRecords + 1 entries).
void partitionRecords(std::uint8_t* flags);
void selectCases();

// The largest value of a variable over the active records, starting from 0.
double largestActiveValue(int variable);
// Gives a variable without a missing value the code; a factor loses its top category.
void setMissingValue(int variable, double code);
// Removes a variable's missing value; a factor gets its top category back.
void clearMissingValue(int variable);
