// engine/helpers/sheet_walks.cpp — walks over cells, ranges and names.
#include "engine/helpers/sheet_walks.h"

#include <algorithm>

#include "core/limits.h"
#include "model/workbook.h"

namespace calvix::engine {

// Collects cells, ranges, names and values from a sheet or workbook into new vectors, each in the
// order its source is walked. The functions share no state and may be called in any order. Walks
// over stored cells ask the cell store for runs or ranges, so empty positions cost nothing, while
// the list filters test each entry in turn. The one function that builds on another is the row
// check, which asks the style check about each stored cell and stops at the first that says yes.
std::vector<std::pair<CellRef, model::FormulaPtr>> formula_cells(const model::Sheet& sheet) {
    std::vector<std::pair<CellRef, model::FormulaPtr>> out;
    // Every stored cell, a run at a time: no extent to find first.
    sheet.cells().for_each_run({{0, 0}, {UINT32_MAX, UINT32_MAX}}, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            if (run.cell(i).has_formula())
                out.emplace_back(CellRef{run.row(i), run.col(i)}, run.cell(i).formula);
        }
    });
    return out;
}

std::vector<CellRef> stored_cells_in_range(const model::Sheet& sheet, const RangeRef& range) {
    std::vector<CellRef> out;
    for (const model::StoredCell& c : sheet.cells().range_iter(range))
        out.push_back({c.row, c.col});
    return out;
}

std::vector<RangeRef> ranges_intersecting(std::span<const RangeRef> ranges, const RangeRef& r) {
    std::vector<RangeRef> out;
    for (const RangeRef& x : ranges)
        if (x.intersects(r)) out.push_back(x);
    return out;
}

std::vector<RangeRef> merges_on_row(std::span<const RangeRef> merges, std::uint32_t row) {
    std::vector<RangeRef> out;
    for (const RangeRef& m : merges) {
        // A merge of a single cell spans nothing, so it is left out even when it lies on the row.
        // Both row bounds count: a merge over rows 2 to 4 is returned for 2, 3 and 4, but not for
        // 5.
        const bool single = m.start.row == m.end.row && m.start.col == m.end.col;
        if (!single && m.start.row <= row && row <= m.end.row) out.push_back(m);
    }
    return out;
}

bool style_needs_measuring(const model::Style& style) noexcept {
    // Written as a negated <= because a comparison with NaN is false: `size > 11` would answer no
    // for a NaN size, while this form answers yes. Exactly 11 without wrapping gives false.
    return !(style.font.size <= 11.0f) || style.align.wrap;
}

bool row_needs_measuring(const model::Sheet& sheet, std::uint32_t row,
                         const model::StyleTable& styles) {
    for (const model::RowCell& c : sheet.cells().row_range(row, 0, kLastCol))
        if (style_needs_measuring(styles.get(c.cell.style))) return true;
    return false;
}

std::vector<Value> values_at_cells(const model::Workbook& workbook,
                                   std::span<const SheetCell> cells) {
    std::vector<Value> out;
    out.reserve(cells.size());
    for (const SheetCell& c : cells) {
        const model::Sheet* sheet = workbook.find_sheet(c.sheet);
        // A missing sheet still adds an entry, so the result at index i belongs to cells[i];
        // skipping it would shift the values after it.
        out.push_back(sheet ? sheet->value_at(c.cell.row, c.cell.col) : Value());
    }
    return out;
}

std::vector<SheetRange> table_header_rows(const model::Workbook& workbook) {
    std::vector<SheetRange> out;
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        for (const model::Table& table : *workbook.sheet(s).tables) {
            if (!table.header_row) continue;
            const std::uint32_t row = table.range.start.row;
            // The column bounds may come in either order: a start column of 5 and an end column of
            // 2 give a header over columns 2 to 5.
            const std::uint32_t c0 = std::min(table.range.start.col, table.range.end.col);
            const std::uint32_t c1 = std::max(table.range.start.col, table.range.end.col);
            out.push_back({s, RangeRef{{row, c0}, {row, c1}}});
        }
    }
    return out;
}

std::vector<std::string> sheet_names(const model::Workbook& workbook) {
    std::vector<std::string> out;
    out.reserve(workbook.sheets.size());
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) out.push_back(workbook.sheet(s).name);
    return out;
}

std::vector<std::string> column_names(const model::Table& table) {
    std::vector<std::string> out;
    out.reserve(table.columns.size());
    for (const model::TableColumn& c : table.columns) out.push_back(c.name);
    return out;
}

}  // namespace calvix::engine
