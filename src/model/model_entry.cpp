// The model entry of main menu choices 1 and 2: reads the model line, then parses and
// checks it and derives kinds, parameters and labels. A line that is refused is offered
// again as typed, to be mended; Up and Down recall the lines entered before; Esc leaves
// with the model as it was.
#include <cstring>
#include <string>

#include "console/console.h"
#include "core/state.h"
#include "model/model.h"

namespace {

constexpr int modelHistorySize = 20;

// The model lines entered in this run, oldest first. They outlive a new dataset, so
// they are kept here and not in the analysis state that a new dataset resets.
std::string modelHistory[modelHistorySize];
int modelHistoryCount = 0;

void rememberLine(const std::string& line)
{
    if (line.empty()) return;
    if (modelHistoryCount > 0 && modelHistory[modelHistoryCount - 1] == line) return;
    if (modelHistoryCount == modelHistorySize) {
        for (int i = 1; i < modelHistorySize; ++i) modelHistory[i - 1] = modelHistory[i];
        --modelHistoryCount;
    }
    modelHistory[modelHistoryCount++] = line;
}

// The term tables as the entry found them, put back when Esc leaves it.
struct KeptTerms {
    std::uint16_t termCount;
    std::uint16_t parameterCount;
    std::uint8_t first[maxTerms + 1];
    std::uint8_t second[maxTerms + 1];
    std::uint8_t kind[maxTerms + 1];
};

void keepTerms(KeptTerms& kept)
{
    kept.termCount = state.termCount;
    kept.parameterCount = state.parameterCount;
    std::memcpy(kept.first, state.termFirstVariable, sizeof kept.first);
    std::memcpy(kept.second, state.termSecondVariable, sizeof kept.second);
    std::memcpy(kept.kind, state.termKind, sizeof kept.kind);
}

void restoreTerms(const KeptTerms& kept)
{
    state.termCount = kept.termCount;
    state.parameterCount = kept.parameterCount;
    std::memcpy(state.termFirstVariable, kept.first, sizeof kept.first);
    std::memcpy(state.termSecondVariable, kept.second, sizeof kept.second);
    std::memcpy(state.termKind, kept.kind, sizeof kept.kind);
}

// Parses and checks the line and completes the model; false, with the message written
// and the terms before the line in force again, when it is refused.
bool acceptLine(const std::string& line, std::uint16_t termsBefore)
{
    state.termCount = termsBefore;
    if (!parseModel(line) || !checkModelTerms()) {
        state.termCount = termsBefore;
        return false;
    }
    deriveTermKinds();
    int count = countParameters();
    state.parameterCount = std::uint16_t(count);
    if (count > maxParameters) {
        endLine();
        endLine();
        writeLine("NUMBER OF PARAMETERS IS GT " + std::to_string(maxParameters));
        state.termCount = termsBefore;
        return false;
    }
    buildParameterLabels();
    return true;
}

}  // namespace

void clearModelHistory() { modelHistoryCount = 0; }

bool enterModel(bool extending)
{
    KeptTerms kept;
    keepTerms(kept);
    endLine();
    if (extending) {
        writeLine("Add variables");
    } else {
        clearTermArrays();
    }
    writeLine("Enter variable names using blanks as separators");
    endLine();

    const std::uint16_t termsBefore = state.termCount;
    std::string line;
    for (;;) {
        if (!editWrappedLine(line, maxModelLine, modelHistory, modelHistoryCount)) {
            endLine();
            restoreTerms(kept);
            return false;
        }
        endLine();
        rememberLine(line);
        if (acceptLine(line, termsBefore)) return true;
    }
}
