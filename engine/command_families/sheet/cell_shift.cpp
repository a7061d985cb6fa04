// engine/command_families/sheet/cell_shift.cpp — "home.insertCells" and
// "home.deleteCells": a block of cells inserted or deleted with the cells
// beside it shifted, or the block's whole rows or columns.
#include <nlohmann/json.hpp>
#include <string>

#include "core/limits.h"
#include "engine/command_families/sheet/line_args.h"
#include "engine/command_families/sheet/line_commands.h"
#include "engine/command_families/sheet/sheet_carry.h"
#include "engine/command_families/sheet/structure_edits.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/guards.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/array_blocks.h"
#include "model/objects/table.h"

namespace calvix::engine {

namespace {

// Inserting and deleting cells share one path that differs by a flag. The path reads the shift
// direction and the block, then either hands whole rows or columns to the line commands or moves
// just the cells. For a cell shift, the table, array and edge-of-sheet guards run against the
// current workbook before the transaction opens, so a refusal changes nothing. Inside the
// transaction the cells move first, then the sheet and the workbook are adjusted with the same
// edit record.
constexpr std::string_view kTableShift =
    "This operation isn't allowed: it would shift cells in a table on your worksheet.";
constexpr std::string_view kLossOfData =
    "To prevent possible loss of data, Tessary cannot shift nonblank cells off of the worksheet.";

// Rows and Columns never reach the cell-moving code: they are rewritten as line commands.
enum class Shift { Along, Across, Rows, Columns };  // Along: down/up; Across: right/left

// The word for a sideways shift depends on the command: "right" when inserting, "left" when
// deleting. A missing value or a word not matched here means Along, so "right" given to a delete
// closes the gap upwards.
Shift shift_param(const nlohmann::json& params, bool insert) {
    const std::string_view across = insert ? "right" : "left";
    const auto text = param_str(params, "shift");
    if (!text) return Shift::Along;
    if (*text == "row" || *text == "entireRow") return Shift::Rows;
    if (*text == "column" || *text == "entireColumn") return Shift::Columns;
    if (*text == across) return Shift::Across;
    return Shift::Along;
}

// A stored cell may hold no value, and such a cell does not count. A formula does count even when
// its value is Empty, because losing it would lose content.
bool any_nonblank_cell(const model::Sheet& sheet, const RangeRef& area) {
    for (const model::StoredCell& c : sheet.cells().range_iter(area)) {
        if (c.cell.has_formula() || c.cell.value.kind() != ValueKind::Empty) return true;
    }
    return false;
}

// Passes unless the shift would cut an array formula's block: every block
// that meets the cells deleted or moved must be deleted whole or move whole,
// staying on the grid, as a typed edit of part of one is refused.
calvix::Expected<void, CommandError> check_array_shift(const model::Sheet& sheet,
                                                       const RangeRef& block, bool horizontal,
                                                       bool insert) {
    // Kept in 64 bits so that adding the size to an array's end further down cannot wrap around
    // before it is compared with the grid's edge.
    const std::uint64_t height = block.end.row - block.start.row + 1;
    const std::uint64_t width = block.end.col - block.start.col + 1;
    // From the block to the grid's edge, in the block's rows (across) or
    // columns (along): the cells the edit deletes or moves.
    const RangeRef met = horizontal ? RangeRef{block.start, {block.end.row, kLastCol}}
                                    : RangeRef{block.start, {kLastRow, block.end.col}};
    // The cells that move: all of them when inserting, those past the block
    // when deleting (none when the block reaches the edge).
    const bool at_edge =
        !insert && (horizontal ? block.end.col == kLastCol : block.end.row == kLastRow);
    // Deleting C2:D3 with a shift to the left meets everything from column C on, but only the
    // cells from column E on move.
    RangeRef moved = met;
    if (!insert && !at_edge) {
        if (horizontal) {
            moved.start.col = block.end.col + 1;
        } else {
            moved.start.row = block.end.row + 1;
        }
    }
    for (const RangeRef& array : array_blocks_meeting(sheet, met)) {
        if (!insert && block.contains(array)) continue;  // deleted whole
        // Only an insert can push an array off the grid, since a delete moves cells towards the
        // start. An array that would end exactly in the last row or column still fits.
        const bool fits = !insert || (horizontal ? array.end.col + width <= kLastCol
                                                 : array.end.row + height <= kLastRow);
        // When a deleted block reaches the edge, moved still equals met although nothing moves, so
        // at_edge must rule this case out.
        if (!at_edge && moved.contains(array) && fits) continue;  // moves whole
        return std::unexpected(CommandError::message(kArrayPartMessage));
    }
    return {};
}

}  // namespace

// Passes unless the shift would move part of a table.
calvix::Expected<void, CommandError> check_table_shift(const std::vector<model::Table>& tables,
                                                       const RangeRef& block, bool horizontal,
                                                       bool insert) {
    const std::uint32_t r1 = block.start.row, r2 = block.end.row;
    const std::uint32_t c1 = block.start.col, c2 = block.end.col;
    for (const model::Table& t : tables) {
        // The corners are put in order first, so the comparisons below hold for a table range
        // stored with its ends reversed.
        const std::uint32_t tr1 = std::min(t.range.start.row, t.range.end.row);
        const std::uint32_t tr2 = std::max(t.range.start.row, t.range.end.row);
        const std::uint32_t tc1 = std::min(t.range.start.col, t.range.end.col);
        const std::uint32_t tc2 = std::max(t.range.start.col, t.range.end.col);
        bool refused = false;
        if (horizontal) {
            // A table wholly to the left of the block is untouched. One that shares rows with the
            // block and reaches its first column or beyond must have all its rows inside the
            // block's rows. With block B2:B4, a table at D2:E4 passes, while one at D3:E6 is
            // refused because rows 5 and 6 would stay behind.
            const bool affected = tr2 >= r1 && tr1 <= r2 && tc2 >= c1;
            refused = affected && (tr1 < r1 || tr2 > r2);
        } else {
            // The same rule turned by a quarter: tables wholly above the block are left alone, and
            // the others that share its columns must lie within those columns.
            const bool affected = tr2 >= r1 && tc1 <= c2 && tc2 >= c1;
            refused = affected && (tc1 < c1 || tc2 > c2);
            // A header row cannot go while the table's body stays.
            refused = refused ||
                      (affected && !insert && t.header_row && r1 <= tr1 && tr1 <= r2 && tr2 > r2);
        }
        if (refused) return std::unexpected(CommandError::message(kTableShift));
    }
    return {};
}

namespace {

// Shared body of both commands. Only the first range given is used, with its corners put in order
// before anything is measured from them.
CommandResult shift_cells(Engine& engine, const nlohmann::json& params, bool insert) {
    const Shift shift = shift_param(params, insert);
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    RangeRef block = ranges->empty() ? RangeRef{} : ranges->front();
    block = RangeRef{
        {std::min(block.start.row, block.end.row), std::min(block.start.col, block.end.col)},
        {std::max(block.start.row, block.end.row), std::max(block.start.col, block.end.col)}};
    if (shift == Shift::Rows || shift == Shift::Columns) {
        // The whole lines of the block, on the command's own sheet.
        auto index = sheet_arg(engine, params);
        if (!index) return std::unexpected(index.error());
        // The line command gets a fresh object with just the span and the sheet, so other keys of
        // the caller's params, such as a count, do not reach it.
        nlohmann::json lines;
        // Row text is one-based: zero-based rows 2 to 4 become "3:5".
        if (shift == Shift::Rows) {
            lines["rows"] =
                std::to_string(block.start.row + 1) + ":" + std::to_string(block.end.row + 1);
        } else {
            lines["cols"] = RangeRef{{0, block.start.col}, {kLastRow, block.end.col}}.to_a1();
        }
        lines["sheet"] = *index;
        const bool columns = shift == Shift::Columns;
        return insert ? insert_lines(engine, lines, columns) : delete_lines(engine, lines, columns);
    }
    const bool horizontal = shift == Shift::Across;
    const formula::SheetEdit edit =
        insert ? formula::SheetEdit(formula::SheetEdit::InsertCells{block, horizontal})
               : formula::SheetEdit(formula::SheetEdit::DeleteCells{block, horizontal});
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    // An index with no sheet skips the guards here; the test at the start of the transaction then
    // turns it into an error.
    if (const model::Sheet* sheet = (*doc)->workbook().find_sheet(*index)) {
        if (auto ok = check_table_shift(*sheet->tables, block, horizontal, insert); !ok)
            return std::unexpected(ok.error());
        if (auto ok = check_array_shift(*sheet, block, horizontal, insert); !ok)
            return std::unexpected(ok.error());
        if (insert) {
            const std::uint32_t height = block.end.row - block.start.row + 1;
            const std::uint32_t width = block.end.col - block.start.col + 1;
            // The strip whose cells would leave the grid: for a block three columns wide, the last
            // three columns of the block's rows. Blank cells there may be lost, anything else
            // stops the insert.
            const RangeRef pushed =
                horizontal
                    ? RangeRef{{block.start.row, std::max(block.start.col, kMaxCols - width)},
                               {block.end.row, kLastCol}}
                    : RangeRef{{std::max(block.start.row, kMaxRows - height), block.start.col},
                               {kLastRow, block.end.col}};
            if (any_nonblank_cell(*sheet, pushed))
                return std::unexpected(CommandError::message(kLossOfData));
        }
    }
    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        if (*index >= tx.workbook.sheets.size())
            return std::unexpected(CommandError::message("no such sheet"));
        const std::string name = tx.workbook.sheet(*index).name;
        model::Sheet& sheet = tx.workbook.sheet_mut(*index);
        // Signed on purpose, because the delete branch passes the negated size as a backward
        // shift.
        const std::int64_t height = block.end.row - block.start.row + 1;
        const std::int64_t width = block.end.col - block.start.col + 1;
        if (insert) {
            if (horizontal)
                sheet.shift_cell_columns_in_rows(block.start.row, block.end.row, block.start.col,
                                                 width);
            else
                sheet.shift_cell_rows_in_columns(block.start.col, block.end.col, block.start.row,
                                                 height);
        } else {
            (void)sheet.take_range(block);
            // The block has already been emptied, and the cells behind it now close the gap:
            // deleting B2:C2 moves column index 3 onwards by -2, so D2 lands in B2. A block that
            // ends at the edge has nothing behind it, and a shift would start outside the grid.
            if (horizontal && block.end.col < kLastCol)
                sheet.shift_cell_columns_in_rows(block.start.row, block.end.row, block.end.col + 1,
                                                 -width);
            else if (!horizontal && block.end.row < kLastRow)
                sheet.shift_cell_rows_in_columns(block.start.col, block.end.col, block.end.row + 1,
                                                 -height);
        }
        adjust_sheet_for_edit(sheet, edit);
        adjust_workbook_for_edit(tx, name, edit);
        tx.structural = true;
        return nlohmann::json();
    });
    // Only a successful shift drops the clipboard, so after a refusal the copied cells can still
    // be pasted.
    if (done) clear_clipboard_for_active_document(engine);
    return done;
}

}  // namespace

CommandResult insert_cells_command(Engine& engine, const nlohmann::json& params) {
    return shift_cells(engine, params, true);
}

CommandResult delete_cells_command(Engine& engine, const nlohmann::json& params) {
    return shift_cells(engine, params, false);
}

}  // namespace calvix::engine
