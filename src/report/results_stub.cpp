// Provisional results report until it is built.
#include "report/report.h"

void writeResultsReport(bool, std::int32_t, std::int32_t, Real, Real, int) {}
