// One-key input and the beep.
#include "console/console.h"

int readKey()
{
    // The device decodes extended keys into 128 + scan code already.
    refreshTerminal();
    return nextKey();
}

void beep() { ringTerminalBell(); }

void waitKey() { (void)readKey(); }
