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
// A section after the results report: its lines paged on the screen when the results
// were shown there (pages of the screen's rows less two, each closed by the MORE box),
// and written to the report stream when the destination is not the screen.
void writeSectionLines(const std::vector<std::string>& lines, bool resultsOnScreen);
