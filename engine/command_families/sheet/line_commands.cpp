// engine/command_families/sheet/line_commands.cpp — inserting and deleting whole rows and
// columns.
#include "engine/command_families/sheet/line_commands.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/sheet/line_args.h"
#include "engine/command_families/sheet/sheet_carry.h"
#include "engine/command_families/sheet/structure_edits.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/cells/band.h"
#include "model/cells/cell_store.h"

namespace calvix::engine {

namespace {

using Interval = std::pair<std::uint32_t, std::uint32_t>;

constexpr std::string_view kLossOfData =
    "To prevent possible loss of data, Tessary cannot shift nonblank cells off of the worksheet.";

std::uint32_t line_total(bool columns) {
    return columns ? kMaxCols : kMaxRows;
}

// The last row (column) of the sheet's used range, or none when it has none.
// For rows, read off the last band and the spill ranges: the used range's
// columns would take a walk over every stored cell.
std::optional<std::uint32_t> last_used_line(const model::Sheet& sheet, bool columns) {
    if (columns) {
        const std::optional<RangeRef> used = sheet.used_range();
        if (!used) return std::nullopt;
        return used->end.col;
    }
    // Rows and spills are gathered into one optional, so a sheet with neither stored cells nor
    // spills yields none, and the caller then has nothing that could be pushed off the grid.
    std::optional<std::uint32_t> last;
    const model::CellStore& cells = sheet.cells();
    // Relies on the band numbers coming in ascending order: the last band holds the bottom rows,
    // and the back row of its last leaf is an offset from the band's first row.
    if (const std::vector<std::uint32_t> numbers = cells.band_numbers(); !numbers.empty()) {
        const model::Band& band = *cells.band(numbers.back());
        last = model::Band::first_row(numbers.back()) + band.leaf(band.leaf_count() - 1).back_row();
    }
    // A spill can reach below the last stored cell, so the larger row wins: stored cells down to
    // row 10 and a spill ending at row 25 give 25.
    for (const auto& [range, anchor] : *sheet.spill_ranges)
        last = std::max(last.value_or(0), range.end.row);
    return last;
}

// New lines take the size, style and hand-set flag of the line before them,
// never its hiding or grouping.
void copy_line_info_into_inserted(model::Sheet& sheet, bool columns, std::uint32_t first,
                                  std::uint32_t count) {
    if (first == 0) return;
    Cow<model::LineMap>& cow = columns ? sheet.cols : sheet.rows;
    const auto it = cow->find(first - 1);
    if (it == cow->end()) return;
    // Starts from a default record and takes over three fields by name; copying the neighbour's
    // whole record would bring its hiding and grouping along.
    model::LineInfo info;
    info.size = it->second.size;
    info.style = it->second.style;
    info.custom = it->second.custom;
    model::LineMap& lines = cow.write();
    for (std::uint64_t line = first; line < std::uint64_t(first) + count; ++line)
        lines.insert_or_assign(static_cast<std::uint32_t>(line), info);
}

// The deletion list from "rows"/"cols" or "range": comma-separated ranges.
calvix::Expected<std::vector<Interval>, CommandError> line_list_arg(const nlohmann::json& params,
                                                                    bool columns,
                                                                    const std::string& text) {
    const std::string_view key = columns ? "cols" : "rows";
    std::vector<Interval> out;
    std::size_t pos = 0;
    while (true) {
        // No further comma means this piece is the last one: it is still parsed and added below
        // before the loop ends. One unreadable piece refuses the whole list.
        const std::size_t comma = text.find(',', pos);
        const std::string piece =
            text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        const std::optional<RangeRef> r = parse_range_arg(piece);
        if (!r) return std::unexpected(CommandError::invalid(key, "not a range: " + piece));
        // Keeps just the coordinates of the edited axis. The intervals may come out unordered or
        // overlapping; merge_line_intervals puts that right in delete_lines.
        out.emplace_back(columns ? r->start.col : r->start.row, columns ? r->end.col : r->end.row);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    (void)params;
    return out;
}

// One block of lines removed from the sheet and the workbook carried.
void delete_block(Transaction& tx, std::size_t index, const std::string& name, bool columns,
                  std::uint32_t first, std::uint32_t count) {
    // The order matters: the block's cells are taken out first, so that the cells behind it move
    // into empty lines, and then the sheet's own objects and the rest of the workbook follow.
    model::Sheet& sheet = tx.workbook.sheet_mut(index);
    const std::uint32_t last = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t(first) + count - 1, line_total(columns) - 1));
    const RangeRef block =
        columns ? RangeRef{{0, first}, {kLastRow, last}} : RangeRef{{first, 0}, {last, kLastCol}};
    (void)sheet.take_range(block);
    const std::uint64_t behind = std::uint64_t(first) + count;
    if (behind < line_total(columns)) {
        if (columns)
            sheet.shift_cell_columns(static_cast<std::uint32_t>(behind), -std::int64_t(count));
        else
            sheet.shift_cell_rows(static_cast<std::uint32_t>(behind), -std::int64_t(count));
    }
    adjust_sheet_for_line_edit(sheet, columns, first, count, false);
    adjust_workbook_for_edit(tx, name, formula::SheetEdit::DeleteLines{first, count, columns});
}

}  // namespace

// For example {6,7}, {3,4}, {1,2} is sorted to {1,2}, {3,4}, {6,7} and comes out as {1,4}, {6,7}.
// The results are disjoint with at least one line between them, which lets delete_lines remove
// them one by one.
std::vector<Interval> merge_line_intervals(std::vector<Interval> intervals) {
    for (Interval& i : intervals)
        if (i.first > i.second) std::swap(i.first, i.second);
    std::sort(intervals.begin(), intervals.end());
    std::vector<Interval> out;
    for (const Interval& i : intervals) {
        // The first line that no longer touches the last interval is reach + 1. The sum is made in
        // 64 bits because an interval ending at the largest 32-bit value would otherwise wrap to
        // 0.
        const std::uint64_t reach = out.empty() ? 0 : std::uint64_t(out.back().second) + 1;
        if (!out.empty() && i.first <= reach)
            out.back().second = std::max(out.back().second, i.second);
        else
            out.push_back(i);
    }
    return out;
}

// Every refusal that depends on the arguments or the sheet's contents comes before the commit;
// inside it the cells move first, then the sheet's objects, then the workbook.
CommandResult insert_lines(Engine& engine, const nlohmann::json& params, bool columns) {
    auto span = line_span_arg(engine, params, columns);
    if (!span) return std::unexpected(span.error());
    const auto [first, count] = *span;
    if (std::uint64_t(first) + count > line_total(columns)) {
        return std::unexpected(CommandError::invalid(
            columns ? command_ids::kHomeInsertColumns : command_ids::kHomeInsertRows,
            "the inserted lines would extend past the end of the worksheet"));
    }
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    if (auto ok = check_line_protection(engine, params, columns, first, count, true); !ok)
        return std::unexpected(ok.error());
    const model::Workbook& book = (*engine.active_document())->workbook();
    if (const model::Sheet* sheet = book.find_sheet(*index)) {
        if (const std::optional<std::uint32_t> last = last_used_line(*sheet, columns)) {
            // Lines before the insertion stay where they are, so they cannot be lost. On an axis
            // of 100 lines, a last used line of 98 passes with count 1 (it lands on 99) and is
            // refused with count 2.
            if (*last >= first && std::uint64_t(*last) + count >= line_total(columns))
                return std::unexpected(CommandError::message(kLossOfData));
        }
    }
    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        // The index is tested again, this time against the workbook the transaction is editing.
        if (*index >= tx.workbook.sheets.size())
            return std::unexpected(CommandError::message("no such sheet"));
        const std::string name = tx.workbook.sheet(*index).name;
        model::Sheet& sheet = tx.workbook.sheet_mut(*index);
        if (columns)
            sheet.shift_cell_columns(first, count);
        else
            sheet.shift_cell_rows(first, count);
        adjust_sheet_for_line_edit(sheet, columns, first, count, true);
        // Has to follow the line above, which moves the existing records away from the new lines;
        // run earlier, the copies would themselves be shifted. Line first - 1 lies before the
        // insertion and keeps its number.
        copy_line_info_into_inserted(sheet, columns, first, count);
        adjust_workbook_for_edit(tx, name, formula::SheetEdit::InsertLines{first, count, columns});
        tx.structural = true;
        // check_line_protection has already decided for the whole lines.
        tx.skip_protection = true;
        return nlohmann::json();
    });
    // A failed commit leaves the copied cells alone.
    if (done) clear_clipboard_for_active_document(engine);
    return done;
}

CommandResult delete_lines(Engine& engine, const nlohmann::json& params, bool columns) {
    // The lines come from one of three sources, in this order: a single span when "count" is
    // given, a comma-separated list under the axis key or "range", or the selection. All end up as
    // inclusive intervals.
    std::vector<Interval> intervals;
    const std::string_view key = columns ? "cols" : "rows";
    if (count_param(params)) {
        auto span = line_span_arg(engine, params, columns);
        if (!span) return std::unexpected(span.error());
        // Lines left from the first one to the end of the grid. On an axis of 100 lines, first 98
        // with count 10 has room for 2 and becomes the interval 98 to 99.
        const std::uint32_t room = line_total(columns) - std::min(span->first, line_total(columns));
        const std::uint32_t n = std::min(span->count, room);
        intervals.emplace_back(span->first, span->first + std::max<std::uint32_t>(n, 1) - 1);
    } else if (const auto text =
                   param_str(params, key) ? param_str(params, key) : param_str(params, "range")) {
        auto list = line_list_arg(params, columns, std::string(*text));
        if (!list) return std::unexpected(list.error());
        intervals = std::move(*list);
    } else {
        auto doc = engine.active_document();
        if (!doc) return std::unexpected(doc.error());
        const Selection& sel = (*doc)->selection;
        // A selection without ranges still has an active cell, whose line is deleted.
        if (sel.ranges.empty()) {
            const std::uint32_t a = columns ? sel.active.col : sel.active.row;
            intervals.emplace_back(a, a);
        }
        for (const RangeRef& r : sel.ranges)
            intervals.emplace_back(columns ? r.start.col : r.start.row,
                                   columns ? r.end.col : r.end.row);
    }
    std::vector<Interval> merged = merge_line_intervals(std::move(intervals));
    // Back to front, so that a deletion does not renumber the intervals still to come. For 2 to 3
    // and 7 to 8, removing 2 to 3 first would turn the lines meant by 7 to 8 into 5 to 6.
    std::reverse(merged.begin(), merged.end());
    // All intervals are checked before anything is deleted, so one refused interval stops the
    // whole command.
    for (const Interval& i : merged) {
        if (auto ok = check_line_protection(engine, params, columns, i.first,
                                            i.second - i.first + 1, false);
            !ok)
            return std::unexpected(ok.error());
    }
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        if (*index >= tx.workbook.sheets.size())
            return std::unexpected(CommandError::message("no such sheet"));
        const std::string name = tx.workbook.sheet(*index).name;
        // All blocks go in the one transaction, in the reversed order set above.
        for (const Interval& i : merged)
            delete_block(tx, *index, name, columns, i.first, i.second - i.first + 1);
        tx.structural = true;
        tx.skip_protection = true;
        return nlohmann::json();
    });
    if (done) clear_clipboard_for_active_document(engine);
    return done;
}

CommandResult insert_rows_command(Engine& engine, const nlohmann::json& params) {
    return insert_lines(engine, params, false);
}
CommandResult insert_columns_command(Engine& engine, const nlohmann::json& params) {
    return insert_lines(engine, params, true);
}
CommandResult delete_rows_command(Engine& engine, const nlohmann::json& params) {
    return delete_lines(engine, params, false);
}
CommandResult delete_columns_command(Engine& engine, const nlohmann::json& params) {
    return delete_lines(engine, params, true);
}

}  // namespace calvix::engine
