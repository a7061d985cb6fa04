// engine/command_families/sheet/insert_copied.cpp — "home.insertCopiedCells": room made
// for the copied or cut cells and the cells pasted there, one step built
// from the insert, paste and (for cut lines) delete commands.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "calc/deps/dependency_follow.h"
#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/clipboard.h"
#include "engine/command_families/sheet/line_args.h"
#include "engine/command_families/sheet/line_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Room is made for the clipboard's cells, the cells are pasted there, and for a cut the source
// lines are deleted, each step run as a command of its own. The outer handler checks the request
// and records the document's state, and the inner function runs the steps and reports where the
// new block ended up. A step that fails leaves earlier steps in place, so the outer handler
// restores the workbook, selection, undo list and clipboard. Positions must be corrected between
// steps, because each insert or delete moves the lines after it.
constexpr std::string_view kSubject = command_ids::kHomeInsertCopiedCells;

// The block is given in final coordinates, after any cut lines are gone, so the caller can select
// it directly.
struct Inserted {
    nlohmann::json result;
    RangeRef block;
};

bool whole_rows(const RangeRef& r) {
    return r.start.col == 0 && r.end.col == kLastCol;
}
bool whole_cols(const RangeRef& r) {
    return r.start.row == 0 && r.end.row == kLastRow;
}

// Unsigned subtraction would wrap to a huge number; this stops at zero, so 3 minus 5 gives 0.
std::uint32_t minus_floor(std::uint32_t a, std::uint32_t b) {
    return a > b ? a - b : 0;
}

std::string rows_text(std::uint32_t first, std::uint32_t last) {
    return std::to_string(first + 1) + ":" + std::to_string(last + 1);
}
std::string cols_text(std::uint32_t first, std::uint32_t last) {
    return RangeRef{{0, first}, {kLastRow, last}}.to_a1();
}

// Takes the clipboard by value because a move rewrites its ranges and snapshot along the way. The
// caller has already ruled out a whole-sheet selection, and a move of anything but whole rows or
// columns.
calvix::Expected<Inserted, CommandError> insert_copied_cells(Engine& engine, Clipboard clip,
                                                             std::size_t sheet, CellRef at,
                                                             const std::string& shift, bool move) {
    const RangeRef sel = clip.first_range;
    const RangeRef copied = clip.copied_range;
    const bool rows = whole_rows(sel);
    const bool cols = !rows && whole_cols(sel);
    RangeRef block;
    CellRef paste;
    std::uint32_t inserted = 0;
    CommandResult step;
    if (rows) {
        inserted = sel.end.row - sel.start.row + 1;
        step = run_command(
            engine, command_ids::kHomeInsertRows,
            nlohmann::json{{"rows", rows_text(at.row, at.row + inserted - 1)}, {"sheet", sheet}});
        block = {{at.row, 0}, {std::min<std::uint32_t>(at.row + inserted - 1, kLastRow), kLastCol}};
        // The copied range can start lower than the selected rows, and the paste keeps that
        // offset: with rows 2 to 5 selected, the copied range starting at row 3 and an insert at
        // row 10, the paste goes to row 11.
        paste = {at.row + minus_floor(copied.start.row, sel.start.row), copied.start.col};
    } else if (cols) {
        inserted = sel.end.col - sel.start.col + 1;
        const std::uint32_t last = std::min<std::uint32_t>(at.col + inserted - 1, kLastCol);
        step = run_command(engine, command_ids::kHomeInsertColumns,
                           nlohmann::json{{"cols", cols_text(at.col, last)}, {"sheet", sheet}});
        block = {{0, at.col}, {kLastRow, last}};
        paste = {copied.start.row, at.col + minus_floor(copied.start.col, sel.start.col)};
    } else {
        // Summed in 64 bits so the total cannot wrap, and tested before the insert so that a block
        // that doesn't fit changes nothing.
        const std::uint64_t last_row = std::uint64_t(at.row) + (copied.end.row - copied.start.row);
        const std::uint64_t last_col = std::uint64_t(at.col) + (copied.end.col - copied.start.col);
        if (last_row > kLastRow || last_col > kLastCol)
            return std::unexpected(
                CommandError::message("The copied cells don't fit on the sheet at this position."));
        block = {at, {static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}};
        step = run_command(
            engine, command_ids::kHomeInsertCells,
            nlohmann::json{{"range", block.to_a1()}, {"shift", shift}, {"sheet", sheet}});
        paste = at;
    }
    if (!step) return std::unexpected(step.error());
    // The cells to paste are read where they are now.
    if (move) {
        if (clip.sheet_index == sheet) {
            // Lines at or after the insert point were pushed along by the insert. Cutting rows 5
            // and 6 and inserting at row 2 leaves the source at rows 7 and 8; a source before the
            // insert point stays where it was.
            const bool after = rows ? sel.start.row >= at.row : sel.start.col >= at.col;
            if (after) {
                const auto push = [&](RangeRef& r) {
                    if (rows) {
                        r.start.row = std::min<std::uint32_t>(r.start.row + inserted, kLastRow);
                        r.end.row = std::min<std::uint32_t>(r.end.row + inserted, kLastRow);
                    } else {
                        r.start.col = std::min<std::uint32_t>(r.start.col + inserted, kLastCol);
                        r.end.col = std::min<std::uint32_t>(r.end.col + inserted, kLastCol);
                    }
                };
                push(clip.copied_range);
                push(clip.first_range);
            }
        }
        // The snapshot has to match the ranges, which now describe the workbook after the insert.
        // A plain copy keeps its earlier snapshot and ranges, which still agree with each other.
        clip.snapshot = (*engine.active_document())->workbook_ptr();
    }
    const Clipboard rebuilt = clip;
    // Inserting cells drops the active document's clipboard when it succeeds, so it is set again
    // here for the paste to read.
    set_engine_clipboard(engine, clip);
    CommandResult pasted = run_command(
        engine, command_ids::kEditPasteSpecial,
        nlohmann::json{{"what", "all"},
                       {"at", column_letters(paste.col) + std::to_string(paste.row + 1)},
                       {"sheet", sheet}});
    if (!pasted) return std::unexpected(pasted.error());
    if (!move) return Inserted{std::move(*pasted), block};
    // The delete uses the ranges as pushed, on the sheet the cut came from, which may differ from
    // the target sheet.
    const RangeRef cut = rebuilt.first_range;
    CommandResult deleted =
        rows ? run_command(engine, command_ids::kHomeDeleteRows,
                           nlohmann::json{{"rows", rows_text(cut.start.row, cut.end.row)},
                                          {"sheet", rebuilt.sheet_index}})
             : run_command(engine, command_ids::kHomeDeleteColumns,
                           nlohmann::json{{"cols", cols_text(cut.start.col, cut.end.col)},
                                          {"sheet", rebuilt.sheet_index}});
    if (!deleted) return std::unexpected(deleted.error());
    if (rebuilt.sheet_index == sheet) {
        // Deleting source lines above the block pulls it up: cut rows 2 and 3 inserted at row 6
        // fill rows 6 and 7 at first, then rows 4 and 5 once the two source rows are gone.
        if (rows && cut.start.row < block.start.row) {
            const std::uint32_t n = cut.end.row - cut.start.row + 1;
            block.start.row = minus_floor(block.start.row, n);
            block.end.row = minus_floor(block.end.row, n);
        } else if (cols && cut.start.col < block.start.col) {
            const std::uint32_t n = cut.end.col - cut.start.col + 1;
            block.start.col = minus_floor(block.start.col, n);
            block.end.col = minus_floor(block.end.col, n);
        }
    }
    return Inserted{std::move(*pasted), block};
}

}  // namespace

CommandResult insert_copied_cells_command(Engine& engine, const nlohmann::json& params) {
    const Clipboard* held = engine_clipboard(engine);
    if (!held) return std::unexpected(CommandError::message("Nothing to paste."));
    // Held as a copy, since the inner commands replace or drop the engine's clipboard and a
    // failure has to put this one back.
    const Clipboard clip = *held;
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    auto at_given = cell_arg(engine, params, "at", *sheet);
    if (!at_given) return std::unexpected(at_given.error());
    const Selection& selection = (*doc)->selection;
    // Without a given position, the start of the last selected range is used, or the active cell
    // when no range is selected.
    const CellRef at = at_given->value_or(selection.ranges.empty() ? selection.active
                                                                   : selection.ranges.back().start);
    std::string shift = "down";
    if (const auto text = param_str(params, "shift")) {
        if (*text != "down" && *text != "right")
            return std::unexpected(CommandError::invalid(
                kSubject, "unknown `shift`: " + std::string(*text) + " (down or right)"));
        shift = std::string(*text);
    }
    const RangeRef sel = clip.first_range;
    if (whole_rows(sel) && whole_cols(sel))
        return std::unexpected(CommandError::message(
            "The copy area is the whole sheet; there is no room to insert it."));
    bool move = false;
    // Cells cut in another document are treated as a plain copy: they are pasted here and their
    // source is not deleted.
    if (clip.cut && clip.document == (*doc)->id) {
        if (!whole_rows(sel) && !whole_cols(sel))
            return std::unexpected(CommandError::message(
                "Insert Cut Cells works on whole rows or columns; cut whole rows or columns, or "
                "use Paste."));
        if (clip.sheet_index == *sheet) {
            // Only positions strictly within the cut lines are refused. For cut rows 3 to 5, rows
            // 4 and 5 are rejected, while 3 and 6, the two outer edges, are accepted.
            const bool inside = whole_rows(sel) ? sel.start.row < at.row && at.row <= sel.end.row
                                                : sel.start.col < at.col && at.col <= sel.end.col;
            if (inside)
                return std::unexpected(CommandError::message(
                    "The cut rows or columns can't be inserted inside themselves."));
        }
        move = true;
    }
    // What a failure puts back.
    Document& d = **doc;
    // The document is found again by this id after the inner commands, instead of relying on the
    // earlier reference.
    const std::uint64_t doc_id = d.id;
    const WorkbookPtr before = d.workbook_ptr();
    const Selection selection_before = d.selection;
    const std::size_t undo_before = d.undo.size();
    auto done = insert_copied_cells(engine, clip, *sheet, at, shift, move);
    Document* now = engine.document_by_id(doc_id);
    if (!now) return std::unexpected(CommandError::no_workbook());
    // The entries the inner commands left are folded into this command's one
    // step (or into the open group) when it ends; a failure removes them.
    if (!done) {
        if (now->undo.size() > undo_before) now->undo.truncate(undo_before);
        // Must come before the workbook is put back, because it takes both the changed version and
        // the one being restored.
        calc::follow_version(now->calc, now->workbook(), *before);
        now->set_workbook(before);
        now->selection = selection_before;
        set_engine_clipboard(engine, clip);
        return std::unexpected(done.error());
    }
    // The inserted block becomes the only selected range, with its top-left cell active.
    now->selection = Selection{{done->block}, done->block.start, done->block.start};
    clear_clipboard_for_active_document(engine);
    return std::move(done->result);
}

}  // namespace calvix::engine
