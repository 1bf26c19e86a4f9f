// The level updates of the exact conditional recursion (addConditionalContributions):
// the innermost loop of a conditional fit with sets of more than one case.
//
// A level of p parameters holds B at offset 0, B' at 1..p and the lower triangle of B''
// row by row, entry (i, l) at levelRow(p, i) + l - 1 for l = 1..i. braxel-soft packs the
// rows one after the other (row i at p + packedIndex(i, 1)). braxel87 and braxel-large
// pad B, B' and every row to a whole number of four reals, each row starting on a
// 32-byte boundary of an aligned level: a row is then all whole vectors. The padding
// entries (l up to i rounded up to four) take the same formula with zero rows beyond p,
// so they hold B''(i, l) = B''(l, i) or 0 and are never read. Adding member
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
#include "core/state.h"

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

// The two paths themselves, for tests and benchmarks; the AVX2 ones only where
// levelTermsHaveAvx2() is true.
void addLevelTermPortable(double* to, const double* from, const double* x, double f, int p);
void addLevelTermAvx2(double* to, const double* from, const double* x, double f, int p);
void addFirstLevelTermPortable(double* to, const double* x, double f, int p);
void addFirstLevelTermAvx2(double* to, const double* x, double f, int p);
bool levelTermsHaveAvx2();
#endif
