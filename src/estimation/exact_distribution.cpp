// exactDistributions: the conditional distribution of each parameter's sufficient
// statistic by the multivariate shift algorithm.
//
// The records are grouped into units, each of which adds one of a few shifts to the
// vector of statistics (n, t_1..t_P), n the number of cases:
//   unconditional  one unit for each covariate pattern g of n_g records; choosing c of
//                  them as cases adds (c, c x_g) with weight C(n_g, c);
//   conditional    one unit for each matched set of m cases among its records; each
//                  distinct sum s of the rows of m of its records adds (0, s), with the
//                  number of such choices as weight (found by the same recursion over the
//                  set's records).
// The weight of a final vector is the sum over the paths that reach it of the product
// of the weights; the distribution of t_j is read from the final vectors whose other
// components equal the observed ones. The vectors are whole numbers: each design column
// is scaled by the smallest power of ten, up to 10^3, that makes it so, and a column
// that no such power makes whole leaves every parameter without a distribution (each
// conditions on it). Weights are kept as logarithms, since counts of assignments pass
// the largest double quickly.
//
// A partial vector after unit u is kept only when each conditioned component can still
// reach its observed value; only t_j goes unchecked.
//   unconditional  with c cases placed, the r = n_obs - c cases still to place come from
//                  the records of the patterns after u, so each conditioned sum still to
//                  come lies between the sum of the r smallest values of its column among
//                  those records and the sum of the r largest (0 <= r <= their count);
//   conditional    each set adds its own cases, so the sum still to come lies between
//                  the sums of the smallest and of the largest options of the sets after u.
// Matched sets with the same options (the same rows, the same cases) are one unit: the
// options of k such sets are those of one set convolved k times, so the enumeration
// passes over the table once for them rather than k times.
//
// The long loops ask the stop question every few thousand states on the thread that
// reads the keyboard, and that thread, once it has no parameter of its own left, keeps
// asking until the others end, so that a stop acts within a fraction of a second.
//
// problem  the records, the model (design rows by buildModelRows) and the method.
// options  the memory cap of one parameter's tables, the stop question, the progress.
// out      1-based, parameterCount entries, overwritten.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <chrono>
#include <map>
#include <thread>

#include "estimation/exact.h"
#include "model/model.h"
#include "platform/parallel.h"

namespace {

constexpr int maxGridDecimals = 3;
// Scaled values beyond this could overflow a sum over the records.
constexpr double largestScaled = 1e12;

using Key = std::int64_t;

double logAdd(double a, double b)
{
    if (a < b) std::swap(a, b);
    if (b == -INFINITY) return a;
    return a + std::log1p(std::exp(b - a));
}

double logChoose(int n, int k) { return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0); }

// The records' scaled design rows and outcomes.
struct Design {
    int records = 0;
    int columns = 0;                       // the model's parameters
    std::vector<Key> value;                // record r (0-based), column k (1-based): value[r * (columns + 1) + k]
    std::vector<std::uint8_t> isCase;
    double scale[maxFitParameters + 1] = {};   // 10^decimals of each column
    bool onGrid = true;
    Key at(int r, int k) const { return value[std::size_t(r) * std::size_t(columns + 1) + std::size_t(k)]; }
};

// The decimals (0..3) that make every value of a column whole, or -1.
int gridDecimals(const std::vector<double>& column)
{
    for (int d = 0; d <= maxGridDecimals; ++d) {
        const double s = std::pow(10.0, d);
        bool whole = true;
        for (double x : column) {
            const double v = x * s;
            // A 32-bit float holds 0.1 as 0.100000001...: whole within its rounding.
            if (std::fabs(v) > largestScaled || std::fabs(v - std::nearbyint(v)) > 1e-6 * std::max(1.0, std::fabs(v))) {
                whole = false;
                break;
            }
        }
        if (whole) return d;
    }
    return -1;
}

void readDesign(const FitProblem& problem, Design& d)
{
    const int n = problem.records.count;
    const int P = problem.model.parameterCount;
    d.records = n;
    d.columns = P;
    d.isCase.assign(std::size_t(n), 0);
    std::vector<std::vector<double>> column(std::size_t(P + 1), std::vector<double>(std::size_t(n)));
    DesignRow* block = new DesignRow[designBlockRows + 1];
    for (int first = 1; first <= n; first += designBlockRows) {
        const int last = std::min(first + designBlockRows - 1, n);
        buildModelRows(problem.model, problem.records, block, first, last);
        for (int r = first; r <= last; ++r) {
            d.isCase[std::size_t(r - 1)] = problem.records.isCase(r) ? 1 : 0;
            for (int k = 1; k <= P; ++k) column[std::size_t(k)][std::size_t(r - 1)] = toDouble(block[r - first + 1][k]);
        }
    }
    delete[] block;
    d.value.assign(std::size_t(n) * std::size_t(P + 1), 0);
    for (int k = 1; k <= P; ++k) {
        const int decimals = gridDecimals(column[std::size_t(k)]);
        if (decimals < 0) {
            d.onGrid = false;
            continue;
        }
        d.scale[k] = std::pow(10.0, decimals);
        for (int r = 0; r < n; ++r)
            d.value[std::size_t(r) * std::size_t(P + 1) + std::size_t(k)] =
                Key(std::nearbyint(column[std::size_t(k)][std::size_t(r)] * d.scale[k]));
    }
}

// The units: unit u has options first[u]..first[u + 1] - 1, option o the shift
// shift[o * width + 0..width - 1] (component 0 the cases) and the weight logWeight[o].
// Unconditional units are patterns: unit u has records[u] records of the row
// pattern[u * width + 1..P]; conditional units leave both empty.
struct Units {
    int width = 0;
    std::vector<Key> shift;
    std::vector<double> logWeight;
    std::vector<std::size_t> first;
    std::vector<Key> observed;             // the observed vector
    std::vector<int> records;
    std::vector<Key> pattern;
    int count() const { return int(first.size()) - 1; }
};

void unconditionalUnits(const Design& d, Units& u)
{
    // Records in pattern order: equal rows next to each other.
    std::vector<int> order(std::size_t(d.records));
    for (int r = 0; r < d.records; ++r) order[std::size_t(r)] = r;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k = 1; k <= d.columns; ++k)
            if (d.at(a, k) != d.at(b, k)) return d.at(a, k) < d.at(b, k);
        return a < b;
    });
    auto same = [&](int a, int b) {
        for (int k = 1; k <= d.columns; ++k)
            if (d.at(a, k) != d.at(b, k)) return false;
        return true;
    };
    u.first.push_back(0);
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i + 1;
        while (end < order.size() && same(order[i], order[end])) ++end;
        const int ng = int(end - i);
        u.records.push_back(ng);
        u.pattern.push_back(0);
        for (int k = 1; k <= d.columns; ++k) u.pattern.push_back(d.at(order[i], k));
        for (int c = 0; c <= ng; ++c) {
            u.shift.push_back(c);
            for (int k = 1; k <= d.columns; ++k) u.shift.push_back(Key(c) * d.at(order[i], k));
            u.logWeight.push_back(logChoose(ng, c));
        }
        u.first.push_back(u.logWeight.size());
        i = end;
    }
}

// The options of one unit: each shift (the P sums) with the log of its weight.
using Options = std::map<std::vector<Key>, double>;

// The sums of m of the records first..first+size-1 with the count of choices of each,
// by the recursion over the records: after record i the sums of every k <= m of them.
Options setOptions(const Design& d, int firstRecord, int size, int m)
{
    const int P = d.columns;
    using Sums = std::vector<Key>;   // k chosen, then the P sums
    std::map<Sums, double> states;
    states[Sums(std::size_t(P + 1), 0)] = 0.0;
    for (int i = 0; i < size; ++i) {
        const int r = firstRecord + i;
        std::map<Sums, double> next = states;   // record r not chosen
        for (const auto& [sums, lw] : states) {
            if (sums[0] >= m) continue;
            Sums s = sums;
            ++s[0];
            for (int k = 1; k <= P; ++k) s[std::size_t(k)] += d.at(r, k);
            auto it = next.find(s);
            if (it == next.end()) next.emplace(s, lw);
            else it->second = logAdd(it->second, lw);
        }
        // Partial choices that can no longer reach m cases are dropped.
        for (auto it = next.begin(); it != next.end();)
            it = it->first[0] + (size - 1 - i) < m ? next.erase(it) : std::next(it);
        states.swap(next);
    }
    Options out;
    for (const auto& [sums, lw] : states)
        if (sums[0] == m) out.emplace(std::vector<Key>(sums.begin() + 1, sums.end()), lw);
    return out;
}

// The options of a and b taken together: every sum of one of each, weights multiplied.
Options convolved(const Options& a, const Options& b)
{
    Options out;
    for (const auto& [sa, la] : a)
        for (const auto& [sb, lb] : b) {
            std::vector<Key> sum = sa;
            for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += sb[k];
            auto it = out.find(sum);
            if (it == out.end()) out.emplace(std::move(sum), la + lb);
            else it->second = logAdd(it->second, la + lb);
        }
    return out;
}

// k sets of the same options, by repeated squaring.
Options convolvedTimes(const Options& one, int k)
{
    Options result, power = one;
    bool any = false;
    for (; k > 0; k >>= 1) {
        if (k & 1) {
            result = any ? convolved(result, power) : power;
            any = true;
        }
        if (k > 1) power = convolved(power, power);
    }
    return result;
}

// One unit for each distinct option list of the sets, in the order of its first set.
void conditionalUnits(const Design& d, const FitRecords& records, Units& u)
{
    std::vector<Options> distinct;
    std::vector<int> times;
    std::map<Options, int> seen;
    int firstRecord = 0;
    for (int s = 1; s <= records.setCount; ++s) {
        const int size = int(records.setSizes[s]);
        int m = 0;
        for (int i = 0; i < size; ++i) m += d.isCase[std::size_t(firstRecord + i)];
        Options o = setOptions(d, firstRecord, size, m);
        firstRecord += size;
        auto it = seen.find(o);
        if (it != seen.end()) {
            ++times[std::size_t(it->second)];
            continue;
        }
        seen.emplace(o, int(distinct.size()));
        distinct.push_back(std::move(o));
        times.push_back(1);
    }
    u.first.push_back(0);
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        for (const auto& [sums, lw] : convolvedTimes(distinct[i], times[i])) {
            u.shift.push_back(0);
            u.shift.insert(u.shift.end(), sums.begin(), sums.end());
            u.logWeight.push_back(lw);
        }
        u.first.push_back(u.logWeight.size());
    }
}

// An open-addressing table of partial vectors and their log weights.
struct StateTable {
    int width = 0;
    std::size_t capacity = 0;              // a power of two
    std::size_t used = 0;
    std::vector<Key> keys;
    std::vector<double> logWeight;
    std::vector<std::uint8_t> filled;

    static double bytesFor(std::size_t capacity, int width)
    {
        return double(capacity) * (double(width) * sizeof(Key) + sizeof(double) + 1.0);
    }
    void reset(std::size_t cap)
    {
        capacity = cap;
        used = 0;
        keys.assign(cap * std::size_t(width), 0);
        logWeight.assign(cap, 0.0);
        filled.assign(cap, 0);
    }
    std::size_t slot(const Key* key) const
    {
        std::uint64_t h = 1469598103934665603ull;
        for (int k = 0; k < width; ++k) {
            h ^= std::uint64_t(key[k]);
            h *= 1099511628211ull;
            h ^= h >> 29;
        }
        return std::size_t(h) & (capacity - 1);
    }
    // Adds weight lw to the vector key; false, with nothing added, when the table is
    // full and may not grow within cap bytes (0: no bound).
    bool add(const Key* key, double lw, double cap)
    {
        if (2 * (used + 1) > capacity && !grow(cap)) return false;
        std::size_t i = slot(key);
        while (filled[i]) {
            Key* at = &keys[i * std::size_t(width)];
            if (std::equal(key, key + width, at)) {
                logWeight[i] = logAdd(logWeight[i], lw);
                return true;
            }
            i = (i + 1) & (capacity - 1);
        }
        filled[i] = 1;
        std::copy(key, key + width, &keys[i * std::size_t(width)]);
        logWeight[i] = lw;
        ++used;
        return true;
    }
    // Twice the room, the entries placed anew.
    bool grow(double cap)
    {
        if (cap > 0 && bytesFor(capacity * 3, width) > cap) return false;
        std::vector<Key> oldKeys;
        std::vector<double> oldWeight;
        std::vector<std::uint8_t> oldFilled;
        oldKeys.swap(keys);
        oldWeight.swap(logWeight);
        oldFilled.swap(filled);
        const std::size_t oldCapacity = capacity;
        reset(capacity * 2);
        for (std::size_t i = 0; i < oldCapacity; ++i)
            if (oldFilled[i]) add(&oldKeys[i * std::size_t(width)], oldWeight[i], 0.0);
        return true;
    }
};

struct Job {
    const Units* units;
    const Design* design;
    const ExactOptions* options;
    double memoryCap;
    std::vector<Key> low, high;           // (u * width + k): smallest and largest sums units u.. add
    std::vector<std::vector<int>> byValue;  // unconditional: column k's patterns by ascending value
    ExactDistribution* out;
    int parts = 0;
    std::atomic<bool> stop{false};
    std::atomic<long long> unitsDone{0};
    std::atomic<int> partsStarted{0}, partsEnded{0};
    long long unitsTotal = 0;
};

// The states between two questions on the keyboard's thread, or two looks at the stop
// on the others: a few milliseconds of work at most.
constexpr std::size_t statesBetweenChecks = 4096;

// True when the enumeration is to end; on the keyboard's thread it asks the user first
// and tells the progress.
bool stopNow(Job& job, bool mainThread, double unitShare)
{
    if (mainThread) {
        if (job.options->stopWanted != nullptr && job.options->stopWanted()) job.stop = true;
        if (job.options->progress != nullptr)
            job.options->progress((double(job.unitsDone.load()) + unitShare) / double(job.unitsTotal));
    }
    return job.stop.load(std::memory_order_relaxed);
}

// Unconditional: the least and greatest sums of r records of the patterns after one,
// low[r * width + k] and high[r * width + k] for r = 0..most.
struct CaseBounds {
    int most = 0;
    std::vector<Key> low, high;

    void fill(const Units& u, const std::vector<std::vector<int>>& byValue, int after, Key casesLeft)
    {
        const int w = u.width;
        int remaining = 0;
        for (int g = after + 1; g < u.count(); ++g) remaining += u.records[std::size_t(g)];
        most = int(std::min<Key>(remaining, std::max<Key>(casesLeft, 0)));
        low.assign(std::size_t(most + 1) * std::size_t(w), 0);
        high.assign(std::size_t(most + 1) * std::size_t(w), 0);
        for (int k = 1; k < w; ++k) {
            const std::vector<int>& order = byValue[std::size_t(k)];
            int r = 0;
            for (std::size_t i = 0; i < order.size() && r < most; ++i) {
                const int g = order[i];
                if (g <= after) continue;
                const Key x = u.pattern[std::size_t(g) * std::size_t(w) + std::size_t(k)];
                for (int c = 0; c < u.records[std::size_t(g)] && r < most; ++c, ++r)
                    low[std::size_t(r + 1) * std::size_t(w) + std::size_t(k)] = low[std::size_t(r) * std::size_t(w) + std::size_t(k)] + x;
            }
            r = 0;
            for (std::size_t i = order.size(); i-- > 0 && r < most;) {
                const int g = order[i];
                if (g <= after) continue;
                const Key x = u.pattern[std::size_t(g) * std::size_t(w) + std::size_t(k)];
                for (int c = 0; c < u.records[std::size_t(g)] && r < most; ++c, ++r)
                    high[std::size_t(r + 1) * std::size_t(w) + std::size_t(k)] = high[std::size_t(r) * std::size_t(w) + std::size_t(k)] + x;
            }
        }
    }
};

// The distribution of parameter j.
void enumerate(Job& job, int j, bool mainThread)
{
    const Units& u = *job.units;
    const int w = u.width;
    const int U = u.count();
    const bool byCases = !u.records.empty();
    ExactDistribution& out = job.out[j];
    out.parameter = j;
    out.values.clear();
    out.logCounts.clear();

    StateTable current, next;
    current.width = next.width = w;
    current.reset(16);
    std::vector<Key> key(std::size_t(w), 0);
    std::vector<Key> moved(std::size_t(w), 0);
    current.add(key.data(), 0.0, 0.0);
    CaseBounds bounds;

    for (int unit = 0; unit < U; ++unit) {
        if (stopNow(job, mainThread, 0.0)) {
            out.status = exactStopped;
            return;
        }
        // The next table starts at the size of this one and grows as it fills, within
        // what the cap leaves beside this one.
        const double held = StateTable::bytesFor(current.capacity, w);
        const double room = job.memoryCap > 0 ? job.memoryCap - held : 0.0;
        if (job.memoryCap > 0 && room < StateTable::bytesFor(current.capacity, w)) {
            out.status = exactTooLarge;
            return;
        }
        next.reset(current.capacity);
        const Key* lowRest = &job.low[std::size_t(unit + 1) * std::size_t(w)];
        const Key* highRest = &job.high[std::size_t(unit + 1) * std::size_t(w)];
        if (byCases) bounds.fill(u, job.byValue, unit, u.observed[0]);
        for (std::size_t i = 0; i < current.capacity; ++i) {
            if ((i + 1) % statesBetweenChecks == 0 && stopNow(job, mainThread, double(i) / double(current.capacity))) {
                out.status = exactStopped;
                return;
            }
            if (!current.filled[i]) continue;
            const Key* from = &current.keys[i * std::size_t(w)];
            for (std::size_t o = u.first[std::size_t(unit)]; o < u.first[std::size_t(unit) + 1]; ++o) {
                const Key* shift = &u.shift[o * std::size_t(w)];
                for (int k = 0; k < w; ++k) moved[std::size_t(k)] = from[k] + shift[k];
                bool reachable = true;
                if (byCases) {
                    const Key r = u.observed[0] - moved[0];
                    reachable = r >= 0 && r <= bounds.most;
                    const Key* lo = reachable ? &bounds.low[std::size_t(r) * std::size_t(w)] : nullptr;
                    const Key* hi = reachable ? &bounds.high[std::size_t(r) * std::size_t(w)] : nullptr;
                    for (int k = 1; k < w && reachable; ++k) {
                        if (k == j) continue;
                        const Key need = u.observed[std::size_t(k)] - moved[std::size_t(k)];
                        reachable = need >= lo[k] && need <= hi[k];
                    }
                } else {
                    for (int k = 0; k < w && reachable; ++k) {
                        if (k == j) continue;
                        const Key need = u.observed[std::size_t(k)] - moved[std::size_t(k)];
                        reachable = need >= lowRest[k] && need <= highRest[k];
                    }
                }
                if (reachable && !next.add(moved.data(), current.logWeight[i] + u.logWeight[o], room)) {
                    out.status = exactTooLarge;
                    return;
                }
            }
        }
        out.peakBytes = std::max(out.peakBytes, held + StateTable::bytesFor(next.capacity, w));
        std::swap(current, next);
        out.peakStates = std::max(out.peakStates, double(current.used));
        ++job.unitsDone;
    }

    // The final vectors hold the observed conditioned components (the reach check of
    // the last unit compares them with zero).
    std::vector<std::pair<Key, double>> found;
    for (std::size_t i = 0; i < current.capacity; ++i)
        if (current.filled[i]) found.emplace_back(current.keys[i * std::size_t(w) + std::size_t(j)], current.logWeight[i]);
    std::sort(found.begin(), found.end());
    const double scale = job.design->scale[j];
    for (const auto& [t, lw] : found) {
        out.values.push_back(double(t) / scale);
        out.logCounts.push_back(lw);
    }
    out.observed = double(u.observed[std::size_t(j)]) / scale;
    out.status = found.empty() ? exactNoRecords : exactDone;
}

// One parameter; the keyboard's thread, once every parameter is taken, goes on asking
// the stop question until the parameters of the other threads end.
void enumeratePart(int part, void* context)
{
    Job& job = *static_cast<Job*>(context);
    const bool mainThread = onMainThread();
    ++job.partsStarted;
    enumerate(job, part + 1, mainThread);
    ++job.partsEnded;
    if (!mainThread || job.partsStarted.load() < job.parts) return;
    if (job.options->stopWanted == nullptr && job.options->progress == nullptr) return;
    while (job.partsEnded.load() < job.parts) {
        stopNow(job, true, 0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

void exactDistributions(const FitProblem& problem, const ExactOptions& options, ExactDistribution* out)
{
    const int P = problem.model.parameterCount;
    for (int j = 1; j <= P; ++j) out[j] = ExactDistribution{};
    for (int j = 1; j <= P; ++j) out[j].parameter = j;
    if (P < 1 || problem.records.count < 1) return;

    Design design;
    readDesign(problem, design);
    if (!design.onGrid) {
        for (int j = 1; j <= P; ++j) out[j].status = exactNotOnGrid;
        return;
    }

    Units units;
    units.width = P + 1;
    if (problem.model.conditional()) conditionalUnits(design, problem.records, units);
    else unconditionalUnits(design, units);
    units.observed.assign(std::size_t(P + 1), 0);
    for (int r = 0; r < design.records; ++r) {
        if (!design.isCase[std::size_t(r)]) continue;
        if (!problem.model.conditional()) ++units.observed[0];
        for (int k = 1; k <= P; ++k) units.observed[std::size_t(k)] += design.at(r, k);
    }

    Job job;
    job.units = &units;
    job.design = &design;
    job.options = &options;
    job.out = out;
    const int w = units.width;
    const int U = units.count();
    job.low.assign(std::size_t(U + 1) * std::size_t(w), 0);
    job.high.assign(std::size_t(U + 1) * std::size_t(w), 0);
    for (int unit = U - 1; unit >= 0; --unit)
        for (int k = 0; k < w; ++k) {
            Key lo = units.shift[units.first[std::size_t(unit)] * std::size_t(w) + std::size_t(k)], hi = lo;
            for (std::size_t o = units.first[std::size_t(unit)]; o < units.first[std::size_t(unit) + 1]; ++o) {
                lo = std::min(lo, units.shift[o * std::size_t(w) + std::size_t(k)]);
                hi = std::max(hi, units.shift[o * std::size_t(w) + std::size_t(k)]);
            }
            job.low[std::size_t(unit) * std::size_t(w) + std::size_t(k)] = job.low[std::size_t(unit + 1) * std::size_t(w) + std::size_t(k)] + lo;
            job.high[std::size_t(unit) * std::size_t(w) + std::size_t(k)] = job.high[std::size_t(unit + 1) * std::size_t(w) + std::size_t(k)] + hi;
        }
    if (!units.records.empty()) {
        job.byValue.assign(std::size_t(w), {});
        for (int k = 1; k < w; ++k) {
            std::vector<int>& order = job.byValue[std::size_t(k)];
            for (int g = 0; g < U; ++g) order.push_back(g);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return units.pattern[std::size_t(a) * std::size_t(w) + std::size_t(k)] <
                       units.pattern[std::size_t(b) * std::size_t(w) + std::size_t(k)];
            });
        }
    }
    job.parts = P;
    job.unitsTotal = (long long)U * P;
    // The parameters enumerated at once share the cap.
    const int together = std::max(1, std::min(P, workerThreads()));
    job.memoryCap = options.memoryCap > 0 ? options.memoryCap / together : 0.0;
    runParts(P, enumeratePart, &job);
}
