// The auxiliary reports are not built yet: their menu choices return at once.
#include "auxreports/auxreports.h"

void printCovarianceMatrix() {}
void displayDictionary() {}
void descriptiveStatistics() {}
