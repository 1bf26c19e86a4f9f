// The option of the additional statistics: "--extended" among the arguments, or the
// environment variable BRAXEL_EXTENDED set to 1. Other arguments are left alone.
#include <cstring>

#include "control/control.h"
#include "control/state.h"
#include "shell/shell.h"

void readExtendedOption(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--extended") == 0) state.extendedReport = true;
    if (getEnvironment("BRAXEL_EXTENDED") == "1") state.extendedReport = true;
}
