// Provisional model procedures until the model subsystem is built.
#include "model/model.h"

void defineDummyVariables() {}
int categoryOf(double, int) { return 1; }
int designValue(int, int, double) { return 0; }
bool enterModel(bool) { return true; }
void deriveTermKinds() {}
int countParameters() { return 0; }
void buildParameterLabels() {}
void buildDesignRows(int, int) {}
