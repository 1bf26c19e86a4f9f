// The stop on bad data: the message stays on the screen and on standard error, and
// the program ends with status 1, since a failure must not report success.
#include "console/console.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "report/report.h"

void stopOnDataError(const std::string& message)
{
    std::size_t start = 0;
    while (start < message.size()) {
        std::size_t end = message.find('\n', start);
        if (end == std::string::npos) end = message.size();
        // The rest of the row is blanked: a stop after the WAIT box writes over the rows
        // of an earlier screen, whose leftovers would run on from the record number.
        writeText(message.substr(start, end - start));
        clearToEndOfLine();
        endLine();
        start = end + 1;
    }
    beep();
    closeReport();   // hands a collected printer report on as well
    endProgram(1, true);
}
