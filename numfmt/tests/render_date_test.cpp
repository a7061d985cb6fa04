// Tests of showing numbers through date and time sections: rounding of the
// time, the calendar in both date systems, names, the 12-hour clock, elapsed
// times, sub-seconds, range limits and the fill position.
#include "numfmt/render_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "numfmt/number_format.h"
#include "numfmt/rendered_text.h"

namespace calvix::numfmt {
namespace {

// Times are fractions of a day, so one second is 1/86400 and 0.5 is noon.
constexpr double kSecond = 1.0 / 86400.0;

// The text a number shows through a one-code format (the section it picks).
std::string show(std::string_view code, double x, bool date1904 = false) {
    // This takes the full route of compiling and choosing a section, so a number outside the date
    // range comes back as number signs here and not as an empty optional.
    return compile_number_format(code)->render_number(x, date1904).rendered.text;
}

struct DateCase {
    const char* code;
    double x;
    const char* expected;
};

void expect_cases(const std::vector<DateCase>& cases, bool date1904) {
    for (const DateCase& c : cases) {
        EXPECT_EQ(show(c.code, c.x, date1904), c.expected) << "code " << c.code << " x " << c.x;
    }
}

TEST(RenderDateTest, ClockTimes) {
    // The clock uses only the fraction of the day: 45306.75 shows 18:00:00. Hours are cut and not
    // rounded, since 0.999 of a day is 23.976 hours and shows 23. The letters of the AM/PM marker
    // keep the case written in the code, each on its own, as "A/p" shows.
    expect_cases(
        {
            {"h:mm:ss", 0.5, "12:00:00"},
            {"h:mm AM/PM", 0.5, "12:00 PM"},
            {"h:mm AM/PM", 0, "12:00 AM"},
            {"hh:mm a/p", 0.75, "06:00 p"},
            {"hh:mm A/p", 0.25, "06:00 A"},
            {"h:mm AM/PM", 13.5 / 24, "1:30 PM"},
            {"h:mm am/pm", 11.0 / 24 + 59 * kSecond * 60, "11:59 AM"},
            {"hh:mm:ss", 45306.75, "18:00:00"},
            {"h:m:s", (3 * 3600 + 4 * 60 + 5) * kSecond, "3:4:5"},
            {"hhh:mm", 0.5, "012:00"},
            {"h", 0.999, "23"},
        },
        false);
}

TEST(RenderDateTest, ElapsedTimes) {
    // A bracketed unit counts from zero across days: 2 days and 3723 seconds are 48 hours plus
    // 1:02:03, shown as 49:02:03. The smaller units after it still wrap at 60.
    expect_cases(
        {
            {"[h]:mm", 1.5, "36:00"},
            {"[mm]:ss", 0.5, "720:00"},
            {"[s]", 1, "86400"},
            {"[h]:mm:ss", 2.0 + 3723 * kSecond, "49:02:03"},
            {"[hhhh]", 0.25, "0006"},
            {"[h]:mm:ss", 0, "0:00:00"},
        },
        false);
}

TEST(RenderDateTest, SubSecondsAndRounding) {
    // The time is rounded once, to the finest unit the code shows, before it is split into parts.
    // So 59.6 seconds become 60 and carry into the minute, giving "01:00" rather than "00:60", and
    // the carry can reach the day. With ".000" in the code the same fraction stays unrounded, as
    // in 23:59:59.600.
    expect_cases(
        {
            {"ss.00", 0.1234567 * kSecond, "00.12"},
            {"ss", 59.6 * kSecond, "00"},
            {"mm:ss", 59.6 * kSecond, "01:00"},
            {"s.000", 1.234 * kSecond, "1.234"},
            {"s.0000", 1.234 * kSecond, "1.2340"},
            {"s.0", 1.26 * kSecond, "1.3"},
            {"s.00", 1.996 * kSecond, "2.00"},
            // A time just before midnight rounds to the next day.
            {"h:mm:ss", (86399.6) * kSecond, "0:00:00"},
            {"d h:mm:ss", 1 + 86399.6 * kSecond, "2 0:00:00"},
            {"h:mm:ss.000", 86399.6 * kSecond, "23:59:59.600"},
            {"yyyy-mm-dd hh:mm:ss.000", 45306.5 + 0.5 * kSecond, "2024-01-15 12:00:00.500"},
        },
        false);
}

TEST(RenderDateTest, CalendarNames) {
    // The 1900 system counts a 29 February 1900 that never existed, as day 60. Day 61 is therefore
    // 1 March, a true Thursday, while weekdays before it run one behind the real calendar: day 2
    // shows Monday though 2 January 1900 was a Tuesday. Day 0 shows as the 0th of January.
    expect_cases(
        {
            {"mmm", 2, "Jan"},
            {"mmmmm", 2, "J"},
            {"mmmm", 2, "January"},
            {"mmmmmm", 45306, "January"},
            {"ddd", 2, "Mon"},
            {"dddd", 2, "Monday"},
            {"dddddd", 45306, "Monday"},
            {"yy", 2, "00"},
            {"yyy", 2, "1900"},
            {"y", 45306, "24"},
            {"yyyyy", 45306, "2024"},
            {"m/d/yyyy", 45306, "1/15/2024"},
            {"mm/dd/yy", 45306, "01/15/24"},
            {"d-mmm-yy", 45306, "15-Jan-24"},
            {"mmm d, yyyy", 60, "Feb 29, 1900"},
            {"yyyy-mm-dd", 0, "1900-01-00"},
            {"dddd, mmmm d", 61, "Thursday, March 1"},
            {"m/d/yyyy", 2958465.99, "12/31/9999"},
            {"e", 45306, "2024"},
        },
        false);
}

TEST(RenderDateTest, Date1904System) {
    // The 1904 system starts at 0 with 1 January 1904, and the same date has a number 1462 lower
    // than in the 1900 system. Its last day is thus 2958465 - 1462 = 2957003.
    expect_cases(
        {
            {"m/d/yyyy", 0, "1/1/1904"},
            {"dddd", 0, "Friday"},
            {"m/d/yyyy h:mm", 2957003.5, "12/31/9999 12:00"},
            {"yyyy-mm-dd", 45306 - 1462, "2024-01-15"},
        },
        true);
}

TEST(RenderDateTest, RangeLimits) {
    struct Limit {
        bool date1904;
        double x;
        bool shown;
    };
    // The upper limit depends on the date system: 2958000 is a valid day in the 1900 system but
    // lies past the end of the 1904 one. Any fraction of the last day is still accepted.
    const Limit limits[] = {
        {false, 2958465.99, true},
        {false, 2958466, false},
        {false, -0.5, false},
        {true, 2957003.99, true},
        {true, 2957004, false},
        {true, 2958000, false},
        {false, std::numeric_limits<double>::infinity(), false},
        {false, std::numeric_limits<double>::quiet_NaN(), false},
    };
    const NumberFormatPtr format = compile_number_format("m/d/yyyy h:mm");
    for (const Limit& l : limits) {
        EXPECT_EQ(render_date_section(format->sections[0], l.x, l.date1904).has_value(), l.shown)
            << l.x << (l.date1904 ? " (1904)" : " (1900)");
    }
}

TEST(RenderDateTest, RoundingPastLastDayNeedsCalendar) {
    // Rounded to the second, this is midnight after 31 December 9999: a date
    // cannot show it, a time of day can.
    const double x = 2958465.99999999;
    // The number lies 1e-8 of a day, about 0.9 milliseconds, before midnight. Rounding to the
    // second carries it to day 2958466, which has no date to show.
    EXPECT_FALSE(render_date_section(compile_number_format("d h:mm")->sections[0], x, false));
    const auto time = render_date_section(compile_number_format("h:mm:ss")->sections[0], x, false);
    // ASSERT guards the dereference below, as an empty optional has no text to read.
    ASSERT_TRUE(time);
    EXPECT_EQ(time->text, "0:00:00");
    // Kept to the millisecond it stays on the last day.
    EXPECT_EQ(show("yyyy-mm-dd hh:mm:ss.000", 2958465.99999999), "9999-12-31 23:59:59.999");
}

TEST(RenderDateTest, NegativeAndSecondSection) {
    const RenderedNumber negative = compile_number_format("m/d/yyyy")->render_number(-1, false);
    EXPECT_EQ(negative.rendered.text, "########");
    EXPECT_TRUE(negative.date_overflow);
    EXPECT_TRUE(negative.rendered.is_number);
    EXPECT_FALSE(negative.rendered.has_fill());

    // A negative number goes to the second section as its magnitude, so -1 becomes day 1. The
    // overflow in the case above comes from a date section that has to take the negative number
    // itself.
    const RenderedNumber second = compile_number_format("0;m/d/yyyy")->render_number(-1, false);
    EXPECT_EQ(second.rendered.text, "1/1/1900");
    EXPECT_FALSE(second.date_overflow);

    const RenderedNumber overflow =
        compile_number_format("[Red]yyyy")->render_number(3000000, false);
    EXPECT_EQ(overflow.rendered.text, "########");
    EXPECT_TRUE(overflow.date_overflow);
    // The overflow text still takes the colour of the section that was chosen.
    EXPECT_EQ(overflow.rendered.colour, FormatColor::named(FormatColor::kRed));
}

TEST(RenderDateTest, FillPositionIsTheByteOffset) {
    // The format made inside the call lives until the full expression ends, which is long enough
    // for the section reference passed to the renderer.
    const auto shown =
        render_date_section(compile_number_format("d\"é\"*-mmm")->sections[0], 2, false);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "2éJan");
    EXPECT_EQ(shown->fill_char, '-');
    EXPECT_EQ(shown->fill_pos, 3u);  // after "2" and the two bytes of "é"

    const auto plain = render_date_section(compile_number_format("d")->sections[0], 2, false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->fill_char, -1);
}

TEST(RenderDateTest, LongCountsStayBounded) {
    // 250 sub-second zeros: three real digits and 247 zeros.
    const std::string code = "s." + std::string(250, '0');
    const std::string shown = show(code, 1.5 * kSecond);
    // One digit for the second, the point and 250 decimals.
    EXPECT_EQ(shown.size(), 1 + 1 + 250u);
    EXPECT_EQ(shown.substr(0, 5), "1.500");
    // Padding stops at twenty digits.
    EXPECT_EQ(show(std::string(40, 'h'), 0.5), std::string(18, '0') + "12");
}

// The count is a minimum width: 123 with count 2 keeps its three digits, and count 0 acts like 1.
// Twenty places hold any 64-bit integer, so the cap limits only the padding.
TEST(PadIntegerTest, Table) {
    struct Case {
        std::int64_t value;
        unsigned count;
        const char* expected;
    };
    const Case cases[] = {
        {5, 0, "5"},
        {5, 1, "5"},
        {5, 2, "05"},
        {123, 2, "123"},
        {7, 4, "0007"},
        {0, 3, "000"},
        {12, 255, "00000000000000000012"},  // twenty digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pad_integer(c.value, c.count), c.expected) << c.value << " " << c.count;
    }
}

}  // namespace
}  // namespace calvix::numfmt
