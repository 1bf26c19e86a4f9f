// Cases and missing values: missing-value codes, exclusion of incomplete records,
// the record partition and case selection.
#pragma once

#include <cstdint>

void defineMissingValue();
bool modelUsesMissingValues();
std::uint16_t excludeIncompleteRecords();
// Reorders records 1..recordCount with their flags so that 0 comes before 1.
void partitionRecords(std::uint8_t* flags);
void selectCases();
