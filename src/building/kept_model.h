// The session's current model with its fit (terms, kinds, parameters, labels and roles,
// coefficients, covariance), kept by building/ while the user tries another model, so
// that a fit or an automatic run stopped with Esc can give it back. Refits of
// statistics never need it: they fit other model values and leave the session alone.
#pragma once

#include "core/state.h"

struct CurrentModelCopy {
    decltype(AnalysisState::termCount) termCount;
    decltype(AnalysisState::termKind) termKind;
    decltype(AnalysisState::parameterCount) parameterCount;
    decltype(AnalysisState::parameterLabel) parameterLabel;
    decltype(AnalysisState::parameterValueLabel) parameterValueLabel;
    decltype(AnalysisState::parameterCutpointLabel) parameterCutpointLabel;
    decltype(AnalysisState::parameterRole) parameterRole;
    decltype(AnalysisState::coefficients) coefficients;
    decltype(AnalysisState::covariance) covariance;
    decltype(AnalysisState::initialLogLikelihood) initialLogLikelihood;
};

void copyCurrentModel(CurrentModelCopy& kept);
void putBackCurrentModel(const CurrentModelCopy& kept);
