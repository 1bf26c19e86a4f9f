// The fit on prepared records: the records with missing codes go behind the complete
// ones for this fit, the conditional method orders the active records by matched set,
// then the fit and its report. A conditional fit also leaves out the records whose
// matched-set variable holds its missing code: they belong to no set, and kept they
// would form one large set of their own. The report counts them.
#include "building/building.h"
#include "cases/cases.h"
#include "console/console.h"
#include "core/state.h"
#include "dataset/dataset.h"

void fitOnPreparedRecords(bool resultsOnScreen)
{
    showWait(true);
    RecordCount activeRecords = state.recordCount;
    state.setCodeRecords = 0;
    if (state.analysisMethod == methodConditional) {
        RecordCount withSet = excludeRecordsWithoutSet();
        state.setCodeRecords = RecordCount(state.recordCount - withSet);
        state.recordCount = withSet;
    }
    if (modelUsesMissingValues()) state.recordCount = excludeIncompleteRecords();
    // The sets prepared at the change of method serve while no record has moved.
    if (state.analysisMethod == methodConditional) prepareMatchedSetsUnlessPrepared();
    showWait(false);
    fitModel(resultsOnScreen);
    // The reordering stays; only the count comes back.
    state.recordCount = activeRecords;
}
