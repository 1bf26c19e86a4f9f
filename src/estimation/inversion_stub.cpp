// Provisional inversion until the packed Cholesky routines are built.
#include "estimation/estimation.h"

void choleskyPacked(Cell*, int, Real, int& status) { status = -1; }
void invertPacked(Cell*, int, Real, int& status) { status = -1; }
