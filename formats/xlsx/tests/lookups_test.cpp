// Tests of ISO date text, built-in number formats and function prefixes.
#include <gtest/gtest.h>

#include "core/date_serial.h"
#include "formats/shared/builtin_number_format.h"
#include "formats/xlsx/future_functions.h"
#include "formats/xlsx/iso_date.h"

namespace calvix::xlsx {
namespace {

// Checks three lookups that work on plain text or ids: ISO date text to a serial, a built-in
// format id to its code, and a function name to its prefixed form. Each gives nullopt for input it
// does not accept or know, and the tests cover both outcomes.
TEST(IsoDate, Serials) {
    const double mar1 = *date_to_serial(false, 2024, 3, 1);
    const double jan1 = *date_to_serial(false, 2024, 1, 1);
    // A nullopt serial means the text is refused. Day 30 of February rolls on to 1 March, while
    // day 32 and month 13 are refused. The +05:00 zone leaves 10:00 as it is, at 10/24 of a day.
    struct Case {
        const char* text;
        std::optional<double> serial;
    } cases[] = {
        {"2024-02-29", 45351},
        {"2024-02-29T12:00:00Z", 45351.5},
        {"2024-02-29T12:00:00ZZ", 45351.5},
        {"12:00", 0.5},
        {"T06:00", 0.25},
        {"", 0},
        {"2024-02-30", mar1},
        {"+2024-+01-01", jan1},
        {"2024-01-01-junk", jan1},
        {"2024-01-01T10:00:00+05:00", jan1 + 10.0 / 24},
        {"2024-01-01T10:00:00-05:00", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-01-32", std::nullopt},
        {"2024-01", std::nullopt},
        {"2024-01-01T", std::nullopt},
        {"2024-01-01 10:00", std::nullopt},
        {"T24:00", std::nullopt},
        {"T23:59:60.5", (23 * 3600 + 59 * 60 + 60.5) / 86400},
        {"T12:60", std::nullopt},
        {"Tnan", std::nullopt},
        {"99999999999999999999-01-01", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_iso_date_serial(c.text, false), c.serial) << c.text;
    // Day 0 of the 1904 system is 1 January 1904, so the next day is 1.
    EXPECT_EQ(parse_iso_date_serial("1904-01-02", true), 1.0);
}

TEST(BuiltinNumberFormat, Table) {
    EXPECT_EQ(builtin_number_format(0), "General");
    EXPECT_EQ(builtin_number_format(13), "# ?\?/??");
    EXPECT_EQ(builtin_number_format(22), "m/d/yyyy h:mm");
    EXPECT_EQ(builtin_number_format(37), "#,##0 ;(#,##0)");
    EXPECT_EQ(builtin_number_format(44),
              R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))");
    EXPECT_EQ(builtin_number_format(49), "@");
    int with_code = 0;
    for (std::uint32_t id = 0; id < 200; ++id) with_code += builtin_number_format(id) ? 1 : 0;
    // The East Asian dates and times show as plain ones.
    EXPECT_EQ(builtin_number_format(27), "m/d/yyyy");
    EXPECT_EQ(builtin_number_format(32), "h:mm:ss");
    EXPECT_EQ(builtin_number_format(36), "m/d/yyyy");
    EXPECT_EQ(builtin_number_format(58), "m/d/yyyy");
    // 55 ids below 200 have a code, so an entry added or dropped changes the sum.
    EXPECT_EQ(with_code, 36 + 10 + 9);
    for (std::uint32_t id : {23u, 26u, 59u, 4294967295u}) {
        EXPECT_EQ(builtin_number_format(id), std::nullopt) << id;
    }
}

TEST(FutureFunctions, Prefixes) {
    EXPECT_EQ(xlfn_prefixed_name("xlookup"), "_xlfn.XLOOKUP");
    EXPECT_EQ(xlfn_prefixed_name("filter"), "_xlfn._xlws.FILTER");
    EXPECT_EQ(xlfn_prefixed_name("Sort"), "_xlfn._xlws.SORT");
    EXPECT_EQ(xlfn_prefixed_name("Z.TEST"), "_xlfn.Z.TEST");
    EXPECT_EQ(xlfn_prefixed_name("ACOT"), "_xlfn.ACOT");
    EXPECT_EQ(xlfn_prefixed_name("SUM"), std::nullopt);
    // SORTBY begins with SORT but does not take its _xlws part, so the whole name decides.
    EXPECT_EQ(xlfn_prefixed_name("SORTBY"), "_xlfn.SORTBY");
}

}  // namespace
}  // namespace calvix::xlsx
