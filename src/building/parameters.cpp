// The program parameters menu (main menu choice 5): iteration limit, convergence
// criterion, inversion tolerance, output destination, confidence level, the method of
// analysis and the all-nines missing values. It always writes to the screen.
#include <cstdio>
#include <string>

#include "building/building.h"
#include "console/console.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "report/report.h"

namespace {

const std::string indent(20, ' ');

std::string integerText(long value, int width)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%*ld", width, value);
    return buffer;
}

void drawParametersMenu()
{
    drawTitleBox();
    endLine();
    writeText(indent + "       PARAMETERS TO CHANGE");
    endLine();
    endLine();
    const std::string method = state.analysisMethod == methodConditional ? "CONDITIONAL" : "UNCONDITIONAL";
    const std::string items[] = {
        "  1. Maximum number of iterations (" + std::to_string(state.maxIterations) + ")",
        "  2. Convergence criterion (" + formatFixed(toDouble(state.convergenceCriterion), 15, 12) + ")",
        "  3. Tolerance criterion (" + formatFixed(toDouble(state.inversionTolerance), 15, 12) + ")",
        "  4. Output destination (" + state.destinationName + ")",
        "  5. Level for confidence limits (" + integerText(state.confidenceLevel, 3) + "%)",
        "  6. Type of analysis (" + method + ")",
        "  7. Define all missing values",
        "  8. Return to main menu",
    };
    for (const std::string& item : items) {
        writeText(indent + item);
        endLine();
    }
    endLine();
    writeText(indent + "  Enter choice? ");
}

// Choices 2 and 3: an empty or zero entry keeps the old value; a negative one is refused
// as an invalid number (no step and no pivot could meet it, so every fit would run to
// the limit or fail).
void changeCriterion(Real& field, const char* prompt)
{
    Real old = field;
    endLine();
    writeText(prompt);
    Real entered = readReal(field, 10, true);
    field = toDouble(entered) == 0.0 ? old : entered;
}

void changeConfidenceLevel()
{
    endLine();
    endLine();
    int x = whereX();
    int y = whereY();
    do {
        gotoXY(x, y);
        writeText("Enter level for confidence limits? (90,95,99) ");
        state.confidenceLevel = readInteger(state.confidenceLevel, 0, 0);
    } while (state.confidenceLevel != 90 && state.confidenceLevel != 95 && state.confidenceLevel != 99);
    state.confidenceZ = state.confidenceLevel == 90 ? Real(1.645)
                      : state.confidenceLevel == 95 ? Real(1.96)
                                                    : Real(2.576);
}

// Choice 6: conditional becomes unconditional and back. The conditional method needs a
// matched-set variable whose values are usable set numbers, and the records ordered by
// set; either way the model is dropped. Leaving the prompt keeps the method, the model
// and the records as they were.
void switchMethod()
{
    if (state.analysisMethod == methodConditional) {
        state.analysisMethod = methodUnconditional;
    } else {
        if (!askMatchedSetVariable()) return;
        state.analysisMethod = methodConditional;
        endLine();
        showWait(true);
        prepareMatchedSets();
        showWait(false);
    }
    state.termCount = 0;
}

}  // namespace

void changeParameters()
{
    for (;;) {
        drawParametersMenu();
        HelpPlace outer = setHelpPlace(helpParameters);
        char choice = chooseKey("12345678");
        setHelpPlace(outer);
        endLine();
        endLine();
        switch (choice) {
        case '1':
            endLine();
            writeText("Enter new value for maximum iterations? ");
            // A limit below 1 would report a one-step estimate as converged.
            state.maxIterations = readInteger(state.maxIterations, 1, 32767);
            break;
        case '2': changeCriterion(state.convergenceCriterion, "Enter new value for convergence criterion? "); break;
        case '3': changeCriterion(state.inversionTolerance, "Enter new value for inversion tolerance? "); break;
        case '4': chooseDestination(); break;
        case '5': changeConfidenceLevel(); break;
        case '6': switchMethod(); break;
        case '7': defineAllMissingValues(); break;
        default: return;
        }
    }
}
