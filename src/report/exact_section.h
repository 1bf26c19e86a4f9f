// The exact conditional inference after each results report (the --exact option).
#pragma once

#include <string>
#include <vector>

struct FitReport;

// Writes the block: paged on the screen when resultsOnScreen, and to the report stream
// when the destination is not the screen.
void writeExactSection(const FitReport& report, bool resultsOnScreen);
// The block's lines, without line ends (at most 79 columns).
std::vector<std::string> exactLines(const FitReport& report);
