// --results and --record, in either form: "--results FILE" or "--results=FILE".
#include "control/sessionoptions.h"

#include <cstdio>
#include <string>

#include "platform/keyrecord.h"
#include "report/results_table.h"

namespace {

// Returns the exit status 2, so that a caller can report and leave in one statement.
int wrongCommandLine(const std::string& message)
{
    std::fprintf(stderr, "braxel: %s\nusage: braxel [--extended] [--results FILE.csv] [--record FILE.keys]\n", message.c_str());
    return 2;
}

}  // namespace

// Works from left to right, and each option takes effect as soon as it has been read.
int takeSessionOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--extended") continue;   // taken by readExtendedOption
        std::string value;
        std::size_t eq = arg.find('=');
        // Splits at the first equals sign, so --results=a=b.csv gives the option --results and the
        // file a=b.csv.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        } else if (arg == "--results" || arg == "--record") {
            if (i + 1 >= argc) return wrongCommandLine("option " + arg + " needs a file name");
            value = argv[++i];
        }
        // Comes before the test for an empty value, so that a stray word is reported as unknown
        // and not as lacking a file name.
        if (arg != "--results" && arg != "--record") return wrongCommandLine("unknown argument " + arg);
        // Reached with an empty value by --results= with nothing after the sign.
        if (value.empty()) return wrongCommandLine("option " + arg + " needs a file name");
        if (arg == "--results") {
            useResultsTable(value);
        } else {
            std::string error;
            if (!startKeyRecording(value, error))
                return wrongCommandLine("cannot record the keys to " + value + ": " + error);
        }
    }
    return -1;
}
