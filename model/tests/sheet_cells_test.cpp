// model/tests/sheet_cells_test.cpp — the cell operations of a sheet: the value
// shown (stored, formula result, spilled), the effective style by layer,
// writes with pictures in cells, and the lookups of tables, merged ranges and
// filters.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/limits.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::model {
namespace {

Cell num(double x, std::uint32_t style = 0) {
    return Cell{Value::number(x), {}, style};
}
Cell styled(std::uint32_t style) {
    return Cell{Value(), {}, style};
}
Cell formula(std::string_view text, Value result, std::uint32_t style = 0) {
    return Cell{std::move(result), FormulaPtr::make(Formula::from_text(text)), style};
}
RangeRef range(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1) {
    return RangeRef{{r0, c0}, {r1, c1}};
}
CellPicturePtr picture(std::string alt) {
    return CellPicturePtr::make(CellPicture{SharedBytes(std::vector<std::uint8_t>{0x89, 'P'}),
                                            "image/png", std::move(alt)});
}

// Describes what value_at gives, for tables of cases.
std::string shown(const Sheet& s, std::uint32_t r, std::uint32_t c) {
    const Value v = s.value_at(r, c);
    const Value* ref = s.value_ref_at(r, c);
    EXPECT_EQ(ref == nullptr, v.is_empty() && !s.cells().get(r, c))
        << r << "," << c;  // none only without any value
    if (ref) {
        EXPECT_TRUE(ref->eq(v));
    }
    if (v.is_empty()) return "empty";
    if (v.is_number()) return std::to_string(static_cast<int>(v.as_number()));
    if (v.is_error()) return "error";
    return std::string(v.as_text());
}

// A spill of 1, 2, 3 down B1:B3 from a dynamic formula in B1.
Sheet spilled_sheet() {
    Sheet s("S");
    (void)s.set_cell(0, 1, formula("SEQUENCE(3)", Value::number(1)));
    s.spill_values.write()[CellRef{1, 1}] = Value::number(2);
    s.spill_values.write()[CellRef{2, 1}] = Value::number(3);
    s.spill_ranges.write()[range(0, 1, 2, 1)] = CellRef{0, 1};
    return s;
}

TEST(SheetCellsTest, ValueShownByLayer) {
    Sheet s = spilled_sheet();
    (void)s.set_cell(2, 1, styled(4));  // only a style: the spill shows
    s.spill_values.write()[CellRef{3, 1}] =
        Value::number(9);  // a spill under a formula with an Empty result
    (void)s.set_cell(3, 1, formula("A1", Value()));
    s.spill_values.write()[CellRef{4, 1}] = Value::number(8);  // a spill under a typed value
    (void)s.set_cell(4, 1, Cell{Value::text_from_str("typed"), {}, 0});
    (void)s.set_cell(5, 1, formula("1/0", Value::error(ErrorKind::Div0)));  // a formula's result
    struct Case {
        std::uint32_t row, col;
        std::string want;
    };
    for (const Case& c :
         {Case{0, 1, "1"}, Case{1, 1, "2"}, Case{2, 1, "3"}, Case{3, 1, "empty"},
          Case{4, 1, "typed"}, Case{5, 1, "error"}, Case{6, 1, "empty"}, Case{0, 0, "empty"}}) {
        EXPECT_EQ(shown(s, c.row, c.col), c.want) << c.row << "," << c.col;
    }
    // Typing into the spill range: the stored value wins.
    EXPECT_TRUE(s.set_value(1, 1, Value::number(42)));
    EXPECT_EQ(shown(s, 1, 1), "42");
    // Text payloads are shared, not copied.
    EXPECT_TRUE(s.value_at(4, 1).same_storage(s.cells().get(4, 1)->value));
}

// An array kept whole over C1:C1048576: 10, 20, 30 stored, then 7 for the
// rest of the column.
Sheet block_sheet() {
    Sheet s("S");
    (void)s.set_cell(0, 2, formula("B:B*10", Value::number(10)));
    Value block = Value::from_array(
        Array::column_of({Value::number(10), Value::number(20), Value::number(30)}));
    const RangeRef spill = range(0, 2, kLastRow, 2);
    s.spill_blocks.write()[spill] =
        SpillBlock{with_rest(std::move(block), kLastRow + 1 - 3, 0, Value::number(7))};
    s.spill_ranges.write()[spill] = CellRef{0, 2};
    return s;
}

// A kept block shows its stored elements and its rest, never over its
// anchor's own cell nor once its range is withdrawn; it costs its stored
// elements alone, and nothing beside a version holding the same array.
TEST(SheetCellsTest, AKeptBlockShowsItsArrayAndCostsItsStoredElements) {
    Sheet s = block_sheet();
    for (const auto& [row, want] :
         {std::pair{0u, "10"}, std::pair{2u, "30"}, std::pair{3u, "7"}, std::pair{kLastRow, "7"}})
        EXPECT_EQ(shown(s, row, 2), want) << row;
    EXPECT_EQ(s.spilled_at(0, 2), nullptr);
    EXPECT_EQ(s.spill_blocks->begin()->second.stored(range(0, 2, kLastRow, 2)), range(0, 2, 2, 2));

    const Sheet empty("E");
    const std::uint64_t cost = s.spill_unshared_bytes(empty);
    EXPECT_GE(cost, 3 * sizeof(Value));
    EXPECT_LT(cost, 1024u);
    const Sheet copy = s;  // shares the block
    EXPECT_EQ(s.spill_unshared_bytes(copy), 0u);
    Sheet recalculated = s;  // the same values in an array of its own
    recalculated.spill_blocks.write().begin()->second = block_sheet().spill_blocks->begin()->second;
    EXPECT_EQ(s.spill_unshared_bytes(recalculated), cost);

    s.spill_ranges.write().clear();
    EXPECT_EQ(s.spilled_at(3, 2), nullptr);
}

// Blocks are counted by their arrays' storage, wherever the other version
// keeps them: none moved to other ranges, every one recalculated into an
// array of its own, one in two of them; the refused formulas' map counts
// its entries unless it is the other's very map.
TEST(SheetCellsTest, KeptBlocksCountWhatTheOtherVersionDoesNotHold) {
    const auto blocks = [] {
        Sheet s("S");
        for (std::uint32_t i = 0; i < 40; ++i)
            s.spill_blocks.write()[range(i * 3, 2, i * 3 + 2, 2)] = SpillBlock{
                with_rest(Value::error(ErrorKind::Num), 2, 0, Value::error(ErrorKind::Num))};
        return s;
    };
    const Sheet kept = blocks();
    const std::uint64_t each = kept.spill_blocks->begin()->second.bytes();
    Sheet moved("S");
    for (const auto& [r, block] : *kept.spill_blocks)
        moved.spill_blocks.write()[range(r.start.row + 1, 2, r.end.row + 1, 2)] = block;
    const Sheet recalculated = blocks();
    Sheet half = blocks();
    std::uint32_t i = 0;
    for (auto& [r, block] : half.spill_blocks.write())
        if (i++ % 2 == 0) block = kept.spill_blocks->find(r)->second;
    Sheet refused = kept;
    refused.refused_arrays.write().set(CellRef{0, 2}, RefusedArray{range(0, 2, 2, 2), 3});
    const struct {
        const char* name;
        const Sheet& other;
        std::uint64_t bytes;
    } cases[] = {
        {"moved", moved, 0},
        {"recalculated", recalculated, 40 * each},
        {"half recalculated", half, 20 * each},
    };
    for (const auto& c : cases) EXPECT_EQ(kept.spill_unshared_bytes(c.other), c.bytes) << c.name;
    EXPECT_EQ(refused.spill_unshared_bytes(kept), 64u);
    EXPECT_EQ(kept.spill_unshared_bytes(refused), 0u);
}

TEST(SheetCellsTest, SpillAnchor) {
    Sheet s = spilled_sheet();
    s.spill_ranges.write()[range(5, 0, 6, 2)] = CellRef{5, 0};
    EXPECT_EQ(s.spill_anchor(0, 1), std::nullopt);  // the anchor itself
    EXPECT_EQ(s.spill_anchor(1, 1), (CellRef{0, 1}));
    EXPECT_EQ(s.spill_anchor(2, 1), (CellRef{0, 1}));
    EXPECT_EQ(s.spill_anchor(3, 1), std::nullopt);
    EXPECT_EQ(s.spill_anchor(6, 2), (CellRef{5, 0}));
    EXPECT_EQ(s.spill_anchor(5, 0), std::nullopt);
    EXPECT_EQ(s.spill_anchor(1, 0), std::nullopt);
}

TEST(SheetCellsTest, UsedRange) {
    Sheet s("S");
    EXPECT_EQ(s.used_range(), std::nullopt);
    s.spill_ranges.write()[range(3, 2, 9, 2)] = CellRef{3, 2};
    EXPECT_EQ(s.used_range(), range(3, 2, 9, 2));  // an empty sheet with one spill range
    (void)s.set_cell(5, 0, num(1));
    (void)s.set_cell(1, 1, num(1));
    EXPECT_EQ(s.used_range(), range(1, 0, 9, 2));
    s.spill_ranges.write()[range(0, 4, 2, 7)] = CellRef{0, 4};
    EXPECT_EQ(s.used_range(), range(0, 0, 9, 7));
}

TEST(SheetCellsTest, EffectiveStyleByLayer) {
    Sheet s("S");
    LineInfo row_style;
    row_style.style = 5;
    LineInfo row_no_style;
    row_no_style.hidden = true;
    LineInfo col_style;
    col_style.style = 7;
    LineInfo col_no_style;
    col_no_style.size = 80.0f;
    s.rows.write()[1] = row_style;
    s.rows.write()[2] = row_no_style;
    s.cols.write()[1] = col_style;
    s.cols.write()[2] = col_no_style;
    (void)s.set_cell(1, 1, num(1, 0));  // a stored cell's style wins even when 0
    (void)s.set_cell(3, 3, num(1, 9));
    (void)s.set_cell(1, 3, styled(8));
    struct Case {
        std::uint32_t row, col, style;
        const char* why;
    };
    for (const Case& c :
         {Case{1, 1, 0, "cell style 0 beats row and column"}, Case{3, 3, 9, "cell"},
          Case{1, 3, 8, "style-only cell"}, Case{1, 0, 5, "row"}, Case{1, 2, 5, "row over column"},
          Case{2, 1, 7, "row entry without style: column"},
          Case{2, 2, 0, "column entry without style: 0, not further"}, Case{0, 1, 7, "column"},
          Case{0, 0, 0, "nothing"}, Case{2, 0, 0, "row entry without style, no column"}}) {
        EXPECT_EQ(s.style_at(c.row, c.col), c.style) << c.why;
    }
}

TEST(SheetCellsTest, SetValueTakesTheEffectiveStyle) {
    Sheet s("S");
    LineInfo row_style;
    row_style.style = 5;
    s.rows.write()[0] = row_style;
    EXPECT_TRUE(s.set_value(0, 0, Value()));  // Empty under a row style: a styled blank cell
    ASSERT_NE(s.cells().get(0, 0), nullptr);
    EXPECT_EQ(s.cells().get(0, 0)->style, 5u);
    EXPECT_TRUE(s.set_value(1, 0, Value()));  // no style anywhere: no cell
    EXPECT_EQ(s.cells().get(1, 0), nullptr);
    EXPECT_EQ(s.cells().len(), 1u);

    // On a formula cell: the formula goes, the cell's own style stays.
    (void)s.set_cell(2, 2, formula("1+1", Value::number(2), 3));
    EXPECT_TRUE(s.set_value(2, 2, Value::number(10)));
    CellPtr cell = s.cells().get(2, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->has_formula());
    EXPECT_EQ(cell->style, 3u);
    EXPECT_EQ(cell->value.as_number(), 10.0);
}

TEST(SheetCellsTest, SetCellAndStyle) {
    Sheet s("S");
    EXPECT_TRUE(s.set_cell(0, 0, num(1, 2)));
    EXPECT_TRUE(s.set_cell_style(0, 0, 6));  // value kept
    EXPECT_EQ(s.cells().get(0, 0)->style, 6u);
    EXPECT_EQ(s.value_at(0, 0).as_number(), 1.0);
    (void)s.set_cell(1, 0, formula("A1", Value::number(1)));
    const FormulaPtr f = s.cells().get(1, 0)->formula;
    EXPECT_TRUE(s.set_cell_style(1, 0, 2));  // the same shared formula
    EXPECT_TRUE(s.cells().get(1, 0)->formula.same(f));
    EXPECT_TRUE(s.set_cell_style(2, 0, 4));  // a blank position gets a style-only cell
    EXPECT_EQ(s.cells().get(2, 0)->style, 4u);
    EXPECT_TRUE(s.set_cell_style(2, 0, 0));  // back to default: no cell
    EXPECT_TRUE(s.set_cell_style(3, 0, 0));
    EXPECT_EQ(s.cells().get(2, 0), nullptr);
    EXPECT_EQ(s.cells().get(3, 0), nullptr);
    EXPECT_TRUE(s.set_cell(0, 0, Cell{}));  // a blank cell removes the position
    EXPECT_EQ(s.cells().get(0, 0), nullptr);
    EXPECT_EQ(s.remove_cell(1, 0)->style, 2u);
    EXPECT_EQ(s.remove_cell(1, 0), std::nullopt);
}

TEST(SheetCellsTest, PictureInACell) {
    Sheet s("S");
    LineInfo col_style;
    col_style.style = 3;
    s.cols.write()[0] = col_style;
    EXPECT_TRUE(s.set_cell_picture(0, 0, picture("logo")));
    EXPECT_TRUE(s.value_at(0, 0).is_error());
    EXPECT_EQ(s.value_at(0, 0).as_error(), ErrorKind::Value);
    EXPECT_EQ(s.cells().get(0, 0)->style, 3u);
    EXPECT_EQ(s.cell_pictures->at(CellRef{0, 0})->alt, "logo");

    EXPECT_TRUE(s.set_cell_picture(0, 0, picture("other")));  // replaces
    EXPECT_EQ(s.cell_pictures->size(), 1u);
    EXPECT_EQ(s.cell_pictures->at(CellRef{0, 0})->alt, "other");

    EXPECT_TRUE(s.set_cell_style(0, 0, 8));  // only the style: the picture stays
    EXPECT_TRUE(s.cell_pictures->contains(CellRef{0, 0}));
    EXPECT_TRUE(s.value_at(0, 0).is_error());

    EXPECT_TRUE(s.set_value(0, 0, Value::number(1)));  // typing removes it
    EXPECT_FALSE(s.cell_pictures->contains(CellRef{0, 0}));
    EXPECT_EQ(s.cells().get(0, 0)->style, 8u);

    // Every other write at the position removes the picture too.
    using Write = void (*)(Sheet&);
    for (Write write : {+[](Sheet& x) { EXPECT_TRUE(x.set_cell(1, 1, num(1))); },
                        +[](Sheet& x) { EXPECT_TRUE(x.set_cell(1, 1, Cell{})); },
                        +[](Sheet& x) { (void)x.remove_cell(1, 1); }}) {
        EXPECT_TRUE(s.set_cell_picture(1, 1, picture("p")));
        write(s);
        EXPECT_FALSE(s.cell_pictures->contains(CellRef{1, 1}));
    }
}

TEST(SheetCellsTest, TakeRangeDropsThePicturesInside) {
    Sheet s("S");
    EXPECT_TRUE(s.set_cell_picture(2, 2, picture("in")));
    EXPECT_TRUE(s.set_cell_picture(2, 5, picture("right")));
    EXPECT_TRUE(s.set_cell_picture(1, 2, picture("above")));
    EXPECT_TRUE(s.set_cell(3, 3, num(7)));
    const auto taken = s.take_range(range(2, 0, 3, 3));
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].first, (CellRef{2, 2}));
    EXPECT_TRUE(taken[0].second.value.is_error());
    EXPECT_EQ(taken[1].first, (CellRef{3, 3}));
    EXPECT_EQ(s.cell_pictures->size(), 2u);
    EXPECT_FALSE(s.cell_pictures->contains(CellRef{2, 2}));
    // The cells may be put back elsewhere; the picture does not come along.
    EXPECT_TRUE(s.set_cell(10, 2, taken[0].second));
    EXPECT_FALSE(s.cell_pictures->contains(CellRef{10, 2}));

    // A range without pictures leaves a shared picture map shared.
    const Sheet copy = s;
    s.take_range(range(20, 0, 30, 30));
    EXPECT_TRUE(s.cell_pictures.same(copy.cell_pictures));
}

TEST(SheetCellsTest, TableAndMergeAt) {
    Sheet s("S");
    Table a;
    a.name = "A";
    a.range = range(0, 0, 4, 2);
    Table b;
    b.name = "B";
    b.range = range(2, 2, 8, 4);  // overlaps A at C3:C5 (only a damaged file does that)
    s.tables.write() = {a, b};
    s.merges.write() = {range(10, 0, 11, 1), range(11, 1, 12, 2)};
    EXPECT_EQ(s.table_at(0, 0)->name, "A");
    EXPECT_EQ(s.table_at(4, 2)->name, "A");  // first in list order
    EXPECT_EQ(s.table_at(8, 4)->name, "B");
    EXPECT_EQ(s.table_at(5, 0), nullptr);
    EXPECT_EQ(s.merge_at(11, 1), range(10, 0, 11, 1));
    EXPECT_EQ(s.merge_at(12, 2), range(11, 1, 12, 2));
    EXPECT_EQ(s.merge_at(12, 0), std::nullopt);
}

FilterCriterion any_criterion() {
    return FilterCriterion{FilterCriterion::Values{{"x"}, false}};
}

TEST(SheetCellsTest, RowFiltered) {
    Sheet s("S");
    for (std::uint32_t r : {0u, 1u, 4u, 6u, 10u, 12u, 13u, 20u, 21u, 22u, 30u})
        s.rows.write()[r].hidden = true;
    s.rows.write()[2].style = 1;  // an entry, not hidden
    s.autofilter.write() = AutoFilter{range(0, 0, 4, 3), {{0, any_criterion()}}};
    Table unfiltered;  // a hidden row inside a table without a filter is hidden by hand
    unfiltered.range = range(5, 0, 8, 1);
    unfiltered.header_row = true;
    Table filtered;
    filtered.range = range(10, 0, 13, 1);
    filtered.header_row = true;
    filtered.totals_row = true;
    filtered.filter = {{0, any_criterion()}};
    Table no_header;
    no_header.range = range(20, 0, 21, 0);
    no_header.filter = {{0, any_criterion()}};
    Table at_top;  // a totals row whose range ends at row 0: no data rows
    at_top.range = range(0, 9, 0, 9);
    at_top.totals_row = true;
    at_top.filter = {{0, any_criterion()}};
    s.tables.write() = {unfiltered, filtered, no_header, at_top};
    struct Case {
        std::uint32_t row;
        bool filtered;
        const char* why;
    };
    for (const Case& c :
         {Case{0, false, "auto filter header row"}, Case{1, true, "auto filter data row"},
          Case{2, false, "not hidden"}, Case{3, false, "no entry"},
          Case{4, true, "auto filter last row"}, Case{6, false, "table without a filter"},
          Case{10, false, "table header row"}, Case{12, true, "table data row"},
          Case{13, false, "table totals row"},
          Case{20, true, "table without a header: first row is data"},
          Case{21, true, "its last row"}, Case{22, false, "below every range"},
          Case{30, false, "hidden by hand"}}) {
        EXPECT_EQ(s.row_filtered(c.row), c.filtered) << c.row << ": " << c.why;
    }
    // Without criteria the auto filter filters nothing.
    s.autofilter.write()->criteria.clear();
    EXPECT_FALSE(s.row_filtered(1));
}

TEST(SheetCellsTest, FilterButtons) {
    Sheet s("S");
    s.autofilter.write() = AutoFilter{range(2, 1, 9, 3), {}};
    Table with;
    with.range = range(20, 0, 25, 1);
    with.header_row = true;
    with.filter_button = true;
    Table no_header = with;
    no_header.range = range(30, 0, 35, 1);
    no_header.header_row = false;
    Table no_button = with;
    no_button.range = range(40, 0, 45, 1);
    no_button.filter_button = false;
    s.tables.write() = {with, no_header, no_button};
    struct Case {
        std::uint32_t row, col;
        bool button;
    };
    for (const Case& c :
         {Case{2, 1, true}, Case{2, 3, true}, Case{2, 0, false}, Case{2, 4, false},
          Case{3, 1, false}, Case{20, 0, true}, Case{20, 1, true}, Case{20, 2, false},
          Case{21, 0, false}, Case{30, 0, false}, Case{40, 0, false}}) {
        EXPECT_EQ(s.has_filter_button(c.row, c.col), c.button) << c.row << "," << c.col;
    }
}

TEST(SheetCellsTest, ColumnRunEnd) {
    Sheet s("S");
    // Column 0: stored values in rows 0..199 (across bands), then a
    // style-only cell with a spilled value at 200, spilled values to 205, an
    // Empty-result formula at 206 hiding a spill.
    for (std::uint32_t r = 0; r < 200; ++r) (void)s.set_cell(r, 0, num(r));
    (void)s.set_cell(200, 0, styled(3));
    for (std::uint32_t r = 200; r <= 206; ++r)
        s.spill_values.write()[CellRef{r, 0}] = Value::number(r);
    (void)s.set_cell(206, 0, formula("A1", Value()));
    s.spill_values.write()[CellRef{207, 0}] = Value();  // a spilled Empty does not fill
    (void)s.set_cell(300, 0, num(1));
    struct Case {
        std::uint32_t first, last, end;
    };
    for (const Case& c :
         {Case{0, 1000, 205}, Case{0, 150, 150}, Case{10, 10, 10}, Case{199, 199, 199},
          Case{201, 204, 204}, Case{206, 300, 205}, Case{207, 300, 206}, Case{250, 300, 249},
          Case{300, 400, 300}, Case{5, 4, 4}, Case{0, 0, 0}}) {
        EXPECT_EQ(s.column_run_end(0, c.first, c.last), c.end) << c.first << ".." << c.last;
    }
    // From an empty first row: first − 1, and 0 when first is 0.
    EXPECT_EQ(s.column_run_end(1, 0, 50), 0u);
    EXPECT_EQ(s.column_run_end(1, 7, 50), 6u);
    // A run reaching the grid's last row ends there.
    (void)s.set_cell(kLastRow - 1, 2, num(1));
    (void)s.set_cell(kLastRow, 2, num(1));
    EXPECT_EQ(s.column_run_end(2, kLastRow - 1, kLastRow), kLastRow);
}

// Every write that stores a cell, by name, for tables over the writes.
struct Writer {
    const char* name;
    CellWrite (*write)(Sheet&, std::uint32_t, std::uint32_t);
};
const Writer kWriters[] = {
    {"set_cell",
     +[](Sheet& s, std::uint32_t r, std::uint32_t c) { return s.set_cell(r, c, num(5)); }},
    {"set_value", +[](Sheet& s, std::uint32_t r,
                      std::uint32_t c) { return s.set_value(r, c, Value::number(5)); }},
    {"set_cell_style",
     +[](Sheet& s, std::uint32_t r, std::uint32_t c) { return s.set_cell_style(r, c, 2); }},
    {"set_cell_picture", +[](Sheet& s, std::uint32_t r,
                             std::uint32_t c) { return s.set_cell_picture(r, c, picture("p")); }},
};

TEST(SheetCellsTest, WritesOffTheGridAreRefusedAndChangeNothing) {
    constexpr std::uint32_t kTop = 0xFFFFFFFF;
    const CellRef off_grid[] = {{kMaxRows, 0}, {0, kMaxCols}, {0, kTop}, {kTop, 0}, {kTop, kTop}};
    for (const Writer& w : kWriters) {
        Sheet s("Data");
        EXPECT_TRUE(s.set_value(2, 3, Value::number(1)));
        const Sheet before = s;
        for (const CellRef at : off_grid) {
            const CellWrite refused = w.write(s, at.row, at.col);
            ASSERT_FALSE(refused) << w.name << " " << at.row << "," << at.col;
            // The message names the sheet and the position.
            EXPECT_NE(refused.error().find("`Data`"), std::string::npos) << refused.error();
            EXPECT_NE(refused.error().find(std::to_string(at.col)), std::string::npos)
                << refused.error();
        }
        EXPECT_EQ(s.cells().len(), 1u) << w.name;
        EXPECT_EQ(s.used_range(), range(2, 3, 2, 3)) << w.name;
        EXPECT_TRUE(s.cell_pictures->empty()) << w.name;
        EXPECT_TRUE(s.cells().band(0) == before.cells().band(0)) << w.name;

        // The grid's last row, last column and last cell are cells like any other.
        for (const CellRef at :
             {CellRef{kLastRow, 0}, CellRef{0, kLastCol}, CellRef{kLastRow, kLastCol}})
            EXPECT_TRUE(w.write(s, at.row, at.col)) << w.name << " " << at.row << "," << at.col;
        EXPECT_EQ(s.used_range(), range(0, 0, kLastRow, kLastCol)) << w.name;
    }
}

TEST(SheetCellsTest, NonFiniteNumbersAreStoredAsNumError) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (const double x : {std::numeric_limits<double>::quiet_NaN(), kInf, -kInf}) {
        Sheet s("S");
        EXPECT_TRUE(s.set_value(0, 0, Value::number(x)));
        EXPECT_EQ(shown(s, 0, 0), "error") << x;
        EXPECT_EQ(s.value_at(0, 0).as_error(), ErrorKind::Num) << x;
        // A formula cell keeps its formula; only the value is mended.
        EXPECT_TRUE(s.set_cell(1, 0, formula("=A1", Value::number(x), 7)));
        EXPECT_EQ(s.value_at(1, 0).as_error(), ErrorKind::Num) << x;
        EXPECT_TRUE(s.cells().get(1, 0)->has_formula());
        EXPECT_EQ(s.style_at(1, 0), 7u);
    }
}

}  // namespace
}  // namespace calvix::model
