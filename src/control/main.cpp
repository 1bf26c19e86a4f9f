// braxel87 and braxel-soft: multiple logistic regression for case-control data.
#include "control/control.h"
#include "platform/keyrecord.h"

int main(int argc, char** argv)
{
    int status = readCommandLine(argc, argv);
    return status == commandLineRun ? statusAfterRecording(runProgram()) : status;
}
