// Date and time texts of the page and run headers.
#include "report/report.h"

#include <cstdio>

namespace {

const char* const monthNames[13] = {"",     "January", "February", "March",     "April",   "May",     "June",
                                    "July", "August",  "September", "October", "November", "December"};
const char* const dayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Days from 1 January 1970 to the given date of the Gregorian calendar, whose years
// divisible by 100 are leap years only when divisible by 400 (2000 is one, 2100 is not).
long daysFromCivil(int year, int month, int day)
{
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::string dateTextFor(const ClockReading& clock)
{
    int month = (clock.month >= 1 && clock.month <= 12) ? clock.month : 1;
    // 1 January 1970 was a Thursday.
    int weekday = int(((daysFromCivil(clock.year, month, clock.day) + 4) % 7 + 7) % 7);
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
