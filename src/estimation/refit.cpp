// refitPreviousModel: the previous model fitted again on the records of an extended fit.
//
// The test of added terms is the difference of two likelihood-ratio statistics, a
// likelihood-ratio test only when both fits saw the same records. An added variable
// with missing codes (or a selection of cases between the fits) leaves the extended fit
// fewer records: then the previous model, terms 1..previousTermCount, is fitted again,
// without showing its cycles, on the records 1..recordCount of the extended fit, and
// its statistic replaces previousLikelihoodRatio. Both statistics then start from the
// same log-likelihood of cycle 1, and their difference is twice the difference of the
// two maximised log-likelihoods. When the previous model no longer has the parameters
// it was reported with (a factor redefined since) or its fit fails, additionUntested is
// set and the report says that the two fits cannot be compared.
//
// Everything the refit overwrites (coefficients, covariance, the work matrix, the
// initial log-likelihood, the parameter count, labels and roles) is the extended fit's
// result: it is kept aside and put back.
#include "core/state.h"
#include "estimation/estimation.h"
#include "estimation/fit_snapshot.h"
#include "model/model.h"

namespace {

FitSnapshot kept;   // the extended fit while the previous model is fitted again

}  // namespace

void refitPreviousModel()
{
    keepFit(kept);
    state.additionUntested = true;
    state.termCount = std::uint16_t(state.previousTermCount);
    deriveTermKinds();
    int parameters = countParameters();
    // The unconditional fit adds the constant to the count it was reported with.
    int reported = parameters + (state.analysisMethod == methodConditional ? 0 : 1);
    if (state.previousTermCount >= 0 && parameters <= maxParameters && reported == state.previousParameterCount) {
        state.parameterCount = std::uint16_t(parameters);
        buildParameterLabels();
        CycleOutcome previous = iterateFit();
        if (!previous.singular) {
            state.previousLikelihoodRatio = Real(2) * (previous.logLikelihood - state.initialLogLikelihood);
            state.additionUntested = false;
        }
    }
    restoreFit(kept);
    deriveTermKinds();
}
