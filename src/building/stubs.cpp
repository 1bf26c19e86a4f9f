// Provisional model-building procedures until the parameters menu is built.
#include "building/building.h"

void changeParameters() {}
void defineAllMissingValues() {}
bool isAllNinesCode(Real) { return false; }
