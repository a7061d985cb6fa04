// core/date_serial.cpp — conversions between date serials and calendar dates.
#include "core/date_serial.h"

#include <chrono>
#include <cmath>

namespace calvix {

namespace {

namespace chr = std::chrono;

// Days from 1970-01-01 to the first of the month (year within ±32,767).
std::int64_t days_to_month_start(std::int64_t year, std::int64_t month) noexcept {
    const chr::year_month_day ymd{chr::year{static_cast<int>(year)},
                                  chr::month{static_cast<unsigned>(month)}, chr::day{1}};
    return chr::sys_days{ymd}.time_since_epoch().count();
}

chr::year_month_day civil_from_unix_days(std::int64_t days) noexcept {
    return chr::year_month_day{chr::sys_days{chr::days{days}}};
}

// Floor division and the matching non-negative remainder.
std::int64_t floor_div(std::int64_t a, std::int64_t b) noexcept {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
std::int64_t floor_mod(std::int64_t a, std::int64_t b) noexcept {
    return a - floor_div(a, b) * b;
}

}  // namespace

std::optional<int> days_in_month(std::int32_t year, std::int32_t month) noexcept {
    if (month < 1 || month > 12) return std::nullopt;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

std::optional<double> date_to_serial(bool date1904, std::int64_t year, std::int64_t month,
                                     std::int64_t day) noexcept {
    if (year >= 0 && year < 1900) year += 1900;
    // Month carry, written so that no intermediate overflows: (month − 1)
    // would overflow only for the smallest int64, whose carry is far out of
    // range anyway.
    if (month == INT64_MIN) return std::nullopt;
    const std::int64_t m0 = month - 1;
    std::int64_t carried_year = 0;
    if (__builtin_add_overflow(year, floor_div(m0, 12), &carried_year)) return std::nullopt;
    const std::int64_t carried_month = floor_mod(m0, 12) + 1;

    const std::int64_t first_year = date1904 ? 1904 : 1900;
    if (carried_year < first_year || carried_year > 9999) return std::nullopt;

    std::int64_t base = date1904 ? kUnixEpochSerial1904 : kUnixEpochSerial1900;
    // The 1900 system counts 29 February 1900, so dates before March 1900
    // sit one day lower relative to the true calendar.
    if (!date1904 && carried_year == 1900 && carried_month <= 2) base -= 1;

    std::int64_t serial = base + days_to_month_start(carried_year, carried_month) - 1;
    if (__builtin_add_overflow(serial, day, &serial)) return std::nullopt;
    if (serial < 0 || serial > max_serial(date1904)) return std::nullopt;
    return static_cast<double>(serial);
}

std::optional<DateTimeParts> serial_to_datetime(bool date1904, double serial) noexcept {
    const std::int64_t max = max_serial(date1904);
    if (!std::isfinite(serial) || serial < 0 || serial >= static_cast<double>(max + 1))
        return std::nullopt;

    const double whole = std::floor(serial);
    std::int64_t d = static_cast<std::int64_t>(whole);
    // x − floor(x) is exact; std::round rounds halves away from zero.
    auto m = static_cast<std::int64_t>(std::round((serial - whole) * kMillisPerDay));
    constexpr auto kMsPerDay = static_cast<std::int64_t>(kMillisPerDay);
    if (m >= kMsPerDay) {
        m -= kMsPerDay;
        d += 1;
        if (d > max) return std::nullopt;
    }

    DateTimeParts parts;
    if (!date1904) {
        // Serial 1 counts as a Sunday and the count runs on through the
        // phantom 29 February.
        parts.weekday = static_cast<std::int32_t>(floor_mod(d + 6, 7));
        if (d == 0) {
            parts.year = 1900;
            parts.month = 1;
            parts.day = 0;
        } else if (d == 60) {
            parts.year = 1900;
            parts.month = 2;
            parts.day = 29;
        } else {
            const std::int64_t shifted = d < 60 ? d + 1 : d;
            const auto ymd = civil_from_unix_days(shifted - kUnixEpochSerial1900);
            parts.year = static_cast<int>(ymd.year());
            parts.month = static_cast<std::int32_t>(static_cast<unsigned>(ymd.month()));
            parts.day = static_cast<std::int32_t>(static_cast<unsigned>(ymd.day()));
        }
    } else {
        const auto ymd = civil_from_unix_days(d - kUnixEpochSerial1904);
        parts.year = static_cast<int>(ymd.year());
        parts.month = static_cast<std::int32_t>(static_cast<unsigned>(ymd.month()));
        parts.day = static_cast<std::int32_t>(static_cast<unsigned>(ymd.day()));
        // Serial 24,103 is Sunday 1969-12-28, so serial 0 is a Friday.
        parts.weekday = static_cast<std::int32_t>(floor_mod(d - 24'103, 7));
    }

    parts.hour = static_cast<std::int32_t>(m / 3'600'000);
    parts.minute = static_cast<std::int32_t>(m / 60'000 - 60 * (m / 3'600'000));
    parts.second = static_cast<std::int32_t>(m / 1'000 - 60 * (m / 60'000));
    parts.millisecond = static_cast<std::int32_t>(m % 1'000);
    return parts;
}

}  // namespace calvix
