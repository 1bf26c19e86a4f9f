// The logarithmic axis of the forest plots: its ends, its ticks and the cell of a value.
//
// Grid values m x 10^k (m = 1, 2, 5) are numbered g = 3k + i, i = 0, 1, 2 for m = 1, 2,
// 5, so that 1 is g = 0 and the neighbours of a grid value are g - 1 and g + 1. The axis
// runs from the largest grid value at or below the smallest value to hold (and 1) to
// the smallest at or above the largest. Positions are by log10, exact on the grid.
#include <cmath>

#include "report/forest.h"

namespace {

const double mantissas[3] = {1.0, 2.0, 5.0};

int floorDiv3(int g) { return g >= 0 ? g / 3 : -((-g + 2) / 3); }

double gridValue(int g)
{
    int k = floorDiv3(g);
    return mantissas[g - 3 * k] * std::pow(10.0, k);
}

double gridLog(int g)
{
    int k = floorDiv3(g);
    return k + std::log10(mantissas[g - 3 * k]);
}

// A printed value such as 2.000 lies on the grid; the tolerance keeps it there against
// the rounding of pow and log10.
constexpr double gridTolerance = 1e-9;

int gridAtOrBelow(double v)
{
    int g = 3 * int(std::floor(std::log10(v)));
    while (gridLog(g) > std::log10(v) + gridTolerance) --g;
    while (gridLog(g + 1) <= std::log10(v) + gridTolerance) ++g;
    return g;
}

int gridAtOrAbove(double v)
{
    int g = gridAtOrBelow(v);
    if (gridLog(g) < std::log10(v) - gridTolerance) ++g;
    return g;
}

// Tick series: 0 all grid values, 1 those of 1 and 5, 2 the powers of ten, then the
// powers 10^k with k a multiple of step(series).
long seriesStep(int series)
{
    if (series <= 2) return 1;
    int j = series - 3;
    static const long firstDigits[3] = {2, 5, 1};
    long step = firstDigits[j % 3];
    for (int d = 0; d < (j + 1) / 3; ++d) step *= 10;
    return step;   // 2, 5, 10, 20, 50, 100 ...
}

bool inSeries(int g, int series)
{
    int k = floorDiv3(g), i = g - 3 * k;
    if (series == 0) return true;
    if (series == 1) return i != 1;
    if (i != 0) return false;
    return k % seriesStep(series) == 0;
}

int cellOf(const ForestAxis& axis, double fraction)
{
    long c = std::lround(fraction * (axis.cells - 1));
    if (c < 0) c = 0;
    if (c > axis.cells - 1) c = axis.cells - 1;
    return int(c);
}

// Whether the ticks' labels fit side by side with a blank between neighbours.
bool labelsFit(const ForestAxis& axis)
{
    int end = -2;   // one past the last cell of the previous label
    for (int t = 0; t < axis.tickCount; ++t) {
        int length = int(tickLabel(axis.ticks[t]).size());
        if (length > axis.cells) return false;
        int start = tickLabelStart(axis, t);
        if (start < end + 1) return false;
        end = start + length;
    }
    return true;
}

}  // namespace

// Beyond 1E-300 .. 1E300 the grid's powers of ten underflow or overflow (a limit may be
// a subnormal double); such a value lies beyond an end.
bool onLogAxis(double value) { return value >= 1e-300 && value <= 1e300; }

ForestAxis chooseForestAxis(const std::vector<double>& values, int cells)
{
    ForestAxis axis{};
    axis.cells = cells < 3 ? 3 : cells;
    int low = 0, high = 0;
    for (double v : values) {
        if (!onLogAxis(v)) continue;
        int below = gridAtOrBelow(v), above = gridAtOrAbove(v);
        if (below < low) low = below;
        if (above > high) high = above;
    }
    // Nothing but 1 to show: the axis from 0.5 to 2.
    if (low == 0 && high == 0) {
        low = -1;
        high = 1;
    }
    axis.low = gridValue(low);
    axis.high = gridValue(high);

    for (int series = 0;; ++series) {
        axis.tickCount = 0;
        bool tooMany = false;
        for (int g = low; g <= high; ++g) {
            if (!inSeries(g, series)) continue;
            if (axis.tickCount == maxAxisTicks) {
                tooMany = true;
                break;
            }
            axis.ticks[axis.tickCount++] = g == 0 ? 1.0 : gridValue(g);
        }
        // The last series holds 1 alone, whose label always fits.
        if (!tooMany && (labelsFit(axis) || axis.tickCount == 1)) break;
    }
    return axis;
}

double axisFraction(const ForestAxis& axis, double value)
{
    double lo = std::log10(axis.low), hi = std::log10(axis.high);
    return (std::log10(value) - lo) / (hi - lo);
}

int oneCell(const ForestAxis& axis)
{
    int c = cellOf(axis, axisFraction(axis, 1.0));
    if (axis.low < 1.0 && c == 0) c = 1;
    if (axis.high > 1.0 && c == axis.cells - 1) c = axis.cells - 2;
    return c;
}

int valueCell(const ForestAxis& axis, double value)
{
    int one = oneCell(axis);
    if (value == 1.0) return one;
    int c = cellOf(axis, axisFraction(axis, value));
    if (value < 1.0 && c >= one && one > 0) c = one - 1;
    if (value > 1.0 && c <= one && one < axis.cells - 1) c = one + 1;
    return c;
}

int tickCell(const ForestAxis& axis, int t)
{
    return axis.ticks[t] == 1.0 ? oneCell(axis) : valueCell(axis, axis.ticks[t]);
}

int tickLabelStart(const ForestAxis& axis, int t)
{
    int length = int(tickLabel(axis.ticks[t]).size());
    int start = tickCell(axis, t) - (length - 1) / 2;
    if (start + length > axis.cells) start = axis.cells - length;
    if (start < 0) start = 0;
    return start;
}

std::string tickLabel(double value)
{
    int g = gridAtOrBelow(value);
    int k = floorDiv3(g);
    char digit = char('0' + int(mantissas[g - 3 * k]));
    if (k >= 0 && k <= 4) return std::string(1, digit) + std::string(std::size_t(k), '0');
    if (k < 0 && k >= -3) return "0." + std::string(std::size_t(-k - 1), '0') + digit;
    return std::string(1, digit) + "E" + std::to_string(k);
}
