// Start-up and shutdown: the console is prepared, the state reset, the first dataset
// opened, then the main menu runs until the user leaves for good.
#include <cstdlib>
#include <new>

#include "console/console.h"
#include "control/control.h"
#include "core/datamatrix.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "platform/keyrecord.h"
#include "platform/platform.h"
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

// The rows of the screen, and the settings noted in a recording made now. A replay of
// a recording that notes its settings runs on the rows it was recorded on (a script has
// no terminal of its own to size the screen), and stops before its first key when its
// additional statistics differ from this run's, which would make every results report
// ask for another number of keys.
int settleRecordingSettings(int rows)
{
    RecordingSettings recorded = {rows, state.extendedReport};
    RecordedSettings found = keysFromScript() ? readRecordedSettings(recorded) : RecordedSettings::none;
    if (found == RecordedSettings::unreadable)
        endProgram(2, false,
                   "braxel: the settings line at the start of this recording of keys cannot be read\n"
                   "(a recording notes ROWS=25 or ROWS=43, and EXTENDED=0 or EXTENDED=1)\n");
    if (found == RecordedSettings::found && recorded.extended != state.extendedReport)
        endProgram(2, false,
                   recorded.extended
                       ? "braxel: this recording of keys was made with the additional statistics;\n"
                         "replay it with --extended (or BRAXEL_EXTENDED=1), or it would run out of step\n"
                       : "braxel: this recording of keys was made without the additional statistics;\n"
                         "replay it without --extended and BRAXEL_EXTENDED, or it would run out of step\n");
    noteRecordingSettings(recorded);
    return recorded.rows;
}

}  // namespace

int runProgram()
{
    // The memory stop of every layer, and the new handler's, shows its message on the screen.
    setMemoryStop(showMemoryStop);
    std::set_new_handler(allocationFailed);
    int rows = settleRecordingSettings(openTerminal());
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
