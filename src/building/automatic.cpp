// Automatic mode (main menu choice 3): one model per marked main effect, alone or
// followed by every marked control variable, each fitted and reported in turn into the
// report the main menu has opened.
//
// A variable marked both ways is a control in the other models and stands once, as the
// first term, in its own. Each model replaces the current one, so afterwards the
// current model is the last one built; extendingModel is false, so every report is
// that of a new model. A fit stopped by the user (Esc) stops the whole run: its report
// says so, no further model is fitted, and the model fitted before the run is the
// current one again, as after a stopped fit of the main menu.
#include <string>

#include "building/building.h"
#include "console/console.h"
#include "core/state.h"
#include "model/model.h"
#include "report/report.h"

namespace {

std::uint8_t mainEffectMarks[maxVariables + 1];
std::uint8_t controlMarks[maxVariables + 1];

// A model too large to fit: on a page of its own, its terms (each followed by one
// blank) and the reason; on the screen a beep and a key, so that it can be read.
void reportOversizeModel(const std::string& terms, const std::string& reason)
{
    startPage();
    reportEndLine();
    reportEndLine();
    reportWrite(terms);
    reportEndLine();
    reportEndLine();
    reportWrite(reason);
    reportEndLine();
    if (isScreen()) {
        beep();
        waitKey();
    }
}

// Builds the model of main effect i (followed by the marked controls other than i when
// withControls) and fits it.
void runModel(int i, bool withControls)
{
    int variables[maxVariables + 1];
    int count = 0;
    variables[++count] = i;
    if (withControls) {
        for (int v = 1; v <= state.variableCount; ++v)
            if (controlMarks[v] && v != i) variables[++count] = v;
    }
    if (count > maxTerms) {
        // More controls than the term tables hold: the model cannot be stored. It is
        // reported like a model of too many parameters, and the current model is left
        // empty rather than cut to a model nobody asked for.
        clearTermArrays();
        state.parameterCount = 0;
        std::string terms;
        for (int t = 1; t <= count; ++t) terms += state.variableNames[variables[t]] + " ";
        reportOversizeModel(terms, "NUMBER OF TERMS IS GT " + std::to_string(maxTerms));
        return;
    }
    clearTermArrays();
    for (int t = 1; t <= count; ++t) state.termFirstVariable[t] = std::uint8_t(variables[t]);
    state.termCount = std::uint16_t(count);
    fitAutomaticModel();
}

}  // namespace

void automaticMode()
{
    state.extendingModel = false;
    markVariables("DEFINE INDIVIDUAL MAIN EFFECTS.", mainEffectMarks);
    bool anyMainEffect = false;
    for (int v = 1; v <= state.variableCount; ++v) anyMainEffect = anyMainEffect || mainEffectMarks[v];
    if (!anyMainEffect) return;

    markVariables("DEFINE CONTROL VARIABLES.", controlMarks);
    bool anyControl = false;
    for (int v = 1; v <= state.variableCount; ++v) anyControl = anyControl || controlMarks[v];

    startAutomaticRun();
    for (int i = 1; i <= state.variableCount && !fitStoppedByUser(); ++i)
        if (mainEffectMarks[i]) runModel(i, anyControl);
    endAutomaticRun();
}

void fitAutomaticModel()
{
    deriveTermKinds();
    const int count = countParameters();
    state.parameterCount = std::uint16_t(count);
    if (count > maxParameters) {
        reportOversizeModel(termsLineText(), "NUMBER OF PARAMETERS IS GT " + std::to_string(maxParameters));
        return;
    }
    buildParameterLabels();

    fitOnPreparedRecords(isScreen());
}
