// The fit sequence of main menu choices 1 and 2, once a model has been accepted: the
// fit on the prepared records and its report, then the report closed.
#include "building/building.h"
#include "control/control.h"
#include "report/report.h"

void runFitSequence()
{
    fitOnPreparedRecords(true);
    closeReport();
}
