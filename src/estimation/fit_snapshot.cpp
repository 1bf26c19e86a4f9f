// keepFit and restoreFit: the fitted model's terms, parameters, labels and results
// copied aside and back.
#include "estimation/fit_snapshot.h"

#include <cstring>

// Lets a caller put another model through the shared state and then return to the earlier one:
// keepFit fills a snapshot the caller owns, and restoreFit writes the same fields back over state.
// The two field lists must match, since a field copied in only one direction would leave state
// mixing two fits.
void keepFit(FitSnapshot& kept)
{
    kept.termCount = state.termCount;
    std::memcpy(kept.termKind, state.termKind, sizeof kept.termKind);
    kept.parameterCount = state.parameterCount;
    // Runs over every slot, 0 to maxFitParameters inclusive, whatever parameterCount is, so no
    // label depends on the count.
    for (int p = 0; p <= maxFitParameters; ++p) {
        kept.parameterLabel[p] = state.parameterLabel[p];
        kept.parameterCutpointLabel[p] = state.parameterCutpointLabel[p];
    }
    std::memcpy(kept.parameterRole, state.parameterRole, sizeof kept.parameterRole);
    std::memcpy(kept.coefficients, state.coefficients, sizeof kept.coefficients);
    std::memcpy(kept.covariance, state.covariance, sizeof kept.covariance);
    std::memcpy(kept.informationMatrix, state.informationMatrix, sizeof kept.informationMatrix);
    kept.initialLogLikelihood = state.initialLogLikelihood;
}

// Needs a snapshot that keepFit has filled, because nothing here checks it before state is
// overwritten.
void restoreFit(const FitSnapshot& kept)
{
    state.termCount = kept.termCount;
    // The size is that of the destination array, so the snapshot's array must be at least as
    // large.
    std::memcpy(state.termKind, kept.termKind, sizeof state.termKind);
    state.parameterCount = kept.parameterCount;
    for (int p = 0; p <= maxFitParameters; ++p) {
        state.parameterLabel[p] = kept.parameterLabel[p];
        state.parameterCutpointLabel[p] = kept.parameterCutpointLabel[p];
    }
    std::memcpy(state.parameterRole, kept.parameterRole, sizeof state.parameterRole);
    std::memcpy(state.coefficients, kept.coefficients, sizeof state.coefficients);
    std::memcpy(state.covariance, kept.covariance, sizeof state.covariance);
    std::memcpy(state.informationMatrix, kept.informationMatrix, sizeof state.informationMatrix);
    state.initialLogLikelihood = kept.initialLogLikelihood;
}
