// readPlotOption(argc, argv): the plot file of the command line, "--plot FILE" or
// "--plot=FILE", after every fit of the run written as an SVG forest plot (see
// report/forest.h; the last --plot counts). Other arguments are left to the rest of the
// command line. Returns false, after a message on standard error, when --plot has no
// file name.
#include <cstdio>
#include <string>

#include "control/config.h"
#include "control/control.h"
#include "report/forest.h"

bool readPlotOption(int argc, char** argv)
{
    const std::string option = "--plot";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string name;
        if (arg == option) {
            if (i + 1 < argc) name = argv[++i];
        } else if (arg.rfind(option + "=", 0) == 0) {
            name = arg.substr(option.size() + 1);
        } else {
            continue;
        }
        if (name.empty() || name.rfind("--", 0) == 0) {
            std::fprintf(stderr, "%s: --plot needs the name of the SVG file to write, as in --plot fit.svg\n",
                         programFileName);
            return false;
        }
        setPlotFileName(name);
    }
    return true;
}
