// braxel-import: a CSV file made ready for braxel87 and braxel-soft.
#include <cstdio>

#include "import/import.h"

int main(int argc, char** argv) { return runImport(argc, argv, stdout, stderr); }
