// functions/datetime/day_count.h — day counts and year fractions under the
// day-count bases, and whole-month steps: the services that YEARFRAC and the
// security functions of the financial family share.
//
// Bases: 0 US 30/360 (with the end-of-February rules), 1 actual/actual,
// 2 actual/360, 3 actual/365, 4 European 30/360. Dates are whole-day serials
// in the workbook's date system.
#pragma once

#include <cstdint>

#include "core/expected.h"
#include "core/value.h"

namespace calvix::functions {

// The two callers differ only at the calendar's edges. The worksheet's
// YEARFRAC reads 0 January 1900 as day 0 and lets the day after the later
// date stand in for 1 January 10000; the security functions read day 0 as
// day 1 and let the day after the system's last day stand in.
enum class DayCountStyle : std::uint8_t { Worksheet, Security };

// Days from start to end on a 360-day year; negative when end comes first.
// us selects the US rules, otherwise the European ones. #NUM! when a date
// cannot be split.
[[nodiscard]] calvix::Expected<double, ErrorKind> days_30_360(
    bool date1904, std::int64_t start, std::int64_t end, bool us,
    DayCountStyle style = DayCountStyle::Security);

// The days from start to end under a basis: 30/360 for bases 0 and 4, the
// plain difference for the others.
[[nodiscard]] calvix::Expected<double, ErrorKind> basis_day_count(bool date1904, std::int64_t start,
                                                                  std::int64_t end, int basis);

// The fraction of a year between two dates under a basis 0 to 4; the order of
// the dates does not matter.
[[nodiscard]] calvix::Expected<double, ErrorKind> year_frac(
    bool date1904, std::int64_t a, std::int64_t b, int basis,
    DayCountStyle style = DayCountStyle::Security);

// Whether the 29 February of some Gregorian leap year from first_year to
// last_year lies within low … high.
bool feb29_between(bool date1904, std::int64_t low, std::int64_t high, std::int64_t first_year,
                   std::int64_t last_year) noexcept;

// The date k months after (year, month, day): the day kept and clamped to the
// new month's length, or that month's last day when to_month_end is set. The
// new year must lie in 1900 … 9999, else #NUM!.
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> add_months_clamped(
    bool date1904, std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t k,
    bool to_month_end);

}  // namespace calvix::functions
