// The clock: the local date and time of day to the hundredth of a second.
#include <ctime>

#include "platform/platform.h"

ClockReading readClock()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm t{};
    localtime_r(&now.tv_sec, &t);
    return ClockReading{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                        int(now.tv_nsec / 10000000)};
}
