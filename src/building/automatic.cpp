// Automatic mode is not built yet: the menu choice returns at once.
#include "building/building.h"

void automaticMode() {}
