// The stop on bad data: the message stays on the screen and on standard error, and
// the program ends with status 1, since a failure must not report success.
#include "console/console.h"
#include "control/state.h"
#include "dataset/dataset.h"
#include "report/report.h"

void stopOnDataError(const std::string& message)
{
    std::size_t start = 0;
    while (start < message.size()) {
        std::size_t end = message.find('\n', start);
        if (end == std::string::npos) end = message.size();
        writeLine(message.substr(start, end - start));
        start = end + 1;
    }
    beep();
    closeReport();   // hands a collected printer report on as well
    endProgram(1, true);
}
