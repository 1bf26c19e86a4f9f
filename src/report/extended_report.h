// The additional statistics after each results report (the --extended option).
#pragma once

#include <string>
#include <vector>

#include "core/config.h"

struct FitReport;

// Writes the section of the fit's additional statistics: paged on the screen when
// resultsOnScreen, and to the report stream when the destination is not the screen.
void writeExtendedSection(const FitReport& report, bool resultsOnScreen);
// The section's lines, without line ends.
std::vector<std::string> extendedLines(const FitReport& report);
