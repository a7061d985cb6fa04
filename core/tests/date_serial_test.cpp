// core/tests/date_serial_test.cpp — date serials in both date systems: dates to
// serials with carries and range limits, serials to dates, times and weekdays.
#include "core/date_serial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace calvix {
namespace {

// Checks the conversions between calendar dates and day serials against tables of literal values,
// then against each other. Each row carries the date system, the input and the expected result,
// with an empty optional where the conversion must refuse. The tables pin the limits, the carries
// and the rounding; the round trip then feeds each serial through serial_to_datetime and its parts
// back into date_to_serial, so the two must agree day by day. The same date has a serial 1462
// lower in the 1904 system: 9999-12-31 is 2958465 in one and 2957003 in the other.
struct ToSerialCase {
    bool date1904;
    std::int64_t year, month, day;
    std::optional<double> serial;
};

// Months and days out of range carry instead of failing, and only the resulting date must lie in
// range. Day -30 of February 2024 counts back 31 days from 1 February, 45323, to 45292, which is 1
// January. Year 1899 with month 13 becomes 3799 first and then carries to January 3800, 693963;
// carrying first would reach 1900 and give 1.
TEST(DateToSerialTest, Table) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const ToSerialCase cases[] = {
        // The 1900 system and its 29 February 1900.
        {false, 1900, 1, 1, 1},
        {false, 1900, 1, 0, 0},
        {false, 1900, 2, 28, 59},
        {false, 1900, 2, 29, 60},
        {false, 1900, 3, 0, 60},
        {false, 1900, 3, 1, 61},
        {false, 1970, 1, 1, 25'569},
        {false, 2024, 1, 15, 45'306},
        {false, 9999, 12, 31, 2'958'465},
        {false, 10000, 1, 1, std::nullopt},
        {false, 1900, 1, -1, std::nullopt},
        {false, -5, 1, 1, std::nullopt},
        {false, 9999, 12, 32, std::nullopt},
        // Years 0 to 1899 are offset by 1900; the offset comes before the month carry.
        {false, 24, 1, 1, 8'767},
        {false, 0, 1, 1, 1},
        {false, 1899, 1, 1, 693'598},
        {false, 1899, 13, 1, 693'963},
        // Month and day carries.
        {false, 2024, 14, 1, 45'689},
        {false, 2024, 1, 0, 45'291},
        {false, 2024, 0, 1, 45'261},
        {false, 2024, -1, 1, 45'231},
        {false, 2024, 1, 32, 45'323},
        {false, 2024, 2, -30, 45'292},
        // Arithmetic at the edges of int64 gives none rather than wrapping.
        {false, 2024, 1, kMax, std::nullopt},
        {false, 2024, 1, kMin, std::nullopt},
        {false, 2024, kMax, 1, std::nullopt},
        {false, 2024, kMin, 1, std::nullopt},
        {false, kMax, 1, 1, std::nullopt},
        {false, kMin, 1, 1, std::nullopt},
        // The 1904 system.
        {true, 1904, 1, 1, 0},
        {true, 1903, 12, 31, std::nullopt},
        {true, 1900, 1, 1, std::nullopt},
        {true, 9999, 12, 31, 2'957'003},
        {true, 1970, 1, 1, 24'107},
        {true, 1904, 1, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(date_to_serial(c.date1904, c.year, c.month, c.day), c.serial)
            << (c.date1904 ? "1904 " : "1900 ") << c.year << "-" << c.month << "-" << c.day;
    }
}

// Times are held to the millisecond and weekdays count from 0 for Sunday. Empty parts mean the
// serial must be refused.
struct ToPartsCase {
    bool date1904;
    double serial;
    std::optional<DateTimeParts> parts;  // year, month, day, h, m, s, ms, weekday
};

// The serial is rounded to the nearest millisecond before the range check. 2958465.99999999 is
// 0.864 ms short of midnight and reads as 23:59:59.999, while 2958465.999999999 is under 0.1 ms
// short, rounds up into the year 10000 and is refused.
TEST(SerialToDatetimeTest, Table) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ToPartsCase cases[] = {
        {false, 0, DateTimeParts{1900, 1, 0, 0, 0, 0, 0, 6}},
        {false, 1, DateTimeParts{1900, 1, 1, 0, 0, 0, 0, 0}},
        {false, 59, DateTimeParts{1900, 2, 28, 0, 0, 0, 0, 2}},
        {false, 60, DateTimeParts{1900, 2, 29, 0, 0, 0, 0, 3}},
        {false, 61, DateTimeParts{1900, 3, 1, 0, 0, 0, 0, 4}},
        {false, 25'569, DateTimeParts{1970, 1, 1, 0, 0, 0, 0, 4}},
        {false, 45'306.75, DateTimeParts{2024, 1, 15, 18, 0, 0, 0, 1}},
        {false, 0.99999999999, DateTimeParts{1900, 1, 1, 0, 0, 0, 0, 0}},
        {false, 2'958'465.999999999, std::nullopt},
        {false, 2'958'465.99999999, DateTimeParts{9999, 12, 31, 23, 59, 59, 999, 5}},
        {false, 45'306 + 45'296'789.0 / 86'400'000, DateTimeParts{2024, 1, 15, 12, 34, 56, 789, 1}},
        {false, -0.5, std::nullopt},
        {false, nan, std::nullopt},
        {false, inf, std::nullopt},
        {false, 2'958'466, std::nullopt},
        {true, 0, DateTimeParts{1904, 1, 1, 0, 0, 0, 0, 5}},
        {true, 2'957'003.5, DateTimeParts{9999, 12, 31, 12, 0, 0, 0, 5}},
        {true, 24'107, DateTimeParts{1970, 1, 1, 0, 0, 0, 0, 4}},
        {true, 2'957'004, std::nullopt},
        {true, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(serial_to_datetime(c.date1904, c.serial), c.parts)
            << (c.date1904 ? "1904 " : "1900 ") << c.serial;
    }
}

// Every day of a span read back: serial → parts → serial is the identity, and
// the weekday advances by one each day, in both systems.
TEST(SerialToDatetimeTest, RoundTripsThroughDateToSerial) {
    for (bool date1904 : {false, true}) {
        // Serial 0 is an ordinary day in the 1904 system but reads as day 0 of January in the 1900
        // one, so there the walk starts at 1.
        const std::int64_t first = date1904 ? 0 : 1;
        std::optional<DateTimeParts> previous;
        for (std::int64_t d = first; d < 3'000; ++d) {
            const auto parts = serial_to_datetime(date1904, static_cast<double>(d));
            // Stops the test here, because the lines below dereference the parts.
            ASSERT_TRUE(parts) << d;
            EXPECT_EQ(date_to_serial(date1904, parts->year, parts->month, parts->day),
                      static_cast<double>(d));
            // The first day of each system has no day before it to compare with. Serials 59 to 61
            // give weekdays 2, 3 and 4, so 29 February 1900 takes a weekday of its own.
            if (previous) {
                EXPECT_EQ(parts->weekday, (previous->weekday + 1) % 7) << d;
            }
            previous = parts;
        }
    }
}

// Month lengths follow the Gregorian rule even where serials don't: February 1900 has 28 days here
// although serial 60 reads as its 29th. Negative years follow the same rule, so -4 is a leap year,
// and a month outside 1 to 12 gives none.
TEST(DaysInMonthTest, Table) {
    struct Case {
        std::int32_t year, month;
        std::optional<int> days;
    };
    const Case cases[] = {
        {2024, 2, 29},
        {1900, 2, 28},
        {2000, 2, 29},
        {2023, 2, 28},
        {2023, 13, std::nullopt},
        {2023, 0, std::nullopt},
        {2023, 1, 31},
        {2023, 4, 30},
        {2023, 12, 31},
        {-4, 2, 29},
    };
    for (const auto& c : cases)
        EXPECT_EQ(days_in_month(c.year, c.month), c.days) << c.year << "-" << c.month;
}

}  // namespace
}  // namespace calvix
