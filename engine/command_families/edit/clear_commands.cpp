// engine/command_families/edit/clear_commands.cpp — the five clear commands: one body,
// clear_cells, over every range of the selection in one commit. Rows hidden
// by a filter are never cleared; checkbox cells are unticked by a first
// Clear Contents and removed by the next.
#include "engine/command_families/edit/clear_commands.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/command_families/edit/checked_checkbox.h"
#include "engine/command_families/edit/format_guard.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/used_range.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"

namespace calvix::engine::edit {

namespace {

// Clears content, formats, comments or hyperlinks by running clear_range over each selected range
// inside one commit. Whether any checkbox is ticked is settled once, before the commit, and passed
// to every range. Each range is cut to the used area and stripped of filtered rows, then its cells
// are handled by kind, followed by the comments, hyperlinks and merges stored beside them. Clears
// that reset styles end with a check of locked cells against the workbook as it was before.
enum class ClearKind { All, Contents, Formats, Comments, Hyperlinks };

template <class Map>
void erase_inside(Map& map, const RangeRef& r, const std::set<std::uint32_t>& filtered) {
    // erase() returns the next entry, so the iterator advances by itself only when nothing was
    // removed.
    for (auto it = map.begin(); it != map.end();) {
        if (r.contains(it->first) && !filtered.contains(it->first.row))
            it = map.erase(it);
        else
            ++it;
    }
}

// Asked before erase_inside so that write() is called on the sheet's map only when an entry will
// really go.
template <class Map>
bool any_inside(const Map& map, const RangeRef& r, const std::set<std::uint32_t>& filtered) {
    return std::any_of(map.begin(), map.end(), [&](const auto& e) {
        return r.contains(e.first) && !filtered.contains(e.first.row);
    });
}

// One range of the clear, on the working copy.
void clear_range(Transaction& tx, std::size_t sheet_index, const RangeRef& range, ClearKind kind,
                 bool some_ticked) {
    const model::Sheet* sheet = tx.workbook.find_sheet(sheet_index);
    if (!sheet) return;
    const std::optional<RangeRef> cut = clip_to_used_range(*sheet, range);
    if (!cut) return;
    const RangeRef r = *cut;
    const std::set<std::uint32_t> filtered = filtered_rows_in(*sheet, r);

    // Copies, because the loops below change the very cells this iteration reads.
    std::vector<std::pair<CellRef, model::Cell>> cells;
    for (const model::StoredCell sc : sheet->cells().range_iter(r))
        if (!filtered.contains(sc.row)) cells.push_back({CellRef{sc.row, sc.col}, sc.cell.copy()});
    // The sheet was found above: none of the writes below is refused.
    model::Sheet& w = **tx.sheet_mut(sheet_index);
    switch (kind) {
        case ClearKind::All:
            for (const auto& [at, cell] : cells) (void)tx.remove_cell(sheet_index, at.row, at.col);
            break;
        case ClearKind::Contents:
            for (auto& [at, cell] : cells) {
                // The formula goes in every case, also from a checkbox that is merely unticked;
                // otherwise it would go on supplying the value.
                cell.formula = {};
                const bool checkbox =
                    tx.workbook.styles->get(cell.style).num_fmt.view() == "checkbox";
                // One ticked box anywhere in the selection sets all its checkboxes to FALSE. The
                // next clear finds none ticked, so it empties them and turns their format to
                // General.
                if (checkbox && some_ticked) {
                    cell.value = Value::boolean(false);
                } else {
                    cell.value = Value::empty();
                    if (checkbox)
                        cell.style =
                            tx.workbook.styles.write().with_num_fmt_text(cell.style, "General");
                }
                (void)tx.set_cell(sheet_index, at.row, at.col, std::move(cell));
            }
            break;
        case ClearKind::Formats:
            // The picture in a cell stays: only its style goes.
            for (const auto& [at, cell] : cells)
                (void)tx.set_cell_style(sheet_index, at.row, at.col, 0);
            break;
        case ClearKind::Comments:
        case ClearKind::Hyperlinks:
            // The cells keep their content; just their positions are recorded in the transaction.
            for (const auto& [at, cell] : cells) tx.record(sheet_index, at.row, at.col);
            break;
    }
    if ((kind == ClearKind::Comments || kind == ClearKind::All) &&
        any_inside(*w.comments, r, filtered))
        erase_inside(w.comments.write(), r, filtered);
    if ((kind == ClearKind::Hyperlinks || kind == ClearKind::All) &&
        any_inside(*w.hyperlinks, r, filtered))
        erase_inside(w.hyperlinks.write(), r, filtered);
    if (kind == ClearKind::Formats || kind == ClearKind::All) {
        // A merge goes only if it lies wholly inside the range and spans no filtered row. With row
        // 4 filtered, a merge over A2:A5 stays even when A1:A10 is cleared.
        const auto goes = [&](const RangeRef& m) {
            if (!r.contains(m)) return false;
            for (std::uint32_t row : filtered)
                if (row >= m.start.row && row <= m.end.row) return false;
            return true;
        };
        if (std::any_of(w.merges->begin(), w.merges->end(), goes)) {
            // The scan below starts at the sheet's first cell, not at the range, because an array
            // spills down and to the right: the formula that was blocked may sit above or left of
            // the merge.
            std::erase_if(w.merges.write(), goes);
            // Dynamic arrays the merged area blocked are evaluated again.
            for (const model::StoredCell sc : w.cells().range_iter(RangeRef{{0, 0}, r.end}))
                if (sc.cell.has_formula() && sc.cell.value.is_error() &&
                    sc.cell.value.as_error() == ErrorKind::Spill)
                    tx.record(sheet_index, sc.row, sc.col);
        }
    }
}

// Shared body of the five commands; they differ only in `kind`.
CommandResult clear_cells(Engine& engine, const Json& params, ClearKind kind) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    // Computed over all ranges before anything changes. Worked out per range, one part of a
    // selection could be unticked while another lost its checkboxes.
    bool some_ticked = false;
    if (kind == ClearKind::Contents) {
        const model::Workbook& wb = (*doc)->workbook();
        if (const model::Sheet* s = wb.find_sheet(*sheet))
            some_ticked = has_checked_checkbox(*ranges, *wb.styles, *s);
    }
    // Keeps hold of the workbook as it was, for the comparison after clearing.
    const WorkbookPtr before = (*doc)->workbook_ptr();
    const UnlockedRanges& unlocked = (*doc)->unlocked_ranges;
    const std::size_t target = *sheet;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        for (const RangeRef& range : *ranges) clear_range(tx, target, range, kind, some_ticked);
        if (kind == ClearKind::Formats || kind == ClearKind::All) {
            // Runs once, after the last range, and an error here fails the whole command.
            if (auto ok = check_locked_style_changes(*before, tx.workbook, unlocked); !ok)
                return std::unexpected(ok.error());
        }
        return Json();
    });
}

}  // namespace

CommandResult clear_all(Engine& engine, const Json& params) {
    return clear_cells(engine, params, ClearKind::All);
}
CommandResult clear_formats(Engine& engine, const Json& params) {
    return clear_cells(engine, params, ClearKind::Formats);
}
CommandResult clear_contents(Engine& engine, const Json& params) {
    return clear_cells(engine, params, ClearKind::Contents);
}
CommandResult clear_comments(Engine& engine, const Json& params) {
    return clear_cells(engine, params, ClearKind::Comments);
}
CommandResult clear_hyperlinks(Engine& engine, const Json& params) {
    return clear_cells(engine, params, ClearKind::Hyperlinks);
}

}  // namespace calvix::engine::edit
