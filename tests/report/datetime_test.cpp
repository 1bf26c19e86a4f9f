// Date and time texts of the headers. Weekdays checked against a calendar.
#include <gtest/gtest.h>

#include "report/report.h"

namespace {

// Checks the header's date and time texts on fixed clock readings, so the results do not depend on
// the machine's clock. The date cases build their readings here with the time fields at zero, and
// the time cases spell out all seven fields.
ClockReading on(int year, int month, int day) { return ClockReading{year, month, day, 0, 0, 0, 0}; }

TEST(DateText, NamesWeekdayMonthDayAndYear)
{
    // Neighbouring dates test the leap year rule: Feb 28, 2100 is a Sunday and Mar 1 the Monday
    // right after it, so no Feb 29 lies between.
    struct {
        ClockReading clock;
        const char* expected;
    } const cases[] = {
        {on(1988, 11, 15), "Tuesday, Nov 15, 1988"},
        {on(1988, 12, 2), "Friday, Dec  2, 1988"},
        {on(1989, 3, 1), "Wednesday, Mar  1, 1989"},
        {on(1988, 3, 1), "Tuesday, Mar  1, 1988"},
        {on(1901, 1, 1), "Tuesday, Jan  1, 1901"},
        {on(1988, 2, 29), "Monday, Feb 29, 1988"},
        {on(2000, 12, 31), "Sunday, Dec 31, 2000"},
        {on(2026, 12, 22), "Tuesday, Dec 22, 2026"},
        // 2100 is no leap year, 2000 and 2400 are (weekdays from date(1) of GNU coreutils).
        {on(2000, 2, 29), "Tuesday, Feb 29, 2000"},
        {on(2000, 3, 1), "Wednesday, Mar  1, 2000"},
        {on(2100, 2, 28), "Sunday, Feb 28, 2100"},
        {on(2100, 3, 1), "Monday, Mar  1, 2100"},
        {on(2100, 12, 31), "Friday, Dec 31, 2100"},
        {on(2200, 6, 15), "Sunday, Jun 15, 2200"},
        {on(2400, 3, 1), "Wednesday, Mar  1, 2400"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dateTextFor(c.clock), c.expected) << c.clock.year << "-" << c.clock.month << "-" << c.clock.day;
}

TEST(TimeText, TwoDigitsWithLeadingZeros)
{
    // The last field is hundredths, so 7 must give ".07" and not ".7".
    EXPECT_EQ(timeTextFor(ClockReading{1988, 1, 1, 9, 5, 3, 7}), "09:05:03.07");
    EXPECT_EQ(timeTextFor(ClockReading{1988, 1, 1, 23, 59, 59, 99}), "23:59:59.99");
    EXPECT_EQ(timeTextFor(ClockReading{1988, 1, 1, 0, 0, 0, 0}), "00:00:00.00");
}

}  // namespace
