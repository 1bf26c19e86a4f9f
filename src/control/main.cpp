// braxel87 and braxel-soft: multiple logistic regression for case-control data.
#include "control/control.h"

int main(int argc, char** argv)
{
    if (!readPlotOption(argc, argv)) return 1;
    return runProgram();
}
