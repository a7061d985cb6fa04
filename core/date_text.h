// core/date_text.h — times, dates and dates with times typed as text, read
// into date serials with the number format that the typing implies.
//
// The readings are English and month-first for numeric dates (1/2/2024 is
// 2 January 2024). Dates typed without a year take the current year of the
// given clock, which is the user's local calendar year (see core/clock.h).
#pragma once

#include <optional>
#include <string_view>

#include "core/clock.h"

namespace calvix {

// A time of day (or a duration) read from text.
struct TimeText {
    double fraction = 0;   // days: 0.5 is noon; 1 or more for 24 hours and longer
    bool seconds = false;  // the seconds were given
    bool am_pm = false;    // an am/pm suffix was given
};

// A date serial (possibly with a time fraction) and its implied format code.
struct DateText {
    double serial = 0;
    std::string_view format;
};

// "h:mm", "h:mm:ss", "h:mm:ss.s", each with an optional am/pm (or a/p)
// suffix; a lone hour needs the suffix ("5pm"). Without a suffix the hours may
// run past 24 (up to 9,999), so durations read too.
std::optional<TimeText> parse_time_text(std::string_view text);

// The format code a typed time implies.
std::string_view time_text_format(const TimeText& time) noexcept;

// A date: yyyy-mm-dd, m/d/yyyy (also with hyphens or full stops), day, month
// name and year in several arrangements, a month with a year, or a day and
// month in the current year of the clock.
std::optional<DateText> parse_date_text(std::string_view text, bool date1904,
                                        const Clock& clock = system_clock());

// A date, a blank and a time ("1/15/2024 13:45"), with the format
// "m/d/yyyy h:mm". The text is trimmed.
std::optional<DateText> parse_date_time_text(std::string_view text, bool date1904,
                                             const Clock& clock = system_clock());

// The month 1 to 12 of an English month name or its beginning of at least
// three letters, in any ASCII case ("Jan", "SEPT", "May").
std::optional<int> parse_month_name(std::string_view text) noexcept;

// The seconds of a time: digits with an optional fraction ("5", "03.25").
std::optional<double> parse_seconds_text(std::string_view text) noexcept;

}  // namespace calvix
