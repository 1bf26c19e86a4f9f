// Model building: the program parameters menu and automatic mode.
#pragma once

#include <cstdint>
#include <string>

#include "core/config.h"

void changeParameters();
void defineAllMissingValues();
bool isAllNinesCode(Real value);
void automaticMode();

// Automatic mode: one marking screen under heading; marks[v] := 1 for every variable
// the user marked, 0 for the others (marks has room for maxVariables + 1 entries).
void markVariables(const std::string& heading, std::uint8_t* marks);
// Checks, prepares, fits and reports the model that stands in the term arrays.
void fitAutomaticModel();
