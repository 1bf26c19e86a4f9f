// tellAndWait: a message that something could not be done, on a line of its own and
// blanked to its end (the screen may still hold a listing), then "Press any key to
// continue..." with a beep, and a key.
#include "console/console.h"
#include "console/screen.h"

void tellAndWait(const std::string& what)
{
    if (whereX() != 1) endLine();
    writeText(what);
    clearToEndOfLine();
    endLine();
    writeText("Press any key to continue...");
    clearToEndOfLine();
    endLine();
    beep();
    waitKey();
}
