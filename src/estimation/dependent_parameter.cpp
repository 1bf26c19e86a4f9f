// firstDependentParameter: the first parameter whose information is (nearly) a linear
// combination of the parameters before it.
//
// information  the information matrix, packed lower triangle, 1-based, p rows; read only.
// tolerance    the inversion tolerance of the fit.
// Returns k when the leading k x k block is the first that the Cholesky factorisation
// refuses (a pivot at most the tolerance, or not positive), 0 when none is.
//
// The leading block of k rows is the first k(k+1)/2 entries of the packed storage, so
// each block is factored as it stands; the search runs only after a fit has failed.
#include "estimation/estimation.h"

#include "core/work_tables.h"

int firstDependentParameter(const Real* information, int p, Real tolerance)
{
    static Real block[maxPacked + 1];
    for (int k = 1; k <= p && k <= maxFitParameters; ++k) {
        for (int e = 1; e <= packedSize(k); ++e) block[e] = information[e];
        int status = 0;
        choleskyPacked(block, k, tolerance, status);
        if (status != 0) return k;
    }
    return 0;
}
