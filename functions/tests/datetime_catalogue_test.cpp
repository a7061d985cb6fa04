// functions/tests/datetime_catalogue_test.cpp — the rows of the date and time
// section: names in order, texts, arity, argument kinds, volatility, and the
// single-cell flags the built catalogue gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/catalogue.h"
#include "functions/datetime/catalogue.h"
#include "functions/tests/section_rows.h"

namespace calvix::functions {
namespace {

// Pins the date and time section of the function catalogue against a table of expected rows. The
// first test walks the list from datetime_section() by position, so order counts as well as
// content; the second asks find_function() for the same names and compares the single-cell flags
// of the entries it returns. Both turn a per-position vector into a string of digits before
// comparing. A row added, removed or moved in the section therefore needs the same change in the
// table.
struct DatetimeCatalogueRow {
    std::string_view name, signature, description;
    std::uint32_t min_args, max_args;
    // Compared as a whole string, so its length is that of the entry's vector and not the argument
    // count: DATE takes three arguments but carries just "1", while NETWORKDAYS spells out "110"
    // because its holiday list is taken Whole.
    std::string_view kinds;        // one digit per position, 1 Scalar, 0 Whole
    // Empty means the entry has no flags at all, which differs from "0". EDATE has "1";
    // NETWORKDAYS.INTL has "1100" against kinds of "1110", so its weekend position is Scalar yet
    // not flagged.
    std::string_view single_cell;  // the same for the single-cell flags
    bool is_volatile;
};

// clang-format off
const DatetimeCatalogueRow kDatetimeCatalogueRows[] = {
    {"DATE", "DATE(year, month, day)", "Builds a date serial number from a year, month and day.", 3, 3, "1", "", false},
    {"TIME", "TIME(hour, minute, second)", "Builds a time (a fraction of a day) from hours, minutes and seconds.", 3, 3, "1", "", false},
    {"YEAR", "YEAR(serial_number)", "Returns the year of a date.", 1, 1, "1", "", false},
    {"MONTH", "MONTH(serial_number)", "Returns the month (1-12) of a date.", 1, 1, "1", "", false},
    {"DAY", "DAY(serial_number)", "Returns the day of the month of a date.", 1, 1, "1", "", false},
    {"HOUR", "HOUR(serial_number)", "Returns the hour (0-23) of a time.", 1, 1, "1", "", false},
    {"MINUTE", "MINUTE(serial_number)", "Returns the minute (0-59) of a time.", 1, 1, "1", "", false},
    {"SECOND", "SECOND(serial_number)", "Returns the second (0-59) of a time.", 1, 1, "1", "", false},
    {"NOW", "NOW()", "Returns the current date and time.", 0, 0, "1", "", true},
    {"TODAY", "TODAY()", "Returns the current date.", 0, 0, "1", "", true},
    {"WEEKDAY", "WEEKDAY(serial_number, [return_type])", "Returns the day of the week of a date as a number.", 1, 2, "1", "", false},
    {"WEEKNUM", "WEEKNUM(serial_number, [return_type])", "Returns the week number of a date within its year.", 1, 2, "1", "1", false},
    {"ISOWEEKNUM", "ISOWEEKNUM(date)", "Returns the ISO 8601 week number of a date.", 1, 1, "1", "", false},
    {"EDATE", "EDATE(start_date, months)", "Returns the date a number of months before or after a date.", 2, 2, "1", "1", false},
    {"EOMONTH", "EOMONTH(start_date, months)", "Returns the last day of the month a number of months away.", 2, 2, "1", "1", false},
    {"DATEDIF", "DATEDIF(start_date, end_date, unit)", "Counts whole years, months or days between two dates. unit: Y, M, D, MD, YM or YD.", 3, 3, "1", "", false},
    {"DATEVALUE", "DATEVALUE(date_text)", "Converts a date written as text into a date serial number.", 1, 1, "1", "", false},
    {"TIMEVALUE", "TIMEVALUE(time_text)", "Converts a time written as text into a fraction of a day.", 1, 1, "1", "", false},
    {"DAYS", "DAYS(end_date, start_date)", "Returns the number of days between two dates.", 2, 2, "1", "", false},
    {"DAYS360", "DAYS360(start_date, end_date, [method])", "Counts days between two dates on a 360-day year (US or European method).", 2, 3, "1", "", false},
    {"NETWORKDAYS", "NETWORKDAYS(start_date, end_date, [holidays])", "Counts working days (Monday to Friday) between two dates, excluding holidays.", 2, 3, "110", "110", false},
    {"NETWORKDAYS.INTL", "NETWORKDAYS.INTL(start_date, end_date, [weekend], [holidays])", "Counts working days between two dates with a custom weekend, excluding holidays.", 2, 4, "1110", "1100", false},
    {"WORKDAY", "WORKDAY(start_date, days, [holidays])", "Returns the date a number of working days before or after a date.", 2, 3, "110", "110", false},
    {"WORKDAY.INTL", "WORKDAY.INTL(start_date, days, [weekend], [holidays])", "Returns the date a number of working days away with a custom weekend.", 2, 4, "1110", "1100", false},
    {"YEARFRAC", "YEARFRAC(start_date, end_date, [basis])", "Returns the fraction of a year between two dates under a day-count basis.", 2, 3, "1", "1", false},
};
// clang-format on

std::string digits(const std::vector<ArgKind>& kinds) {
    // An empty vector gives an empty string. Any kind other than Scalar prints as 0, so {Scalar,
    // Scalar, Whole} becomes "110".
    std::string out;
    for (ArgKind k : kinds) out += k == ArgKind::Scalar ? '1' : '0';
    return out;
}

// Overload for the flag vectors, which hold bytes: any non-zero byte prints as 1, so a failure
// shows readable digits and not raw characters.
std::string digits(const std::vector<std::uint8_t>& flags) {
    std::string out;
    for (std::uint8_t f : flags) out += f != 0 ? '1' : '0';
    return out;
}

TEST(DatetimeCatalogue, RowsInOrder) {
    const std::vector<FunctionEntry> rows = datetime_section();
    // Must stay an ASSERT: the loop indexes the table with positions of the section, and a longer
    // section would read past the table's end.
    ASSERT_EQ(rows.size(), std::size(kDatetimeCatalogueRows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DatetimeCatalogueRow& want = kDatetimeCatalogueRows[i];
        const FunctionEntry& got = rows[i];
        // Names the row in each failure below, since the digit strings alone would not tell which
        // function differs.
        SCOPED_TRACE(std::string(want.name));
        expect_row_texts(got, want);
        EXPECT_EQ(digits(got.arg_kinds), want.kinds);
        EXPECT_EQ(got.category, FunctionCategory::DateTime);
        EXPECT_EQ(got.is_volatile, want.is_volatile);
        // Checks just that the row is bound to some implementation; what the function computes is
        // not exercised here.
        EXPECT_NE(got.implementation, nullptr);
    }
}

TEST(DatetimeCatalogue, BuiltEntriesCarryTheirSingleCellFlags) {
    for (const DatetimeCatalogueRow& want : kDatetimeCatalogueRows) {
        const FunctionEntry* got = find_function(want.name);
        // Ends the test at the first name the lookup does not find, because the next line
        // dereferences the pointer.
        ASSERT_NE(got, nullptr) << want.name;
        // The flags are compared on the entry found by name, not on the section's own row as in
        // the test above.
        EXPECT_EQ(digits(got->single_cell_flags), want.single_cell) << want.name;
    }
}

}  // namespace
}  // namespace calvix::functions
