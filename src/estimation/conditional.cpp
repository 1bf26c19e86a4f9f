// Conditional contributions of the matched sets.
//
// addConditionalContributions(sums, p) adds, for the current coefficients beta, the
// log-likelihood, score and packed information of every matched set s = 1..setCount
// (records ordered by set, set s holding setSizes[s] consecutive records) to sums. A set
// whose records are all cases or all controls carries no information and adds nothing.
// During a fit the design rows of every record are built once (fitDesign); otherwise they
// are built for as many whole sets as a block of designBlockRows records holds, and a
// larger set is read over several blocks with the same sums. Sums are not cleared.
//
// The exact conditional likelihood of a set
// -----------------------------------------
// A set has n members with design rows x_j, weights w_j = e^(eta_j), eta_j = beta.x_j,
// and m cases. Given that m of its members are cases, the probability that they are the
// ones observed is
//
//     L = e^(sum of eta over the cases) / B,    B = sum over every subset S of m members
//                                                   of prod_{j in S} w_j.
//
// B is the elementary symmetric function of degree m of the weights. Let B(k, j) be that
// of degree k over the first j members. Member j is either outside a subset or in it, so
//
//     B(k, j) = B(k, j-1) + w_j B(k-1, j-1),     B(0, j) = 1,  B(k, j) = 0 for k > j,
//
// and B = B(m, n). Since dw_j/dbeta = w_j x_j, the first and second derivatives with
// respect to beta follow the same recursion:
//
//     B'(k, j)  = B'(k, j-1)  + w_j [B'(k-1, j-1) + x_j B(k-1, j-1)]
//     B''(k, j) = B''(k, j-1) + w_j [B''(k-1, j-1) + x_j B'(k-1, j-1)^T
//                                    + B'(k-1, j-1) x_j^T + x_j x_j^T B(k-1, j-1)]
//
// with B'(0, j) = 0 and B''(0, j) = 0. The set then contributes
//
//     log-likelihood  H - ln B,         H = sum over the cases of eta = beta.T,
//     score           T - B'/B,         T = sum over the cases of x,
//     information     B''/B - (B'/B)(B'/B)^T.
//
// Members are taken one at a time and levels k from the highest down, so that level
// k - 1 still holds its value before member j when level k reads it; only the levels
// 0..m are kept. With m = 1 the recursion gives B = sum of w, B' = sum of w x and
// B'' = sum of w x x^T: the single-case formula of the matched-pairs and 1:M designs.
// With all design values 0, B = C(n, m): two cases and two controls give -ln 6.
//
// Fewer levels. Counting the controls instead of the cases gives the same likelihood:
// multiplying the numerator and B by e^-(sum of every member's eta) turns L into
// e^(sum over the controls of -eta) over the sum, across subsets of n - m members, of
// e^(sum of -eta). So when 2m > n the roles are swapped and every design row negated
// (eta becomes -eta), which is the same function of beta; at most n/2 levels are used.
//
// Staying finite. B(k, j) can exceed every real (C(n, m) alone passes the largest
// double near n = 1030, and e^eta overflows for large eta) or underflow. Each level k
// is therefore kept as a stored value times e^(g_k), with one log factor g_k shared by
// B, B' and B'' of the level. The weight enters only through eta: the term added to
// level k is e^(eta_j + g_(k-1) - g_k) times the stored level k-1. An exponent above
// the window moves the level's factor up first (the old stored values shrink, and any
// that vanish were negligible); a very negative one makes the term vanish for the same
// reason. The stored B of every level stays between 1 and e^(2 window), and a level is
// brought back to 1 when it passes e^window. This plays the part of subtracting the
// set's largest eta, for sets read in several blocks as well. Finally
// ln B = ln(stored B) + g_m, and the ratios B'/B and B''/B use stored values alone.
//
// A set with one case (or one control) that a block holds whole needs no levels: it is
// summed directly as the weighted covariance of its rows (addSingleCaseSet).
#include <algorithm>
#include <cmath>
#include <new>

#include "core/datamatrix.h"
#include "estimation/contributions.h"
#include "estimation/fit_design.h"
#include "estimation/outer_products.h"
#include "model/model.h"

namespace {

// Level factors above e^window are moved into the logarithm. Small enough that B'' of
// a level stays far inside the range of a Real48.
const Real window = Real(10.0);
const Real windowFactor = realExp(window);

// Levels 0..depth of the recursion for p parameters, each laid out as B at offset 0,
// B' at 1..p and the packed B'' at p + 1 .. p + packedSize(p).
struct Levels {
    Real* values = nullptr;
    Real* logFactor = nullptr;   // g_k
    int depth = 0;
    int stride = 0;
    Real* level(int k) const { return values + std::size_t(k) * std::size_t(stride); }
};

bool allocateLevels(Levels& lv, int depth, int p)
{
    lv.depth = depth;
    lv.stride = 1 + p + packedSize(p);
    lv.values = new (std::nothrow) Real[std::size_t(depth + 1) * std::size_t(lv.stride)];
    lv.logFactor = new (std::nothrow) Real[std::size_t(depth + 1)];
    return lv.values != nullptr && lv.logFactor != nullptr;
}

void releaseLevels(Levels& lv)
{
    delete[] lv.values;
    delete[] lv.logFactor;
    lv.values = nullptr;
    lv.logFactor = nullptr;
}

void scaleLevel(Real* lvl, int count, Real factor)
{
    for (int i = 0; i < count; ++i) lvl[i] *= factor;
}

// Adds member x (p values) with linear predictor eta to levels 1..min(j, depth), where
// j is the member's number within the set.
void addMember(Levels& lv, int j, const Real* x, Real eta, int p)
{
    const int top = std::min(j, lv.depth);
    const int count = lv.stride;
    for (int k = top; k >= 1; --k) {
        Real* to = lv.level(k);
        const Real* from = lv.level(k - 1);
        Real f = Real(1.0);
        if (k == j) {
            // First member that can reach level k: B(k, j-1) was 0.
            for (int i = 0; i < count; ++i) to[i] = Real(0.0);
            lv.logFactor[k] = lv.logFactor[k - 1] + eta;
        } else {
            Real a = eta + lv.logFactor[k - 1] - lv.logFactor[k];
            if (a > window) {
                scaleLevel(to, count, realExp(-a));
                lv.logFactor[k] += a;
            } else {
                f = realExp(a);
            }
        }
        if (f == Real(0.0)) continue;   // the member is negligible at this level

        // to += f [from + (x from'^T + from' x^T + from x x^T)], with
        // v = from' + from x / 2 giving the last three as x v^T + v x^T.
        const Real b = from[0];
        const Real* d1 = from + 1;
        const Real* d2 = from + p;      // packed B'' is 1-based from offset p + 1
        Real* t1 = to + 1;
        Real* t2 = to + p;
        Real v[maxFitParameters + 1];
        Real halfB = b * Real(0.5);
        for (int i = 1; i <= p; ++i) v[i] = d1[i - 1] + halfB * x[i];
        to[0] = addProduct(to[0], toDouble(f), toDouble(b));
        for (int i = 1; i <= p; ++i) {
            t1[i - 1] = addProduct(t1[i - 1], toDouble(f), toDouble(d1[i - 1]) + toDouble(b) * toDouble(x[i]));
            // One rounding per stored entry: the products are summed at full precision.
            const double fd = toDouble(f), fx = toDouble(f * x[i]), fv = toDouble(f * v[i]);
            int k0 = packedIndex(i, 1);
            for (int l = 1; l <= i; ++l) {
                int e = k0 + l - 1;
                t2[e] = addRounded(t2[e], fd * toDouble(d2[e]) + fx * toDouble(v[l]) + fv * toDouble(x[l]));
            }
        }
        if (to[0] > windowFactor) {
            Real s = to[0];
            scaleLevel(to, count, Real(1.0) / s);
            lv.logFactor[k] += realLog(s);
        }
    }
}

// The fast path of a level-1 recursion (one case or one control): level 0 is B = 1 with
// zero derivatives, so the term added is f (1, x, x x^T).
void addMemberSingle(Levels& lv, int j, const Real* x, Real eta, int p)
{
    Real* to = lv.level(1);
    Real f = Real(1.0);
    if (j == 1) {
        for (int i = 0; i < lv.stride; ++i) to[i] = Real(0.0);
        lv.logFactor[1] = eta;
    } else {
        Real a = eta - lv.logFactor[1];
        if (a > window) {
            scaleLevel(to, lv.stride, realExp(-a));
            lv.logFactor[1] += a;
        } else {
            f = realExp(a);
            if (f == Real(0.0)) return;
        }
    }
    to[0] += f;
    Real* t1 = to + 1;
    Real* t2 = to + p;
    for (int i = 1; i <= p; ++i) {
        Real fx = f * x[i];
        t1[i - 1] += fx;
        if (fx == Real(0.0)) continue;
        Real* rowOfI = t2 + packedIndex(i, 1);
        const double c = toDouble(fx);
        for (int l = 1; l <= i; ++l) rowOfI[l - 1] = addProduct(rowOfI[l - 1], c, toDouble(x[l]));
    }
    if (to[0] > windowFactor) {
        Real s = to[0];
        scaleLevel(to, lv.stride, Real(1.0) / s);
        lv.logFactor[1] += realLog(s);
    }
}

bool isCaseRecord(int r) { return toDouble(cellAt(r, state.outcomeVariable)) == 1.0; }

int casesInSet(int first, int size)
{
    int m = 0;
    for (int r = first; r < first + size; ++r)
        if (isCaseRecord(r)) ++m;
    return m;
}

// The set being read: its recursion runs member by member as the blocks of design rows
// arrive, so a set may start in one block and end in a later one.
struct OpenSet {
    int remaining = 0;       // members still to come
    int member = 0;          // members read so far
    bool informative = false;
    bool swapped = false;    // the controls are counted, with negated rows
    int depth = 0;
    Real t[maxFitParameters + 1];
    Real h = Real(0.0);
};

void openSet(OpenSet& set, Levels& lv, int first, int size, int p)
{
    int m = casesInSet(first, size);
    set.remaining = size;
    set.member = 0;
    set.informative = m > 0 && m < size;
    set.swapped = 2 * m > size;
    set.depth = set.swapped ? size - m : m;
    if (!set.informative) return;
    lv.depth = set.depth;
    Real* base = lv.level(0);
    for (int i = 0; i < lv.stride; ++i) base[i] = Real(0.0);
    base[0] = Real(1.0);
    lv.logFactor[0] = Real(0.0);
    for (int i = 1; i <= p; ++i) set.t[i] = Real(0.0);
    set.h = Real(0.0);
}

void addSetMember(OpenSet& set, Levels& lv, const Real* row, bool isCase, int p, const Real* beta)
{
    Real x[maxFitParameters + 1];
    Real eta = Real(0.0);
    for (int i = 1; i <= p; ++i) {
        x[i] = set.swapped ? -row[i] : row[i];
        eta += beta[i] * x[i];
    }
    if (isCase != set.swapped) {
        for (int i = 1; i <= p; ++i) set.t[i] += x[i];
        set.h += eta;
    }
    ++set.member;
    if (set.depth == 1)
        addMemberSingle(lv, set.member, x, eta, p);
    else
        addMember(lv, set.member, x, eta, p);
}

void closeSet(CycleSums& sums, const OpenSet& set, const Levels& lv, int p)
{
    const Real* top = lv.level(set.depth);
    const Real b = top[0];
    const Real* d1 = top + 1;
    const Real* d2 = top + p;
    sums.logLikelihood += set.h - (realLog(b) + lv.logFactor[set.depth]);
    Real mean[maxFitParameters + 1];   // B'/B
    for (int i = 1; i <= p; ++i) {
        mean[i] = d1[i - 1] / b;
        sums.score[i] += set.t[i] - mean[i];
    }
    Real* __restrict info = sums.information;
    for (int i = 1; i <= p; ++i) {
        int k0 = packedIndex(i, 1);
        for (int l = 1; l <= i; ++l) {
            int e = k0 + l - 1;
            info[e] += d2[e] / b - mean[i] * mean[l];
        }
    }
}

// A set held whole in rows (member j's row at rows + (j - 1) stride, records
// first..first+n-1) whose
// recursion has one level: one case, or one control when swapped. Then B = D = sum of w,
// B'/B is the weighted mean xbar of the rows and B''/B - xbar xbar^T is their weighted
// covariance, summed here as sum of (w/D)(x - xbar)(x - xbar)^T from the rows themselves:
// no level arrays, the largest eta subtracted before the exponential, and no difference
// of large sums. The counted member is the case, or the control with -eta when swapped;
// negating the rows changes the sign of the score and not the information.
void addSingleCaseSet(CycleSums& sums, int first, const Real* rows, int stride, int n, bool swapped, int p,
                      const Real* beta)
{
    Real eta[designBlockRows + 1];
    Real w[designBlockRows + 1];
    const Real sign = swapped ? Real(-1.0) : Real(1.0);
    int counted = 0;
    Real top = Real(0.0);
    for (int j = 1; j <= n; ++j) {
        const Real* x = rows + std::size_t(j - 1) * std::size_t(stride);
        Real e = Real(0.0);
        for (int i = 1; i <= p; ++i) e += beta[i] * x[i];
        eta[j] = sign * e;
        if (j == 1 || eta[j] > top) top = eta[j];
        if (isCaseRecord(first + j - 1) != swapped) counted = j;
    }
    Real d = Real(0.0);
    Real mean[maxFitParameters + 1];
    for (int i = 1; i <= p; ++i) mean[i] = Real(0.0);
    for (int j = 1; j <= n; ++j) {
        w[j] = realExp(eta[j] - top);
        d += w[j];
        const Real* x = rows + std::size_t(j - 1) * std::size_t(stride);
        for (int i = 1; i <= p; ++i) mean[i] += w[j] * x[i];
    }
    for (int i = 1; i <= p; ++i) mean[i] = mean[i] / d;
    sums.logLikelihood += eta[counted] - (top + realLog(d));
    const Real* xc = rows + std::size_t(counted - 1) * std::size_t(stride);
    for (int i = 1; i <= p; ++i) sums.score[i] += sign * (xc[i] - mean[i]);

    static OuterProductBatch batch;
    batch.pending = 0;
    for (int j = 1; j <= n; ++j) {
        const Real* x = rows + std::size_t(j - 1) * std::size_t(stride);
        Real* c = nextBatchRow(batch);
        for (int i = 1; i <= p; ++i) c[i] = x[i] - mean[i];
        addBatchRow(sums.information, p, batch, w[j] / d);
    }
    flushOuterProducts(sums.information, p, batch);
}

// The sets of one block of design rows (or of the whole fit's rows): sets s..after-1,
// starting at record r, member rows at rows + (j - 1) stride in record order.
void addSets(CycleSums& sums, OpenSet& set, Levels& lv, int s, int after, int r, const Real* rows, int stride, int p,
             const Real* beta)
{
    for (; s < after; ++s) {
        const int n = state.setSizes[s];
        const int m = casesInSet(r, n);
        if (m > 0 && m < n) {
            if (m == 1 || m == n - 1) {
                addSingleCaseSet(sums, r, rows, stride, n, m == n - 1, p, beta);
            } else {
                openSet(set, lv, r, n, p);
                for (int j = 0; j < n; ++j)
                    addSetMember(set, lv, rows + std::size_t(j) * std::size_t(stride), isCaseRecord(r + j), p, beta);
                closeSet(sums, set, lv, p);
            }
        }
        r += n;
        rows += std::size_t(n) * std::size_t(stride);
    }
}

// designBlock's rows 1..count at the working precision.
Real blockRows[designBlockRows][maxFitParameters + 1];
constexpr int blockStride = maxFitParameters + 1;

void widenBlock(int count, int p)
{
    for (int j = 0; j < count; ++j)
        for (int i = 0; i <= p; ++i) blockRows[j][i] = Real(state.designBlock[j + 1][i]);
}

}  // namespace

void addConditionalContributions(CycleSums& sums, int p)
{
    Real beta[maxFitParameters + 1];
    for (int i = 1; i <= p; ++i) beta[i] = Real(state.coefficients[i]);

    // The deepest recursion any set needs, to size the levels once per cycle.
    int deepest = 1;
    int first = 1;
    for (int s = 1; s <= state.setCount; ++s) {
        int size = state.setSizes[s];
        int m = casesInSet(first, size);
        deepest = std::max(deepest, std::min(m, size - m));
        first += size;
    }
    Levels lv;
    if (!allocateLevels(lv, deepest, p)) {
        releaseLevels(lv);
        stopForMemory();
    }

    // Blocks of design rows hold whole sets where they fit; a set of more than
    // designBlockRows records is read over several blocks of its own.
    OpenSet set;
    if (fitDesignServes(p)) {
        addSets(sums, set, lv, 1, state.setCount + 1, 1, fitDesign.row(1), fitDesign.stride, p, beta);
        releaseLevels(lv);
        return;
    }
    int s = 1;
    int r = 1;   // first record of set s
    while (s <= state.setCount) {
        const int size = state.setSizes[s];
        if (size > designBlockRows) {
            openSet(set, lv, r, size, p);
            for (int blockFirst = r; blockFirst < r + size; blockFirst += designBlockRows) {
                int blockLast = std::min(blockFirst + designBlockRows - 1, r + size - 1);
                buildDesignRows(blockFirst, blockLast);
                if (!set.informative) continue;
                widenBlock(blockLast - blockFirst + 1, p);
                for (int q = blockFirst; q <= blockLast; ++q)
                    addSetMember(set, lv, blockRows[q - blockFirst], isCaseRecord(q), p, beta);
            }
            if (set.informative) closeSet(sums, set, lv, p);
            r += size;
            ++s;
            continue;
        }
        int count = 0;
        int after = s;   // first set beyond the block
        while (after <= state.setCount && count + state.setSizes[after] <= designBlockRows)
            count += state.setSizes[after++];
        if (count > 0) {
            buildDesignRows(r, r + count - 1);
            widenBlock(count, p);
        }
        addSets(sums, set, lv, s, after, r, blockRows[0], blockStride, p, beta);
        r += count;
        s = after;
    }
    releaseLevels(lv);
}
