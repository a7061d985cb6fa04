// engine/command_families/page_layout/print_ranges.cpp — the print area, the print
// titles and the manual page breaks of the active sheet, each one edit
// inside `commit` that returns null.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/page_layout/page_layout_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Turns command parameters into edits of the active sheet's print settings. The three handlers
// read and check their parameters first and return an error before any edit starts; only then do
// they hand `edit_active_print` a lambda that changes the settings. Those lambdas capture locals
// by reference, so they have to run before the handler returns. `insert_break` keeps a sorted
// break list sorted and adds neither position 0 nor a duplicate.
void insert_break(std::vector<std::uint32_t>& breaks, std::uint32_t at) {
    // With breaks {3, 9}, adding 5 gives {3, 5, 9}, while adding 9 or 0 leaves the list as it is.
    if (at == 0 || std::find(breaks.begin(), breaks.end(), at) != breaks.end()) return;
    breaks.push_back(at);
    std::sort(breaks.begin(), breaks.end());
}

}  // namespace

// The answer has three states: a missing key is not requested, null or blank text is requested
// without a span, and a range is requested with its span. `print_titles` needs the difference
// between "leave alone" and "clear".
calvix::Expected<PrintTitlesRequest, CommandError> print_titles_arg(const Json& params,
                                                                    std::string_view name,
                                                                    TitleAxis axis) {
    if (!params.is_object()) return PrintTitlesRequest{};
    const auto it = params.find(name);
    if (it == params.end()) return PrintTitlesRequest{};
    if (it->is_null()) return PrintTitlesRequest{.requested = true};
    if (!it->is_string())
        return std::unexpected(CommandError::invalid_fmt(
            command_ids::kPageLayoutPrintTitles,
            "`" + std::string(name) + "` must be text like \"1:2\" or \"A:A\""));
    const std::string& text = it->get_ref<const std::string&>();
    if (trim_white_space(text).empty()) return PrintTitlesRequest{.requested = true};
    const auto range = parse_range_ref(text);
    if (!range)
        return std::unexpected(CommandError::invalid_fmt(
            command_ids::kPageLayoutPrintTitles,
            "`" + std::string(name) + "` is not a range: `" + text + "`"));
    // Only the coordinates along the axis are kept: `B2:D4` gives rows 2 to 4 for Rows and columns
    // B to D for Cols.
    const auto span = axis == TitleAxis::Rows ? std::make_pair(range->start.row, range->end.row)
                                              : std::make_pair(range->start.col, range->end.col);
    return PrintTitlesRequest{.requested = true, .span = span};
}

namespace page_layout {

CommandResult print_area(Engine& engine, const Json& params) {
    const bool clear = *param_bool(params, "clear", false);
    const auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    // Only the first range becomes the print area; further ones are ignored.
    const RangeRef area = ranges->empty() ? RangeRef{} : ranges->front();
    return edit_active_print(engine, [&](model::PrintSettings& p) {
        if (clear)
            p.print_area.reset();
        else
            p.print_area = area;
    });
}

CommandResult print_titles(Engine& engine, const Json& params) {
    const auto rows = print_titles_arg(params, "rows", TitleAxis::Rows);
    if (!rows) return std::unexpected(rows.error());
    // Both axes are parsed before the edit, so a bad `cols` also keeps a good `rows` from being
    // applied.
    const auto cols = print_titles_arg(params, "cols", TitleAxis::Cols);
    if (!cols) return std::unexpected(cols.error());
    return edit_active_print(engine, [&](model::PrintSettings& p) {
        // A requested axis without a span overwrites the old titles and so clears them; an axis
        // that was not requested keeps its value.
        if (rows->requested) p.title_rows = rows->span;
        if (cols->requested) p.title_cols = cols->span;
    });
}

CommandResult breaks(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const auto cell = cell_arg(engine, params, "cell", (*doc)->active_sheet());
    if (!cell) return std::unexpected(cell.error());
    const CellRef at = cell->value_or((*doc)->selection.active);
    const bool insert = *param_bool(params, "insert", false);
    const bool remove = *param_bool(params, "remove", false);
    const bool reset = *param_bool(params, "reset", false);
    return edit_active_print(engine, [&](model::PrintSettings& p) {
        // `reset` wins over the other flags and drops the breaks of both axes, whatever the cell.
        // After it comes `insert`, which is also the default when no flag is given and wins when
        // `remove` is set too.
        if (reset) {
            p.row_breaks.clear();
            p.col_breaks.clear();
        } else if (insert || !remove) {
            insert_break(p.row_breaks, at.row);
            insert_break(p.col_breaks, at.col);
        } else {
            std::erase(p.row_breaks, at.row);
            std::erase(p.col_breaks, at.col);
        }
    });
}

}  // namespace page_layout

}  // namespace calvix::engine
