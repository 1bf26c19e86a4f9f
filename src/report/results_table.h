// The results table: after every fit, one row per parameter appended to a CSV file
// (braxel87 --results FILE.csv), numbers in full precision.
#pragma once

#include <string>

#include "core/fit_report.h"
#include "core/two_by_two_values.h"
#include "platform/platform.h"
#include "report/results_layout.h"

// Names the table; every later fit is appended to it.
void useResultsTable(const std::string& path);
// Appends the rows of the fit just reported (called by writeResultsReport). Nothing
// happens without a table. The first failure to write is told on the screen once; the
// session goes on.
void appendResultsRows(const FitReport& report);
// The text of the rows of the fit, the header row first when header is set.
std::string resultsRowsText(const FitReport& report, int fitNumber, const ClockReading& clock, bool header);
// Appends the rows of kind "table" of one call of the descriptive statistics (one per
// two-by-two comparison), numbered as the next fit; nothing without a table or rows.
void appendTableRows(const TwoByTwoTable& table);
// Their text, the header row first when header is set.
std::string tableRowsText(const TwoByTwoTable& table, int fitNumber, const ClockReading& clock, bool header);
