// The separation check of the fit just reported, kept with the coefficients it was made
// for: the report of any other fit finds no estimate diverging.
#include "core/state.h"
#include "estimation/separation.h"
#include "model/model.h"
#include "report/report.h"

namespace {

SeparationCheck reported;
const SeparationCheck nothing{};
int checkedCount = 0;
Real checkedCoefficients[maxFitParameters + 1];

bool checkedFitInState()
{
    if (checkedCount != state.parameterCount) return false;
    for (int i = 1; i <= checkedCount; ++i)
        if (toDouble(checkedCoefficients[i]) != toDouble(Real(state.coefficients[i]))) return false;
    return true;
}

}  // namespace

void keepReportedSeparation(const SeparationCheck& check)
{
    reported = check;
    checkedCount = state.parameterCount;
    for (int i = 1; i <= checkedCount; ++i) checkedCoefficients[i] = state.coefficients[i];
}

const SeparationCheck& reportedSeparation() { return checkedFitInState() ? reported : nothing; }

bool termDiverges(int term)
{
    int first = 1;
    for (int t = 1; t < term; ++t) first += termParameterCount(t);
    for (int j = first; j < first + termParameterCount(term); ++j)
        if (j <= state.parameterCount && reportedSeparation().diverging[j]) return true;
    return false;
}
