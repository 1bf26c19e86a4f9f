// The result of the last fit kept aside while another model is fitted on the same
// records (the previous model for the test of added terms, the trend model of a
// factor), and put back afterwards: everything such a fit overwrites.
#pragma once

#include "core/state.h"

struct FitSnapshot {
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

void keepFit(FitSnapshot& kept);
void restoreFit(const FitSnapshot& kept);
