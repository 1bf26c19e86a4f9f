// extendedSectionRequested: whether the results report is followed by the additional
// statistics, asked for by BRAXEL_EXTENDED=1 in the environment. Without it every
// report is written as before.
#include "platform/platform.h"
#include "report/report.h"

bool extendedSectionRequested() { return environmentValue("BRAXEL_EXTENDED") == "1"; }
