// The model entry of main menu choices 1 and 2: reads the model line key by key with
// its own echo, then parses and checks it and derives kinds, parameters and labels.
#include <string>

#include "console/console.h"
#include "core/state.h"
#include "model/model.h"

bool enterModel(bool extending)
{
    endLine();
    if (extending) {
        writeLine("Add variables");
    } else {
        clearTermArrays();
    }
    writeLine("Enter variable names using blanks as separators");
    endLine();

    std::string line = readEchoedLine(maxModelLine);
    endLine();
    if (!parseModel(line) || !checkModelTerms()) return true;

    deriveTermKinds();
    int count = countParameters();
    state.parameterCount = std::uint16_t(count);
    if (count > maxParameters) {
        endLine();
        endLine();
        writeLine("NUMBER OF PARAMETERS IS GT " + std::to_string(maxParameters));
        return true;
    }
    buildParameterLabels();
    return false;
}
