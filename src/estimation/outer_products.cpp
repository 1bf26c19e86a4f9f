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
// multiply-adds; the last one to three entries of a row are done one at a time (masked
// stores are slow on some processors), so no byte beyond a row is read or written. It is
// chosen once, when the processor reports both AVX2 and FMA.
#include "estimation/outer_products.h"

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

template <int R>
__attribute__((target("avx2,fma"))) void avx2Rows(double* __restrict info, int p, const double* const* x,
                                                   const double* w)
{
    for (int i = 1; i <= p; ++i) {
        __m256d c[R];
        double cs[R];
        bool any = false;
        for (int j = 0; j < R; ++j) {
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
            for (int j = 2; j < R; j += 2) {
                s0 = _mm256_fmadd_pd(c[j], _mm256_loadu_pd(x[j] + l), s0);
                s1 = _mm256_fmadd_pd(c[j + 1], _mm256_loadu_pd(x[j + 1] + l), s1);
            }
            _mm256_storeu_pd(row + l, _mm256_add_pd(_mm256_loadu_pd(row + l), _mm256_add_pd(s0, s1)));
        }
        for (; l <= i; ++l) {
            double s0 = cs[0] * x[0][l];
            for (int j = 1; j < R; ++j) s0 = std::fma(cs[j], x[j][l], s0);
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
        padded<4>(info, p, x, w, k, avx2Rows<4>);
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
