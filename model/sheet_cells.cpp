// model/sheet_cells.cpp — the cell operations of Sheet: the value shown (stored
// or spilled), the effective style (cell, row, column), writes that keep
// pictures in cells in step, and the lookups of tables, merged ranges and
// filters by cell.
//
// Writes never copy a shared map they do not change: a write that finds no
// picture at its position leaves `cell_pictures` shared, so writing one cell
// of a freshly copied sheet copies one path of the cell store and nothing
// else.
#include <algorithm>
#include <iterator>

#include "core/limits.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::model {

namespace {

bool in_first_row(const RangeRef& range, std::uint32_t row, std::uint32_t col) noexcept {
    return row == range.start.row && range.start.col <= col && col <= range.end.col;
}

}  // namespace

// -- Reading ------------------------------------------------------------------

const Value* Sheet::value_ref_at(std::uint32_t row, std::uint32_t col) const noexcept {
    if (const Cell* cell = cells.get(row, col)) {
        // A formula whose result is Empty hides whatever spilled here.
        if (!cell->value.is_empty() || cell->has_formula()) return &cell->value;
    }
    const SpillValues& spilled = *spill_values;
    if (spilled.empty()) return nullptr;
    const auto it = spilled.find(CellRef{row, col});
    return it == spilled.end() ? nullptr : &it->second;
}

Value Sheet::value_at(std::uint32_t row, std::uint32_t col) const {
    const Value* value = value_ref_at(row, col);
    return value ? *value : Value();
}

std::optional<CellRef> Sheet::spill_anchor(std::uint32_t row, std::uint32_t col) const noexcept {
    const CellRef at{row, col};
    for (const auto& [range, anchor] : *spill_ranges) {
        // Ranges come by start row: none further on can hold the cell.
        if (range.start.row > row) break;
        if (anchor != at && range.contains(row, col)) return anchor;
    }
    return std::nullopt;
}

std::optional<RangeRef> Sheet::used_range() const noexcept {
    std::optional<RangeRef> used = cells.extent();
    for (const auto& [range, anchor] : *spill_ranges) {
        if (!used) {
            used = range;
            continue;
        }
        used->start.row = std::min(used->start.row, range.start.row);
        used->start.col = std::min(used->start.col, range.start.col);
        used->end.row = std::max(used->end.row, range.end.row);
        used->end.col = std::max(used->end.col, range.end.col);
    }
    return used;
}

std::uint32_t Sheet::style_at(std::uint32_t row, std::uint32_t col) const noexcept {
    if (const Cell* cell = cells.get(row, col)) return cell->style;
    const LineMap& row_map = *rows;
    if (const auto it = row_map.find(row); it != row_map.end() && it->second.style)
        return *it->second.style;
    const LineMap& col_map = *cols;
    if (const auto it = col_map.find(col); it != col_map.end()) return it->second.style.value_or(0);
    return 0;
}

// -- Writing ------------------------------------------------------------------

void Sheet::drop_picture(std::uint32_t row, std::uint32_t col) {
    if (cell_pictures->contains(CellRef{row, col})) cell_pictures.write().erase(CellRef{row, col});
}

CellWrite Sheet::check_on_grid(std::uint32_t row, std::uint32_t col) const {
    if (CellRef{row, col}.on_grid()) return {};
    return std::unexpected("sheet `" + name + "` has no cell at row " + std::to_string(row) +
                           ", column " + std::to_string(col) + " (0-based): it has " +
                           std::to_string(kMaxRows) + " rows and " + std::to_string(kMaxCols) +
                           " columns");
}

CellWrite Sheet::set_cell(std::uint32_t row, std::uint32_t col, Cell cell) {
    if (CellWrite on_grid = check_on_grid(row, col); !on_grid) return on_grid;
    drop_picture(row, col);
    cells.set(row, col, std::move(cell));
    return {};
}

CellWrite Sheet::set_value(std::uint32_t row, std::uint32_t col, Value value) {
    if (CellWrite on_grid = check_on_grid(row, col); !on_grid) return on_grid;
    const std::uint32_t style = style_at(row, col);
    drop_picture(row, col);
    cells.set(row, col, Cell{std::move(value), FormulaPtr(), style});
    return {};
}

CellWrite Sheet::set_cell_style(std::uint32_t row, std::uint32_t col, std::uint32_t style) {
    if (CellWrite on_grid = check_on_grid(row, col); !on_grid) return on_grid;
    Cell cell;
    if (const Cell* stored = cells.get(row, col)) cell = *stored;
    cell.style = style;
    cells.set(row, col, std::move(cell));
    return {};
}

std::optional<Cell> Sheet::remove_cell(std::uint32_t row, std::uint32_t col) {
    drop_picture(row, col);
    return cells.remove(row, col);
}

std::vector<std::pair<CellRef, Cell>> Sheet::take_range(const RangeRef& range) {
    // Only the rows the range spans are looked at, and the map is copied only
    // when a picture lies inside.
    const auto rows_from = [&](const CellPictureMap& pictures) {
        return pictures.lower_bound(CellRef{range.start.row, 0});
    };
    bool any = false;
    for (auto it = rows_from(*cell_pictures);
         !any && it != cell_pictures->end() && it->first.row <= range.end.row; ++it) {
        any = range.contains(it->first.row, it->first.col);
    }
    if (any) {
        CellPictureMap& pictures = cell_pictures.write();
        for (auto it = rows_from(pictures);
             it != pictures.end() && it->first.row <= range.end.row;) {
            it = range.contains(it->first.row, it->first.col) ? pictures.erase(it) : std::next(it);
        }
    }
    return cells.take_range(range);
}

CellWrite Sheet::set_cell_picture(std::uint32_t row, std::uint32_t col, CellPicturePtr picture) {
    if (CellWrite on_grid = check_on_grid(row, col); !on_grid) return on_grid;
    const std::uint32_t style = style_at(row, col);
    cells.set(row, col, Cell{Value::error(ErrorKind::Value), FormulaPtr(), style});
    cell_pictures.write().insert_or_assign(CellRef{row, col}, std::move(picture));
    return {};
}

// -- Lookups by cell ----------------------------------------------------------

const Table* Sheet::table_at(std::uint32_t row, std::uint32_t col) const noexcept {
    for (const Table& table : *tables) {
        if (table.range.contains(row, col)) return &table;
    }
    return nullptr;
}

std::optional<RangeRef> Sheet::merge_at(std::uint32_t row, std::uint32_t col) const noexcept {
    for (const RangeRef& merge : *merges) {
        if (merge.contains(row, col)) return merge;
    }
    return std::nullopt;
}

bool Sheet::row_filtered(std::uint32_t row) const noexcept {
    if (!row_hidden(row)) return false;
    if (const auto& filter = *autofilter; filter && !filter->criteria.empty()) {
        // The header row holds the drop-downs and is never filtered.
        if (filter->range.start.row < row && row <= filter->range.end.row) return true;
    }
    for (const Table& table : *tables) {
        if (table.filter.empty()) continue;
        const auto data = table.data_rows();
        if (data && data->first <= row && row <= data->second) return true;
    }
    return false;
}

bool Sheet::has_filter_button(std::uint32_t row, std::uint32_t col) const noexcept {
    if (const auto& filter = *autofilter; filter && in_first_row(filter->range, row, col))
        return true;
    for (const Table& table : *tables) {
        if (table.filter_button && table.header_row && in_first_row(table.range, row, col))
            return true;
    }
    return false;
}

std::uint32_t Sheet::column_run_end(std::uint32_t col, std::uint32_t first,
                                    std::uint32_t last) const noexcept {
    if (last < first) return first - 1;
    const SpillValues& spilled = *spill_values;
    std::uint64_t r = first;  // 64 bits: the run may end at the last representable row
    while (r <= last) {
        const auto row = static_cast<std::uint32_t>(r);
        if (const Cell* cell = cells.get(row, col)) {
            if (!cell->value.is_empty()) {
                // Skip the whole run of stored values a band at a time.
                const ColumnRun run = cells.column_run_end(row, col, last);
                r = std::uint64_t(run.found ? run.last_row : row) + 1;
                continue;
            }
            if (cell->has_formula()) break;
        }
        const auto it = spilled.find(CellRef{row, col});
        if (it == spilled.end() || it->second.is_empty()) break;
        ++r;
    }
    if (r > last) return last;
    return r == 0 ? 0 : static_cast<std::uint32_t>(r - 1);
}

}  // namespace calvix::model
