// functions/tests/datetime_test.cpp — the date and time functions: building,
// splitting and shifting serials, weekdays and week numbers, dates as text,
// the clock, and both date systems.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "functions/tests/fixed_context.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Runs the date and time functions by name and compares each result as displayed text, so numbers
// and errors such as #NUM! share one form of table. expect_calls takes rows of function, arguments
// and expected text; call_1904 repeats a call under the 1904 date system; and call_named_in
// supplies a FixedContext whose date system and clock the test chooses. Expected fractions are
// built with show(num(...)) so that both sides are formatted alike. No test depends on the real
// time of day.
TEST(DateFunctions, DateBuildsSerialsWithCarries) {
    // Month and day may lie outside their usual range and carry: month 14 of 2024 is February
    // 2025, and day 0 of January is the last day of December. The carried result must still fall
    // between serials 0 and 2958465. The last two rows fix the reading order: the leftmost bad
    // argument decides the error, so "x" before #N/A gives #VALUE! and #N/A before "x" gives #N/A.
    expect_calls({
        {"DATE", {n(2024), n(14), n(1)}, "45689"},  // 1 February 2025
        {"DATE", {n(2024), n(1), n(0)}, "45291"},   // 31 December 2023
        {"DATE", {n(99), n(1), n(1)}, "36161"},     // years below 1900 count from 1900
        {"DATE", {n(1900), n(2), n(29)}, "60"},     // the kept 29 February 1900
        {"DATE", {n(1900), n(3), n(1)}, "61"},
        {"DATE", {n(1900), n(1), n(0)}, "0"},
        {"DATE", {n(9999), n(12), n(31)}, "2958465"},
        {"DATE", {n(2024.9), n(2.7), n(29.99)}, "45351"},  // each part truncated
        {"DATE", {n(2024), n(-1), n(1)}, "45231"},         // 1 November 2023
        {"DATE", {n(10000), n(1), n(1)}, "#NUM!"},
        {"DATE", {n(-1), n(1), n(1)}, "#NUM!"},
        {"DATE", {n(9999), n(12), n(32)}, "#NUM!"},
        {"DATE", {n(1900), n(1), n(-1)}, "#NUM!"},
        {"DATE", {n(2000), n(1'000'001), n(1)}, "#NUM!"},
        {"DATE", {n(2000), n(1), n(100'000'001)}, "#NUM!"},
        {"DATE", {n(2000), n(1), n(1e300)}, "#NUM!"},
        {"DATE", {t("x"), written(err(ErrorKind::NA)), n(1)}, "#VALUE!"},
        {"DATE", {n(2000), written(err(ErrorKind::NA)), t("x")}, "#N/A"},
    });
}

TEST(DateFunctions, Date1904System) {
    // The 1904 system counts from 0 at 1 January 1904, which is 1462 in the 1900 system. Each
    // serial here is thus 1462 lower: 1 January 2024 is 45292 - 1462 = 43830.
    EXPECT_EQ(show(call_1904("DATE", {n(1904), n(1), n(1)})), "0");
    EXPECT_EQ(show(call_1904("DATE", {n(1903), n(12), n(31)})), "#NUM!");
    EXPECT_EQ(show(call_1904("DATE", {n(2024), n(1), n(1)})), "43830");
    // The last day of 9999 is 2958465 - 1462, so the two systems end at different serials.
    EXPECT_EQ(show(call_1904("DATE", {n(9999), n(12), n(31)})), "2957003");
    // Round trips through the 1904 calendar.
    EXPECT_EQ(show(call_1904("YEAR", {n(43830)})), "2024");
    // Serial 0 is a real day here, while in the 1900 system DAY(0) is 0.
    EXPECT_EQ(show(call_1904("DAY", {n(0)})), "1");
    // Past the 1904 system's last day: accepted as a serial, but no date.
    EXPECT_EQ(show(call_1904("YEAR", {n(2958000)})), "#NUM!");
}

TEST(DateFunctions, TimeWrapsWholeDaysAndRejectsNegativeTotals) {
    // Only the total has to be non-negative: -1 hour and 120 minutes make one hour, but -30
    // minutes alone fails. Parts are truncated first, so 1.9 hours and 30.9 minutes are 1:30, or
    // 5400 seconds. A part of 32767 is accepted and 32768 is not, even though the hours would
    // wrap.
    expect_calls({
        {"TIME", {n(25), n(0), n(0)}, show(num(1.0 / 24))},
        {"TIME", {n(0), n(-30), n(0)}, "#NUM!"},
        {"TIME", {n(-1), n(120), n(0)}, show(num(1.0 / 24))},
        {"TIME", {n(32768), n(0), n(0)}, "#NUM!"},
        {"TIME", {n(12), n(0), n(0)}, "0.5"},
        {"TIME", {n(24), n(0), n(0)}, "0"},
        {"TIME", {n(0), n(0), n(32767)}, show(num(32767.0 / 86400))},
        {"TIME", {n(1.9), n(30.9), n(0)}, show(num(5400.0 / 86400))},
    });
}

TEST(DateFunctions, SplittingSerials) {
    // Serial 0 reads as day 0 of January 1900, and a blank cell counts as that serial. The time
    // functions round the whole time to a second before splitting it: 13:47:59.6 becomes 13:48:00,
    // so MINUTE gives 48 and SECOND 0. Rounding only the seconds would leave the minute at 47.
    expect_calls({
        {"YEAR", {n(0)}, "1900"},
        {"MONTH", {n(0)}, "1"},
        {"DAY", {n(0)}, "0"},
        {"DAY", {n(60)}, "29"},
        {"MONTH", {n(60)}, "2"},
        {"DAY", {n(61)}, "1"},
        {"YEAR", {n(2958465.99)}, "9999"},
        {"YEAR", {n(2958466)}, "#NUM!"},
        {"YEAR", {n(-1)}, "#NUM!"},
        {"YEAR", {t("2024-03-05")}, "2024"},
        {"DAY", {t(" 2024-03-05 ")}, "5"},
        {"YEAR", {t("soon")}, "#VALUE!"},
        {"YEAR", {written(boolean(true))}, "1900"},
        {"YEAR", {cells(Value())}, "1900"},
        {"YEAR", {}, "#VALUE!"},
        {"HOUR", {n(0.99999999)}, "0"},       // rounds up to a full day, which is 0
        {"SECOND", {n(10.5 / 86400)}, "11"},  // halves away from zero
        {"HOUR", {n(45000.75)}, "18"},
        {"MINUTE", {n(45000 + (13 * 3600 + 47 * 60 + 59.6) / 86400)}, "48"},
        {"SECOND", {n(45000 + (13 * 3600 + 47 * 60 + 59.6) / 86400)}, "0"},
        {"HOUR", {t("13:45")}, "13"},
        {"HOUR", {n(2958465.5)}, "12"},
    });
}

TEST(DateFunctions, DateTextReadsInTheWorkbookSystemOnlyForDateArguments) {
    // YEAR reads a date text in the workbook's system; DATE's parts are plain
    // numbers, read in the 1900 system whatever the workbook.
    EXPECT_EQ(show(call_1904("DAY", {t("2024-01-01")})), "1");
    // The text becomes 45292 days, counted from day 1 at serial 0, hence 45291. Read in the 1904
    // system it would be 43830 days and give 43829.
    EXPECT_EQ(show(call_1904("DATE", {n(1904), n(1), t("2024-01-01")})), "45291");
    // The text is serial 43831 here, one more than 43830; a 1900 reading would give 1463.
    EXPECT_EQ(show(call_1904("DAYS", {t("2024-01-02"), n(43830)})), "1");
}

TEST(DateFunctions, NowAndTodayReadTheContextClock) {
    FixedContext at(false, 45292.75);
    EXPECT_EQ(show(call_named_in("NOW", {}, at)), "45292.75");
    EXPECT_EQ(show(call_named_in("TODAY", {}, at)), "45292");
    // The clock value is a 1900-system serial even for a 1904 workbook, so the functions shift it:
    // 45292.75 - 1462 = 43830.75.
    FixedContext at1904(true, 45292.75);
    EXPECT_EQ(show(call_named_in("NOW", {}, at1904)), "43830.75");
    EXPECT_EQ(show(call_named_in("TODAY", {}, at1904)), "43830");
    // A clock that yields no number must surface as an error, not as a serial.
    FixedContext broken(false, std::nan(""));
    EXPECT_EQ(show(call_named_in("NOW", {}, broken)), "#NUM!");
    EXPECT_EQ(show(call_named_in("TODAY", {}, broken)), "#NUM!");
}

// The return type picks both the first day of the week and its number: type 3 counts Monday as 0,
// the others shown start at 1. Serial 1 is a Sunday because the 1900 system keeps a 29 February
// 1900, which makes weekdays match the real calendar from serial 61 on.
TEST(DateFunctions, Weekday) {
    // 45306 is Monday 15 January 2024.
    expect_calls({
        {"WEEKDAY", {n(1)}, "1"},  // a Sunday
        {"WEEKDAY", {n(45306)}, "2"},
        {"WEEKDAY", {n(45306), n(2)}, "1"},
        {"WEEKDAY", {n(45305), n(2)}, "7"},
        {"WEEKDAY", {n(45305), n(11)}, "7"},
        {"WEEKDAY", {n(45306), n(3)}, "0"},
        {"WEEKDAY", {n(45305), n(3)}, "6"},
        {"WEEKDAY", {n(45307), n(12)}, "1"},  // Tuesday starts the week
        {"WEEKDAY", {n(45306), n(12)}, "7"},
        {"WEEKDAY", {n(45311), n(16)}, "1"},  // Saturday starts the week
        {"WEEKDAY", {n(45305), n(17)}, "1"},
        {"WEEKDAY", {n(45306.9), n(1.9)}, "2"},
        {"WEEKDAY", {n(45306), n(4)}, "#NUM!"},
        {"WEEKDAY", {n(45306), n(0)}, "#NUM!"},
        {"WEEKDAY", {n(45306), n(1e300)}, "#NUM!"},
        {"WEEKDAY", {n(-5), n(4)}, "#NUM!"},
    });
    // Serial 0 of the 1904 system is a Friday.
    EXPECT_EQ(show(call_1904("WEEKDAY", {n(0)})), "6");
    // 43830 is 7 * 6261 + 3, three days on from the Friday at serial 0.
    EXPECT_EQ(show(call_1904("WEEKDAY", {n(43830)})), "2");  // Monday 1 January 2024
}

// Plain types put 1 January in week 1 and begin week 2 at the next first weekday, so 2024 reaches
// week 53. ISO weeks belong to the year of their Thursday: 31 December 2024 is in the week of 2
// January 2025 and gives 1, while 1 January 2021 still belongs to week 53 of 2020.
TEST(DateFunctions, WeekNumbers) {
    expect_calls({
        {"WEEKNUM", {n(0)}, "0"},
        {"WEEKNUM", {n(45292)}, "1"},        // Monday 1 January 2024
        {"WEEKNUM", {n(45297)}, "1"},        // Saturday 6 January, weeks from Sunday
        {"WEEKNUM", {n(45298)}, "2"},        // Sunday 7 January
        {"WEEKNUM", {n(45298), n(2)}, "1"},  // weeks from Monday
        {"WEEKNUM", {n(45299), n(2)}, "2"},
        {"WEEKNUM", {n(45657), n(1)}, "53"},   // 31 December 2024
        {"WEEKNUM", {n(44197), n(21)}, "53"},  // ISO week of Friday 1 January 2021
        {"WEEKNUM", {n(45306), n(3)}, "#NUM!"},
        {"ISOWEEKNUM", {n(44197)}, "53"},
        {"ISOWEEKNUM", {n(44200)}, "1"},
        {"ISOWEEKNUM", {n(45657)}, "1"},  // Tuesday 31 December 2024
        {"ISOWEEKNUM", {n(1)}, "52"},     // Sunday 1 January 1900, before the first Thursday
        {"ISOWEEKNUM", {n(2)}, "1"},
    });
    // 1 January lies in week 1 for every type but the ISO one, in any year.
    for (double jan1 : {36526.0, 44197.0, 44562.0, 44927.0, 45292.0, 45658.0}) {
        // Type 21 is absent because 44197 gives 53 under it. 1 January 2000 and 2022 are
        // Saturdays, so with weeks from Sunday their week 1 is a single day.
        for (double type : {1.0, 2.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0, 17.0}) {
            EXPECT_EQ(show(call_named("WEEKNUM", {n(jan1), n(type)})), "1")
                << jan1 << " type " << type;
        }
    }
}

TEST(DateFunctions, IsoWeekIn1904System) {
    // This week's Thursday is 31 December 1903, before serial 0, so the week number depends on a
    // year the 1904 system cannot express.
    EXPECT_EQ(show(call_1904("ISOWEEKNUM", {n(0)})), "53");  // Friday 1 January 1904
    EXPECT_EQ(show(call_1904("ISOWEEKNUM", {n(3)})), "1");   // Monday 4 January 1904
}

// A day the target month lacks falls back to its last day. Months are truncated toward zero, so
// -1.9 moves one month back, not two. The start is validated before the second argument is looked
// at: -1 with #N/A gives #NUM!, a valid start with #N/A gives #N/A.
TEST(DateFunctions, MonthShifts) {
    expect_calls({
        {"EDATE", {n(45322), n(1)}, "45351"},     // 31 January 2024 + 1 month: 29 February
        {"EDATE", {n(45322), n(13)}, "45716"},    // 28 February 2025
        {"EDATE", {n(45322), n(-1.9)}, "45291"},  // 31 December 2023
        {"EOMONTH", {n(45306), n(0)}, "45322"},
        {"EOMONTH", {n(45306), n(1)}, "45351"},
        {"EOMONTH", {n(45306), n(-1)}, "45291"},
        {"EOMONTH", {n(15), n(-1)}, "#NUM!"},  // 15 January 1900, back to 1899
        {"EDATE", {n(45306), n(200'001)}, "#NUM!"},
        {"EDATE", {n(2958465), n(1)}, "#NUM!"},
        {"EDATE", {n(45306), n(1e300)}, "#NUM!"},
        {"EDATE", {n(-1), written(err(ErrorKind::NA))}, "#NUM!"},
        {"EDATE", {n(45306), written(err(ErrorKind::NA))}, "#N/A"},
    });
    EXPECT_EQ(show(call_1904("EDATE", {n(0), n(-1)})), "#NUM!");
    // 31 January is serial 30, so 29 February is 30 + 29.
    EXPECT_EQ(show(call_1904("EOMONTH", {n(0), n(1)})), "59");  // 29 February 1904
}

// DATEVALUE keeps the date and drops the time, TIMEVALUE the reverse. Text without a date fails in
// DATEVALUE, but a date without a time is midnight, 0, in TIMEVALUE. A number is refused even
// where it would be a valid serial.
TEST(DateFunctions, DateAndTimeText) {
    expect_calls({
        {"DATEVALUE", {t("2024-03-05")}, "45356"},
        {"DATEVALUE", {t("3/5/2024 13:30")}, "45356"},
        {"DATEVALUE", {t("13:30")}, "#VALUE!"},
        {"DATEVALUE", {n(45356)}, "#VALUE!"},
        {"DATEVALUE", {t("12")}, "#VALUE!"},
        {"DATEVALUE", {t("tomorrow")}, "#VALUE!"},
        {"DATEVALUE", {written(err(ErrorKind::Ref))}, "#REF!"},
        {"TIMEVALUE", {t("18:00")}, "0.75"},
        {"TIMEVALUE", {t("3/5/2024 18:00")}, "0.75"},
        {"TIMEVALUE", {t("2024-03-05")}, "0"},
        {"TIMEVALUE", {t("50%")}, "#VALUE!"},
    });
    EXPECT_EQ(show(call_1904("DATEVALUE", {t("2024-01-01")})), "43830");
}

TEST(DateFunctions, DateWithoutYearTakesTheClocksYear) {
    FixedContext in2024(false, 45300.5);
    EXPECT_EQ(show(call_named_in("DATEVALUE", {t("3/5")}, in2024)), "45356");
    // Serial 45000 lies in March 2023, so "3/5" is 5 March 2023, a year before the case above.
    FixedContext in2023(false, 45000.5);
    EXPECT_EQ(show(call_named_in("DATEVALUE", {t("3/5")}, in2023)), "44990");
}

TEST(DateFunctions, Days) {
    // Fractions are dropped, giving 45306 - 45292 = 14; rounding the raw 14.8 would give 15. The
    // end date comes first and is checked first, so -1 wins over the #N/A after it.
    expect_calls({
        {"DAYS", {n(45306.9), n(45292.1)}, "14"},
        {"DAYS", {n(45292.1), n(45306.9)}, "-14"},
        {"DAYS", {n(-1), written(err(ErrorKind::NA))}, "#NUM!"},
        {"DAYS", {t("2024-01-15"), t("2024-01-01")}, "14"},
    });
}

}  // namespace
}  // namespace calvix::functions
