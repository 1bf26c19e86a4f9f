// Weighted outer products added to a packed lower triangle: the innermost loop of every
// fit cycle. Rows are gathered in batches, so that each entry of the triangle is loaded,
// rounded to the working real and stored once for a whole batch of records; the
// products and their sum are formed at full precision first.
//
// braxel87 gathers eight rows and sums them with the vector units (AVX2 and FMA where
// the processor has them, chosen once at run time; plain loops elsewhere). braxel-soft
// gathers four and rounds every entry to the Real48 grid once per four records.
#pragma once

#include "core/config.h"
#include "core/work_tables.h"

constexpr int outerProductRows = softBuild ? 4 : 8;

struct OuterProductBatch {
    Real x[outerProductRows][maxFitParameters + 1];   // the gathered rows, 1-based
    double w[outerProductRows];                       // their weights
    int pending = 0;                                  // rows gathered so far
};

// info += sum over j < k of w[j] x[j] x[j]^T (entries 1..p of each row, 1-based), for
// k of at most 8 rows: AVX2 with FMA where the processor has them, else plain loops.
void accumulateOuterProducts(double* info, int p, const double* const* x, const double* w, int k);
// The two paths themselves, for tests and benchmarks; the AVX2 one only where
// outerProductsHaveAvx2() is true.
void accumulateOuterProductsPortable(double* info, int p, const double* const* x, const double* w, int k);
void accumulateOuterProductsAvx2(double* info, int p, const double* const* x, const double* w, int k);
bool outerProductsHaveAvx2();

#if BRAXEL_SOFT
// info += sum over the pending rows of w x x^T (p values); empties the batch. Each entry
// takes the four products summed in double and is rounded once, on its store.
inline void flushOuterProducts(Real* __restrict info, int p, OuterProductBatch& batch)
{
    const int k = batch.pending;
    if (k == 0) return;
    // Missing rows take weight 0 and read the first row, so the loop has one shape.
    const Real* x[outerProductRows];
    double w[outerProductRows];
    for (int j = 0; j < outerProductRows; ++j) {
        x[j] = batch.x[j < k ? j : 0];
        w[j] = j < k ? batch.w[j] : 0.0;
    }
    for (int i = 1; i <= p; ++i) {
        const double c0 = w[0] * toDouble(x[0][i]), c1 = w[1] * toDouble(x[1][i]);
        const double c2 = w[2] * toDouble(x[2][i]), c3 = w[3] * toDouble(x[3][i]);
        if (c0 == 0.0 && c1 == 0.0 && c2 == 0.0 && c3 == 0.0) continue;   // adds nothing
        Real* __restrict row = info + packedIndex(i, 1) - 1;
        for (int l = 1; l <= i; ++l)
            row[l] = addRounded(row[l], (c0 * toDouble(x[0][l]) + c1 * toDouble(x[1][l])) +
                                            (c2 * toDouble(x[2][l]) + c3 * toDouble(x[3][l])));
    }
    batch.pending = 0;
}
#else
inline void flushOuterProducts(Real* __restrict info, int p, OuterProductBatch& batch)
{
    if (batch.pending == 0) return;
    const double* x[outerProductRows];
    for (int j = 0; j < batch.pending; ++j) x[j] = batch.x[j];
    accumulateOuterProducts(info, p, x, batch.w, batch.pending);
    batch.pending = 0;
}
#endif

// The next row of the batch to fill; addBatchRow then gives it its weight.
inline Real* nextBatchRow(OuterProductBatch& batch) { return batch.x[batch.pending]; }

inline void addBatchRow(Real* __restrict info, int p, OuterProductBatch& batch, Real weight)
{
    batch.w[batch.pending] = toDouble(weight);
    if (++batch.pending == outerProductRows) flushOuterProducts(info, p, batch);
}
