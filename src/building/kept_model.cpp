// copyCurrentModel and putBackCurrentModel: the current model's terms, parameters,
// labels and fit copied aside and back.
#include "building/kept_model.h"

#include <cstring>

namespace {

// The fields a fit overwrites, from one holder to the other (the state and the copy
// name them alike), so that keeping and restoring copy the same list.
template <typename To, typename From>
void copyFitFields(To& to, const From& from)
{
    to.termCount = from.termCount;
    std::memcpy(to.termKind, from.termKind, sizeof to.termKind);
    to.parameterCount = from.parameterCount;
    for (int p = 0; p <= maxFitParameters; ++p) {
        to.parameterLabel[p] = from.parameterLabel[p];
        to.parameterValueLabel[p] = from.parameterValueLabel[p];
        to.parameterCutpointLabel[p] = from.parameterCutpointLabel[p];
    }
    std::memcpy(to.parameterRole, from.parameterRole, sizeof to.parameterRole);
    std::memcpy(to.coefficients, from.coefficients, sizeof to.coefficients);
    std::memcpy(to.covariance, from.covariance, sizeof to.covariance);
    to.initialLogLikelihood = from.initialLogLikelihood;
}

}  // namespace

void copyCurrentModel(CurrentModelCopy& kept) { copyFitFields(kept, state); }

void putBackCurrentModel(const CurrentModelCopy& kept) { copyFitFields(state, kept); }
