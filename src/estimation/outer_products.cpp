// accumulateOuterProducts: info += sum over j < k of w[j] x[j] x[j]^T on the packed lower
// triangle of order p (row i holds entries 1..i, 1-based), for k = 1..8 rows x[j] of p
// working reals (1-based) with weights w[j]. Overwrites info; returns nothing.
//
// A batch of up to four rows is summed as four, one of five to eight as eight; the
// missing rows take weight 0. For every row i of the triangle the coefficients
// c[j] = w[j] x[j][i] are formed once, and entry (i, l) gains the sum over j of
// c[j] x[j][l], formed in full before it meets the entry. A row i whose coefficients are
// all zero adds nothing and is skipped (a design column of zeros).
//
// The AVX2 path takes four entries of a row at a time, in two chains of fused
// multiply-adds, and the last one to three entries of a row in one chain. A batch of
// eight takes the triangle in columns of four with the batch's values held in registers
// (avx2Rows); a batch of four, row by row (avx2RowsOfFour). Either way each entry takes
// the same operations in the same order, and no entry beyond the triangle is written
// (masked stores are slow on some processors: a masked group is written back whole,
// its extra lanes as they were read, only where they are entries of the next row). It
// is chosen once, when the processor reports both AVX2 and FMA.
#include "estimation/outer_products.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

namespace {

template <int R>
void portableRows(double* __restrict info, int p, const double* const* x, const double* w)
{
    for (int i = 1; i <= p; ++i) {
        double c[R];
        bool any = false;
        for (int j = 0; j < R; ++j) {
            c[j] = w[j] * x[j][i];
            any |= c[j] != 0.0;
        }
        if (!any) continue;
        double* __restrict row = info + packedIndex(i, 1) - 1;
        for (int l = 1; l <= i; ++l) {
            double s0 = c[0] * x[0][l] + c[1] * x[1][l];
            double s1 = c[2] * x[2][l] + c[3] * x[3][l];
            if constexpr (R == 8) {
                s0 += c[4] * x[4][l] + c[5] * x[5][l];
                s1 += c[6] * x[6][l] + c[7] * x[7][l];
            }
            row[l] += s0 + s1;
        }
    }
}

// The coefficients c[j][i] = w[j] x[j][i] of a batch (one line per row of the batch,
// entry i at i - 1) and for every i whether any of them is non-zero.
constexpr int coefficientLine = (maxFitParameters + 4 + 3) / 4 * 4;

template <int R>
struct Coefficients {
    alignas(32) double c[R][coefficientLine];
    bool any[coefficientLine + 1];
};

// Lanes 0..count-1 of four (count of at least 1).
__attribute__((target("avx2"))) inline __m256i firstLanes(int count)
{
    return _mm256_setr_epi64x(-1, count > 1 ? -1 : 0, count > 2 ? -1 : 0, count > 3 ? -1 : 0);
}

template <int R>
__attribute__((target("avx2,fma"))) void formCoefficients(Coefficients<R>& co, int p, const double* const* x,
                                                          const double* w)
{
    const __m256d zero = _mm256_setzero_pd();
    for (int i = 1; i <= p; i += 4) {
        const __m256i mask = firstLanes(p - i + 1);   // the last group may reach past p
        __m256d nonZero = zero;
        for (int j = 0; j < R; ++j) {
            __m256d v = _mm256_mul_pd(_mm256_set1_pd(w[j]), _mm256_maskload_pd(x[j] + i, mask));
            _mm256_store_pd(&co.c[j][i - 1], v);
            nonZero = _mm256_or_pd(nonZero, _mm256_cmp_pd(v, zero, _CMP_NEQ_UQ));
        }
        const int bits = _mm256_movemask_pd(nonZero);
        for (int b = 0; b < 4; ++b) co.any[i + b] = (bits >> b & 1) != 0;
    }
}

// The triangle is taken in columns of four entries l..l+3 (l = 1, 5, 9, ...): the batch
// rows' values in those columns are loaded once and stay in registers while every row i
// of the triangle from l on takes its share, with the coefficients of row i broadcast
// from the table. Entry (i, l) gains the same sum whatever the order of the entries:
// in a full group of four (l + 3 <= i),
//     (c0 x0 + c2 x2 + c4 x4 + c6 x6) + (c1 x1 + c3 x3 + c5 x5 + c7 x7),
// each chain of fused multiply-adds starting from a product; in the last one to three
// entries of a row (i < l + 3), the chain c0 x0 + c1 x1 + ... + c7 x7 fused in record
// order. Those last entries are done as a group of four whose extra lanes are masked
// off the loads and written back as they were read (they are the next row's first
// entries), except in the last row of the triangle, whose entries beyond it may not be
// touched. A row whose coefficients are all zero adds nothing and is skipped.
template <int R>
__attribute__((target("avx2,fma"))) void avx2Rows(double* __restrict info, int p, const double* const* x,
                                                   const double* w)
{
    Coefficients<R> co;
    formCoefficients<R>(co, p, x, w);
    for (int l = 1; l <= p; l += 4) {
        const __m256i inTriangle = firstLanes(p - l + 1);
        __m256d xs[R];
        for (int j = 0; j < R; ++j) xs[j] = _mm256_maskload_pd(x[j] + l, inTriangle);
        const int lastShort = std::min(l + 2, p);
        for (int i = l; i <= lastShort; ++i) {
            if (!co.any[i]) continue;
            double* __restrict row = info + packedIndex(i, 1) - 1;
            if (i == p) {
                for (int m = l; m <= i; ++m) {
                    double s = co.c[0][i - 1] * x[0][m];
                    for (int j = 1; j < R; ++j) s = std::fma(co.c[j][i - 1], x[j][m], s);
                    row[m] += s;
                }
                continue;
            }
            const __m256i mine = firstLanes(i - l + 1);
            __m256d s = _mm256_mul_pd(_mm256_broadcast_sd(&co.c[0][i - 1]), xs[0]);
            for (int j = 1; j < R; ++j) s = _mm256_fmadd_pd(_mm256_broadcast_sd(&co.c[j][i - 1]), xs[j], s);
            const __m256d old = _mm256_loadu_pd(row + l);
            _mm256_storeu_pd(row + l, _mm256_blendv_pd(old, _mm256_add_pd(old, s), _mm256_castsi256_pd(mine)));
        }
        int i = l + 3;
        for (; i + 1 <= p && co.any[i] && co.any[i + 1]; i += 2) {
            double* __restrict at = info + packedIndex(i, 1) - 1 + l;
            double* __restrict bt = info + packedIndex(i + 1, 1) - 1 + l;
            __m256d s0 = _mm256_mul_pd(_mm256_broadcast_sd(&co.c[0][i - 1]), xs[0]);
            __m256d t0 = _mm256_mul_pd(_mm256_broadcast_sd(&co.c[0][i]), xs[0]);
            __m256d s1 = _mm256_mul_pd(_mm256_broadcast_sd(&co.c[1][i - 1]), xs[1]);
            __m256d t1 = _mm256_mul_pd(_mm256_broadcast_sd(&co.c[1][i]), xs[1]);
            for (int j = 2; j < R; j += 2) {
                s0 = _mm256_fmadd_pd(_mm256_broadcast_sd(&co.c[j][i - 1]), xs[j], s0);
                t0 = _mm256_fmadd_pd(_mm256_broadcast_sd(&co.c[j][i]), xs[j], t0);
                s1 = _mm256_fmadd_pd(_mm256_broadcast_sd(&co.c[j + 1][i - 1]), xs[j + 1], s1);
                t1 = _mm256_fmadd_pd(_mm256_broadcast_sd(&co.c[j + 1][i]), xs[j + 1], t1);
            }
            _mm256_storeu_pd(at, _mm256_add_pd(_mm256_loadu_pd(at), _mm256_add_pd(s0, s1)));
            _mm256_storeu_pd(bt, _mm256_add_pd(_mm256_loadu_pd(bt), _mm256_add_pd(t0, t1)));
        }
        for (; i <= p; ++i) {
            if (!co.any[i]) continue;
            double* __restrict at = info + packedIndex(i, 1) - 1 + l;
            __m256d s0 = _mm256_mul_pd(_mm256_broadcast_sd(&co.c[0][i - 1]), xs[0]);
            __m256d s1 = _mm256_mul_pd(_mm256_broadcast_sd(&co.c[1][i - 1]), xs[1]);
            for (int j = 2; j < R; j += 2) {
                s0 = _mm256_fmadd_pd(_mm256_broadcast_sd(&co.c[j][i - 1]), xs[j], s0);
                s1 = _mm256_fmadd_pd(_mm256_broadcast_sd(&co.c[j + 1][i - 1]), xs[j + 1], s1);
            }
            _mm256_storeu_pd(at, _mm256_add_pd(_mm256_loadu_pd(at), _mm256_add_pd(s0, s1)));
        }
    }
}

// A batch of at most four rows, row by row of the triangle: the coefficients of a row
// broadcast once and its groups of four in turn; the same sums as avx2Rows, entry for
// entry, with less to set up for a batch that holds few products.
__attribute__((target("avx2,fma"))) void avx2RowsOfFour(double* __restrict info, int p, const double* const* x,
                                                         const double* w)
{
    for (int i = 1; i <= p; ++i) {
        __m256d c[4];
        double cs[4];
        bool any = false;
        for (int j = 0; j < 4; ++j) {
            cs[j] = w[j] * x[j][i];
            any |= cs[j] != 0.0;
            c[j] = _mm256_set1_pd(cs[j]);
        }
        if (!any) continue;
        double* __restrict row = info + packedIndex(i, 1) - 1;
        int l = 1;
        for (; l + 3 <= i; l += 4) {
            __m256d s0 = _mm256_mul_pd(c[0], _mm256_loadu_pd(x[0] + l));
            __m256d s1 = _mm256_mul_pd(c[1], _mm256_loadu_pd(x[1] + l));
            s0 = _mm256_fmadd_pd(c[2], _mm256_loadu_pd(x[2] + l), s0);
            s1 = _mm256_fmadd_pd(c[3], _mm256_loadu_pd(x[3] + l), s1);
            _mm256_storeu_pd(row + l, _mm256_add_pd(_mm256_loadu_pd(row + l), _mm256_add_pd(s0, s1)));
        }
        for (; l <= i; ++l) {
            double s0 = cs[0] * x[0][l];
            for (int j = 1; j < 4; ++j) s0 = std::fma(cs[j], x[j][l], s0);
            row[l] += s0;
        }
    }
}

// Pads a batch of k rows to R (4 or 8) with weight-0 copies of the first row.
template <int R, typename Kernel>
void padded(double* info, int p, const double* const* x, const double* w, int k, Kernel kernel)
{
    const double* xs[R];
    double ws[R];
    for (int j = 0; j < R; ++j) {
        xs[j] = x[j < k ? j : 0];
        ws[j] = j < k ? w[j] : 0.0;
    }
    kernel(info, p, xs, ws);
}

bool detectAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

const bool haveAvx2 = detectAvx2();

}  // namespace

bool outerProductsHaveAvx2() { return haveAvx2; }

void accumulateOuterProductsPortable(double* info, int p, const double* const* x, const double* w, int k)
{
    if (k <= 4)
        padded<4>(info, p, x, w, k, portableRows<4>);
    else
        padded<8>(info, p, x, w, k, portableRows<8>);
}

void accumulateOuterProductsAvx2(double* info, int p, const double* const* x, const double* w, int k)
{
    if (k <= 4)
        padded<4>(info, p, x, w, k, avx2RowsOfFour);
    else
        padded<8>(info, p, x, w, k, avx2Rows<8>);
}

void accumulateOuterProducts(double* info, int p, const double* const* x, const double* w, int k)
{
    if (haveAvx2)
        accumulateOuterProductsAvx2(info, p, x, w, k);
    else
        accumulateOuterProductsPortable(info, p, x, w, k);
}
