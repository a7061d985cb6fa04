// core/date_serial.h — date serials: calendar dates and times of day as plain
// numbers, in the 1900 and the 1904 date system.
//
// A serial counts days; its fraction is the time of day. The 1900 system keeps
// a 29 February 1900 that the calendar lacks (serial 60), so serials 1 to 59
// lie one day off from a true day count; from serial 61 on, serial n is the
// day n − 25,569 days after 1970-01-01. In the 1904 system serial 0 is
// 1904-01-01 and serial n is n − 24,107 days after 1970-01-01. Every function
// takes the date-system flag explicitly: true for the 1904 system.
#pragma once

#include <cstdint>
#include <optional>

namespace calvix {

inline constexpr double kMillisPerDay = 86'400'000.0;
// The serial of 1970-01-01 in each system.
inline constexpr std::int64_t kUnixEpochSerial1900 = 25'569;
inline constexpr std::int64_t kUnixEpochSerial1904 = 24'107;
// The serial of 9999-12-31, the last day either system can hold.
inline constexpr std::int64_t kMaxSerial1900 = 2'958'465;
inline constexpr std::int64_t kMaxSerial1904 = 2'957'003;

inline constexpr std::int64_t max_serial(bool date1904) noexcept {
    return date1904 ? kMaxSerial1904 : kMaxSerial1900;
}

// A serial taken apart. day is 0 only for serial 0 of the 1900 system
// ("0 January 1900"); weekday runs 0 (Sunday) to 6.
struct DateTimeParts {
    std::int32_t year = 0;
    std::int32_t month = 1;
    std::int32_t day = 1;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;
    std::int32_t weekday = 0;

    friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

// Days of a month in the proleptic Gregorian calendar (28 to 31), or nothing
// for a month outside 1 to 12. Knows nothing of the 1900 system's 29 February.
std::optional<int> days_in_month(std::int32_t year, std::int32_t month) noexcept;

// The serial of a date as a whole number, or nothing. Years 0 to 1899 mean
// 1900 to 3799; months outside 1 to 12 carry into the year; the day is not
// checked against the month (day 0 is the last day of the month before).
std::optional<double> date_to_serial(bool date1904, std::int64_t year, std::int64_t month,
                                     std::int64_t day) noexcept;

// The date, time of day (rounded to the millisecond) and weekday of a serial,
// or nothing for a serial that is not finite, negative or past 9999-12-31.
std::optional<DateTimeParts> serial_to_datetime(bool date1904, double serial) noexcept;

}  // namespace calvix
