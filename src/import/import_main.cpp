// braxel-import: a CSV file made ready for braxel87, braxel-soft and braxel-large.
#include <cstdio>

#include "import/import.h"
#include "platform/temporaries.h"

int main(int argc, char** argv)
{
    installTemporaryCleanup();
    return runImport(argc, argv, stdout, stderr);
}
