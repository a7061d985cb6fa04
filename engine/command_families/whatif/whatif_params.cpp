// engine/command_families/whatif/whatif_params.cpp — the what-if family's shared
// parameter readers.
#include "engine/command_families/whatif/whatif_params.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>

#include "core/cell_ref.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/helpers/value_json.h"

namespace calvix::engine {

// Turns the text parameters of what-if commands into sheet indexes and cell positions, and cell
// values into JSON for their results. parse_cell_param splits off a sheet prefix and lets
// find_sheet_param choose between that name and the active sheet, while parse_cell_list_param
// reads its pieces through parse_range_param. A bad parameter comes back as a CommandError built
// with the caller's `subject`.
calvix::Expected<std::size_t, CommandError> find_sheet_param(const model::Workbook& workbook,
                                                             const std::optional<std::string>& name,
                                                             std::size_t default_sheet,
                                                             std::string_view subject) {
    if (!name) return default_sheet;
    if (const auto found = workbook.sheet_index(*name)) return *found;
    return std::unexpected(CommandError::invalid_fmt(subject, "no sheet named `" + *name + "`"));
}

calvix::Expected<WhatIfCell, CommandError> parse_cell_param(const Engine& engine,
                                                            const nlohmann::json& params,
                                                            std::string_view key,
                                                            std::string_view subject) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const std::optional<std::string_view> given = param_str(params, key);
    if (!given)
        return std::unexpected(
            CommandError::invalid_fmt(subject, "missing `" + std::string(key) + "`"));
    const std::string text(*given);
    const SheetPrefix prefix = split_sheet_prefix(text);
    const model::Workbook& book = (*doc)->workbook();
    auto sheet = find_sheet_param(book, prefix.sheet, (*doc)->active_sheet(), subject);
    if (!sheet) return std::unexpected(sheet.error());
    const auto ref = parse_cell_ref_prefix(trim_white_space(prefix.rest));
    // Only the start of the text has to parse as a cell, so the remainder must be empty: "B2:B4"
    // would leave ":B4" and is refused.
    if (!ref || !ref->rest.empty())
        return std::unexpected(CommandError::invalid_fmt(
            subject, "`" + std::string(key) + "` is not a cell: `" + text + "`"));
    return WhatIfCell{*sheet, ref->row, ref->col};
}

nlohmann::json value_to_json_scalar(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Error:
            return std::string(error_literal(value.as_error()));
        case ValueKind::Array: {
            const auto& array = value.as_array();
            // An array without elements becomes null before front() is reached, which needs a
            // non-empty vector. Otherwise the first element goes through this function again, so
            // an error there still comes out as its literal.
            if (array.rows == 0 || array.cols == 0 || array.data.empty()) return nullptr;
            return value_to_json_scalar(array.data.front());
        }
        default:
            return value_to_json(value);
    }
}

calvix::Expected<std::pair<std::size_t, std::vector<CellRef>>, CommandError> parse_cell_list_param(
    const model::Workbook& workbook, std::string_view text, std::string_view subject,
    std::size_t limit) {
    std::optional<std::size_t> sheet;
    std::vector<CellRef> cells;
    std::unordered_set<std::uint64_t> seen;
    const auto too_many = [&] {
        return CommandError::invalid_fmt(subject,
                                         "too many cells (at most " + std::to_string(limit) + ")");
    };
    for (std::string_view rest = text;;) {
        const std::size_t comma = rest.find(',');
        // Without a comma the count is npos and substr takes all that is left. Blank pieces are
        // skipped, so "A1,,B2," gives two cells.
        const std::string_view piece = trim_white_space(rest.substr(0, comma));
        if (!piece.empty()) {
            auto range = parse_range_param(workbook, piece, subject);
            if (!range) return std::unexpected(range.error());
            const auto [range_sheet, r] = *range;
            if (sheet && *sheet != range_sheet)
                return std::unexpected(
                    CommandError::invalid(subject, "all cells must be on one sheet"));
            sheet = range_sheet;
            // Widened to 64 bits before the subtraction, so neither the + 1 nor the product is
            // done in 32 bits: B2:C4 gives 3 rows by 2 columns, 6 cells.
            const std::uint64_t rows = std::uint64_t{r.end.row} - r.start.row + 1;
            const std::uint64_t cols = std::uint64_t{r.end.col} - r.start.col + 1;
            // Tested before the loops so that a huge range is refused without being walked. This
            // counts the piece alone, repeats included; the test after the loops counts distinct
            // cells over all pieces, so with a limit of 3 "A1:A2,A1:A3" passes.
            if (rows * cols > limit) return std::unexpected(too_many());
            // The key holds the row in the high 32 bits and the column in the low ones, so two
            // cells can't share one. Only a first insertion appends, which keeps the order of
            // first appearance.
            for (std::uint32_t row = r.start.row; row <= r.end.row; ++row)
                for (std::uint32_t col = r.start.col; col <= r.end.col; ++col)
                    if (seen.insert((std::uint64_t{row} << 32) | col).second)
                        cells.push_back({row, col});
            if (cells.size() > limit) return std::unexpected(too_many());
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // The sheet is still unset when every piece was blank; that is a success with no cells, so a
    // caller that needs one must check.
    return std::pair{sheet.value_or(static_cast<std::size_t>(workbook.active_sheet.get())),
                     std::move(cells)};
}

}  // namespace calvix::engine
