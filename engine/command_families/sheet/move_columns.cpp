// engine/command_families/sheet/move_columns.cpp — "sheet.moveColumns": a block of whole
// columns taken out and put back in front of another column, everything it
// holds travelling with it.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/sheet/line_args.h"
#include "engine/command_families/sheet/line_commands.h"
#include "engine/command_families/sheet/sheet_carry.h"
#include "engine/command_families/sheet/structure_edits.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"

namespace calvix::engine {

namespace {

constexpr std::string_view kSubject = command_ids::kSheetMoveColumns;

// The end column is inclusive, so count must be at least 1: first 2 with count 3 covers columns 2
// to 4.
RangeRef whole_columns(std::uint32_t first, std::uint32_t count) {
    return RangeRef{{0, first}, {kLastRow, first + count - 1}};
}

nlohmann::json cols_result(std::uint32_t first, std::uint32_t count) {
    return nlohmann::json{{"cols", whole_columns(first, count).to_a1()}};
}

// Opens or closes `count` columns at `at` on the sheet and in the workbook;
// the cells themselves move in one pass of their own (see the command).
void line_step(Transaction& tx, std::size_t index, const std::string& name, std::uint32_t at,
               std::uint32_t count, bool insert) {
    model::Sheet& sheet = tx.workbook.sheet_mut(index);
    // Carries the sheet's line records, merges, rules, tables and objects, but no stored cells;
    // the second call carries what refers to the sheet by name.
    adjust_sheet_for_line_edit(sheet, true, at, count, insert);
    using Edit = formula::SheetEdit;
    adjust_workbook_for_edit(tx, name,
                             insert ? Edit(Edit::InsertLines{at, count, true})
                                    : Edit(Edit::DeleteLines{at, count, true}));
}

}  // namespace

// Runs as three edits: open a gap at `before`, move the block into it, close the block's old
// place. Moving columns 1 to 2 before 5 opens columns 5 and 6, moves the block there, then closes
// 1 and 2, so the block ends at 3. The objects and references go through all three steps, while
// the stored cells jump straight from `start` to `dest`.
CommandResult move_columns_command(Engine& engine, const nlohmann::json& params) {
    auto span = line_span_arg(engine, params, true);
    if (!span) return std::unexpected(span.error());
    const std::uint32_t start = span->first;
    const std::uint32_t count = span->count;
    std::optional<std::uint64_t> before_given;
    if (params.is_object()) {
        const auto it = params.find("before");
        // The JSON library keeps signed and unsigned whole numbers apart, so both kinds are
        // accepted. A negative number, a fraction or a text counts as missing.
        if (it != params.end() && it->is_number_unsigned())
            before_given = it->get<std::uint64_t>();
        else if (it != params.end() && it->is_number_integer() && it->get<std::int64_t>() >= 0)
            before_given = static_cast<std::uint64_t>(it->get<std::int64_t>());
    }
    if (!before_given) return std::unexpected(CommandError::invalid(kSubject, "missing `before`"));
    // The cap keeps before + count below from overflowing even for a huge argument; any value that
    // large is refused by the bounds test anyway.
    const std::uint64_t before = std::min<std::uint64_t>(*before_given, UINT32_MAX);
    if (std::uint64_t(start) + count > kMaxCols)
        return std::unexpected(
            CommandError::invalid(kSubject, "source columns are outside the worksheet"));
    if (before > kLastCol || before + count > kMaxCols)
        return std::unexpected(
            CommandError::invalid(kSubject, "destination columns are outside the worksheet"));
    // Dropping the block at either of its edges or inside itself changes nothing: for columns 1 to
    // 2 that is `before` 1, 2 or 3. The answer names the columns where they are, without a
    // transaction or a protection check.
    if (start <= before && before <= std::uint64_t(start) + count) return cols_result(start, count);
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const auto at = static_cast<std::uint32_t>(before);
    if (const model::Sheet* sheet = (*doc)->workbook().find_sheet(*index)) {
        if (const std::optional<RangeRef> used = sheet->used_range()) {
            // While the gap is open, everything from `before` on sits `count` columns further
            // right, and adjust_sheet_for_line_edit drops what passes the last column. Closing the
            // old place would not bring it back.
            if (used->end.col >= at && std::uint64_t(used->end.col) + count >= kMaxCols) {
                return std::unexpected(CommandError::message(
                    "To prevent possible loss of data, columns cannot be shifted off of the "
                    "worksheet."));
            }
        }
    }
    // A move counts as an insertion at the target and a deletion at the source, so a protected
    // sheet must allow both. Both checks use the columns as they are before the edit.
    if (auto ok = check_line_protection(engine, params, true, at, count, true); !ok)
        return std::unexpected(ok.error());
    if (auto ok = check_line_protection(engine, params, true, start, count, false); !ok)
        return std::unexpected(ok.error());
    // Where the block starts once the gap is open. A gap opened to its left pushes it along: start
    // 5, count 2, before 1 gives 7.
    const std::uint32_t shifted = start < at ? start : start + count;
    if (std::uint64_t(shifted) + count > kMaxCols)
        return std::unexpected(
            CommandError::invalid(kSubject, "the move is too close to the worksheet boundary"));
    // Where the block starts in the end. Moving right, its old place closes in front of it and
    // pulls it back by `count`; moving left, that place lies behind it and `at` stands.
    const std::uint32_t dest = start < at ? at - count : at;
    // Read before the commit so that the new selection can stay on the same row.
    const std::uint32_t active_row = (*doc)->selection.active.row;

    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        if (*index >= tx.workbook.sheets.size())
            return std::unexpected(CommandError::message("no such sheet"));
        const std::string name = tx.workbook.sheet(*index).name;
        // The gap in front of `before`.
        line_step(tx, *index, name, at, count, true);
        // The block taken out with its pictures and column records.
        model::Sheet& sheet = tx.workbook.sheet_mut(*index);
        const RangeRef source = whole_columns(shifted, count);
        // The gap step has already rekeyed the pictures, so they are looked up by `shifted`, not
        // `start`. They are collected first and erased afterwards, so the map is not changed while
        // it is being walked.
        std::vector<std::pair<CellRef, model::CellPicturePtr>> pictures;
        for (auto it = sheet.cell_pictures->begin(); it != sheet.cell_pictures->end(); ++it) {
            if (source.contains(it->first)) pictures.emplace_back(it->first, it->second);
        }
        if (!pictures.empty()) {
            auto& map = sheet.cell_pictures.write();
            for (const auto& [pos, picture] : pictures) map.erase(pos);
        }
        std::vector<std::pair<std::uint32_t, model::LineInfo>> records;
        if (!sheet.cols->empty()) {
            auto first = sheet.cols->lower_bound(shifted);
            // Looks through the read-only map first, so the writable one is requested just when
            // the block has records.
            if (first != sheet.cols->end() && first->first < shifted + count) {
                model::LineMap& cols = sheet.cols.write();
                for (auto it = cols.lower_bound(shifted);
                     it != cols.end() && it->first < shifted + count;) {
                    // Kept as an offset from the block's first column, ready to be added to the
                    // target column.
                    records.emplace_back(it->first - shifted, it->second);
                    it = cols.erase(it);
                }
            }
        }
        const formula::SheetEdit move = formula::SheetEdit::MoveBlock{source, CellRef{0, at}};
        // Leaves column records and drawn objects untouched, which is why the records are carried
        // by hand and the anchors moved by move_anchors.
        adjust_sheet_for_edit(sheet, move);
        // The subtraction comes first, so the unsigned arithmetic cannot go below 0 for a column
        // of the block: with shifted 7 and at 1, column 8 becomes 2.
        const auto moved_col = [&](std::uint32_t c) { return c - shifted + at; };
        // Moves the anchor cell of objects that start inside the block and leaves their size
        // alone; absolutely placed objects stay put. A first pass over the shared list avoids
        // asking for a writable one when none qualifies.
        const auto move_anchors = [&](auto& cow) {
            bool any = false;
            for (const auto& o : *cow)
                any = any || (o.anchor.mode != model::AnchorMode::Absolute &&
                              o.anchor.cell.col >= shifted && o.anchor.cell.col < shifted + count);
            if (!any) return;
            for (auto& o : cow.write()) {
                if (o.anchor.mode != model::AnchorMode::Absolute && o.anchor.cell.col >= shifted &&
                    o.anchor.cell.col < shifted + count)
                    o.anchor.cell.col = moved_col(o.anchor.cell.col);
            }
        };
        move_anchors(sheet.charts);
        move_anchors(sheet.images);
        move_anchors(sheet.shapes);
        // The cells: the gap, the block moved into it and the gap it leaves
        // closed make one exchange of the block with the columns it passes,
        // done on the store in one pass. Each moved cell is recorded where
        // it was taken from and where it landed, as the gap's columns count.
        for (const model::StoredCell& c : sheet.cells().range_iter(whole_columns(start, count))) {
            // The store still has its old numbering, so the column is converted: with start 5,
            // count 2 and before 1, a cell in column 6 is recorded at 8 and at 2.
            const std::uint32_t taken = c.col - start + shifted;
            tx.record(*index, c.row, taken);
            tx.record(*index, c.row, moved_col(taken));
        }
        // Must come after the loop above, which reads the cells at their old place. It takes the
        // final column `dest`, since the store never had the gap opened.
        sheet.move_cell_columns(start, count, dest);
        if (!pictures.empty()) {
            auto& map = sheet.cell_pictures.write();
            for (auto& [pos, picture] : pictures)
                map.insert_or_assign(CellRef{pos.row, moved_col(pos.col)}, std::move(picture));
        }
        // Put back before the closing step, so that step moves these records from `at` to `dest`
        // along with the other columns.
        if (!records.empty()) {
            auto& cols = sheet.cols.write();
            for (auto& [offset, info] : records) cols.insert_or_assign(at + offset, info);
        }
        // References follow the block between the opening and the closing edit, because `move` is
        // expressed in columns that include the gap.
        adjust_workbook_for_edit(tx, name, move);
        // The block's old place closes up.
        line_step(tx, *index, name, shifted, count, false);
        const RangeRef landed = whole_columns(dest, count);
        tx.selection = Selection{{landed}, CellRef{active_row, dest}, CellRef{active_row, dest}};
        tx.structural = true;
        tx.skip_protection = true;
        return cols_result(dest, count);
    });
    if (done) clear_clipboard_for_active_document(engine);
    return done;
}

}  // namespace calvix::engine
