// Resolving pivot sources and reading them into the cache.
#include "engine/pivot/pivot_cache.h"

#include <bit>
#include <memory>
#include <random>

#include "engine/pivot/tests/pivot_fixture.h"
#include "model/defined_name.h"
#include "model/objects/table.h"

namespace calvix::engine {
namespace {

using test::Src;

// The last argument is the sheet index used when the text names no sheet, as with "A1:C10".
// Leading equals signs, outer spaces, quotes, dollar signs and letter case must not change the
// result.
TEST(PivotCache, SourceSpellingsResolveToOneRectangle) {
    model::Workbook wb = test::book({{"a"}});
    const RangeRef want{{0, 0}, {9, 2}};
    for (const char* text : {"=Sheet1!$A$1:$C$10", "  Sheet1!A1:C10 ", "'Sheet1'!A1:C10", "A1:C10",
                             "==sheet1!a1:c10"}) {
        auto got = resolve_pivot_source(wb, text, 0);
        ASSERT_TRUE(got) << text;
        EXPECT_EQ(got->first, 0u);
        EXPECT_EQ(got->second, want) << text;
    }
}

TEST(PivotCache, WholeColumnsAreCutToTheUsedRange) {
    model::Workbook wb;
    ASSERT_TRUE(wb.sheet_mut(0).set_value(1, 1, Value::number(1)));
    // The two cells span rows 1 to 19 and columns 1 to 4 (from zero). Columns A:C are 0 to 2, so
    // the overlap is columns 1 to 2. A sheet with no cells leaves no overlap, and the reference is
    // refused.
    ASSERT_TRUE(wb.sheet_mut(0).set_value(19, 4, Value::number(1)));
    auto got = resolve_pivot_source(wb, "A:C", 0);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->second, (RangeRef{{1, 1}, {19, 2}}));
    model::Workbook empty;
    EXPECT_EQ(resolve_pivot_source(empty, "A:C", 0).error(), "The reference isn't valid.");
}

TEST(PivotCache, TablesDropTheirTotalRowAndNeedAHeader) {
    model::Workbook wb;
    model::Table t;
    t.name = "Sales";
    t.range = RangeRef{{0, 0}, {4, 2}};
    t.header_row = true;
    t.totals_row = true;
    wb.sheet_mut(0).tables.write().push_back(t);
    // Rows 0 to 4 lose the totals row and end at 3. The name is found whatever its letter case.
    EXPECT_EQ(resolve_pivot_source(wb, "sales", 0)->second, (RangeRef{{0, 0}, {3, 2}}));
    t.name = "Tiny";
    // Two rows less the totals row leave the header alone, which still resolves: a table without
    // records is not refused at this step.
    t.range = RangeRef{{10, 0}, {11, 1}};
    wb.sheet_mut(0).tables.write().push_back(t);
    EXPECT_EQ(resolve_pivot_source(wb, "Tiny", 0)->second, (RangeRef{{10, 0}, {10, 1}}));
    t.name = "Bare";
    t.header_row = false;
    wb.sheet_mut(0).tables.write().push_back(t);
    EXPECT_EQ(resolve_pivot_source(wb, "Bare", 0).error(),
              "The table needs a header row to be used as a PivotTable source.");
}

// A chain may pass through four names before it reaches a range: LinkFour goes by LinkThree and
// LinkTwo to LinkOne. LinkFive needs a fifth and gets the same error as a bad reference.
TEST(PivotCache, NameChainsStopAtTheFifthLevel) {
    model::Workbook wb;
    auto add = [&](std::string name, std::string refers) {
        model::DefinedName n;
        n.name = std::move(name);
        n.formula = std::move(refers);
        wb.names.write().push_back(n);
    };
    // Names that do not read as cells (N1 would be one).
    add("LinkOne", "=Sheet1!$A$1:$B$3");
    add("LinkTwo", "=LinkOne");
    add("LinkThree", "=LinkTwo");
    add("LinkFour", "=LinkThree");
    add("LinkFive", "=LinkFour");
    EXPECT_TRUE(resolve_pivot_source(wb, "LinkFour", 0));  // four names in a chain
    ASSERT_FALSE(resolve_pivot_source(wb, "LinkFive", 0));
    EXPECT_EQ(resolve_pivot_source(wb, "LinkFive", 0).error(), "The reference isn't valid.");
    // LinkOne resolves by itself at the end of each chain, so it is the sheet prefix on a name
    // that is refused here.
    ASSERT_FALSE(resolve_pivot_source(wb, "Sheet1!LinkOne", 0));
}

TEST(PivotCache, HeadersBecomeUniqueNames) {
    struct Case {
        std::vector<Src> headers;
        std::vector<std::string> names;
    };
    // Names are trimmed and compared without regard to case, but a renamed header keeps its own
    // spelling. In the second case the second "Sales" has already become "Sales2", so the real
    // "Sales2" clashes with it and takes a further 2, giving "Sales22". A number header is named
    // by its text.
    const Case cases[] = {
        {{"Sales", "sales", "SALES"}, {"Sales", "sales2", "SALES3"}},
        {{"Sales", "Sales", "Sales2"}, {"Sales", "Sales2", "Sales22"}},
        {{" Region ", "region"}, {"Region", "region2"}},
        {{2024.0, "x"}, {"2024", "x"}},
    };
    for (const Case& c : cases) {
        const model::Workbook wb = test::book({c.headers});
        // The source is the header row alone: three headers give "A1:C1", as `column_letters`
        // counts from zero. This is why the record count below is 0.
        auto cache = build_pivot_cache(wb, "A1:" + column_letters(c.headers.size() - 1) + "1", 0);
        ASSERT_TRUE(cache);
        EXPECT_EQ(cache->names, c.names);
        EXPECT_EQ(cache->number_formats, std::vector<std::string>(c.headers.size(), "General"));
        EXPECT_EQ(cache->record_count(), 0u);
    }
    // A header of spaces only is empty once trimmed, and one such header fails the whole source.
    const model::Workbook blank = test::book({{"a", " ", "c"}});
    EXPECT_EQ(build_pivot_cache(blank, "A1:C1", 0).error(),
              "The PivotTable field name is not valid. To create a PivotTable, you must use data "
              "that is organized as a list with labeled columns.");
}

TEST(PivotCache, RecordsAndFieldClasses) {
    // One column per class: "Mixed" holds a number and a text, so it isn't numeric, while "Num"
    // stays numeric although the row between is empty. "None" has no values at all and counts as
    // neither numeric nor dates.
    model::Workbook wb = test::book({{"Text", "Num", "Mixed", "Date", "None"},
                                     {"a", 1.0, 1.0, 45000.0, {}},
                                     {{}, {}, {}, {}, {}},
                                     {{}, 2.0, "x", 45001.0, {}}});
    model::Style date;
    date.num_fmt = model::SharedText("dd/mm/yyyy");
    const std::uint32_t ds = wb.styles.write().intern(date);
    model::Cell cell;
    cell.value = Value::number(45000);
    cell.style = ds;
    // Only the first date cell gets the style; 45001 below stays unformatted, and the field must
    // still count as dates and take its format from this cell.
    ASSERT_TRUE(wb.sheet_mut(0).set_cell(1, 3, cell));
    auto cache = build_pivot_cache(wb, "A1:E4", 0);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->record_count(), 2u);  // the empty row is no record
    EXPECT_EQ(cache->numeric, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(cache->dates, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(cache->number_formats[3], "dd/mm/yyyy");
    // Record 1 is the sheet's row 3, since the empty row 2 took no record number.
    EXPECT_TRUE(cache->record(1)[0].is_empty());
    EXPECT_EQ(cache->field_index("MIXED"), 2u);
}

TEST(PivotCache, CellLimitIsCheckedBeforeReading) {
    const model::Workbook wb = test::book({{"a"}});
    // Column DQP is the 3,162nd, so this is 10,001,406 cells, just over the 10,000,000 that the
    // next source reaches and that must still pass.
    EXPECT_EQ(build_pivot_cache(wb, "A1:DQP3163", 0).error(),  // 3,163 × 3,162 cells
              "The source range is too large for a PivotTable.");
    // Only the message is compared: reading `error()` needs a failed result, and a sheet with a
    // single header is no valid source of 1,000 fields either.
    EXPECT_NE(build_pivot_cache(wb, "A1:ALL10000", 0).error(),  // 10,000 × 1,000 passes the limit
              "The source range is too large for a PivotTable.");
}

TEST(PivotCache, SourceTextIsCanonical) {
    // The corners count from zero, so row 199 and column 4 print as $E$200. One cell still prints
    // both corners, and a name with a space is quoted.
    EXPECT_EQ(pivot_source_text("Sheet1", RangeRef{{0, 0}, {199, 4}}), "Sheet1!$A$1:$E$200");
    EXPECT_EQ(pivot_source_text("My Sheet", RangeRef{{2, 1}, {2, 1}}), "'My Sheet'!$B$3:$B$3");
}

// The same value in the same storage: a text of the cache shares the
// sheet's characters, as a copy of the cell's value does.
bool same_value(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        // Comparing bits is stricter than == for zeros of different sign, and lets a NaN match
        // itself.
        case ValueKind::Number:
            return std::bit_cast<std::uint64_t>(a.as_number()) ==
                   std::bit_cast<std::uint64_t>(b.as_number());
        case ValueKind::Text:
            // Equal addresses prove that the characters are shared; an equal text in a storage of
            // its own fails here on purpose.
            return a.as_text().data() == b.as_text().data() && a.as_text() == b.as_text();
        case ValueKind::Bool:
            return a.as_bool() == b.as_bool();
        case ValueKind::Error:
            return a.as_error() == b.as_error();
        default:
            // Kinds with nothing compared above, such as empty values, match by kind alone.
            return true;
    }
}

// The records read one cell at a time through the sheet's value rule:
// arrays by their first element, rows of nothing but empty cells left out.
std::vector<Value> records_cell_by_cell(const model::Sheet& sheet, const RangeRef& range) {
    std::vector<Value> out;
    // The range's first row is the header, so reading starts one row below it.
    for (std::uint32_t r = range.start.row + 1; r <= range.end.row; ++r) {
        std::vector<Value> row;
        bool any = false;
        for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) {
            Value v = sheet.value_at(r, c);
            // The first element takes the array's place before the emptiness check, so an array
            // that starts with an empty value counts as an empty cell.
            if (v.is_array()) v = v.as_array().data.front();
            any = any || !v.is_empty();
            row.push_back(std::move(v));
        }
        // Rows go in whole or not at all, so the result's size is a multiple of the range's width;
        // the field check in the test below steps through it by that width.
        if (any) out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Sources over several bands with gaps, empty rows, cells holding a style
// only, arrays, and (in some rounds) spilled values, which the cache reads
// cell by cell.
TEST(PivotCache, RecordsMatchACellByCellReading) {
    // A fixed seed and plain remainders give the same sheets on each run, so a failing round
    // number can be run again.
    std::mt19937_64 rng(2024);
    for (int round = 0; round < 40; ++round) {
        model::Workbook wb;
        model::Style bold;
        bold.font.bold = true;
        const std::uint32_t style = wb.styles.write().intern(bold);
        model::Sheet& sheet = wb.sheet_mut(0);
        const std::uint32_t width = 1 + static_cast<std::uint32_t>(rng() % 5);
        const std::uint32_t left = static_cast<std::uint32_t>(rng() % 3);
        const std::uint32_t rows = 1 + static_cast<std::uint32_t>(rng() % 300);
        for (std::uint32_t c = 0; c < width; ++c)
            ASSERT_TRUE(
                sheet.set_value(0, left + c, Value::text_from_string("H" + std::to_string(c))));
        const Value shared = Value::text_from_str("shared");
        // Cells outside the source on both sides, in the same rows.
        for (std::uint32_t r = 1; r <= rows + 2; ++r) {
            if (rng() % 4 == 0) continue;  // an empty row
            if (left > 0 && rng() % 2) ASSERT_TRUE(sheet.set_value(r, left - 1, Value::number(-1)));
            if (rng() % 2) ASSERT_TRUE(sheet.set_value(r, left + width, Value::number(-2)));
            for (std::uint32_t c = left; c < left + width; ++c) {
                switch (rng() % 9) {
                    case 0:
                        break;
                    case 1: {
                        // A style without a value: the cell is stored, yet it reads as empty and
                        // must not keep its row from being left out.
                        model::Cell styled;
                        styled.style = style;
                        ASSERT_TRUE(sheet.set_cell(r, c, styled));
                        break;
                    }
                    case 2:
                        ASSERT_TRUE(sheet.set_value(r, c, shared));
                        break;
                    case 3:
                        ASSERT_TRUE(sheet.set_value(
                            r, c, Value::text_from_string("t" + std::to_string(rng() % 7))));
                        break;
                    case 4:
                        ASSERT_TRUE(sheet.set_value(r, c, Value::boolean(rng() % 2)));
                        break;
                    case 5:
                        ASSERT_TRUE(sheet.set_value(r, c, Value::error(ErrorKind::NA)));
                        break;
                    case 6:
                        // The first element is 7 or empty, so both an array that counts as a value
                        // and one that counts as an empty cell occur.
                        ASSERT_TRUE(sheet.set_value(
                            r, c,
                            Value::from_array(Array::row_of(
                                {rng() % 2 ? Value::number(7) : Value(), Value::number(8)}))));
                        break;
                    // Remainders 7 and 8 both land here, which makes numbers twice as likely as
                    // any other single case.
                    default:
                        ASSERT_TRUE(
                            sheet.set_value(r, c, Value::number(static_cast<double>(rng() % 100))));
                        break;
                }
            }
        }
        // Ten of the forty rounds (3, 7, up to 39) place one spilled value in the source's first
        // column, perhaps over a cell already written. The expected records follow whatever
        // `value_at` answers there.
        if (round % 4 == 3)
            sheet.spill_values
                .write()[CellRef{1 + static_cast<std::uint32_t>(rng() % rows), left}] =
                Value::number(99);
        const RangeRef range{{0, left}, {rows, left + width - 1}};
        const std::string source = pivot_source_text(sheet.name, range);
        auto cache = build_pivot_cache(wb, source, 0);
        ASSERT_TRUE(cache) << cache.error();
        // The workbook must stay alive through the comparison, as texts are compared by address.
        const std::vector<Value> want = records_cell_by_cell(wb.sheet(0), range);
        // Fatal on a mismatch, because the loop below indexes both lists by the same `i`.
        ASSERT_EQ(cache->cells.size(), want.size()) << "round " << round;
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(same_value(cache->cells[i], want[i])) << "round " << round << " cell " << i;
        for (std::uint32_t c = 0; c < width; ++c) {
            bool seen = false, other = false;
            // Field c of record k lies at k * width + c: with a width of 3, field 1 is read at 1,
            // 4, 7 and so on. A field with no records or only empty cells leaves `seen` false and
            // is expected not to be numeric.
            for (std::size_t i = c; i < want.size(); i += width) {
                seen = seen || !want[i].is_empty();
                other = other || (!want[i].is_empty() && !want[i].is_number());
            }
            EXPECT_EQ(cache->numeric[c], seen && !other) << "round " << round << " field " << c;
        }
    }
}

// The records' texts are read from the sheet without copies of their own:
// a cache keeps them, as they were read, after the sheet is written over
// and the workbook is gone, and so does a copy of the cache. With a spilled
// value (read cell by cell) the cache keeps copies instead.
TEST(PivotCache, RecordsOutliveTheWorkbookTheyWereReadFrom) {
    for (const bool spilled : {false, true}) {
        SCOPED_TRACE(spilled ? "spilled" : "stored");
        auto wb = std::make_unique<model::Workbook>(test::book({{"Name", "Amount"}}));
        const Value text = Value::text_from_string(std::string(40, 'w'));
        const Value array = Value::from_array(Array::row_of({Value::text_from_str("first")}));
        ASSERT_TRUE(wb->sheet_mut(0).set_value(1, 0, text));
        ASSERT_TRUE(wb->sheet_mut(0).set_value(1, 1, Value::number(5)));
        ASSERT_TRUE(wb->sheet_mut(0).set_value(2, 0, array));
        // The spilled value lies outside A1:B3, so the records are the same in both passes; its
        // presence alone changes how they are read.
        if (spilled) wb->sheet_mut(0).spill_values.write()[CellRef{9, 9}] = Value::number(1);
        auto cache = build_pivot_cache(*wb, "A1:B3", 0);
        ASSERT_TRUE(cache);
        // The copy is made before the sheet changes, and the first cache is dropped below, so the
        // copy must hold the storage by itself.
        PivotCache copy = *cache;
        for (std::uint32_t r = 1; r <= 2; ++r)
            ASSERT_TRUE(wb->sheet_mut(0).set_value(r, 0, Value::text_from_str("other")));
        wb.reset();
        cache = std::unexpected(std::string("gone"));
        // The sheet's own holders are gone: only what the copy keeps holds
        // the storage besides the values here (a stored array whole, a
        // spilled one by the element read).
        EXPECT_EQ(text.use_count(), 2u);
        EXPECT_EQ(array.use_count(), spilled ? 1u : 2u);
        ASSERT_EQ(copy.record_count(), 2u);
        EXPECT_EQ(copy.record(0)[0].as_text(), std::string(40, 'w'));
        EXPECT_EQ(copy.record(0)[1].as_number(), 5);
        EXPECT_EQ(copy.record(1)[0].as_text(), "first");
        // B3 was never written; its record exists because the array beside it has a value.
        EXPECT_TRUE(copy.record(1)[1].is_empty());
        // Emptying the copy must give up the last shared uses, leaving only the two local values.
        copy = PivotCache();
        EXPECT_EQ(text.use_count(), 1u);
        EXPECT_EQ(array.use_count(), 1u);
    }
}

}  // namespace
}  // namespace calvix::engine
