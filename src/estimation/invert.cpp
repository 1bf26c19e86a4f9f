// invertPacked: inverse of a symmetric positive definite matrix in packed storage.
//
// a       the lower triangle row by row, 1-based (packedIndex), n rows; overwritten by
//         the lower triangle of the inverse.
// tol     the relative pivot tolerance of choleskyPacked.
// status  as choleskyPacked; with a negative status the array holds a partial factor
//         and nothing more is done, otherwise it holds the inverse (also when a pivot
//         was near-singular).
//
// After the factorisation A = L L', L is inverted in place column by column from the
// last, each column from the bottom up, so that the entries of L still needed above the
// row being written are untouched; then A^-1 = (L^-1)' L^-1 is formed column by column
// from the first, top down, reading only columns at or right of the one written and rows
// below it.
#include "estimation/estimation.h"

#include "core/work_tables.h"

void invertPacked(Real* a, int n, Real tolerance, int& status)
{
    choleskyPacked(a, n, tolerance, status);
    if (status < 0) return;

    // L^-1 in place.
    int nn = packedSize(n);
    int d = nn;   // entry of the diagonal element (r, r)
    int c = nn;   // entry of element (n, r)
    for (int i = 1; i <= n; ++i) {
        int r = n - i + 1;
        Real q = Real(1) / Real(a[d]);
        a[d] = q;
        int m = n;
        int e = c;   // entry of element (row, r), rows n down to r + 1
        for (int j = 1; j <= i - 1; ++j) {
            --m;
            Real w = 0;
            int ia = d, ib = e;
            for (int l = r; l <= m; ++l) {
                ++ib;
                ia += l;
                w = addProduct(w, toDouble(a[ib]), toDouble(a[ia]));
            }
            a[e] = -w * q;
            e -= m;
        }
        d -= m;
        --c;
    }

    // (L^-1)' L^-1 in place.
    d = 0;
    for (int i = 1; i <= n; ++i) {
        d += i;
        int e = d;   // entry of element (j, i)
        for (int j = i; j <= n; ++j) {
            Real w = 0;
            int ia = e;   // element (l, i)
            for (int l = j; l <= n; ++l) {
                int ib = ia + j - i;   // element (l, j)
                w = addProduct(w, toDouble(a[ia]), toDouble(a[ib]));
                ia += l;
            }
            a[e] = w;
            e += j;
        }
    }
}
