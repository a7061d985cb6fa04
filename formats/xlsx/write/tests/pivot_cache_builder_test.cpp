// formats/xlsx/write/tests/pivot_cache_builder_test.cpp — the pivot cache a save
// builds: field summaries, source resolution, field names, records, shared
// items, date groups and the limits on sources, records and items.
#include "formats/xlsx/pivot/write/pivot_cache_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/shared/limits.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::xlsx {
namespace {

using model::DateGroup;

// Builds small workbooks in memory and follows a pivot source through the cache builder: the
// source string resolves to a rectangle, its top row gives the field names, and the rows below
// give records and shared items. PivotFieldSummary is tested alone first, since its flags describe
// what kinds of values a column holds. Grid and dated_grid supply the common sheet and pivot,
// which a test adjusts before it calls build. Rows and columns are zero-based here, while the
// source strings use A1 notation. The last tests sit exactly at the size limits and therefore fill
// up to about a million cells.
Value text(std::string_view s) {
    return Value::text_from_str(s);
}

std::string repeat(std::string_view piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(PivotFieldSummary, NumbersSeedAndWidenTheBounds) {
    PivotFieldSummary s;
    // The flags only accumulate: -1.5 sets non_integer, and the whole number 7 after it must not
    // clear it.
    for (const double x : {3.0, -1.5, 7.0}) s.add_value(Value::number(x));
    EXPECT_EQ(s.min, -1.5);
    EXPECT_EQ(s.max, 7.0);
    EXPECT_TRUE(s.number);
    EXPECT_TRUE(s.non_integer);
    EXPECT_FALSE(s.text || s.blank || s.boolean || s.error);
    // 1e20 has no fractional part.
    PivotFieldSummary big;
    // The value also lies beyond the 64-bit integer range, so testing for a whole number by
    // casting to an integer would not work here.
    big.add_value(Value::number(1e20));
    EXPECT_FALSE(big.non_integer);
}

TEST(PivotFieldSummary, LongTextCountsCharactersNotBytes) {
    struct Case {
        std::string text;
        bool long_text;
    };
    // The limit is 255 characters. Pairs on both sides of it use a two-byte character, because a
    // test on the byte length would flag the 300-byte text that has only 150 characters.
    const Case cases[] = {
        {repeat("a", 255), false},
        {repeat("a", 256), true},
        {repeat("\xC3\xA9", 256), true},   // 256 characters, 512 bytes
        {repeat("\xC3\xA9", 150), false},  // 300 bytes, 150 characters
    };
    for (const Case& c : cases) {
        PivotFieldSummary s;
        s.add_value(text(c.text));
        EXPECT_TRUE(s.text);
        EXPECT_EQ(s.long_text, c.long_text) << c.text.size() << " bytes";
    }
}

TEST(PivotFieldSummary, ArraysFoldTheirFirstElementAndErrorsOnlyTheirFlag) {
    // An array counts as its first element, and an array with no elements counts as a blank. The
    // error case compares the whole struct, so a bound or second flag set along the way would fail
    // it.
    PivotFieldSummary one;
    one.add_value(Value::from_array(Array::single(Value::boolean(true))));
    EXPECT_TRUE(one.boolean);
    EXPECT_FALSE(one.blank);
    PivotFieldSummary none;
    none.add_value(Value::from_array(Array{}));
    EXPECT_TRUE(none.blank);
    PivotFieldSummary error;
    error.add_value(Value::error(ErrorKind::NA));
    EXPECT_EQ(error, (PivotFieldSummary{.error = true}));
}

// Sheet1 with a 3-column block A1:C9, "My Sheet" with B2:C4 filled, an
// empty sheet, and tables with and without headers and totals.
model::Workbook resolve_book() {
    model::Workbook book = model::Workbook::without_sheets();
    EXPECT_TRUE(book.add_sheet("Sheet1"));
    EXPECT_TRUE(book.add_sheet("My Sheet"));
    EXPECT_TRUE(book.add_sheet("Empty"));
    for (std::uint32_t r = 0; r < 9; ++r)
        for (std::uint32_t c = 0; c < 3; ++c)
            (void)book.sheet_mut(0).set_value(r, c, Value::number(r));
    // Row 0 and column 0 of this sheet stay empty, so a whole-column or whole-row source has to be
    // clipped at its start as well as its end.
    for (std::uint32_t r = 1; r < 4; ++r)
        for (std::uint32_t c = 1; c < 3; ++c)
            (void)book.sheet_mut(1).set_value(r, c, Value::number(r));
    auto table = [](std::string name, RangeRef range, bool header, bool totals) {
        model::Table t;
        t.name = std::move(name);
        t.range = range;
        t.header_row = header;
        t.totals_row = totals;
        return t;
    };
    // The ranges are zero-based and inclusive, row before column: {{0, 0}, {8, 2}} is A1:C9. The
    // names differ on purpose: "AB12" reads as a cell reference and "My Table" contains a space.
    book.sheet_mut(0).tables.write() = {
        table("Sales_2024", RangeRef{{0, 0}, {8, 2}}, true, true),
        table("NoHeader", RangeRef{{0, 0}, {8, 2}}, false, false),
        table("AB12", RangeRef{{0, 0}, {4, 1}}, true, false),
        table("My Table", RangeRef{{0, 1}, {3, 2}}, true, false),
    };
    // "Local" is visible from sheet 0 only, "Loop" refers to itself, and "Indirect" reaches its
    // cells through "Data".
    book.names.write() = {
        model::DefinedName{.name = "Data", .formula = "Sheet1!$A$1:$C$5"},
        model::DefinedName{.name = "Local", .scope = 0, .formula = "=Sheet1!$B$2:$C$3"},
        model::DefinedName{.name = "Loop", .formula = "Loop"},
        model::DefinedName{.name = "Indirect", .formula = "=Data"},
    };
    return book;
}

TEST(ResolvePivotSource, EachFormOfSource) {
    const model::Workbook book = resolve_book();
    struct Case {
        std::string source;
        std::optional<SourceArea> expected;
    };
    // SourceArea lists first row, first column, last row, last column and sheet index, then the
    // XML. On "My Sheet", A:C shrinks to the filled B2:C4 and gives {1, 1, 3, 2, 1}. A table or
    // name is written by name where that works; "AB12", "My Table" and the sheet-scoped "Local"
    // are written as a ref and sheet instead. A table without a header row has no field names to
    // offer and yields nullopt.
    const Case cases[] = {
        {"==Sheet1!A1:C9",
         SourceArea{0, 0, 8, 2, 0, "<worksheetSource ref=\"A1:C9\" sheet=\"Sheet1\"/>"}},
        {"  A2:B3 ",
         SourceArea{1, 0, 2, 1, 0, "<worksheetSource ref=\"A2:B3\" sheet=\"Sheet1\"/>"}},
        {"'My Sheet'!A:C",
         SourceArea{1, 1, 3, 2, 1, "<worksheetSource ref=\"B2:C4\" sheet=\"My Sheet\"/>"}},
        {"my sheet!$2:$3",
         SourceArea{1, 1, 2, 2, 1, "<worksheetSource ref=\"B2:C3\" sheet=\"My Sheet\"/>"}},
        {"Empty!A:C", std::nullopt},
        {"Missing!A1:B2", std::nullopt},
        {"Sheet1!nonsense", std::nullopt},
        // The totals row is not part of the rectangle.
        {"sales_2024", SourceArea{0, 0, 7, 2, 0, "<worksheetSource name=\"Sales_2024\"/>"}},
        {"NoHeader", std::nullopt},
        {"AB12", SourceArea{0, 0, 4, 1, 0, "<worksheetSource ref=\"A1:B5\" sheet=\"Sheet1\"/>"}},
        {"My Table",
         SourceArea{0, 1, 3, 2, 0, "<worksheetSource ref=\"B1:C4\" sheet=\"Sheet1\"/>"}},
        {"Data", SourceArea{0, 0, 4, 2, 0, "<worksheetSource name=\"Data\"/>"}},
        {"Local", SourceArea{1, 1, 2, 2, 0, "<worksheetSource ref=\"B2:C3\" sheet=\"Sheet1\"/>"}},
        {"Indirect", SourceArea{0, 0, 4, 2, 0, "<worksheetSource name=\"Indirect\"/>"}},
        {"Loop", std::nullopt},
        {"Unknown", std::nullopt},
        {"=", std::nullopt},
    };
    // The self-referring "Loop" must come back as nullopt, so following names has to end by
    // itself.
    for (const Case& c : cases)
        EXPECT_EQ(resolve_pivot_source(book, c.source, 0, 0), c.expected) << c.source;
    // A name scoped to the first sheet is not seen from another.
    EXPECT_EQ(resolve_pivot_source(book, "Local", 1, 0), std::nullopt);
}

TEST(WorksheetSourceXml, CutsTheSheetNameAndEscapes) {
    // Sheet names are cut at 31 characters: "A&B" takes 3 and leaves room for 28 of the 40
    // accented letters. The cut comes before escaping, so "&amp;" counts as one character, and it
    // never splits a two-byte letter.
    const std::string name = "A&B" + repeat("\xC3\xA9", 40);
    EXPECT_EQ(worksheet_source_xml(name, RangeRef{{0, 0}, {1, 1}}),
              "<worksheetSource ref=\"A1:B2\" sheet=\"A&amp;B" + repeat("\xC3\xA9", 28) + "\"/>");
}

// A pivot over Sheet1!A1:{last}{rows} of a one-sheet book.
struct Grid {
    model::Workbook book = model::Workbook::without_sheets();
    model::PivotTable pivot;

    // EXPECT is used because the fatal ASSERT macros return from the function, which a constructor
    // does not allow.
    Grid() {
        EXPECT_TRUE(book.add_sheet("Sheet1"));
        pivot.source = "Sheet1!A1:D20";
    }
    model::Sheet& sheet() { return book.sheet_mut(0); }
    void set(std::uint32_t row, std::uint32_t col, Value v) {
        (void)sheet().set_value(row, col, std::move(v));
    }
    // A failed build is recorded as a test failure and gives back an empty PivotCacheBuild, so
    // tests that expect a refusal call build_pivot_cache directly.
    PivotCacheBuild build() {
        auto result = build_pivot_cache(book, 0, pivot);
        EXPECT_TRUE(result.build);
        return result.build ? std::move(*result.build) : PivotCacheBuild{};
    }
};

std::vector<std::string> field_names(const PivotCacheBuild& build) {
    std::vector<std::string> out;
    for (const CacheField& f : build.fields) out.push_back(f.name);
    return out;
}

TEST(BuildPivotCache, HeadersBecomeUniqueFieldNames) {
    Grid g;
    g.set(0, 0, text("Region"));
    g.set(0, 2, text(" region "));
    g.set(0, 3, text("Region"));
    g.set(1, 0, Value::number(1));
    // Names are trimmed and compared without regard to case. The blank header takes its one-based
    // position, "Column2"; " region " collides with "Region" and becomes "region2"; the last
    // "Region" finds both forms taken and moves on to "Region3".
    EXPECT_EQ(field_names(g.build()),
              (std::vector<std::string>{"Region", "Column2", "region2", "Region3"}));
}

TEST(BuildPivotCache, RecordRowsSkipOnlyWhollyEmptyRows) {
    Grid g;
    g.pivot.source = "Sheet1!A1:B5";
    g.set(0, 0, text("A"));
    g.set(0, 1, text("B"));
    g.set(1, 0, Value::number(1));
    g.set(3, 1, text(""));  // an empty text is a value
    g.set(4, 0, Value::number(2));
    // The entries are zero-based sheet rows, not positions in the source. Row 2 is empty across
    // both columns and drops out; row 3 stays for its empty text alone.
    EXPECT_EQ(g.build().record_rows, (std::vector<std::uint32_t>{1, 3, 4}));
}

TEST(BuildPivotCache, SharedItemsByKindAndLowerCase) {
    Grid g;
    g.pivot.source = "Sheet1!A1:A6";
    g.set(0, 0, text("Key"));
    g.set(1, 0, Value::number(3));
    g.set(2, 0, text("3"));
    g.set(3, 0, text("East"));
    g.set(4, 0, text("EAST"));
    g.set(5, 0, Value::number(-0.0));
    // The number 3 and the text "3" are separate items, while "EAST" joins "East" and the first
    // spelling is kept. Five records therefore share four items, and record_items holds an index
    // for each record: 0, 1, 2, 2, 3.
    const PivotCacheBuild build = g.build();
    const CacheField& f = build.fields[0];
    ASSERT_TRUE(f.shared);
    ASSERT_EQ(f.shared_items.size(), 4u);
    EXPECT_EQ(f.shared_items[0].as_number(), 3);
    EXPECT_EQ(f.shared_items[1].as_text(), "3");
    EXPECT_EQ(f.shared_items[2].as_text(), "East");
    EXPECT_EQ(build.record_items, (std::vector<std::uint32_t>{0, 1, 2, 2, 3}));
    // Negative and positive zero compare equal but differ in their bits, so the key must not be
    // built from the raw bits.
    EXPECT_EQ(pivot_item_key(Value::number(-0.0)), pivot_item_key(Value::number(0.0)));
}

TEST(BuildPivotCache, NumbersOnNoAxisAreNotShared) {
    Grid g;
    g.pivot.source = "Sheet1!A1:B3";
    g.set(0, 0, text("Region"));
    g.set(0, 1, text("Sales"));
    g.set(1, 0, text("East"));
    g.set(1, 1, Value::number(1));
    g.set(2, 1, Value::number(2));
    // Being summed as a value does not put a field on an axis, so the numbers in "Sales" get no
    // item list. "Region" is on no axis either, yet is shared because it holds text.
    g.pivot.values = {model::PivotValue{.source_col = "Sales"}};
    const PivotCacheBuild build = g.build();
    EXPECT_TRUE(build.fields[0].shared);
    EXPECT_FALSE(build.fields[1].shared);
    // A filter that is on no axis shares its field.
    g.pivot.filters = {model::PivotFilter{"sales", std::nullopt}};
    EXPECT_TRUE(g.build().fields[1].shared);
}

// Dates in column A, a column named Years in B.
Grid dated_grid() {
    Grid g;
    g.pivot.source = "Sheet1!A1:B4";
    g.set(0, 0, text("Date"));
    // This header takes the name that a Years group would want, which forces the added group field
    // to find another one.
    g.set(0, 1, text("Years"));
    g.set(1, 0, Value::number(45292.5));  // 2024-01-01 noon
    g.set(2, 0, Value::number(45400));
    g.set(3, 1, Value::number(7));  // a blank date
    return g;
}

TEST(BuildPivotCache, DateGroupsChainFromFinestToCoarsest) {
    Grid g = dated_grid();
    // The coarser unit is listed first and the column name differs in case, so the result shows
    // that neither the order of the rows nor the spelling decides the chain.
    g.pivot.rows = {model::PivotField{.source_col = "date", .date_group = DateGroup::Years},
                    model::PivotField{.source_col = "Date", .date_group = DateGroup::Months}};
    const PivotCacheBuild build = g.build();
    ASSERT_EQ(build.fields.size(), 3u);
    // The source column itself carries the finest unit, Months, and points to field 2, which is
    // added behind the two source columns. The start drops the noon fraction of 45292.5, and the
    // end is the day after the last date, 45400 + 1. The blank date does not prevent grouping.
    const CacheField& date = build.fields[0];
    EXPECT_EQ(date.kind, CacheFieldKind::GroupWithParent);
    EXPECT_EQ(date.group_code, DateGroup::Months);
    EXPECT_EQ(date.parent, 2u);
    EXPECT_EQ(date.group_start, 45292);
    EXPECT_EQ(date.group_end, 45401);
    EXPECT_FALSE(date.shared);
    const CacheField& years = build.fields[2];
    EXPECT_EQ(years.name, "Years2");
    EXPECT_EQ(years.kind, CacheFieldKind::Group);
    EXPECT_EQ(years.base, 0u);
    EXPECT_FALSE(years.source_col);
    EXPECT_EQ(years.group_items, (std::vector<std::string>{"<1/1/2024", "2024", ">4/19/2024"}));
    // The map follows the order of the axis entries: the Years row leads to field 2, the Months
    // row to field 0.
    EXPECT_EQ(build.axis_map, (std::vector<std::optional<std::size_t>>{2, 0}));
}

TEST(BuildPivotCache, ADateColumnWithTextIsNotGrouped) {
    Grid g = dated_grid();
    // One text among the dates is enough to give up grouping. No extra field appears, and the
    // column is shared like an ordinary row field.
    g.set(3, 0, text("later"));
    g.pivot.rows = {model::PivotField{.source_col = "Date", .date_group = DateGroup::Months}};
    const PivotCacheBuild build = g.build();
    EXPECT_EQ(build.fields.size(), 2u);
    EXPECT_EQ(build.fields[0].kind, CacheFieldKind::Plain);
    EXPECT_TRUE(build.fields[0].shared);
}

TEST(BuildPivotCache, CalculatedFieldsComeLastUnlessTheirNameIsTaken) {
    Grid g = dated_grid();
    // Only " Tax " survives: "date" matches the "Date" column when case is ignored, "Empty" has
    // nothing left after its equals sign, and the last name is blank. The name keeps its outer
    // blanks, whereas the formula loses both its blanks and the equals sign.
    g.pivot.calculated_fields = {
        {" Tax ", " = Years*2 "}, {"date", "=1"}, {"Empty", " = "}, {"  ", "=1"}};
    const PivotCacheBuild build = g.build();
    ASSERT_EQ(build.fields.size(), 3u);
    EXPECT_EQ(build.fields[2].name, " Tax ");
    EXPECT_EQ(build.fields[2].formula, "Years*2");
    EXPECT_FALSE(build.fields[2].source_col);
}

TEST(PivotGroupItems, EachUnit) {
    EXPECT_EQ(
        pivot_group_items(false, DateGroup::Quarters, 45292, 45301),
        (std::vector<std::string>{"<1/1/2024", "Qtr1", "Qtr2", "Qtr3", "Qtr4", ">1/10/2024"}));
    // The first and last items are the buckets below the start and above the end. Between them the
    // whole unit is listed, although the span is ten days: 366 days, always with 29 February, make
    // 368. The leading bucket also makes the index equal the day of the year, 31 + 29 = 60.
    const auto days = pivot_group_items(false, DateGroup::Days, 45292, 45301);
    ASSERT_EQ(days.size(), 368u);
    EXPECT_EQ(days[1], "1-Jan");
    EXPECT_EQ(days[60], "29-Feb");
    EXPECT_EQ(days[366], "31-Dec");
    EXPECT_EQ(pivot_group_items(false, DateGroup::Months, 45292, 45301).size(), 14u);
    // Not a date: the General text; a start that is no date counts as 1900.
    EXPECT_EQ(pivot_group_items(false, DateGroup::Years, -5, -1),
              (std::vector<std::string>{"<-5", "1900", ">-1"}));
    // The widest span the date range allows: 1900 to 9999.
    const auto years = pivot_group_items(false, DateGroup::Years, 1, 2958466);
    // 1900 through 9999 are 8100 years, plus the two outer buckets. The end, 2958466, is one past
    // the serial of 31 December 9999, so 9999 must still be the last year listed.
    EXPECT_EQ(years.size(), 8100u + 2u);
    EXPECT_EQ(years[years.size() - 2], "9999");
}

TEST(BuildPivotCache, SourceCellLimitAtItsEdge) {
    Grid g;
    // Only A1 is filled, so the limit applies to the area of the rectangle and not to the cells in
    // use.
    g.set(0, 0, text("A"));
    g.pivot.source = "Sheet1!A1:J1000000";  // 10,000,000 cells
    EXPECT_TRUE(build_pivot_cache(g.book, 0, g.pivot).build);
    g.pivot.source = "Sheet1!A1:K909091";  // 10,000,001 cells
    const auto over = build_pivot_cache(g.book, 0, g.pivot);
    EXPECT_FALSE(over.build);
    EXPECT_EQ(over.problem, PivotCacheProblem::TooManyCells);
    g.pivot.source = "Nowhere";
    EXPECT_EQ(build_pivot_cache(g.book, 0, g.pivot).problem, PivotCacheProblem::NoSource);
}

TEST(BuildPivotCache, RecordLimitAtItsEdge) {
    Grid g;
    g.set(0, 0, text("A"));
    g.set(0, 1, text("B"));
    // Column B has a header but no values, yet it counts as a field. The limit cannot rest on rows
    // alone: the next test keeps the items of 1,048,575 records with a single field.
    for (std::uint32_t r = 1; r <= 1'000'001; ++r) g.set(r, 0, Value::number(r));
    g.pivot.source = "Sheet1!A1:B1000001";  // 1,000,000 records of 2 fields
    EXPECT_TRUE(g.build().has_records);
    g.pivot.source = "Sheet1!A1:B1000002";  // one more
    // Going over the limit does not fail the build. The record rows are still listed, but
    // has_records is false and no item indexes are stored.
    const PivotCacheBuild over = g.build();
    EXPECT_EQ(over.record_rows.size(), 1'000'001u);
    EXPECT_FALSE(over.has_records);
    EXPECT_TRUE(over.record_items.empty());
}

// A column holds at most 1,048,575 values below its header, one fewer than
// the item limit: a field of distinct values keeps every one as an item.
TEST(BuildPivotCache, AFullColumnOfDistinctValuesKeepsEveryItem) {
    Grid g;
    g.set(0, 0, text("A"));
    for (std::uint32_t r = 1; r < kMaxPivotFieldItems; ++r) g.set(r, 0, Value::number(r));
    g.pivot.source = "Sheet1!A:A";
    // The row field is needed here, because a column of numbers on no axis would not be shared and
    // would have no items to count.
    g.pivot.rows = {model::PivotField{.source_col = "A"}};
    const PivotCacheBuild build = g.build();
    const CacheField& field = build.fields[0];
    EXPECT_EQ(build.record_rows.size(), kMaxPivotFieldItems - 1);
    EXPECT_EQ(field.shared_items.size(), kMaxPivotFieldItems - 1);
    // Indexes start at 0, so the last of kMaxPivotFieldItems - 1 items has the index
    // kMaxPivotFieldItems - 2.
    EXPECT_EQ(build.record_items.back(), kMaxPivotFieldItems - 2);
}

}  // namespace
}  // namespace calvix::xlsx
