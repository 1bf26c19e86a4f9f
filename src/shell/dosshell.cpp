// dosShell, the main menu's temporary exit, and its progress callback.
#include "console/console.h"
#include "console/screen.h"
#include "shell/shell.h"

// Zero would also reach the default text, so the caller tests for success first; a positive start
// error such as 2 gives "DOS error code #2".
std::string shellStatusMessage(int status)
{
    switch (status) {
    case -1: return "Insufficient memory to store free list.";
    case -2: return "DOS setblock error before EXEC call.";
    case -3: return "DOS setblock error after EXEC call  -- critical error!";
    case -4: return "Insufficient memory to run DOS command.";
    default: return "DOS error code #" + std::to_string(status);
    }
}

void shellProgress(int phase, std::uint64_t kilobytes)
{
    // Phases 0 and 3 match neither branch and write nothing.
    if (phase == 1) {
        endLine();
        writeText("approximately " + std::to_string(kilobytes) + " kbytes available.");
        endLine();
        writeText("Type exit to return to program...");
        endLine();
    } else if (phase == 2) {
        // dosShell passes an empty command, for which phase 2 comes only after a failed start, so
        // leaving the shell normally needs no key.
        writeText("Press any key to continue... ");
        readKey();
    }
}

void dosShell()
{
    // The empty command makes the processor interactive and also brings phase 1 with its kilobytes
    // line.
    int status = execCommand("", true, shellProgress);
    if (status != 0) {
        endLine();
        writeText(shellStatusMessage(status));
        endLine();
        writeText("Press any key to continue ...");
        endLine();
        readKey();
    }
}
