// engine/command_families/data/data_args.cpp — the data range argument, the header guess
// and the protected-sheet refusal of the data tools.
#include "engine/command_families/data/data_args.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Tests presence only: a `range` of null still counts as given, so callers check its type before
// reading it as a string.
bool has_range(const nlohmann::json& params) {
    return params.is_object() && params.contains("range");
}

bool bold_at(const model::Workbook& book, const model::Sheet& sheet, std::uint32_t row,
             std::uint32_t col) {
    return book.styles->get(sheet.style_at(row, col)).font.bold;
}

}  // namespace

// Resolves the sheet before the range, so that a range pointing elsewhere is refused instead of
// being applied to the wrong sheet.
calvix::Expected<std::pair<std::size_t, RangeRef>, CommandError> data_target_arg(
    const Engine& engine, const nlohmann::json& params, std::string_view subject) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    const model::Workbook& book = (*doc)->workbook();
    if (has_range(params) && params["range"].is_string()) {
        const std::string& text = params["range"].get_ref<const std::string&>();
        if (const auto bang = text.find('!'); bang != std::string::npos) {
            // A sheet prefix must agree with the sheet already resolved: "Sheet2!A1:B5" fails when
            // sheet_arg gave another sheet or when no sheet has that name.
            const auto named = book.sheet_index(unquote_sheet_name(text.substr(0, bang)));
            if (!named || *named != *sheet)
                return std::unexpected(CommandError::invalid_fmt(
                    subject, "`" + text + "` names a sheet other than `sheet`"));
        }
    }
    // The fallbacks in data_range_arg read the active sheet and its selection, which say nothing
    // about another sheet.
    if (*sheet != (*doc)->active_sheet() && !has_range(params))
        return std::unexpected(CommandError::invalid(
            subject, "missing `range`: the selection is on the active sheet"));
    auto range = data_range_arg(engine, params);
    if (!range) return std::unexpected(range.error());
    return std::pair{*sheet, *range};
}

// Without a `range`, the choices are tried from most to least specific: the table under the active
// cell, a selected block, then the surrounding region. The table wins even when a block is
// selected.
calvix::Expected<RangeRef, CommandError> data_range_arg(const Engine& engine,
                                                        const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    if (has_range(params)) {
        auto ranges = ranges_arg(engine, params);
        if (!ranges) return std::unexpected(ranges.error());
        return ranges->empty() ? RangeRef{} : ranges->front();
    }
    const model::Workbook& book = (*doc)->workbook();
    const model::Sheet& sheet = book.sheet((*doc)->active_sheet());
    const Selection& selection = (*doc)->selection;
    const CellRef active = selection.active;
    if (const model::Table* table = sheet.table_at(active.row, active.col)) {
        RangeRef r = table->range;
        const std::uint32_t totals = table->totals_row ? 1 : 0;
        const std::uint32_t header = table->header_row ? 1 : 0;
        // Drops the totals row only if a data row remains. Rows 1 to 6 with header and totals give
        // 5 >= 2, so the range ends at 5; rows 1 to 2 give 1 >= 2, so it is left whole. Signed
        // 64-bit arithmetic keeps the subtraction from wrapping at row 0.
        if (std::int64_t{r.end.row} - totals >= std::int64_t{r.start.row} + header)
            r.end.row -= totals;
        return r;
    }
    if (!selection.ranges.empty()) {
        const RangeRef last = selection.ranges.back();
        // Only the last selected block counts. A single cell is no block and falls through to the
        // current region.
        if (last.start != last.end) {
            const auto used = sheet.used_range();
            if (!used) return RangeRef{active, active};
            // overlap_of needs ranges that meet, so a block wholly outside the used cells is
            // returned unclipped. Selecting all of column C when A1:F20 is used gives C1:C20.
            if (!last.intersects(*used)) return last;
            return overlap_of(last, *used);
        }
    }
    return current_region(sheet, active.row, active.col);
}

bool guess_header_row(const model::Workbook& workbook, std::size_t sheet_index,
                      const RangeRef& range) {
    const model::Sheet& sheet = workbook.sheet(sheet_index);
    if (const model::Table* table = sheet.table_at(range.start.row, range.start.col))
        return table->header_row;
    // A single row has nothing below it to compare with; past this point row r + 1 is inside the
    // range.
    if (range.start.row == range.end.row) return false;
    const std::uint32_t r = range.start.row;
    for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) {
        // Compares the first two rows column by column, and one telling column is enough. "Year"
        // above 2020 suggests a header; text above text or above an empty cell does not, unless
        // the bold setting differs.
        const ValueKind upper = sheet.value_at(r, c).kind();
        const ValueKind lower = sheet.value_at(r + 1, c).kind();
        if (upper == ValueKind::Text && lower != ValueKind::Empty && lower != ValueKind::Text)
            return true;
        if (bold_at(workbook, sheet, r, c) != bold_at(workbook, sheet, r + 1, c)) return true;
        if (c == kLastCol) break;
    }
    return false;
}

// Takes the later start and the earlier end on each axis. For ranges that do not meet, the result
// would have its end before its start, so callers test for intersection first.
RangeRef overlap_of(const RangeRef& a, const RangeRef& b) noexcept {
    return RangeRef{{std::max(a.start.row, b.start.row), std::max(a.start.col, b.start.col)},
                    {std::min(a.end.row, b.end.row), std::min(a.end.col, b.end.col)}};
}

std::string protected_sheet_message(std::string_view action) {
    return std::string(action) +
           " isn't allowed on this protected sheet (Review \u203A Unprotect Sheet).";
}

}  // namespace calvix::engine
