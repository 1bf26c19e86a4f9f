// Date and time texts of the page and run headers.
#include "report/report.h"

#include <cstdio>

namespace {

const char* const monthNames[13] = {"",     "January", "February", "March",     "April",   "May",     "June",
                                    "July", "August",  "September", "October", "November", "December"};
// Days before each month in a leap year.
const int daysBeforeMonth[13] = {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
const char* const dayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

// Weekday by counting days from 31 December 1900 with the four-year leap rule, which
// holds from 1901 to 2099.
std::string dateTextFor(const ClockReading& clock)
{
    int month = (clock.month >= 1 && clock.month <= 12) ? clock.month : 1;
    long count = long(365.25 * (clock.year - 1901)) + daysBeforeMonth[month] + clock.day;
    if (clock.year % 4 != 0 && month > 2) --count;
    int weekday = int(((count + 1) % 7 + 7) % 7);
    char year[16];
    std::snprintf(year, sizeof year, "%04d", clock.year);
    return std::string(dayNames[weekday]) + ", " + std::string(monthNames[month]).substr(0, 3) + " " +
           formatInteger(clock.day, 2) + ", " + year;
}

std::string timeTextFor(const ClockReading& clock)
{
    return twoDigits(clock.hours) + ":" + twoDigits(clock.minutes) + ":" + twoDigits(clock.seconds) + "." +
           twoDigits(clock.hundredths);
}

std::string dateText() { return dateTextFor(readClock()); }
std::string timeText() { return timeTextFor(readClock()); }
