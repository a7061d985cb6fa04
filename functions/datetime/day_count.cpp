// functions/datetime/day_count.cpp — day counts, year fractions and month steps.
#include "functions/datetime/day_count.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "functions/datetime/date_args.h"

namespace calvix::functions {

namespace {

// Measures the distance between two day serials under the day-count bases and moves a date by
// whole months. The 30/360 counts and the actual/actual fraction first split serials into year,
// month and day, and return #NUM! when that fails; the other bases work on the plain difference.
// The year fraction sorts its dates first, while the day counts keep the sign of their order.
struct Ymd {
    std::int64_t y = 0, m = 0, d = 0;
};

std::optional<Ymd> ymd_of(std::int64_t day, bool date1904) noexcept {
    std::optional<DateTimeParts> p = split_day(day, date1904);
    if (!p) return std::nullopt;
    return Ymd{p->year, p->month, p->day};
}

// The day is passed apart from the date because the caller may have raised day 0 to 1.
bool ends_february(const Ymd& date, std::int64_t day) noexcept {
    return date.m == 2 && day >= month_length(date.y, 2);
}

}  // namespace

calvix::Expected<double, ErrorKind> days_30_360(bool date1904, std::int64_t start, std::int64_t end,
                                                bool us, DayCountStyle style) {
    std::optional<Ymd> a = ymd_of(start, date1904);
    std::optional<Ymd> b = ymd_of(end, date1904);
    if (!a || !b) return std::unexpected(ErrorKind::Num);
    const bool day0_as_1 = style == DayCountStyle::Security;
    const std::int64_t a_day = day0_as_1 ? std::max<std::int64_t>(a->d, 1) : a->d;
    const std::int64_t b_day = day0_as_1 ? std::max<std::int64_t>(b->d, 1) : b->d;
    std::int64_t d1 = 0;
    std::int64_t d2 = 0;
    if (!us) {
        // The European rule turns a 31 into 30 at either end, whatever the other date is.
        d1 = std::min<std::int64_t>(a_day, 30);
        d2 = std::min<std::int64_t>(b_day, 30);
    } else if (ends_february(*a, a_day) && ends_february(*b, b_day)) {
        // When both dates end a February, both count as day 30, so 28 February 2023 to 29 February
        // 2024 is exactly 360 days.
        d1 = 30;
        d2 = 30;
    } else if (ends_february(*a, a_day)) {
        d1 = 30;
        d2 = b->d == 31 ? 30 : b_day;
    } else {
        d1 = a->d == 31 ? 30 : a_day;
        // An end on the 31st drops to 30 only if the start is on the 30th or 31st. From 15 January
        // to 31 March this gives (31 - 15) + 60 = 76 days, against 75 by the European rule.
        d2 = b->d == 31 ? (a->d >= 30 ? 30 : 31) : b_day;
    }
    return static_cast<double>((d2 - d1) + ((b->m - a->m) * 30 + (b->y - a->y) * 360));
}

calvix::Expected<double, ErrorKind> basis_day_count(bool date1904, std::int64_t start,
                                                    std::int64_t end, int basis) {
    // The basis is not checked here: any value but 0 and 4 takes the plain difference, whereas
    // year_frac refuses one outside 0 to 4.
    if (basis == 0) return days_30_360(date1904, start, end, true);
    if (basis == 4) return days_30_360(date1904, start, end, false);
    return static_cast<double>(end - start);
}

bool feb29_between(bool date1904, std::int64_t low, std::int64_t high, std::int64_t first_year,
                   std::int64_t last_year) noexcept {
    for (std::int64_t y = first_year; y <= last_year; ++y) {
        if (!is_leap_year(y)) continue;
        // A 29 February without a serial in this date system is skipped, not treated as an error.
        // Both bounds are inclusive.
        std::optional<std::int64_t> feb29 = day_of_date(date1904, y, 2, 29);
        if (feb29 && *feb29 >= low && *feb29 <= high) return true;
    }
    return false;
}

calvix::Expected<double, ErrorKind> year_frac(bool date1904, std::int64_t a, std::int64_t b,
                                              int basis, DayCountStyle style) {
    // Sorting makes the result independent of argument order and never negative.
    const std::int64_t lo = std::min(a, b);
    const std::int64_t hi = std::max(a, b);
    const auto days = static_cast<double>(hi - lo);
    switch (basis) {
        case 0:
        case 4: {
            calvix::Expected<double, ErrorKind> d =
                days_30_360(date1904, lo, hi, basis == 0, style);
            if (!d) return d;
            return *d / 360.0;
        }
        case 2:
            return days / 360.0;
        case 3:
            return days / 365.0;
        case 1:
            break;
        default:
            return std::unexpected(ErrorKind::Num);
    }
    std::optional<Ymd> s = ymd_of(lo, date1904);
    std::optional<Ymd> e = ymd_of(hi, date1904);
    if (!s || !e) return std::unexpected(ErrorKind::Num);
    // Within one calendar year the divisor is that year's own length.
    if (s->y == e->y) return days / (is_leap_year(s->y) ? 366.0 : 365.0);
    const std::int64_t s_day =
        style == DayCountStyle::Security ? std::max<std::int64_t>(s->d, 1) : s->d;
    // Holds when the dates lie in neighbouring years and at most one year apart. The divisor is
    // then 366 only if a 29 February falls in the span: 1 July 2023 to 1 July 2024 is 366 / 366 =
    // 1.
    if (e->y == s->y + 1 && (s->m > e->m || (s->m == e->m && s_day >= e->d))) {
        const bool leap = feb29_between(date1904, lo, hi, s->y, e->y);
        return days / (leap ? 366.0 : 365.0);
    }
    std::optional<std::int64_t> first = day_of_date(date1904, s->y, 1, 1);
    if (!first) return std::unexpected(ErrorKind::Num);
    std::optional<std::int64_t> after = day_of_date(date1904, e->y + 1, 1, 1);
    if (!after) {
        after = style == DayCountStyle::Security ? max_serial(date1904) + 1 : hi + 1;
    }
    // Longer spans use the mean length of all calendar years touched. For 1 January 2022 to 1 July
    // 2024 that is 1096 / 3 = 365.33, and 912 days give about 2.496.
    const double average =
        static_cast<double>(*after - *first) / static_cast<double>(e->y - s->y + 1);
    return days / average;
}

calvix::Expected<std::int64_t, ErrorKind> add_months_clamped(bool date1904, std::int64_t year,
                                                             std::int64_t month, std::int64_t day,
                                                             std::int64_t k, bool to_month_end) {
    // Counts months from year 0 with January as 0, so division and remainder carry across years.
    // 31 January 2024 plus 1 gives 24289, which is year 2024, remainder 1, so February, and the
    // day is clamped to 29.
    const std::int64_t index = year * 12 + (month - 1) + k;
    // Checked before the division, so the remainder below is never negative.
    if (index < 1'900 * 12 || index >= 10'000 * 12) return std::unexpected(ErrorKind::Num);
    const std::int64_t new_year = index / 12;
    const std::int64_t new_month = index % 12 + 1;
    const std::int64_t length = month_length(new_year, new_month);
    const std::int64_t new_day = (to_month_end || day > length) ? length : day;
    std::optional<std::int64_t> serial = day_of_date(date1904, new_year, new_month, new_day);
    if (!serial) return std::unexpected(ErrorKind::Num);
    return *serial;
}

}  // namespace calvix::functions
