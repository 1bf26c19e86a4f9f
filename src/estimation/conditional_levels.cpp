// The level updates of the conditional recursion: plain loops and an AVX2 path with the
// same arithmetic (see conditional_levels.h). The AVX2 path multiplies and adds without
// fusing, so each entry takes exactly the roundings of the plain loops, and works on the
// padded rows of an aligned level in whole vectors. Member rows x and the local v are
// zero beyond p, so the padding entries stay finite.
#include "estimation/conditional_levels.h"

#if !BRAXEL_SOFT
#include <immintrin.h>

namespace {

bool detectAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool haveAvx2 = detectAvx2();

}  // namespace

bool levelTermsHaveAvx2() { return haveAvx2; }

__attribute__((target("avx2"))) void addLevelTermAvx2(double* __restrict to, const double* __restrict from,
                                                      const double* __restrict x, double f, int p)
{
    double v[levelRowLength];
    levelTerms::halfWeighted(v, from, x, p);
    const double b = from[0];
    to[0] = to[0] + f * b;
    for (int i = 1; i <= p; ++i) to[i] = to[i] + f * (from[i] + b * x[i]);
    const __m256d vf = _mm256_set1_pd(f);
    const double* d2 = from + levelRow(p, 1);
    double* t2 = to + levelRow(p, 1);
    for (int i = 1; i <= p; ++i) {
        const __m256d vfx = _mm256_set1_pd(f * x[i]), vfv = _mm256_set1_pd(f * v[i]);
        for (int l = 1; l <= i; l += 4, d2 += 4, t2 += 4) {
            __m256d s = _mm256_add_pd(_mm256_mul_pd(vf, _mm256_load_pd(d2)), _mm256_mul_pd(vfx, _mm256_loadu_pd(v + l)));
            s = _mm256_add_pd(s, _mm256_mul_pd(vfv, _mm256_loadu_pd(x + l)));
            _mm256_store_pd(t2, _mm256_add_pd(_mm256_load_pd(t2), s));
        }
    }
}

__attribute__((target("avx2"))) void addFirstLevelTermAvx2(double* __restrict to, const double* __restrict x,
                                                           double f, int p)
{
    levelTerms::firstOrder(to, x, f, p);
    double* t2 = to + levelRow(p, 1);
    for (int i = 1; i <= p; t2 += padToLevel(i), ++i) {
        const double fx = f * x[i];
        if (fx == 0.0) continue;
        const __m256d vfx = _mm256_set1_pd(fx);
        for (int l = 1; l <= i; l += 4)
            _mm256_store_pd(t2 + l - 1,
                            _mm256_add_pd(_mm256_load_pd(t2 + l - 1), _mm256_mul_pd(vfx, _mm256_loadu_pd(x + l))));
    }
}

void addLevelTerm(double* to, const double* from, const double* x, double f, int p)
{
    if (haveAvx2)
        addLevelTermAvx2(to, from, x, f, p);
    else
        addLevelTermPortable(to, from, x, f, p);
}

void addFirstLevelTerm(double* to, const double* x, double f, int p)
{
    if (haveAvx2)
        addFirstLevelTermAvx2(to, x, f, p);
    else
        addFirstLevelTermPortable(to, x, f, p);
}
#endif
