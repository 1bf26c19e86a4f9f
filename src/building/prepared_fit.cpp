// The fit on prepared records: the records with missing codes go behind the complete
// ones for this fit, the conditional method orders the active records by matched set,
// then the fit and its report.
#include "building/building.h"
#include "cases/cases.h"
#include "console/console.h"
#include "core/state.h"
#include "dataset/dataset.h"

void fitOnPreparedRecords(bool resultsOnScreen)
{
    showWait(true);
    RecordCount activeRecords = state.recordCount;
    if (modelUsesMissingValues()) state.recordCount = excludeIncompleteRecords();
    if (state.analysisMethod == methodConditional) {
        prepareMatchedSets();
    }
    showWait(false);
    fitModel(resultsOnScreen);
    // The reordering stays; only the count comes back.
    state.recordCount = activeRecords;
}
