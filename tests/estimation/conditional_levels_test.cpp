// The level updates of the conditional recursion give the same bits on every path: the
// AVX2 path, the plain loops and the loops unrolled for models of 1 to 3 parameters form
// each entry of a level with the same products in the same order. Without that, a fit's
// last digits would depend on the processor it runs on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "estimation/conditional_levels.h"

#if !BRAXEL_SOFT
namespace {

struct Level {
    std::vector<double> store;
    double* at;
    explicit Level(int p) : store(std::size_t(levelStride(p)) + 4, 0.0)
    {
        // A level starts on a 32-byte boundary, as the recursion allocates it.
        auto address = reinterpret_cast<std::uintptr_t>(store.data());
        at = store.data() + ((32 - address % 32) % 32) / sizeof(double);
    }
};

// Values of every sign and magnitude from a fixed generator.
double nextValue(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return (double(seed >> 8) / double(1 << 24) - 0.4) * double(1 + (seed >> 29));
}

// Fills the entries of a level that the recursion reads (B, B', the lower triangle).
void fillLevel(double* level, int p, std::uint32_t& seed)
{
    level[0] = 1.0 + std::fabs(nextValue(seed));
    for (int i = 1; i <= p; ++i) level[i] = nextValue(seed);
    for (int i = 1; i <= p; ++i)
        for (int l = 1; l <= i; ++l) level[levelRow(p, i) + l - 1] = nextValue(seed);
}

// The entries the recursion reads, compared bit for bit.
void expectSameEntries(const double* a, const double* b, int p, const char* what)
{
    auto same = [](double u, double v) { return std::memcmp(&u, &v, sizeof u) == 0; };
    for (int i = 0; i <= p; ++i) EXPECT_TRUE(same(a[i], b[i])) << what << ": entry " << i;
    for (int i = 1; i <= p; ++i)
        for (int l = 1; l <= i; ++l) {
            const int e = levelRow(p, i) + l - 1;
            EXPECT_TRUE(same(a[e], b[e])) << what << ": B''(" << i << ", " << l << ")";
        }
}

template <int P>
void unrolled(double* to, const double* from, const double* x, double f, bool first)
{
    if (first)
        addFirstLevelTermPortable<P>(to, x, f, P);
    else
        addLevelTermPortable<P>(to, from, x, f, P);
}

}  // namespace

TEST(ConditionalLevels, EveryPathGivesTheSameBits)
{
    std::uint32_t seed = 16;
    for (int p : {1, 2, 3, 4, 5, 7, 8, 13, 20, maxFitParameters}) {
        for (bool first : {false, true}) {
            SCOPED_TRACE("p " + std::to_string(p) + (first ? ", from level 0" : ""));
            Level from(p), plain(p), vector(p), small(p);
            fillLevel(from.at, p, seed);
            fillLevel(plain.at, p, seed);
            std::memcpy(vector.at, plain.at, sizeof(double) * std::size_t(levelStride(p)));
            std::memcpy(small.at, plain.at, sizeof(double) * std::size_t(levelStride(p)));
            double x[levelRowLength] = {};
            for (int i = 1; i <= p; ++i) x[i] = nextValue(seed);
            const double f = 0.37 * std::fabs(nextValue(seed)) + 1e-3;
            if (first)
                addFirstLevelTermPortable(plain.at, x, f, p);
            else
                addLevelTermPortable(plain.at, from.at, x, f, p);
            if (levelTermsHaveAvx2()) {
                if (first)
                    addFirstLevelTermAvx2(vector.at, x, f, p);
                else
                    addLevelTermAvx2(vector.at, from.at, x, f, p);
                expectSameEntries(plain.at, vector.at, p, "AVX2");
            }
            if (p <= 3) {
                if (p == 1) unrolled<1>(small.at, from.at, x, f, first);
                if (p == 2) unrolled<2>(small.at, from.at, x, f, first);
                if (p == 3) unrolled<3>(small.at, from.at, x, f, first);
                expectSameEntries(plain.at, small.at, p, "unrolled");
            }
            // The term from level 0 is the general term from B = 1 with no derivatives.
            if (first) {
                Level base(p), general(p), viaFirst(p);
                base.at[0] = 1.0;
                fillLevel(general.at, p, seed);
                std::memcpy(viaFirst.at, general.at, sizeof(double) * std::size_t(levelStride(p)));
                addFirstLevelTermPortable(viaFirst.at, x, f, p);
                addLevelTermPortable(general.at, base.at, x, f, p);
                expectSameEntries(general.at, viaFirst.at, p, "from level 0");
            }
        }
    }
}
#endif
