// Weighted outer products added to a packed lower triangle: the innermost loop of every
// fit cycle. Two rows are taken at once so that each entry of the triangle is loaded and
// stored once for two records. Each entry is rounded to the working real once per
// store: the products and their sum are formed at full precision first.
#pragma once

#include "control/config.h"
#include "control/state.h"

// info += wa a a^T (p values, 1-based).
inline void addOuterProduct(Real* __restrict info, int p, const Real* __restrict a, Real wa)
{
    for (int i = 1; i <= p; ++i) {
        Real ca = wa * a[i];
        if (ca == Real(0.0)) continue;   // a zero design value adds nothing
        Real* __restrict row = info + packedIndex(i, 1) - 1;
        const double c = toDouble(ca);
        for (int l = 1; l <= i; ++l) row[l] = Real(toDouble(row[l]) + c * toDouble(a[l]));
    }
}

// info += wa a a^T + wb b b^T.
inline void addOuterProducts(Real* __restrict info, int p, const Real* __restrict a, Real wa,
                             const Real* __restrict b, Real wb)
{
    for (int i = 1; i <= p; ++i) {
        Real ca = wa * a[i];
        Real cb = wb * b[i];
        Real* __restrict row = info + packedIndex(i, 1) - 1;
        const double c = toDouble(ca), d = toDouble(cb);
        if (d == 0.0) {
            if (c == 0.0) continue;
            for (int l = 1; l <= i; ++l) row[l] = Real(toDouble(row[l]) + c * toDouble(a[l]));
        } else if (c == 0.0) {
            for (int l = 1; l <= i; ++l) row[l] = Real(toDouble(row[l]) + d * toDouble(b[l]));
        } else {
            for (int l = 1; l <= i; ++l)
                row[l] = Real(toDouble(row[l]) + (c * toDouble(a[l]) + d * toDouble(b[l])));
        }
    }
}
