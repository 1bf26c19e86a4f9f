// The stop for shortage of memory on the screen: the message after the text shown, and
// the program ends with status 1.
#include "console/console.h"

namespace {

// Writes a text without making a string of it, so the stop works with no memory left.
void writeRaw(const char* text)
{
    while (*text) writeChar(static_cast<std::uint8_t>(*text++));
    endLine();
}

}  // namespace

void showMemoryStop()
{
    // A failed allocation while the message is written ends the program at once.
    static bool stopping = false;
    if (stopping) endProgram(1, true);
    stopping = true;
    setTextAttribute(attrNormal);
    endLine();
    writeRaw("Failure to run was due to the limited amount of memory available.");
    writeRaw("This version of braxel requires at least 512 Kbytes of RAM.");
    writeRaw("It is also possible that DOS-resident programs are causing the problem.");
    writeRaw("Try re-running braxel after booting the computer with a DOS");
    writeRaw("system diskette in drive A.");
    endLine();
    endLine();
    endProgram(1, true);
}
