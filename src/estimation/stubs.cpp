// Provisional estimation procedures until the fit is built.
#include "estimation/estimation.h"

void fitModel(bool) {}
CycleOutcome iterateFit(bool) { return CycleOutcome{0, true, Real(0), Real(0)}; }
Real boundedExp(Real x) { return realExp(x); }
Real upperOddsLimit(Real b, Real) { return boundedExp(b); }
Real lowerOddsLimit(Real b, Real) { return boundedExp(b); }
