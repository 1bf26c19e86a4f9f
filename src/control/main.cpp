// braxel87 and braxel-soft: multiple logistic regression for case-control data.
#include "control/control.h"
#include "control/sessionoptions.h"

int main(int argc, char** argv)
{
    readExtendedOption(argc, argv);
    int status = takeSessionOptions(argc, argv);
    if (status >= 0) return status;
    return runProgram();
}
