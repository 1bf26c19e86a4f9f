// Model building: the program parameters menu and automatic mode.
#pragma once

#include "control/config.h"

void changeParameters();
void defineAllMissingValues();
bool isAllNinesCode(Real value);
void automaticMode();
