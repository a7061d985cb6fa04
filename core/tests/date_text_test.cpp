// core/tests/date_text_test.cpp — times, dates and dates with times typed as
// text, with their implied formats, in both date systems.
#include "core/date_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace calvix {
namespace {

// Feeds typed text to the time, date and combined parsers and checks both the number read and the
// display format implied by the way it was typed. Times come back as fractions of a day and dates
// as whole serials, so a date with a time is the sum of the two. The clock is passed in and
// matters only for dates typed without a year, which is why fixed clocks in two different years,
// one of them a leap year, are enough to make the results repeatable. Text that doesn't fit gives
// an empty optional.
constexpr double kDayMs = 86'400'000.0;
// Noon on 2023-06-15 and on 2024-06-15, local time (days since 1970-01-01).
const FixedClock kClock2023(19'523 * kDayMs + kDayMs / 2);
const FixedClock kClock2024(19'889 * kDayMs + kDayMs / 2);

// Hours aren't limited to a day: 25:30 is 91800 seconds over 86400, or 1.0625.
double hms(double h, double m, double s) {
    return (h * 3'600 + m * 60 + s) / 86'400;
}

// An hour of 12 with am is hour 0, so 12:30 am is 30 minutes past midnight. A lone hour is enough
// when am or pm follows it. From 24 hours up the format becomes [h]:mm:ss even if no seconds were
// typed, and the fraction reaches 1 or more.
TEST(TimeTextTest, Accepted) {
    struct Case {
        std::string_view text;
        double fraction;
        std::string_view format;
    };
    const Case cases[] = {
        {"12:30", hms(12, 30, 0), "h:mm"},
        {"9:05:30", hms(9, 5, 30), "h:mm:ss"},
        {"12:30 pm", hms(12, 30, 0), "h:mm AM/PM"},
        {"12:30 am", hms(0, 30, 0), "h:mm AM/PM"},
        {"0:30 am", hms(0, 30, 0), "h:mm AM/PM"},
        {"12:30AM", hms(0, 30, 0), "h:mm AM/PM"},
        {"5 pm", hms(17, 0, 0), "h:mm AM/PM"},
        {"5p", hms(17, 0, 0), "h:mm AM/PM"},
        {"5 A", hms(5, 0, 0), "h:mm AM/PM"},
        {"1:30:05 PM", hms(13, 30, 5), "h:mm:ss AM/PM"},
        {"24:00", 1.0, "[h]:mm:ss"},
        {"25:30", hms(25, 30, 0), "[h]:mm:ss"},
        {"100:00:00", hms(100, 0, 0), "[h]:mm:ss"},
        {"9999:59:59.999", hms(9'999, 59, 59.999), "[h]:mm:ss"},
        {"1:02:03.5", hms(1, 2, 3.5), "h:mm:ss"},
        {"23:59:59.999", hms(23, 59, 59.999), "h:mm:ss"},
        {"  7:15  ", hms(7, 15, 0), "h:mm"},
    };
    for (const auto& c : cases) {
        const auto t = parse_time_text(c.text);
        ASSERT_TRUE(t) << c.text;
        // Allows a few units in the last place, since the parser may order its arithmetic
        // differently from hms.
        EXPECT_DOUBLE_EQ(t->fraction, c.fraction) << c.text;
        EXPECT_EQ(time_text_format(*t), c.format) << c.text;
    }
}

// The flags tell what was typed, not what the value is.
TEST(TimeTextTest, Flags) {
    const auto t = parse_time_text("1:02:03 pm");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->seconds);
    EXPECT_TRUE(t->am_pm);
    const auto u = parse_time_text("1:02");
    ASSERT_TRUE(u);
    EXPECT_FALSE(u->seconds);
    EXPECT_FALSE(u->am_pm);
}

// Minutes and seconds must stay below 60, hours below 10000, and below 13 with pm. A bare number
// isn't a time, and a space before the colon is refused although spaces around the whole text are
// accepted.
TEST(TimeTextTest, Rejected) {
    for (std::string_view text :
         {"13:00 pm", "1:60",     "1:30:60", "10000:00",       "-1:00", "+1:00", "1:",
          "5",        "1:02:03.", "1:02:.5", "1:2:3:4",        "",      "pm",    ":30",
          "12:30 xm", "1 :30",    "1:+5",    "12:30:00:00 pm", "1:5e1", "12:3o"}) {
        EXPECT_EQ(parse_time_text(text), std::nullopt) << text;
    }
}

// Rejected texts leave out the format, which is then not looked at.
struct DateCase {
    std::string_view text;
    std::optional<double> serial;
    std::string_view format = {};
};

// Serials are compared exactly, as dates without a time are whole numbers. A failed ASSERT_TRUE
// leaves only this helper, so later calls in the same test still run.
void check_dates(const DateCase* begin, const DateCase* end, bool date1904, const Clock& clock) {
    for (const DateCase* c = begin; c != end; ++c) {
        const auto d = parse_date_text(c->text, date1904, clock);
        if (!c->serial) {
            EXPECT_EQ(d, std::nullopt) << c->text;
            continue;
        }
        ASSERT_TRUE(d) << c->text;
        EXPECT_EQ(d->serial, *c->serial) << c->text;
        EXPECT_EQ(d->format, c->format) << c->text;
    }
}

// Numeric dates are read month first, and 13/1/2024 is refused rather than swapped round. A
// two-digit year 24 means 2024 but 30 means 1930, hence 10973. A month with a year stands for its
// first day, so 1/2024 and jan/24 both give 45292. A named month with day and year gets d-mmm-yy
// even when four digits were typed.
TEST(DateTextTest, Dates1900) {
    const DateCase cases[] = {
        {"2024-01-15", 45'306, "yyyy-mm-dd"},
        {"2024/1/15", 45'306, "yyyy-mm-dd"},
        {"1/15/2024", 45'306, "m/d/yyyy"},
        {"1.15.2024", 45'306, "m/d/yyyy"},
        {"1-15-2024", 45'306, "m/d/yyyy"},
        {"1/15/24", 45'306, "m/d/yyyy"},
        {"1/15/30", 10'973, "m/d/yyyy"},
        {" 1 / 15 / 2024 ", 45'306, "m/d/yyyy"},
        {"15-Jan-2024", 45'306, "d-mmm-yy"},
        {"15-jan-24", 45'306, "d-mmm-yy"},
        {"15 January 2024", 45'306, "d-mmm-yy"},
        {"January 15, 2024", 45'306, "d-mmm-yy"},
        {"January 15, 2024,", 45'306, "d-mmm-yy"},
        {"Jan 15 2024", 45'306, "d-mmm-yy"},
        {"Jan-2024", 45'292, "mmm-yy"},
        {"jan/24", 45'292, "mmm-yy"},
        {"1/2024", 45'292, "mmm-yy"},
        {"2/29/1900", 60, "m/d/yyyy"},
        {"3/1/1900", 61, "m/d/yyyy"},
        {"12/31/9999", 2'958'465, "m/d/yyyy"},
        {"12/31/1899", std::nullopt},
        {"13/1/2024", std::nullopt},
        {"2/30/2024", std::nullopt},
        {"1/15/10000", std::nullopt},
        {"1/0/2024", std::nullopt},
        {"January 2024", std::nullopt},
        {"Jan 45 2024", std::nullopt},
        {"1/99", std::nullopt},
        {"1/2/3/4", std::nullopt},
        {"hello", std::nullopt},
        {"", std::nullopt},
    };
    check_dates(std::begin(cases), std::end(cases), false, kClock2023);
}

// Dates before 1 January 1904 have no serial here, so 2/29/1900, which is 60 in the other system,
// is refused. The last row takes the 1900 serial of 15 January 2023 and subtracts the 1462 days
// between the systems.
TEST(DateTextTest, Dates1904) {
    const DateCase cases[] = {
        {"2024-01-15", 43'844, "yyyy-mm-dd"},  {"1/1/1904", 0, "m/d/yyyy"},
        {"12/31/9999", 2'957'003, "m/d/yyyy"}, {"2/29/1900", std::nullopt},
        {"12/31/1903", std::nullopt},          {"1/15", 44'941 - 1'462, "d-mmm"},
    };
    check_dates(std::begin(cases), std::end(cases), true, kClock2023);
}

// Dates typed without a year take the clock's current (local) year.
TEST(DateTextTest, CurrentYear) {
    // 29 February needs a leap year from the clock: none in 2023, but 45351 with the 2024 clock
    // below.
    const DateCase in2023[] = {
        {"1/15", 44'941, "d-mmm"}, {"15-Jan", 44'941, "d-mmm"}, {"1-2", 44'928, "d-mmm"},
        {"2/29", std::nullopt},    {"31-Apr", std::nullopt},
    };
    check_dates(std::begin(in2023), std::end(in2023), false, kClock2023);
    const DateCase in2024[] = {{"2/29", 45'351, "d-mmm"}};
    check_dates(std::begin(in2024), std::end(in2024), false, kClock2024);

    // The last minute of 2023 in local time is still 2023.
    const FixedClock new_years_eve(19'723 * kDayMs - 60'000);
    const DateCase eve[] = {{"1/15", 44'941, "d-mmm"}};
    check_dates(std::begin(eve), std::end(eve), false, new_years_eve);

    // With no readable clock, only dates that carry their year are read.
    const FixedClock broken(std::nullopt);
    const DateCase without_clock[] = {{"1/15", std::nullopt}, {"1/15/2024", 45'306, "m/d/yyyy"}};
    check_dates(std::begin(without_clock), std::end(without_clock), false, broken);
}

// The time is added to the date's serial without being held to one day: 1/15/2024 25:00 gives
// 45306 plus 25/24, which is 01:00 on the 16th. Both halves must be present and valid.
TEST(DateTimeTextTest, Table) {
    struct Case {
        std::string_view text;
        std::optional<double> serial;
    };
    const Case cases[] = {
        {"1/15/2024 13:45", 45'306 + hms(13, 45, 0)},
        {"Jan 15, 2024 10:30", 45'306 + hms(10, 30, 0)},
        {"1/15/2024 25:00", 45'306 + hms(25, 0, 0)},
        {"1/15/2024 1:30 pm", 45'306 + hms(13, 30, 0)},
        {"1/15/2024  13:45", 45'306 + hms(13, 45, 0)},
        {"2024-01-15 0:00:01", 45'306 + hms(0, 0, 1)},
        {"1/15/2024 13", std::nullopt},
        {"1/15/2024 1:60", std::nullopt},
        {"hello 13:45", std::nullopt},
        {"1/15/2024", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto d = parse_date_time_text(c.text, false, kClock2023);
        if (!c.serial) {
            EXPECT_EQ(d, std::nullopt) << c.text;
            continue;
        }
        ASSERT_TRUE(d) << c.text;
        EXPECT_DOUBLE_EQ(d->serial, *c.serial) << c.text;
        // The format is the same whether the month was a name, the year came first, or seconds or
        // pm were typed.
        EXPECT_EQ(d->format, "m/d/yyyy h:mm") << c.text;
    }
}

// A name may be cut short, in either case of letters, but needs at least three letters and must
// match the full name as far as it goes. That makes janu January, while Mayday runs past May and
// Sept. fails on its full stop.
TEST(MonthNameTest, Table) {
    struct Case {
        std::string_view text;
        std::optional<int> month;
    };
    const Case cases[] = {
        {"Jan", 1},
        {"janu", 1},
        {"SEPT", 9},
        {"September", 9},
        {"May", 5},
        {"dec", 12},
        {"Ma", std::nullopt},
        {"Mayday", std::nullopt},
        {"Sept.", std::nullopt},
        {"", std::nullopt},
        {"Januaryy", std::nullopt},
        {"jun", 6},
        {"jul", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_month_name(c.text), c.month) << c.text;
}

// A decimal point needs digits on both sides. Signs, exponents and spaces are refused, even the
// trailing space that parse_time_text accepts after a whole time.
TEST(SecondsTextTest, Table) {
    struct Case {
        std::string_view text;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"5", 5},
        {"03.25", 3.25},
        {"59.999", 59.999},
        {"5.", std::nullopt},
        {".5", std::nullopt},
        {"", std::nullopt},
        {"1e1", std::nullopt},
        {"+5", std::nullopt},
        {"5 ", std::nullopt},
    };
    // Exact comparison: 59.999 must parse to the same double as the literal.
    for (const auto& c : cases) EXPECT_EQ(parse_seconds_text(c.text), c.seconds) << c.text;
}

}  // namespace
}  // namespace calvix
