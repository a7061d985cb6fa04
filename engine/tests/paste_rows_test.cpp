// engine/tests/paste_rows_test.cpp — rows of plain cells pasted a band at a
// time must land as a plain cell-by-cell copy of them lands: inserted copied
// rows and pasted rows, within a band and across band edges, above, below
// and between the copied rows, into bands that hold rows of their own before
// and after the block, past the data, over rows that hold cells, and with
// cells beside the copied columns; every stored cell is compared, and the
// summaries of the leaves built must be exact.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/cell_ref.h"
#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"
#include "model/cells/band.h"
#include "model/workbook.h"

namespace calvix::engine::test {
namespace {

// 300 rows of columns A:F: numbers, with texts, booleans, errors and cells
// holding only a style among them, and rows 106 and 170 empty; numbers in
// H401:H420.
model::Workbook table() {
    model::Workbook wb = model::Workbook::new_workbook();
    const std::uint32_t styled = wb.styles.write().with_num_fmt_text(0, "0.00");
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 300; ++r) {
        if (r == 105 || r == 169) continue;
        for (std::uint32_t c = 0; c < 6; ++c) {
            model::Cell cell;
            const std::uint32_t k = r * 6 + c;
            if (k % 7 == 0) {
                cell.value = Value::text_from_str("t" + std::to_string(k));
            } else if (k % 11 == 0) {
                cell.value = Value::boolean(k % 2 == 0);
            } else if (k % 13 == 0) {
                cell.value = Value::error(ErrorKind::Div0);
            } else if (k % 17 != 0) {
                cell.value = Value::number(k);
            }
            if (k % 5 == 0 || k % 17 == 0) cell.style = styled;
            EXPECT_TRUE(sheet.set_cell(r, c, std::move(cell)));
        }
    }
    for (std::uint32_t r = 400; r < 420; ++r) EXPECT_TRUE(sheet.set_value(r, 7, Value::number(r)));
    return wb;
}

// Every stored cell: its place, value, style and formula.
std::string cells_text(const model::Sheet& sheet) {
    std::string out;
    for (const model::StoredCell c : sheet.cells().range_iter({{0, 0}, {~0u, ~0u}}))
        out += CellRef{c.row, c.col}.to_a1() + "=" + c.cell.value.display_text() + " s" +
               std::to_string(c.cell.style) + (c.cell.has_formula() ? " f" : "") + "\n";
    return out;
}

// The leaves' summaries against their cells: known counts must be exact and
// the columns must bound them; the store's count must be its cells'.
void expect_exact_summaries(const model::CellStore& cells) {
    std::uint64_t stored = 0;
    cells.for_each_leaf([&](std::uint32_t base, const model::Band::Leaf& leaf) {
        model::detail::LeafCounts counted;
        for (std::uint32_t i = 0; i < leaf.size(); ++i) {
            counted.count(leaf.slots[i].value, leaf.has_formula(i), 1);
            EXPECT_GE(leaf.slots[i].col(), leaf.min_col) << "row " << base + leaf.row(i);
            EXPECT_LE(leaf.slots[i].col(), leaf.max_col) << "row " << base + leaf.row(i);
        }
        EXPECT_EQ(leaf.counts.values, counted.values) << "band at " << base;
        EXPECT_EQ(leaf.counts.formulas, counted.formulas) << "band at " << base;
        EXPECT_EQ(leaf.counts.texts, counted.texts) << "band at " << base;
        EXPECT_EQ(leaf.counts.errors, counted.errors) << "band at " << base;
        stored += leaf.size();
    });
    EXPECT_EQ(cells.len(), stored);
}

// Rows first..last (0-based) of `from` copied cell by cell to start at row
// `to`, in columns c0..c1: each position takes the copied cell or is emptied.
void copy_cells(const model::Sheet& from, model::Sheet& into, std::uint32_t first,
                std::uint32_t last, std::uint32_t c0, std::uint32_t c1, std::uint32_t to) {
    for (std::uint32_t r = first; r <= last; ++r)
        for (std::uint32_t c = c0; c <= c1; ++c) {
            model::CellPtr cell = from.cells().get(r, c);
            EXPECT_TRUE(into.set_cell(to + r - first, c, cell ? cell->copy() : model::Cell{}));
        }
}

struct Case {
    const char* name;
    const char* copy;  // the range copied
    const char* at;    // where it goes
    bool insert;       // Insert Copied Cells, else Paste
};

TEST(PasteRowsTest, PlainRowsLandAsACopyOfTheirCellsLands) {
    const Case cases[] = {
        {"rows inside one band, inserted across a band's edge", "11:20", "A60", true},
        {"rows across bands, inserted above them", "50:200", "A3", true},
        {"rows inserted below them", "5:70", "A250", true},
        {"rows inserted between rows of one band", "100:104", "A150", true},
        {"one row at a band's start, inserted at another's", "65:65", "A129", true},
        {"rows with empty rows among them, inserted past the data", "100:171", "A400", true},
        {"rows pasted into empty rows", "10:140", "A500", false},
        {"rows pasted over rows that hold cells", "10:20", "A30", false},
        {"a block of some columns pasted into empty rows", "A11:C80", "A700", false},
        {"a block of inner columns pasted into empty rows", "B11:E80", "B700", false},
        {"a block pasted over rows that hold cells beside it", "A11:F30", "A395", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        open(engine, table());
        const model::Workbook before = active(engine).workbook();
        const RangeRef copied = *parse_range_ref(c.copy);
        const CellRef at = *parse_cell_ref(c.at);
        ASSERT_TRUE(run_command(engine, "edit.copy", Json{{"range", c.copy}}));
        const auto done =
            c.insert
                ? run_command(engine, "home.insertCopiedCells", Json{{"at", c.at}})
                : run_command(engine, "edit.pasteSpecial", Json{{"what", "all"}, {"at", c.at}});
        ASSERT_TRUE(done) << done.error().text();

        model::Workbook want = before;
        model::Sheet& sheet = want.sheet_mut(0);
        const std::uint32_t rows = copied.end.row - copied.start.row + 1;
        if (c.insert) sheet.shift_cell_rows(at.row, rows);
        // What was copied is read from the workbook as it was then; whole rows
        // were copied as far as the table's columns reach.
        const bool whole = copied.start.col == 0 && copied.end.col == kLastCol;
        copy_cells(before.sheet(0), sheet, copied.start.row, copied.end.row, copied.start.col,
                   whole ? 7 : copied.end.col, at.row);

        const model::Sheet& got = active(engine).workbook().sheet(0);
        EXPECT_EQ(cells_text(got), cells_text(sheet));
        expect_exact_summaries(got.cells());
    }
}

}  // namespace
}  // namespace calvix::engine::test
