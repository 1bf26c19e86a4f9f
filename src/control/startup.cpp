// Start-up and shutdown: the console is prepared, the state reset, the first dataset
// opened, then the main menu runs until the user leaves for good.
#include <cstdlib>
#include <new>

#include "console/console.h"
#include "control/control.h"
#include "core/datamatrix.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "report/report.h"

namespace {

// Text mode words as the PC reports them: colour or monochrome 80 x 25, and the flag
// of the 8 x 8 font that gives 43 rows.
constexpr std::uint16_t colourTextMode = 3;
constexpr std::uint16_t monochromeTextMode = 7;
constexpr std::uint16_t smallFontFlag = 0x100;

// Whenever and however the program ends, the cursor gets its normal shape back.
void restoreCursorAtExit() { setCursorShape(state.normalCursorShape); }

// A failed allocation anywhere ends in the memory stop.
void allocationFailed() { stopForMemory(); }

}  // namespace

int runProgram()
{
    std::set_new_handler(allocationFailed);
    int rows = openTerminal();
    std::atexit(restoreCursorAtExit);
    detectDisplay();

    state.startupTextMode = std::uint16_t((state.colourDisplay ? colourTextMode : monochromeTextMode) |
                                          (rows >= 43 ? smallFontFlag : 0));
    state.screenRows = (state.startupTextMode & smallFontFlag) ? 43 : 25;
    initScreen(state.screenRows);
    if (state.colourDisplay) {
        state.normalCursorShape = 0x0607;
        state.insertCursorShape = 0x0507;
    } else {
        state.normalCursorShape = 0x0B0C;
        state.insertCursorShape = 0x090C;
    }

    resetAnalysisState(true);
    runDatasetDialogue();
    allocateDataMatrix();
    loadRecords();
    chooseDestination();
    showWait(true);
    validateOutcomes();
    showWait(false);

    runMainMenu();

    setCursorShape(state.normalCursorShape);
    clearScreen();
    refreshTerminal();
    closeTerminal();
    return 0;
}
