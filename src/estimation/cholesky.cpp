// choleskyPacked: Cholesky factor of a symmetric matrix in packed storage.
//
// a       the lower triangle row by row, 1-based: element (i, j), j <= i, is entry
//         packedIndex(i, j); n rows. Overwritten by the factor L with matrix = L L'.
// tol     relative pivot tolerance: pivot i is near-singular when it is at most
//         |tol * a(i, i)|, a(i, i) being the input diagonal element.
// status  -1: n < 1, or a pivot was zero or negative (the array then holds a partial
//         factor); 0: every pivot from the second on passed the test; k > 0: pivot k + 1
//         was the first near-singular one from the second on. A near-singular pivot does
//         not stop the factorisation.
//
// Column by column, in the working real.
#include "estimation/estimation.h"

#include "core/work_tables.h"

void choleskyPacked(Real* a, int n, Real tolerance, int& status)
{
    if (n < 1) {
        status = -1;
        return;
    }
    status = 0;
    int d = 0;   // entry of the diagonal element (i, i)
    for (int i = 1; i <= n; ++i) {
        d += i;
        int k = d;   // entry of element (m, i)
        Real limit = realAbs(tolerance * Real(a[d]));
        Real r = 0;   // reciprocal of the diagonal of L in this column
        for (int m = i; m <= n; ++m) {
            // The products are formed at full precision before they are added.
            Real sum = 0;
            for (int l = 1; l <= i - 1; ++l) sum = addProduct(sum, toDouble(a[d - l]), toDouble(a[k - l]));
            sum = Real(a[k]) - sum;
            if (m == i) {
                if (sum - limit <= Real(0)) {
                    if (sum <= Real(0)) {
                        status = -1;
                        return;
                    }
                    if (status <= 0) status = i - 1;
                }
                Real root = realSqrt(sum);
                a[k] = root;
                r = Real(1) / root;
            } else {
                a[k] = sum * r;
            }
            k += m;
        }
    }
}
