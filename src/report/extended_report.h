// The additional statistics after each results report (the --extended option).
#pragma once

#include <string>
#include <vector>

#include "core/config.h"

struct ExtendedFigures;

// Computes the figures of the fit just reported and writes the section: paged on the
// screen when resultsOnScreen, and to the report stream when the destination is not the
// screen.
void writeExtendedSection(bool resultsOnScreen, Real logLikelihood);
// The section's lines, without line ends.
std::vector<std::string> extendedLines(const ExtendedFigures& figures);
// The figures of the last section written, for any other writer of them.
const ExtendedFigures& lastExtendedFigures();
