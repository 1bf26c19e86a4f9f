// The accumulation of weighted outer products into the packed triangle, both paths,
// against the same sums taken one product at a time in long double.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "estimation/outer_products.h"

namespace {

using Accumulate = void (*)(double*, int, const double* const*, const double*, int);

// Every batch size 1..8 and every order 1..maxFitParameters (so every length of a row's
// last partial group of four), random rows with a zero column, added to a triangle that
// already holds values. Bound: one rounding per term of the largest possible sum.
TEST(OuterProducts, BothPathsAgreeWithProductsSummedOneByOne)
{
    std::vector<std::pair<const char*, Accumulate>> paths = {{"portable", accumulateOuterProductsPortable},
                                                             {"chosen", accumulateOuterProducts}};
    if (outerProductsHaveAvx2()) paths.push_back({"avx2", accumulateOuterProductsAvx2});
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (auto [name, accumulate] : paths) {
        for (int p = 1; p <= maxFitParameters; ++p) {
            for (int k = 1; k <= 8; ++k) {
                std::vector<std::vector<double>> rows(8, std::vector<double>(std::size_t(maxFitParameters) + 1));
                double w[8];
                const double* x[8];
                for (int j = 0; j < k; ++j) {
                    for (int i = 1; i <= p; ++i) rows[std::size_t(j)][std::size_t(i)] = i == 2 ? 0.0 : u(rng);
                    w[j] = std::fabs(u(rng));
                    x[j] = rows[std::size_t(j)].data();
                }
                std::vector<double> info(std::size_t(packedSize(p)) + 2);
                std::vector<long double> expected(info.size());
                for (int e = 1; e <= packedSize(p); ++e) expected[std::size_t(e)] = info[std::size_t(e)] = u(rng);
                info.back() = expected.back() = 99.0;   // beyond the triangle: never written
                for (int i = 1; i <= p; ++i)
                    for (int l = 1; l <= i; ++l)
                        for (int j = 0; j < k; ++j)
                            expected[std::size_t(packedIndex(i, l))] +=
                                (long double)w[j] * x[j][i] * (long double)x[j][l];
                accumulate(info.data(), p, x, w, k);
                // k + 1 terms of at most 27 (and the start, below 3), each sum rounded once.
                const double bound = (k + 2) * DBL_EPSILON * (3.0 + 27.0 * k);
                for (int i = 1; i <= p; ++i)
                    for (int l = 1; l <= i; ++l) {
                        long double want = expected[std::size_t(packedIndex(i, l))];
                        ASSERT_NEAR(info[std::size_t(packedIndex(i, l))], double(want), bound)
                            << name << " p " << p << " k " << k << " entry " << i << "," << l;
                    }
                ASSERT_EQ(info.back(), 99.0) << name << " p " << p << " k " << k;
            }
        }
    }
}

// The AVX2 path forms every entry in one order, whatever order it takes the entries in:
// in a full group of four of a row (l <= 4 floor(i / 4)) the two chains
// c0 x0 + c2 x2 + ... and c1 x1 + c3 x3 + ..., fused multiply-adds from a product, then
// their sum added to the entry; in the last one to three entries of a row the chain
// c0 x0 + c1 x1 + ... fused in record order. Written out one entry at a time here, the
// sums agree bit for bit, for every batch size and order, on a triangle that already
// holds values; rows of zero coefficients are left as they were.
TEST(OuterProducts, Avx2PathFormsEveryEntryInItsOrder)
{
    if (!outerProductsHaveAvx2()) GTEST_SKIP() << "no AVX2 and FMA";
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int p = 1; p <= maxFitParameters; ++p) {
        for (int k = 1; k <= 8; ++k) {
            const int width = k <= 4 ? 4 : 8;   // a batch is summed as four or eight rows
            std::vector<std::vector<double>> rows(8, std::vector<double>(std::size_t(maxFitParameters) + 1));
            double w[8] = {};
            const double* x[8];
            for (int j = 0; j < k; ++j) {
                for (int i = 1; i <= p; ++i) rows[std::size_t(j)][std::size_t(i)] = i == 2 ? 0.0 : u(rng);
                w[j] = std::fabs(u(rng));
                x[j] = rows[std::size_t(j)].data();
            }
            for (int j = k; j < 8; ++j) x[j] = x[0];   // the missing rows: weight 0
            std::vector<double> info(std::size_t(packedSize(p)) + 2), expected(info.size());
            for (int e = 1; e <= packedSize(p); ++e) expected[std::size_t(e)] = info[std::size_t(e)] = u(rng);
            for (int i = 1; i <= p; ++i) {
                double c[8];
                bool any = false;
                for (int j = 0; j < width; ++j) {
                    c[j] = w[j] * x[j][i];
                    any |= c[j] != 0.0;
                }
                if (!any) continue;
                for (int l = 1; l <= i; ++l) {
                    double s;
                    if (l <= i / 4 * 4) {
                        double s0 = c[0] * x[0][l], s1 = c[1] * x[1][l];
                        for (int j = 2; j < width; j += 2) {
                            s0 = std::fma(c[j], x[j][l], s0);
                            s1 = std::fma(c[j + 1], x[j + 1][l], s1);
                        }
                        s = s0 + s1;
                    } else {
                        s = c[0] * x[0][l];
                        for (int j = 1; j < width; ++j) s = std::fma(c[j], x[j][l], s);
                    }
                    expected[std::size_t(packedIndex(i, l))] += s;
                }
            }
            accumulateOuterProductsAvx2(info.data(), p, x, w, k);
            for (int e = 1; e <= packedSize(p) + 1; ++e)
                ASSERT_EQ(info[std::size_t(e)], expected[std::size_t(e)]) << "p " << p << " k " << k << " entry " << e;
        }
    }
}

}  // namespace
