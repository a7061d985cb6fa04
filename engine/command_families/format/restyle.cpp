// engine/command_families/format/restyle.cpp — the style edit over ranges, rows and
// columns, the active cell's style and the shared tail of the style commands.
#include "engine/command_families/format/restyle.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/limits.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"

namespace calvix::engine {

namespace {

// old style id → new style id for one run; ids are small and dense, so a
// vector indexed by id is the memo.
class StyleMemo {
  public:
    StyleMemo(StyleChange change, bool sheet_protected)
        : change_(change), protected_(sheet_protected) {}

    // The slot for old_id is tried first; on a miss the change runs, the protection test follows,
    // and only an accepted result is stored. With no slots yet and old_id 5, the vector grows to 6
    // slots, 0 to 4 stay unset and slot 5 takes the new id.
    calvix::Expected<std::uint32_t, CommandError> derive(model::StyleTable& styles,
                                                         std::uint32_t old_id) {
        if (old_id < slots_.size() && slots_[old_id] != kUnset) return slots_[old_id];
        const std::uint32_t new_id = change_(styles, old_id);
        // Only locked and hidden matter here, so a protected sheet still accepts a change that
        // leaves both alone. Both references are taken after change_ has run, so no insertion into
        // the table comes between them and the comparison.
        if (protected_ && new_id != old_id) {
            const model::Protection& a = styles.get(old_id).protection;
            const model::Protection& b = styles.get(new_id).protection;
            if (a.locked != b.locked || a.hidden != b.hidden)
                return std::unexpected(CommandError::protection(kCellProtectionMessage));
        }
        // old_id is widened before the 1 is added, so the sum cannot wrap in 32 bits.
        if (old_id >= slots_.size()) slots_.resize(std::size_t{old_id} + 1, kUnset);
        slots_[old_id] = new_id;
        return new_id;
    }

  private:
    // Zero cannot mark an empty slot: it is a real style id, the one used for lines and positions
    // that have no style of their own.
    static constexpr std::uint32_t kUnset = UINT32_MAX;
    StyleChange change_;
    bool protected_;
    std::vector<std::uint32_t> slots_;
};

// Whole columns (rows false) or whole rows (rows true) of the range.
CommandResult restyle_lines(Transaction& tx, std::size_t sheet_index, const RangeRef& range,
                            bool rows, StyleMemo& memo) {
    auto sheet = tx.sheet_mut(sheet_index);
    if (!sheet) return std::unexpected(sheet.error());
    model::StyleTable& styles = tx.workbook.styles.write();
    model::LineMap& lines = rows ? (*sheet)->rows.write() : (*sheet)->cols.write();
    // Only one axis of the range counts for the line records: columns B to C give first 1 and last
    // 2, whatever the rows are.
    const std::uint32_t first = rows ? range.start.row : range.start.col;
    const std::uint32_t last = rows ? range.end.row : range.end.col;
    // Run by run: each run's own style (or 0) is changed, records made for
    // lines that have none.
    std::optional<CommandError> refused;
    // The callback has no way to return an error, so the first refusal is kept outside it and the
    // early return leaves the remaining runs untouched.
    lines.update(first, last, [&](model::LineInfo& info) {
        if (refused) return;
        auto id = memo.derive(styles, info.style.value_or(0));
        if (!id)
            refused = id.error();
        else
            info.style = *id;
    });
    if (refused) return std::unexpected(*refused);
    model::Sheet& s = **sheet;
    // One entry per row that holds a restyled cell (commit drops repeats anyway).
    const auto measure = [&](std::uint32_t row) {
        // Comparing with the last entry is enough because both walks below go in row-major order:
        // five restyled cells in row 8 queue that row once.
        if (tx.rows.empty() || tx.rows.back().row != row || tx.rows.back().sheet != sheet_index)
            tx.rows.push_back({sheet_index, row});
    };
    // The positions and ids are copied into a list before the first write, so set_cell_style never
    // alters the store while it is being walked.
    if (!s.cell_pictures->empty()) {
        // Pictures in cells stay: a style write keeps them, a band write would not.
        for (const CellStyleAt& c : collect_range_styles(s.cells(), range)) {
            measure(c.row);
            auto id = memo.derive(styles, c.style);
            if (!id) return std::unexpected(id.error());
            if (auto w = s.set_cell_style(c.row, c.col, *id); !w)
                return std::unexpected(CommandError::message(w.error()));
        }
    } else {
        // Band by band: each stored band takes its restyled cells in one
        // write, the cells copied as the walk meets them (no second look-up).
        std::vector<std::pair<CellRef, model::Cell>> writes;
        const std::uint32_t first_band = model::Band::number_of(range.start.row);
        const std::uint32_t last_band = model::Band::number_of(range.end.row);
        // The skip and the break rely on band numbers coming in ascending order.
        for (const std::uint32_t number : s.cells().band_numbers()) {
            if (number < first_band) continue;
            if (number > last_band) break;
            // The part is the overlap of the range and this band. A band spans kRowMask + 1 rows,
            // so its last row is top + kRowMask.
            const std::uint32_t top = model::Band::first_row(number);
            const RangeRef part{
                {std::max(range.start.row, top), range.start.col},
                {std::min(range.end.row, top + model::Band::kRowMask), range.end.col}};
            writes.clear();
            // The copies are gathered first and written after the loop, which keeps the store
            // unchanged under range_iter. A cell whose id comes out the same is written too,
            // unlike in restyle_cells.
            for (const model::StoredCell c : s.cells().range_iter(part)) {
                auto id = memo.derive(styles, c.cell.style);
                if (!id) return std::unexpected(id.error());
                measure(c.row);
                model::Cell cell = c.cell.copy();
                cell.style = *id;
                writes.emplace_back(CellRef{c.row, c.col}, std::move(cell));
            }
            if (!writes.empty()) s.write_band(number, writes);
        }
    }
    return nlohmann::json();
}

CommandResult restyle_cells(Transaction& tx, std::size_t sheet_index, const RangeRef& range,
                            StyleMemo& memo) {
    // Both ends are inclusive, so A1:C4 counts 4 rows by 3 columns, 12 cells. The 64-bit sizes
    // keep the product from wrapping below the limit, and the test comes before the sheet is
    // opened for writing.
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    if (rows * cols > kRestyleCellsMax)
        return std::unexpected(
            CommandError::invalid("format", "selection too large to format cell by cell"));
    auto sheet = tx.sheet_mut(sheet_index);
    if (!sheet) return std::unexpected(sheet.error());
    // A taller range is still restyled in full; only the queueing of its rows is left out. The
    // rows are queued whether or not their cells end up changed.
    if (rows <= kRestyleMeasureRowsMax)
        push_range_rows(tx.rows, sheet_index, range.start.row, range.end.row);
    model::StyleTable& styles = tx.workbook.styles.write();
    model::Sheet& s = **sheet;
    if (!s.cell_pictures->empty()) {
        // Pictures in cells stay: a style write keeps them, a band write would not.
        for (std::uint32_t r = range.start.row;; ++r) {
            // The exit test sits after the body, so the end column is handled before the counter
            // could step past it. This needs start no greater than end, as do the other loops of
            // this shape.
            for (std::uint32_t c = range.start.col;; ++c) {
                const std::uint32_t old_id = s.style_at(r, c);
                auto id = memo.derive(styles, old_id);
                if (!id) return std::unexpected(id.error());
                // Writing only on a difference keeps an empty position empty when the change has
                // no effect on the style it shows.
                if (*id != old_id) {
                    if (auto w = s.set_cell_style(r, c, *id); !w)
                        return std::unexpected(CommandError::message(w.error()));
                }
                if (c == range.end.col) break;
            }
            if (r == range.end.row) break;
        }
        return nlohmann::json();
    }
    // The first position off the grid in row-major order, as the writes
    // would meet it.
    const CellRef off = range.end.col > kLastCol ? CellRef{range.start.row, kLastCol + 1}
                                                 : CellRef{kLastRow + 1, range.start.col};
    // A column overrun is named first because a row-major walk meets column kLastCol + 1 in its
    // first row. The test has to come before the first band is written.
    if (!range.end.on_grid())
        if (auto on_grid = s.check_on_grid(off.row, off.col); !on_grid)
            return std::unexpected(CommandError::message(on_grid.error()));
    // Band by band, position by position in row-major order: a stored cell
    // keeps all but its style, an empty position takes the style it showed
    // (its row's, else its column's) changed, and each band takes its
    // changed positions in one write.
    std::vector<std::uint32_t> col_styles;
    // Entries are indexed from the start of the range: for columns D to F, column E is entry 1. A
    // column with no record, or a record with no style, counts as style 0.
    col_styles.reserve(cols);
    for (std::uint32_t c = range.start.col;; ++c) {
        const auto it = s.cols->find(c);
        col_styles.push_back(it != s.cols->end() ? it->second.style.value_or(0) : 0);
        if (c == range.end.col) break;
    }
    std::vector<model::StoredCell> stored;
    std::vector<std::pair<CellRef, model::Cell>> writes;
    // The first part may start in the middle of a band; later ones start at a band's first row,
    // because top is set to the row after the previous bottom.
    for (std::uint32_t top = range.start.row;;) {
        const std::uint32_t number = model::Band::number_of(top);
        const std::uint32_t bottom =
            std::min(range.end.row, model::Band::first_row(number) + model::Band::kRowMask);
        stored.clear();
        for (const model::StoredCell c :
             s.cells().range_iter(RangeRef{{top, range.start.col}, {bottom, range.end.col}}))
            stored.push_back(c);
        writes.clear();
        // `next` walks the stored cells in step with the two loops, which works because both are
        // in row-major order. With B2 and D2 stored in A2:D2, it stays 0 at A, becomes 1 after B,
        // waits at C and becomes 2 after D.
        std::size_t next = 0;
        for (std::uint32_t r = top;; ++r) {
            // Looked up once per row. A missing record and a record without a style both give
            // nullopt, which lets the column's style through.
            const auto row_it = s.rows->find(r);
            const std::optional<std::uint32_t> row_style =
                row_it != s.rows->end() ? row_it->second.style : std::nullopt;
            for (std::uint32_t c = range.start.col;; ++c) {
                const bool is_stored =
                    next < stored.size() && stored[next].row == r && stored[next].col == c;
                // If the row has style 4 and the column style 2, a stored cell with style 7 starts
                // from 7, an empty position from 4, and from 2 when the row has none.
                const std::uint32_t old_id = is_stored   ? stored[next].cell.style
                                             : row_style ? *row_style
                                                         : col_styles[c - range.start.col];
                auto id = memo.derive(styles, old_id);
                if (!id) return std::unexpected(id.error());
                if (*id != old_id) {
                    // An empty position starts from a default cell, so restyling it creates a
                    // stored cell that carries the style.
                    model::Cell cell;
                    if (is_stored) cell = stored[next].cell.copy();
                    cell.style = *id;
                    writes.emplace_back(CellRef{r, c}, std::move(cell));
                }
                // This must advance even when the style did not change. Otherwise the index would
                // stick on this cell, and later stored cells would be taken for empty and
                // overwritten with blank ones.
                if (is_stored) ++next;
                if (c == range.end.col) break;
            }
            if (r == bottom) break;
        }
        if (!writes.empty()) s.write_band(number, writes);
        // Leaves before top moves beyond the range.
        if (bottom == range.end.row) break;
        top = bottom + 1;
    }
    return nlohmann::json();
}

}  // namespace

std::vector<CellStyleAt> collect_range_styles(const model::CellStore& cells,
                                              const RangeRef& range) {
    std::vector<CellStyleAt> out;
    // Positions with no stored cell are not reported, even where their row or column has a style.
    cells.for_each_run(range, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i)
            out.push_back({run.row(i), run.col(i), run.cell(i).style});
    });
    return out;
}

void push_range_rows(std::vector<SheetRow>& rows, std::uint64_t sheet, std::uint32_t first,
                     std::uint32_t last) {
    // A reversed pair adds nothing. Past this test first is at most last, so the subtraction
    // cannot wrap and the loop is sure to meet its exit: 3 to 5 appends three entries.
    if (last < first) return;
    rows.reserve(rows.size() + (last - first) + 1);
    for (std::uint32_t r = first;; ++r) {
        rows.push_back({sheet, r});
        if (r == last) break;
    }
}

CommandResult restyle_ranges(Transaction& tx, std::size_t sheet,
                             const std::vector<RangeRef>& ranges, StyleChange change,
                             bool sheet_protected) {
    // One memo serves all the ranges, so an id met in the first range is not derived again in the
    // next.
    StyleMemo memo(change, sheet_protected);
    for (const RangeRef& range : ranges) {
        const bool all_rows = range.start.row == 0 && range.end.row == kLastRow;
        const bool all_cols = range.start.col == 0 && range.end.col == kLastCol;
        // Whole columns are tested first, so a range covering the entire grid is handled through
        // its column records.
        CommandResult done = all_rows   ? restyle_lines(tx, sheet, range, false, memo)
                             : all_cols ? restyle_lines(tx, sheet, range, true, memo)
                                        : restyle_cells(tx, sheet, range, memo);
        // Ranges before the refused one have already been edited in the working copy, so the
        // caller must not keep it after an error.
        if (!done) return done;
    }
    return nlohmann::json();
}

calvix::Expected<model::Style, CommandError> active_cell_style(const Engine& engine) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    // An active sheet that cannot be found gives the same error as having no document open.
    const model::Sheet* sheet = wb.find_sheet(wb.active_sheet.get());
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    const CellRef at = (*doc)->selection.active;
    return wb.styles->get(sheet->style_at(at.row, at.col));
}

calvix::Expected<StyleTarget, CommandError> style_target(const Engine& engine,
                                                         const nlohmann::json& params,
                                                         bool refuse) {
    // Parameters are read before the document is looked up here, so an error from either reader is
    // the one reported.
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    StyleTarget target{*sheet, std::move(*ranges), false, true};
    if (const model::Sheet* s = (*doc)->workbook().find_sheet(*sheet);
        s && s->protection->has_value()) {
        target.sheet_protected = true;
        target.format_allowed = (*s->protection)->format_cells;
        // With `refuse` false the caller gets the target anyway and has to look at format_allowed
        // itself.
        if (refuse && !target.format_allowed)
            return std::unexpected(CommandError::protection(kProtectedCellsMessage));
    }
    return target;
}

CommandResult run_restyle(Engine& engine, const nlohmann::json& params, StyleChange change) {
    // Checked before commit is called, so a refused target never starts a transaction. `refuse`
    // keeps its default of true.
    auto target = style_target(engine, params);
    if (!target) return std::unexpected(target.error());
    return commit(engine, [&](Transaction& tx) {
        return restyle_ranges(tx, target->sheet, target->ranges, change, target->sheet_protected);
    });
}

}  // namespace calvix::engine
