// The level updates of the exact conditional recursion (addConditionalContributions):
// the innermost loop of a conditional fit with sets of more than one case.
//
// A level of p parameters holds B at offset 0, B' at 1..p and the lower triangle of B''
// row by row, entry (i, l) at levelRow(p, i) + l - 1 for l = 1..i. braxel-soft packs the
// rows one after the other (row i at p + packedIndex(i, 1)). braxel87 and braxel-large
// pad B, B' and every row to a whole number of four reals, each row starting on a
// 32-byte boundary of an aligned level: a row is then all whole vectors. The padding
// entries (l up to i rounded up to four) take the same formula with zero rows beyond p,
// so they hold B''(i, l) = B''(l, i) or 0 (models of up to 3 parameters leave them at 0)
// and are never read. Adding member
// x (1-based, p values) with factor f to level `to` from the level below, `from`, is
//
//     to += f [from + (x from'^T + from' x^T + from x x^T)],
//
// formed with v = from' + (from / 2) x as to'' += f from'' + (f x) v^T + (f v) x^T, each
// entry's three products summed before the entry is met and one rounding on its store.
// Level 0 is B = 1 with no derivatives, so the term added to level 1 is f (1, x, x x^T).
//
// braxel87 and braxel-large take four entries of a triangle row at a time with the
// vector units where the processor has AVX2 (chosen once at run time; plain loops
// elsewhere). The vector path forms every entry with the same products and sums in the
// same order as the plain loops, so both give the same bits. braxel-soft rounds to the
// Real48 grid and keeps its own loops in conditional.cpp.
#pragma once

#include "core/config.h"
#include "core/work_tables.h"

#if BRAXEL_SOFT
constexpr int levelPad = 1;
#else
constexpr int levelPad = 4;
#endif
constexpr int padToLevel(int n) { return (n + levelPad - 1) / levelPad * levelPad; }
// Offset of entry (i, 1) of B'' in a level of p parameters, and the reals of a level.
constexpr int levelRow(int p, int i)
{
    // Rows r = 1..i-1 of padToLevel(r) entries each follow the header.
    int offset = padToLevel(1 + p);
    for (int r = 1; r < i; ++r) offset += padToLevel(r);
    return offset;
}
constexpr int levelStride(int p) { return levelRow(p, p + 1); }
// Member rows given to the level updates hold zeros at p + 1 .. padToLevel(p).
constexpr int levelRowLength = padToLevel(maxFitParameters) + 1;

#if !BRAXEL_SOFT
// to += f [from + (x from'^T + from' x^T + from x x^T)] for a level of p parameters.
void addLevelTerm(double* to, const double* from, const double* x, double f, int p);
// to += f (1, x, x x^T): the term from level 0.
void addFirstLevelTerm(double* to, const double* x, double f, int p);

// The two paths themselves (addLevelTermPortable and addFirstLevelTermPortable, below);
// the AVX2 ones only where levelTermsHaveAvx2() is true. The plain loops are inline, for
// the small models where a call costs more than the loops.
void addLevelTermAvx2(double* to, const double* from, const double* x, double f, int p);
void addFirstLevelTermAvx2(double* to, const double* x, double f, int p);
bool levelTermsHaveAvx2();

namespace levelTerms {

// v = from' + (from / 2) x, 1-based, entries 1..p; zeros up to padToLevel(p).
inline void halfWeighted(double* __restrict v, const double* __restrict from, const double* __restrict x, int p)
{
    const double halfB = from[0] * 0.5;
    for (int i = 1; i <= p; ++i) v[i] = from[i] + halfB * x[i];
    for (int i = p + 1; i <= padToLevel(p); ++i) v[i] = 0.0;
}

// Level 0 to the first order: to[0] += f, to' += f x.
inline void firstOrder(double* __restrict to, const double* __restrict x, double f, int p)
{
    to[0] = to[0] + f;
    for (int i = 1; i <= p; ++i) to[i] = to[i] + f * x[i];
}

}  // namespace levelTerms

// P > 0: a model of exactly P parameters, its loops unrolled by the compiler, the
// padding entries left alone.
template <int P>
inline void addLevelTermPortable(double* __restrict to, const double* __restrict from, const double* __restrict x,
                                 double f, int p)
{
    if constexpr (P > 0) p = P;
    double v[levelRowLength];
    levelTerms::halfWeighted(v, from, x, p);
    const double b = from[0];
    to[0] = to[0] + f * b;
    for (int i = 1; i <= p; ++i) to[i] = to[i] + f * (from[i] + b * x[i]);
    int row = levelRow(p, 1) - 1;   // entry (i, l) at row + l
    for (int i = 1; i <= p; row += padToLevel(i), ++i) {
        const double fx = f * x[i], fv = f * v[i];
        const double* __restrict d2 = from + row;
        double* __restrict t2 = to + row;
        const int last = P > 0 ? i : padToLevel(i);
        for (int l = 1; l <= last; ++l) t2[l] = t2[l] + ((f * d2[l] + fx * v[l]) + fv * x[l]);
    }
}

template <int P>
inline void addFirstLevelTermPortable(double* __restrict to, const double* __restrict x, double f, int p)
{
    if constexpr (P > 0) p = P;
    levelTerms::firstOrder(to, x, f, p);
    int row = levelRow(p, 1) - 1;
    for (int i = 1; i <= p; row += padToLevel(i), ++i) {
        const double fx = f * x[i];
        if (fx == 0.0) continue;   // adds nothing
        double* __restrict t2 = to + row;
        const int last = P > 0 ? i : padToLevel(i);
        for (int l = 1; l <= last; ++l) t2[l] = t2[l] + fx * x[l];
    }
}

inline void addLevelTermPortable(double* to, const double* from, const double* x, double f, int p)
{
    addLevelTermPortable<0>(to, from, x, f, p);
}

inline void addFirstLevelTermPortable(double* to, const double* x, double f, int p)
{
    addFirstLevelTermPortable<0>(to, x, f, p);
}
#endif
