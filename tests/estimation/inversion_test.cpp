// The packed Cholesky factorisation and inversion: the small cases worked by hand, the
// three kinds of status, A * A^-1 = I for random well-conditioned matrices of every size
// up to the 61 rows of the storage (60 parameters and the constant), and for Hilbert
// matrices within the error their condition number allows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/state.h"
#include "estimation/estimation.h"

namespace {

// Relative precision of one stored entry in this build.
const double realEpsilon = softBuild ? std::ldexp(1.0, -39) : std::numeric_limits<double>::epsilon();

std::vector<Real> packed(std::initializer_list<double> entries)
{
    std::vector<Real> a(1);   // entry 0 unused
    for (double e : entries) a.push_back(Real(e));
    return a;
}

double at(const std::vector<Real>& a, int i, int j)
{
    return i >= j ? toDouble(a[packedIndex(i, j)]) : toDouble(a[packedIndex(j, i)]);
}

TEST(Inversion, SmallCasesWorkedByHand)
{
    int status = 99;
    std::vector<Real> untouched = packed({7.0});
    invertPacked(untouched.data(), 0, Real(1e-6), status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(toDouble(untouched[1]), 7.0);

    std::vector<Real> one = packed({4.0});
    invertPacked(one.data(), 1, Real(1e-6), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(toDouble(one[1]), 0.25);

    // (4 2; 2 2): L = (2 0; 1 1), L^-1 = (0.5 0; -0.5 1), inverse (0.5 -0.5; -0.5 1).
    std::vector<Real> two = packed({4.0, 2.0, 2.0});
    choleskyPacked(two.data(), 2, Real(1e-6), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(toDouble(two[1]), 2.0);
    EXPECT_EQ(toDouble(two[2]), 1.0);
    EXPECT_EQ(toDouble(two[3]), 1.0);
    two = packed({4.0, 2.0, 2.0});
    invertPacked(two.data(), 2, Real(1e-6), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(toDouble(two[1]), 0.5);
    EXPECT_EQ(toDouble(two[2]), -0.5);
    EXPECT_EQ(toDouble(two[3]), 1.0);

    // (4 2 2; 2 5 3; 2 3 6): L = (2; 1 2; 1 1 2); the inverse is (21 -6 -4; -6 20
    // -8; -4 -8 16) / 64, by cofactors over the determinant 64 = (2 * 2 * 2)^2.
    std::vector<Real> three = packed({4, 2, 5, 2, 3, 6});
    invertPacked(three.data(), 3, Real(1e-6), status);
    EXPECT_EQ(status, 0);
    const double inverse[4][4] = {{0}, {0, 21, -6, -4}, {0, -6, 20, -8}, {0, -4, -8, 16}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= i; ++j)
            EXPECT_NEAR(at(three, i, j), inverse[i][j] / 64, 4 * realEpsilon) << "element " << i << "," << j;
}

TEST(Inversion, StatusOfEachKindOfPivot)
{
    struct {
        const char* name;
        std::vector<Real> matrix;
        int n;
        double tolerance;
        int status;
    } cases[] = {
        {"zero second pivot", packed({1, 1, 1}), 2, 1e-6, -1},
        {"negative first pivot", packed({-1}), 1, 1e-6, -1},
        {"negative third pivot", packed({4, 2, 2, 0, 1, 0.25}), 3, 1e-6, -1},
        // Second pivot 2^-21, below 1e-6 of its diagonal element 1 + 2^-21.
        {"near-singular second pivot", packed({1, 1, 1 + std::ldexp(1.0, -21)}), 2, 1e-6, 1},
        // (4 2 0; 2 2 1; 0 1 1 + 2^-22): pivots 4, 1, 2^-22.
        {"near-singular third pivot", packed({4, 2, 2, 0, 1, 1 + std::ldexp(1.0, -22)}), 3, 1e-6, 2},
        // The first near-singular pivot from the second on fixes the status.
        {"second and third near-singular", packed({1, 1, 1 + std::ldexp(1.0, -21), 0, 0, 1e-8}), 3, 1e-6, 1},
        // A first pivot can fail the test only with a tolerance of 1 or more; it leaves 0.
        {"first pivot at a tolerance of 2", packed({1}), 1, 2.0, 0},
        {"every pivot at a tolerance of 2", packed({1, 0, 1}), 2, 2.0, 1},
    };
    for (auto& c : cases) {
        std::vector<Real> a = c.matrix;
        int status = 99;
        invertPacked(a.data(), c.n, Real(c.tolerance), status);
        EXPECT_EQ(status, c.status) << c.name;
    }
}

// The dependent parameter of X'X for small designs worked by hand: the first column
// that the columns before it span (exactly or within the tolerance), 1 for a column of
// zeros, 0 when the columns are independent. The matrix is left as it was.
TEST(Inversion, FirstDependentParameterOfSmallDesigns)
{
    struct Case {
        const char* name;
        std::vector<Real> information;   // packed, 1-based
        int p;
        int expected;
    };
    const Case cases[] = {
        {"independent", packed({2, 1, 2, 0, 1, 2}), 3, 0},
        {"column 2 twice column 1", packed({1, 2, 4, 0, 0, 1}), 3, 2},
        // Columns (1,0), (0,1), (1,1): the third is the sum of the first two.
        {"column 3 the sum of 1 and 2", packed({1, 0, 1, 1, 1, 2}), 3, 3},
        {"a column of zeros first", packed({0, 0, 1, 0, 0, 1}), 3, 1},
        {"nearly dependent, within the tolerance", packed({1, 1, 1.0 + 1e-12}), 2, 2},
        {"one parameter", packed({3}), 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<Real> a = c.information;
        EXPECT_EQ(firstDependentParameter(a.data(), c.p, Real(1e-7)), c.expected) << c.name;
        for (std::size_t e = 1; e < a.size(); ++e)
            EXPECT_EQ(toDouble(a[e]), toDouble(c.information[e])) << c.name << " entry " << e;
    }
}

TEST(Inversion, NearSingularPivotStillGivesTheInverse)
{
    // (1 1; 1 1 + d) with d = 2^-21 has the inverse (1/d) (1 + d  -1; -1  1).
    const double d = std::ldexp(1.0, -21);
    std::vector<Real> a = packed({1, 1, 1 + d});
    int status = 99;
    invertPacked(a.data(), 2, Real(1e-6), status);
    ASSERT_EQ(status, 1);
    // The square root of the small pivot is rounded once, and squared.
    const double tolerance = 4 * realEpsilon;
    EXPECT_NEAR(at(a, 1, 1) * d / (1 + d), 1.0, tolerance);
    EXPECT_NEAR(at(a, 2, 1) * d, -1.0, tolerance);
    EXPECT_NEAR(at(a, 2, 2) * d, 1.0, tolerance);
}

// A symmetric matrix n I/6 + R with R uniform on (-0.5, 0.5): the eigenvalues of R lie
// within about sqrt(n/3) of 0, so the condition number stays below 10 for every n used.
std::vector<Real> wellConditioned(int n, std::mt19937& random)
{
    std::uniform_real_distribution<double> uniform(-0.5, 0.5);
    std::vector<Real> a(std::size_t(packedSize(n)) + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= i; ++j) a[packedIndex(i, j)] = Real(uniform(random) + (i == j ? n / 6.0 + 2 : 0));
    return a;
}

TEST(Inversion, RandomMatricesTimesTheirInverseAreTheIdentity)
{
    std::mt19937 random(1988);
    for (int n = 1; n <= maxFitParameters; ++n) {
        std::vector<Real> a = wellConditioned(n, random);
        std::vector<Real> inverse = a;
        int status = 99;
        invertPacked(inverse.data(), n, Real(1e-6), status);
        ASSERT_EQ(status, 0) << "n = " << n;
        // Each entry of A^-1 is stored in the working real after a few roundings of relative
        // size eps; a row of A against a column of A^-1 adds n such errors, which grow
        // like sqrt(n) when they are independent. The matrices are well conditioned.
        const double tolerance = 4 * std::sqrt(double(n)) * realEpsilon;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                double sum = 0;
                for (int k = 1; k <= n; ++k) sum += at(a, i, k) * at(inverse, k, j);
                double error = std::fabs(sum - (i == j ? 1.0 : 0.0));
                ASSERT_LE(error, tolerance) << "n = " << n << ", element " << i << "," << j << ": " << sum;
            }
    }
}

// Hilbert matrices, H(i, j) = 1 / (i + j - 1), are the classic ill-conditioned case: the
// information matrix of a model with nearly collinear terms looks like them. The inverse
// computed is the exact inverse of A + E, E of the size of the roundings of A, so
// A X - I = -E X, whose entries are at most about ||E|| ||X|| = eps ||A|| ||A^-1||, that
// is eps cond(A): each entry of A * A^-1 - I is allowed the 2-norm condition number times
// the relative precision eps of the working real. The residuals seen are 1% to 6% of that
// at every order. The factorisation runs with no pivot tolerance, so a status other than
// 0 means it broke down.
// Condition numbers from R 4.2.2, the largest eigenvalue of H times that of its exact
// inverse (integers, exact in doubles up to order 12):
//   h <- outer(1:n, 1:n, function(i, j) 1 / (i + j - 1))
//   hi <- outer(1:n, 1:n, function(i, j) (-1)^(i + j) * (i + j - 1) * choose(n + i - 1, n - j) *
//                                        choose(n + j - 1, n - i) * choose(i + j - 2, i - 1)^2)
//   max(eigen(h)$values) * max(eigen(hi)$values)
// braxel87 and braxel-large work in doubles (eps 2^-52): orders 6 to 12, eps cond from
// 3e-9 to 3.8. braxel-soft works in Real48 (eps 2^-39): orders 6 to 8 only (eps cond
// 2.7e-5 to 0.028). From order 9 on eps cond there is 0.9 and more: the inverse has no
// correct digit left to check, and at order 12 the rounded matrix is no longer positive
// definite in that precision (the factorisation meets a negative pivot).
TEST(Inversion, HilbertMatricesTimesTheirInverseAreTheIdentityWithinTheirCondition)
{
    const double conditionNumber[] = {1.4951e7, 4.7537e8, 1.5258e10, 4.9315e11, 1.6026e13, 5.2307e14, 1.7132e16};
    const int lastOrder = softBuild ? 8 : 12;
    for (int n = 6; n <= lastOrder; ++n) {
        std::vector<Real> a(std::size_t(packedSize(n)) + 1);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= i; ++j) a[packedIndex(i, j)] = Real(1.0 / (i + j - 1));
        std::vector<Real> inverse = a;
        int status = 99;
        invertPacked(inverse.data(), n, Real(0.0), status);
        ASSERT_EQ(status, 0) << "order " << n;
        const double tolerance = conditionNumber[n - 6] * realEpsilon;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                double sum = 0;
                for (int k = 1; k <= n; ++k) sum += at(a, i, k) * at(inverse, k, j);
                ASSERT_LE(std::fabs(sum - (i == j ? 1.0 : 0.0)), tolerance)
                    << "order " << n << ", element " << i << "," << j << ": " << sum;
            }
    }
}

TEST(Inversion, FactorOfTheFullStorageReproducesTheMatrix)
{
    std::mt19937 random(60);
    const int n = maxFitParameters;
    std::vector<Real> a = wellConditioned(n, random);
    std::vector<Real> factor = a;
    int status = 99;
    choleskyPacked(factor.data(), n, Real(1e-6), status);
    ASSERT_EQ(status, 0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= i; ++j) {
            double sum = 0;
            for (int k = 1; k <= j; ++k) sum += toDouble(factor[packedIndex(i, k)]) * toDouble(factor[packedIndex(j, k)]);
            ASSERT_NEAR(sum, at(a, i, j), 4 * std::sqrt(double(n)) * realEpsilon * at(a, i, i))
                << "element " << i << "," << j;
        }
}

}  // namespace
