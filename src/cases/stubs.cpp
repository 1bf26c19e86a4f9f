// Provisional case procedures until missing values and case selection are built.
#include "cases/cases.h"

void defineMissingValue() {}
bool modelUsesMissingValues() { return false; }
std::uint16_t excludeIncompleteRecords() { return 0; }
void partitionRecords(std::uint8_t*) {}
void selectCases() {}
