// functions/tests/datetime_workdays_test.cpp — NETWORKDAYS, WORKDAY and their
// .INTL forms (weekend masks, holiday lists), DATEDIF, DAYS360 and YEARFRAC.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "functions/tests/fixed_context.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Checks the working-day functions and the date-difference functions, first with tables of
// hand-worked cases and then, for the .INTL forms, against a model that walks the calendar.
// Holiday lists go in as a one-column cell range built by the helper here, which may hold blanks,
// text, errors and duplicates. Reference recomputes both counts one day at a time, and the
// randomised test feeds it and the real functions the same weekend, holidays and dates. Results
// are compared as displayed text, errors included.
FunctionArg datetime_workdays_column(std::vector<Value> values) {
    // Taken before the vector is moved from: arguments are evaluated in no fixed order, so calling
    // size() inside the call could see an emptied vector.
    const std::size_t rows = values.size();
    return cells(arr(rows, 1, std::move(values)));
}

// Monday 15 … Sunday 21 January 2024.
constexpr double kMon = 45306, kWed = 45308, kFri = 45310, kSat = 45311, kNextMon = 45313,
                 kNextTue = 45314;

// Both ends count, so Monday to Friday is 5, and a reversed pair gives the same count negated. A
// holiday is subtracted once however often it is listed, and not at all on a weekend; its fraction
// is dropped, and blanks are skipped. kMon + 364 is again a Monday: 52 weeks of 5 days plus that
// day make 261. An error in the list is returned as the result, and a listed value that is no date
// also fails the call.
TEST(WorkingDays, NetworkDays) {
    expect_calls({
        {"NETWORKDAYS", {n(kMon), n(kFri)}, "5"},
        {"NETWORKDAYS", {n(kFri), n(kMon)}, "-5"},
        {"NETWORKDAYS", {n(kMon), n(kFri), datetime_workdays_column({num(kWed), num(kWed)})}, "4"},
        {"NETWORKDAYS",
         {n(kMon), n(kFri), datetime_workdays_column({num(kSat), Value(), num(kWed + 0.7)})},
         "4"},
        {"NETWORKDAYS", {n(kSat), n(kSat)}, "0"},
        {"NETWORKDAYS", {n(kMon), n(kMon + 364)}, "261"},
        {"NETWORKDAYS", {n(kMon), n(kFri), datetime_workdays_column({txt("2024-01-17")})}, "4"},
        {"NETWORKDAYS", {n(kMon), n(kFri), datetime_workdays_column({txt("holiday")})}, "#VALUE!"},
        {"NETWORKDAYS", {n(kMon), n(kFri), datetime_workdays_column({num(-1)})}, "#NUM!"},
        {"NETWORKDAYS",
         {n(kMon), n(kFri), datetime_workdays_column({Value(), err(ErrorKind::NA), txt("x")})},
         "#N/A"},
        {"NETWORKDAYS", {n(kMon), n(kFri), n(kWed)}, "4"},
        {"NETWORKDAYS", {n(-1), written(err(ErrorKind::NA))}, "#NUM!"},
    });
}

// A text weekend is a mask of exactly seven characters, Monday first, with 1 for a day off. "1" is
// therefore a bad mask and gives #VALUE!, while the number 1 is a valid code. An omitted weekend
// means Saturday and Sunday, but a blank cell counts as code 0 and gives #NUM!. A mask with every
// day off lets NETWORKDAYS.INTL count 0, whereas WORKDAY.INTL returns #VALUE!, there being no
// working day to land on.
TEST(WorkingDays, WeekendArgument) {
    expect_calls({
        {"NETWORKDAYS.INTL", {n(kMon), n(kMon + 27), t("0000011")}, "20"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kMon + 27), t("1111111")}, "0"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kMon + 6), n(1)}, "5"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kMon + 6), n(2)}, "5"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kMon + 6), n(11)}, "6"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kFri), n(12)}, "4"},  // Monday off
        {"NETWORKDAYS.INTL", {n(kMon), n(kFri), n(7)}, "4"},   // Friday and Saturday off
        {"NETWORKDAYS.INTL", {n(kMon), n(kFri), t("1000000")}, "4"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kFri), written(boolean(true))}, "5"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kFri), omitted(), n(kWed)}, "4"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kFri), n(8)}, "#NUM!"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kFri), n(0)}, "#NUM!"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kFri), cells(Value())}, "#NUM!"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kFri), t("1")}, "#VALUE!"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kFri), t("000001")}, "#VALUE!"},
        {"NETWORKDAYS.INTL", {n(kMon), n(kFri), t("0000021")}, "#VALUE!"},
        // The weekend is read before the dates.
        {"NETWORKDAYS.INTL", {n(-1), n(kFri), n(8)}, "#NUM!"},
        {"NETWORKDAYS.INTL", {written(err(ErrorKind::NA)), n(kFri), t("x")}, "#VALUE!"},
        {"WORKDAY.INTL", {n(kFri), n(1), t("1111111")}, "#VALUE!"},
        {"WORKDAY.INTL", {n(kFri), n(1), n(11)}, std::to_string(int(kSat))},
    });
}

// The start day is not counted, so one day from Friday is Monday. A shift of 0 returns the start
// untouched, even when it is both a Saturday and a holiday. The large case is 1,000,000 / 5 =
// 200,000 weeks, or 1,400,000 days past serial 100. Results beyond either end of the calendar give
// #NUM!.
TEST(WorkingDays, Workday) {
    expect_calls({
        {"WORKDAY", {n(kFri), n(1)}, std::to_string(int(kNextMon))},
        {"WORKDAY", {n(kFri), n(-1)}, "45309"},
        {"WORKDAY", {n(kFri), n(0)}, std::to_string(int(kFri))},
        {"WORKDAY", {n(kSat), n(0), n(kSat)}, std::to_string(int(kSat))},
        {"WORKDAY", {n(kFri), n(1), n(kNextMon)}, std::to_string(int(kNextTue))},
        {"WORKDAY", {n(kFri), n(1), n(kSat)}, std::to_string(int(kNextMon))},
        {"WORKDAY", {n(kFri), n(1.9)}, std::to_string(int(kNextMon))},
        {"WORKDAY", {n(kNextTue), n(-1), n(kNextMon)}, std::to_string(int(kFri))},
        {"WORKDAY", {n(kMon), n(10'000'001)}, "#NUM!"},
        {"WORKDAY", {n(kMon), n(1e300)}, "#NUM!"},
        {"WORKDAY", {n(3), n(-5)}, "#NUM!"},
        {"WORKDAY", {n(2958464), n(5)}, "#NUM!"},
        {"WORKDAY", {n(kMon), n(10'000'000)}, "#NUM!"},
        {"WORKDAY", {n(100), n(1'000'000)}, "1400100"},
        {"WORKDAY", {n(kMon), n(1), datetime_workdays_column({err(ErrorKind::Div0)})}, "#DIV/0!"},
    });
}

// The working days by walking one day at a time, against which the
// week-jumping counts are checked.
struct Reference {
    // Holds the days off, not the days worked.
    std::set<int> weekend;  // weekdays, 0 Sunday
    std::set<std::int64_t> holidays;

    // Maps a 1900-system serial to a weekday: serial 1 gives (1 + 6) % 7 = 0, Sunday, and 45306
    // gives 1, Monday. A holiday on a weekend is simply not working, so it cannot be deducted
    // twice.
    bool working(std::int64_t day) const {
        return weekend.count(static_cast<int>((day + 6) % 7)) == 0 && holidays.count(day) == 0;
    }
    // Walks from the earlier to the later date with both included, then negates the count if the
    // dates came reversed.
    std::int64_t networkdays(std::int64_t s, std::int64_t e) const {
        std::int64_t count = 0;
        for (std::int64_t d = std::min(s, e); d <= std::max(s, e); ++d) count += working(d) ? 1 : 0;
        return e < s ? -count : count;
    }
    // Steps before testing, so the start itself never uses up a day, and counts down only on
    // working days. The loop ends only if some weekday is left to work; the weekends used below
    // cover at most two days.
    std::int64_t workday(std::int64_t s, std::int64_t days) const {
        const int dir = days > 0 ? 1 : -1;
        for (std::int64_t left = std::llabs(days); left > 0;) {
            s += dir;
            if (working(s)) --left;
        }
        return s;
    }
};

TEST(WorkingDays, AgreeWithADayByDayWalk) {
    // A fixed seed repeats the same rounds on each run. The standard does not fix how
    // uniform_int_distribution draws, so another standard library may produce other cases.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> day(45000, 46000);
    std::uniform_int_distribution<int> shift(-400, 400);
    std::uniform_int_distribution<int> code_pick(0, 13);
    // The picker's bounds 0 to 13 are the indexes of these 14 codes; adding a code means widening
    // them. 8 to 10 are left out, as they name no weekend.
    const int codes[] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17};
    for (int round = 0; round < 300; ++round) {
        const int code = codes[code_pick(rng)];
        Reference ref;
        if (code <= 7) {
            // Codes 1 to 7 are pairs of adjacent days: 1 gives {6, 0}, Saturday and Sunday, and 7
            // gives {5, 6}, Friday and Saturday.
            ref.weekend = {(code + 5) % 7, (code + 6) % 7};
        } else {
            // Codes 11 to 17 are a single day off, from 11 for Sunday (0) to 17 for Saturday (6).
            ref.weekend = {code - 11};
        }
        std::vector<Value> holidays;
        // Holidays come from the same span as the dates, so they can fall inside the period, on a
        // weekend or twice on one day. The set merges duplicates while the vector passed to the
        // function keeps them.
        for (int h = 0; h < 12; ++h) {
            const int d = day(rng);
            ref.holidays.insert(d);
            holidays.push_back(num(d));
        }
        const std::int64_t s = day(rng);
        // Drawn independently of the start, so reversed periods and negative counts are covered
        // too.
        const std::int64_t e = day(rng);
        const std::int64_t k = shift(rng);
        SCOPED_TRACE("code " + std::to_string(code) + " start " + std::to_string(s));
        EXPECT_EQ(show(call_named("NETWORKDAYS.INTL",
                                  {n(s), n(e), n(code), datetime_workdays_column(holidays)})),
                  std::to_string(ref.networkdays(s, e)));
        // A shift of 0 is left to the table in the Workday test. Up to 400 working days either way
        // is under two years, so no result comes near the ends of the calendar.
        if (k != 0) {
            EXPECT_EQ(show(call_named("WORKDAY.INTL",
                                      {n(s), n(k), n(code), datetime_workdays_column(holidays)})),
                      std::to_string(ref.workday(s, k)))
                << "days " << k;
        }
    }
}

TEST(WorkingDays, In1904System) {
    // Serial 0 of the 1904 system is Friday 1 January 1904.
    EXPECT_EQ(show(call_1904("WORKDAY", {n(0), n(1)})), "3");
    // Friday 1 to Thursday 7 January holds seven days, two of them a weekend.
    EXPECT_EQ(show(call_1904("NETWORKDAYS", {n(0), n(6)})), "5");
    // The holiday text must be read in the 1904 system, where it is serial 4, a Tuesday. As a 1900
    // serial it would be 1466, outside the period, and the count would stay 5.
    EXPECT_EQ(show(call_1904("NETWORKDAYS", {n(0), n(6), t("1904-01-05")})), "4");
}

// Months count only when the day of the month is reached: 31 January to 1 March is one month. MD
// subtracts the days and, when that is negative, adds the length of the month before the end date:
// 1 - 31 + 28 = -2, a negative result that is expected here. YD ignores whole years, so 15 June
// 2020 to 15 June 2021 is 0 and a day less is 364. The unit may be in either case, but a trailing
// space makes it unknown.
TEST(DateDifferences, Datedif) {
    // 31 January 2023 to 1 March 2023; 15 June 2020 to 14 June 2021.
    expect_calls({
        {"DATEDIF", {n(44957), n(44986), t("M")}, "1"},
        {"DATEDIF", {n(44957), n(44986), t("D")}, "29"},
        {"DATEDIF", {n(44957), n(44986), t("MD")}, "-2"},
        {"DATEDIF", {n(44957), n(44986), t("md")}, "-2"},
        {"DATEDIF", {n(44957), n(44986), t("MD ")}, "#NUM!"},
        {"DATEDIF", {n(43997), n(44361), t("Y")}, "0"},
        {"DATEDIF", {n(43997), n(44361), t("M")}, "11"},
        {"DATEDIF", {n(43997), n(44361), t("YD")}, "364"},
        {"DATEDIF", {n(43997), n(44361), t("YM")}, "11"},
        {"DATEDIF", {n(43997), n(44362), t("Y")}, "1"},
        {"DATEDIF", {n(43997), n(44362), t("YD")}, "0"},
        {"DATEDIF", {n(45351), n(45716), t("YD")}, "365"},  // 29 February 2024 to 28 February 2025
        {"DATEDIF", {n(45291), n(45292), t("MD")}, "1"},    // 31 December to 1 January: 1 - 31 + 31
        {"DATEDIF", {n(44986), n(44957), t("D")}, "#NUM!"},
        {"DATEDIF", {n(44957), n(44986), t("W")}, "#NUM!"},
        {"DATEDIF", {n(44957), n(44986), written(err(ErrorKind::NA))}, "#N/A"},
        {"DATEDIF", {n(-1), n(44986), t("W")}, "#NUM!"},
    });
}

// The US method treats a start on the last day of February as day 30, and cuts an end on the 31st
// to 30 only if the start is then 30. From 28 February to 31 March this is 30 days. The European
// method cuts only a 31st, giving 30 + (30 - 28) = 32.
TEST(DateDifferences, Days360) {
    // 31 January 2023, 28 February 2023, 31 March 2023, 29 February 2024.
    expect_calls({
        {"DAYS360", {n(44957), n(44985)}, "28"},
        {"DAYS360", {n(44957), n(44985), written(boolean(true))}, "28"},
        {"DAYS360", {n(44985), n(45016)}, "30"},
        {"DAYS360", {n(44985), n(45016), written(boolean(true))}, "32"},
        {"DAYS360", {n(45351), n(45382)}, "30"},
        {"DAYS360", {n(44941), n(44957)}, "16"},  // 15 to 31 January: the end stays 31
        {"DAYS360", {n(44956), n(44957)}, "0"},   // 30 to 31 January
        {"DAYS360", {n(45016), n(44957)}, "-60"},
        {"DAYS360", {n(44957), n(44985), t("maybe")}, "#VALUE!"},
        {"DAYS360", {n(44957), n(44985), t("true")}, "28"},
        {"DAYS360", {n(44957), n(44985), written(err(ErrorKind::Ref))}, "#REF!"},
    });
}

// The order of the dates does not matter. Basis 1 divides actual days by a year length that
// depends on the period: 1 March 2023 to 1 March 2024 contains a 29 February and uses 366, the
// following year uses 365. Over several calendar years it takes their average: 2020 to 2022 is
// 1096 / 3 days, dividing 912. Bases 2 and 3 divide by 360 and 365; 0, the default, and 4 use the
// US and European 360-day counts.
TEST(DateDifferences, Yearfrac) {
    expect_calls({
        {"YEARFRAC", {n(45292), n(45658), n(1)}, "1"},  // 2024 whole
        {"YEARFRAC", {n(45292), n(45658), n(3)}, show(num(366.0 / 365))},
        {"YEARFRAC", {n(45658), n(45292), n(3)}, show(num(366.0 / 365))},
        {"YEARFRAC", {n(45292), n(45658), n(2)}, show(num(366.0 / 360))},
        {"YEARFRAC", {n(45292), n(45658)}, "1"},
        {"YEARFRAC", {n(45292), n(45658), omitted()}, "1"},
        {"YEARFRAC", {n(44986), n(45352), n(1)}, "1"},  // 1 March 2023 to 1 March 2024
        {"YEARFRAC", {n(45352), n(45717), n(1)}, "1"},  // 1 March 2024 to 1 March 2025
        {"YEARFRAC", {n(45092), n(45275), n(1)}, show(num(183.0 / 365))},
        {"YEARFRAC", {n(43831), n(44743), n(1)}, show(num(912.0 / ((44927.0 - 43831) / 3)))},
        {"YEARFRAC", {n(44985), n(45016), n(0)}, show(num(30.0 / 360))},  // end of February
        {"YEARFRAC", {n(44985), n(45016), n(4)}, show(num(32.0 / 360))},
        {"YEARFRAC", {n(44985), n(45351), n(0)}, "1"},  // 28 February 2023 to 29 February 2024
        {"YEARFRAC", {n(45292), n(45658), n(5)}, "#NUM!"},
        {"YEARFRAC", {n(45292), n(45658), n(-1)}, "#NUM!"},
        {"YEARFRAC", {n(45292), n(45658), t("x")}, "#VALUE!"},
        {"YEARFRAC", {n(45292), n(45292), n(1)}, "0"},
    });
    // The last year the calendar holds: the day after the later date stands in
    // for 1 January 10000.
    EXPECT_EQ(show(call_named("YEARFRAC", {n(2957000), n(2958400), n(1)})),
              show(num(1400.0 / ((2958401.0 - 2956640) / 5))));
}

}  // namespace
}  // namespace calvix::functions
