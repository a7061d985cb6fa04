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
#include <limits>

#include "core/finite_value.h"
#include "core/limits.h"
#include "model/cells/leaf_gather.h"
#include "model/cells/store_builder.h"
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
    if (CellPtr cell = cells_.get(row, col)) {
        // A formula whose result is Empty hides whatever spilled here.
        if (!cell->value.is_empty() || cell->has_formula()) return &cell->value;
    }
    return spilled_at(row, col);
}

const Value* Sheet::spilled_at(std::uint32_t row, std::uint32_t col) const noexcept {
    const SpillValues& spilled = *spill_values;
    if (!spilled.empty())
        if (const auto it = spilled.find(CellRef{row, col}); it != spilled.end())
            return &it->second;
    const Value* shown = nullptr;
    const CellRef at{row, col};
    spill_blocks->for_each_meeting(RangeRef{at, at},
                                   [&](const RangeRef& range, const SpillBlock& block) {
                                       if (range.start == at || !spill_ranges->contains(range))
                                           return true;
                                       shown = &block.at(range, row, col);
                                       return false;
                                   });
    return shown;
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
    constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max();
    return used_range_over(RangeRef{{0, 0}, {kFar, kFar}});
}

std::optional<RangeRef> Sheet::used_range_over(const RangeRef& over) const noexcept {
    std::optional<RangeRef> used = cells_.extent();
    for (const auto& [range, anchor] : *spill_ranges) {
        if (!range.intersects(over)) continue;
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
    if (CellPtr cell = cells_.get(row, col)) return cell->style;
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
    cells_.set(row, col, std::move(cell));
    return {};
}

CellWrite Sheet::set_value(std::uint32_t row, std::uint32_t col, Value value) {
    if (CellWrite on_grid = check_on_grid(row, col); !on_grid) return on_grid;
    const std::uint32_t style = style_at(row, col);
    drop_picture(row, col);
    cells_.set(row, col, Cell{std::move(value), FormulaPtr(), style});
    return {};
}

CellWrite Sheet::set_cell_style(std::uint32_t row, std::uint32_t col, std::uint32_t style) {
    if (CellWrite on_grid = check_on_grid(row, col); !on_grid) return on_grid;
    Cell cell;
    if (CellPtr stored = cells_.get(row, col)) cell = stored->copy();
    cell.style = style;
    cells_.set(row, col, std::move(cell));
    return {};
}

std::optional<Cell> Sheet::remove_cell(std::uint32_t row, std::uint32_t col) {
    drop_picture(row, col);
    return cells_.remove(row, col);
}

void Sheet::drop_pictures_in(const RangeRef& range) {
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
}

std::vector<std::pair<CellRef, Cell>> Sheet::take_range(const RangeRef& range) {
    drop_pictures_in(range);
    return cells_.take_range(range);
}

void Sheet::gather_rows(
    std::uint32_t first, std::uint32_t c0, std::uint32_t c1, std::span<const std::uint32_t> source,
    FunctionRef<void(Cell&, std::uint32_t, std::uint32_t, std::uint32_t)> placed) {
    if (source.empty()) return;
    drop_pictures_in(
        RangeRef{{first, c0}, {first + static_cast<std::uint32_t>(source.size() - 1), c1}});
    gather_rows_in_leaves(cells_, first, c0, c1, source, placed);
}

bool Sheet::set_formula(std::uint32_t row, std::uint32_t col, FormulaPtr formula) {
    return cells_.update(row, col, [&](Cell& cell) { cell.formula = std::move(formula); });
}

// -- Bulk writes ----------------------------------------------------------------

void Sheet::write_band(std::uint32_t number, std::span<std::pair<CellRef, Cell>> run) {
    // A band is built anew when its writes are at least this share of its
    // stored cells (1 / kRebuildShare); fewer go in one by one.
    constexpr std::size_t kRebuildShare = 8;
    if (!cell_pictures->empty()) {
        for (const auto& [at, cell] : run) drop_picture(at.row, at.col);
    }
    const Band* old = cells_.band(number);
    if (old && run.size() * kRebuildShare < old->size()) {
        for (auto& [at, cell] : run) cells_.set(at.row, at.col, std::move(cell));
        return;
    }
    if (!old) {
        // A band where none was, as a reader of a file writes each: its
        // leaves filled in order and taken in whole.
        cells_.replace_band(number, StoreBuilder::band_of(number, run));
        return;
    }
    // The band's cells and the writes merged in row-major order: a write
    // replaces the cell at its position, a blank one leaves it empty.
    // At most this many cells: each leaf is made its size at once.
    const auto expected =
        static_cast<std::uint32_t>(std::min<std::size_t>(run.size() + old->size(), UINT32_MAX));
    Band fresh;
    const auto put = [&](std::pair<CellRef, Cell>& w) {
        w.second.value = finite_value(std::move(w.second.value));
        if (!w.second.is_blank())
            fresh.append(w.first.row & Band::kRowMask, w.first.col, std::move(w.second), expected);
    };
    std::size_t next = 0;
    const std::uint32_t base = Band::first_row(number);
    old->for_each([&](std::uint32_t r, std::uint32_t col, CellView cell) {
        const CellRef at{base + r, col};
        for (; next < run.size() && run[next].first < at; ++next) put(run[next]);
        if (next < run.size() && run[next].first == at) {
            put(run[next++]);
        } else {
            fresh.append(r, col, cell, expected);
        }
    });
    for (; next < run.size(); ++next) put(run[next]);
    cells_.replace_band(number, std::move(fresh));
}

void Sheet::replace_cells(CellStore store) {
    cells_ = std::move(store);
}

std::uint64_t Sheet::drop_cells_outside_grid() {
    return cells_.drop_outside_grid();
}

bool Sheet::set_result(std::uint32_t row, std::uint32_t col, Value value) {
    return cells_.update(row, col,
                         [&](Cell& cell) { cell.value = finite_value(std::move(value)); });
}

std::uint64_t Sheet::assign_values(std::span<const ValueWrite> writes) {
    return cells_.assign_values(writes);
}

Band* Sheet::band_for_writing(std::uint32_t number) {
    return cells_.band_for_writing(number);
}

CellWrite Sheet::set_cell_picture(std::uint32_t row, std::uint32_t col, CellPicturePtr picture) {
    if (CellWrite on_grid = check_on_grid(row, col); !on_grid) return on_grid;
    const std::uint32_t style = style_at(row, col);
    cells_.set(row, col, Cell{Value::error(ErrorKind::Value), FormulaPtr(), style});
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
        if (CellPtr cell = cells_.get(row, col)) {
            if (!cell->value.is_empty()) {
                // Skip the whole run of stored values a band at a time.
                const ColumnRun run = cells_.column_run_end(row, col, last);
                r = std::uint64_t(run.found ? run.last_row : row) + 1;
                continue;
            }
            if (cell->has_formula()) break;
        }
        const Value* shown =
            spilled.empty() && spill_blocks->empty() ? nullptr : spilled_at(row, col);
        if (shown == nullptr || shown->is_empty()) break;
        ++r;
    }
    if (r > last) return last;
    return r == 0 ? 0 : static_cast<std::uint32_t>(r - 1);
}

}  // namespace calvix::model
