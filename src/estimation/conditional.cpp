// Conditional contributions of the matched sets.
//
// addConditionalContributions(sums, problem, work, p, beta) adds, for the coefficients
// beta, the log-likelihood, score and packed information of every matched set of the
// problem's records, s = 1..setCount
// (records ordered by set, set s holding setSizes[s] consecutive records) to sums. A set
// whose records are all cases or all controls carries no information and adds nothing.
// During a fit the design rows of every record are built once (the fit's work); otherwise they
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
// Only levels that can still reach level m are updated: with n - j members left after
// member j, level k < m - (n - j) cannot, and is left as it stands.
//
// A set with one case (or one control) whose rows are at hand whole needs no levels: it
// is summed directly as the weighted covariance of its rows (addSingleCaseSet). Only a
// set read over several blocks runs the recursion with its one level.
//
// The cases of set s are setCases[s], counted when the sets are formed.
//
// Parts. When the design rows of the fit are kept and the work of a cycle is large, the
// sets are cut into parts of consecutive sets by their work alone (never by the number
// of cores), each part summed into sums of its own with its own levels, on the threads of
// runParts, and the parts' sums are added to sums in part order: the figures are the same
// with any number of threads. Smaller work is summed in one pass, in set order.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>

#include "core/datamatrix.h"
#include "estimation/conditional.h"
#include "estimation/conditional_levels.h"
#include "estimation/contributions.h"
#include "estimation/fit_work.h"
#include "estimation/outer_products.h"
#include "model/model.h"
#include "platform/parallel.h"

namespace {

// Level factors above e^window are moved into the logarithm. Small enough that B'' of
// a level stays far inside the range of a Real48.
const Real window = Real(10.0);
const Real windowFactor = realExp(window);

// Levels 0..depth of the recursion for p parameters, each laid out as B at offset 0,
// B' at 1..p and B'' by rows from levelRow(p, 1) (conditional_levels.h), the levels
// on 32-byte boundaries.
struct Levels {
    Real* values = nullptr;
    Real* logFactor = nullptr;   // g_k
    Real* ratio = nullptr;       // e^(g_(k-1) - g_k + shift), or 0 until it is worked out
    Real shift = Real(0.0);      // eta of the set's first member
    int depth = 0;
    int stride = 0;
    Real* level(int k) const { return values + std::size_t(k) * std::size_t(stride); }
};

bool allocateLevels(Levels& lv, int depth, int p)
{
    lv.depth = depth;
    lv.stride = levelStride(p);
    lv.values = new (std::align_val_t(32), std::nothrow) Real[std::size_t(depth + 1) * std::size_t(lv.stride)];
    lv.logFactor = new (std::nothrow) Real[std::size_t(depth + 1)];
    lv.ratio = new (std::nothrow) Real[std::size_t(depth + 1)];
    return lv.values != nullptr && lv.logFactor != nullptr && lv.ratio != nullptr;
}

void releaseLevels(Levels& lv)
{
    ::operator delete[](lv.values, std::align_val_t(32));
    delete[] lv.logFactor;
    delete[] lv.ratio;
    lv.values = nullptr;
    lv.logFactor = nullptr;
    lv.ratio = nullptr;
}

void scaleLevel(Real* lvl, int count, Real factor)
{
    for (int i = 0; i < count; ++i) lvl[i] *= factor;
}

#if BRAXEL_SOFT
// to += f [from + (x from'^T + from' x^T + from x x^T)] at the Real48 grid; firstLevel
// when from is level 0 of a one-level recursion (B = 1, no derivatives).
void addTerm(Real* to, const Real* from, const Real* x, Real f, int p, bool firstLevel)
{
    Real* t1 = to + 1;
    Real* t2 = to + p;      // packed B'' is 1-based from offset p + 1
    if (firstLevel) {
        to[0] += f;
        for (int i = 1; i <= p; ++i) {
            Real fx = f * x[i];
            t1[i - 1] += fx;
            if (fx == Real(0.0)) continue;
            Real* rowOfI = t2 + packedIndex(i, 1);
            const double c = toDouble(fx);
            for (int l = 1; l <= i; ++l) rowOfI[l - 1] = addProduct(rowOfI[l - 1], c, toDouble(x[l]));
        }
        return;
    }
    // With v = from' + from x / 2 the last three terms are x v^T + v x^T.
    const Real b = from[0];
    const Real* d1 = from + 1;
    const Real* d2 = from + p;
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
}
#else
// The term from level 0 is the general one with B = 1 and no derivatives, to the bit.
// Up to 3 parameters a level is too short for the vectors to pay for a call: such
// models take the plain loops unrolled for their size.
template <int P>
inline void addSmallTerm(Real* to, const Real* from, const Real* x, Real f, bool firstLevel)
{
    if (firstLevel)
        addFirstLevelTermPortable<P>(to, x, f, P);
    else
        addLevelTermPortable<P>(to, from, x, f, P);
}

inline void addTerm(Real* to, const Real* from, const Real* x, Real f, int p, bool firstLevel)
{
    switch (p) {
    case 1: addSmallTerm<1>(to, from, x, f, firstLevel); return;
    case 2: addSmallTerm<2>(to, from, x, f, firstLevel); return;
    case 3: addSmallTerm<3>(to, from, x, f, firstLevel); return;
    default: break;
    }
    if (firstLevel)
        addFirstLevelTerm(to, x, f, p);
    else
        addLevelTerm(to, from, x, f, p);
}
#endif

// The factor of a member at level k, e^a with a = eta + g_(k-1) - g_k. braxel87 and
// braxel-large form it as e^(eta - shift) times the level's ratio e^(g_(k-1) - g_k +
// shift), which changes only when g_(k-1) or g_k does: one exponential per member
// instead of one per level. ew is e^(eta - shift), 0 when it is out of range; a ratio
// out of range is not kept, and the factor is then e^a itself.
inline Real levelFactor(Levels& lv, int k, Real a, double ew)
{
    if (softBuild || ew == 0.0) return realExp(a);
    double r = toDouble(lv.ratio[k]);
    if (r == 0.0) {
        r = std::exp(toDouble(lv.logFactor[k - 1] - lv.logFactor[k] + lv.shift));
        if (!(r > 1e-300 && r < 1e300)) return realExp(a);
        lv.ratio[k] = Real(r);
    }
    return Real(ew * r);
}

// g_k has changed: the ratios of levels k and k + 1 are to be worked out again.
inline void factorChanged(Levels& lv, int k)
{
    lv.ratio[k] = Real(0.0);
    if (k < lv.depth) lv.ratio[k + 1] = Real(0.0);
}

// Adds member j of a set of n (x, p values, linear predictor eta) to the levels
// max(1, depth - (n - j)) .. min(j, depth): those that can still reach the top.
void addMember(Levels& lv, int j, int n, const Real* x, Real eta, int p)
{
    const int top = std::min(j, lv.depth);
    const int bottom = std::max(1, lv.depth - (n - j));
    const int count = lv.stride;
    if (j == 1) lv.shift = eta;
    const double relative = toDouble(eta - lv.shift);
    const double ew = !softBuild && relative > -600.0 && relative < 600.0 ? std::exp(relative) : 0.0;
    for (int k = top; k >= bottom; --k) {
        Real* to = lv.level(k);
        const Real* from = lv.level(k - 1);
        Real f = Real(1.0);
        if (k == j) {
            // First member that can reach level k: B(k, j-1) was 0.
            for (int i = 0; i < count; ++i) to[i] = Real(0.0);
            lv.logFactor[k] = lv.logFactor[k - 1] + eta;
            factorChanged(lv, k);
        } else {
            Real a = eta + lv.logFactor[k - 1] - lv.logFactor[k];
            if (a > window) {
                scaleLevel(to, count, realExp(-a));
                lv.logFactor[k] += a;
                factorChanged(lv, k);
            } else {
                f = levelFactor(lv, k, a, ew);
            }
        }
        if (f == Real(0.0)) continue;   // the member is negligible at this level
        addTerm(to, from, x, f, p, softBuild ? lv.depth == 1 : k == 1);
        if (to[0] > windowFactor) {
            Real s = to[0];
            scaleLevel(to, count, Real(1.0) / s);
            lv.logFactor[k] += realLog(s);
            factorChanged(lv, k);
        }
    }
}

// The set being read: its recursion runs member by member as the blocks of design rows
// arrive, so a set may start in one block and end in a later one.
struct OpenSet {
    int size = 0;
    int member = 0;          // members read so far
    bool informative = false;
    bool swapped = false;    // the controls are counted, with negated rows
    int depth = 0;
    Real t[maxFitParameters + 1];
    Real h = Real(0.0);
};

void openSet(OpenSet& set, Levels& lv, int size, int cases, int p)
{
    const int m = cases;
    set.size = size;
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
    for (int k = 0; k <= lv.depth; ++k) lv.ratio[k] = Real(0.0);
    for (int i = 1; i <= p; ++i) set.t[i] = Real(0.0);
    set.h = Real(0.0);
}

void addSetMember(OpenSet& set, Levels& lv, const Real* row, bool isCase, int p, const Real* beta)
{
    Real x[levelRowLength];
    Real eta = Real(0.0);
    for (int i = 1; i <= p; ++i) {
        x[i] = set.swapped ? -row[i] : row[i];
        eta += beta[i] * x[i];
    }
    for (int i = p + 1; i <= padToLevel(p); ++i) x[i] = Real(0.0);
    if (isCase != set.swapped) {
        for (int i = 1; i <= p; ++i) set.t[i] += x[i];
        set.h += eta;
    }
    ++set.member;
    addMember(lv, set.member, set.size, x, eta, p);
}

void closeSet(CycleSums& sums, const OpenSet& set, const Levels& lv, int p)
{
    const Real* top = lv.level(set.depth);
    const Real b = top[0];
    const Real* d1 = top + 1;
    sums.logLikelihood += set.h - (realLog(b) + lv.logFactor[set.depth]);
    Real mean[maxFitParameters + 1];   // B'/B
    for (int i = 1; i <= p; ++i) {
        mean[i] = d1[i - 1] / b;
        sums.score[i] += set.t[i] - mean[i];
    }
    Real* __restrict info = sums.information;
    const Real* d2 = top + levelRow(p, 1) - 1;   // entry (i, l) at d2[l]
    for (int i = 1; i <= p; d2 += padToLevel(i), ++i) {
        int k0 = packedIndex(i, 1);
        for (int l = 1; l <= i; ++l) {
            int e = k0 + l - 1;
            info[e] += d2[l] / b - mean[i] * mean[l];
        }
    }
}

// What one pass over sets works with: the sums it adds to, its levels and its own
// batch of outer products.
struct SetPass {
    const FitRecords* records = nullptr;
    CycleSums* sums = nullptr;
    int p = 0;
    Levels lv;
    OpenSet set;
    OuterProductBatch batch;
};

// A set held whole in rows (member j's row at rows + (j - 1) stride, its outcome at
// isCase[j - 1]) whose recursion has one level: one case, or one control when swapped.
// Then B = D = sum of w, B'/B is the weighted mean xbar of the rows and B''/B - xbar
// xbar^T is their weighted covariance, summed here as sum of (w/D)(x - xbar)(x - xbar)^T
// from the rows themselves: no level arrays, the largest eta subtracted before the
// exponential, and no difference of large sums. The counted member is the case, or the
// control with -eta when swapped; negating the rows changes the sign of the score and not
// the information.
void addSingleCaseSet(SetPass& pass, const Real* rows, int stride, const std::uint8_t* isCase, int n, bool swapped,
                      int p, const Real* beta)
{
    CycleSums& sums = *pass.sums;
    const Real sign = swapped ? Real(-1.0) : Real(1.0);
    auto row = [&](int j) { return rows + std::size_t(j - 1) * std::size_t(stride); };
    auto etaOf = [&](int j) {
        const Real* x = row(j);
        Real e = Real(0.0);
        for (int i = 1; i <= p; ++i) e += beta[i] * x[i];
        return sign * e;
    };
    // The weights of a set that a block holds are kept; those of a larger one are
    // worked out again, to the same bits, where they are needed.
    Real kept[designBlockRows + 1];
    const bool keep = n <= designBlockRows;
    int counted = 0;
    Real top = Real(0.0);
    for (int j = 1; j <= n; ++j) {
        const Real e = etaOf(j);
        if (keep) kept[j] = e;
        if (j == 1 || e > top) top = e;
        if ((isCase[j - 1] != 0) != swapped) counted = j;
    }
    auto weightOf = [&](int j) { return keep ? kept[j] : realExp(etaOf(j) - top); };
    const Real etaCounted = etaOf(counted);
    Real d = Real(0.0);
    Real mean[maxFitParameters + 1];
    for (int i = 1; i <= p; ++i) mean[i] = Real(0.0);
    for (int j = 1; j <= n; ++j) {
        if (keep) kept[j] = realExp(kept[j] - top);
        const Real w = weightOf(j);
        d += w;
        const Real* x = row(j);
        for (int i = 1; i <= p; ++i) mean[i] += w * x[i];
    }
    for (int i = 1; i <= p; ++i) mean[i] = mean[i] / d;
    sums.logLikelihood += etaCounted - (top + realLog(d));
    const Real* xc = row(counted);
    for (int i = 1; i <= p; ++i) sums.score[i] += sign * (xc[i] - mean[i]);

    // braxel-soft rounds each batch to its grid and sums every set in batches of its own;
    // the other builds let a batch run on into the next set (addSets empties it).
    OuterProductBatch& batch = pass.batch;
    for (int j = 1; j <= n; ++j) {
        const Real* x = row(j);
        Real* c = nextBatchRow(batch);
        for (int i = 1; i <= p; ++i) c[i] = x[i] - mean[i];
        addBatchRow(sums.information, p, batch, weightOf(j) / d);
    }
    if (softBuild) flushOuterProducts(sums.information, p, batch);
}

// Sets s..after-1 held whole in rows: starting at record r, member rows at
// rows + (j - 1) stride in record order, outcomes at isCase[j - 1].
void addSets(SetPass& pass, int s, int after, const Real* rows, int stride, const std::uint8_t* isCase, int p,
             const Real* beta)
{
    // The batch of outer products is emptied where a block of designBlockRows records
    // would end, so that rows kept for the fit and rows built block by block give the
    // same sums to the bit.
    int blockFill = 0;
    int sinceAsked = 0;
    for (; s < after; ++s) {
        const int n = pass.records->setSizes[s];
        const int m = pass.records->setCases[s];
        if ((sinceAsked += n) >= stopCheckRecords) {
            sinceAsked = 0;
            if (cycleStopAsked(*pass.sums)) return;
        }
        if (blockFill + n > designBlockRows) {
            flushOuterProducts(pass.sums->information, pass.p, pass.batch);
            blockFill = 0;
        }
        blockFill += n;
        if (m > 0 && m < n) {
            if (m == 1 || m == n - 1) {
                addSingleCaseSet(pass, rows, stride, isCase, n, m == n - 1, p, beta);
            } else {
                openSet(pass.set, pass.lv, n, m, p);
                for (int j = 0; j < n; ++j)
                    addSetMember(pass.set, pass.lv, rows + std::size_t(j) * std::size_t(stride), isCase[j] != 0, p,
                                 beta);
                closeSet(*pass.sums, pass.set, pass.lv, p);
            }
        }
        rows += std::size_t(n) * std::size_t(stride);
        isCase += n;
    }
    flushOuterProducts(pass.sums->information, pass.p, pass.batch);
}

// The deepest recursion of sets s..after-1 (at least 1).
int deepestOf(const FitRecords& records, int s, int after)
{
    int deepest = 1;
    for (; s < after; ++s) {
        const int m = records.setCases[s];
        deepest = std::max(deepest, std::min(m, records.setSizes[s] - m));
    }
    return deepest;
}

// Multiply-adds of a set in one cycle, roughly: the weighted covariance of its rows for
// one case, else the levels it updates.
double workOfSet(const FitRecords& records, int s, int p)
{
    const double n = records.setSizes[s];
    const int m = records.setCases[s];
    const double depth = std::min(m, records.setSizes[s] - m);
    if (depth <= 0) return 0.0;
    const double level = 1.0 + p + packedSize(p);
    return depth == 1 ? n * packedSize(p) : n * depth * level;
}

// The work of a part.
constexpr double workOfPart = 5.0e5;
constexpr int mostParts = 256;

struct Parts {
    CycleSums* whole = nullptr;        // the cycle's sums, whose stopWanted the main thread asks
    std::atomic<bool> stop{false};     // a part saw the stop: the others are skipped
    const FitRecords* records = nullptr;
    const FitDesign* design = nullptr;
    int count = 0;
    int p = 0;
    const Real* beta = nullptr;
    int firstSet[mostParts + 1];       // part q holds sets firstSet[q] .. firstSet[q + 1] - 1
    int firstRecord[mostParts + 1];
    CycleSums* sums = nullptr;         // one per part
    std::atomic<bool> failed{false};   // a part could not have its levels
};

void runPart(int q, void* context)
{
    Parts& parts = *static_cast<Parts*>(context);
    SetPass pass;
    pass.records = parts.records;
    pass.sums = &parts.sums[q];
    pass.p = parts.p;
    clearCycleSums(*pass.sums, parts.p);
    if (parts.stop.load(std::memory_order_relaxed)) return;
    if (onMainThread() && cycleStopAsked(*parts.whole)) {
        parts.stop.store(true, std::memory_order_relaxed);
        return;
    }
    const int s = parts.firstSet[q], after = parts.firstSet[q + 1];
    if (!allocateLevels(pass.lv, deepestOf(*parts.records, s, after), parts.p)) {
        releaseLevels(pass.lv);
        parts.failed = true;
        return;
    }
    const int r = parts.firstRecord[q];
    const FitDesign& design = *parts.design;
    addSets(pass, s, after, design.row(r), design.stride, design.isCase + (r - 1), parts.p, parts.beta);
    releaseLevels(pass.lv);
}

// Cuts the sets into parts of about workOfPart (more where mostParts would not do) and
// sums them over the threads; false when the work is too small for parts.
bool addSetsInParts(CycleSums& sums, const FitRecords& records, const FitDesign& design, int p, const Real* beta)
{
    const double total = conditionalCycleWork(records, p);
    if (total < conditionalPartedWork || records.setCount < 2) return false;
    const double target = std::max(workOfPart, total / mostParts);
    static Parts parts;
    parts.records = &records;
    parts.design = &design;
    parts.whole = &sums;
    parts.stop = false;
    parts.p = p;
    parts.beta = beta;
    parts.failed = false;
    parts.count = 0;
    double work = 0.0;
    int r = 1;
    for (int s = 1; s <= records.setCount; ++s) {
        if (work == 0.0) {
            parts.firstSet[parts.count] = s;
            parts.firstRecord[parts.count] = r;
        }
        work += workOfSet(records, s, p);
        r += records.setSizes[s];
        if (work >= target && parts.count < mostParts - 1) {
            ++parts.count;
            work = 0.0;
        }
    }
    if (work > 0.0 || parts.count == 0) ++parts.count;
    parts.firstSet[parts.count] = records.setCount + 1;
    parts.firstRecord[parts.count] = r;
    parts.sums = new (std::nothrow) CycleSums[std::size_t(parts.count)];
    if (parts.sums == nullptr) stopForMemory();
    runParts(parts.count, runPart, &parts);
    if (parts.failed) {
        delete[] parts.sums;
        stopForMemory();
    }
    for (int q = 0; q < parts.count; ++q) addCycleSums(sums, parts.sums[q], p);
    delete[] parts.sums;
    return true;
}

// A block of design rows, and its rows 1..count at the working precision with their
// outcomes.
DesignRow designBlock[designBlockRows + 1];
Real blockRows[designBlockRows][maxFitParameters + 1];
std::uint8_t blockIsCase[designBlockRows];
constexpr int blockStride = maxFitParameters + 1;

void widenBlock(const FitRecords& records, int first, int count, int p)
{
    for (int j = 0; j < count; ++j) {
        for (int i = 0; i <= p; ++i) blockRows[j][i] = Real(designBlock[j + 1][i]);
        blockIsCase[j] = records.isCase(first + j) ? 1 : 0;
    }
}

}  // namespace

// A cycle of about a millisecond on one core (the conditional cycles of
// bench/fit_bench.cpp) is where a second thread starts to pay.
double conditionalPartedWork = 1.0e6;

double conditionalCycleWork(const FitRecords& records, int p)
{
    double total = 0.0;
    for (int s = 1; s <= records.setCount; ++s) total += workOfSet(records, s, p);
    return total;
}

void addConditionalContributions(CycleSums& sums, const FitProblem& problem, const FitWork& work, int p,
                                 const Real* beta)
{
    const FitRecords& records = problem.records;
    const bool kept = fitDesignServes(work, p, records.count);
    if (kept && addSetsInParts(sums, records, work.design, p, beta)) return;

    // The deepest recursion any set needs, to size the levels once per cycle.
    SetPass pass;
    pass.records = &records;
    pass.sums = &sums;
    pass.p = p;
    if (!allocateLevels(pass.lv, deepestOf(records, 1, records.setCount + 1), p)) {
        releaseLevels(pass.lv);
        stopForMemory();
    }

    if (kept) {
        const FitDesign& design = work.design;
        addSets(pass, 1, records.setCount + 1, design.row(1), design.stride, design.isCase, p, beta);
        releaseLevels(pass.lv);
        return;
    }
    // Blocks of design rows hold whole sets where they fit; a set of more than
    // designBlockRows records is read over several blocks of its own.
    OpenSet& set = pass.set;
    Levels& lv = pass.lv;
    int s = 1;
    int r = 1;   // first record of set s
    while (s <= records.setCount) {
        if (cycleStopAsked(sums)) break;
        const int size = records.setSizes[s];
        if (size > designBlockRows) {
            openSet(set, lv, size, records.setCases[s], p);
            for (int blockFirst = r; blockFirst < r + size; blockFirst += designBlockRows) {
                int blockLast = std::min(blockFirst + designBlockRows - 1, r + size - 1);
                buildModelRows(problem.model, records, designBlock, blockFirst, blockLast);
                if (!set.informative) continue;
                widenBlock(records, blockFirst, blockLast - blockFirst + 1, p);
                for (int q = blockFirst; q <= blockLast; ++q)
                    addSetMember(set, lv, blockRows[q - blockFirst], blockIsCase[q - blockFirst] != 0, p, beta);
            }
            if (set.informative) closeSet(sums, set, lv, p);
            r += size;
            ++s;
            continue;
        }
        int count = 0;
        int after = s;   // first set beyond the block
        while (after <= records.setCount && count + records.setSizes[after] <= designBlockRows)
            count += records.setSizes[after++];
        if (count > 0) {
            buildModelRows(problem.model, records, designBlock, r, r + count - 1);
            widenBlock(records, r, count, p);
        }
        addSets(pass, s, after, blockRows[0], blockStride, blockIsCase, p, beta);
        r += count;
        s = after;
    }
    releaseLevels(pass.lv);
}
